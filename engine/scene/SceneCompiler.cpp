/*
 * Compiles a parsed scene document into flat lists of steps (objects, components, plain values and
 * links) with the assets and templates they use, or reports one error with its place. compileScene
 * runs a Compiler, which makes the assets, declares the templates, compiles the objects and then
 * the templates still waiting, and resolves references last. The order matters: field values look
 * assets and templates up by name, a template is copied from its finished tree, and a reference
 * can name an object further down the file. Steps name each other by index, so a template copied
 * into another tree has its indexes shifted, and references still waiting carry the same shifts.
 * Problems are thrown as Failure from the depth where they are found and caught in compileScene.
 */
#include "engine/scene/SceneCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include "engine/core/AssetKinds.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Registry.h"
#include "engine/core/TextFile.h"
#include "engine/core/ValueConversion.h"
#include "engine/scene/SceneCache.h"

namespace rl::scene {
namespace {

using json = nlohmann::json;

// Thrown inside the compiler only; compileScene turns it into its result.
struct Failure {
    // Failure does not derive from std::exception. A factory can call back into makeAssets, whose
    // report then throws a Failure from inside makeAsset's try block; the catch for std::exception
    // there lets it pass, so the place and key reach compileScene unchanged.
    SceneError error;
};

// Where a key's value sits, by JSON pointer, for a row of a table (compileTable).
using KeyPlaces = std::map<std::string, std::string, std::less<>>;

// Where a value sits: its document and its JSON pointer. A row of a table stands for an
// instance whose keys sit in the row and on the table; `keys` says where each one is.
struct At {
    // Points to the document without owning it, so a document must stay at its address while
    // places refer to it.
    const JsonDocument* doc = nullptr;
    std::string pointer;
    const KeyPlaces* keys = nullptr;
    // The result has no `keys`, because the remapping concerns only the row's own top level; below
    // that, pointers follow the document. In row 3 of a table whose second column is "position",
    // the key "position" gives element 1 of row 3, while "set" gives the "set" written on the
    // table. A key with no entry is appended to the row's own pointer.
    At operator[](std::string_view key) const {
        if (keys)
            if (auto it = keys->find(key); it != keys->end()) return {doc, it->second, nullptr};
        return {doc, childPointer(pointer, key), nullptr};
    }
    At operator[](std::size_t index) const { return {doc, childPointer(pointer, index), nullptr}; }
};

// Looks the line up from the JSON pointer at the moment of failure and throws. Callers rely on it
// not returning: after a failed look-up or type test they go on without an else.
[[noreturn]] void fail(const At& at, std::string key, std::string message) {
    throw Failure{{at.doc->file, at.doc->lineOf(at.pointer), std::move(key), std::move(message)}};
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Names the field being set, for messages: "ReloadButton: field 'interactable' of Button".
struct Subject {
    std::string object;
    std::string field;
    std::string type;
    // -1 means the field as a whole; an index from 0 puts "element 2 of " before the field in the
    // text.
    int element = -1;  // an element of a list field
    std::string text() const {
        std::string result = object + ": ";
        if (element >= 0) result += "element " + std::to_string(element) + " of ";
        return result + "field " + inQuotes(field) + " of " + type;
    }
    // Returns a copy, so the list's own subject goes on naming the whole field while an element
    // gets its number.
    Subject at(int index) const {
        Subject s = *this;
        s.element = index;
        return s;
    }
};

// Decides which of two routes a field's value takes: true sends it to pending_, to be resolved
// when the trees are complete, false has it converted at once. AssetRef counts as plain, because
// assets and the addresses of templates exist before objects are compiled. A list is judged by the
// kind of its elements.
bool holdsReferences(const FieldType& type) {
    auto isLink = [](Kind k) { return k == Kind::ObjectRef || k == Kind::Call; };
    return isLink(type.kind) || (type.kind == Kind::List && isLink(type.element));
}

// What to add to "wants a number" when `v` was a number, or held one, out of range.
std::string rangeNote(const json& v) {
    // is_number has to come first, since get<double> throws on a text or a list.
    auto outOfRange = [](const json& n) { return n.is_number() && !isSaneNumber(n.get<double>()); };
    bool any = outOfRange(v);
    if (v.is_array())
        for (const json& item : v) any = any || outOfRange(item);
    return any ? " (each " + saneNumberText() + ")" : "";
}

// Reads [x, y] into `out`.
bool readPoint(const json& v, Vec2& out) {
    Value point;
    // `out` is written only after a good conversion, so a default the caller put there survives a
    // failure.
    if (convertValue(Kind::Vec2, v, point) != Conversion::Ok) return false;
    out = *point.as<Vec2>();
    return true;
}

// Reads a position or scale: [x, y, z], or [x, y] with z as `z`.
bool readTriple(const json& v, float z, Vec3& out) {
    Value triple;
    if (convertValue(Kind::Vec3, v, triple) != Conversion::Ok) return false;
    out = *triple.as<Vec3>();
    // Two numbers carry no z, so the caller's default goes in: scale [2, 3] becomes (2, 3, 1),
    // position [2, 3] becomes (2, 3, 0).
    if (v.size() == 2) out.z = z;
    return true;
}

// "path", "path#Type" or "path#Type[n]" as written in a reference.
struct RefText {
    std::string path;
    // nullptr when only a path was written; the field's class, or the operation of a call, then
    // decides which component is meant.
    const TypeInfo* type = nullptr;
    // Counts from 0 among the components that are of class `type`, so "Door#Collider[1]" means the
    // second one.
    int nth = 0;
    std::string written;
};

// Returns the index in tree.components of the nth component of `object` (from 0) that is of class
// `type` or derives from it, or -1 when there are too few. `nth--` is reached only for a matching
// component, so others do not use up the count: with nth 1, the first match lowers it to 0 and the
// second is returned.
std::int32_t findComponent(const ObjectTree& tree, std::int32_t object, const TypeInfo& type,
                           int nth) {
    const ObjectStep& o = tree.objects[static_cast<std::size_t>(object)];
    for (std::uint32_t c = o.firstComponent; c < o.endComponent; ++c)
        if (tree.components[c].type->isA(type) && nth-- == 0) return static_cast<std::int32_t>(c);
    return -1;
}

// Which one of the components of class `type` on its object the component `step` is.
int ordinalOf(const ObjectTree& tree, std::int32_t object, std::int32_t step,
              const TypeInfo& type) {
    // The reverse of findComponent: it counts the matches before `step`, so findComponent with
    // this number leads back to `step`, provided the component there is of class `type`. If an
    // object has steps 10 to 13 and 10, 12 and 13 match, step 12 gives 1.
    const ObjectStep& o = tree.objects[static_cast<std::size_t>(object)];
    int nth = 0;
    for (std::uint32_t c = o.firstComponent; c < static_cast<std::uint32_t>(step); ++c)
        if (tree.components[c].type->isA(type)) ++nth;
    return nth;
}

// Instances of templates made of instances multiply: a few lines can ask for billions of
// objects. A tree holds at most this many (the game scene makes about 2,000).
constexpr std::size_t kMaxTreeObjects = 200000;

// A path of points, shared by the fields that draw and touch it: a floor's shape and its
// edge collider both say "points": "FloorPath0".
class PointsPath final : public Asset {
  public:
    PointsPath(std::string name, Value points)
        : Asset(std::move(name)), points(std::move(points)) {}
    Value points;  // a list of 2D vectors
};

// A profile's heights: "heights", or "rises" in steps of 1 / "per". A rise's height is the
// sum of the whole rises so far over `per`, worked out in doubles as a decimal written out
// is read (the nearest double to k / per), so either form gives the same floats.
std::string readHeights(const json& d, std::vector<float>& out) {
    // Both limits are far inside the 53 bits a double holds exactly, so `per` and a single rise
    // convert to double without rounding.
    constexpr std::int64_t kMostPer = 1000000, kMostRise = std::int64_t{1} << 40;
    auto heights = d.find("heights");
    auto rises = d.find("rises");
    if (heights != d.end() && rises != d.end())
        return "'rises' and 'heights' are one profile; give one";
    if (rises == d.end()) {
        if (d.contains("per")) return "'per' goes with \"rises\"";
        if (heights == d.end() || !heights->is_array() || heights->size() < 2)
            return "'heights' wants a list of two or more numbers";
        // Numbers are appended as they are read, so after an error `out` can hold the start of the
        // list; the caller uses it only when the returned text is empty.
        for (const json& h : *heights) {
            float y = 0;
            if (!readFloat(h, y)) return "'heights' wants a list of numbers";
            out.push_back(y);
        }
        return "";
    }
    std::int64_t per = 1;
    if (auto p = d.find("per"); p != d.end()) {
        // A whole number past the signed range reads back negative here, so the test against 1
        // refuses it as well.
        if (!p->is_number_integer() || p->get<std::int64_t>() < 1 ||
            p->get<std::int64_t>() > kMostPer)
            return "'per' wants a whole number 1..1000000";
        per = p->get<std::int64_t>();
    }
    if (!rises->is_array() || rises->size() < 2)
        return "'rises' wants a list of two or more whole numbers";
    // The running sum stays a whole number and is divided afresh at each point, so rounding does
    // not pile up along the profile. With "rises": [5, 5, -2] and "per": 10 the sums are 5, 10 and
    // 8, which give 0.5, 1 and 0.8.
    std::int64_t sum = 0;
    for (const json& r : *rises) {
        if (!r.is_number_integer()) return "'rises' wants a list of whole numbers";
        const std::string range = "'rises' wants heights that are each " + saneNumberText();
        // A whole number past the signed range reads as unsigned; taken signed it would wrap.
        if (r.is_number_unsigned() && r.get<std::uint64_t>() > std::uint64_t{kMostRise})
            return range;
        // Reached only by values that fit the signed type, so it reads the number as written. The
        // range is tested before the addition, so one rise moves `sum` by at most 2^40, and the
        // reading stops at the first height out of range.
        const std::int64_t rise = r.get<std::int64_t>();
        if (rise < -kMostRise || rise > kMostRise) return range;
        sum += rise;
        const double y = static_cast<double>(sum) / static_cast<double>(per);
        if (!isSaneNumber(y)) return range;
        out.push_back(static_cast<float>(y));
    }
    return "";
}

// Reads a path's description: "points": [[x, y], ...], or a profile of heights taken
// at even steps, "step": dx, "heights": [y, ...], from "start": [x, y] (default [0, 0]).
// The heights can be written denser as whole rises from one point to the next, the first
// from 0, in steps of 1 / "per" (default 1): "rises": [12, 0, -3], "per": 100 is
// "heights": [0.12, 0.12, 0.09], and gives the same points to the last bit.
// Returns "" or what was wanted, naming the key at fault first.
std::string readPath(const json& d, ValueList& points) {
    if (auto it = d.find("points"); it != d.end()) {
        if (!it->is_array() || it->size() < 2) return "'points' wants a list of two or more [x, y]";
        for (const json& p : *it) {
            Vec2 xy;
            if (!readPoint(p, xy)) return "'points' wants a list of two or more [x, y]";
            points.push_back(Value(xy));
        }
    } else {
        float step = 0;
        Vec2 start{0, 0};
        if (!d.contains("step") || !readFloat(d["step"], step) || step <= 0)
            return "'step' wants a number above 0 (or give \"points\")";
        if (d.contains("start") && !readPoint(d["start"], start)) return "'start' wants [x, y]";
        std::vector<float> heights;
        if (std::string wanted = readHeights(d, heights); !wanted.empty()) return wanted;
        // x comes from the index times the step, not from adding steps up, so it does not drift
        // along a long profile. Step 0.5, start [1, 2] and heights [0, 1] give the points (1, 2)
        // and (1.5, 3).
        for (std::size_t i = 0; i < heights.size(); ++i)
            points.push_back(
                Value(Vec2{start.x + step * static_cast<float>(i), start.y + heights[i]}));
    }
    // Done for both forms, so that a misspelt key is reported instead of being passed over. "kind"
    // is let through because `d` is the asset's whole description.
    for (auto& [key, value] : d.items())
        if (key != "kind" && key != "points" && key != "step" && key != "heights" &&
            key != "start" && key != "rises" && key != "per")
            return "'" + key +
                   "' is not a key of a path (points, or step, heights or rises and per, and "
                   "start)";
    return "";
}

// Finds objects of a compiled tree by path or by name.
class TreeIndex {
  public:
    // Keeps a pointer to the tree and lists of indexes taken now, so objects must not be added or
    // renamed afterwards; resolveLinks builds these once compiling is over.
    TreeIndex(const ObjectTree& tree, std::string templateName)
        : tree_(&tree), templateName_(std::move(templateName)), children_(tree.objects.size()) {
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectStep& o = tree.objects[i];
            auto index = static_cast<std::int32_t>(i);
            if (o.parent < 0)
                roots_.push_back(index);
            else
                children_[static_cast<std::size_t>(o.parent)].push_back(index);
            // Objects are visited by rising index, so roots, children and objects of one name are
            // each listed in tree order. The expansion of "./Coin*" gets its order from this.
            byName_[o.name].push_back(index);
        }
    }

    const ObjectTree& tree() const { return *tree_; }
    const std::vector<std::int32_t>& children(std::int32_t object) const {
        return children_[static_cast<std::size_t>(object)];
    }
    // The object at a slash path of names below `object`; -1 when there is none.
    std::int32_t below(std::int32_t object, std::string_view path) const {
        // Goes down one name at a time and takes the first child of that name, so siblings of the
        // same name are not noticed here, unlike in match. An empty path gives `object` itself,
        // and a negative `object` comes back negative.
        while (object >= 0 && !path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view segment = path.substr(0, slash);
            path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
            std::int32_t next = -1;
            for (std::int32_t c : children(object))
                if (name(c) == segment) {
                    next = c;
                    break;
                }
            object = next;
        }
        return object;
    }
    bool isTemplate() const { return !templateName_.empty(); }
    const std::string& templateName() const { return templateName_; }
    bool hasName(std::string_view name) const { return byName_.count(name) != 0; }

    // Objects at a slash path from a root; a single name matches a root of that name,
    // else every object of that name.
    std::vector<std::int32_t> match(std::string_view path) const {
        // Can return several objects, and the caller judges that. A root hides deeper objects when
        // a single name is asked for: with a root "Door" and an object "House/Door", "Door" gives
        // the root alone. A path with a slash has to begin at a root.
        std::vector<std::int32_t> found;
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (std::int32_t r : roots_)
            if (name(r) == first) found.push_back(r);
        if (slash == std::string_view::npos) {
            if (found.empty()) {
                auto it = byName_.find(first);
                if (it != byName_.end()) found = it->second;
            }
            return found;
        }
        std::string_view rest = path.substr(slash + 1);
        // Each round replaces the objects found so far by their children of the next name, and the
        // loop ends after the last name or when nothing is left. For "House/Hall/Door" the roots
        // named House give way to their Halls, and those to their Doors.
        while (!found.empty()) {
            std::size_t next = rest.find('/');
            std::string_view segment = rest.substr(0, next);
            std::vector<std::int32_t> deeper;
            for (std::int32_t at : found)
                for (std::int32_t c : children_[static_cast<std::size_t>(at)])
                    if (name(c) == segment) deeper.push_back(c);
            found.swap(deeper);
            if (next == std::string_view::npos) break;
            rest = rest.substr(next + 1);
        }
        return found;
    }

    std::int32_t parent(std::int32_t object) const { return parentOf(object); }
    std::int32_t rootOf(std::int32_t object) const {
        while (parentOf(object) >= 0) object = parentOf(object);
        return object;
    }

    // Joins the names from the root down with slashes, the form match reads. It serves in messages
    // and as the scene path that a template's reference keeps.
    std::string path(std::int32_t object) const {
        std::string result = name(object);
        for (std::int32_t p = parentOf(object); p >= 0; p = parentOf(p))
            result = name(p) + "/" + result;
        return result;
    }

  private:
    const std::string& name(std::int32_t i) const {
        return tree_->objects[static_cast<std::size_t>(i)].name;
    }
    std::int32_t parentOf(std::int32_t i) const {
        return tree_->objects[static_cast<std::size_t>(i)].parent;
    }

    const ObjectTree* tree_;
    std::string templateName_;
    std::vector<std::vector<std::int32_t>> children_;
    std::vector<std::int32_t> roots_;
    std::map<std::string, std::vector<std::int32_t>, std::less<>> byName_;
};

// An object a reference names: in the tree being built, or (from a template) in the scene.
struct Located {
    // nullptr means that nothing was found; `object` counts only when this is set.
    const TreeIndex* index = nullptr;
    std::int32_t object = -1;
    bool inScene = false;
    const ObjectTree& tree() const { return index->tree(); }
};

// Compiles one document once. It keeps pointers into the document, the template files and `out`,
// so these must stay where they are while run works.
class Compiler {
  public:
    Compiler(const JsonDocument& doc, CompiledScene& out) : doc_(doc), out_(out) {}

