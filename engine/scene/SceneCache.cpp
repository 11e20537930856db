/*
 * Saves a compiled scene as bytes and restores it without compiling the scene text again. The
 * encoder writes a header that ties the bytes to the executable, the scene text and the template
 * files, then a checksum and a body of assets, template names, template trees and the scene's own
 * tree. The decoder reads in the same order, so a change on one side needs the same change on the
 * other and a new kFormat. Pointers are stored as names and looked up again, which is why assets
 * and templates are restored before the trees that refer to them. Anything that cannot be written
 * gives an empty string, and anything that does not match gives null.
 */
#include "engine/scene/SceneCache.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/core/AssetKinds.h"
#include "engine/core/ByteStream.h"
#include "engine/core/Registry.h"
#include "engine/core/TextFile.h"

namespace rl::scene {

namespace {

// Bumped whenever the layout below changes.
constexpr std::uint32_t kFormat = 2;
// Eight characters with no terminating zero, so sizeof is exactly the number of bytes written and
// compared.
constexpr char kMagic[8] = {'R', 'L', 'S', 'C', 'E', 'N', 'E', '\n'};
// Lists of lists nest no deeper in any scene the compiler accepts.
constexpr int kMaxValueDepth = 8;

// How an asset of the scene's own is kept: as its kind made it, or as its description.
enum class AssetForm : std::uint8_t { Described, Made };

// The numeric values are stored in the cache, from None as 0 to List as 9. Inserting or reordering
// an entry changes the meaning of existing bytes and calls for a new kFormat.
enum class Tag : std::uint8_t { None, Bool, Int, Float, String, Vec2, Vec3, Color, Asset, List };

// The build that writes and reads the cache: the executable file as it is on disk (any
// rebuild or upgrade changes it), and the layout of the values it writes.
std::string buildIdentity() {
    // Worked out on the first call and kept for the life of the process. If the executable cannot
    // be examined it is empty, which makes encodeScene() write nothing and decodeScene() accept
    // nothing.
    static const std::string identity = [] {
        struct stat info {};
        if (::stat("/proc/self/exe", &info) != 0) return std::string();
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
               std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(sizeof(Value)) + ":" +
               std::to_string(sizeof(void*));
    }();
    return identity;
}

// ---- writing ---------------------------------------------------------------------------

class Encoder {
  public:
    // Keeps a reference to the scene, which must outlive the encoder; asset pointers are matched
    // against its maps.
    explicit Encoder(const CompiledScene& scene) : scene_(scene) {}

    // Appends a tag and then the content. On false the bytes already appended stay in w, so the
    // whole output must be dropped, as encodeScene() does. The outermost value is at depth 0 and
    // the items of a list one deeper: items at depth 8 are still written, items at depth 9 fail.
    bool value(const Value& v, int depth = 0) {
        if (depth > kMaxValueDepth) return false;
        return std::visit(
            [&](const auto& x) -> bool {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    w.put(Tag::None);
                } else if constexpr (std::is_same_v<T, bool>) {
                    w.put(Tag::Bool);
                    w.put<std::uint8_t>(x ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int>) {
                    w.put(Tag::Int);
                    w.put(x);
                } else if constexpr (std::is_same_v<T, float>) {
                    w.put(Tag::Float);
                    w.put(x);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    w.put(Tag::String);
                    w.put(std::string_view(x));
                } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                     std::is_same_v<T, Color>) {
                    w.put(std::is_same_v<T, Vec2>   ? Tag::Vec2
                          : std::is_same_v<T, Vec3> ? Tag::Vec3
                                                    : Tag::Color);
                    w.put(x);
                } else if constexpr (std::is_same_v<T, const Asset*>) {
                    return asset(x);
                } else if constexpr (std::is_same_v<T, ValueList>) {
                    w.put(Tag::List);
                    // The count goes before the items, since the reader sizes its list from it and
                    // then reads that many values.
                    w.count(x.size());
                    for (const Value& item : x)
                        if (!value(item, depth + 1)) return false;
                } else {
                    return false;  // a live object: never in a compiled scene
                }
                return true;
            },
            v.data);
    }

