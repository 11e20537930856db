#pragma once
// The driver's commands, one entry each in the table of Commands.cpp: the words that start
// its line, how it is written, how its arguments are read (in full before the script runs,
// so a malformed line stops the run before the game has started) and what it does when it
// runs. Adding a command is adding its entry.
#include <span>
#include <string>
#include <vector>

#include "engine/driver/Token.h"

namespace rl::driver {

struct Command;
class Driver;
struct LineParser;

struct CommandSpec {
    enum class When {
        Any,
        BeforeStart,  // seed, screen: what the first scene load is made with
        Start,        // start itself, once
    };
    const char* name;   // the words that start the line: "fps", "pref int"; "doc" takes the rest
    const char* usage;  // how it is written: "pref int KEY N"
    // Reads the line's arguments into `out`; false with `line.error` set.
    bool (*parse)(LineParser& line, Command& out);
    // Carries the command out; false when the script has to end there.
    bool (*execute)(Driver& driver, const Command& command);
    When when = When::Any;
};

std::span<const CommandSpec> commandTable();

// The entry a line starts with: of the entries whose words start the line, the one with
// the most words. nullptr, with `error`, when there is none: "unknown command 'jump'", or
// the usage of the commands whose first word it is.
const CommandSpec* findCommand(const std::vector<Token>& tokens, std::string& error);

}  // namespace rl::driver
