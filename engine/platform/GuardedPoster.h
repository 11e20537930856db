#pragma once
// Posts closures to the main-thread queue for a service object. Closures still queued when
// the service is destroyed are dropped instead of reaching a dead object.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/MainThreadQueue.h"

namespace rl {

class GuardedPoster {
  public:
    explicit GuardedPoster(MainThreadQueue& queue) : queue_(queue) {}
    GuardedPoster(const GuardedPoster&) = delete;
    GuardedPoster& operator=(const GuardedPoster&) = delete;

    void post(std::function<void()> task) {
        queue_.post([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
            if (!alive.expired()) task();
        });
    }

  private:
    MainThreadQueue& queue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Calls a handler that may be empty. The handler is copied first, because it may destroy
// the object that stores it (an ad's close handler loading the next ad, for one).
template <typename Handler, typename... Args>
void callHandler(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler copy = handler;
    copy(std::forward<Args>(args)...);
}

}  // namespace rl