    // An asset of the scene's own as made, when its kind keeps them so, or as its
    // description, made again on reading by the code that made it.
    bool madeAsset(const std::string& name, const nlohmann::json& description) {
        // The name is read back by decodeScene() itself, before it calls readAsset() for what
        // follows.
        w.put(std::string_view(name));
        const auto made = scene_.assets.find(name);
        if (made == scene_.assets.end()) return false;
        const auto kind = description.find("kind");
        // A description without a "kind", or with one that is not a string, has no byte form to
        // look up and is kept as a description.
        const AssetBytes* bytes = kind != description.end() && kind->is_string()
                                      ? findAssetBytes(kind->get_ref<const std::string&>())
                                      : nullptr;
        // The kind writes into a buffer of its own, so if it declines, nothing half written is
        // left in w and the description can follow instead.
        ByteWriter kept;
        if (bytes && bytes->write(*made->second, kept)) {
            w.put(AssetForm::Made);
            w.put(std::string_view(kind->get_ref<const std::string&>()));
            w.put(std::string_view(kept.out));
            return true;
        }
        w.put(AssetForm::Described);
        std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(description);
        w.put(std::string_view(reinterpret_cast<const char*>(cbor.data()), cbor.size()));
        return true;
    }

    // The five lists go out in an order the reader depends on: components come before values and
    // links, because a field name can only be looked up once the class of its component is known.
    bool tree(const ObjectTree& t) {
        w.put(std::string_view(t.label));
        w.count(t.objects.size());
        for (const ObjectStep& o : t.objects) {
            w.put(std::string_view(o.name));
            w.put(std::string_view(o.tag));
            w.put(o.parent);
            w.put(o.layer);
            w.put<std::uint8_t>(o.active ? 1 : 0);
            w.put(o.placed);
            w.put(o.position);
            w.put(o.rotation);
            w.put(o.scale);
            w.put(o.firstComponent);
            w.put(o.endComponent);
        }
        w.count(t.components.size());
        // Values do not know their component; only the components' ranges say it, so the ranges
        // are turned round here. If component 0 has values 0 to 2 and component 1 has 2 to 3, ends
        // excluded, owner becomes 0, 0, 1. UINT32_MAX marks a value no component claims, and where
        // ranges overlap the first component keeps the value.
        std::vector<std::uint32_t> owner(t.values.size(), UINT32_MAX);
        for (std::size_t c = 0; c < t.components.size(); ++c) {
            const ComponentStep& part = t.components[c];
            // The class goes out by name because a TypeInfo pointer means nothing in another run;
            // the reader asks the registry for it.
            w.put(std::string_view(part.type->name));
            w.put<std::uint8_t>(part.enabled ? 1 : 0);
            w.put(part.firstValue);
            w.put(part.endValue);
            for (std::uint32_t v = part.firstValue; v < part.endValue && v < owner.size(); ++v)
                if (owner[v] == UINT32_MAX) owner[v] = static_cast<std::uint32_t>(c);
        }
        w.count(t.values.size());
        for (std::size_t v = 0; v < t.values.size(); ++v) {
            // A field is found again by its name on the class of the component it sets.
            if (owner[v] == UINT32_MAX) return false;
            w.put(owner[v]);
            w.put(std::string_view(t.values[v].field->name));
            if (!value(t.values[v].value)) return false;
        }
        w.count(t.links.size());
        for (const LinkStep& link : t.links) {
            w.put(link.component);
            // The field is looked up by this name on the class of link.component, so the component
            // number has to be written first.
            w.put(std::string_view(link.field->name));
            w.put<std::uint8_t>(link.list ? 1 : 0);
            w.put(link.firstItem);
            w.put(link.endItem);
        }
        w.count(t.items.size());
        for (const LinkItem& item : t.items) {
            const RefTarget& r = item.target;
            w.put(r.place);
            w.put(r.select);
            w.put(r.object);
            w.put(r.component);
            w.put(std::string_view(r.scenePath));
            // An empty name stands for no type, which is normal for targets that need none; the
            // reader treats only a non-empty unknown name as an error.
            w.put(std::string_view(r.type ? r.type->name : std::string()));
            w.put(r.nth);
            w.put<std::uint8_t>(item.call ? 1 : 0);
            w.put(std::string_view(item.operation));
            if (!value(item.argument)) return false;
        }
        return true;
    }

    ByteWriter w;

