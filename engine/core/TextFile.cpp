#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rl {

namespace {

std::string tooLarge(std::size_t maxBytes) {
    return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

bool readInputStream(std::istream& in, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > maxBytes) {
            out.clear();
            error = tooLarge(maxBytes);
            return false;
        }
        out.append(buffer, got);
    }
    if (in.bad()) {
        error = "the read failed";
        return false;
    }
    return true;
}

bool readInputFile(const std::string& path, std::string& out, std::string& error,
                   std::size_t maxBytes) {
    out.clear();
    // Not blocking, so that opening a pipe with no writer returns at once; what is then
    // checked is the open file itself, so it is also what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        ok = false;
        error = "it is a directory";
    } else if (!S_ISREG(info.st_mode)) {
        ok = false;
        error = "it is not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ok = false;
        error = tooLarge(maxBytes);
    }
    // Read straight into the text, made a byte longer than the file is now so that its
    // end is seen without growing it. The size may still change while reading: the cap
    // holds for what is read.
    std::size_t have = 0;
    if (ok) out.resize(static_cast<std::size_t>(info.st_size) + 1);
    while (ok) {
        if (have == out.size()) {
            if (have > maxBytes) {
                ok = false;
                error = tooLarge(maxBytes);
                break;
            }
            out.resize(std::min(std::max(2 * have, std::size_t{64 * 1024}), maxBytes) + 1);
        }
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            error = std::strerror(errno);
        } else if (got == 0) {
            break;
        } else {
            have += static_cast<std::size_t>(got);
        }
    }
    out.resize(have);
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace rl
