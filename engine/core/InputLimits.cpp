#include "engine/core/InputLimits.h"

namespace rl {

std::string tooDeepMessage() {
    return "the text is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

std::string saneNumberText() {
    const auto limit = std::to_string(static_cast<long long>(kMaxInputMagnitude));
    return "a number from -" + limit + " to " + limit;
}

JsonRead parseBoundedJson(std::string_view text, nlohmann::json& out) {
    using json = nlohmann::json;
    // nlohmann's parser keeps its own stack; the callback sees every container open with
    // its depth and stops the parse at the first one too deep.
    bool tooDeep = false;
    json::parser_callback_t depthCheck = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    out = json::parse(text, depthCheck, /*allow_exceptions=*/false);
    if (tooDeep) {
        out = nullptr;
        return JsonRead::TooDeep;
    }
    return out.is_discarded() ? JsonRead::NotJson : JsonRead::Ok;
}

}  // namespace rl
