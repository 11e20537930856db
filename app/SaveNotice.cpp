#include "app/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/desktop/DesktopOverlay.h"

namespace rl::app {

namespace {
constexpr int kSortingOrder = 1002;  // over the ads and the consent dialog
constexpr Color kStrip{0.55f, 0.1f, 0.08f, 0.92f};
constexpr Color kWriting{1, 1, 1, 1};
}  // namespace

void SaveNotice::update(const std::string& problem) {
    if (problem == shown_) return;
    shown_ = problem;
    if (!root_) {
        if (problem.empty()) return;
        root_ = overlay::makeCanvas(engine_, kObjectName, kSortingOrder);
        GameObject* strip = overlay::makePanel(
            *root_, "Strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90}}, kStrip);
        // The pointer goes through to the game's buttons below.
        strip->getComponent<Image>()->raycastTarget = false;
        label_ = overlay::makeLabel(*strip, "Label", overlay::stretch(), "", 34, kWriting);
    }
    root_->setActive(!problem.empty());
    if (!problem.empty()) label_->text = "Progress cannot be saved: " + problem;
}

}  // namespace rl::app
