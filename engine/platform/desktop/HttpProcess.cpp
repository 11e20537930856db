/*
 * Makes one GET by spawning a helper program and reading its standard output until end of file, a
 * cancel, the deadline or the size limit. get then closes the pipe, kills the helper unless it
 * finished its answer, and reaps it, so no process outlives the call. answerText, used on the
 * helper's side, and answerOf, used here, are two halves of one text format and must change
 * together. cancel shares only the atomic flag and the wake pipe with a running get; the flag is
 * never cleared.
 */
#include "engine/platform/desktop/HttpProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/UrlOpener.h"

extern char** environ;

namespace rl {
namespace {

// Room for the answer's first line beyond the body's cap.
constexpr std::size_t kLongestLine = 64 << 10;
// Beyond the transfer's own timeout, how long the helper may take to start and to end.
constexpr double kHelperSlack = 3;
// How long one wait for the helper lasts before the cancel flag is looked at again; a
// cancel normally ends the wait sooner through the wake pipe.
constexpr int kWaitMillis = 200;

std::string secondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
    return text;
}

HttpResult errorResult(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

// Whoever holds one must close `out` and reap `pid`, or a descriptor and a zombie process stay
// behind.
struct Helper {
    pid_t pid = 0;
    int out = -1;  // its standard output
};

// Starts the helper on `url` with the limits of `def`; its standard input reads nothing,
// its errors go where the game's do, and it holds none of the game's other files.
std::optional<Helper> start(const std::string& program, const HttpDef& def, const std::string& url,
                            std::string& error) {
    int out[2];
    // Close-on-exec keeps both ends out of programs that other threads start meanwhile; an
    // inherited write end would hold back the end of file that get waits for.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("could not start a transfer: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> args = {program, secondsText(def.connectTimeout),
                                     secondsText(def.totalTimeout), std::to_string(def.maxBytes),
                                     url};
    // These pointers lead into the strings of `args`, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in the order they are added, so the pipe has to become descriptor 1 before
    // everything from 3 up is closed. The copy made by dup2 does not carry the close-on-exec flag.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int failure =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next, whether or not the spawn worked: while it is open,
    // the read in get cannot see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failure != 0) {
        ::close(out[0]);
        error = "could not start a transfer: cannot run " + program + ": " + std::strerror(failure);
        return std::nullopt;
    }
    return Helper{pid, out[0]};
}

