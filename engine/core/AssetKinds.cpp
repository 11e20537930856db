#include "engine/core/AssetKinds.h"

#include <map>

namespace rl {
namespace {
std::map<std::string, AssetFactory, std::less<>>& kinds() {
    static std::map<std::string, AssetFactory, std::less<>> table;
    return table;
}
}  // namespace

void registerAssetKind(std::string kind, AssetFactory factory) {
    kinds()[std::move(kind)] = std::move(factory);
}

const AssetFactory* findAssetKind(std::string_view kind) {
    auto it = kinds().find(kind);
    return it == kinds().end() ? nullptr : &it->second;
}

}  // namespace rl
