// The desktop services that need no window: web requests on libcurl, the cloud, reachability
// and the URL opener. The page has its own (engine/platform/web/BrowserServices.cpp).
#include <memory>

#include "engine/platform/desktop/DesktopCloud.h"
#include "engine/platform/desktop/DesktopReachability.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/desktop/DesktopUrlOpener.h"
#include "engine/platform/desktop/DesktopWebClient.h"

namespace rl {

void installDesktopServices(Platform& platform, MainThreadQueue& queue, const Settings& settings,
                            const std::filesystem::path& contentDir) {
    platform.web = std::make_unique<DesktopWebClient>(queue, httpDefFromSettings(settings));
    platform.cloud =
        std::make_unique<DesktopCloud>(queue, cloudDefFromSettings(settings, contentDir));
    platform.reachability = std::make_unique<DesktopReachability>();
    platform.urls = std::make_unique<DesktopUrlOpener>();
}

}  // namespace rl
