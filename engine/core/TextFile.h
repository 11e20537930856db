#pragma once
// Reading the game's input files (scene, template, settings and script files) whole, with
// a cap on their size: a directory, a device such as /dev/zero or a pipe that never ends
// is refused with a clear reason instead of being read until memory runs out.
#include <cstddef>
#include <istream>
#include <string>

namespace rl {

// Larger than any file the game ships or a person writes (the game scene is about 1 MB).
constexpr std::size_t kMaxInputFileBytes = 64u << 20;

// Reads the regular file `path` into `out`. False otherwise, with `error` saying why, to
// follow "cannot read the file: ": "it is a directory", "it is not a regular file", "it is
// larger than 67108864 bytes", or the system's reason ("No such file or directory").
bool readInputFile(const std::string& path, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxInputFileBytes);

// Reads `in` to its end, at most `maxBytes`; false with `error` set when there is more.
bool readInputStream(std::istream& in, std::string& out, std::string& error,
                     std::size_t maxBytes = kMaxInputFileBytes);

}  // namespace rl