    void run() {
        const json& root = doc_.root;
        At top{&doc_, ""};
        if (!root.is_object())
            fail(top, "",
                 "a scene file holds one object with \"assets\", \"templates\" and \"objects\"");
        for (auto& [key, value] : root.items())
            if (key != "assets" && key != "templates" && key != "objects")
                fail(top[key], key,
                     "unknown key; a scene file has \"assets\", \"templates\" and \"objects\"");
        // Templates are declared as a group before one is compiled, so they can use each other
        // whatever their order in the file, and templateSources_ has stopped growing by the time
        // references into it are held.
        if (root.contains("assets")) compileAssets(root["assets"], top["assets"]);
        if (root.contains("templates")) declareTemplates(root["templates"], top["templates"]);
        if (root.contains("objects")) {
            const json& objects = root["objects"];
            At at = top["objects"];
            if (!objects.is_array()) fail(at, "objects", "key 'objects' wants a list of objects");
            // -1 as the parent makes the object a root, which is how TreeIndex recognizes one.
            for (std::size_t i = 0; i < objects.size(); ++i)
                compileObject(objects[i], at[i], "objects", out_.objects, -1);
        }
        // Templates no instance asked for yet.
        for (TemplateSource& source : templateSources_) ensureCompiled(source, source.at);
        // Adds links and items but no objects or components, so the indexes it stores stay right.
        resolveLinks();
    }

  private:
    struct TemplateSource {
        std::string name;
        // Owned by out_.owned. The address holds while that vector grows, because it stores
        // unique_ptrs.
        TreeTemplate* target;
        // Points into the scene document or into a template file's own document, whichever holds
        // the tree.
        const json* root;
        At at;
        // Compiling is the state by which ensureCompiled notices a template that contains itself.
        enum class State : std::uint8_t { Waiting, Compiling, Done } state = State::Waiting;
    };
    // A field holding references, resolved once every tree is complete. Its paths are
    // read in the tree it was written in (`resolveIn`); when that tree was copied into
    // `tree` as an instance, its objects and components sit there shifted by the shifts.
    struct PendingLink {
        // The tree that receives the finished link. For a link copied along with a template it
        // differs from `resolveIn`.
        ObjectTree* tree;
        std::uint32_t component;  // in `tree`
        const FieldInfo* field;
        // Points into a document or into rowObjects_ and is read only in resolveLinks, so the JSON
        // has to stay in place until then.
        const json* value;
        At at;
        Subject subject;
        const ObjectTree* resolveIn;
        std::int32_t from;  // the component's object in `resolveIn`, for "./" paths
        // Added up over nested copies: a template copied to object 2 of another template, which is
        // then copied to object 50 of the scene, gives 52.
        std::int32_t objectShift = 0;
        std::int32_t componentShift = 0;
    };
    // A field an instance sets on a component of its template.
    struct FieldOverride {
        std::uint32_t component;  // in the template's tree
        const FieldInfo* field;
        Value value;  // a plain field's value; reference fields become pending links
    };

    // ---- assets and templates ------------------------------------------------------------

