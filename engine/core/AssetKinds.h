#pragma once
// Asset kinds by name ("sprite", "clip", ...): how the scene loader makes an asset from
// its description. Each engine module that owns an asset class registers its kind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/ByteStream.h"

namespace rl {

// The other assets of the scene by name, for a description that is made from them (a
// picture drawn from other sprites); nullptr when the scene has none of that name.
using AssetLookup = std::function<const Asset*(const std::string& name)>;

// Makes the asset `name` from its description; on bad input returns nullptr and sets
// `error` to what was wanted ("'size' must be two numbers").
using AssetFactory =
    std::function<std::unique_ptr<Asset>(const std::string& name, const nlohmann::json& description,
                                         const AssetLookup& others, std::string& error)>;

// How a kind's assets are kept as made in the compiled scene's cache, so that a start
// spares reading their descriptions again (a sprite's layers, a shape's points): `write`
// appends the asset (false when it cannot be kept), `read` makes it again from what
// `write` appended, nullptr when the bytes do not hold one.
struct AssetBytes {
    std::function<bool(const Asset& asset, ByteWriter& out)> write;
    std::function<std::unique_ptr<Asset>(const std::string& name, ByteReader& in)> read;
};

void registerAssetKind(std::string kind, AssetFactory factory, AssetBytes bytes = {});
const AssetFactory* findAssetKind(std::string_view kind);
// The kind's way of keeping its assets as made; nullptr when it keeps their descriptions.
const AssetBytes* findAssetBytes(std::string_view kind);

}  // namespace rl
