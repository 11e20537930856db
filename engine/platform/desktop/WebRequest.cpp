/*
 * Turns the settings' timeout texts into the limits of a transfer, and a transfer's result into
 * the response that a plain request reports, with the error texts for both.
 */
#include "engine/platform/desktop/WebRequest.h"

#include <charconv>

#include "engine/core/Log.h"

namespace rl {
namespace {

void readSeconds(const Settings& settings, const char* key, float& out) {
    if (!settings.has(key)) return;
    std::string text = settings.get(key);
    std::optional<float> value = webTimeoutSeconds(text);
    if (!value) {
        log::error(std::string("settings: ") + key + " wants " + webTimeoutRangeText() +
                   ", got \"" + text + "\"; using " + std::to_string(out));
        // `out` still holds the default from HttpDef, the value the message names.
        return;
    }
    out = *value;
}

}  // namespace

std::optional<float> webTimeoutSeconds(const std::string& text) {
    constexpr float kShortest = 0.001f, kLongest = 3600;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "5s" parses as 5 but stops before the end, so it is
    // refused. The comparisons are negated so that "nan", which from_chars accepts, fails them
    // too.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= kShortest) ||
        !(value <= kLongest))
        return std::nullopt;
    return value;
}

const char* webTimeoutRangeText() {
    return "seconds from 0.001 to 3600";
}

HttpDef httpDefFromSettings(const Settings& settings) {
    HttpDef def;
    readSeconds(settings, "web_connect_timeout", def.connectTimeout);
    readSeconds(settings, "web_total_timeout", def.totalTimeout);
    return def;
}

std::string httpStatusError(int status) {
    std::string text = "HTTP " + std::to_string(status);
    if (status >= 300 && status < 400) text += ": redirects are not followed";
    return text;
}

std::string bodyTooLargeError(std::size_t maxBytes) {
    return "response larger than " + std::to_string(maxBytes) + " bytes";
}

WebResponse webResponseOf(const HttpResult& result) {
    WebResponse response{.error = result.error, .status = result.status};
    // An error already set is kept. Otherwise 204 passes, while 302 becomes "HTTP 302: redirects
    // are not followed".
    if (!response.error && response.status != 0 &&
        (response.status < 200 || response.status >= 300))
        response.error = httpStatusError(response.status);
    return response;
}

}  // namespace rl
