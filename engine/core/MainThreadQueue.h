#pragma once
// Closures posted by worker threads (web requests, cloud calls, platform services)
// that must run on the main thread. The frame loop drains the queue once a frame,
// after input and before the fixed steps.
#include <functional>
#include <mutex>
#include <vector>

namespace rl {

class MainThreadQueue {
  public:
    // Safe from any thread.
    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(task));
    }

    // Main thread only: runs everything posted so far, in posting order. Tasks posted
    // while draining run on the next drain.
    void drain() {
        {
            std::lock_guard lock(mutex_);
            running_.swap(pending_);
        }
        for (auto& task : running_) task();
        running_.clear();
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace rl
