#pragma once
// How the driver prints values: one JSON text per value, the same on every machine.
// Numbers print in their shortest exact form, vectors as arrays, colours as [r, g, b, a],
// references as the referred object's slash path (or the asset's name), null when empty.
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace rl::driver {

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);
// The shortest text that reads back as the same float; -0 prints as 0, and values JSON
// cannot hold print as the strings "nan", "inf" and "-inf".
std::string formatFloat(float value);
// Seconds with at most six decimals (time stamps of print lines).
std::string formatSeconds(double seconds);
// The name a reference prints as: an object's slash path, a component's object's path,
// an asset's name; "" for an empty reference.
std::string referenceName(const Value& value);
std::string toJson(const Value& value);

}  // namespace rl::driver
