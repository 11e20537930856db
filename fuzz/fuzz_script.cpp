// The driver's script parser on arbitrary text, with every class of the game registered
// so that expressions resolve as they do in a real run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/driver/Script.h"
#include "fuzz/GameTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return startWithTheGamesTypes();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rl::driver::Script script;
    rl::driver::ScriptError error;
    rl::driver::parseScript(text, script, error);
    return 0;
}
