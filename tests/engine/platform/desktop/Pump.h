#pragma once
// Drains a main-thread queue until an answer has arrived or the time is up.
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace rl::test {

template <class T>
bool pumpUntil(MainThreadQueue& queue, const std::optional<T>& answer, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!answer && std::chrono::steady_clock::now() < until) {
        queue.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return answer.has_value();
}

}  // namespace rl::test
