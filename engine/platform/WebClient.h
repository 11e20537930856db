#pragma once
// Plain web requests. The result is delivered on the main thread through the
// MainThreadQueue, never from inside `get`.
#include <functional>
#include <optional>
#include <string>

namespace rl {

struct WebResponse {
    std::optional<std::string> error;  // none when the request succeeded
    int status = 0;                    // HTTP status code; 0 when no response arrived
};

class WebClient {
  public:
    virtual ~WebClient() = default;
    // Stops the background work: a running request is cancelled, later ones are dropped,
    // and once this returns nothing more is posted to the main-thread queue. The app calls
    // it before that queue goes away; services without threads have nothing to stop.
    virtual void stop() {}
    // GET of an http or https address; `done` receives the outcome.
    virtual void get(const std::string& url,
                     std::function<void(const WebResponse& response)> done) = 0;
};

}  // namespace rl
