// The services of the platform in the page (see DesktopServices.h for what each is).
#include <emscripten.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopCloud.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/web/BrowserWebClient.h"

namespace rl {

namespace {

// navigator.onLine: whether the browser has a network at all; it tells no kind apart.
class BrowserReachability final : public Reachability {
  public:
    NetworkReachability current() const override {
        return EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
                   ? NetworkReachability::LocalAreaNetwork
                   : NetworkReachability::NotReachable;
    }
};

// A new tab of the browser, which gets no hold on the game's page.
class BrowserUrlOpener final : public UrlOpener {
  protected:
    void openWebAddress(const std::string& url) override {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    }
};

}  // namespace

void installDesktopServices(Platform& platform, MainThreadQueue& queue, const Settings& settings,
                            const std::filesystem::path& contentDir) {
    platform.web = std::make_unique<BrowserWebClient>(queue, httpDefFromSettings(settings));
    platform.cloud =
        std::make_unique<DesktopCloud>(queue, cloudDefFromSettings(settings, contentDir));
    platform.reachability = std::make_unique<BrowserReachability>();
    platform.urls = std::make_unique<BrowserUrlOpener>();
}

}  // namespace rl
