#pragma once
// Reading the arguments of one script line: the checks every command's grammar is made of,
// each failing with the message the script's author sees.
#include <string>
#include <vector>

#include "engine/driver/Expr.h"
#include "engine/driver/Literal.h"
#include "engine/driver/Token.h"

namespace rl::driver {

// `until` and `expect`: EXPR OP VALUE.
struct Condition {
    Expr expr;
    CompareOp op = CompareOp::Equal;
    Literal value;
    std::string opText, valueText;  // as written, for messages
};

// What a script may ask for: enough for any test or soak, short of runs that would take
// days or a clock no game runs at.
constexpr double kMaxFps = 1000;          // as --fps
constexpr double kMaxSeconds = 100000;    // run, within: over a day of game time
constexpr double kMaxFrames = 6000000;    // frames: as many at 60 frames a second
constexpr double kMaxScreenSide = 16384;  // as --window
constexpr double kMaxWhole = 2147483647.0;

struct LineParser {
    const std::vector<Token>& tokens;
    const std::string& code;  // the line without its comment
    std::string error;

    bool fail(std::string message);
    static std::string usage(const char* form) { return std::string("usage: ") + form; }
    // The line's token `at` as text, or "" past its end.
    std::string word(std::size_t at) const;

    bool count(std::size_t n, const char* form);
    bool number(std::size_t at, double& out, const char* what);
    bool whole(std::size_t at, double& out, const char* what, double min, double max);
    bool seconds(std::size_t at, double& out, const char* what);
    // Token `at` is the last and reads `yes` or `no`.
    bool onOff(std::size_t at, const char* yes, const char* no, bool& out, const char* form);
    bool expr(std::size_t at, Expr& out);
    bool condition(std::size_t at, Condition& out);
    bool literal(std::size_t at, Literal& out);
};

}  // namespace rl::driver
