// Work launched beside the main thread: deferred work runs once, at the engine's next frame
// boundary or when its result is waited for, whichever comes first; work on a thread of its
// own is taken once it finished.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Background.h"
#include "engine/core/Engine.h"

namespace rl {
namespace {

TEST(Background, DeferredWorkRunsOnceAtTheNextFrameOrWhenWaitedFor) {
    Engine engine;
    int atFrame = 0, waited = 0, dropped = 0;
    BackgroundWork<int> first(std::launch::deferred, [&] { return ++atFrame; });
    BackgroundWork<int> second(std::launch::deferred, [&] { return ++waited; });
    auto gone =
        std::make_unique<BackgroundWork<int>>(std::launch::deferred, [&] { return ++dropped; });
    EXPECT_FALSE(first.finished()) << "nothing runs before a frame boundary";
    EXPECT_EQ(second.take(), 1) << "waiting for the result runs the work there and then";
    gone.reset();

    engine.frame(0.02f);
    EXPECT_TRUE(first.finished());
    EXPECT_EQ(first.take(), 1);
    engine.frame(0.02f);
    EXPECT_EQ(atFrame, 1);
    EXPECT_EQ(waited, 1) << "work taken before the boundary is not run again there";
    EXPECT_EQ(dropped, 0) << "work whose result nobody holds any more is skipped";
    EXPECT_FALSE(first.valid());
    EXPECT_FALSE(first.finished()) << "a result already taken is not there to take again";
    EXPECT_FALSE(BackgroundWork<int>().finished()) << "an empty handle holds no work";
}

TEST(Background, WorkOnAThreadFinishesWithoutAFrame) {
    const std::thread::id main = std::this_thread::get_id();
    BackgroundWork<std::thread::id> work(std::launch::async,
                                         [] { return std::this_thread::get_id(); });
    while (!work.finished()) std::this_thread::yield();
    EXPECT_NE(work.take(), main);
}

}  // namespace
}  // namespace rl
