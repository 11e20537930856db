// A document body as a document server might send it, read as the game reads it: the
// body parsed, then every field's type and text asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/CloudValue.h"
#include "engine/platform/desktop/DesktopCloud.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rl::log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    rl::CloudDocument document = rl::documentFromBody(body);
    for (const auto& [name, value] : document.fields.items()) {
        (void)rl::cloudValueTypeName(value);
        (void)rl::cloudValueText(value);
    }
    rl::log::reset();
    return 0;
}