    void compileAssets(const json& assets, const At& at) {
        if (!assets.is_object())
            fail(at, "assets", "key 'assets' wants an object: asset name -> description");
        // The descriptions are gathered first and made together, because an asset can be made from
        // one that comes later.
        AssetDescriptions descriptions;
        std::vector<At> places;
        for (auto& [name, description] : assets.items()) {
            At here = at[name];
            if (!description.is_object())
                fail(here, name,
                     "asset " + inQuotes(name) + " wants a description {\"kind\": ..., ...}");
            auto kind = description.find("kind");
            if (kind == description.end() || !kind->is_string())
                fail(here, name, "asset " + inQuotes(name) + " wants a \"kind\"");
            const std::string kindName = kind->get<std::string>();
            // "path" is tested by name because makeAsset builds that kind itself, without a
            // factory.
            if (kindName != "path" && !findAssetKind(kindName))
                fail(here["kind"], "kind",
                     "asset " + inQuotes(name) + ": unknown asset kind " + inQuotes(kindName));
            assetKinds_[name] = kindName;
            descriptions.push_back({name, &description});
            places.push_back(here);
        }
        // The callback throws, so a failed asset does not come back here and the result needs no
        // test. places[i] belongs to descriptions[i] because the two lists grow side by side.
        makeAssets(descriptions, out_, [&](std::size_t i, const std::string& error) {
            const auto& [name, description] = descriptions[i];
            failAt(places[i], *description, name, "asset " + inQuotes(name) + ": " + error);
        });
        // The static_cast holds because makeAsset answers the kind "path" with a PointsPath.
        // Another kind must not get into this table.
        for (const auto& [name, kind] : assetKinds_)
            if (kind == "path") paths_[name] = static_cast<const PointsPath*>(out_.assets[name]);
    }

    // Fails at the asset `name`, or at its key that `message` quotes first after the name
    // ("asset 'Rock': 'size' must be two numbers").
    // ("asset 'Rock': 'size' must be two numbers"); a message about one of its layers
    // ("asset 'Car': layer 2: 'sprite' ...") at that layer, or at its key.
    [[noreturn]] static void failAt(const At& here, const json& description,
                                    const std::string& name, const std::string& message) {
        // Starts at the asset and moves closer only when the message names something the
        // description really has. A message of another shape leaves the error at the asset itself.
        std::string key = name;
        At where = here;
        const json* at = &description;
        std::size_t open = message.find(": '");
        const std::string layerMark = "': layer ";
        // In "asset 'Car': layer 2: 'sprite' ..." the mark begins at the quote that closes the
        // name, strtoul stops at the colon after the 2, and layers[2], the third layer, becomes
        // the object in which the quoted key is looked for. `mark < open` passes over a layer
        // mentioned only after a quoted key.
        if (std::size_t mark = message.find(layerMark); mark != std::string::npos && mark < open) {
            std::size_t index =
                std::strtoul(message.c_str() + mark + layerMark.size(), nullptr, 10);
            auto layers = description.find("layers");
            if (layers != description.end() && layers->is_array() && index < layers->size()) {
                key = "layers";
                where = here["layers"][index];
                at = &(*layers)[index];
            }
        }
        if (open != std::string::npos) {
            std::size_t close = message.find('\'', open + 3);
            std::string quotedKey = message.substr(open + 3, close - open - 3);
            // Without a closing quote the count given to substr runs past the end and is cut
            // there; the test of `close` then discards what was read.
            if (close != std::string::npos && at->is_object() && at->contains(quotedKey)) {
                key = quotedKey;
                where = where[quotedKey];
            }
        }
        fail(where, key, message);
    }

    void declareTemplates(const json& templates, const At& at) {
        if (!templates.is_object())
            fail(at, "templates",
                 "key 'templates' wants an object: template name -> object or \"@file\"");
        for (auto& [name, value] : templates.items()) {
            At here = at[name];
            const json* root = &value;
            At rootAt = here;
            // For "@file", `rootAt` becomes the root of the file's own document, so later errors
            // about the template give lines of that file and not of the scene.
            if (value.is_string() && !value.get<std::string>().empty() &&
                value.get<std::string>()[0] == '@') {
                const JsonDocument& file =
                    loadTemplateFile(value.get<std::string>().substr(1), here, name);
                root = &file.root;
                rootAt = At{&file, ""};
            } else if (!value.is_object()) {
                fail(here, name,
                     "template " + inQuotes(name) +
                         " wants an object, or \"@file\" naming a template file");
            }
            // Made empty here and filled by ensureCompiled. Fields can already store its address
            // in the meantime, since the TreeTemplate itself does not move.
            auto made = std::make_unique<TreeTemplate>(name);
            made->tree.label = "template " + inQuotes(name);
            out_.templates[name] = made.get();
            sourceByName_[name] = templateSources_.size();
            templateSources_.push_back({name, made.get(), root, rootAt});
            out_.owned.push_back(std::move(made));
        }
    }

    // A template file holds one object tree; its path is relative to the scene file.
    const JsonDocument& loadTemplateFile(const std::string& relative, const At& at,
                                         const std::string& name) {
        // The file is opened by the joined path and named in messages by its normalized form:
        // scene "scenes/main.json" with "@../coins/gold.json" is shown as "coins/gold.json".
        std::filesystem::path path =
            std::filesystem::path(doc_.file).parent_path() / std::filesystem::path(relative);
        std::string file = path.lexically_normal().generic_string();
        std::string text, problem;
        if (!readInputFile(path.string(), text, problem))
            fail(at, name,
                 "template " + inQuotes(name) + ": cannot read " + inQuotes(file) + ": " + problem);
        auto doc = std::make_unique<JsonDocument>();
        SceneError error;
        // parseJson fills in the whole error, so it is thrown as it is and not given the scene's
        // place through fail.
        if (!parseJson(text, file, *doc, error)) throw Failure{error};
        if (!doc->root.is_object()) fail(At{doc.get(), ""}, "", "a template file holds one object");
        // What a cached scene is checked against: the path as it was opened and the hash of the
        // very text that was compiled.
        out_.templateFiles.push_back({path.string(), textHash(text)});
        // The documents sit behind unique_ptrs because template sources and places point to them
        // while this vector grows.
        templateDocs_.push_back(std::move(doc));
        return *templateDocs_.back();
    }

    // ---- objects and components ------------------------------------------------------------

    void compileObject(const json& o, const At& at, const std::string& listKey, ObjectTree& tree,
                       std::int32_t parent) {
        if (!o.is_object())
            fail(at, listKey,
                 "an object wants {\"name\": ..., \"components\": [...], \"children\": [...]}");
        ObjectStep step;
        step.parent = parent;
        step.name = "GameObject";
        if (auto it = o.find("name"); it != o.end()) {
            if (!it->is_string()) fail(at["name"], "name", "an object's name wants a text");
            step.name = it->get<std::string>();
        }
        // Copied, because `step` is moved into the tree below while the components' messages still
        // need the name.
        const std::string objectName = step.name;
        // "rows" is tested before "instance" because a table can carry both. The rows that
        // compileTable hands back to this method have no "rows" key, so they go on to
        // compileInstance.
        if (o.contains("rows")) return compileTable(o, at, tree, parent, objectName);
        if (o.contains("instance")) return compileInstance(o, at, tree, parent, objectName);
        for (auto& [key, value] : o.items()) {
            // readPlacement stores the value as it answers, so a placement key is finished by this
            // test.
            if (key == "name" || readPlacement(key, value, at, objectName, step)) {
                continue;
            } else if (key == "components" || key == "children") {
                if (!value.is_array())
                    fail(at[key], key, objectName + ": key " + inQuotes(key) + " wants a list");
            } else {
                fail(at[key], key,
                     objectName +
                         ": unknown key of an object (name, tag, layer, active, position, "
                         "rotation, scale, components, children, instance)");
            }
        }
        auto index = static_cast<std::int32_t>(tree.objects.size());
        step.firstComponent = static_cast<std::uint32_t>(tree.components.size());
        tree.objects.push_back(std::move(step));
        if (auto it = o.find("components"); it != o.end())
            for (std::size_t i = 0; i < it->size(); ++i)
                compileComponent((*it)[i], at["components"][i], tree, objectName, index);
        // Set after the components and before the children: an object's components have to form
        // one run, [firstComponent, endComponent), and the children append theirs to the same
        // list. With 4 components in the tree before it and two of its own, the run is [4, 6).
        tree.objects[static_cast<std::size_t>(index)].endComponent =
            static_cast<std::uint32_t>(tree.components.size());
        if (auto it = o.find("children"); it != o.end())
            for (std::size_t i = 0; i < it->size(); ++i)
                compileObject((*it)[i], at["children"][i], "children", tree, index);
    }

    // Reads one of the keys that an object and an instance's override share (tag, layer,
    // active, position, rotation, scale) into `step`; false for any other key.
    bool readPlacement(const std::string& key, const json& value, const At& at,
                       const std::string& objectName, ObjectStep& step) {
        // Throws through fail, so the assignments that follow a test run only with a value that
        // passed it.
        auto want = [&](const std::string& what) {
            fail(at[key], key, objectName + ": key " + inQuotes(key) + " wants " + what);
        };
        if (key == "tag") {
            if (!value.is_string() || value.get<std::string>().empty()) want("a text");
            step.tag = value.get<std::string>();
        } else if (key == "layer") {
            if (!readInt(value, step.layer) || step.layer < 0 || step.layer > 31)
                want("an integer 0..31");
        } else if (key == "active") {
            if (!value.is_boolean()) want("a boolean");
            step.active = value.get<bool>();
        } else if (key == "position") {
            if (!readTriple(value, 0, step.position))
                want(wantedText(Kind::Vec3) + rangeNote(value));
            // The bit records that the key was given, which the value alone cannot show when it
            // equals the default. On an object copied from a template it is added to the bits the
            // template has set.
            step.placed |= ObjectStep::kPosition;
        } else if (key == "rotation") {
            if (!readFloat(value, step.rotation)) want("a number (degrees)" + rangeNote(value));
            step.placed |= ObjectStep::kRotation;
        } else if (key == "scale") {
            if (!readTriple(value, 1, step.scale)) want(wantedText(Kind::Vec3) + rangeNote(value));
            step.placed |= ObjectStep::kScale;
        } else {
            return false;
        }
        return true;
    }

    // ---- instances ---------------------------------------------------------------------------

