#include "engine/core/Background.h"

#include <vector>

namespace rl {
namespace {

std::mutex queuedMutex;
std::vector<std::weak_ptr<DeferredWork>> queued;

}  // namespace

void deferToFrameBoundary(std::weak_ptr<DeferredWork> work) {
    std::lock_guard lock(queuedMutex);
    queued.push_back(std::move(work));
}

void runDeferredWork() {
    std::vector<std::weak_ptr<DeferredWork>> due;
    {
        std::lock_guard lock(queuedMutex);
        if (queued.empty()) return;
        due.swap(queued);
    }
    // Unlocked: the work may queue more, which waits for the next boundary.
    for (const std::weak_ptr<DeferredWork>& work : due)
        if (std::shared_ptr<DeferredWork> alive = work.lock()) alive->run();
}

}  // namespace rl
