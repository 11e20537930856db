/*
 * Two desktop services are tested here: judging reachability from a list of network interfaces,
 * and handing web addresses to an external opener program. The reachability cases pass made-up
 * interfaces to reachabilityFrom, and one test compares the live result with the machine's own
 * list. The Opener fixture writes a small shell script that records its arguments in a file, so a
 * test can see what was started and with what. Refusals and start failures are read back from the
 * log.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopReachability.h"
#include "engine/platform/desktop/DesktopUrlOpener.h"

namespace rl {
namespace {

// Fills the address from its first byte on, in the order it is written: {192, 168, 1, 20} is
// 192.168.1.20. The index is not checked, so the list must fit the bytes array.
InterfaceAddress v4(const char* name, bool up, bool loopback, std::initializer_list<int> bytes) {
    InterfaceAddress a{name, up, loopback, AF_INET};
    int i = 0;
    for (int b : bytes) a.bytes[i++] = static_cast<unsigned char>(b);
    return a;
}

// Takes the leading bytes of the address, as v4 does, and marks the interface as not loopback.
InterfaceAddress v6(const char* name, bool up, std::initializer_list<int> bytes) {
    InterfaceAddress a{name, up, false, AF_INET6};
    int i = 0;
    for (int b : bytes) a.bytes[i++] = static_cast<unsigned char>(b);
    return a;
}

struct ReachCase {
    const char* name;
    std::vector<InterfaceAddress> addresses;
    NetworkReachability expected;
    // GoogleTest finds this function by argument lookup and prints the case name in failure
    // messages in place of a dump of the object.
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class Reachable : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reachable, ALocalAreaNetworkNeedsAnInterfaceUpWithARoutableAddress) {
    EXPECT_EQ(reachabilityFrom(GetParam().addresses), GetParam().expected);
}

const InterfaceAddress kLoopback = v4("lo", true, true, {127, 0, 0, 1});

INSTANTIATE_TEST_SUITE_P(
    Interfaces, Reachable,
    ::testing::Values(ReachCase{"Nothing", {}, NetworkReachability::NotReachable},
                      ReachCase{"OnlyLoopback", {kLoopback}, NetworkReachability::NotReachable},
                      ReachCase{"CableUp",
                                {kLoopback, v4("eth0", true, false, {192, 168, 1, 20})},
                                NetworkReachability::LocalAreaNetwork},
                      ReachCase{"CableDown",
                                {kLoopback, v4("eth0", false, false, {192, 168, 1, 20})},
                                NetworkReachability::NotReachable},
                      ReachCase{"LinkLocalV4Only",
                                {v4("eth0", true, false, {169, 254, 3, 4})},
                                NetworkReachability::NotReachable},
                      ReachCase{"LinkLocalV6Only",
                                {v6("wlan0", true, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 1})},
                                NetworkReachability::NotReachable},
                      ReachCase{"GlobalV6",
                                {v6("wlan0", true, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 1})},
                                NetworkReachability::LocalAreaNetwork},
                      ReachCase{"LoopbackFlagOnARoutableAddress",
                                {v4("lo", true, true, {10, 0, 0, 1})},
                                NetworkReachability::NotReachable}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DesktopReachability, ReadsTheMachinesInterfaces) {
    std::vector<InterfaceAddress> addresses = interfaceAddresses();
    bool sawLoopback = false;
    for (const InterfaceAddress& a : addresses) sawLoopback |= a.loopback && a.up;
    EXPECT_TRUE(sawLoopback) << "every Linux machine has lo up";
    // The interfaces are read a second time inside current(), so both readings must lead to the
    // same verdict, whatever network the test machine has.
    EXPECT_EQ(DesktopReachability().current(), reachabilityFrom(addresses));
}

// A stand-in opener program that writes the arguments it got, one per line.
class Opener : public ::testing::Test {
  protected:
    // The log is shared by the whole process, so it is emptied before each test; the tests count
    // messages and read the last error. The process id in the directory name keeps parallel runs
    // apart.
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        dir = std::filesystem::temp_directory_path() / ("rl-open-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        program = dir / "open-stand-in";
        output = dir / "arguments";
        // The script writes the argument count, then each argument on its own line. It writes to a
        // .tmp file and renames it at the end, so the waiting test finds either no file or a
        // complete one.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << output.string()
                               << ".tmp\"\nmv \"" << output.string() << ".tmp\" \""
                               << output.string() << "\"\n";
        ::chmod(program.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Polls for up to 500 × 10 ms, about 5 seconds, because the opener runs as a separate process.
    // If the file never appears the result is an empty string, which fails the caller's
    // comparison.
    std::string waitForArguments() {
        for (int i = 0; i < 500 && !std::filesystem::exists(output); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir, program, output;
};

TEST_F(Opener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    DesktopUrlOpener opener(program.string());
    // A shell would expand this address: $(...) would run touch, with ${IFS} standing for the
    // space, and create the file "pwned". Passed directly as an argument, it stays plain text.
    const std::string url =
        "https://example.com/a?b=1&c=$(touch${IFS}" + dir.string() + "/pwned);d='x'|e`id`";
    EXPECT_TRUE(opener.open(url));
    // The leading 1 is the argument count, which shows that the address was not split at ; or | or
    // a quote.
    EXPECT_EQ(waitForArguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_EQ(log::lastError(), "");
}

TEST_F(Opener, OtherAddressesAreRefusedAndNothingStarts) {
    DesktopUrlOpener opener(program.string());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_EQ(
        log::errorCount("Refused to open \"file:///etc/passwd\": not an http or https address"),
        1u);
    // A program that must not start gives nothing to wait for, so a fixed pause leaves time for a
    // wrongly started one to write its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(Opener, AMissingOpenerProgramIsReported) {
    DesktopUrlOpener opener("ridgeline-no-such-opener");
    // open accepts the address and returns true even though the program does not exist; the
    // failure shows up in the log, with the system's reason.
    EXPECT_TRUE(opener.open("https://example.com/privacy"));
    EXPECT_EQ(log::errorCount("Could not open https://example.com/privacy: "
                              "ridgeline-no-such-opener: No such file or directory"),
              1u);
}

}  // namespace
}  // namespace rl
