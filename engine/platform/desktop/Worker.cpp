/*
 * Runs posted jobs one at a time, in posting order, on one thread that lasts until stop.
 */
#include "engine/platform/desktop/Worker.h"

namespace rl {

Worker::Worker() : thread_([this] { run(); }) {}

Worker::~Worker() {
    stop();
}

void Worker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // After stop no thread is left to run a job, so late ones are dropped.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are discarded; one already running finishes before the join returns, so a
        // job must not call stop itself.
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Worker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a job may post another.
        job();
    }
}

}  // namespace rl
