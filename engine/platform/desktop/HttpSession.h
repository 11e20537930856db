#pragma once
// Blocking HTTP GETs on libcurl for the desktop services' worker threads. TLS peers and host
// names are always verified, redirects are never followed, and a body larger than the cap
// ends the transfer. `cancel` (from any thread) wakes a running transfer and fails it and
// every later one at once, so a service can shut down without waiting out a timeout.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Settings.h"

namespace rl {

struct HttpDef {
    float connectTimeout = 5;        // seconds to establish the connection (TLS included)
    float totalTimeout = 10;         // seconds for the whole transfer
    std::size_t maxBytes = 1 << 20;  // largest accepted body, bytes
};

// "web_connect_timeout" and "web_total_timeout" in seconds; a value that is not a number
// of seconds in range is reported on the error log and the default kept. (The settings
// file refuses such values before this is asked.)
HttpDef httpDefFromSettings(const Settings& settings);

// A timeout setting's text as seconds: a number from one millisecond (the finest step the
// transfer takes; less would read as no timeout at all) to an hour.
std::optional<float> webTimeoutSeconds(const std::string& text);
// "seconds from 0.001 to 3600"
const char* webTimeoutRangeText();

struct HttpResult {
    std::optional<std::string> error;  // none when a response arrived within the limits
    int status = 0;                    // HTTP status; 0 when no response arrived
    std::string body;                  // the body, when it fit
};

class HttpSession {
  public:
    explicit HttpSession(HttpDef def = {});
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // GET of an http or https address. Any HTTP status counts as a response; the caller
    // decides what a status means. One transfer at a time (the worker's thread).
    HttpResult get(const std::string& url);
    // Safe from any thread.
    void cancel();

  private:
    HttpDef def_;
    std::atomic<void*> multi_{nullptr};  // CURLM*, made by the first request
    std::atomic<bool> cancelled_{false};
};

}  // namespace rl