  private:
    // An asset by its name, with whether it is one of the scene's templates.
    bool asset(const Asset* a) {
        w.put(Tag::Asset);
        // A null asset is not representable: the encode fails rather than storing a name that
        // could not be found.
        if (!a) return false;
        // The name alone is not enough. The pointer must match too, so an asset from elsewhere
        // that shares a name with one of the scene's is not stored as if it were that one.
        if (auto it = scene_.assets.find(a->name()); it != scene_.assets.end() && it->second == a) {
            w.put<std::uint8_t>(0);
        } else if (auto t = scene_.templates.find(a->name());
                   t != scene_.templates.end() && static_cast<const Asset*>(t->second) == a) {
            w.put<std::uint8_t>(1);
        } else {
            return false;
        }
        w.put(std::string_view(a->name()));
        return true;
    }

    const CompiledScene& scene_;
};

// ---- reading ---------------------------------------------------------------------------

class Decoder {
  public:
    Decoder(ByteReader& r, CompiledScene& scene) : r_(r), scene_(scene) {}

    // Mirror of Encoder::value(). Failure is recorded in r_.ok and an empty value returned, so
    // callers must look at ok before using the result. Once ok is false, further calls return at
    // once without reading.
    Value value(int depth = 0) {
        if (depth > kMaxValueDepth) r_.ok = false;
        if (!r_.ok) return {};
        // The byte is cast without a check; a number that is no Tag matches no case and reaches
        // the failure after the switch.
        switch (static_cast<Tag>(r_.get<std::uint8_t>())) {
            case Tag::None:
                return {};
            case Tag::Bool:
                return Value(r_.get<std::uint8_t>() != 0);
            case Tag::Int:
                return Value(r_.get<int>());
            case Tag::Float:
                return Value(r_.get<float>());
            case Tag::String:
                return Value(r_.text());
            case Tag::Vec2:
                return Value(r_.get<Vec2>());
            case Tag::Vec3:
                return Value(r_.get<Vec3>());
            case Tag::Color:
                return Value(r_.get<Color>());
            case Tag::Asset: {
                // The same flag Encoder::asset() writes: 0 looks among the assets, 1 among the
                // templates. Both maps must be filled before a value is read, or a valid name
                // would fail here.
                const bool isTemplate = r_.get<std::uint8_t>() != 0;
                const std::string name = r_.text();
                const Asset* found = nullptr;
                if (isTemplate) {
                    if (auto it = scene_.templates.find(name); it != scene_.templates.end())
                        found = it->second;
                } else if (auto it = scene_.assets.find(name); it != scene_.assets.end()) {
                    found = it->second;
                }
                if (!found) r_.ok = false;
                return Value(found);
            }
            case Tag::List: {
                ValueList list(r_.count(1));
                // Items are read one level deeper, so nesting past kMaxValueDepth stops the read
                // instead of recursing further.
                for (Value& item : list) item = value(depth + 1);
                return Value(std::move(list));
            }
        }
        r_.ok = false;
        return {};
    }

