#pragma once
// A field value passed by name: what the scene loader sets, what the driver prints
// and compares, what an operation takes as its argument.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace rl {

class Object;
class Asset;

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color,
                                 Object*, const Asset*, ValueList>;
    Storage data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(Vec2 v) : data(v) {}
    Value(Vec3 v) : data(v) {}
    Value(Color v) : data(v) {}
    Value(Object* v) : data(v) {}
    Value(const Asset* v) : data(v) {}
    Value(ValueList v) : data(std::move(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data);
    }
    // A number as float (ints widen); false when the value is not a number.
    bool toFloat(float& out) const;
    // A number as int (floats only when they hold a whole number).
    bool toInt(int& out) const;
};

}  // namespace rl
