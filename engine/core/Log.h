#pragma once
// The game's log and error log: plain lines, no levels beyond the two.
// Lines go to standard error (and to a file when one is set); the last lines are
// kept so the driver can count and inspect them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rl::log {

// Write one line to the log.
void info(std::string_view line);
// Write one line to the error log.
void error(std::string_view line);

// Number of log (or error log) lines equal to `line` since the last reset.
std::size_t count(std::string_view line);
std::size_t errorCount(std::string_view line);
// The newest log line, or "" when there is none.
std::string last();
std::string lastError();

// Silences standard error output (tests); lines are still recorded.
void setEcho(bool echo);
// Also append every line to this file ("" turns it off).
void setFile(const std::string& path);
// Forget the recorded lines (a new app process, a new test).
void reset();

}  // namespace rl::log
