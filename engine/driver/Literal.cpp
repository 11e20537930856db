/*
 * Reads the VALUE of a script line and compares it with a value from the running game.
 * parseLiteral splits off the tolerance, then picks the type from the spelling; arrays go through
 * parseArray and fromJson. compareValues first lets expectedValue turn a quoted array into a list,
 * then uses equalValues for == and !=, component distances for ~=, and doubles for the orderings.
 * Vectors, colours and number lists meet in numbersOf, which brings them to one form.
 */
#include "engine/driver/Literal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/InputLimits.h"
#include "engine/driver/ValueText.h"

namespace rl::driver {

namespace {

// A decimal number: an int when it has no fraction or exponent and fits, else a float.
std::optional<Value> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // 5 becomes an int and 5.0 a float. 3000000000 does not fit an int and falls through to the
    // float reading, as does +5, because from_chars takes no leading '+'.
    bool integral = text.find_first_of(".eE") == std::string_view::npos;
    if (integral) {
        long long v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc() && r.ptr == text.data() + text.size() &&
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return Value(static_cast<int>(v));
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    // inf and nan are read by from_chars but refused here, so an unquoted nan ends up as a text.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(d))
        return std::nullopt;
    return Value(static_cast<float>(d));
}

Value fromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    // Whole numbers in int range stay ints, so they compare exactly; other numbers become floats.
    // A JSON null falls to the end and becomes an empty Value.
    if (j.is_number_integer() && j.get<long long>() >= std::numeric_limits<int>::min() &&
        j.get<long long>() <= std::numeric_limits<int>::max())
        return Value(static_cast<int>(j.get<long long>()));
    if (j.is_number()) return Value(j.get<float>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array()) {
        ValueList list;
        for (const auto& e : j) list.push_back(fromJson(e));
        return Value(std::move(list));
    }
    return Value();
}

// A JSON array of plain values; `tooDeep` tells a text nested past kMaxJsonDepth.
std::optional<ValueList> parseArray(std::string_view text, bool* tooDeep = nullptr) {
    // This return leaves `tooDeep` untouched, so the caller has to initialise it.
    if (text.empty() || text.front() != '[') return std::nullopt;
    nlohmann::json j;
    JsonRead read = parseBoundedJson(text, j);
    if (tooDeep) *tooDeep = read == JsonRead::TooDeep;
    if (read != JsonRead::Ok || !j.is_array()) return std::nullopt;
    for (const auto& e : j)
        if (e.is_object()) return std::nullopt;
    // The list pointer cannot be null: j is known to be an array, and fromJson makes a ValueList
    // of it.
    return *fromJson(j).as<ValueList>();
}

bool isNumber(const Value& v) {
    return v.as<int>() || v.as<float>();
}

// The parts of a vector or colour, or of a list of numbers.
std::optional<std::vector<float>> numbersOf(const Value& v) {
    if (auto* p = v.as<Vec2>()) return std::vector<float>{p->x, p->y};
    if (auto* p = v.as<Vec3>()) return std::vector<float>{p->x, p->y, p->z};
    if (auto* p = v.as<Color>()) return std::vector<float>{p->r, p->g, p->b, p->a};
    // One element that is no number makes the whole list unusable, while an empty list gives an
    // empty vector, not nullopt. A Vec3 and [1,2,3] can thus be compared directly, but a Color
    // needs four numbers.
    if (auto* list = v.as<ValueList>()) {
        std::vector<float> out;
        for (const Value& e : *list) {
            float f = 0;
            if (!e.toFloat(f)) return std::nullopt;
            out.push_back(f);
        }
        return out;
    }
    return std::nullopt;
}

// The expected value, with a quoted "[1, 2]" read as the array it spells.
Value expectedValue(const Literal& expected) {
    // Quotes let an array contain spaces. A quoted text that does not parse as an array stays a
    // text, and the Literal itself is not changed.
    if (expected.quoted) {
        if (auto list = parseArray(expected.text)) return Value(std::move(*list));
    }
    return expected.value;
}

// The order of the cases matters: null first, then numbers, then the type of `actual` decides.
// `expectedText` is the literal as written, used when `actual` is a text but the literal was read
// as another type.
bool equalValues(const Value& actual, const Value& expected, std::string_view expectedText) {
    if (expected.empty()) {
        if (actual.empty()) return true;
        // A reference with no name to print counts as null.
        if (actual.as<Object*>() || actual.as<const Asset*>()) return referenceName(actual).empty();
        return false;
    }
    if (isNumber(actual) && isNumber(expected)) {
        // Two ints compare exactly; as floats, 16777217 and 16777216 would be equal. If either
        // side is a float, both are compared as floats.
        if (actual.as<int>() && expected.as<int>()) return *actual.as<int>() == *expected.as<int>();
        float a = 0, b = 0;
        actual.toFloat(a);
        expected.toFloat(b);
        return a == b;
    }
    if (auto* a = actual.as<bool>()) return expected.as<bool>() && *a == *expected.as<bool>();
    if (auto* a = actual.as<std::string>()) {
        if (auto* b = expected.as<std::string>()) return *a == *b;
        // A text field holding 007 equals an unquoted 007, although that was read as the int 7. An
        // unquoted null was handled above, so matching the text null needs quotes.
        return *a == expectedText;
    }
    if (actual.as<Object*>() || actual.as<const Asset*>()) {
        std::string name = referenceName(actual);
        // A reference matches only a text. An object named 5 therefore needs "5" in quotes, since
        // a bare 5 is an int.
        if (auto* b = expected.as<std::string>()) return !name.empty() && name == *b;
        return false;
    }
    if (auto* list = actual.as<ValueList>()) {
        auto* other = expected.as<ValueList>();
        if (!other || other->size() != list->size()) return false;
        for (std::size_t k = 0; k < list->size(); ++k) {
            const Value& e = (*other)[k];
            // Elements have no written form of their own, so their JSON text stands in for it in
            // the recursive call.
            std::string text = e.as<std::string>() ? *e.as<std::string>() : toJson(e);
            if (!equalValues((*list)[k], e, text)) return false;
        }
        return true;
    }
    // Vectors and colours end here and must match in length and in each component exactly; ~= is
    // the operator that allows for rounding.
    auto a = numbersOf(actual);
    auto b = numbersOf(expected);
    return a && b && *a == *b;
}

}  // namespace

