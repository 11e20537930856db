#pragma once
// A compiled object tree: the creation steps of a scene or of a template. Classes,
// fields and values are all resolved when the file is parsed, so building a tree only
// creates objects, adds components and assigns ready-made values.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace rl {
class Engine;
class GameObject;
class Transform;
struct TypeInfo;
struct FieldInfo;
}  // namespace rl

namespace rl::scene {

// What one reference points at once the tree is built.
struct RefTarget {
    enum class Place : std::uint8_t {
        None,  // an empty reference
        Copy,  // an object of the tree being built
        Scene  // an object of the scene, found by path when a template is built
    };
    enum class Select : std::uint8_t { Object, Transform, Component };
    Place place = Place::None;
    Select select = Select::Object;
    std::int32_t object = -1;        // Copy: the object's step
    std::int32_t component = -1;     // Copy + Component: the component's step
    std::string scenePath;           // Scene: slash path of the object from its root
    const TypeInfo* type = nullptr;  // Scene + Component: the class wanted...
    int nth = 0;                     // ...and which one of that class on the object
};

struct ObjectStep {
    static constexpr std::uint8_t kPosition = 1, kRotation = 2, kScale = 4;
    std::string name;
    std::string tag;           // "" keeps the default tag
    std::int32_t parent = -1;  // the parent's step; -1: under the parent given to build()
    int layer = 0;
    bool active = true;
    std::uint8_t placed = 0;  // which of position, rotation and scale were given
    Vec3 position;            // local, world units
    float rotation = 0;       // local, degrees about z
    Vec3 scale{1, 1, 1};      // local
    std::uint32_t firstComponent = 0, endComponent = 0;
};

struct ComponentStep {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::uint32_t firstValue = 0, endValue = 0;
};

// A field value that holds no reference, converted at parse time.
struct ValueStep {
    const FieldInfo* field = nullptr;
    Value value;
};

// One reference (or wired call) of a link; a list field has one per element.
struct LinkItem {
    RefTarget target;
    bool call = false;  // a Call: the target, the operation and its argument
    std::string operation;
    Value argument;
};

// A field holding references, set once the whole tree exists.
struct LinkStep {
    std::uint32_t component = 0;
    const FieldInfo* field = nullptr;
    bool list = false;
    std::uint32_t firstItem = 0, endItem = 0;
};

struct ObjectTree {
    std::string label;                // for log lines: "scene 'game'", "template 'Car0'"
    std::vector<ObjectStep> objects;  // parents before their children, in file order
    std::vector<ComponentStep> components;
    std::vector<ValueStep> values;
    std::vector<LinkStep> links;
    std::vector<LinkItem> items;

    // Creates the objects under `parent` inside one BuildScope, sets every field and
    // then the references; the objects wake when the outermost scope closes. Returns
    // the first root object (nullptr for an empty tree).
    GameObject* build(Engine& engine, Transform* parent) const;
};

// A template of a scene file: an object tree copied on demand.
class TreeTemplate final : public Template {
  public:
    using Template::Template;
    GameObject* instantiate(Engine& engine, Transform* parent) const override;
    ObjectTree tree;
};

}  // namespace rl::scene
