/*
 * Answers loads from a fill setting and pays rewards on demand, leaving stages and events to the
 * base class.
 */
#include "engine/platform/HeadlessAdNetwork.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rl {

void HeadlessAdNetwork::loadAsked(AdId id, Ad& ad) {
    // Posted because the base stores the failure and the handlers only after this hook returns.
    post([this, id] { answerLoad(id); });
    // Posted separately so that a banner destroyed by its load handler records no impression.
    if (ad.kind == AdKind::Banner) postBannerImpression(id);
}

std::optional<std::string> HeadlessAdNetwork::decideFailure() {
    if (fill_) return std::nullopt;
    return "No fill.";
}

std::string HeadlessAdNetwork::response(const Ad& ad) const {
    return "headless ad network, unit " + ad.unit;
}

void HeadlessAdNetwork::setReward(AdReward reward) {
    // Infinity and NaN are refused, and the previous reward stays in force.
    if (!std::isfinite(reward.amount)) {
        log::error("Ad network: reward amount must be a finite number");
        return;
    }
    reward_ = std::move(reward);
}

bool HeadlessAdNetwork::rewardOpenAd() {
    AdId id = openAd();
    Ad* open = find(id);
    // `paid` limits each ad to one reward.
    if (!open || open->kind != AdKind::Rewarded || open->paid) return false;
    payReward(id, *open, reward_);
    return true;
}

}  // namespace rl
