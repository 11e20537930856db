/*
 * Turns engine values into JSON by testing for each held type in turn and passing the value to a
 * small formatter. Lists call toJson again for their elements, so nested values follow the same
 * rules. What JSON has no form for is mapped to something it has: non-finite floats to strings,
 * references to names.
 */
#include "engine/driver/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace rl::driver {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, bytes from 0x80 up would be negative where char is signed and
                // land in this branch. They are copied as they are, so UTF-8 text passes through
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string formatFloat(float value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    // Also true for -0, which to_chars would write with its sign.
    if (value == 0) return "0";
    char buffer[32];
    // Given no format or precision, to_chars picks the shortest digits that read back as the same
    // float: 0.1f gives 0.1. It adds no terminator, so the string must end at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatSeconds(double seconds) {
    // 1.23456789 becomes 1234568 and then 1.234568. A tiny negative such as -1e-9 rounds to -0,
    // which the next test prints as 0.
    double rounded = std::round(seconds * 1e6) / 1e6;
    if (rounded == 0) return "0";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    return std::string(buffer, result.ptr);
}

std::string referenceName(const Value& value) {
    if (auto* object = value.as<Object*>()) {
        if (!*object) return "";
        if (auto* gameObject = dynamic_cast<GameObject*>(*object)) return gameObject->path();
        if (auto* component = dynamic_cast<Component*>(*object))
            return component->gameObject().path();
        // An object that is neither kind has no path to show and prints like an empty reference.
        return "";
    }
    if (auto* asset = value.as<const Asset*>()) return *asset ? (*asset)->name() : "";
    return "";
}

namespace {
std::string floats(std::initializer_list<float> values) {
    std::string out = "[";
    bool first = true;
    for (float v : values) {
        if (!first) out += ',';
        first = false;
        out += formatFloat(v);
    }
    return out + "]";
}
}  // namespace

std::string toJson(const Value& value) {
    if (value.empty()) return "null";
    if (auto* b = value.as<bool>()) return *b ? "true" : "false";
    if (auto* i = value.as<int>()) return std::to_string(*i);
    if (auto* f = value.as<float>()) return formatFloat(*f);
    if (auto* s = value.as<std::string>()) return jsonString(*s);
    if (auto* v = value.as<Vec2>()) return floats({v->x, v->y});
    if (auto* v = value.as<Vec3>()) return floats({v->x, v->y, v->z});
    if (auto* c = value.as<Color>()) return floats({c->r, c->g, c->b, c->a});
    // Tests only the held type: a null reference also comes in here, gets an empty name and prints
    // as null.
    if (value.as<Object*>() || value.as<const Asset*>()) {
        std::string name = referenceName(value);
        return name.empty() ? "null" : jsonString(name);
    }
    if (auto* list = value.as<ValueList>()) {
        std::string out = "[";
        for (std::size_t k = 0; k < list->size(); ++k) {
            if (k) out += ',';
            out += toJson((*list)[k]);
        }
        return out + "]";
    }
    // A held type not listed above prints as null rather than failing.
    return "null";
}

}  // namespace rl::driver