// Waits for the helper; whether it exited of itself with 0 (its answer is whole).
bool reap(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, so EINTR tries again; any other failure counts as an
    // unclean exit.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

HttpProcess::HttpProcess(HttpDef def, std::filesystem::path helper)
    : def_(def), helper_(std::move(helper)) {
    if (helper_.empty()) helper_ = fetchHelperPath();
    // Non-blocking, so cancel cannot stall on a full pipe. Without a pipe both ends stay -1, and
    // get notices a cancel only when a wait of at most kWaitMillis runs out.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

HttpProcess::~HttpProcess() {
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void HttpProcess::cancel() {
    // The flag is set before the byte is written, so a get woken by the byte finds it set. Nobody
    // reads the byte: the pipe stays readable, which suits a cancel that is final.
    cancelled_ = true;
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wake_[1], &byte, 1);
    }
}

HttpResult HttpProcess::get(const std::string& url) {
    if (!isWebAddress(url)) return errorResult("unsupported address: " + url);
    if (cancelled_) return errorResult("request cancelled");
    std::string error;
    std::optional<Helper> helper = start(helper_.string(), def_, url, error);
    if (!helper) return errorResult(std::move(error));

    // With a total timeout of 20 s the parent gives up after 23 s, which leaves the helper time to
    // report its own timeout first.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration<double>(static_cast<double>(def_.totalTimeout) + kHelperSlack);
    // Covers the first line as well as the body: a cap of 1000 lets 1000 + 65536 = 66536 bytes in.
    const std::size_t most = def_.maxBytes + kLongestLine;
    std::string text;
    // Starts as Broken, so leaving the loop on a failed poll, which sets nothing, counts as a
    // failure.
    enum class End { Answered, Cancelled, TooLarge, Late, Broken } end = End::Broken;
    char buffer[16 << 10];
    for (;;) {
        if (cancelled_) {
            end = End::Cancelled;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            end = End::Late;
            break;
        }
        pollfd waits[2] = {{helper->out, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Waits for the shorter of the two times: 50 ms when 50 are left, 200 ms when 5000 are
        // left. The second entry is passed only if the wake pipe exists.
        const int ready = ::poll(waits, wake_[0] >= 0 ? 2 : 1,
                                 static_cast<int>(std::min<long long>(left, kWaitMillis)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        // Either the time ran out or the wake pipe fired; the checks at the head of the loop tell
        // which. A hang-up of the helper also sets revents and goes on to the read, which then
        // returns 0.
        if (waits[0].revents == 0) continue;
        const ssize_t got = ::read(helper->out, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            end = got == 0 ? End::Answered : End::Broken;
            break;
        }
        // Checked before appending, so `text` does not grow past `most`.
        if (text.size() + static_cast<std::size_t>(got) > most) {
            end = End::TooLarge;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(helper->out);
    // The kill must come before the reap, which would otherwise wait for a helper still busy with
    // its transfer.
    if (end != End::Answered) ::kill(helper->pid, SIGKILL);
    // An answer cut off by the helper's crash or kill is no answer.
    if (!reap(helper->pid) && end == End::Answered) end = End::Broken;

    switch (end) {
        case End::Answered:
            break;
        case End::Cancelled:
            return errorResult("request cancelled");
        case End::TooLarge:
            return errorResult(bodyTooLargeError(def_.maxBytes));
        case End::Late:
            return errorResult("transfer failed: the fetch helper did not answer in time");
        case End::Broken:
            return errorResult("transfer failed");
    }
    HttpResult result = answerOf(text);
    // The loop's limit left room for the first line, so a body somewhat over the cap can get this
    // far: with a cap of 1000, a body of 1500 passes there and fails here.
    if (!result.error && result.body.size() > def_.maxBytes)
        return errorResult(bodyTooLargeError(def_.maxBytes));
    return result;
}

// Worked out on the first call and kept. The installed helper is sought relative to the running
// program, not the working directory; if it is not a regular file there, the build's path is
// returned without a check that it exists.
const std::filesystem::path& fetchHelperPath() {
    static const std::filesystem::path path = [] {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error && !self.empty()) {
            std::filesystem::path installed =
                (self.parent_path() / RL_INSTALLED_FETCH).lexically_normal();
            if (std::filesystem::is_regular_file(installed, error)) return installed;
        }
        return std::filesystem::path(RL_BUILD_FETCH);
    }();
    return path;
}

std::string answerText(const HttpResult& result) {
    if (result.error) {
        std::string line = *result.error;
        // A line break in the message would end the first line early, and answerOf would drop the
        // rest.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return "error " + line + "\n";
    }
    return "status " + std::to_string(result.status) + "\n" + result.body;
}

// For "status 200\nhello" the line ends at index 10, the number is "200" and the body "hello". A
// line such as "status 200x" is refused because parsing stops before its end, and "status 1000"
// because it is out of range.
HttpResult answerOf(std::string_view text) {
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos)
        return errorResult("transfer failed: the fetch helper gave no answer");
    const std::string_view line = text.substr(0, lineEnd);
    constexpr std::string_view kError = "error ", kStatus = "status ";
    if (line.starts_with(kError)) return errorResult(std::string(line.substr(kError.size())));
    int status = 0;
    // substr throws when its start lies past the end, so a short line such as "stat" is clamped to
    // an empty number, which from_chars rejects.
    const std::string_view number = line.substr(std::min(line.size(), kStatus.size()));
    const auto [at, problem] =
        std::from_chars(number.data(), number.data() + number.size(), status);
    if (!line.starts_with(kStatus) || problem != std::errc() ||
        at != number.data() + number.size() || status < 0 || status > 999)
        return errorResult("transfer failed: the fetch helper's answer is unreadable");
    HttpResult result;
    result.status = status;
    result.body = std::string(text.substr(lineEnd + 1));
    return result;
}

}  // namespace rl
