#pragma once
// How work beside the main thread is launched: on a thread of its own where there are
// threads; in the web page, which has none, deferred to when its result is first asked for
// (a thread asked for there would never start, and the wait for it would never end).
#include <future>

namespace rl {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackground = std::launch::deferred;
#else
inline constexpr std::launch kBackground = std::launch::async;
#endif

}  // namespace rl
