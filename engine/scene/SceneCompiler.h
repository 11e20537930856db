#pragma once
// Turns the parsed JSON of a scene file into its assets, templates and object tree.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneError.h"

namespace rl::scene {

struct CompiledScene {
    std::vector<std::unique_ptr<Asset>> owned;  // assets and templates
    std::unordered_map<std::string, const Asset*> assets;
    std::unordered_map<std::string, const TreeTemplate*> templates;
    ObjectTree objects;
};

// Compiles `doc` (a scene file already parsed); template files named "@path" are read
// relative to the directory of the scene file. Returns false with `error` set on bad input.
bool compileScene(const JsonDocument& doc, CompiledScene& out, SceneError& error);

}  // namespace rl::scene
