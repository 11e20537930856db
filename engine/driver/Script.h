#pragma once
// A driver script: one command a line, parsed in full before anything runs, so that a
// malformed line stops the run before the game has touched anything. The commands and
// their grammar are the table of Commands.cpp.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver/Commands.h"
#include "engine/driver/LineParser.h"

namespace rl::driver {

// One parsed line: its command and the arguments it read (which fields hold what is the
// command's own affair).
struct Command {
    const CommandSpec* spec = nullptr;
    int line = 0;
    std::string text;
    double number = 0;
    float x = 0, y = 0;
    bool flag = false;
    std::vector<Expr> exprs;
    std::optional<Condition> condition;
    Literal value;
    bool hasValue = false;
};

struct Script {
    std::vector<Command> commands;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// The keys `key down|up` knows.
bool isScriptKey(std::string_view key);

// Parses a whole script; on the first bad line returns false with its line and what was
// wanted. Classes named in expressions must be registered already.
bool parseScript(std::string_view text, Script& out, ScriptError& error);

}  // namespace rl::driver
