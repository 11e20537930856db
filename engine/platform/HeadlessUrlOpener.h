#pragma once
// Opens nothing: remembers the accepted addresses.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace rl {

class HeadlessUrlOpener final : public UrlOpener {
  public:
    const std::string& lastUrl() const { return last_; }  // url.last; "" before any
    int openCount() const { return opened_; }

  protected:
    void openWebAddress(const std::string& url) override {
        last_ = url;
        ++opened_;
    }

  private:
    std::string last_;
    int opened_ = 0;
};

}  // namespace rl
