#pragma once
// Bounds on what comes from outside the program (scene, settings and script files, cloud
// documents, the driver's `set`).
//
// JSON is read with a bound on its nesting: the code that walks, copies or prints a
// parsed value recurses once a level, so a document nested deeper than any real one would
// overflow the stack. Such a text is malformed.
//
// Numbers that may reach the physics (positions, sizes, scales, masses, speeds, forces,
// frequencies) are finite and within kMaxInputMagnitude: Box2D asserts on a wheel of
// radius 1e30 and stalls for minutes on a body at 3e38.
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rl {

// Deeper than any file or document of the game (the game scene nests 14 levels).
constexpr int kMaxJsonDepth = 100;

// "the text is nested deeper than 100 levels"
std::string tooDeepMessage();

// Far beyond any value of the game (its floor reaches 2e4 units), far short of what makes
// the physics overflow when sizes, scales and densities multiply.
constexpr double kMaxInputMagnitude = 1e6;

inline bool isSaneNumber(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxInputMagnitude;
}

// "a number from -1000000 to 1000000"
std::string saneNumberText();

enum class JsonRead { Ok, NotJson, TooDeep };

// Parses `text` (plain JSON, no comments) into `out` without recursing; a text nested
// deeper than kMaxJsonDepth is refused as TooDeep and leaves `out` null.
JsonRead parseBoundedJson(std::string_view text, nlohmann::json& out);

}  // namespace rl
