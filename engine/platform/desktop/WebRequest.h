#pragma once
// What a web GET of the platform services may take and what it gives back, the same on the
// desktop (libcurl, HttpSession) and in the page (the browser's fetch, BrowserWebClient).
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/platform/WebClient.h"

namespace rl {

struct HttpDef {
    float connectTimeout = 5;        // seconds to establish the connection (TLS included)
    float totalTimeout = 10;         // seconds for the whole transfer
    std::size_t maxBytes = 1 << 20;  // largest accepted body, bytes
};

// "web_connect_timeout" and "web_total_timeout" in seconds; a value that is not a number
// of seconds in range is reported on the error log and the default kept. (The settings
// file refuses such values before this is asked.)
HttpDef httpDefFromSettings(const Settings& settings);

// A timeout setting's text as seconds: a number from one millisecond (the finest step the
// transfer takes; less would read as no timeout at all) to an hour.
std::optional<float> webTimeoutSeconds(const std::string& text);
// "seconds from 0.001 to 3600"
const char* webTimeoutRangeText();

struct HttpResult {
    std::optional<std::string> error;  // none when a response arrived within the limits
    int status = 0;                    // HTTP status; 0 when no response arrived
    std::string body;                  // the body, when it fit
};

// The error text of a response with a status other than 2xx.
std::string httpStatusError(int status);
// The error text of a body over the cap of `maxBytes`.
std::string bodyTooLargeError(std::size_t maxBytes);

// A plain request's outcome: a 2xx status is success; any other status (a redirect
// included, never followed) is an error saying which. A status of 0 without an error is an
// answer the page could not read (no CORS headers), a success.
WebResponse webResponseOf(const HttpResult& result);

}  // namespace rl
