// The scene loader on arbitrary text: parsed and compiled against every class the game
// registers. Any outcome but a clean result or a clean error is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "fuzz/GameTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return startWithTheGamesTypes();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rl::SceneParseResult result = rl::parseScene(text, "fuzz.scene.json");
    if (!result) (void)result.error.what();
    rl::log::reset();
    return 0;
}