    void ensureCompiled(TemplateSource& source, const At& at) {
        using State = TemplateSource::State;
        // However many instances use a template, its tree is compiled once.
        if (source.state == State::Done) return;
        // compiling_ lists the templates in progress, outermost first. If A holds an instance of B
        // and B one of A, the second arrival at A reports "A -> B -> A"; without this test the two
        // would compile each other without end.
        if (source.state == State::Compiling) {
            std::string chain;
            for (const std::string& name : compiling_) chain += name + " -> ";
            fail(at, "instance",
                 "template " + inQuotes(source.name) + " is an instance of itself: " + chain +
                     source.name);
        }
        source.state = State::Compiling;
        compiling_.push_back(source.name);
        compileObject(*source.root, source.at, source.name, source.target->tree, -1);
        // Reached only on success. A failure ends the whole compile, so the name it leaves behind
        // is not read again.
        compiling_.pop_back();
        source.state = State::Done;
    }

    // An object copied from a template: {"instance": "Coin", "name": ..., "position": ...,
    // "set": {"Class": {field: value}}, "override": {"child/path": {...}}, "children": [...]}.
    // The template's objects come first, in its order, then the added children. A row of
    // copies alike but for where they stand names them "Coin{}" and lists "positions";
    // the copies are numbered from "first" (0 when not given).
    void compileInstance(const json& o, const At& at, ObjectTree& tree, std::int32_t parent,
                         const std::string& objectName) {
        const json& named = o["instance"];
        auto found =
            named.is_string() ? sourceByName_.find(named.get<std::string>()) : sourceByName_.end();
        if (!named.is_string())
            fail(at["instance"], "instance", objectName + ": key 'instance' wants a template name");
        if (found == sourceByName_.end())
            fail(at["instance"], "instance",
                 objectName + ": no template named " + inQuotes(named.get<std::string>()));
        // The reference stays good during the nested compiles below, because templateSources_ is
        // complete before objects are compiled.
        TemplateSource& source = templateSources_[found->second];
        // The template must be finished at this point: copyTemplate takes over its objects,
        // components, values and waiting links as they stand.
        ensureCompiled(source, at["instance"]);
        const ObjectTree& from = source.target->tree;
        const std::string about = objectName + " (instance of " + inQuotes(source.name) + ")";

        // What the instance changes, by the template's own object and component steps.
        struct Edit {
            std::int32_t object;  // in the template's tree
            const json* change;
            At at;
        };
        // The instance itself is the first edit, on object 0, the template's root. Overrides come
        // after it, so where both set a field of the same component the override's value is the
        // later one, which Overrides::find returns.
        std::vector<Edit> edits{{0, &o, at}};
        for (auto& [key, value] : o.items()) {
            if (key == "override") {
                if (!value.is_object())
                    fail(at[key], key, about + ": key 'override' wants an object: path -> changes");
                for (auto& [path, change] : value.items()) {
                    At here = at[key][path];
                    if (!change.is_object())
                        fail(here, path, about + ": an override wants an object of changes");
                    // "Hills/*" changes every child of "Hills" alike ("*": of the root).
                    const bool everyChild = path == "*" || path.ends_with("/*");
                    std::string_view under(path);
                    under.remove_suffix(everyChild ? std::min<std::size_t>(path.size(), 2) : 0);
                    // Looked up in the template's tree and not in the copy, so the path uses the
                    // template's names even for objects that this instance renames.
                    std::int32_t object = childAt(from, 0, under);
                    if (object < 0)
                        fail(here, path,
                             about + ": template " + inQuotes(source.name) + " has no object at " +
                                 inQuotes(under));
                    if (!everyChild) {
                        edits.push_back({object, &change, here});
                        continue;
                    }
                    const std::size_t before = edits.size();
                    for (std::size_t i = static_cast<std::size_t>(object) + 1;
                         i < from.objects.size(); ++i)
                        if (from.objects[i].parent == object)
                            edits.push_back({static_cast<std::int32_t>(i), &change, here});
                    if (edits.size() == before)
                        fail(here, path,
                             about + ": " +
                                 inQuotes(under.empty() ? source.name : std::string(under)) +
                                 " of template " + inQuotes(source.name) + " has no children");
                }
            } else if (key == "components") {
                fail(at[key], key,
                     about +
                         ": an instance has its template's components; change their fields "
                         "with \"set\"");
            } else if (key != "instance" && key != "name" && key != "set" && key != "children" &&
                       key != "tag" && key != "layer" && key != "active" && key != "position" &&
                       key != "rotation" && key != "scale" && key != "positions" &&
                       key != "first") {
                fail(at[key], key,
                     about +
                         ": unknown key of an instance (instance, name, tag, layer, active, "
                         "position, rotation, scale, set, override, children, positions, "
                         "first)");
            }
        }
        // Read once and applied to each copy. The entries hold the template's own component
        // numbers until copyTemplate shifts them.
        Overrides overrides;
        for (const auto& [object, change, where] : edits)
            if (auto set = change->find("set"); set != change->end())
                readOverrides(*set, where["set"], from, object, objectName, about, overrides);

        // Where the copies stand and what they are called.
        std::vector<std::pair<std::string, const json*>> placements{{objectName, nullptr}};
        if (auto positions = o.find("positions"); positions != o.end()) {
            std::size_t mark = objectName.find("{}");
            if (!positions->is_array())
                fail(at["positions"], "positions",
                     about + ": key 'positions' wants a list of [x, y]");
            if (mark == std::string::npos || !o.contains("name"))
                fail(at["positions"], "positions",
                     about + ": a row of copies wants a \"name\" with {} for their numbers");
            if (o.contains("position"))
                fail(at["position"], "position",
                     about + ": a row of copies stands at its \"positions\"");
            const int first = firstNumber(o, at, about);
            placements.clear();
            for (std::size_t i = 0; i < positions->size(); ++i) {
                std::string name = objectName;
                name.replace(mark, 2, std::to_string(first + static_cast<int>(i)));
                placements.push_back({std::move(name), &(*positions)[i]});
            }
        }
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const auto& [name, position] = placements[i];
            // Tested before each copy, so the tree does not first grow past the limit; children
            // added to earlier copies are counted too. A template of 50 objects still fits on a
            // tree of 199,950, and a further copy does not.
            if (tree.objects.size() + from.objects.size() > kMaxTreeObjects)
                fail(at["instance"], "instance",
                     about + ": the copies make more than " + std::to_string(kMaxTreeObjects) +
                         " objects");
            std::int32_t root = copyTemplate(from, tree, parent, overrides);
            // The instance's own name and placement, and the overrides' changes of their objects.
            for (const auto& [object, change, where] : edits) {
                ObjectStep& step = tree.objects[static_cast<std::size_t>(root + object)];
                for (auto& [key, value] : change->items()) {
                    // The instance's own "name" is left to the code after this loop, where it can
                    // carry a copy's number. Only overrides rename objects here.
                    if (key == "name" && object != 0) {
                        if (!value.is_string())
                            fail(where[key], key, about + ": a name wants a text");
                        step.name = value.get<std::string>();
                    } else if (!readPlacement(key, value, where, about, step) && object != 0 &&
                               key != "set" && key != "name") {
                        // Only an override gets here: the instance's own keys were checked while
                        // `edits` was filled.
                        fail(where[key], key,
                             about +
                                 ": unknown key of an override (name, tag, layer, active, "
                                 "position, rotation, scale, set)");
                    }
                }
            }
            // A reference into tree.objects, so it must not be used once the children below are
            // added, since they can make that list grow.
            ObjectStep& step = tree.objects[static_cast<std::size_t>(root)];
            // Without a "name" the copy keeps the name of the template's root.
            if (o.contains("name")) step.name = name;
            if (position) {
                if (!readTriple(*position, 0, step.position))
                    fail(at["positions"][i], "positions",
                         about + ": key 'positions' wants a list of [x, y]");
                step.placed |= ObjectStep::kPosition;
            }
            if (auto it = o.find("children"); it != o.end()) {
                if (!it->is_array())
                    fail(at["children"], "children", about + ": key 'children' wants a list");
                // The children are compiled anew for each copy, so a row of three copies with two
                // children gets six child objects, each pair under its own root.
                for (std::size_t c = 0; c < it->size(); ++c)
                    compileObject((*it)[c], at["children"][c], "children", tree, root);
            }
        }
    }

