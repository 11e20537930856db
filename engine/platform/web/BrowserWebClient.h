#pragma once
// Web requests in the page, through the browser's fetch, with the desktop's limits: the
// total timeout (the browser gives no separate connect timeout, so the connection counts
// against the total), the body size cap, and redirects never followed. An address whose
// server does not allow the page to read it (no CORS headers) is asked once more without
// reading: an answer then counts as a success whose status is unknown (0). Outcomes reach
// the main thread through the queue, on a later frame.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "engine/platform/GuardedPoster.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/desktop/WebRequest.h"

namespace rl {

class BrowserWebClient final : public WebClient {
  public:
    BrowserWebClient(MainThreadQueue& queue, HttpDef def);
    ~BrowserWebClient() override;
    void stop() override;  // requests still running are dropped

    void get(const std::string& url,
             std::function<void(const WebResponse& response)> done) override;

    // A GET whose body is read too (the cloud's documents): the address must let the page
    // read it; a status other than 2xx is no error here, the caller decides what it means.
    void read(const std::string& url, std::function<void(const HttpResult& result)> done);

    // From the page's fetch: request `id` ended with `status`, `error` (empty: none) and,
    // for a read, its body.
    static void finished(std::int32_t id, int status, const char* error, std::string_view body);

  private:
    void start(const std::string& url, bool keepBody, std::function<void(const HttpResult&)> done);

    GuardedPoster poster_;
    HttpDef def_;
    bool stopped_ = false;
    std::map<std::int32_t, std::function<void(const HttpResult&)>> running_;
};

}  // namespace rl
