#include "engine/scene/SceneCompiler.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include "engine/core/AssetKinds.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Registry.h"
#include "engine/core/TextFile.h"

namespace rl::scene {
namespace {

using json = nlohmann::json;

// Thrown inside the compiler only; compileScene turns it into its result.
struct Failure {
    SceneError error;
};

// Where a value sits: its document and its JSON pointer.
struct At {
    const JsonDocument* doc = nullptr;
    std::string pointer;
    At operator[](std::string_view key) const { return {doc, childPointer(pointer, key)}; }
    At operator[](std::size_t index) const { return {doc, childPointer(pointer, index)}; }
};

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
    int element = -1;  // an element of a list field
    std::string text() const {
        std::string result = object + ": ";
        if (element >= 0) result += "element " + std::to_string(element) + " of ";
        return result + "field " + inQuotes(field) + " of " + type;
    }
    Subject at(int index) const {
        Subject s = *this;
        s.element = index;
        return s;
    }
};

// What a value of each kind looks like in a scene file.
std::string wanted(Kind kind, bool plural = false) {
    switch (kind) {
        case Kind::Bool:
            return plural ? "booleans" : "a boolean";
        case Kind::Int:
            return plural ? "integers" : "an integer";
        case Kind::Float:
            return plural ? "numbers" : "a number";
        case Kind::String:
            return plural ? "texts" : "a text";
        case Kind::Vec2:
            return plural ? "2D vectors [x, y]" : "a 2D vector [x, y]";
        case Kind::Vec3:
            return plural ? "3D vectors [x, y, z]" : "a 3D vector [x, y, z]";
        case Kind::Color:
            return plural ? "colours [r, g, b, a]" : "a colour [r, g, b, a] with channels 0..1";
        case Kind::ObjectRef:
            return plural ? "object references" : "an object reference (a path or a name)";
        case Kind::AssetRef:
            return plural ? "asset names" : "an asset name";
        case Kind::Call:
            return plural ? "calls"
                          : "a call {\"target\": ..., \"operation\": ..., \"argument\": ...}";
        case Kind::List:
        case Kind::None:
            break;
    }
    return plural ? "values" : "a value";
}

bool holdsReferences(const FieldType& type) {
    auto isLink = [](Kind k) { return k == Kind::ObjectRef || k == Kind::Call; };
    return isLink(type.kind) || (type.kind == Kind::List && isLink(type.element));
}

bool readFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!isSaneNumber(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// What to add to "wants a number" when `v` was a number, or held one, out of range.
std::string rangeNote(const json& v) {
    auto outOfRange = [](const json& n) { return n.is_number() && !isSaneNumber(n.get<double>()); };
    bool any = outOfRange(v);
    if (v.is_array())
        for (const json& item : v) any = any || outOfRange(item);
    return any ? " (each " + saneNumberText() + ")" : "";
}

bool readInt(const json& v, int& out) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d || d > kMax || d < kMin) return false;
    out = static_cast<int>(d);
    return true;
}

// Reads an array of minSize..maxSize numbers into `out` (later entries keep their value).
bool readNumbers(const json& v, std::size_t minSize, std::size_t maxSize, float* out) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], out[i])) return false;
    return true;
}

// "path", "path#Type" or "path#Type[n]" as written in a reference.
struct RefText {
    std::string path;
    const TypeInfo* type = nullptr;
    int nth = 0;
    std::string written;
};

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
    const ObjectStep& o = tree.objects[static_cast<std::size_t>(object)];
    int nth = 0;
    for (std::uint32_t c = o.firstComponent; c < static_cast<std::uint32_t>(step); ++c)
        if (tree.components[c].type->isA(type)) ++nth;
    return nth;
}