    // A table of instances: {"name": "Rock{}", "columns": ["instance", "position"],
    // "rows": [["Rock", [69.7, -0.4]], ...]}. Each row is an instance whose keys named by the
    // columns have the row's values and whose other keys are the table's. "Rock{}" numbers
    // the rows from "first" (0 when not given), unless "name" is one of the columns.
    void compileTable(const json& o, const At& at, ObjectTree& tree, std::int32_t parent,
                      const std::string& tableName) {
        static const char* const kColumnKeys[] = {"instance", "name",     "tag",      "layer",
                                                  "active",   "position", "rotation", "scale"};
        auto columns = o.find("columns");
        if (columns == o.end() || !columns->is_array() || columns->empty())
            fail(o.contains("columns") ? at["columns"] : at, "columns",
                 tableName + ": a table wants \"columns\": the keys its rows give, in order");
        std::vector<std::string> names;
        for (std::size_t c = 0; c < columns->size(); ++c) {
            const json& column = (*columns)[c];
            bool known = false;
            // A JSON value that is not a text compares unequal to a text, so `known` also ensures
            // that the get<std::string> below does not throw.
            for (const char* key : kColumnKeys) known = known || column == key;
            if (!known)
                fail(at["columns"][c], "columns",
                     tableName +
                         ": a column names a key of an instance (instance, name, tag, layer, "
                         "active, position, rotation, scale)");
            names.push_back(column.get<std::string>());
            // A key may come from one place only, the table or a single column. The new name is
            // already in `names`, so a count above 1 means that an earlier column gave it.
            if (o.contains(names.back()) ||
                std::count(names.begin(), names.end(), names.back()) > 1)
                fail(at["columns"][c], "columns",
                     tableName + ": key " + inQuotes(names.back()) + " is given twice");
        }
        auto isColumn = [&](const char* key) {
            return std::find(names.begin(), names.end(), key) != names.end();
        };
        const bool numbered = !isColumn("name");
        std::size_t mark = tableName.find("{}");
        if (numbered && (mark == std::string::npos || !o.contains("name")))
            fail(at, "rows",
                 tableName +
                     ": a table wants a \"name\" with {} for their numbers, or a "
                     "\"name\" column");
        if (!o.contains("instance") && !isColumn("instance"))
            fail(at, "rows", tableName + ": a table wants an \"instance\" key or column");
        if (o.contains("positions"))
            fail(at["positions"], "positions",
                 tableName + ": a table's rows give the positions (a \"position\" column)");
        const int first = firstNumber(o, at, tableName);
        const json& rows = o["rows"];
        if (!rows.is_array()) fail(at["rows"], "rows", tableName + ": key 'rows' wants a list");
        std::string columnText;
        for (const std::string& name : names) columnText += (columnText.empty() ? "" : ", ") + name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            At rowAt = at["rows"][r];
            const json& row = rows[r];
            if (!row.is_array() || row.size() != names.size())
                fail(rowAt, "rows",
                     tableName + ": row " + std::to_string(r) + " wants " +
                         std::to_string(names.size()) + " values (" + columnText + ")");
            // The row is written out as an ordinary instance. Both lists are deques because
            // waiting links and places keep pointers to their elements, and emplace_back on a
            // deque leaves existing elements where they are, even when a table nested in this row
            // adds rows of its own.
            json& copy = rowObjects_.emplace_back(json::object());
            KeyPlaces& places = rowPlaces_.emplace_back();
            // These three keys belong to the table. A "rows" in the copy would make compileObject
            // take the row for a table again.
            for (auto& [key, value] : o.items()) {
                if (key == "columns" || key == "rows" || key == "first") continue;
                copy[key] = value;
                // Keeps the place of a shared key on the table, while the loop over the columns
                // records the cell in the row, so an error points to where the value was really
                // written.
                places[key] = at[key].pointer;
            }
            for (std::size_t c = 0; c < names.size(); ++c) {
                copy[names[c]] = row[c];
                places[names[c]] = rowAt[c].pointer;
            }
            // Replaces the pattern copied from the table. Row r gets the number `first` + r, so
            // "Rock{}" with "first": 5 names row 2 "Rock7". The replacing is done on a copy of
            // tableName, where `mark` stays right for the next row.
            if (numbered)
                copy["name"] = std::string(tableName).replace(
                    mark, 2, std::to_string(first + static_cast<std::int64_t>(r)));
            compileObject(copy, At{rowAt.doc, rowAt.pointer, &places}, "rows", tree, parent);
        }
    }

    // The number of the first of copies named "Coin{}": key "first", 0 when not given.
    static int firstNumber(const json& o, const At& at, const std::string& about) {
        int first = 0;
        // readInt is asked only when the key is there, so without one `first` is still 0.
        if (auto it = o.find("first"); it != o.end() && (!readInt(*it, first) || first < 0))
            fail(at["first"], "first", about + ": key 'first' wants an integer from 0");
        return first;
    }

    // The fields an instance sets on components of its template (in the template's steps).
    struct Overrides {
        // In the order read, the instance's own fields first; find depends on that order.
        std::vector<FieldOverride> fields;
        std::vector<std::pair<std::uint32_t, bool>> enables;
        std::vector<PendingLink> links;  // component and object in the template's steps
        // The last value set for the field (an override by path after the instance's own).
        const FieldOverride* find(std::uint32_t component, const FieldInfo* field) const {
            const FieldOverride* found = nullptr;
            for (const FieldOverride& f : fields)
                if (f.component == component && f.field == field) found = &f;
            return found;
        }
        bool has(std::uint32_t component, const FieldInfo* field) const {
            // Looks at references as well as plain values, so copyTemplate can tell that a link of
            // the template is replaced.
            for (const FieldOverride& f : fields)
                if (f.component == component && f.field == field) return true;
            for (const PendingLink& l : links)
                if (l.component == component && l.field == field) return true;
            return false;
        }
    };

    // Reads "set": {"Class" or "Class[n]": {field: value}} of an instance or an override.
    void readOverrides(const json& set, const At& setAt, const ObjectTree& from,
                       std::int32_t object, const std::string& objectName, const std::string& about,
                       Overrides& out) {
        if (!set.is_object())
            fail(setAt, "set", about + ": key 'set' wants an object: class -> fields");
        for (auto& [typeText, values] : set.items()) {
            At here = setAt[typeText];
            // Found by class and number on the template's object. The fields are then checked
            // against that component's own class, which can derive from the class written in the
            // scene.
            std::uint32_t component = componentAt(from, object, typeText, here, about);
            const TypeInfo& type = *from.components[component].type;
            if (!values.is_object())
                fail(here, typeText, about + ": " + typeText + " wants an object of fields");
            for (auto& [field, value] : values.items()) {
                At valueAt = here[field];
                const FieldInfo* info = settableField(type, field, value, valueAt, about);
                if (!info) {
                    // settableField returns nullptr only for "enabled" and has checked the
                    // boolean, so get<bool> does not throw.
                    out.enables.push_back({component, value.get<bool>()});
                    continue;
                }
                Subject subject{objectName, field, type.name};
                if (holdsReferences(info->type))
                    out.links.push_back(
                        {nullptr, component, info, &value, valueAt, subject, nullptr, object});
                else
                    out.fields.push_back(
                        {component, info, plainValue(info->type, value, valueAt, subject)});
            }
        }
    }

    // Copies the steps of template tree `from` under `parent` of `tree`, with `overrides`;
    // returns the copy's root.
    std::int32_t copyTemplate(const ObjectTree& from, ObjectTree& tree, std::int32_t parent,
                              const Overrides& overrides) {
        // Taken before anything is added, so they are the indexes the copy's first object and
        // component will get. With 10 objects in the tree, the template's object 2 with parent 0
        // becomes object 12 with parent 10.
        const auto objectShift = static_cast<std::int32_t>(tree.objects.size());
        const auto componentShift = static_cast<std::uint32_t>(tree.components.size());
        for (std::size_t i = 0; i < from.objects.size(); ++i) {
            ObjectStep step = from.objects[i];
            step.parent = i == 0 ? parent : step.parent + objectShift;
            step.firstComponent += componentShift;
            step.endComponent += componentShift;
            tree.objects.push_back(std::move(step));
        }
        for (std::uint32_t c = 0; c < from.components.size(); ++c) {
            ComponentStep step = from.components[c];
            // A value the instance sets takes the place of the template's, so the fields are
            // set in the template's order; fields the template leaves alone come after.
            step.firstValue = static_cast<std::uint32_t>(tree.values.size());
            const std::uint32_t first = from.components[c].firstValue;
            const std::uint32_t end = from.components[c].endValue;
            for (std::uint32_t v = first; v < end; ++v)
                if (const FieldOverride* f = overrides.find(c, from.values[v].field))
                    tree.values.push_back({f->field, f->value});
                else if (!overrides.has(c, from.values[v].field))
                    tree.values.push_back(from.values[v]);
            // A field that the template's component sets was replaced in the loop above; adding it
            // here as well would set it twice.
            for (const FieldOverride& f : overrides.fields) {
                auto inTemplate = [&](const ValueStep& v) { return v.field == f.field; };
                if (f.component == c && std::none_of(from.values.begin() + first,
                                                     from.values.begin() + end, inTemplate))
                    tree.values.push_back({f.field, f.value});
            }
            // Later entries overwrite earlier ones, the same rule as for field values.
            for (const auto& [component, enabled] : overrides.enables)
                if (component == c) step.enabled = enabled;
            step.endValue = static_cast<std::uint32_t>(tree.values.size());
            tree.components.push_back(step);
        }
        // The links still waiting on the template are needed again for the copy. The index list
        // and each link are copied out first, because addPending grows pendingOf_ and pending_,
        // and a reference into pending_ would not survive that.
        if (auto own = pendingOf_.find(&from); own != pendingOf_.end())
            for (std::size_t index : std::vector<std::size_t>(own->second)) {
                PendingLink link = pending_[index];
                // The reference the instance sets takes the place of this one; it is added in the
                // loop that follows.
                if (overrides.has(link.component, link.field)) continue;
                // `resolveIn` and `from` are left alone: the path is still read in the template
                // where it was written, and the shifts then move the result into this copy.
                link.tree = &tree;
                link.component += componentShift;
                link.objectShift += objectShift;
                link.componentShift += static_cast<std::int32_t>(componentShift);
                addPending(std::move(link));
            }
        // References the instance sets are read in the tree that holds it.
        for (PendingLink link : overrides.links) {
            // `from` is moved at once and the shifts stay 0, since the path is read in the tree
            // that receives the link. If `tree` is a template itself, a later copy of it adds its
            // shifts then.
            link.tree = &tree;
            link.resolveIn = &tree;
            link.component += componentShift;
            link.from += objectShift;
            addPending(std::move(link));
        }
        return objectShift;
    }

