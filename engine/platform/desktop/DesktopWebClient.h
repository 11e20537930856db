#pragma once
// Web requests: each GET runs on the client's worker thread, made by the fetch helper
// (HttpProcess), and its outcome is posted to the main thread. A 2xx status is success; any other
// status, a redirect (never followed), a timeout or a body over the cap is an error whose text says
// which.
#include "engine/platform/GuardedPoster.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/desktop/HttpProcess.h"
#include "engine/platform/desktop/Worker.h"

namespace rl {

class DesktopWebClient final : public WebClient {
  public:
    DesktopWebClient(MainThreadQueue& queue, HttpDef def);
    ~DesktopWebClient() override;  // cancels the running request; pending results are dropped
    void stop() override;          // cancels the running request and joins the worker

    void get(const std::string& url,
             std::function<void(const WebResponse& response)> done) override;

    // A GET whose body is read too (the cloud's documents); a status other than 2xx is no
    // error here, the caller decides what it means.
    void read(const std::string& url, std::function<void(const HttpResult& result)> done);

  private:
    GuardedPoster poster_;
    HttpProcess session_;
    Worker worker_;  // last: stopped before the session it uses goes away
};

}  // namespace rl
