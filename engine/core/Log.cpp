/*
 * Records info and error lines on two separate channels, each with a count per exact text and its
 * latest line. Both go through one routine that can also write to stderr and a file. All of it
 * shares one state, created on first use.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace rl::log {
namespace {

struct Channel {
    std::unordered_map<std::string, std::size_t> counts;
    std::string last;
};

struct State {
    Channel info;
    Channel error;
    bool echo = true;
    std::FILE* file = nullptr;
};

State& state() {
    static State s;
    return s;
}

void record(Channel& channel, std::string_view line, const char* prefix) {
    State& s = state();
    std::string text(line);
    // Counted without the prefix, so errorCount expects the bare message.
    ++channel.counts[text];
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix, text.c_str());
        std::fflush(s.file);
    }
    channel.last = std::move(text);
}

std::size_t countIn(const Channel& channel, std::string_view line) {
    auto it = channel.counts.find(std::string(line));
    return it == channel.counts.end() ? 0 : it->second;
}

}  // namespace

void info(std::string_view line) {
    record(state().info, line, "");
}
void error(std::string_view line) {
    record(state().error, line, "ERROR: ");
}
std::size_t count(std::string_view line) {
    return countIn(state().info, line);
}
std::size_t errorCount(std::string_view line) {
    return countIn(state().error, line);
}
std::string last() {
    return state().info.last;
}
std::string lastError() {
    return state().error.last;
}
void setEcho(bool echo) {
    state().echo = echo;
}

// Appends to an existing file. An empty path or a failed open leaves no file, and lines then skip
// it.
void setFile(const std::string& path) {
    State& s = state();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

// Echo and the open file stay as they are.
void reset() {
    state().info = {};
    state().error = {};
}

}  // namespace rl::log
