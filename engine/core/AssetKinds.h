#pragma once
// Asset kinds by name ("sprite", "clip", ...): how the scene loader makes an asset from
// its description. Each engine module that owns an asset class registers its kind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace rl {

// Makes the asset `name` from its description; on bad input returns nullptr and sets
// `error` to what was wanted ("'size' must be two numbers").
using AssetFactory = std::function<std::unique_ptr<Asset>(
    const std::string& name, const nlohmann::json& description, std::string& error)>;

void registerAssetKind(std::string kind, AssetFactory factory);
const AssetFactory* findAssetKind(std::string_view kind);

}  // namespace rl