    // The object at a slash path of names below `object` of `tree`; -1 when there is none.
    static std::int32_t childAt(const ObjectTree& tree, std::int32_t object,
                                std::string_view path) {
        // Searches the plain list, because a TreeIndex exists only once the trees are complete.
        // The search starts after `object`, since children come later than their parent, and takes
        // the first child of that name.
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
            std::int32_t next = -1;
            for (std::size_t i = static_cast<std::size_t>(object) + 1;
                 i < tree.objects.size() && next < 0; ++i)
                if (tree.objects[i].parent == object && tree.objects[i].name == name)
                    next = static_cast<std::int32_t>(i);
            if (next < 0) return -1;
            object = next;
        }
        return object;
    }

    // The component "Class" or "Class[n]" of a template's object, for an instance's "set".
    static std::uint32_t componentAt(const ObjectTree& tree, std::int32_t object,
                                     const std::string& text, const At& at,
                                     const std::string& about) {
        std::string typeName = text;
        int nth = 0;
        // For "Button[2]" `digits` is "2]". The check asks for one to six digits before the
        // bracket, so stoi, which stops at the bracket, cannot overflow.
        if (std::size_t open = text.find('['); open != std::string::npos) {
            typeName = text.substr(0, open);
            std::string digits = text.substr(open + 1);
            bool ok = digits.size() >= 2 && digits.back() == ']' && digits.size() < 8;
            for (std::size_t i = 0; ok && i + 1 < digits.size(); ++i)
                ok = digits[i] >= '0' && digits[i] <= '9';
            if (!ok) fail(at, text, about + ": wanted 'Class' or 'Class[n]'");
            nth = std::stoi(digits);
        }
        const TypeInfo* type = registry().find(typeName);
        if (!type) fail(at, text, about + ": unknown class " + inQuotes(typeName));
        std::int32_t step = findComponent(tree, object, *type, nth);
        if (step < 0)
            fail(at, text,
                 about + ": " + inQuotes(tree.objects[static_cast<std::size_t>(object)].name) +
                     " of the template has no " + text);
        return static_cast<std::uint32_t>(step);
    }

    // The field `key` of class `type` that a scene may set; nullptr for "enabled" (checked
    // to be a boolean).
    static const FieldInfo* settableField(const TypeInfo& type, const std::string& key,
                                          const json& value, const At& at,
                                          const std::string& objectName) {
        // "enabled" is kept in the component's step and not among its values, so it is handled
        // before the class's fields are searched. Callers take nullptr to mean this key and read
        // the boolean without testing it again.
        if (key == "enabled") {
            if (!value.is_boolean())
                fail(at, key, objectName + ": key 'enabled' of " + type.name + " wants a boolean");
            return nullptr;
        }
        const FieldInfo* field = type.field(key);
        if (!field) fail(at, key, objectName + ": " + type.name + " has no field " + inQuotes(key));
        Subject subject{objectName, key, type.name};
        if (field->classWide)
            fail(at, key, subject.text() + " is class-wide; a scene sets fields of instances");
        if (!field->writable) fail(at, key, subject.text() + " cannot be set");
        return field;
    }

    void addPending(PendingLink link) {
        // The size is read before the push, so it is the index the new link is about to get.
        pendingOf_[link.tree].push_back(pending_.size());
        pending_.push_back(std::move(link));
    }

    void compileComponent(const json& c, const At& at, ObjectTree& tree,
                          const std::string& objectName, std::int32_t object) {
        if (!c.is_object())
            fail(at, "components",
                 objectName + ": a component wants {\"type\": ..., and its fields}");
        auto typeIt = c.find("type");
        if (typeIt == c.end()) fail(at, "components", objectName + ": a component has no \"type\"");
        if (!typeIt->is_string())
            fail(at["type"], "type", objectName + ": key 'type' wants a class name");
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = registry().find(typeName);
        if (!type) fail(at["type"], "type", objectName + ": unknown class " + inQuotes(typeName));
        if (type->id == typeid(Transform))
            fail(at["type"], "type",
                 objectName +
                     ": every object has its transform; give position, rotation and scale "
                     "on the object");
        if (!type->create)
            fail(at["type"], "type",
                 objectName + ": " + typeName + " is not a component class that can be added");

        ComponentStep step;
        step.type = type;
        step.firstValue = static_cast<std::uint32_t>(tree.values.size());
        // The component is pushed after its fields have been read, so this is the index it will
        // have. Links need it already, and nothing in the loop adds a component.
        auto index = static_cast<std::uint32_t>(tree.components.size());
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            At here = at[key];
            const FieldInfo* field = settableField(*type, key, value, here, objectName);
            if (!field) {
                step.enabled = value.get<bool>();
                continue;
            }
            Subject subject{objectName, key, typeName};
            if (holdsReferences(field->type)) {
                // Here the tree that gets the link is also the one its path is read in, with
                // shifts of 0. If that tree is a template, copyTemplate makes changed duplicates
                // of this entry.
                addPending({&tree, index, field, &value, here, subject, &tree, object});
                continue;
            }
            tree.values.push_back({field, plainValue(field->type, value, here, subject)});
        }
        // The run [firstValue, endValue) holds plain values only; references are missing from it
        // and become links instead.
        step.endValue = static_cast<std::uint32_t>(tree.values.size());
        tree.components.push_back(step);
    }

    // ---- values ------------------------------------------------------------------------------

    Value plainValue(const FieldType& type, const json& v, const At& at, const Subject& subject) {
        if (type.kind != Kind::List) return element(type.kind, type.target, v, at, subject);
        // A text in place of a list of points names a path asset, and the field gets the points of
        // that asset. paths_ holds assets of kind "path" only, so the name of another kind is
        // refused here.
        if (type.element == Kind::Vec2 && v.is_string()) {
            auto path = paths_.find(v.get<std::string>());
            if (path == paths_.end())
                fail(at, subject.field,
                     subject.text() +
                         " wants a list of points or the name of a path asset; no "
                         "path named " +
                         inQuotes(v.get<std::string>()));
            return path->second->points;
        }
        if (type.element == Kind::List)
            fail(at, subject.field, subject.text() + ": lists of lists are not supported");
        if (!v.is_array())
            fail(at, subject.field,
                 subject.text() + " wants a list of " + wantedText(type.element, true));
        ValueList list;
        list.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            list.push_back(
                element(type.element, type.target, v[i], at[i], subject.at(static_cast<int>(i))));
        return Value(std::move(list));
    }

    Value element(Kind kind, std::type_index target, const json& v, const At& at,
                  const Subject& subject) {
        auto bad = [&](const std::string& what) {
            fail(at, subject.field, subject.text() + " wants " + what);
        };
        // This branch ends in a return or in `bad`, which throws, so the switch below sees only
        // kinds that are not plain. The note about ranges is added only for the kinds made of
        // floats.
        if (isPlainKind(kind)) {
            Value out;
            if (convertValue(kind, v, out) == Conversion::Ok) return out;
            bool ranged = kind == Kind::Float || kind == Kind::Vec2 || kind == Kind::Vec3;
            bad(wantedText(kind) + (ranged ? rangeNote(v) : ""));
        }
        switch (kind) {
            case Kind::AssetRef:
                return assetValue(target, v, at, subject);
            default:
                break;
        }
        fail(at, subject.field, subject.text() + " has a type the scene cannot set");
    }

    Value assetValue(std::type_index target, const json& v, const At& at, const Subject& subject) {
        // null is accepted in an asset field and gives an empty Value without a look-up.
        if (v.is_null()) return Value();
        bool wantsTemplate = target == typeid(Template);
        if (!v.is_string())
            fail(at, subject.field,
                 subject.text() + " wants " +
                     (wantsTemplate ? "a template name" : wantedText(Kind::AssetRef)));
        const std::string name = v.get<std::string>();
        // The field's class decides where the name is looked for: a Template field reads the
        // templates, an Asset field the assets and then the templates, and a field of another
        // class the assets alone. Where an asset and a template share a name, an Asset field
        // therefore gets the asset.
        const Asset* asset = nullptr;
        if (auto it = out_.templates.find(name); wantsTemplate && it != out_.templates.end())
            asset = it->second;
        if (wantsTemplate && !asset) fail(at, subject.field, "no template named " + inQuotes(name));
        if (auto it = out_.assets.find(name); !wantsTemplate && it != out_.assets.end())
            asset = it->second;
        if (auto it = out_.templates.find(name);
            !asset && target == typeid(Asset) && it != out_.templates.end())
            asset = it->second;
        if (!asset) fail(at, subject.field, "no asset named " + inQuotes(name));
        if (!assetFits(*asset, target)) {
            auto kind = assetKinds_.find(name);
            std::string described = kind == assetKinds_.end() ? "template" : kind->second;
            fail(at, subject.field,
                 "asset " + inQuotes(name) + " (" + described + ") does not fit " + subject.text());
        }
        return Value(asset);
    }

    // Whether the asset can go into a field of asset class `target`. Classes the registry
    // knows are compared through it; others must match exactly.
    static bool assetFits(const Asset& asset, std::type_index target) {
        if (target == typeid(Asset) || std::type_index(typeid(asset)) == target) return true;
        if (target == typeid(Template)) return dynamic_cast<const Template*>(&asset) != nullptr;
        const TypeInfo* have = registry().find(typeid(asset));
        const TypeInfo* want = registry().find(target);
        return have && want && have->isA(*want);
    }

    // ---- references ----------------------------------------------------------------------

    void resolveLinks() {
        // A std::map, because scene_ and `copy` refer to its elements and later insertions do not
        // move them. The map is local, so the look-ups that go through scene_ work only while this
        // method runs.
        std::map<const ObjectTree*, TreeIndex> indexes;
        indexes.emplace(&out_.objects, TreeIndex(out_.objects, ""));
        scene_ = &indexes.at(&out_.objects);
        for (const TemplateSource& source : templateSources_)
            indexes.emplace(&source.target->tree, TreeIndex(source.target->tree, source.name));

        for (const PendingLink& p : pending_) {
            const TreeIndex& copy = indexes.at(p.resolveIn);
            // Has to be set before the link's value is looked at: expandRow, locate and targetAt
            // read its starting object and its shifts from here.
            current_ = &p;
            const FieldType& type = p.field->type;
            LinkStep link;
            link.component = p.component;
            link.field = p.field;
            // The items of a link must form one run, [firstItem, endItem). They do, because a link
            // is finished before the next one begins.
            link.firstItem = static_cast<std::uint32_t>(p.tree->items.size());
            if (type.kind == Kind::List) {
                if (!p.value->is_array())
                    fail(p.at, p.subject.field,
                         p.subject.text() + " wants a list of " + wantedText(type.element, true));
                link.list = true;
                // Counts the elements after expansion. If "./Coin*" stands first and matches three
                // children, the element written next is number 3 in messages, although its line is
                // still found by its written position, 1.
                int element = 0;
                for (std::size_t i = 0; i < p.value->size(); ++i)
                    for (const json& v : expandRow((*p.value)[i], copy, p.at[i], p.subject.field))
                        p.tree->items.push_back(linkItem(type.element, type.target, v, p.at[i],
                                                         p.subject.at(element++), copy));
            } else {
                p.tree->items.push_back(
                    linkItem(type.kind, type.target, *p.value, p.at, p.subject, copy));
            }
            link.endItem = static_cast<std::uint32_t>(p.tree->items.size());
            p.tree->links.push_back(link);
        }
    }

    // An element "./Coin*" of a list stands for every child of the object holding the list
    // whose name starts with "Coin", in their order; any other element for itself.
    std::vector<json> expandRow(const json& v, const TreeIndex& copy, const At& at,
                                const std::string& key) const {
        if (!v.is_string()) return {v};
        const std::string& text = v.get_ref<const std::string&>();
        if (!text.starts_with("./") || !text.ends_with("*")) return {v};
        std::string_view stem(text);
        stem = stem.substr(2, stem.size() - 3);
        std::size_t slash = stem.rfind('/');
        std::string_view prefix = slash == std::string_view::npos ? stem : stem.substr(slash + 1);
        std::string under =
            slash == std::string_view::npos ? "" : std::string(stem.substr(0, slash));
        std::int32_t parent = copy.below(current_->from, under);
        if (parent < 0) fail(at, key, "no object at " + inQuotes("./" + under));
        // The children are written back as texts such as "./Coins/Coin1", so they pass through
        // linkItem, with its check of the class, like elements written by hand. When no name fits,
        // the row is empty and this element adds nothing to the list.
        std::vector<json> row;
        for (std::int32_t child : copy.children(parent)) {
            const std::string& name = copy.tree().objects[static_cast<std::size_t>(child)].name;
            if (name.starts_with(prefix))
                row.push_back("./" + (under.empty() ? "" : under + "/") + name);
        }
        return row;
    }

    LinkItem linkItem(Kind kind, std::type_index target, const json& v, const At& at,
                      const Subject& subject, const TreeIndex& copy) {
        if (kind == Kind::Call) return callItem(v, at, subject, copy);
        LinkItem item;
        item.target = reference(v, at, subject, target, copy);
        return item;
    }

    RefText parseRef(const json& v, const At& at, const std::string& key,
                     const std::string& wantedText) {
        if (!v.is_string()) fail(at, key, wantedText);
        RefText ref;
        ref.written = v.get<std::string>();
        // Without a '#' this is npos, and substr then takes the whole text as the path.
        std::size_t hash = ref.written.find('#');
        ref.path = ref.written.substr(0, hash);
        if (ref.path.empty()) fail(at, key, wantedText);
        if (hash == std::string::npos) return ref;
        std::string typeName = ref.written.substr(hash + 1);
        if (std::size_t open = typeName.find('['); open != std::string::npos) {
            std::string digits = typeName.substr(open + 1);
            if (digits.size() < 2 || digits.back() != ']') fail(at, key, wantedText);
            digits.pop_back();
            ref.nth = 0;
            for (char d : digits) {
                // `nth` is tested before it grows, so it ends at 1000009 at most and cannot
                // overflow an int.
                if (d < '0' || d > '9' || ref.nth > 100000) fail(at, key, wantedText);
                ref.nth = ref.nth * 10 + (d - '0');
            }
            // Cuts the bracket off once the digits are read, so the registry is asked for the bare
            // class name.
            typeName.resize(open);
        }
        ref.type = registry().find(typeName);
        if (!ref.type)
            fail(at, key, "unknown class " + inQuotes(typeName) + " in " + inQuotes(ref.written));
        return ref;
    }

    // The object a path names, seen from the tree being built. Inside a template, a path
    // that starts at the template's root, or a name found in the template, stays in the
    // copy; any other path names an object of the scene.
    Located locate(const std::string& path, const TreeIndex& copy, const At& at,
                   const std::string& key) const {
        if (path == ".." || path.starts_with("../")) {
            // Above the object that holds the reference, "../" a level, then down by name.
            std::string_view rest(path);
            std::int32_t object = current_->from;
            // "../../Door" goes up twice, losing three characters each time, and leaves "Door" for
            // below; a bare ".." has only two characters, hence the min. The climb is made in the
            // tree where the path was written, so a template's path cannot reach the object its
            // copy hangs under.
            while (rest == ".." || rest.starts_with("../")) {
                object = copy.parent(object);
                if (object < 0)
                    fail(at, key,
                         inQuotes(path) + " reaches above " +
                             inQuotes(copy.path(copy.rootOf(current_->from))) +
                             (copy.isTemplate()
                                  ? ", the root of template " + inQuotes(copy.templateName())
                                  : std::string(", a root of the scene")));
                rest.remove_prefix(std::min<std::size_t>(rest.size(), 3));
            }
            object = copy.below(object, rest);
            if (object < 0)
                fail(at, key,
                     "no object at " + inQuotes(path) + " from " +
                         inQuotes(copy.path(current_->from)));
            return Located{&copy, object, false};
        }
        if (path.starts_with("./")) {
            // Below the object that holds the reference, in the tree it was written in.
            std::int32_t object = copy.below(current_->from, std::string_view(path).substr(2));
            if (object < 0)
                fail(at, key,
                     "no object at " + inQuotes(path) + " below " +
                         inQuotes(copy.path(current_->from)));
            return Located{&copy, object, false};
        }
        bool single = path.find('/') == std::string::npos;
        auto found = [&](const TreeIndex& index, bool inScene, const std::string& where) {
            // More than one match is refused instead of settled by order, so a second object of
            // the same name gives an error and not a reference to whichever comes first.
            std::vector<std::int32_t> m = index.match(path);
            if (m.size() > 1)
                fail(at, key,
                     single ? std::to_string(m.size()) + " objects are named " + inQuotes(path) +
                                  " " + where + "; give the path from the root"
                            : inQuotes(path) + " names " + std::to_string(m.size()) + " objects " +
                                  where);
            // A Located without an index stands for no match, and the callers word that error by
            // where they looked.
            return m.empty() ? Located{} : Located{&index, m[0], inScene};
        };
        auto missing = [&](const std::string& where) {
            fail(at, key,
                 (single ? "no object named " : "no object at ") + inQuotes(path) + " " + where);
        };
        if (!copy.isTemplate()) {
            Located l = found(copy, false, "in the scene");
            if (!l.index) missing("in the scene");
            return l;
        }
        std::string inTemplate = "in template " + inQuotes(copy.templateName());
        std::string first = path.substr(0, path.find('/'));
        // Decided before the whole path is looked up. In template "Coin", "Coin/Glow" has to exist
        // in the template and is an error otherwise, even if the scene has such a path. A single
        // name such as "GameManager" goes to the scene only when no object of the template bears
        // it.
        if (first == copy.tree().objects[0].name || (single && copy.hasName(path))) {
            Located l = found(copy, false, inTemplate);
            if (!l.index) missing(inTemplate);
            return l;
        }
        // `true` tells targetAt that the index belongs to the scene's tree, so the shifts of a
        // template's copy must not be added to it.
        Located l = found(*scene_, true, "in the scene");
        if (!l.index) missing(inTemplate + " or in the scene");
        return l;
    }

    // The target of the link being resolved: an object of its own tree (moved by the
    // shifts when it was written in a template copied there), or one of the scene, found
    // by path when a template is built.
    RefTarget targetAt(const Located& where, RefTarget::Select select, std::int32_t step,
                       const TypeInfo* type, int nth) const {
        RefTarget t;
        t.select = select;
        // `step` is dropped in this case: the target keeps a path, a class and a number to look
        // up, and no index into the scene.
        if (where.inScene && current_->tree != &out_.objects) {
            t.place = RefTarget::Place::Scene;
            t.scenePath = where.index->path(where.object);
            t.type = type;
            t.nth = nth;
        } else if (where.inScene) {
            t.place = RefTarget::Place::Copy;  // a template's copy placed in the scene itself
            t.object = where.object;
            t.component = step;
        } else {
            t.place = RefTarget::Place::Copy;
            // A component at step 4 of a template copied with a componentShift of 30 ends up at
            // 34. A step of -1 means that no component is selected, so it is passed on without a
            // shift.
            t.object = where.object + current_->objectShift;
            t.component = step < 0 ? step : step + current_->componentShift;
        }
        return t;
    }

    RefTarget reference(const json& v, const At& at, const Subject& subject, std::type_index target,
                        const TreeIndex& copy) {
        using Select = RefTarget::Select;
        // null gives an empty target. In a list it still takes up its place, because linkItem
        // returns an item for it.
        if (v.is_null()) return {};
        RefText ref = parseRef(v, at, subject.field,
                               subject.text() +
                                   " wants an object reference: 'path', 'path#Type' or "
                                   "'path#Type[n]'");
        Located where = locate(ref.path, copy, at, subject.field);
        // nullptr for a class the registry does not know. A reference that writes its class is
        // then accepted without a comparison, while a bare path is refused further down, since
        // nothing says which component to look for.
        const TypeInfo* want = registry().find(target);
        bool wantsObject = target == typeid(GameObject) || target == typeid(Object);
        bool wantsTransform = target == typeid(Transform);
        auto mismatch = [&](const std::string& what) {
            fail(at, subject.field,
                 inQuotes(ref.written) + " is " + what + "; " + subject.text() + " wants " +
                     (want ? "a " + want->name : std::string("another class")));
        };
        if (ref.type) {
            if (ref.type->id == typeid(GameObject)) {
                if (!wantsObject) mismatch("an object");
                return targetAt(where, Select::Object, -1, nullptr, 0);
            }
            if (ref.type->id == typeid(Transform)) {
                // The class is compared only when the registry knows the field's class, and a
                // field of a class that Transform derives from accepts it too.
                if (!wantsObject && !wantsTransform && want && !ref.type->isA(*want))
                    mismatch("a Transform");
                return targetAt(where, Select::Transform, -1, nullptr, 0);
            }
            std::int32_t step = findComponent(where.tree(), where.object, *ref.type, ref.nth);
            if (step < 0)
                fail(at, subject.field,
                     inQuotes(where.index->path(where.object)) + " has no " + ref.type->name +
                         (ref.nth > 0 ? "[" + std::to_string(ref.nth) + "]" : ""));
            // An object field can be given one of the object's components, as in "Door#Collider".
            // It gets the object, but only after the component was found on it.
            if (target == typeid(GameObject))
                return targetAt(where, Select::Object, -1, nullptr, 0);
            if (wantsTransform) return targetAt(where, Select::Transform, -1, nullptr, 0);
            if (want && !ref.type->isA(*want)) mismatch("a " + ref.type->name);
            return targetAt(where, Select::Component, step, ref.type, ref.nth);
        }
        if (wantsObject) return targetAt(where, Select::Object, -1, nullptr, 0);
        if (wantsTransform) return targetAt(where, Select::Transform, -1, nullptr, 0);
        if (!want)
            fail(at, subject.field,
                 subject.text() +
                     " refers to a class the registry does not know; write 'path#Type'");
        // With no class written, the first component that is of the field's class or derives from
        // it is taken.
        std::int32_t step = findComponent(where.tree(), where.object, *want, 0);
        if (step < 0)
            fail(at, subject.field,
                 inQuotes(where.index->path(where.object)) + " has no " + want->name);
        return targetAt(where, Select::Component, step, want, 0);
    }

    LinkItem callItem(const json& v, const At& at, const Subject& subject, const TreeIndex& copy) {
        using Select = RefTarget::Select;
        LinkItem item;
        // Set before the test for null, so an empty call in a list is still marked as a call and
        // keeps its place.
        item.call = true;
        if (v.is_null()) return item;
        if (!v.is_object())
            fail(at, subject.field, subject.text() + " wants " + wantedText(Kind::Call));
        for (auto& [key, value] : v.items())
            if (key != "target" && key != "operation" && key != "argument")
                fail(at[key], key, "unknown key of a call (target, operation, argument)");
        auto target = v.find("target");
        auto operation = v.find("operation");
        if (target == v.end() || operation == v.end() || !operation->is_string())
            fail(at, subject.field,
                 subject.text() + " wants " + wantedText(Kind::Call) +
                     " with a target and an operation");
        item.operation = operation->get<std::string>();
        RefText ref = parseRef(*target, at["target"], "target",
                               "a call's target wants 'path', 'path#Type' or 'path#Type[n]'");
        Located where = locate(ref.path, copy, at["target"], "target");
        const ObjectTree& tree = where.tree();
        const OperationInfo* op = nullptr;
        const std::string path = where.index->path(where.object);
        // An object and its transform have no step of their own in tree.components, so the
        // operation is looked up on the class that was written and the target carries no step.
        if (ref.type && (ref.type->id == typeid(GameObject) || ref.type->id == typeid(Transform))) {
            op = ref.type->operation(item.operation);
            bool isObject = ref.type->id == typeid(GameObject);
            item.target =
                targetAt(where, isObject ? Select::Object : Select::Transform, -1, nullptr, 0);
        } else {
            std::int32_t step = -1;
            const TypeInfo* type = ref.type;
            int nth = ref.nth;
            if (ref.type) {
                step = findComponent(tree, where.object, *ref.type, ref.nth);
                if (step < 0)
                    fail(at["target"], "target",
                         inQuotes(path) + " has no " + ref.type->name +
                             (ref.nth > 0 ? "[" + std::to_string(ref.nth) + "]" : ""));
                // Asked of the component's own class, which can derive from the one written, so
                // "Door#Collider" also reaches an operation that only the derived class has.
                op =
                    tree.components[static_cast<std::size_t>(step)].type->operation(item.operation);
            } else {
                // A plain path: the first component whose class has the operation.
                const ObjectStep& o = tree.objects[static_cast<std::size_t>(where.object)];
                // Ends as soon as `op` is set, so `step` is the first component with the operation
                // and later ones that have it too are not considered.
                for (std::uint32_t c = o.firstComponent; c < o.endComponent && !op; ++c)
                    if ((op = tree.components[c].type->operation(item.operation)))
                        step = static_cast<std::int32_t>(c);
                if (!op)
                    fail(at["operation"], "operation",
                         inQuotes(path) + " has no component with operation " +
                             inQuotes(item.operation));
                type = tree.components[static_cast<std::size_t>(step)].type;
                // A plain path gives no number, so it is worked out for the chosen component: the
                // second one of its class on the object gives 1. A target in the scene that is
                // found later by path, class and number needs it.
                nth = ordinalOf(tree, where.object, step, *type);
            }
            item.target = targetAt(where, Select::Component, step, type, nth);
        }
        // Only a reference with a written class gets here without an operation, since a plain path
        // has failed above by then; that is why ref.type can be used in the message.
        if (!op)
            fail(at["operation"], "operation",
                 ref.type->name + " has no operation " + inQuotes(item.operation));
        item.argument = argument(*op, v, at);
        return item;
    }

    Value argument(const OperationInfo& op, const json& call, const At& at) {
        auto it = call.find("argument");
        // No argument and null both give an empty Value, without a comparison with the kind the
        // operation takes.
        if (it == call.end() || it->is_null()) return Value();
        At here = at["argument"];
        std::string subject = "operation " + inQuotes(op.name);
        if (op.argument == Kind::Int || op.argument == Kind::Float || op.argument == Kind::Bool) {
            Value out;
            if (convertValue(op.argument, *it, out) == Conversion::Ok) return out;
            fail(here, "argument",
                 subject + " wants " + wantedText(op.argument) + " argument" +
                     (op.argument == Kind::Float ? rangeNote(*it) : ""));
        }
        fail(here, "argument", subject + " takes no argument");
    }

    const JsonDocument& doc_;
    CompiledScene& out_;
    std::vector<std::unique_ptr<JsonDocument>> templateDocs_;
    std::vector<TemplateSource> templateSources_;
    std::deque<json> rowObjects_;      // the instances the rows of tables stand for...
    std::deque<KeyPlaces> rowPlaces_;  // ...and where their keys sit
    std::vector<PendingLink> pending_;
    // copyTemplate goes through a template's list to give the copy its own links.
    std::map<const ObjectTree*, std::vector<std::size_t>> pendingOf_;  // pending_ by tree
    std::map<std::string, std::size_t, std::less<>> sourceByName_;     // in templateSources_
    std::vector<std::string> compiling_;    // templates being compiled, outermost first
    const PendingLink* current_ = nullptr;  // the link being resolved
    // Tells compileAssets which assets are paths and gives messages the kind of an asset that does
    // not fit.
    std::map<std::string, std::string> assetKinds_;
    std::map<std::string, const PointsPath*, std::less<>> paths_;
    // Set by resolveLinks and of use only while that runs.
    const TreeIndex* scene_ = nullptr;
};

}  // namespace

