#pragma once
// Reading a written value as a field of a given kind: the one rule that scene files and the
// driver's `set` and `call` share, so a value means the same wherever it is written. A
// written value is JSON (a scene file's value, or a script's literal read as the JSON it
// spells). References are not read here: each reader resolves names in its own world.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace rl {

enum class Conversion {
    Ok,
    WrongKind,   // not a value of that kind, or a colour channel outside 0..1
    OutOfRange,  // a number, or a part of a vector, beyond what the physics can take
};

// Converts `written` to a value of one of the plain kinds:
//   Bool    true or false
//   Int     a whole number an int holds (3 or 3.0)
//   Float   a number within ±kMaxInputMagnitude
//   String  a text
//   Vec2    [x, y]
//   Vec3    [x, y, z], or [x, y] with z 0
//   Color   [r, g, b, a], or [r, g, b] with alpha 1; every channel 0..1
// Vector and colour parts are numbers within ±kMaxInputMagnitude. Any other kind is
// WrongKind. `out` changes only on Ok.
Conversion convertValue(Kind kind, const nlohmann::json& written, Value& out);

// Whether convertValue reads values of `kind`.
bool isPlainKind(Kind kind);

// The Int and Float rules on their own, for the numbers of a file that are not fields.
bool readInt(const nlohmann::json& written, int& out);
bool readFloat(const nlohmann::json& written, float& out);

// What a value of `kind` looks like where it is written ("an integer", "a 2D vector [x, y]");
// `plural` names a list's elements ("integers").
std::string wantedText(Kind kind, bool plural = false);

}  // namespace rl