bool parseCompareOp(std::string_view text, CompareOp& out) {
    static const std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
        {"~=", CompareOp::Near}};
    for (auto& [name, op] : ops)
        if (text == name) return out = op, true;
    return false;
}

// The spellings must agree with the table in parseCompareOp, since error messages show them to the
// script's author.
const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Near:
            return "~=";
    }
    return "?";
}

bool parseLiteral(const Token& token, bool withTolerance, Literal& out, std::string& error) {
    out = Literal{};
    // An unquoted array keeps its inner quotes: [1,"Car/Egg"].
    bool array = !token.quoted && !token.raw.empty() && token.raw.front() == '[';
    std::string text = array ? token.raw : token.text;
    if (withTolerance) {
        // "±" is two bytes in UTF-8, as is its spelling "+-".
        std::size_t at = text.rfind("\xC2\xB1");
        if (at == std::string::npos) at = text.rfind("+-");
        constexpr std::size_t width = 2;
        if (at == std::string::npos) {
            error = "'~=' wants VALUE±TOL, got '" + token.raw + "'";
            return false;
        }
        auto tolerance = parseNumber(std::string_view(text).substr(at + width));
        float tol = 0;
        if (!tolerance || !tolerance->toFloat(tol) || tol < 0) {
            error = "the tolerance of '" + token.raw + "' is not a number of zero or more";
            return false;
        }
        out.hasTolerance = true;
        out.tolerance = tol;
        text.resize(at);
    }
    out.text = text;
    out.quoted = token.quoted;
    // Quotes settle the type before any other reading: "5" and "true" are texts, whereas 5 and
    // true are not.
    if (token.quoted) {
        out.value = Value(text);
    } else if (text == "true" || text == "false") {
        out.value = Value(text == "true");
    } else if (text == "null") {
        out.value = Value();
    } else if (auto number = parseNumber(text)) {
        out.value = *number;
    } else if (!text.empty() && text.front() == '[') {
        bool tooDeep = false;
        auto list = parseArray(text, &tooDeep);
        if (tooDeep) {
            error = "the array " + tooDeepMessage();
            return false;
        }
        if (!list) {
            error = "'" + text + "' is not a JSON array (quote it if it holds spaces)";
            return false;
        }
        out.value = Value(std::move(*list));
    } else if (text.empty()) {
        // Reached for example with ±0.5, where nothing is left once the tolerance is cut off.
        error = "a value is missing";
        return false;
    } else {
        out.value = Value(text);
    }
    // Going through expectedValue lets "[1, 2]±0.1" pass, although its value is still stored as a
    // text.
    if (withTolerance && !isNumber(out.value) && !numbersOf(expectedValue(out))) {
        error = "'~=' wants a number or an array of numbers, got '" + text + "'";
        return false;
    }
    return true;
}

bool compareValues(const Value& actual, CompareOp op, const Literal& expected, std::string& error) {
    // Clearing the error first lets the caller tell a comparison that does not hold (false, no
    // error) from one that makes no sense (false with an error). Equality sets no error: values of
    // unlike types are simply not equal.
    error.clear();
    Value want = expectedValue(expected);
    switch (op) {
        case CompareOp::Equal:
            return equalValues(actual, want, expected.text);
        case CompareOp::NotEqual:
            return !equalValues(actual, want, expected.text);
        case CompareOp::Near: {
            float a = 0, b = 0;
            // The tolerance is inclusive: with 10±0.5, both 9.5 and 10.5 pass.
            if (actual.toFloat(a) && want.toFloat(b)) return std::fabs(a - b) <= expected.tolerance;
            auto as = numbersOf(actual);
            auto bs = numbersOf(want);
            if (!as || !bs || as->size() != bs->size()) {
                error = "'~=' compares numbers, or vectors with arrays of the same length";
                return false;
            }
            for (std::size_t k = 0; k < as->size(); ++k)
                if (!(std::fabs((*as)[k] - (*bs)[k]) <= expected.tolerance)) return false;
            return true;
        }
        default:
            break;
    }
    if (!isNumber(actual) || !isNumber(want)) {
        error = std::string("'") + compareOpText(op) + "' compares numbers only";
        return false;
    }
    // A double holds every int and float exactly, so widening adds no rounding. The literal 0.1
    // was already rounded to float, so a float field set to 0.1 is not less than it, but is <= it.
    double a = 0, b = 0;
    if (auto* i = actual.as<int>()) a = *i;
    if (auto* f = actual.as<float>()) a = *f;
    if (auto* i = want.as<int>()) b = *i;
    if (auto* f = want.as<float>()) b = static_cast<float>(*f);
    switch (op) {
        case CompareOp::Less:
            return a < b;
        case CompareOp::LessEqual:
            return a <= b;
        case CompareOp::Greater:
            return a > b;
        case CompareOp::GreaterEqual:
            return a >= b;
        default:
            return false;
    }
}

}  // namespace rl::driver