// Makes one asset, or returns nullptr with the reason in `error`. A factory asks `others` for the
// assets this one is made from; under makeAssets that call makes them first when they are still
// waiting.
std::unique_ptr<Asset> makeAsset(const std::string& name, const json& description,
                                 const AssetLookup& others, std::string& error) {
    auto kind = description.find("kind");
    if (kind == description.end() || !kind->is_string()) {
        error = "wants a \"kind\"";
        return nullptr;
    }
    // Needs no factory and does not ask `others`. readPath's text is both the test and the
    // message, so an empty one means that the points are complete.
    if (*kind == "path") {
        ValueList points;
        error = readPath(description, points);
        if (!error.empty()) return nullptr;
        return std::make_unique<PointsPath>(name, Value(std::move(points)));
    }
    const AssetFactory* factory = findAssetKind(kind->get<std::string>());
    if (!factory) {
        error = "unknown asset kind " + inQuotes(kind->get<std::string>());
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    try {
        // A factory can fail by returning nullptr with a text or by throwing, and both end up the
        // same way for the caller. After a throw the assignment has not taken place, so `asset` is
        // still null.
        asset = (*factory)(name, description, others, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Gives a failure some text when the factory left none. makeAssets judges by the pointer, so a
    // text beside a finished asset is not taken for a failure.
    if (!asset && error.empty()) error = "the description was refused";
    return asset;
}

// Makes a group of assets that can be made from one another in any order. `make` works depth
// first, so an asset that is needed is finished and in out.owned before the one that asked for it.
// The first failure ends the work: `failed` hears of it once, the result is false, and assets
// finished by then stay in `out`.
bool makeAssets(const AssetDescriptions& descriptions, CompiledScene& out,
                const std::function<void(std::size_t, const std::string&)>& failed) {
    // The keys are views of the names in `descriptions`, which therefore must not change during
    // the call. If a name occurs twice, the later entry is the one found.
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < descriptions.size(); ++i) index[descriptions[i].first] = i;
    enum class State : std::uint8_t { Waiting, Making, Done };
    std::vector<State> state(descriptions.size(), State::Waiting);
    std::vector<std::size_t> making;  // the assets being made, each from the one before
    bool broken = false;
    std::function<const Asset*(std::size_t)> make = [&](std::size_t i) -> const Asset* {
        const auto& [name, description] = descriptions[i];
        if (state[i] == State::Done) return out.assets.at(name);
        if (state[i] == State::Making) {
            // Cannot be: an asset made from itself, through the ones between.
            const std::string& by = descriptions[making.back()].first;
            broken = true;
            // If A is made from B and B from A, the second call for A finds B last in `making` and
            // reports it for B: "it is made from 'A', which is made from 'B' in turn". An asset
            // that asks for itself is the last entry, which gives the shorter text.
            failed(making.back(), making.back() == i
                                      ? "it is made from itself"
                                      : "it is made from " + inQuotes(name) +
                                            ", which is made from " + inQuotes(by) + " in turn");
            return nullptr;
        }
        state[i] = State::Making;
        making.push_back(i);
        AssetLookup others = [&](const std::string& other) -> const Asset* {
            // After a failure no further asset is started, even if the factory that is asking
            // carries on.
            if (broken) return nullptr;
            if (auto found = index.find(other); found != index.end()) return make(found->second);
            auto made = out.assets.find(other);  // made before these
            return made == out.assets.end() ? nullptr : made->second;
        };
        std::string error;
        std::unique_ptr<Asset> asset = makeAsset(name, *description, others, error);
        making.pop_back();
        // A nested call has already reported the failure. This asset is dropped without a second
        // report, even if its factory managed without the one it asked for.
        if (broken) return nullptr;
        if (!asset) {
            broken = true;
            failed(i, error);
            return nullptr;
        }
        state[i] = State::Done;
        // Moving the unique_ptr afterwards does not move the asset, so the pointer stored here
        // stays right.
        out.assets[name] = asset.get();
        out.owned.push_back(std::move(asset));
        return out.assets[name];
    };
    for (std::size_t i = 0; i < descriptions.size() && !broken; ++i) make(i);
    return !broken;
}

bool compileScene(const JsonDocument& doc, CompiledScene& out, SceneError& error) {
    try {
        // The Compiler, with its template documents and waiting links, is gone after this
        // statement. On a failure `out` can hold part of the scene, so the caller must not use it
        // when the result is false.
        Compiler(doc, out).run();
        return true;
    } catch (const Failure& failure) {
        error = failure.error;
    } catch (const std::exception& e) {
        error = {doc.file, 0, "", e.what()};
    }
    return false;
}

}  // namespace rl::scene