    // Reads a tree and checks that every index in it points inside it, as the builder
    // takes for granted.
    bool tree(ObjectTree& t) {
        t.label = r_.text();
        t.objects.resize(r_.count(8));
        // The loop stops at the first failure; the entries left at their defaults do no harm
        // because the tree is then rejected as a whole.
        for (std::size_t i = 0; i < t.objects.size() && r_.ok; ++i) {
            ObjectStep& o = t.objects[i];
            o.name = r_.text();
            o.tag = r_.text();
            o.parent = r_.get<std::int32_t>();
            o.layer = r_.get<int>();
            o.active = r_.get<std::uint8_t>() != 0;
            o.placed = r_.get<std::uint8_t>();
            o.position = r_.get<Vec3>();
            o.rotation = r_.get<float>();
            o.scale = r_.get<Vec3>();
            o.firstComponent = r_.get<std::uint32_t>();
            o.endComponent = r_.get<std::uint32_t>();
            // A parent must be an earlier object or -1: object 3 may have -1, 0, 1 or 2, and
            // object 0 only -1. ObjectTree::build() relies on this, as it takes the parent's
            // transform while creating the child.
            if (o.parent < -1 || o.parent >= static_cast<std::int32_t>(i)) r_.ok = false;
        }
        t.components.resize(r_.count(13));
        for (ComponentStep& part : t.components) {
            if (!r_.ok) break;
            part.type = registry().find(r_.text());
            part.enabled = r_.get<std::uint8_t>() != 0;
            part.firstValue = r_.get<std::uint32_t>();
            part.endValue = r_.get<std::uint32_t>();
            // A class that is no longer registered, or that has no create function, fails here
            // because build() calls create without testing it.
            if (!part.type || !part.type->create) r_.ok = false;
        }
        t.values.resize(r_.count(9));
        for (ValueStep& step : t.values) {
            if (!r_.ok) break;
            const auto component = r_.get<std::uint32_t>();
            // Components are complete by now, so the stored number leads to a class and the name
            // to its field.
            step.field = field(t, component, r_.text());
            step.value = value();
        }
        t.links.resize(r_.count(17));
        for (LinkStep& link : t.links) {
            if (!r_.ok) break;
            link.component = r_.get<std::uint32_t>();
            link.field = field(t, link.component, r_.text());
            link.list = r_.get<std::uint8_t>() != 0;
            link.firstItem = r_.get<std::uint32_t>();
            link.endItem = r_.get<std::uint32_t>();
        }
        t.items.resize(r_.count(24));
        for (LinkItem& item : t.items) {
            if (!r_.ok) break;
            RefTarget& target = item.target;
            // The two enums are taken as raw bytes and may hold numbers that name no enumerator;
            // indicesHold() rejects those afterwards.
            target.place = r_.get<RefTarget::Place>();
            target.select = r_.get<RefTarget::Select>();
            target.object = r_.get<std::int32_t>();
            target.component = r_.get<std::int32_t>();
            target.scenePath = r_.text();
            const std::string typeName = r_.text();
            target.type = typeName.empty() ? nullptr : registry().find(typeName);
            target.nth = r_.get<int>();
            item.call = r_.get<std::uint8_t>() != 0;
            item.operation = r_.text();
            item.argument = value();
            // An unknown class must not pass for an absent one, as both leave target.type null.
            if (!typeName.empty() && !target.type) r_.ok = false;
        }
        // The ranges can only be checked now, because each points into a list that is read later
        // than its owner.
        return r_.ok && indicesHold(t);
    }

  private:
    // Also serves as the bounds check of a component number: one past the end gives no type, hence
    // no field, and the read fails. That is why indicesHold() does not test link.component again.
    const FieldInfo* field(const ObjectTree& t, std::uint32_t component, const std::string& name) {
        const TypeInfo* type =
            component < t.components.size() ? t.components[component].type : nullptr;
        const FieldInfo* found = type ? type->field(name) : nullptr;
        if (!found) r_.ok = false;
        return found;
    }

    // Run on a fully read tree; parents and component numbers of links were checked during
    // reading. What is left are the ranges and the reference targets that build() uses as plain
    // indices.
    static bool indicesHold(const ObjectTree& t) {
        // Ranges exclude their end and may be empty: with 5 entries, 2 to 5 and 5 to 5 hold, while
        // 4 to 6 does not.
        auto within = [](std::uint32_t first, std::uint32_t end, std::size_t size) {
            return first <= end && end <= size;
        };
        for (const ObjectStep& o : t.objects)
            if (!within(o.firstComponent, o.endComponent, t.components.size())) return false;
        for (const ComponentStep& c : t.components)
            if (!within(c.firstValue, c.endValue, t.values.size())) return false;
        // A list may have no items, but a single reference needs one, since build() reads its
        // first item unconditionally.
        for (const LinkStep& link : t.links)
            if (!within(link.firstItem, link.endItem, t.items.size()) ||
                (!link.list && link.firstItem == link.endItem))
                return false;
        const auto objects = static_cast<std::int32_t>(t.objects.size());
        const auto components = static_cast<std::int32_t>(t.components.size());
        for (const LinkItem& item : t.items) {
            const RefTarget& r = item.target;
            // Scene and Component are the last enumerators, so anything above them is not a known
            // choice. One added after them must be reflected here.
            if (r.place > RefTarget::Place::Scene || r.select > RefTarget::Select::Component)
                return false;
            // The object number is required for each Copy target, even when a component is
            // selected; the component number matters only in that case.
            if (r.place == RefTarget::Place::Copy &&
                (r.object < 0 || r.object >= objects ||
                 (r.select == RefTarget::Select::Component &&
                  (r.component < 0 || r.component >= components))))
                return false;
            // select() dereferences the type for a component found by path, so it must be present.
            if (r.place == RefTarget::Place::Scene && r.select == RefTarget::Select::Component &&
                !r.type)
                return false;
        }
        return true;
    }

