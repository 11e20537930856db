#include "engine/render/SpriteRecipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/render/Sprite.h"
#include "engine/render/ThemeArt.h"

namespace rl {

namespace {

using json = nlohmann::json;

std::string listed(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Refuses a key the recipe does not take.
bool onlyKeys(const json& d, const std::string& recipe, std::initializer_list<const char*> keys,
              std::string& error) {
    for (const auto& item : d.items()) {
        const std::string& key = item.key();
        if (key == "kind" || key == "recipe") continue;
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            std::string wanted;
            for (const char* k : keys) wanted += (wanted.empty() ? "" : ", ") + std::string(k);
            error = "'" + key + "' is not a key of a " + recipe + " recipe (" + wanted + ")";
            return false;
        }
    }
    return true;
}

bool readPlace(const json& d, int& place, std::string& error) {
    const auto& names = art::placeNames();
    const auto found = d.contains("place") && d["place"].is_string()
                           ? std::find(names.begin(), names.end(), d["place"].get<std::string>())
                           : names.end();
    if (found == names.end()) {
        error = "'place' must be one of " + listed(names);
        return false;
    }
    place = static_cast<int>(found - names.begin());
    return true;
}

bool readColorKey(const json& d, const char* key, Color& out, std::string& error,
                  const char* what = "") {
    if (d.contains(key) && readColor(d[key], out)) return true;
    error = std::string("'") + key + "' must be " + what + "[r, g, b] or [r, g, b, a], each 0..1";
    return false;
}

json backdrop(const json& d, bool near, std::string& error) {
    int place = 0;
    Color main;
    if (!onlyKeys(d, near ? "nearHills" : "farHills", {"place", "color"}, error) ||
        !readPlace(d, place, error) || !readColorKey(d, "color", main, error, "the main colour "))
        return nullptr;
    return art::backdrop(place, near, main);
}

json floorFill(const json& d, std::string& error) {
    int place = 0;
    Color bottom, top, grass;
    double squash = 0;
    if (!onlyKeys(d, "floorFill", {"place", "ground", "edge", "squash"}, error) ||
        !readPlace(d, place, error))
        return nullptr;
    const json* ground = d.contains("ground") ? &d["ground"] : nullptr;
    if (!ground || !ground->is_array() || ground->size() != 2 || !readColor((*ground)[0], bottom) ||
        !readColor((*ground)[1], top)) {
        error = "'ground' must be two colours, the soil's at the bottom and at the top";
        return nullptr;
    }
    if (art::hasGrass(place)) {
        if (!readColorKey(d, "edge", grass, error, "the grass colour ")) return nullptr;
    } else if (d.contains("edge")) {
        error = "'edge' is not a key of the floorFill of " + d["place"].get<std::string>() +
                ", which has no grass";
        return nullptr;
    }
    if (!d.contains("squash") || !d["squash"].is_number() ||
        !std::isfinite(squash = d["squash"].get<double>()) || squash <= 0 || squash > 10) {
        error = "'squash' must be a number above 0, at most 10";
        return nullptr;
    }
    return art::floorFill(place, bottom, top, grass, squash);
}

json stars(const json& d, std::string& error) {
    Vec2 size;
    if (!onlyKeys(d, "stars", {"size", "seed"}, error)) return nullptr;
    if (!d.contains("size") || !readVec2(d["size"], size) || size.x < 2.5f || size.y < 2.5f ||
        size.x > 100 || size.y > 100) {
        error = "'size' must be two numbers 2.5..100 (world units)";
        return nullptr;
    }
    if (!d.contains("seed") || !d["seed"].is_number_integer() ||
        d["seed"].get<std::int64_t>() < 0 || d["seed"].get<std::int64_t>() > 0xffffffff) {
        error = "'seed' must be a whole number 0..4294967295";
        return nullptr;
    }
    return art::stars(size, d["seed"].get<unsigned>());
}

}  // namespace

const std::vector<std::string_view>& spriteRecipeNames() {
    static const std::vector<std::string_view> names{"farHills", "nearHills", "floorFill", "stars"};
    return names;
}

json expandSpriteRecipe(const json& d, std::string& error) {
    const std::string recipe = d.contains("recipe") && d["recipe"].is_string()
                                   ? d["recipe"].get<std::string>()
                                   : std::string();
    if (recipe == "farHills" || recipe == "nearHills")
        return backdrop(d, recipe == "nearHills", error);
    if (recipe == "floorFill") return floorFill(d, error);
    if (recipe == "stars") return stars(d, error);
    error = "'recipe' must be one of " + listed(spriteRecipeNames());
    return nullptr;
}

}  // namespace rl
