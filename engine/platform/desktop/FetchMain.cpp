// ridgeline-fetch: one HTTP GET for the game, which starts it for each web request
// (HttpProcess) so that libcurl and its TLS libraries never load into the game itself.
//   ridgeline-fetch CONNECT_SECONDS TOTAL_SECONDS MAX_BYTES URL
// It writes the answer (answerText) to standard output and exits 0; wrong arguments are
// an error answer and exit 2.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/platform/desktop/HttpProcess.h"
#include "engine/platform/desktop/HttpSession.h"

namespace {

bool writeAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(STDOUT_FILENO, text.data(), text.size());
        if (wrote <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

std::optional<rl::HttpDef> limitsOf(char** argv) {
    rl::HttpDef def;
    std::optional<float> connect = rl::webTimeoutSeconds(argv[1]);
    std::optional<float> total = rl::webTimeoutSeconds(argv[2]);
    const std::string_view bytes = argv[3];
    const auto [at, problem] =
        std::from_chars(bytes.data(), bytes.data() + bytes.size(), def.maxBytes);
    if (!connect || !total || problem != std::errc() || at != bytes.data() + bytes.size())
        return std::nullopt;
    def.connectTimeout = *connect;
    def.totalTimeout = *total;
    return def;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<rl::HttpDef> def = argc == 5 ? limitsOf(argv) : std::nullopt;
    if (!def) {
        rl::HttpResult wrong;
        wrong.error = "ridgeline-fetch: wants CONNECT_SECONDS TOTAL_SECONDS MAX_BYTES URL";
        writeAll(rl::answerText(wrong));
        return 2;
    }
    rl::HttpSession session(*def);
    return writeAll(rl::answerText(session.get(argv[4]))) ? 0 : 1;
}
