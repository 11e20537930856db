#pragma once
// Reading and writing the state an EXPR names.
//
// A path walks from its head (a class-wide field, the class's live instance, or the first
// component of the class on a named object) through fields, references, list elements and
// vector parts. On an object, a name that is not the object's own property is looked up
// on its components: when exactly one of them has it, it answers (the egg object answers
// its rigid body's `kinematic`); on a component, a name it lacks is looked up on its
// object the same way.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/driver/Expr.h"
#include "engine/driver/Literal.h"
#include "engine/driver/World.h"

namespace rl {
class Engine;
struct FieldInfo;
struct FieldType;
struct OperationInfo;
}  // namespace rl

namespace rl::driver {

// Where a value was found, so that `set` can write it back.
struct Place {
    // One step inside a field's value: a list element or a vector or colour part.
    struct Inner {
        int index = -1;  // list element
        int part = -1;   // 0..3: x, y, z (r, g, b, a)
    };
    Value value;
    Object* owner = nullptr;           // whose field was read last; null for a class-wide one
    const FieldInfo* field = nullptr;  // that field; null when the value is not a field's
    std::vector<Inner> inner;          // the steps taken inside the field's value since
};

// The live components of a class (live objects for GameObject): count(Class).
int liveCount(const Engine& engine, const TypeInfo& type);

// Evaluates `expr`; false with `error` when the state cannot be reached.
bool evaluate(const Expr& expr, const World& world, Place& out, std::string& error);
inline bool evaluate(const Expr& expr, const World& world, Value& out, std::string& error) {
    Place place;
    if (!evaluate(expr, world, place, error)) return false;
    out = std::move(place.value);
    return true;
}

// Writes `value` to the field or writable property that `expr` names.
bool assign(const Expr& expr, const Literal& value, const World& world, std::string& error);

// For `call`: the object whose operation the last step of `expr` names, and that
// operation. With one step, the target is the class's live instance (or the component of
// an OBJECT/Class path).
bool findOperation(const Expr& expr, const World& world, Object*& target,
                   const OperationInfo*& operation, std::string& error);

// Converts a literal to a value of the given field type; references are found by object
// path, assets by name.
bool literalFor(const Literal& literal, const FieldType& type, const World& world, Value& out,
                std::string& error);

}  // namespace rl::driver
