/*
 * Keeps one TypeInfo per C++ type and answers lookups by name, by type_index or from a live
 * object. The id map owns the records through unique_ptr, so the raw pointers in the name map, the
 * ordered list and the base links stay valid as the maps grow. castToComponent builds on these
 * lookups to turn an object reference into the component a field wants.
 */
#include "engine/core/Registry.h"

#include "engine/core/GameObject.h"

namespace rl {

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    // Goes from the class up to its bases, so a field here hides a base's field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& op : t->operations)
            if (op.name == operationName) return &op;
    return nullptr;
}

TypeInfo& TypeRegistry::entry(std::type_index id, std::string name) {
    auto it = byId_.find(id);
    // A type already known keeps its first name; the one passed now is ignored.
    if (it != byId_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->id = id;
    TypeInfo* raw = info.get();
    byId_.emplace(id, std::move(info));
    byName_[std::move(name)] = raw;
    ordered_.push_back(raw);
    byNameAddress_.clear();  // it may remember this class as unknown
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index id) const {
    // Hashing a type_index hashes the whole mangled name, and every new behaviour asks
    // for its class; remember the answers by the name's address, which costs nothing
    // to hash (one type may have several addresses, each maps to the same entry).
    auto known = byNameAddress_.find(id.name());
    if (known != byNameAddress_.end()) return known->second;
    auto it = byId_.find(id);
    const TypeInfo* found = it == byId_.end() ? nullptr : it->second.get();
    byNameAddress_.emplace(id.name(), found);
    return found;
}

const TypeInfo* TypeRegistry::typeOf(const Object& object) const {
    // typeid gives the dynamic type and only that exact type is looked up, so an unregistered
    // subclass yields null even when its base is registered.
    return find(typeid(object));
}

TypeRegistry& registry() {
    static TypeRegistry instance;
    return instance;
}

namespace detail {

Object* castToComponent(Object* object, std::type_index wanted) {
    if (!object) return nullptr;
    auto* asObject = dynamic_cast<GameObject*>(object);
    auto* asComponent = dynamic_cast<Component*>(object);
    if (wanted == typeid(GameObject)) return asComponent ? &asComponent->gameObject() : object;
    GameObject* owner = asObject ? asObject : (asComponent ? &asComponent->gameObject() : nullptr);
    if (!owner) return object;
    if (wanted == typeid(Transform)) return &owner->transform();
    if (asComponent) {
        const TypeInfo* have = registry().typeOf(*asComponent);
        const TypeInfo* want = registry().find(wanted);
        // A component that already fits is returned itself, before the search below could pick a
        // sibling of the same class.
        if (have && want && have->isA(*want)) return object;
    }
    const TypeInfo* want = registry().find(wanted);
    if (!want) return object;
    // The first match in component order wins, derived classes included.
    for (auto& c : owner->components()) {
        const TypeInfo* have = registry().typeOf(*c);
        if (have && have->isA(*want)) return c.get();
    }
    // With no match the original object goes back, and the dynamic_cast in FieldTraits<Ref<T>>
    // then rejects it.
    return object;
}

}  // namespace detail
}  // namespace rl
