#include "engine/render/SpriteRecipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/render/CarArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/ThemeArt.h"

namespace rl {

namespace {

using json = nlohmann::json;

// Joins names for an error message: "round" and "slit" become "round, slit". An empty list gives
// an empty string.
std::string listed(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// std::to_string writes six decimals, so the trailing zeros go first and then a point left bare:
// 0.05 goes from "0.050000" to "0.05", and 10 from "10.000000" through "10." to "10". The zeros of
// a whole number survive because the point stops the search.
std::string numberText(double v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Reads a recipe's settings; the first one at fault sets `error` to what was wanted, naming
// its key first, and every later read fails too.
class Settings {
  public:
    // Keeps references to both, so the description and the error string must outlive this object.
    // The string must be empty at the start, since ok() reads any text in it as a fault.
    Settings(const json& d, std::string& error) : d_(d), error_(error) {}
    bool ok() const { return error_.empty(); }
    bool has(const char* key) const { return d_.contains(key); }

    // Refuses a key the recipe does not take.
    void only(const std::string& recipe, std::initializer_list<const char*> keys) {
        for (const auto& item : d_.items()) {
            const std::string& key = item.key();
            // "kind" and "recipe" belong to every recipe description, so no caller has to list
            // them.
            if (!ok() || key == "kind" || key == "recipe") continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
                std::string wanted;
                for (const char* k : keys) wanted += (wanted.empty() ? "" : ", ") + std::string(k);
                fail(key, "is not a key of a " + recipe + " recipe (" + wanted + ")");
            }
        }
    }
    // One of `names`, as its index.
    int choice(const char* key, const std::vector<std::string_view>& names) {
        // The presence test comes first in these reads because indexing a const json with a
        // missing key is not allowed.
        const auto found = has(key) && d_[key].is_string()
                               ? std::find(names.begin(), names.end(), d_[key].get<std::string>())
                               : names.end();
        if (found != names.end()) return static_cast<int>(found - names.begin());
        fail(key, "must be one of " + listed(names));
        // Index 0 keeps the result usable as an index into a list that isn't empty, even after a
        // fault.
        return 0;
    }
    double number(const char* key, double lo, double hi, std::optional<double> otherwise = {}) {
        // The default stands in only for a missing key. A key that is there with a wrong type or
        // range is an error, and without a default the key is required.
        if (!has(key) && otherwise) return *otherwise;
        if (has(key) && d_[key].is_number()) {
            const double v = d_[key].get<double>();
            if (v >= lo && v <= hi) return v;
        }
        fail(key, "must be a number " + numberText(lo) + ".." + numberText(hi));
        return lo;
    }
    // [a, b, ...]: `count` numbers lo..hi.
    std::vector<double> numbers(const char* key, std::size_t count, double lo, double hi,
                                const char* what) {
        // Entries of the wrong type or out of range are left out, so one bad entry makes the count
        // fall short and the whole list is refused.
        std::vector<double> out;
        if (has(key) && d_[key].is_array() && d_[key].size() == count)
            for (const json& v : d_[key])
                if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
                    out.push_back(v.get<double>());
        if (out.size() == count) return out;
        fail(key, "must be " + std::to_string(count) + " numbers " + numberText(lo) + ".." +
                      numberText(hi) + " (" + what + ")");
        // Still `count` long, so callers can index the result before they check ok().
        return std::vector<double>(count, lo);
    }
    long long whole(const char* key, long long lo, long long hi,
                    std::optional<long long> otherwise = {}) {
        if (!has(key) && otherwise) return *otherwise;
        // Tests the stored type and not the value, so 3.0 is refused where 3 is taken.
        if (has(key) && d_[key].is_number_integer()) {
            const long long v = d_[key].get<long long>();
            if (v >= lo && v <= hi) return v;
        }
        fail(key, "must be a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
        return lo;
    }
    bool flag(const char* key) {
        if (!has(key)) return false;
        if (d_[key].is_boolean()) return d_[key].get<bool>();
        fail(key, "must be true or false");
        return false;
    }
    Color color(const char* key, const char* what = "") {
        Color c;
        if (has(key) && readColor(d_[key], c)) return c;
        fail(key, std::string("must be ") + what + "[r, g, b] or [r, g, b, a], each 0..1");
        return c;
    }
    // A missing key means no colour, which is not a fault. A key that holds something unreadable
    // still sets the error.
    std::optional<Color> maybeColor(const char* key) {
        if (!has(key)) return std::nullopt;
        return color(key);
    }
    void fail(const std::string& key, const std::string& wanted) {
        // Later faults are dropped, so the message names the first one met, in the order the
        // settings are read.
        if (ok()) error_ = "'" + key + "' " + wanted;
    }

  private:
    const json& d_;
    std::string& error_;
};

json backdrop(Settings& s, bool near) {
    s.only(near ? "nearHills" : "farHills", {"place", "color"});
    const int place = s.choice("place", art::placeNames());
    const Color main = s.color("color", "the main colour ");
    return s.ok() ? art::backdrop(place, near, main) : nullptr;
}

// Takes the raw description as well as the Settings, because "ground" is a pair of colours, which
// none of the Settings reads covers.
json floorFill(Settings& s, const json& d) {
    s.only("floorFill", {"place", "ground", "edge", "squash"});
    const int place = s.choice("place", art::placeNames());
    Color bottom, top, grass;
    const json* ground = d.contains("ground") ? &d["ground"] : nullptr;
    // The tests run left to right and stop at the first failure, so the two entries are looked at
    // only once the array is known to hold exactly two.
    if (!ground || !ground->is_array() || ground->size() != 2 || !readColor((*ground)[0], bottom) ||
        !readColor((*ground)[1], top))
        s.fail("ground", "must be two colours, the soil's at the bottom and at the top");
    // Whether "edge" is wanted depends on the place: required where there is grass, refused where
    // there is none. ok() must hold first, since a failed "place" reads as index 0, and the
    // message below takes "place" as a string.
    if (s.ok() && art::hasGrass(place))
        grass = s.color("edge", "the grass colour ");
    else if (s.ok() && s.has("edge"))
        s.fail("edge", "is not a key of the floorFill of " + d["place"].get<std::string>() +
                           ", which has no grass");
    const double squash = s.number("squash", 0.1, 10);
    return s.ok() ? art::floorFill(place, bottom, top, grass, squash) : nullptr;
}

json stars(Settings& s) {
    s.only("stars", {"size", "seed"});
    const std::vector<double> size = s.numbers("size", 2, 2.5, 100, "world units");
    // The upper bound is the largest 32-bit value, so the cast to unsigned keeps the seed whole.
    const auto seed = static_cast<unsigned>(s.whole("seed", 0, 0xffffffff));
    return s.ok() ? art::stars({static_cast<float>(size[0]), static_cast<float>(size[1])}, seed)
                  : nullptr;
}

// Colour, size, cabin and wheels are required. The other keys have defaults: flags are off, and
// the band, stripe and panel colours stay unset.
json carBody(Settings& s) {
    s.only("carBody", {"color", "size", "cabin", "wheels", "nose",   "tail",   "corner",
                       "panes", "lamp", "doors", "bumper", "bed",    "grille", "bus",
                       "van",   "cage", "flame", "band",   "stripe", "panel"});
    art::CarBody car;
    car.color = s.color("color");
    const auto size = s.numbers("size", 2, 0.2, 10, "length and height");
    car.length = size[0], car.height = size[1];
    // One range serves all three numbers, and it reaches below 0 for the offset's sake. Height and
    // roof length therefore get their own check below: [0.5, 1.2, -0.3] passes, [-0.5, 1.2, 0]
    // does not.
    const auto cabin = s.numbers("cabin", 3, -5, 10, "height, roof length and offset");
    car.cabinHeight = cabin[0], car.roofLength = cabin[1], car.cabinOffset = cabin[2];
    if (s.ok() && (car.cabinHeight < 0 || car.roofLength <= 0))
        s.fail("cabin", "wants a height of 0 or more and a roof longer than 0");
    const auto wheels =
        s.numbers("wheels", 4, 0.05, 20, "back and front radius, wheelbase, clearance");
    car.backRadius = wheels[0], car.frontRadius = wheels[1], car.wheelbase = wheels[2],
    car.clearance = wheels[3];
    car.nose = s.number("nose", 0, 1, 0.0);
    car.tail = s.number("tail", 0, 1, 0.0);
    car.corner = s.number("corner", 0, 1, 0.1);
    car.panes = static_cast<int>(s.whole("panes", 0, 2, 1));
    // The index is cast straight to art::Lamp, so the names must stay in the order of that enum.
    // Without the key the lamp is index 0, the round one.
    car.lamp =
        static_cast<art::Lamp>(s.has("lamp") ? s.choice("lamp", {"round", "square", "slit"}) : 0);
    car.doors = static_cast<int>(s.whole("doors", 0, 4, 0));
    car.bumper = s.flag("bumper"), car.bed = s.flag("bed"), car.grille = s.flag("grille");
    car.bus = s.flag("bus"), car.van = s.flag("van"), car.cage = s.flag("cage");
    car.flame = s.flag("flame");
    car.band = s.maybeColor("band"), car.stripe = s.maybeColor("stripe"),
    car.panel = s.maybeColor("panel");
    return s.ok() ? art::carBody(car) : nullptr;
}

json tyre(Settings& s) {
    s.only("tyre", {"radius", "lugs", "depth"});
    const double radius = s.number("radius", 0.05, 10);
    const auto lugs = static_cast<int>(s.whole("lugs", 3, 64));
    const double depth = s.number("depth", 0, 10);
    // Each number has its own range, but the two must also agree: a radius of 0.4 takes a depth of
    // 0.1 and refuses 0.4.
    if (s.ok() && depth >= radius) s.fail("depth", "must be less than the radius");
    return s.ok() ? art::tyre(radius, lugs, depth) : nullptr;
}

json rim(Settings& s) {
    static const std::vector<std::string_view> styles{"alloy", "sport",   "steel", "holes",
                                                      "cap",   "tractor", "dish"};
    s.only("rim", {"style", "radius", "color"});
    // Read as an index to check the name, then turned back into the name for art::rim.
    const int style = s.choice("style", styles);
    const double radius = s.number("radius", 0.05, 10);
    const Color color = s.color("color");
    return s.ok() ? art::rim(std::string(styles[static_cast<std::size_t>(style)]), radius, color)
                  : nullptr;
}

}  // namespace

const std::vector<std::string_view>& spriteRecipeNames() {
    // The order matters: a name's position is its case number in expandSpriteRecipe, so a new name
    // needs a case there too, or it would be drawn as a rim.
    static const std::vector<std::string_view> names{"farHills", "nearHills", "floorFill", "stars",
                                                     "carBody",  "tyre",      "rim"};
    return names;
}

json expandSpriteRecipe(const json& d, std::string& error) {
    // Text left from an earlier call would make ok() false from the start, and a good recipe would
    // be refused.
    error.clear();
    Settings s(d, error);
    // A description that is not a json object has no keys, so it ends here with an error about
    // "recipe".
    const int recipe = s.choice("recipe", spriteRecipeNames());
    if (!s.ok()) return nullptr;
    switch (recipe) {
        // Both hills share one function; index 1, "nearHills", asks for the near strip.
        case 0:
        case 1:
            return backdrop(s, recipe == 1);
        case 2:
            return floorFill(s, d);
        case 3:
            return stars(s);
        case 4:
            return carBody(s);
        case 5:
            return tyre(s);
        default:
            return rim(s);
    }
}

}  // namespace rl
