#pragma once
// --record FILE and --replay FILE: a session's runs written to a replay file, and a replay
// file turned into a driver script that drives each run again from its seed, car, theme and
// inputs, printing where the car is against where it was.
#include <cstdint>
#include <string>
#include <vector>

namespace rl::app {

// Keeps the runs of this session and rewrites FILE with all of them after each run (a new
// file beside it, renamed over it, so the file is always a whole replay file).
class SessionRecorder {
  public:
    explicit SessionRecorder(std::string path) : path_(std::move(path)) {}
    // Installs itself as the game's receiver of finished runs; uninstalls when destroyed.
    void install();
    ~SessionRecorder();
    void add(const std::vector<std::uint8_t>& run);

  private:
    std::string path_;
    std::vector<std::vector<std::uint8_t>> runs_;
    bool warned_ = false;
};

// The driver script that replays the replay file `path`. False with `error` (file and
// reason, one line) for a file that cannot be read, or is not a whole replay file of this
// version.
bool replayScript(const std::string& path, std::string& script, std::string& error);

}  // namespace rl::app
