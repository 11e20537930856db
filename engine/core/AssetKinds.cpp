/*
 * Keeps one table from kind name to its factory and byte functions; registration fills it, and the
 * lookups return pointers into it.
 */
#include "engine/core/AssetKinds.h"

#include <map>

namespace rl {
namespace {
struct AssetKind {
    AssetFactory factory;
    AssetBytes bytes;
};
std::map<std::string, AssetKind, std::less<>>& kinds() {
    // Built on first use, so registration works even during static initialization; std::less<>
    // lets find() take a string_view without making a string.
    static std::map<std::string, AssetKind, std::less<>> table;
    return table;
}
}  // namespace

void registerAssetKind(std::string kind, AssetFactory factory, AssetBytes bytes) {
    // Registering a name again replaces both entries in place, so pointers handed out earlier see
    // the new functions.
    kinds()[std::move(kind)] = {std::move(factory), std::move(bytes)};
}

const AssetFactory* findAssetKind(std::string_view kind) {
    auto it = kinds().find(kind);
    return it == kinds().end() ? nullptr : &it->second.factory;
}

const AssetBytes* findAssetBytes(std::string_view kind) {
    auto it = kinds().find(kind);
    // A kind with only one of the two functions counts as having none.
    return it == kinds().end() || !it->second.bytes.write || !it->second.bytes.read
               ? nullptr
               : &it->second.bytes;
}

}  // namespace rl
