/*
 * This test makes a throwaway certificate with the openssl program, serves it over TLS on a
 * loopback port and checks that DesktopWebClient refuses the connection. The helpers start and
 * await programs, pick a port and probe it until the server listens. The order matters:
 * certificate, server, probe, request, cleanup, and last the assertions. Without a working openssl
 * the test is skipped.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopWebClient.h"
#include "tests/engine/platform/desktop/Pump.h"

extern char** environ;

namespace rl {
namespace {

// Starts a program with its output thrown away; returns its pid, or 0.
pid_t start(std::vector<std::string> args) {
    // The pointers lead into the strings of args, which is taken by value and so stays alive until
    // the spawn call returns. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns an error number directly instead of
    // setting errno. The pid is used only when that number is 0.
    int error = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return error == 0 ? pid : 0;
}

// Blocks until the program ends. A pid of 0 from a failed start, a death by signal and a non-zero
// exit code all give false.
bool finishes(pid_t pid) {
    int status = 0;
    return pid && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The port in the zeroed address is 0, which asks the system to choose a free one; getsockname
// then tells which. The socket is closed before returning so that the server can bind that port.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A TLS server whose certificate nobody vouches for must be refused: verification is on.
TEST(WebClientTls, ASelfSignedServerIsRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("rl-tls-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    if (!finishes(start({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                         "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"}))) {
        fs::remove_all(dir);
        GTEST_SKIP() << "openssl is needed to make a certificate";
    }
    int port = freePort();
    pid_t server = start({"openssl", "s_server", "-quiet", "-www", "-accept",
                          "127.0.0.1:" + std::to_string(port), "-key", key, "-cert", cert});
    ASSERT_NE(server, 0);
    // Waits up to about 5 seconds for the server to listen. A request sent too early would fail
    // with a refused connection and not with a certificate error.
    for (int i = 0; i < 500 && !accepts(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    log::setEcho(false);
    MainThreadQueue queue;
    std::optional<WebResponse> response;
    {
        DesktopWebClient client(queue, HttpDef{2, 4, 1 << 20});
        client.get("https://127.0.0.1:" + std::to_string(port) + "/",
                   [&](const WebResponse& r) { response = r; });
        // The outcome is not asserted here: a failed ASSERT returns at once and would leave the
        // server running and the directory behind. The checks follow the cleanup.
        test::pumpUntil(queue, response, 8);
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    fs::remove_all(dir);

    ASSERT_TRUE(response);
    ASSERT_TRUE(response->error);
    EXPECT_NE(response->error->find("certificate"), std::string::npos) << *response->error;
    EXPECT_EQ(response->status, 0);
}

}  // namespace
}  // namespace rl
