// The services' worker in the page, which has no threads: a job runs as it is posted. Jobs
// hand their results to the main-thread queue either way, so callers still hear back on a
// later frame, never from inside the call that asked.
#include "engine/platform/desktop/Worker.h"

namespace rl {

Worker::Worker() = default;

Worker::~Worker() {
    stop();
}

void Worker::post(std::function<void()> job) {
    if (stopping_) return;
    job();
}

void Worker::stop() {
    stopping_ = true;
}

void Worker::run() {}

}  // namespace rl
