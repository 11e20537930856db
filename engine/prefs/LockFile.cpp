/*
 * Holds a non-blocking exclusive flock through one descriptor, -1 when none; locking, move
 * assignment and destruction first release what is held.
 */
#include "engine/prefs/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rl {

LockFile::~LockFile() {
    release();
}

LockFile::LockFile(LockFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

LockFile::Result LockFile::lock(const std::filesystem::path& file, std::string& error) {
    // flock belongs to the open file, not the process: without this, locking the same file again
    // would report HeldElsewhere against our own descriptor.
    release();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may overwrite errno.
        int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return Result::HeldElsewhere;
        error = std::strerror(code);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
}

void LockFile::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
    fd_ = -1;
}

}  // namespace rl