// Finds objects of a compiled tree by path or by name.
class TreeIndex {
  public:
    TreeIndex(const ObjectTree& tree, std::string templateName)
        : tree_(&tree), templateName_(std::move(templateName)), children_(tree.objects.size()) {
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectStep& o = tree.objects[i];
            auto index = static_cast<std::int32_t>(i);
            if (o.parent < 0)
                roots_.push_back(index);
            else
                children_[static_cast<std::size_t>(o.parent)].push_back(index);
            byName_[o.name].push_back(index);
        }
    }

    const ObjectTree& tree() const { return *tree_; }
    bool isTemplate() const { return !templateName_.empty(); }
    const std::string& templateName() const { return templateName_; }
    bool hasName(std::string_view name) const { return byName_.count(name) != 0; }

    // Objects at a slash path from a root; a single name matches a root of that name,
    // else every object of that name.
    std::vector<std::int32_t> match(std::string_view path) const {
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
    const TreeIndex* index = nullptr;
    std::int32_t object = -1;
    bool inScene = false;
    const ObjectTree& tree() const { return index->tree(); }
};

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
        if (root.contains("assets")) compileAssets(root["assets"], top["assets"]);
        if (root.contains("templates")) declareTemplates(root["templates"], top["templates"]);
        if (root.contains("objects")) {
            const json& objects = root["objects"];
            At at = top["objects"];
            if (!objects.is_array()) fail(at, "objects", "key 'objects' wants a list of objects");
            for (std::size_t i = 0; i < objects.size(); ++i)
                compileObject(objects[i], at[i], "objects", out_.objects, -1);
        }
        for (const TemplateSource& source : templateSources_)
            compileObject(*source.root, source.at, source.name, source.target->tree, -1);
        resolveLinks();
    }

  private:
    struct TemplateSource {
        std::string name;
        TreeTemplate* target;
        const json* root;
        At at;
    };
    struct PendingLink {
        ObjectTree* tree;
        std::uint32_t component;
        const FieldInfo* field;
        const json* value;
        At at;
        Subject subject;
    };

    // ---- assets and templates ------------------------------------------------------------

    void compileAssets(const json& assets, const At& at) {
        if (!assets.is_object())
            fail(at, "assets", "key 'assets' wants an object: asset name -> description");
        for (auto& [name, description] : assets.items()) {
            At here = at[name];
            if (!description.is_object())
                fail(here, name,
                     "asset " + inQuotes(name) + " wants a description {\"kind\": ..., ...}");
            auto kind = description.find("kind");
            if (kind == description.end() || !kind->is_string())
                fail(here, name, "asset " + inQuotes(name) + " wants a \"kind\"");
            const AssetFactory* factory = findAssetKind(kind->get<std::string>());
            if (!factory)
                fail(here["kind"], "kind",
                     "asset " + inQuotes(name) + ": unknown asset kind " +
                         inQuotes(kind->get<std::string>()));
            std::string error;
            std::unique_ptr<Asset> asset;
            try {
                asset = (*factory)(name, description, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!asset) {
                if (error.empty()) error = "the description was refused";
                // A factory message that starts by quoting one of the keys points there.
                std::string key = name;
                At where = here;
                if (error.size() > 2 && error[0] == '\'') {
                    std::string quotedKey = error.substr(1, error.find('\'', 1) - 1);
                    if (description.contains(quotedKey)) {
                        key = quotedKey;
                        where = here[quotedKey];
                    }
                }
                fail(where, key, "asset " + inQuotes(name) + ": " + error);
            }
            out_.assets[name] = asset.get();
            assetKinds_[name] = kind->get<std::string>();
            out_.owned.push_back(std::move(asset));
        }
    }

    void declareTemplates(const json& templates, const At& at) {
        if (!templates.is_object())
            fail(at, "templates",
                 "key 'templates' wants an object: template name -> object or \"@file\"");
        for (auto& [name, value] : templates.items()) {
            At here = at[name];
            const json* root = &value;
            At rootAt = here;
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
            auto made = std::make_unique<TreeTemplate>(name);
            made->tree.label = "template " + inQuotes(name);
            out_.templates[name] = made.get();
            templateSources_.push_back({name, made.get(), root, rootAt});
            out_.owned.push_back(std::move(made));
        }
    }

    // A template file holds one object tree; its path is relative to the scene file.
    const JsonDocument& loadTemplateFile(const std::string& relative, const At& at,
                                         const std::string& name) {
        std::filesystem::path path =
            std::filesystem::path(doc_.file).parent_path() / std::filesystem::path(relative);
        std::string file = path.lexically_normal().generic_string();
        std::string text, problem;
        if (!readInputFile(path.string(), text, problem))
            fail(at, name,
                 "template " + inQuotes(name) + ": cannot read " + inQuotes(file) + ": " + problem);
        auto doc = std::make_unique<JsonDocument>();
        SceneError error;
        if (!parseJson(text, file, *doc, error)) throw Failure{error};
        if (!doc->root.is_object()) fail(At{doc.get(), ""}, "", "a template file holds one object");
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
        const std::string objectName = step.name;
        auto want = [&](const std::string& key, const std::string& what) {
            fail(at[key], key, objectName + ": key " + inQuotes(key) + " wants " + what);
        };
        for (auto& [key, value] : o.items()) {
            if (key == "name") {
                continue;
            } else if (key == "tag") {
                if (!value.is_string() || value.get<std::string>().empty()) want(key, "a text");
                step.tag = value.get<std::string>();
            } else if (key == "layer") {
                if (!readInt(value, step.layer) || step.layer < 0 || step.layer > 31)
                    want(key, "an integer 0..31");
            } else if (key == "active") {
                if (!value.is_boolean()) want(key, "a boolean");
                step.active = value.get<bool>();
            } else if (key == "position") {
                float p[3] = {0, 0, 0};
                if (!readNumbers(value, 2, 3, p)) want(key, wanted(Kind::Vec3) + rangeNote(value));
                step.position = {p[0], p[1], p[2]};
                step.placed |= ObjectStep::kPosition;
            } else if (key == "rotation") {
                if (!readFloat(value, step.rotation))
                    want(key, "a number (degrees)" + rangeNote(value));
                step.placed |= ObjectStep::kRotation;
            } else if (key == "scale") {
                float s[3] = {1, 1, 1};
                if (!readNumbers(value, 2, 3, s)) want(key, wanted(Kind::Vec3) + rangeNote(value));
                step.scale = {s[0], s[1], s[2]};
                step.placed |= ObjectStep::kScale;
            } else if (key == "components" || key == "children") {
                if (!value.is_array()) want(key, "a list");
            } else {
                fail(at[key], key,
                     objectName +
                         ": unknown key of an object (name, tag, layer, active, position, "
                         "rotation, scale, components, children)");
            }
        }
        auto index = static_cast<std::int32_t>(tree.objects.size());
        step.firstComponent = static_cast<std::uint32_t>(tree.components.size());
        tree.objects.push_back(std::move(step));
        if (auto it = o.find("components"); it != o.end())
            for (std::size_t i = 0; i < it->size(); ++i)
                compileComponent((*it)[i], at["components"][i], tree, objectName);
        tree.objects[static_cast<std::size_t>(index)].endComponent =
            static_cast<std::uint32_t>(tree.components.size());
        if (auto it = o.find("children"); it != o.end())
            for (std::size_t i = 0; i < it->size(); ++i)
                compileObject((*it)[i], at["children"][i], "children", tree, index);
    }

    void compileComponent(const json& c, const At& at, ObjectTree& tree,
                          const std::string& objectName) {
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
        auto index = static_cast<std::uint32_t>(tree.components.size());
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            At here = at[key];
            if (key == "enabled") {
                if (!value.is_boolean())
                    fail(here, key,
                         objectName + ": key 'enabled' of " + typeName + " wants a boolean");
                step.enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* field = type->field(key);
            if (!field)
                fail(here, key, objectName + ": " + typeName + " has no field " + inQuotes(key));
            Subject subject{objectName, key, typeName};
            if (field->classWide)
                fail(here, key,
                     subject.text() + " is class-wide; a scene sets fields of instances");
            if (!field->writable) fail(here, key, subject.text() + " cannot be set");
            if (holdsReferences(field->type)) {
                pending_.push_back({&tree, index, field, &value, here, subject});
                continue;
            }
            tree.values.push_back({field, plainValue(field->type, value, here, subject)});
        }
        step.endValue = static_cast<std::uint32_t>(tree.values.size());
        tree.components.push_back(step);
    }

    // ---- values ------------------------------------------------------------------------------

    Value plainValue(const FieldType& type, const json& v, const At& at, const Subject& subject) {
        if (type.kind != Kind::List) return element(type.kind, type.target, v, at, subject);
        if (type.element == Kind::List)
            fail(at, subject.field, subject.text() + ": lists of lists are not supported");
        if (!v.is_array())
            fail(at, subject.field,
                 subject.text() + " wants a list of " + wanted(type.element, true));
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
        switch (kind) {
            case Kind::Bool:
                if (!v.is_boolean()) bad(wanted(kind));
                return Value(v.get<bool>());
            case Kind::Int: {
                int i = 0;
                if (!readInt(v, i)) bad(wanted(kind));
                return Value(i);
            }
            case Kind::Float: {
                float f = 0;
                if (!readFloat(v, f)) bad(wanted(kind) + rangeNote(v));
                return Value(f);
            }
            case Kind::String:
                if (!v.is_string()) bad(wanted(kind));
                return Value(v.get<std::string>());
            case Kind::Vec2: {
                float p[2] = {0, 0};
                if (!readNumbers(v, 2, 2, p)) bad(wanted(kind) + rangeNote(v));
                return Value(Vec2{p[0], p[1]});
            }
            case Kind::Vec3: {
                float p[3] = {0, 0, 0};
                if (!readNumbers(v, 2, 3, p)) bad(wanted(kind) + rangeNote(v));
                return Value(Vec3{p[0], p[1], p[2]});
            }
            case Kind::Color: {
                float c[4] = {1, 1, 1, 1};
                if (!readNumbers(v, 3, 4, c)) bad(wanted(kind));
                for (float channel : c)
                    if (channel < 0 || channel > 1) bad(wanted(kind));
                return Value(Color{c[0], c[1], c[2], c[3]});
            }
            case Kind::AssetRef:
                return assetValue(target, v, at, subject);
            default:
                break;
        }
        fail(at, subject.field, subject.text() + " has a type the scene cannot set");
    }

    Value assetValue(std::type_index target, const json& v, const At& at, const Subject& subject) {
        if (v.is_null()) return Value();
        bool wantsTemplate = target == typeid(Template);
        if (!v.is_string())
            fail(at, subject.field,
                 subject.text() + " wants " +
                     (wantsTemplate ? "a template name" : wanted(Kind::AssetRef)));
        const std::string name = v.get<std::string>();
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
        std::map<const ObjectTree*, TreeIndex> indexes;
        indexes.emplace(&out_.objects, TreeIndex(out_.objects, ""));
        scene_ = &indexes.at(&out_.objects);
        for (const TemplateSource& source : templateSources_)
            indexes.emplace(&source.target->tree, TreeIndex(source.target->tree, source.name));

        for (const PendingLink& p : pending_) {
            const TreeIndex& copy = indexes.at(p.tree);
            const FieldType& type = p.field->type;
            LinkStep link;
            link.component = p.component;
            link.field = p.field;
            link.firstItem = static_cast<std::uint32_t>(p.tree->items.size());
            if (type.kind == Kind::List) {
                if (!p.value->is_array())
                    fail(p.at, p.subject.field,
                         p.subject.text() + " wants a list of " + wanted(type.element, true));
                link.list = true;
                for (std::size_t i = 0; i < p.value->size(); ++i)
                    p.tree->items.push_back(linkItem(type.element, type.target, (*p.value)[i],
                                                     p.at[i], p.subject.at(static_cast<int>(i)),
                                                     copy));
            } else {
                p.tree->items.push_back(
                    linkItem(type.kind, type.target, *p.value, p.at, p.subject, copy));
            }
            link.endItem = static_cast<std::uint32_t>(p.tree->items.size());
            p.tree->links.push_back(link);
        }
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
                if (d < '0' || d > '9' || ref.nth > 100000) fail(at, key, wantedText);
                ref.nth = ref.nth * 10 + (d - '0');
            }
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
        bool single = path.find('/') == std::string::npos;
        auto found = [&](const TreeIndex& index, bool inScene, const std::string& where) {
            std::vector<std::int32_t> m = index.match(path);
            if (m.size() > 1)
                fail(at, key,
                     single ? std::to_string(m.size()) + " objects are named " + inQuotes(path) +
                                  " " + where + "; give the path from the root"
                            : inQuotes(path) + " names " + std::to_string(m.size()) + " objects " +
                                  where);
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
        if (first == copy.tree().objects[0].name || (single && copy.hasName(path))) {
            Located l = found(copy, false, inTemplate);
            if (!l.index) missing(inTemplate);
            return l;
        }
        Located l = found(*scene_, true, "in the scene");
        if (!l.index) missing(inTemplate + " or in the scene");
        return l;
    }

    RefTarget targetAt(const Located& where, RefTarget::Select select, std::int32_t step,
                       const TypeInfo* type, int nth) const {
        RefTarget t;
        t.select = select;
        if (where.inScene) {
            t.place = RefTarget::Place::Scene;
            t.scenePath = where.index->path(where.object);
            t.type = type;
            t.nth = nth;
        } else {
            t.place = RefTarget::Place::Copy;
            t.object = where.object;
            t.component = step;
        }
        return t;
    }

    RefTarget reference(const json& v, const At& at, const Subject& subject, std::type_index target,
                        const TreeIndex& copy) {
        using Select = RefTarget::Select;
        if (v.is_null()) return {};
        RefText ref = parseRef(v, at, subject.field,
                               subject.text() +
                                   " wants an object reference: 'path', 'path#Type' or "
                                   "'path#Type[n]'");
        Located where = locate(ref.path, copy, at, subject.field);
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
                if (!wantsObject && !wantsTransform && want && !ref.type->isA(*want))
                    mismatch("a Transform");
                return targetAt(where, Select::Transform, -1, nullptr, 0);
            }
            std::int32_t step = findComponent(where.tree(), where.object, *ref.type, ref.nth);
            if (step < 0)
                fail(at, subject.field,
                     inQuotes(where.index->path(where.object)) + " has no " + ref.type->name +
                         (ref.nth > 0 ? "[" + std::to_string(ref.nth) + "]" : ""));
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
        std::int32_t step = findComponent(where.tree(), where.object, *want, 0);
        if (step < 0)
            fail(at, subject.field,
                 inQuotes(where.index->path(where.object)) + " has no " + want->name);
        return targetAt(where, Select::Component, step, want, 0);
    }

    LinkItem callItem(const json& v, const At& at, const Subject& subject, const TreeIndex& copy) {
        using Select = RefTarget::Select;
        LinkItem item;
        item.call = true;
        if (v.is_null()) return item;
        if (!v.is_object())
            fail(at, subject.field, subject.text() + " wants " + wanted(Kind::Call));
        for (auto& [key, value] : v.items())
            if (key != "target" && key != "operation" && key != "argument")
                fail(at[key], key, "unknown key of a call (target, operation, argument)");
        auto target = v.find("target");
        auto operation = v.find("operation");
        if (target == v.end() || operation == v.end() || !operation->is_string())
            fail(at, subject.field,
                 subject.text() + " wants " + wanted(Kind::Call) +
                     " with a target and an operation");
        item.operation = operation->get<std::string>();
        RefText ref = parseRef(*target, at["target"], "target",
                               "a call's target wants 'path', 'path#Type' or 'path#Type[n]'");
        Located where = locate(ref.path, copy, at["target"], "target");
        const ObjectTree& tree = where.tree();
        const OperationInfo* op = nullptr;
        const std::string path = where.index->path(where.object);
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
                op =
                    tree.components[static_cast<std::size_t>(step)].type->operation(item.operation);
            } else {
                // A plain path: the first component whose class has the operation.
                const ObjectStep& o = tree.objects[static_cast<std::size_t>(where.object)];
                for (std::uint32_t c = o.firstComponent; c < o.endComponent && !op; ++c)
                    if ((op = tree.components[c].type->operation(item.operation)))
                        step = static_cast<std::int32_t>(c);
                if (!op)
                    fail(at["operation"], "operation",
                         inQuotes(path) + " has no component with operation " +
                             inQuotes(item.operation));
                type = tree.components[static_cast<std::size_t>(step)].type;
                nth = ordinalOf(tree, where.object, step, *type);
            }
            item.target = targetAt(where, Select::Component, step, type, nth);
        }
        if (!op)
            fail(at["operation"], "operation",
                 ref.type->name + " has no operation " + inQuotes(item.operation));
        item.argument = argument(*op, v, at);
        return item;
    }

    Value argument(const OperationInfo& op, const json& call, const At& at) {
        auto it = call.find("argument");
        if (it == call.end() || it->is_null()) return Value();
        At here = at["argument"];
        std::string subject = "operation " + inQuotes(op.name);
        switch (op.argument) {
            case Kind::Int: {
                int i = 0;
                if (!readInt(*it, i))
                    fail(here, "argument", subject + " wants an integer argument");
                return Value(i);
            }
            case Kind::Float: {
                float f = 0;
                if (!readFloat(*it, f))
                    fail(here, "argument", subject + " wants a number argument" + rangeNote(*it));
                return Value(f);
            }
            case Kind::Bool:
                if (!it->is_boolean())
                    fail(here, "argument", subject + " wants a boolean argument");
                return Value(it->get<bool>());
            default:
                break;
        }
        fail(here, "argument", subject + " takes no argument");
    }

    const JsonDocument& doc_;
    CompiledScene& out_;
    std::vector<std::unique_ptr<JsonDocument>> templateDocs_;
    std::vector<TemplateSource> templateSources_;
    std::vector<PendingLink> pending_;
    std::map<std::string, std::string> assetKinds_;
    const TreeIndex* scene_ = nullptr;
};

}  // namespace

bool compileScene(const JsonDocument& doc, CompiledScene& out, SceneError& error) {
    try {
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