    ByteReader& r_;
    CompiledScene& scene_;
};

// The header: what the cache was made from and by.
struct Header {
    // Compared with buildIdentity() on reading, so a cache written by another executable is
    // refused.
    std::string build;
    // Hash of the scene's text at the time of writing; an edited text no longer matches.
    std::uint64_t sceneHash = 0;
    // Each file's path and the hash of its text, checked again by unchanged().
    std::vector<SourceFile> templateFiles;
};

// decodeScene() reads these fields back in this order. The magic goes in raw, without a length, so
// it can be compared before anything is parsed.
void writeHeader(ByteWriter& w, const Header& h) {
    w.out.append(kMagic, sizeof kMagic);
    w.put(kFormat);
    w.put(std::string_view(h.build));
    w.put(h.sceneHash);
    w.count(h.templateFiles.size());
    for (const SourceFile& file : h.templateFiles) {
        w.put(std::string_view(file.path));
        w.put(file.hash);
    }
}

// Whether the template files are still as they were hashed.
bool unchanged(const std::vector<SourceFile>& files) {
    // Each file is read and hashed again. One that cannot be read counts as changed, and an empty
    // list as unchanged.
    for (const SourceFile& file : files) {
        std::string text, problem;
        if (!readInputFile(file.path, text, problem) || textHash(text) != file.hash) return false;
    }
    return true;
}

// An asset as madeAsset() wrote it: made again from its bytes into `made`, or its
// description into `description` (made once every asset is read, as it may be drawn from
// others); false when the bytes do not hold one.
bool readAsset(ByteReader& r, const std::string& name, std::unique_ptr<Asset>& made,
               nlohmann::json& description) {
    const auto form = r.get<AssetForm>();
    if (form == AssetForm::Made) {
        // The first view is the kind and the second the content. The content gets a reader of its
        // own, which keeps the kind's code from reading on into the next asset.
        const AssetBytes* bytes = findAssetBytes(r.view());
        ByteReader kept(r.view());
        if (!r.ok || !bytes) return false;
        made = bytes->read(name, kept);
        // Both conditions count: the kind must have made an asset, and its reader must report that
        // it is done.
        return made && kept.done();
    }
    const std::string_view cbor = r.view();
    // Checked before parsing: a failed read or an unknown form leaves nothing to interpret. `made`
    // stays null on this path, which is how the caller tells the two forms apart.
    if (!r.ok || form != AssetForm::Described) return false;
    // The last two arguments ask for the whole input to be used and for no exceptions: malformed
    // bytes give a discarded value, tested below.
    description = nlohmann::json::from_cbor(cbor, true, false);
    return !description.is_discarded();
}

}  // namespace

std::uint64_t textHash(std::string_view text) {
    // Eight bytes a step, each step a bijection of the state: a change confined to one
    // eight-byte word always changes the hash.
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    // The length is part of the start value because the tail is padded with zeros; without it a
    // text and the same text plus a zero byte could hash alike.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ text.size();
    auto step = [&](std::uint64_t word) {
        // The multiplier is odd, so the product modulo 2^64 can be undone, and so can the shift
        // and xor below; no two states merge in a step.
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        // Copied rather than read through a cast pointer, as the text need not be aligned. The
        // word takes the machine's byte order.
        std::memcpy(&word, text.data() + at, 8);
        step(word);
    }
    std::uint64_t last = 0;
    // The remaining 0 to 7 bytes, padded with zeros: 11 bytes make one full word and a tail of 3.
    // The test also avoids copying from an empty view, whose pointer may be null.
    if (at < text.size()) std::memcpy(&last, text.data() + at, text.size() - at);
    step(last);
    return hash;
}

// Returns the complete cache, or an empty string if any part cannot be represented; no partial
// result gets out. `doc` must be the document `compiled` came from, as asset descriptions are
// taken from it.
std::string encodeScene(const JsonDocument& doc, const CompiledScene& compiled,
                        std::string_view sceneText) {
    const std::string build = buildIdentity();
    if (build.empty()) return "";
    Encoder e(compiled);
    // Assets as their descriptions, made again on reading by the code that made them.
    const auto assets = doc.root.find("assets");
    const std::size_t described = assets == doc.root.end() ? 0 : assets->size();
    // With differing counts some asset would have no description to be restored from, or some
    // description no asset, so nothing is written.
    if (described != compiled.assets.size()) return "";
    e.w.count(described);
    if (described)
        for (const auto& [name, description] : assets->items())
            if (!e.madeAsset(name, description)) return "";
    e.w.count(compiled.templates.size());
    // Names come first as a block, so the reader can create every template before it meets a value
    // that refers to one, even when two templates name each other.
    for (const auto& [name, made] : compiled.templates) e.w.put(std::string_view(name));
    // The trees follow in the same order as the names, since the map does not change in between.
    // The reader pairs them by position alone.
    for (const auto& [name, made] : compiled.templates)
        if (!e.tree(made->tree)) return "";
    if (!e.tree(compiled.objects)) return "";

    ByteWriter out;
    writeHeader(out, {build, textHash(sceneText), compiled.templateFiles});
    // The checksum stands just before the body and covers the body, not the header, whose fields
    // are compared one by one.
    out.put(textHash(e.w.out));
    out.out += e.w.out;
    return out.out;
}

