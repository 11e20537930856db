#pragma once
// An exclusive advisory lock (flock) on a file, held for as long as the object lives.
// It tells a second running game that the saved data is taken; the kernel drops it when the
// process dies, so a crash never leaves the directory locked.
#include <filesystem>
#include <string>

namespace rl {

class LockFile {
  public:
    enum class Result { Locked, HeldElsewhere, Failed };

    LockFile() = default;
    ~LockFile();
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Creates `file` when missing and takes the lock without waiting; on Failed, `error`
    // says why.
    Result lock(const std::filesystem::path& file, std::string& error);

  private:
    void release();

    int fd_ = -1;
};

}  // namespace rl
