#pragma once
// Web requests without a network: the script says whether the device is online.
// A request's outcome is fixed when it is made and arrives on the next queue drain.
#include <string>

#include "engine/platform/GuardedPoster.h"
#include "engine/platform/WebClient.h"

namespace rl {

class HeadlessWebClient final : public WebClient {
  public:
    explicit HeadlessWebClient(MainThreadQueue& queue) : poster_(queue) {}

    void get(const std::string& url,
             std::function<void(const WebResponse& response)> done) override;

    void setOnline(bool online) { online_ = online; }  // net on|off (default on)
    bool online() const { return online_; }
    int requestCount() const { return requests_; }
    const std::string& lastUrl() const { return lastUrl_; }

  private:
    GuardedPoster poster_;
    bool online_ = true;
    int requests_ = 0;
    std::string lastUrl_;
};

}  // namespace rl
