#pragma once
// Typed values of cloud documents. A typed value is a JSON object with exactly one key that
// names its type: "nullValue", "booleanValue", "integerValue" (decimal digits in a string),
// "doubleValue", "stringValue", "timestampValue", "bytesValue", "referenceValue",
// "geoPointValue", "arrayValue" ({"values": [...]}) or "mapValue" ({"fields": {...}}).
// This is the document store's wire form, so a REST backend hands its fields on unchanged.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rl {

// Plain JSON (true, "TRUE", 1, 2.5, null, [..], {..}) to its typed value.
nlohmann::json cloudValueFromShortForm(const nlohmann::json& value);

// A whole document's fields in short form ({"Ads": true}) to name -> typed value.
// Anything but a JSON object is refused with an error-log line.
std::optional<nlohmann::json> cloudFieldsFromShortForm(const nlohmann::json& shortForm);

// The value as text: booleans "true" / "false", strings as themselves, numbers as their
// digits (1, -3, 2.5), null as "", lists, maps and geo points as their typed JSON.
// Malformed values give "".
std::string cloudValueText(const nlohmann::json& typed);

// The value's type name: "Boolean", "String", "Int64", "Double", "Null", "Timestamp",
// "Bytes", "Reference", "GeoPoint", "Array", "Map"; "Unknown" for malformed values.
std::string cloudValueTypeName(const nlohmann::json& typed);

}  // namespace rl
