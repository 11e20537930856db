#pragma once
// One saved value: a 32-bit int or a 32-bit float. The alternative held is the key's kind.
#include <cstdint>
#include <string_view>
#include <variant>

namespace rl {

using PrefValue = std::variant<std::int32_t, float>;

// A key and its value on the way to the database.
struct PrefRow {
    std::string_view key;
    PrefValue value;
};

}  // namespace rl
