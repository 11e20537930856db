// A session's lifetime: what it starts, it stops before what those things use goes away.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "app/Content.h"
#include "app/Session.h"
#include "app/Types.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/platform/desktop/LoopbackServer.h"

namespace rl::app {
namespace {

using test::LoopbackServer;

// Closing the window while the switch document is being fetched: the document worker,
// cancelled as its service went, posted its answer into the main-thread queue of an
// engine already destroyed (heap-use-after-free under AddressSanitizer).
TEST(Session, QuittingWithADocumentRequestInFlightStopsTheWorkerFirst) {
    log::setEcho(false);
    std::atomic<bool> asked{false};
    LoopbackServer server([&](LoopbackServer::Connection& c) {
        asked = true;
        c.hang();
    });
    Settings settings;
    settings.set("platform", "desktop");
    settings.set("documents_url", server.url("/v1/documents"));
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    SceneParseResult scene = parseScene("{}", "empty.scene.json");
    ASSERT_TRUE(scene);
    for (int round = 0; round < 3; ++round) {
        asked = false;
        bool answered = false;
        auto session = std::make_unique<Session>(SessionDef{.scene = scene.scene,
                                                            .prefs = prefs.get(),
                                                            .settings = &settings,
                                                            .desktopServices = true,
                                                            .contentDir = RL_CONTENT_DIR});
        // Something already posted and not yet run, as in a running game.
        session->engine().frame(0.016f);
        session->engine().mainThread().post([] {});
        session->engine().service<Platform>()->cloud->getDocument(
            "Games", "vantorel", [&](const CloudDocument&) { answered = true; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!asked && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(asked) << "the request never reached the server";
        session.reset();
        EXPECT_FALSE(answered) << "an answer after quitting reaches nobody";
    }
}

// Start-up reads the scene file on one worker and makes the sounds on another while the
// window opens (a test the ThreadSanitizer build runs too).
TEST(Session, TheSceneAndTheSoundsAreMadeOnWorkersAtStart) {
    log::setEcho(false);
    registerAllTypes();
    std::future<void> sounds = prepareSounds();
    std::future<SceneParseResult> parsing =
        std::async(std::launch::async, [] { return loadSceneFile(contentPath(kGameScene)); });
    SceneParseResult parsed = parsing.get();
    sounds.get();
    ASSERT_TRUE(parsed) << parsed.error.what();
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    Settings settings;
    Session session({.scene = parsed.scene, .prefs = prefs.get(), .settings = &settings});
    session.start();
    for (int frame = 0; frame < 10; ++frame) session.engine().frame(1 / 60.0f);
    EXPECT_EQ(session.engine().sceneLoads(), 1);
}

}  // namespace
}  // namespace rl::app
