// The settings file on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rl::log::setEcho(false);
    return 0;
}

// The parse result and error text are ignored, as rejecting the input is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rl::Settings settings;
    std::string error;
    rl::app::parseSettings(text, "fuzz.settings.json", settings, error);
    // Keeps what one input logged from carrying over into the next.
    rl::log::reset();
    return 0;
}
