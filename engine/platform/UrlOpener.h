#pragma once
// Opens web addresses in the system's browser.
#include <string>
#include <string_view>

namespace rl {

// True for an http or https address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Only http and https addresses are opened; anything else is refused with an error-log
    // line. Returns whether the address was handed to the browser.
    bool open(std::string_view url);

  protected:
    // Called with addresses that passed the check.
    virtual void openWebAddress(const std::string& url) = 0;
};

}  // namespace rl
