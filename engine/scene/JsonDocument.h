#pragma once
// A JSON text (comments allowed) parsed into nlohmann's DOM, which can tell the line of
// every member and array element, so that loader errors can say where the bad value is.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneError.h"

namespace rl::scene {

struct JsonDocument {
    std::string file;
    nlohmann::json root;
    std::string text;  // what it was parsed from

    // Line of the value at `pointer`, or of its nearest recorded ancestor: a member's key
    // line, an array element's first line. The lines are found by reading the text again
    // the first time one is asked for; only errors ask, and recording them all while
    // parsing would cost as much as the parse.
    int lineOf(std::string_view pointer) const;

    // The line of every member and element as a tree, so that it takes memory in
    // proportion to the text however deep the nesting: node 0 is the root, and every other
    // node is found by its parent's number and its own key or index.
    struct Lines {
        std::unordered_map<std::string, int> nodes;  // "parent number" '/' "key" -> node
        std::vector<int> lineOfNode;
        int add(int parent, std::string_view segment, int line);
        int find(int parent, std::string_view segment) const;  // -1 when missing
    };

  private:
    friend bool parseJson(std::string_view, std::string, JsonDocument&, SceneError&);
    mutable std::optional<Lines> lines_;
};

// Parses `text`; on a syntax error, a key given twice in one object or nesting deeper
// than kMaxJsonDepth returns false and describes it in `error`.
bool parseJson(std::string_view text, std::string file, JsonDocument& out, SceneError& error);

// The pointer of a member or an element below `pointer`.
std::string childPointer(const std::string& pointer, std::string_view key);
std::string childPointer(const std::string& pointer, std::size_t index);

}  // namespace rl::scene
