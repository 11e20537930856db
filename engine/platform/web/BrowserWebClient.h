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

#include "engine/platform/GuardedPoster.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/desktop/HttpSession.h"

namespace rl {

class BrowserWebClient final : public WebClient {
  public:
    BrowserWebClient(MainThreadQueue& queue, HttpDef def);
    ~BrowserWebClient() override;
    void stop() override;  // requests still running are dropped

    void get(const std::string& url,
             std::function<void(const WebResponse& response)> done) override;

    // From the page's fetch: request `id` ended with `status` and `error` (empty: none).
    static void finished(std::int32_t id, int status, const char* error);

  private:
    GuardedPoster poster_;
    HttpDef def_;
    bool stopped_ = false;
    std::map<std::int32_t, std::function<void(const WebResponse&)>> running_;
};

}  // namespace rl
