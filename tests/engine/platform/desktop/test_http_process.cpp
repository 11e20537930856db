/*
 * These tests check that a request made through DesktopWebClient or HttpProcess is answered by a
 * separate helper process, and that a broken answer becomes an error. The first test runs the
 * whole path, from a loopback server through the helper to a callback that runs while the queue is
 * pumped. The next two feed answerText and answerOf directly, so the text format is tested without
 * a process. The last two run HttpProcess with a dying helper and with a cancelled session.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/desktop/DesktopWebClient.h"
#include "engine/platform/desktop/HttpProcess.h"
#include "tests/engine/platform/desktop/LoopbackServer.h"
#include "tests/engine/platform/desktop/Pump.h"

namespace rl {
namespace {

using test::LoopbackServer;

// Linux lists the files mapped into a process in /proc/self/maps, one mapping a line with its path
// at the end. A substring match therefore finds a library whatever its directory or version
// suffix.
bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// The request is the helper's: its answer arrives, and neither libcurl nor the TLS
// libraries it brings ever load into the process that asked.
TEST(HttpProcess, TheAnswerComesFromTheHelperAndCurlStaysOutOfTheGame) {
    LoopbackServer server([](LoopbackServer::Connection& c) { c.respond(200, "switches"); });
    MainThreadQueue queue;
    DesktopWebClient client(queue, HttpDef{1, 2, 1 << 20});
    std::optional<HttpResult> result;
    client.read(server.url("/doc"), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(test::pumpUntil(queue, result));
    EXPECT_FALSE(result->error) << *result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "switches");
    EXPECT_FALSE(mapped("libcurl"));
    EXPECT_FALSE(mapped("libcrypto"));
}

TEST(HttpProcess, AnswersCrossThePipeUnchanged) {
    HttpResult error;
    error.error = "Timeout was reached:\nafter 500 ms";
    HttpResult body;
    body.status = 404;
    // The explicit length keeps the zero byte and what follows: 8 + 1 + 8 characters, the zero,
    // then 11 more make 29. Without it the string would end at "line two".
    body.body = std::string("line one\nline two\0 and a zero", 29);
    HttpResult empty;
    empty.status = 204;
    for (const HttpResult& sent : {error, body, empty}) {
        HttpResult got = answerOf(answerText(sent));
        EXPECT_EQ(got.status, sent.status);
        EXPECT_EQ(got.body, sent.body);
        ASSERT_EQ(got.error.has_value(), sent.error.has_value());
        if (sent.error) {
            // The line break inside the error comes back as a space, so this one field is compared
            // with a literal and not with what was sent.
            EXPECT_EQ(*got.error, "Timeout was reached: after 500 ms");
        }
    }
}

TEST(HttpProcess, WhatIsNoAnswerIsAnError) {
    // In turn: no text, no line end, no number, a letter among the digits, a negative number, a
    // wrong word and wrong case.
    for (const char* text : {"", "status 200", "status\n", "status 2x0\nbody", "status -1\n",
                             "hello\n", "Status 200\n"}) {
        HttpResult got = answerOf(text);
        ASSERT_TRUE(got.error) << text;
        EXPECT_EQ(got.error->rfind("transfer failed", 0), 0u) << *got.error;
        EXPECT_EQ(got.status, 0) << text;
    }
}

// A helper that dies after the start of its answer (a crash, a kill) gave no answer, however
// good that start looks.
TEST(HttpProcess, AHelperThatDiesMidAnswerIsAFailure) {
    const std::filesystem::path helper =
        std::filesystem::temp_directory_path() / ("rl-dying-fetch-" + std::to_string(::getpid()));
    {
        std::ofstream script(helper);
        // The shell prints a valid status line and four body bytes, then kills itself with
        // SIGKILL, so it never exits normally. The enclosing block closes the stream, which
        // completes the script before it is run.
        script << "#!/bin/sh\nprintf 'status 200\\nswit'\nkill -9 $$\n";
    }
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    HttpResult got = HttpProcess(HttpDef{1, 2, 1 << 20}, helper).get("http://127.0.0.1:1/");
    std::filesystem::remove(helper);
    ASSERT_TRUE(got.error);
    EXPECT_EQ(*got.error, "transfer failed");
    EXPECT_EQ(got.status, 0);
}

TEST(HttpProcess, ACancelledSessionStartsNoHelper) {
    HttpProcess session(HttpDef{1, 2, 1 << 20});
    // Cancelling comes before get and still counts: the session remembers it, and the later
    // request fails with its own message.
    session.cancel();
    HttpResult got = session.get("http://127.0.0.1:1/");
    ASSERT_TRUE(got.error);
    EXPECT_EQ(*got.error, "request cancelled");
}

}  // namespace
}  // namespace rl
