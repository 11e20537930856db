#pragma once
// A driver script: one command a line, parsed in full before anything runs, so that a
// malformed line stops the run before the game has touched anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver/Expr.h"
#include "engine/driver/Literal.h"

namespace rl::driver {

// `until` and `expect`: EXPR OP VALUE.
struct Condition {
    Expr expr;
    CompareOp op = CompareOp::Equal;
    Literal value;
    std::string opText, valueText;  // as written, for messages
};

enum class CommandKind {
    Fps,          // number
    Seed,         // number
    Screen,       // width, height
    PrefInt,      // text = key, number
    PrefFloat,    // text = key, number
    Net,          // flag: on
    Focus,        // flag: gained
    Cloud,        // flag: ok
    DocJson,      // text = the JSON fields
    DocMissing,   //
    DocFail,      // text
    AdsFill,      // flag: on
    Consent,      // text = status
    ConsentForm,  // flag: on
    ConsentFail,  // text
    Start,        //
    Frames,       // number
    Run,          // number = seconds
    Until,        // condition, number = seconds
    Tap,          // text = path
    Press,        // text = path
    Release,      // text = path
    PointerDown,  // x, y
    PointerMove,  // x, y
    PointerUp,    //
    KeyDown,      // text = key
    KeyUp,        // text = key
    Call,         // exprs[0] = Class.Operation, value (hasValue)
    Set,          // exprs[0], value
    AdClose,      //
    AdReward,     //
    PushToken,    //
    PushMessage,  // text = sender
    Print,        // exprs
    Expect,       // condition
    Screenshot,   // text = file
    Quit,         //
};

struct Command {
    CommandKind kind = CommandKind::Quit;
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
