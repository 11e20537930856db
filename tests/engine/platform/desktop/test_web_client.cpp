/*
 * DesktopWebClient is run here against a loopback server that answers, hangs, resets or sends too
 * much. A request goes out with get, and its callback runs later, when the test pumps or drains
 * the main-thread queue. The parameterized test pairs a server behaviour with the expected error
 * text and status. Separate tests cover a closed port, unsupported schemes, limits read from the
 * settings, and destroying the client while requests are pending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopWebClient.h"
#include "tests/engine/platform/desktop/LoopbackServer.h"
#include "tests/engine/platform/desktop/Pump.h"

namespace rl {
namespace {

using test::LoopbackServer;
using Connection = LoopbackServer::Connection;

constexpr HttpDef kQuick{1.0f, 0.5f, 1 << 20};  // short timeouts keep the timeout case quick

// One server behaviour with its expected outcome. The error text is matched as a substring, so an
// empty string accepts any wording but still demands an error; ConnectionReset uses this because
// it doesn't pin the message down.
struct WebCase {
    const char* name;
    std::function<void(Connection&)> answer;
    const char* error;  // nullptr: success; else a part of the error text
    int status;
    friend void PrintTo(const WebCase& c, std::ostream* os) { *os << c.name; }
};

class WebClientAnswers : public ::testing::TestWithParam<WebCase> {
  protected:
    void SetUp() override { log::setEcho(false); }
};

TEST_P(WebClientAnswers, OutcomeMatchesWhatTheServerDid) {
    const WebCase& c = GetParam();
    // Server, queue and response slot live on this stack frame. The callback writes to the slot by
    // reference, so the queue must not be drained once the test has returned.
    LoopbackServer server(c.answer);
    MainThreadQueue queue;
    DesktopWebClient client(queue, kQuick);
    std::optional<WebResponse> response;
    client.get(server.url("/probe"), [&](const WebResponse& r) { response = r; });
    EXPECT_FALSE(response) << "the answer comes on a later drain, never inside get";
    ASSERT_TRUE(test::pumpUntil(queue, response));
    if (c.error) {
        ASSERT_TRUE(response->error);
        EXPECT_NE(response->error->find(c.error), std::string::npos) << *response->error;
    } else {
        EXPECT_FALSE(response->error) << *response->error;
    }
    // An HTTP error keeps the server's status, such as 404 or 503, while a request that ends
    // without a usable response reports 0.
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/probe"})
        << "one request, nothing followed";
}

// The cap is 1 << 20 = 1048576 bytes and is inclusive: a body of exactly that size succeeds, while
// the stream of 2 << 20 = 2097152 bytes fails. PromisedGigabyte calls promise with 1 << 30 and
// expects the same error. Both oversized cases report status 0. The redirect is an error too, but
// keeps its 302.
INSTANTIATE_TEST_SUITE_P(
    Loopback, WebClientAnswers,
    ::testing::Values(
        WebCase{"Ok", [](Connection& c) { c.respond(200, "<html>hello</html>"); }, nullptr, 200},
        WebCase{"NoContent", [](Connection& c) { c.respond(204, ""); }, nullptr, 204},
        WebCase{"NotFound", [](Connection& c) { c.respond(404, "gone"); }, "HTTP 404", 404},
        WebCase{"ServerError", [](Connection& c) { c.respond(503, ""); }, "HTTP 503", 503},
        WebCase{"RedirectNotFollowed",
                [](Connection& c) { c.respond(302, "", "Location: /elsewhere\r\n"); },
                "redirects are not followed", 302},
        WebCase{"Timeout", [](Connection& c) { c.hang(); }, "Timeout", 0},
        WebCase{"BodyOverTheCap", [](Connection& c) { c.stream(2 << 20, true); },
                "response larger than 1048576 bytes", 0},
        WebCase{"PromisedGigabyte", [](Connection& c) { c.promise(std::size_t{1} << 30); },
                "response larger than 1048576 bytes", 0},
        WebCase{"BodyAtTheCap", [](Connection& c) { c.respond(200, std::string(1 << 20, 'y')); },
                nullptr, 200},
        WebCase{"ConnectionReset", [](Connection& c) { c.reset(); }, "", 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WebClient, NoServerListeningIsAnError) {
    int port = 0;
    {
        // This server exists just long enough to yield a port number. It is destroyed at the end
        // of the block, so the request goes to a port where nothing listens.
        LoopbackServer closed([](Connection&) {});
        port = closed.port();
    }
    MainThreadQueue queue;
    DesktopWebClient client(queue, kQuick);
    std::optional<WebResponse> response;
    client.get("http://127.0.0.1:" + std::to_string(port) + "/", [&](auto& r) { response = r; });
    ASSERT_TRUE(test::pumpUntil(queue, response));
    EXPECT_TRUE(response->error);
    EXPECT_EQ(response->status, 0);
}

TEST(WebClient, OtherSchemesAreNotFetched) {
    MainThreadQueue queue;
    DesktopWebClient client(queue, kQuick);
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x/", ""}) {
        // A fresh slot for each address, so that an earlier answer cannot end the wait for this
        // one.
        std::optional<WebResponse> response;
        client.get(url, [&](auto& r) { response = r; });
        ASSERT_TRUE(test::pumpUntil(queue, response)) << url;
        ASSERT_TRUE(response->error) << url;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(response->error->rfind("unsupported address", 0), 0u) << *response->error;
    }
}

TEST(WebClient, TimeoutsComeFromTheSettings) {
    Settings settings;
    // With no settings stored, these are the defaults: 5 and 10 seconds and a body of 1 MiB.
    EXPECT_EQ(httpDefFromSettings(settings).connectTimeout, 5.0f);
    EXPECT_EQ(httpDefFromSettings(settings).totalTimeout, 10.0f);
    EXPECT_EQ(httpDefFromSettings(settings).maxBytes, std::size_t{1} << 20);
    settings.set("web_connect_timeout", "2.5");
    settings.set("web_total_timeout", "4");
    EXPECT_EQ(httpDefFromSettings(settings).connectTimeout, 2.5f);
    EXPECT_EQ(httpDefFromSettings(settings).totalTimeout, 4.0f);

    log::setEcho(false);
    log::reset();
    // The last valid value was 4, yet each bad one gives 10: the fallback is the default, not the
    // previous setting. "nan" and "inf" are refused although they can be read as floats, and "3s"
    // because of the trailing letter.
    for (const char* bad : {"0", "-1", "nan", "inf", "soon", "3s", ""}) {
        settings.set("web_total_timeout", bad);
        EXPECT_EQ(httpDefFromSettings(settings).totalTimeout, 10.0f) << bad;
    }
    EXPECT_NE(log::lastError().find("web_total_timeout"), std::string::npos);
}

TEST(WebClient, ShuttingDownDoesNotWaitForAHangingServer) {
    LoopbackServer server([](Connection& c) { c.hang(); });
    MainThreadQueue queue;
    bool called = false;
    auto started = std::chrono::steady_clock::now();
    {
        DesktopWebClient client(queue, HttpDef{5, 10, 1 << 20});
        client.get(server.url("/"), [&](auto&) { called = true; });
        client.get(server.url("/second"), [&](auto&) { called = true; });
        // The pause gives the requests time to get under way, so the destructor meets work in
        // progress. Both timeouts, 5 and 10 seconds, lie well above the 2 second bound, so waiting
        // one out would fail the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Draining after the client is gone would run any answer it had left in the queue.
    queue.drain();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(called) << "answers of a destroyed client are dropped";
}

}  // namespace
}  // namespace rl
