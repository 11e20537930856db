/*
 * Drives the same switch chain through DesktopCloud against a loopback server, so that slow,
 * oversized, broken or redirected answers meet the real document store. Each test puts the desktop
 * cloud into the bundle before start(), then runs frames with short sleeps until an expected log
 * line appears. The table test also times the frames, since a bad server must neither stall the
 * game nor switch ads on. A 404 is tested apart because it counts as a missing document, not as an
 * error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/desktop/DesktopCloud.h"
#include "tests/engine/platform/desktop/LoopbackServer.h"
#include "tests/game/services/LogLines.h"
#include "tests/game/services/ServicesFixture.h"

namespace game::test {
namespace {

using rl::test::LoopbackServer;
using Connection = LoopbackServer::Connection;

// Has to match the list of the same five lines in the headless switch tests, which sits in an
// unnamed namespace and can't be used from here.
const std::vector<std::string> kServerUpToTheDocument = {
    "--------------------------- Interner Available",
    "------------------------------------Connecting Firebase...",
    "------------------------------------- Firebase init done",
    "-----------------------000000000000000",
    "-----------------------111111111111111111",
};

// The remote switches read from a real document server on loopback, through the desktop
// document store, while the game keeps running its frames.
struct ServerCase {
    const char* name;
    std::function<void(Connection&)> answer;
    // Compared as a prefix, so a row can leave out details that vary; an empty string accepts
    // whatever follows the fixed error text.
    const char* failure;  // the start of the error text; nullptr: the document applies
    friend void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchServer : public ServicesGame, public ::testing::WithParamInterface<ServerCase> {
  protected:
    LogLines log;
};

TEST_P(SwitchServer, AHostileServerLeavesTheSwitchesOffAndTheGameResponsive) {
    const ServerCase& c = GetParam();
    LoopbackServer server(c.answer);
    bundle->platform.cloud = std::make_unique<rl::DesktopCloud>(
        engine.mainThread(),
        rl::DesktopCloudDef{server.url("/v1/documents"), {}, {1, 0.5f, 1 << 20}});
    // The headless cloud has just been replaced, so the tests must not reach for it through net
    // from here on.
    net.cloud = nullptr;

    start();
    auto slowest = std::chrono::steady_clock::duration::zero();
    // Bounds the wait: if the line never comes, the checks below fail instead of the loop running
    // for ever.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (rl::log::count("-----------------------111111111111111111") == 0 &&
           std::chrono::steady_clock::now() < until) {
        auto before = std::chrono::steady_clock::now();
        engine.frame(kFrame);
        // Times the frame alone. The sleep that follows is left out, and it gives the server time
        // to work.
        slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run(10);
    EXPECT_LT(slowest, std::chrono::milliseconds(50)) << "no frame waits for the server";
    // Exactly one request is allowed, so a failed read isn't tried again on this server.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/v1/documents/Games/vantorel"});

    std::vector<std::string> lines = log.serviceLines();
    if (!c.failure) {
        EXPECT_TRUE(FireBaseCheck::IsAdsOn);
        EXPECT_TRUE(FireBaseCheck::IsGoogleAds);
        EXPECT_TRUE(network().initialized());
        return;
    }
    // Five shared lines plus one error make six. Stopping here on a mismatch also keeps std::equal
    // from reading past the end of a shorter list.
    ASSERT_EQ(lines.size(), kServerUpToTheDocument.size() + 1) << log.text();
    EXPECT_TRUE(
        std::equal(kServerUpToTheDocument.begin(), kServerUpToTheDocument.end(), lines.begin()));
    // rfind with position 0 can match only at the start, which makes this a starts-with test.
    EXPECT_EQ(lines.back().rfind(std::string("ERROR: Failed to get document: ") + c.failure, 0), 0u)
        << lines.back();
    EXPECT_FALSE(FireBaseCheck::IsAdsOn || FireBaseCheck::IsGoogleAds || FireBaseCheck::IsHollow);
    EXPECT_FALSE(network().initialized());
}

// Each value is wrapped in an object that names its type. IsGoogleAds comes as the text "TRUE", so
// the served row also covers boolean words.
constexpr const char* kAdsOn =
    R"({"fields": {"Ads": {"booleanValue": true}, "IsHollow": {"booleanValue": false},
                   "IsGoogleAds": {"stringValue": "TRUE"}}})";

INSTANTIATE_TEST_SUITE_P(
    Loopback, SwitchServer,
    ::testing::Values(
        ServerCase{"Served", [](Connection& c) { c.respond(200, kAdsOn); }, nullptr},
        ServerCase{"SlowPastTheTimeout", [](Connection& c) { c.hang(); }, "Timeout"},
        ServerCase{"GigabyteBody", [](Connection& c) { c.promise(std::size_t{1} << 30); },
                   "response larger than"},
        ServerCase{"EndlessBody", [](Connection& c) { c.stream(std::size_t{1} << 30, true); },
                   "response larger than"},
        ServerCase{"MalformedJson", [](Connection& c) { c.respond(200, "{\"fields\": {"); },
                   "malformed document"},
        ServerCase{
            "Redirect",
            [](Connection& c) { c.respond(302, "", "Location: http://127.0.0.1:1/elsewhere\r\n"); },
            "HTTP 302"},
        ServerCase{"ResetConnection", [](Connection& c) { c.reset(); }, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ServicesGame, AMissingDocumentOnTheServerIsNotAFailure) {
    LogLines log;
    LoopbackServer server([](Connection& c) { c.respond(404, R"({"error": {"code": 404}})"); });
    bundle->platform.cloud = std::make_unique<rl::DesktopCloud>(
        engine.mainThread(), rl::DesktopCloudDef{server.url("/docs"), {}, {1, 0.5f, 1 << 20}});
    net.cloud = nullptr;
    start();
    // Up to 500 passes with a 2 ms sleep give the answer at least a second to arrive, and the loop
    // ends early once the line is logged.
    for (int i = 0; i < 500 && rl::log::count("Document does not exist.") == 0; ++i) {
        engine.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(log.serviceLines().back(), "Document does not exist.");
    EXPECT_EQ(rl::log::count("Document does not exist."), 1u);
}

}  // namespace
}  // namespace game::test
