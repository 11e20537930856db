#pragma once
// How work beside the main thread is launched. Where there are threads it runs on a thread
// of its own. The web page has none (a thread asked for there would never start, and a wait
// for it would never end), so there it is deferred: it runs on the main thread at the next
// frame boundary (runDeferredWork, at the start of every engine frame), or when its result
// is waited for if that comes first. Deferred work behaves so on every platform, so callers
// ask only whether the work has finished, never where it ran.
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace rl {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackground = std::launch::deferred;
#else
inline constexpr std::launch kBackground = std::launch::async;
#endif

// Deferred work, run once: by the frame boundary or by the wait for its result.
class DeferredWork {
  public:
    virtual ~DeferredWork() = default;
    void run() {
        std::call_once(ran_, [this] { perform(); });
    }

  private:
    virtual void perform() = 0;
    std::once_flag ran_;
};

// Queues deferred work for the next frame boundary; work whose handle is gone by then is
// skipped.
void deferToFrameBoundary(std::weak_ptr<DeferredWork> work);
// The frame boundary: runs the deferred work queued so far, oldest first, on this thread.
void runDeferredWork();

// The result of work launched beside the main thread (`launch` std::launch::async: a thread
// of its own; std::launch::deferred: the next frame boundary).
template <typename T>
class BackgroundWork {
  public:
    BackgroundWork() = default;
    template <typename Work>
    BackgroundWork(std::launch launch, Work work) {
        if (launch == std::launch::async) {
            result_ = std::async(std::launch::async, std::move(work));
            return;
        }
        auto deferred = std::make_shared<Deferred>(std::move(work));
        result_ = deferred->task.get_future();
        deferToFrameBoundary(deferred);
        deferred_ = std::move(deferred);
    }

    // Whether there is a result still to take.
    bool valid() const { return result_.valid(); }
    // Whether the work has finished, so take() returns at once (false when there is none).
    bool finished() const {
        return valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The result, waited for (deferred work not run yet runs now).
    T take() {
        if (deferred_) deferred_->run();
        deferred_.reset();
        return result_.get();
    }

  private:
    struct Deferred final : DeferredWork {
        template <typename Work>
        explicit Deferred(Work work) : task(std::move(work)) {}
        void perform() override { task(); }
        std::packaged_task<T()> task;
    };

    std::future<T> result_;
    std::shared_ptr<Deferred> deferred_;
};

}  // namespace rl
