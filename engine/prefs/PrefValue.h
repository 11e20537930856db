#pragma once
// One saved value: a 32-bit int or a 32-bit float. The alternative held is the key's kind.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace rl {

using PrefValue = std::variant<std::int32_t, float>;

// A key and its value on the way to the database.
struct PrefRow {
    std::string_view key;
    PrefValue value;
};

// A named run of bytes on the way to the database (a recording, kept in a table of its own).
struct BlobRow {
    std::string_view key;
    std::span<const std::uint8_t> bytes;
};

}  // namespace rl
