#pragma once
// A JSON text (comments allowed) parsed into nlohmann's DOM, with the line of every
// member and array element, so that loader errors can say where the bad value is.
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneError.h"

namespace rl::scene {

struct JsonDocument {
    std::string file;
    nlohmann::json root;
    // JSON pointer -> 1-based line: a member's key line, an array element's first line.
    std::unordered_map<std::string, int> lines;

    // Line of the value at `pointer`, or of its nearest recorded ancestor.
    int lineOf(std::string pointer) const;
};

// Parses `text`; on a syntax error (or a key given twice in one object) returns false
// and describes it in `error`.
bool parseJson(std::string_view text, std::string file, JsonDocument& out, SceneError& error);

// The pointer of a member or an element below `pointer`.
std::string childPointer(const std::string& pointer, std::string_view key);
std::string childPointer(const std::string& pointer, std::size_t index);

}  // namespace rl::scene
