#pragma once
// Turns the parsed JSON of a scene file into its assets, templates and object tree.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneError.h"

namespace rl::scene {

// A file a scene was compiled from, with the hash of its text (SceneCache.h).
struct SourceFile {
    std::string path;
    std::uint64_t hash = 0;
};

struct CompiledScene {
    std::vector<std::unique_ptr<Asset>> owned;  // assets and templates
    std::unordered_map<std::string, const Asset*> assets;
    std::unordered_map<std::string, const TreeTemplate*> templates;
    ObjectTree objects;
    std::vector<SourceFile> templateFiles;  // the template files read, in reading order
};

// Compiles `doc` (a scene file already parsed); template files named "@path" are read
// relative to the directory of the scene file. Returns false with `error` set on bad input.
bool compileScene(const JsonDocument& doc, CompiledScene& out, SceneError& error);

// Makes the asset `name` from its description in a scene file's "assets"; nullptr on bad
// input, with `error` saying what was wanted ("'size' must be two numbers").
std::unique_ptr<Asset> makeAsset(const std::string& name, const nlohmann::json& description,
                                 std::string& error);

}  // namespace rl::scene
