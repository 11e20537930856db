#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The size may still change while reading: the cap holds for what is read.
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            error = std::strerror(errno);
        } else if (got == 0) {
            break;
        } else if (out.size() + static_cast<std::size_t>(got) > maxBytes) {
            ok = false;
            error = tooLarge(maxBytes);
        } else {
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace rl
