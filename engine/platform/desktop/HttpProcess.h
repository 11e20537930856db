#pragma once
// Blocking HTTP GETs for the desktop services' worker threads, each made by a short-lived
// helper program (ridgeline-fetch) that runs HttpSession and hands the outcome back through
// a pipe. libcurl and the TLS, LDAP, SSH and Kerberos libraries it brings along (some 8 MB
// of pages once touched, and OpenSSL cannot be unloaded) so live only as long as one
// request, in the helper, and never in the game for the rest of its run.
//
// It answers as HttpSession does: the same limits (the helper is given them), the same
// error texts, and `cancel` (from any thread) ends a running request at once, the helper
// with it, and fails every later one.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/desktop/WebRequest.h"

namespace rl {

class HttpProcess {
  public:
    // `helper` is the program to run (tests give a stand-in); by default fetchHelperPath().
    explicit HttpProcess(HttpDef def = {}, std::filesystem::path helper = {});
    ~HttpProcess();
    HttpProcess(const HttpProcess&) = delete;
    HttpProcess& operator=(const HttpProcess&) = delete;

    // GET of an http or https address. Any HTTP status counts as a response; the caller
    // decides what a status means. One transfer at a time (the worker's thread).
    HttpResult get(const std::string& url);
    // Safe from any thread.
    void cancel();

  private:
    HttpDef def_;
    std::filesystem::path helper_;
    std::atomic<bool> cancelled_{false};
    int wake_[2] = {-1, -1};  // a pipe: cancel() writes a byte to end a wait at once
};

// The helper program: installed in libexec/ridgeline beside the game's bin folder, or
// the one of the build the game (or test) was built in.
const std::filesystem::path& fetchHelperPath();

// What the helper writes for its parent: a line "status N" followed by the body, or a line
// "error TEXT" (line breaks in TEXT become spaces).
std::string answerText(const HttpResult& result);
// The parent's reading of it; an error when it is not such an answer.
HttpResult answerOf(std::string_view text);

}  // namespace rl
