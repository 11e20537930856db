/*
 * Turns JSON descriptions into sprites with a ready outline and triangles, and stores the same
 * definitions as bytes for the compiled scene. makeSprite() expands a recipe if there is one,
 * makeFrom() checks the settings into a SpriteDef, and the Sprite constructor derives the geometry
 * from that definition. Inline layers pass through makeSprite() again, while named ones point at a
 * sprite found through the lookup. On the JSON path a failure gives a null sprite, with the reason
 * passed back in `error`. readSprite() feeds a stored definition to the same constructor, so
 * outlines and triangles are rebuilt rather than saved.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Registry.h"
#include "engine/render/ColorMath.h"
#include "engine/render/SpriteRecipes.h"

namespace rl {

namespace {

constexpr int kCircleSegments = 32;
// Six steps per quarter turn are 15 degrees each. Both ends of the arc are kept, so a rounded box
// has 4 * 7 = 28 outline points.
constexpr int kCornerSteps = 6;

// Shoelace sum over the closed outline: positive when the points run counter-clockwise with y up,
// negative when clockwise. The square (0,0), (0,1), (1,1), (1,0) gives -1.
float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Above zero when the path o, a, b turns left, zero when the three points lie on one line.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. Points on an edge or a corner count as inside, so a vertex that
// merely touches a candidate ear still blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; a fan when no ear is found
// (a self-crossing outline draws wrongly but still draws).
std::vector<std::array<int, 3>> triangulate(const std::vector<Vec2>& p, bool convex) {
    // Each triple holds indices into `p`, so the points must keep their order after this.
    std::vector<std::array<int, 3>> result;
    const int n = static_cast<int>(p.size());
    if (n < 3) return result;
    auto fan = [&] {
        result.clear();
        for (int i = 1; i + 1 < n; ++i) result.push_back({0, i, i + 1});
    };
    // A fan from point 0 covers a convex outline exactly, which spares the box, circle and rounded
    // box the ear search.
    if (convex) {
        fan();
        return result;
    }
    std::vector<int> left(n);
    for (int i = 0; i < n; ++i) left[i] = i;
    // Each pass cuts one corner off, so the loop ends after n - 3 ears and the last three corners
    // make the final triangle: five points give two ears plus one, three triangles in all.
    while (left.size() > 3) {
        bool clipped = false;
        const int m = static_cast<int>(left.size());
        for (int i = 0; i < m && !clipped; ++i) {
            // Adding m before the modulo keeps the index of the previous corner from going
            // negative at i = 0.
            int ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
            // Corners on a straight line are skipped too, since their triangle would have no area.
            // What passes is counter-clockwise, as insideTriangle() needs.
            if (cross(p[ia], p[ib], p[ic]) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int j : left)
                if (j != ia && j != ib && j != ic && insideTriangle(p[j], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            result.push_back({ia, ib, ic});
            left.erase(left.begin() + i);
            clipped = true;
        }
        // The fan clears the ears found so far and starts again over all the points, so the two
        // ways of cutting never mix.
        if (!clipped) {
            fan();
            return result;
        }
    }
    result.push_back({left[0], left[1], left[2]});
    return result;
}

}  // namespace

Sprite::Sprite(std::string name, SpriteDef def) : Asset(std::move(name)), def_(std::move(def)) {
    // bounds() reads def_, which the initialiser list has already filled. The cases below list
    // their points counter-clockwise, the order triangulate() relies on.
    Bounds b = bounds();
    Vec2 lo = b.min(), hi = b.max();
    switch (def_.shape) {
        case SpriteShapeKind::Box:
            outline_ = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
            break;
        case SpriteShapeKind::Circle:
            // Stops one short of a full turn, because the outline closes itself and a repeated
            // first point would add an empty triangle. Unequal extents make an ellipse.
            for (int i = 0; i < kCircleSegments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / kCircleSegments;
                outline_.push_back({b.center.x + b.extents.x * std::cos(a),
                                    b.center.y + b.extents.y * std::sin(a)});
            }
            break;
        case SpriteShapeKind::RoundedBox: {
            // The radius is held to half the shorter side so that neighbouring arcs cannot
            // overlap: a 4 by 2 box with radius 3 gets 1.
            float r = std::clamp(def_.cornerRadius, 0.0f, std::min(b.extents.x, b.extents.y));
            const Vec2 corners[4] = {{hi.x - r, lo.y + r},
                                     {hi.x - r, hi.y - r},
                                     {lo.x + r, hi.y - r},
                                     {lo.x + r, lo.y + r}};
            for (int c = 0; c < 4; ++c)
                for (int s = 0; s <= kCornerSteps; ++s) {
                    // Corner 0 is the one at high x and low y. Its arc runs from -90 to 0 degrees,
                    // and each later corner starts where the last one stopped, so the straight
                    // sides come from joining one arc's end to the next one's start.
                    float a = (static_cast<float>(c) - 1 + static_cast<float>(s) / kCornerSteps) *
                              (kPi / 2);
                    outline_.push_back(
                        {corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
                }
            break;
        }
        case SpriteShapeKind::Polygon:
            outline_ = def_.points;
            // Descriptions may list points either way round. Clockwise ones are reversed here, or
            // every convex corner would look reflex to the ear search. def_.points keeps the order
            // as written.
            if (signedArea(outline_) < 0) std::reverse(outline_.begin(), outline_.end());
            break;
    }
    triangles_ = triangulate(outline_, def_.shape != SpriteShapeKind::Polygon);
}

// Decodes the CBOR kept by makeFrom(). An empty recipe gives JSON null, and since exceptions are
// switched off, bytes that don't parse give a discarded value instead of a throw.
nlohmann::json Sprite::recipe() const {
    if (def_.recipe.empty()) return nullptr;
    return nlohmann::json::from_cbor(def_.recipe, true, false);
}

// Local box around the pivot, which sits at the origin. A polygon is measured from its points,
// other shapes from size and pivot: size (2, 1) with pivot (0, 0) has its centre at (1, 0.5).
Bounds Sprite::bounds() const {
    if (def_.shape == SpriteShapeKind::Polygon && !def_.points.empty()) {
        Vec2 lo = def_.points[0], hi = def_.points[0];
        for (Vec2 p : def_.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Vec2 lo{-def_.pivot.x * def_.size.x, -def_.pivot.y * def_.size.y};
    Vec2 half = def_.size * 0.5f;
    return {lo + half, half};
}

Color Sprite::colorAt(Vec2 local) const {
    if (!def_.gradient) return def_.fill;
    Bounds b = bounds();
    float span = def_.gradient->vertical ? b.size().y : b.size().x;
    float at = def_.gradient->vertical ? local.y - b.min().y : local.x - b.min().x;
    // Points outside the bounds take the nearer end colour, and a zero span gives `from` instead
    // of dividing by zero. With a height of 2 starting at y = -1, local y 0.5 gives t = 1.5 / 2 =
    // 0.75.
    float t = span > 0 ? std::clamp(at / span, 0.0f, 1.0f) : 0.0f;
    return colors::lerp(def_.gradient->from, def_.gradient->to, t);
}

// ---- reading descriptions ----------------------------------------------------------------

bool readColor(const nlohmann::json& value, Color& out) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
    // Alpha stays 1 when three numbers are given. `out` is written only after every channel has
    // passed, so a failed read leaves the caller's colour as it was.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        c[i] = value[i].get<float>();
        if (!std::isfinite(c[i]) || c[i] < 0 || c[i] > 1) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool readVec2(const nlohmann::json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    Vec2 v{value[0].get<float>(), value[1].get<float>()};
    if (!isFinite(v)) return false;
    out = v;
    return true;
}

namespace {

bool readShape(const std::string& text, SpriteShapeKind& out) {
    if (text == "box") return out = SpriteShapeKind::Box, true;
    if (text == "circle") return out = SpriteShapeKind::Circle, true;
    if (text == "polygon") return out = SpriteShapeKind::Polygon, true;
    if (text == "roundedBox") return out = SpriteShapeKind::RoundedBox, true;
    return false;
}

// A missing key is a success that leaves `out` at its default; false means the key is there but
// its value is not a finite number above zero.
bool readPositive(const nlohmann::json& d, const char* key, float& out) {
    if (!d.contains(key)) return true;
    const auto& v = d[key];
    if (!v.is_number()) return false;
    float f = v.get<float>();
    if (!std::isfinite(f) || f <= 0) return false;
    out = f;
    return true;
}

// Holds for JSON descriptions and for the cache alike, as readLayers() and readSprite() both check
// it.
constexpr std::size_t kMaxLayers = 64;
constexpr int kMaxLayerScale = 100;

// A layer {"sprite": "Name", "offset": [x, y], "scale": k}: another sprite of the scene.
bool readNamedLayer(const nlohmann::json& part, const AssetLookup& others, SpriteLayer& layer,
                    std::string& error) {
    for (const auto& [key, value] : part.items())
        if (key != "sprite" && key != "offset" && key != "scale") {
            error =
                "'" + key + "' is not a key of a layer that names a sprite (sprite, offset, scale)";
            return false;
        }
    const auto& named = part["sprite"];
    const Asset* found = named.is_string() && others ? others(named.get<std::string>()) : nullptr;
    const auto* sprite = dynamic_cast<const Sprite*>(found);
    if (!sprite) {
        error = "'sprite' wants the name of a sprite of the scene";
        if (named.is_string())
            error += found ? "; '" + named.get<std::string>() + "' is not a sprite"
                           : "; there is no asset '" + named.get<std::string>() + "'";
        return false;
    }
    // A picture's layers may have layers, theirs not: each picture is drawn three deep at most.
    for (const SpriteLayer& own : sprite->def().layers)
        if (!own.sprite->def().layers.empty()) {
            error = "'sprite' names '" + sprite->name() +
                    "', whose layers have layers of their own (a layer's layers may not)";
            return false;
        }
    if (!readPositive(part, "scale", layer.scale) || layer.scale > kMaxLayerScale) {
        error = "'scale' must be a number above 0, at most " + std::to_string(kMaxLayerScale);
        return false;
    }
    // The scene that holds the picture holds the sprite it names as long: the layer shares
    // it without owning it.
    layer.sprite = std::shared_ptr<const Sprite>(std::shared_ptr<const Sprite>(), sprite);
    // Marks a layer that lives elsewhere in the scene. writeSprite() refuses a sprite with such a
    // layer, since the bytes have no place for a reference to another asset.
    layer.named = true;
    return true;
}

bool readLayers(const std::string& name, const nlohmann::json& list, const AssetLookup& others,
                std::vector<SpriteLayer>& out, std::string& error) {
    if (!list.is_array() || list.size() > kMaxLayers) {
        error = "'layers' must list at most " + std::to_string(kMaxLayers) + " sprites";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "layer " + std::to_string(i) + ": ";
        // Refusing 'layers' here also ends the recursion: the call to makeSprite() below can never
        // come back into this function for a deeper level.
        if (!list[i].is_object() || list[i].contains("layers")) {
            error =
                where + "must be a sprite description without layers of its own, or name a sprite";
            return false;
        }
        if (list[i].contains("recipe")) {
            error = where +
                    "'recipe' is not a key of a layer; make the recipe a sprite of its own and "
                    "name it ({\"sprite\": \"Name\"})";
            return false;
        }
        SpriteLayer layer;
        if (list[i].contains("offset") && !readVec2(list[i]["offset"], layer.offset)) {
            error = where + "'offset' must be two numbers";
            return false;
        }
        if (list[i].contains("sprite")) {
            if (!readNamedLayer(list[i], others, layer, error)) {
                error = where + error;
                return false;
            }
            out.push_back(std::move(layer));
            continue;
        }
        // Works on a copy because makeFrom() stores the description it is given as the layer's
        // recipe. The offset belongs to the SpriteLayer, not to the sprite inside it.
        nlohmann::json part = list[i];
        part.erase("offset");
        part.erase("kind");
        // The name is the parent's plus the layer's index, as in "Tree#0". readSprite() builds the
        // same names, so a cached sprite's layers are called the same as freshly read ones.
        std::unique_ptr<Sprite> sprite = makeSprite(name + "#" + std::to_string(i), part, error);
        if (!sprite) {
            error = where + error;
            return false;
        }
        layer.sprite = std::move(sprite);
        out.push_back(std::move(layer));
    }
    return true;
}

}  // namespace

namespace {

// The sprite of description `d`, which the scene wrote as `source` (a recipe's description
// stands for the one it expands to).
std::unique_ptr<Sprite> makeFrom(const std::string& name, const nlohmann::json& d,
                                 const nlohmann::json& source, std::string& error,
                                 const AssetLookup& others) {
    SpriteDef def;
    // Keeps the description as the scene wrote it, so recipe() returns the short recipe form and
    // not the settings it expanded to.
    const std::vector<std::uint8_t> recipe = nlohmann::json::to_cbor(source);
    def.recipe.assign(recipe.begin(), recipe.end());
    if (d.contains("shape") &&
        (!d["shape"].is_string() || !readShape(d["shape"].get<std::string>(), def.shape))) {
        error = "'shape' must be one of box, circle, polygon, roundedBox";
        return nullptr;
    }
    if (def.shape == SpriteShapeKind::Polygon) {
        if (d.contains("size") || d.contains("pivot")) {
            error = "a polygon takes its size and pivot from 'points'; drop 'size' and 'pivot'";
            return nullptr;
        }
        const auto* points = d.contains("points") ? &d["points"] : nullptr;
        if (!points || !points->is_array() || points->size() < 3) {
            error = "'points' must list at least three [x, y] pairs";
            return nullptr;
        }
        for (const auto& p : *points) {
            Vec2 v;
            if (!readVec2(p, v)) {
                error = "'points' must list at least three [x, y] pairs";
                return nullptr;
            }
            def.points.push_back(v);
        }
        Vec2 lo = def.points[0], hi = def.points[0];
        for (Vec2 p : def.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        def.size = hi - lo;
        // Points on one horizontal or vertical line are refused here, which also keeps the pivot
        // division below from dividing by zero.
        if (def.size.x <= 0 || def.size.y <= 0) {
            error = "'points' must span an area";
            return nullptr;
        }
        // Puts the pivot at the local origin as a fraction of the size, so -pivot * size gives
        // `lo` back. Points from x = -1 to 3 have width 4 and pivot x 0.25.
        def.pivot = {-lo.x / def.size.x, -lo.y / def.size.y};
    } else {
        if (d.contains("size") &&
            (!readVec2(d["size"], def.size) || def.size.x <= 0 || def.size.y <= 0)) {
            error = "'size' must be two positive numbers";
            return nullptr;
        }
        if (d.contains("pivot") && !readVec2(d["pivot"], def.pivot)) {
            error = "'pivot' must be two numbers (fractions of the size)";
            return nullptr;
        }
    }
    if (!readPositive(d, "pixelsPerUnit", def.pixelsPerUnit)) {
        error = "'pixelsPerUnit' must be a positive number";
        return nullptr;
    }
    if (d.contains("color") && !readColor(d["color"], def.fill)) {
        error = "'color' must be [r, g, b] or [r, g, b, a], each 0..1";
        return nullptr;
    }
    if (d.contains("outline")) {
        Color c;
        if (!readColor(d["outline"], c)) {
            error = "'outline' must be [r, g, b] or [r, g, b, a], each 0..1";
            return nullptr;
        }
        def.outline = c;
    }
    if (!readPositive(d, "outlineWidth", def.outlineWidth)) {
        error = "'outlineWidth' must be a positive number (world units)";
        return nullptr;
    }
    if (!readPositive(d, "radius", def.cornerRadius)) {
        error = "'radius' must be a positive number (world units)";
        return nullptr;
    }
    if (d.contains("layers") && !readLayers(name, d["layers"], others, def.layers, error))
        return nullptr;
    if (d.contains("gradient")) {
        const auto& g = d["gradient"];
        SpriteGradient gradient;
        std::string direction = "vertical";
        if (g.is_object() && g.contains("direction") && g["direction"].is_string())
            direction = g["direction"].get<std::string>();
        // The order of these tests matters: `g` is const, and indexing a const object by a key it
        // lacks is undefined, so contains() has to come before readColor(). A missing direction
        // means vertical.
        if (!g.is_object() || !g.contains("from") || !g.contains("to") ||
            !readColor(g["from"], gradient.from) || !readColor(g["to"], gradient.to) ||
            (direction != "vertical" && direction != "horizontal")) {
            error =
                "'gradient' must be {\"from\": colour, \"to\": colour, \"direction\": "
                "\"vertical\" or \"horizontal\"}";
            return nullptr;
        }
        gradient.vertical = direction == "vertical";
        def.gradient = gradient;
    }
    return std::make_unique<Sprite>(name, std::move(def));
}

}  // namespace

std::unique_ptr<Sprite> makeSprite(const std::string& name, const nlohmann::json& d,
                                   std::string& error, const AssetLookup& others) {
    if (!d.is_object()) {
        error = "a sprite must be an object of settings";
        return nullptr;
    }
    if (!d.contains("recipe")) return makeFrom(name, d, d, error, others);
    // A null result means the expansion failed. Otherwise the expanded settings are read, while
    // `d` is passed along as the source to remember.
    const nlohmann::json expanded = expandSpriteRecipe(d, error);
    return expanded.is_null() ? nullptr : makeFrom(name, expanded, d, error, others);
}

void Sprite::bind(TypeRegistry& r) {
    r.add<Sprite>("Sprite");
}

// ---- the compiled scene's cache ----------------------------------------------------------

namespace {

// The order and types here must match readDef() exactly, since the bytes carry no field names.
// Optional values are written even when absent, behind a flag, so only the points and the recipe
// vary in length. Layers are left to writeSprite().
void writeDef(const SpriteDef& def, ByteWriter& out) {
    out.put(def.shape);
    out.put(def.size);
    out.put(def.pixelsPerUnit);
    out.put(def.pivot);
    out.put(def.fill);
    out.put<std::uint8_t>(def.outline ? 1 : 0);
    out.put(def.outline.value_or(Color{}));
    out.put(def.outlineWidth);
    out.put(def.cornerRadius);
    out.count(def.points.size());
    for (Vec2 p : def.points) out.put(p);
    const SpriteGradient gradient = def.gradient.value_or(SpriteGradient{});
    // One byte holds both facts: 0 for no gradient, 1 for horizontal, 2 for vertical.
    out.put<std::uint8_t>(def.gradient ? 1 + gradient.vertical : 0);
    out.put(gradient.from);
    out.put(gradient.to);
    out.put(std::string_view(def.recipe));
}

// A definition as writeDef() wrote it; false when the bytes cannot hold one that
// makeSprite() would have made.
bool readDef(ByteReader& in, SpriteDef& def) {
    def.shape = in.get<SpriteShapeKind>();
    def.size = in.get<Vec2>();
    def.pixelsPerUnit = in.get<float>();
    def.pivot = in.get<Vec2>();
    def.fill = in.get<Color>();
    const bool outlined = in.get<std::uint8_t>() != 0;
    const auto outline = in.get<Color>();
    if (outlined) def.outline = outline;
    def.outlineWidth = in.get<float>();
    def.cornerRadius = in.get<float>();
    def.points.resize(in.count(sizeof(Vec2)));
    for (Vec2& p : def.points) p = in.get<Vec2>();
    const auto graded = in.get<std::uint8_t>();
    // Braced initialisers are evaluated left to right, so `from` is read before `to`, as they were
    // written.
    SpriteGradient gradient{
        .from = in.get<Color>(), .to = in.get<Color>(), .vertical = graded == 2};
    if (graded) def.gradient = gradient;
    def.recipe = in.text();
    // Checked once at the end, after all the reads. The shape came from raw bytes, so its range is
    // tested before the constructor switches on it.
    return in.ok && def.shape <= SpriteShapeKind::RoundedBox &&
           (def.shape != SpriteShapeKind::Polygon || def.points.size() >= 3);
}

}  // namespace

bool writeSprite(const Sprite& sprite, ByteWriter& out) {
    // Looks through all layers before the first byte goes out, so a refusal leaves `out`
    // untouched.
    for (const SpriteLayer& layer : sprite.def().layers)
        if (layer.named) return false;
    writeDef(sprite.def(), out);
    out.count(sprite.def().layers.size());
    for (const SpriteLayer& layer : sprite.def().layers) {
        out.put(layer.offset);
        // Writes one level only, which is enough because readLayers() gives inline layers no
        // layers of their own.
        writeDef(layer.sprite->def(), out);
    }
    return true;
}

std::unique_ptr<Sprite> readSprite(const std::string& name, ByteReader& in) {
    SpriteDef def;
    if (!readDef(in, def)) return nullptr;
    def.layers.resize(in.count(sizeof(Vec2)));
    if (def.layers.size() > kMaxLayers) return nullptr;
    for (std::size_t i = 0; i < def.layers.size(); ++i) {
        SpriteLayer& layer = def.layers[i];
        layer.offset = in.get<Vec2>();
        SpriteDef part;
        if (!readDef(in, part)) return nullptr;
        layer.sprite = std::make_shared<Sprite>(name + "#" + std::to_string(i), std::move(part));
    }
    // Covers the layer count as well, which no readDef() follows when a sprite has no layers.
    return in.ok ? std::make_unique<Sprite>(name, std::move(def)) : nullptr;
}

}  // namespace rl
