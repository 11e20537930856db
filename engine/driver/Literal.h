#pragma once
// The VALUE of `expect`, `until`, `set` and `call`: a number, true or false, null, a JSON
// array ([1,2] or "[1, 2]"), or a text (a bare word or a quoted string). `~=` takes
// VALUE±TOL (or VALUE+-TOL).
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/driver/Token.h"

namespace rl::driver {

struct Literal {
    std::string text;  // as written, for messages (the tolerance not included)
    Value value;       // bool, int, float, string, a list, or empty for null
    bool quoted = false;
    bool hasTolerance = false;
    float tolerance = 0;
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };

bool parseCompareOp(std::string_view text, CompareOp& out);
const char* compareOpText(CompareOp op);

// Reads `token` as a literal; `~=` passes withTolerance. False with `error` on bad input.
bool parseLiteral(const Token& token, bool withTolerance, Literal& out, std::string& error);

// Whether `actual OP expected` holds. Numbers compare as numbers (ints exactly, floats as
// floats), vectors and colours against arrays component by component, references by the
// name they print as, texts exactly. A comparison that makes no sense (ordering texts)
// returns false with `error` set.
bool compareValues(const Value& actual, CompareOp op, const Literal& expected, std::string& error);

}  // namespace rl::driver
