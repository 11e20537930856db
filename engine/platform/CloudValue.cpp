/*
 * Converts plain JSON into typed cloud values and reads typed values back as text or as a type
 * name. The writing side recurses through lists and maps, wrapping each element in its own
 * single-key object. The reading side first passes through `typedEntry`, which rejects anything
 * that is not an object with exactly one key. No state is kept between calls.
 */
#include "engine/platform/CloudValue.h"

#include <array>
#include <charconv>

#include "engine/core/Log.h"

namespace rl {
namespace {

using nlohmann::json;

// The single type key of a well-formed typed value, else nullptr.
const json* typedEntry(const json& typed, std::string* key) {
    // `key` is written only on success. The returned pointer refers into `typed`, so it is valid
    // only while that value lives unchanged.
    if (!typed.is_object() || typed.size() != 1) return nullptr;
    *key = typed.begin().key();
    return &typed.begin().value();
}

// Shortest text that reads back as the same double: 1.0 -> "1", 0.25 -> "0.25".
std::string doubleText(double value) {
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough.
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "";
    return std::string(buffer.data(), end);
}

}  // namespace

json cloudValueFromShortForm(const json& value) {
    switch (value.type()) {
        case json::value_t::boolean:
            // The double braces matter: a list whose elements are all pairs starting with a string
            // becomes a JSON object, here with one key.
            return {{"booleanValue", value.get<bool>()}};
        case json::value_t::number_integer:
            return {{"integerValue", std::to_string(value.get<std::int64_t>())}};
        case json::value_t::number_unsigned:
            // Kept apart from the signed case so that values above the signed 64-bit maximum keep
            // their digits.
            return {{"integerValue", std::to_string(value.get<std::uint64_t>())}};
        case json::value_t::number_float:
            return {{"doubleValue", value.get<double>()}};
        case json::value_t::string:
            return {{"stringValue", value.get<std::string>()}};
        case json::value_t::array: {
            json values = json::array();
            // [1, "a"] gives values [{"integerValue": "1"}, {"stringValue": "a"}]; an empty list
            // gives an empty `values` array.
            for (const json& item : value) values.push_back(cloudValueFromShortForm(item));
            return {{"arrayValue", {{"values", values}}}};
        }
        case json::value_t::object: {
            json fields = json::object();
            for (const auto& [name, item] : value.items()) {
                fields[name] = cloudValueFromShortForm(item);
            }
            return {{"mapValue", {{"fields", fields}}}};
        }
        default:
            // Reached by null and by the library's binary and discarded kinds.
            return {{"nullValue", nullptr}};
    }
}

std::optional<json> cloudFieldsFromShortForm(const json& shortForm) {
    if (!shortForm.is_object()) {
        log::error("Cloud document fields must be a JSON object, got: " + shortForm.dump());
        return std::nullopt;
    }
    json fields = json::object();
    for (const auto& [name, item] : shortForm.items()) fields[name] = cloudValueFromShortForm(item);
    return fields;
}

std::string cloudValueText(const json& typed) {
    std::string key;
    const json* v = typedEntry(typed, &key);
    if (!v) return "";
    if (key == "booleanValue") {
        if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
        return "";
    }
    if (key == "integerValue") {
        // Text is passed on as it stands, without checking that it holds digits; a plain JSON
        // number is accepted too.
        if (v->is_string()) return v->get<std::string>();
        if (v->is_number_integer()) return v->dump();
        return "";
    }
    if (key == "doubleValue") {
        if (v->is_number()) return doubleText(v->get<double>());
        if (v->is_string()) return v->get<std::string>();  // "NaN", "Infinity" on the wire
        return "";
    }
    // Dumps the content without its type key: a list holding 1 reads
    // {"values":[{"integerValue":"1"}]}.
    if (key == "arrayValue" || key == "mapValue" || key == "geoPointValue") return v->dump();
    bool textual = key == "stringValue" || key == "timestampValue" || key == "bytesValue" ||
                   key == "referenceValue";
    if (textual && v->is_string()) return v->get<std::string>();
    return "";  // null, or not a value at all
}

std::string cloudValueTypeName(const json& typed) {
    static constexpr std::array<std::pair<const char*, const char*>, 11> kNames{{
        {"booleanValue", "Boolean"},
        {"stringValue", "String"},
        {"integerValue", "Int64"},
        {"doubleValue", "Double"},
        {"nullValue", "Null"},
        {"timestampValue", "Timestamp"},
        {"bytesValue", "Bytes"},
        {"referenceValue", "Reference"},
        {"geoPointValue", "GeoPoint"},
        {"arrayValue", "Array"},
        {"mapValue", "Map"},
    }};
    std::string key;
    // Only the key decides the name; the content is not checked. {"integerValue": true} is "Int64"
    // here, while `cloudValueText` gives "" for it.
    if (!typedEntry(typed, &key)) return "Unknown";
    for (const auto& [wire, name] : kNames) {
        if (key == wire) return name;
    }
    return "Unknown";
}

}  // namespace rl
