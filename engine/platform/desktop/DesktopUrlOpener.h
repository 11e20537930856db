#pragma once
// Opens web addresses with the desktop's opener program (xdg-open), started directly with
// the address as its one argument: no shell ever sees the address. The check of UrlOpener
// has already refused anything but http and https.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace rl {

class DesktopUrlOpener final : public UrlOpener {
  public:
    // `program` is looked up on PATH.
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  protected:
    // Starts the program and returns at once; a program that cannot be started is
    // reported on the error log.
    void openWebAddress(const std::string& url) override;

  private:
    std::string program_;
};

}  // namespace rl
