/*
 * Turns parsed JSON into typed field values and tells a value of the wrong kind from a number out
 * of range. convertValue picks the rule by kind: single numbers go through readInt or readFloat,
 * and vectors and colours through readParts, which reads its entries with readFloat. Results are
 * gathered in locals first, so the caller's value is written once the whole input has passed.
 * wantedText words the expected form for messages, also for kinds that convertValue refuses.
 */
#include "engine/core/ValueConversion.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/InputLimits.h"

namespace rl {

namespace {

// Reads [a, b] or [a, b, c, ...] of minSize..maxSize numbers into `out`; entries left out
// keep their value.
Conversion readParts(const nlohmann::json& written, std::size_t minSize, std::size_t maxSize,
                     float* out) {
    if (!written.is_array() || written.size() < minSize || written.size() > maxSize)
        return Conversion::WrongKind;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Testing for a number first keeps the two failures apart: a text entry is WrongKind, a
        // number that readFloat refuses is OutOfRange. Entries before the failing one are already
        // in `out` by then, so callers pass a scratch array.
        if (!written[i].is_number()) return Conversion::WrongKind;
        if (!readFloat(written[i], out[i])) return Conversion::OutOfRange;
    }
    return Conversion::Ok;
}

}  // namespace

bool readInt(const nlohmann::json& written, int& out) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // Non-negative integers are compared as 64-bit unsigned values before narrowing, so 2147483648
    // is refused instead of wrapping to a negative int.
    if (written.is_number_unsigned()) {
        auto u = written.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!written.is_number()) return false;
    double d = written.get<double>();
    // Negative integers and numbers written with a point come here: 3.0 passes, 3.5 fails the
    // floor test. A double holds both int limits exactly, so the bounds are not rounded.
    if (!std::isfinite(d) || std::floor(d) != d || d > kMax || d < kMin) return false;
    out = static_cast<int>(d);
    return true;
}

bool readFloat(const nlohmann::json& written, float& out) {
    if (!written.is_number()) return false;
    double d = written.get<double>();
    // The range is tested on the double, before the cast to float can round it.
    if (!isSaneNumber(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Keep this list equal to the cases of convertValue: a kind added to one and not the other makes
// the two disagree.
bool isPlainKind(Kind kind) {
    switch (kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float:
        case Kind::String:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
            return true;
        default:
            return false;
    }
}

Conversion convertValue(Kind kind, const nlohmann::json& written, Value& out) {
    switch (kind) {
        case Kind::Bool:
            if (!written.is_boolean()) return Conversion::WrongKind;
            out = Value(written.get<bool>());
            return Conversion::Ok;
        case Kind::Int: {
            int i = 0;
            // A whole number too large for an int is WrongKind here, while Float below reports
            // OutOfRange.
            if (!readInt(written, i)) return Conversion::WrongKind;
            out = Value(i);
            return Conversion::Ok;
        }
        case Kind::Float: {
            float f = 0;
            if (!written.is_number()) return Conversion::WrongKind;
            if (!readFloat(written, f)) return Conversion::OutOfRange;
            out = Value(f);
            return Conversion::Ok;
        }
        case Kind::String:
            if (!written.is_string()) return Conversion::WrongKind;
            out = Value(written.get<std::string>());
            return Conversion::Ok;
        case Kind::Vec2: {
            float p[2] = {0, 0};
            Conversion read = readParts(written, 2, 2, p);
            if (read == Conversion::Ok) out = Value(Vec2{p[0], p[1]});
            return read;
        }
        case Kind::Vec3: {
            float p[3] = {0, 0, 0};
            // [4, 5] becomes (4, 5, 0), because the entry left out keeps the zero set above.
            Conversion read = readParts(written, 2, 3, p);
            if (read == Conversion::Ok) out = Value(Vec3{p[0], p[1], p[2]});
            return read;
        }
        case Kind::Color: {
            // Starting from 1 makes [0.2, 0.4, 0.6] opaque.
            float c[4] = {1, 1, 1, 1};
            Conversion read = readParts(written, 3, 4, c);
            if (read != Conversion::Ok) return read;
            // A channel such as 1.5 that got through readParts is refused here, as WrongKind and
            // not as OutOfRange.
            for (float channel : c)
                if (channel < 0 || channel > 1) return Conversion::WrongKind;
            out = Value(Color{c[0], c[1], c[2], c[3]});
            return Conversion::Ok;
        }
        default:
            return Conversion::WrongKind;
    }
}

std::string wantedText(Kind kind, bool plural) {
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

}  // namespace rl
