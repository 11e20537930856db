#pragma once
// The type registry: every class the scene, the buttons, delayed calls and the driver
// reach by name registers its fields (by member or class-wide) and its operations here.
// One mechanism, several users.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Call.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace rl {

class Component;
class GameObject;

enum class Kind {
    None,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    AssetRef,
    Call,
    List
};

struct FieldType {
    Kind kind = Kind::None;
    // For ObjectRef and AssetRef: the class referred to (GameObject, a component class,
    // an asset class). For List: the element's kind and target.
    std::type_index target = typeid(void);
    Kind element = Kind::None;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    bool classWide = false;  // a static field: `get`/`set` ignore the object
    bool writable = true;
    std::function<Value(Object*)> get;
    // Returns false when the value does not fit the field's type; the field is unchanged.
    std::function<bool(Object*, const Value&)> set;
};

struct OperationInfo {
    std::string name;
    Kind argument = Kind::None;  // None, Int, Bool or Float
    std::function<void(Object*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index id = typeid(void);
    const TypeInfo* base = nullptr;
    int executionOrder = 0;  // lower runs first
    // Adds a new instance of this component class to an object; empty for abstract classes.
    std::function<Component*(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::string instanceField;  // the class-wide field holding the live instance, if any

    bool isA(const TypeInfo& other) const;
    // Looks in this class, then its bases.
    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
};

// ---- conversion between C++ field types and Values ----------------------------------

template <class T>
class Ref;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

// Turns an object reference into the wanted class: the object itself, or, when a
// component class is wanted and a game object given, that object's component.
Object* castToComponent(Object* object, std::type_index wanted);
}  // namespace detail

template <class T>
struct FieldTraits;

#define RL_PLAIN_TRAITS(Type, KindValue)                         \
    template <>                                                  \
    struct FieldTraits<Type> {                                   \
        static FieldType type() { return {KindValue}; }          \
        static Value toValue(const Type& v) { return Value(v); } \
        static bool fromValue(const Value& v, Type& out) {       \
            if (auto* p = v.as<Type>()) {                        \
                out = *p;                                        \
                return true;                                     \
            }                                                    \
            return false;                                        \
        }                                                        \
    };
RL_PLAIN_TRAITS(bool, Kind::Bool)
RL_PLAIN_TRAITS(std::string, Kind::String)
RL_PLAIN_TRAITS(Vec2, Kind::Vec2)
RL_PLAIN_TRAITS(Color, Kind::Color)
#undef RL_PLAIN_TRAITS

template <>
struct FieldTraits<int> {
    static FieldType type() { return {Kind::Int}; }
    static Value toValue(int v) { return Value(v); }
    static bool fromValue(const Value& v, int& out) { return v.toInt(out); }
};
template <>
struct FieldTraits<float> {
    static FieldType type() { return {Kind::Float}; }
    static Value toValue(float v) { return Value(v); }
    static bool fromValue(const Value& v, float& out) { return v.toFloat(out); }
};
template <>
struct FieldTraits<Vec3> {
    static FieldType type() { return {Kind::Vec3}; }
    static Value toValue(Vec3 v) { return Value(v); }
    static bool fromValue(const Value& v, Vec3& out) {
        if (auto* p = v.as<Vec3>()) return out = *p, true;
        if (auto* p = v.as<Vec2>()) return out = {p->x, p->y, 0}, true;
        return false;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType type() { return {Kind::ObjectRef, typeid(T)}; }
    static Value toValue(const Ref<T>& v) { return Value(static_cast<Object*>(v.get())); }
    static bool fromValue(const Value& v, Ref<T>& out) {
        if (v.empty()) return out.reset(), true;
        auto* object = v.as<Object*>();
        if (!object) return false;
        if (!*object) return out.reset(), true;
        T* typed = dynamic_cast<T*>(detail::castToComponent(*object, typeid(T)));
        if (!typed) return false;
        out.reset(typed);
        return true;
    }
};

template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldTraits<const T*> {
    static FieldType type() { return {Kind::AssetRef, typeid(T)}; }
    static Value toValue(const T* v) { return Value(static_cast<const Asset*>(v)); }
    static bool fromValue(const Value& v, const T*& out) {
        if (v.empty()) return out = nullptr, true;
        auto* asset = v.as<const Asset*>();
        if (!asset) return false;
        if (!*asset) return out = nullptr, true;
        auto* typed = dynamic_cast<const T*>(*asset);
        if (!typed) return false;
        out = typed;
        return true;
    }
};

// A wired call: the value is a list [target object, operation name, argument].
template <>
struct FieldTraits<Call> {
    static FieldType type() { return {Kind::Call}; }
    static Value toValue(const Call& c) {
        return Value(ValueList{Value(c.target.get()), Value(c.operation), c.argument});
    }
    static bool fromValue(const Value& v, Call& out) {
        auto* list = v.as<ValueList>();
        if (!list || list->size() != 3) return false;
        auto* target = (*list)[0].as<Object*>();
        auto* operation = (*list)[1].as<std::string>();
        if (!target || !operation) return false;
        out.target.reset(*target);
        out.operation = *operation;
        out.argument = (*list)[2];
        return true;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType element = FieldTraits<E>::type();
        return {Kind::List, element.target, element.kind};
    }
    static Value toValue(const std::vector<E>& v) {
        ValueList list;
        list.reserve(v.size());
        for (const E& e : v) list.push_back(FieldTraits<E>::toValue(e));
        return Value(std::move(list));
    }
    static bool fromValue(const Value& v, std::vector<E>& out) {
        auto* list = v.as<ValueList>();
        if (!list) return false;
        std::vector<E> result;
        result.reserve(list->size());
        for (const Value& item : *list) {
            E element{};  // by value, so lists of bool (bit references) read too
            if (!FieldTraits<E>::fromValue(item, element)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    }
};

// ---- registration --------------------------------------------------------------------

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Registering a class again (tests do, in every SetUp) adds nothing twice, so the
    // FieldInfo and OperationInfo entries that parsed scenes point to stay put.

    // A field of every instance (declared in the class or one of its bases).
    template <class F, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, F B::*member) {
        if (hasField(name)) return *this;
        FieldInfo f{std::move(name), FieldTraits<F>::type()};
        f.get = [member](Object* o) {
            return FieldTraits<F>::toValue(static_cast<T*>(o)->*member);
        };
        f.set = [member](Object* o, const Value& v) {
            return FieldTraits<F>::fromValue(v, static_cast<T*>(o)->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide (static) field.
    template <class F>
    TypeBuilder& classField(std::string name, F* variable) {
        if (hasField(name)) return *this;
        FieldInfo f{std::move(name), FieldTraits<F>::type(), true};
        f.get = [variable](Object*) { return FieldTraits<F>::toValue(*variable); };
        f.set = [variable](Object*, const Value& v) {
            return FieldTraits<F>::fromValue(v, *variable);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The class-wide field that holds the live instance (FollowCamera.instance).
    template <class F>
    TypeBuilder& instance(std::string name, F* variable) {
        info_.instanceField = name;
        return classField(std::move(name), variable);
    }

    // A property computed by functions; without a setter it is read-only.
    template <class F>
    TypeBuilder& property(std::string name, std::function<F(T&)> getter,
                          std::function<void(T&, const F&)> setter = {}) {
        if (hasField(name)) return *this;
        FieldInfo f{std::move(name), FieldTraits<F>::type()};
        f.writable = static_cast<bool>(setter);
        f.get = [getter](Object* o) {
            return FieldTraits<F>::toValue(getter(*static_cast<T*>(o)));
        };
        f.set = [setter](Object* o, const Value& v) {
            F value{};
            if (!setter || !FieldTraits<F>::fromValue(v, value)) return false;
            setter(*static_cast<T*>(o), value);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation without argument, or with one int, bool or float; results are dropped.
    template <class R, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& operation(std::string name, R (B::*method)()) {
        if (hasOperation(name)) return *this;
        info_.operations.push_back({std::move(name), Kind::None, [method](Object* o, const Value&) {
                                        (static_cast<T*>(o)->*method)();
                                    }});
        return *this;
    }
    template <class R, class B, class A>
    requires std::is_base_of_v<B, T> TypeBuilder& operation(std::string name, R (B::*method)(A)) {
        static_assert(std::is_same_v<A, int> || std::is_same_v<A, bool> || std::is_same_v<A, float>,
                      "operations take no argument or one int, bool or float");
        if (hasOperation(name)) return *this;
        info_.operations.push_back(
            {std::move(name), FieldTraits<A>::type().kind, [method](Object* o, const Value& v) {
                 A arg{};
                 FieldTraits<A>::fromValue(v, arg);
                 (static_cast<T*>(o)->*method)(arg);
             }});
        return *this;
    }

    TypeBuilder& order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

  private:
    bool hasField(const std::string& name) const {
        for (const FieldInfo& f : info_.fields)
            if (f.name == name) return true;
        return false;
    }
    bool hasOperation(const std::string& name) const {
        for (const OperationInfo& op : info_.operations)
            if (op.name == name) return true;
        return false;
    }
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    // Registers class T (a Component or Asset subclass) under `name`, derived from `Base`
    // (which must be registered first, or void). Registering the same class again returns
    // the existing entry's builder, so registration functions may run more than once.
    template <class T, class Base = void>
    TypeBuilder<T> add(std::string name) {
        TypeInfo& info = entry(typeid(T), std::move(name));
        if constexpr (!std::is_void_v<Base>) info.base = find(typeid(Base));
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            info.create = [](GameObject& object) -> Component* {
                return addComponentTo<T>(object);
            };
        return TypeBuilder<T>(info);
    }
    bool has(std::type_index id) const { return byId_.count(id) != 0; }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index id) const;
    // The registered class of a live object (its most derived registered class).
    const TypeInfo* typeOf(const Object& object) const;
    const std::vector<const TypeInfo*>& all() const { return ordered_; }

  private:
    template <class T>
    static Component* addComponentTo(GameObject& object);
    TypeInfo& entry(std::type_index id, std::string name);

    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byId_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::vector<const TypeInfo*> ordered_;
    // find(type_index) answers by the address of the type's name (main thread only).
    mutable std::unordered_map<const char*, const TypeInfo*> byNameAddress_;
};

// The one registry of the process.
TypeRegistry& registry();

// ---- calling each class's bind ------------------------------------------------------

class Behaviour;

namespace detail {
template <auto Function>
struct BindOf {};
// True when T's `bind` is the one it inherits from B: T declares none of its own and
// would register nothing new. B may be incomplete here: T then cannot derive from it.
template <class T, class B>
constexpr bool bindInheritedFrom() {
    if constexpr (std::is_same_v<T, B> || !std::is_convertible_v<T*, B*>) {
        return false;
    } else {
        // Compared as template arguments: a function's identity, which every build can
        // tell at compile time (an address comparison is not constant in sanitized builds).
        using Bind = void (*)(TypeRegistry&);
        return std::is_same_v<BindOf<static_cast<Bind>(&T::bind)>,
                              BindOf<static_cast<Bind>(&B::bind)>>;
    }
}
template <class T, class... Listed>
void bindOne(TypeRegistry& r) {
    static_assert(!(bindInheritedFrom<T, Component>() || bindInheritedFrom<T, Behaviour>()) &&
                      !(bindInheritedFrom<T, Listed>() || ...),
                  "this class declares no static void bind(rl::TypeRegistry&) of its own, "
                  "so it would inherit its base's and never be registered");
    T::bind(r);
}
}  // namespace detail

// Calls `bind` of each class in order, a base before the classes derived from it. A class
// that declares no `bind` of its own (and so would silently inherit its base's) is a
// compile error, whether its base is Component, Behaviour or another class in the list.
template <class... Classes>
void bindClasses(TypeRegistry& r) {
    (detail::bindOne<Classes, Classes...>(r), ...);
}

}  // namespace rl

#include "engine/core/GameObject.h"

template <class T>
rl::Component* rl::TypeRegistry::addComponentTo(GameObject& object) {
    return object.addComponent<T>();
}
