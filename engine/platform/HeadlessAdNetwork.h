#pragma once
// The ad network without a network. The script decides whether loads fill and plays the
// player's part (closing the open full-screen ad, earning its reward).
//
// Timing: every asynchronous result and event arrives on the next drain of the
// MainThreadQueue after the call or script command that caused it, in the order caused.
// Whether a load fills is fixed when the load is requested.
#include "engine/platform/AdNetworkBase.h"

namespace rl {

class HeadlessAdNetwork final : public AdNetworkBase {
  public:
    explicit HeadlessAdNetwork(MainThreadQueue& queue) : AdNetworkBase(queue) {}

    // Script (closing and tapping the open ad are the base's closeOpenAd and clickOpenAd).
    void setFill(bool fill) { fill_ = fill; }  // ads fill on|off (default on)
    void setReward(AdReward reward);           // default {"coins", 10}
    bool rewardOpenAd();  // ad reward: false unless a rewarded ad is open and not yet paid

    bool fill() const { return fill_; }

  private:
    void loadAsked(AdId id, Ad& ad) override;
    std::optional<std::string> decideFailure() override;
    std::string response(const Ad& ad) const override;

    bool fill_ = true;
    AdReward reward_{"coins", 10};
};

}  // namespace rl
