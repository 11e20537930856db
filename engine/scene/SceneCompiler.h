#pragma once
// Turns the parsed JSON of a scene file into its assets, templates and object tree.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/AssetKinds.h"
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
// input, with `error` saying what was wanted ("'size' must be two numbers"). `others` finds
// the assets it is made from (a picture drawn from other sprites).
std::unique_ptr<Asset> makeAsset(const std::string& name, const nlohmann::json& description,
                                 const AssetLookup& others, std::string& error);

// A scene's asset descriptions, by name, in the file's order.
using AssetDescriptions = std::vector<std::pair<std::string, const nlohmann::json*>>;

// Makes every asset `descriptions` holds into `out`, each after those it is made from
// (which may also be assets `out` holds already). On the first that cannot be made (bad
// input, or assets made from each other in a cycle) calls `failed` with its index and what
// was wanted, and returns false.
bool makeAssets(const AssetDescriptions& descriptions, CompiledScene& out,
                const std::function<void(std::size_t, const std::string&)>& failed);

}  // namespace rl::scene