// Null means the cache does not fit and the scene has to be compiled from its text. The checks run
// from cheap to costly: magic, format, build and scene text first, then the checksum over the
// body, and last the template files, which must be read from disk.
std::unique_ptr<CompiledScene> decodeScene(std::string_view bytes, std::string_view sceneText) {
    if (bytes.size() < sizeof kMagic ||
        bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        return nullptr;
    ByteReader r(bytes.substr(sizeof kMagic));
    if (r.get<std::uint32_t>() != kFormat) return nullptr;
    const std::string build = r.text();
    // An empty identity is refused on its own account: if the executable could not be examined,
    // two empty strings would otherwise compare equal.
    if (!r.ok || build.empty() || build != buildIdentity()) return nullptr;
    if (r.get<std::uint64_t>() != textHash(sceneText)) return nullptr;
    auto compiled = std::make_unique<CompiledScene>();
    compiled->templateFiles.resize(r.count(12));
    for (SourceFile& file : compiled->templateFiles) {
        file.path = r.text();
        file.hash = r.get<std::uint64_t>();
    }
    const auto checksum = r.get<std::uint64_t>();
    // The checksum is compared before the body is interpreted, so damaged bytes are normally
    // turned away before any asset is made from them.
    if (!r.ok || checksum != textHash(r.rest()) || !unchanged(compiled->templateFiles))
        return nullptr;

    const std::uint32_t assets = r.count(9);
    std::vector<nlohmann::json> descriptions;
    // `described` keeps pointers into this vector, so it must not reallocate while it grows. There
    // is at most one description per asset, so room for `assets` entries is enough.
    descriptions.reserve(assets);
    AssetDescriptions described;
    for (std::uint32_t i = 0; i < assets && r.ok; ++i) {
        std::string name = r.text();
        std::unique_ptr<Asset> made;
        nlohmann::json description;
        if (!readAsset(r, name, made, description)) return nullptr;
        if (!made) {
            // Set aside instead of made at once; makeAssets() builds these after the loop.
            descriptions.push_back(std::move(description));
            described.push_back({std::move(name), &descriptions.back()});
            continue;
        }
        // The map holds a plain pointer and `owned` the ownership. The pointer is taken before the
        // move and stays valid, because moving a unique_ptr does not move the asset.
        compiled->assets[name] = made.get();
        compiled->owned.push_back(std::move(made));
    }
    // Those kept as descriptions once the rest are made: a picture may be drawn from them.
    if (!r.ok || !makeAssets(described, *compiled, [](std::size_t, const std::string&) {}))
        return nullptr;
    // Every template exists before any tree is read: values name them.
    std::vector<TreeTemplate*> templates(r.count(4));
    // Slots keep the stored order for pairing with the trees below. If reading fails midway the
    // remaining slots stay null, and the later loop tests r.ok before it touches one.
    for (TreeTemplate*& slot : templates) {
        if (!r.ok) break;
        auto made = std::make_unique<TreeTemplate>(r.text());
        slot = made.get();
        compiled->templates[made->name()] = made.get();
        compiled->owned.push_back(std::move(made));
    }
    // Created here because it looks names up in `compiled`, whose assets and templates are
    // complete from this point.
    Decoder d(r, *compiled);
    for (TreeTemplate* made : templates)
        if (!r.ok || !d.tree(made->tree)) return nullptr;
    // The scene's own tree comes last and the reader must then be done; bytes left over mean the
    // layout was not what was expected.
    if (!d.tree(compiled->objects) || !r.done()) return nullptr;
    return compiled;
}

}  // namespace rl::scene
