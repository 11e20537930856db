/*
 * Lets through only http and https addresses that name a host; open() checks first and then hands
 * the text to the subclass's openWebAddress.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"

namespace rl {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Control characters would break the log into several lines.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    }
    return out;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (std::iscntrl(u) || std::isspace(u)) return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // For "me@host:80/a" this leaves "me@host:80", then "host:80" without the user info, then
    // "host" without the port. A rest of ":80" ends up empty and is refused.
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // The host may carry user info and a port; something must be left after removing them.
    host = host.substr(host.find('@') == std::string_view::npos ? 0 : host.find('@') + 1);
    host = host.substr(0, host.rfind(':'));
    return !host.empty();
}

bool UrlOpener::open(std::string_view url) {
    if (!isWebAddress(url)) {
        log::error("Refused to open \"" + printable(url) + "\": not an http or https address");
        return false;
    }
    openWebAddress(std::string(url));
    return true;
}

}  // namespace rl
