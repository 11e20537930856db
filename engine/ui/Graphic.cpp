#include "engine/ui/Graphic.h"

#include <array>

namespace rl {

namespace {
constexpr std::array<std::string_view, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view textAnchorName(TextAnchor anchor) {
    return kAnchorNames[static_cast<std::size_t>(anchor)];
}

std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (kAnchorNames[i] == name) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

}  // namespace rl
