#include "engine/platform/desktop/DesktopServices.h"

#include <memory>

#include "engine/core/Registry.h"
#include "engine/platform/desktop/DesktopAdNetwork.h"
#include "engine/platform/desktop/DesktopCloud.h"
#include "engine/platform/desktop/DesktopConsent.h"
#include "engine/platform/desktop/DesktopReachability.h"
#include "engine/platform/desktop/DesktopUrlOpener.h"
#include "engine/platform/desktop/DesktopWebClient.h"

namespace rl {

// The page has its own (engine/platform/web/BrowserServices.cpp).
#ifndef __EMSCRIPTEN__
void installDesktopServices(Platform& platform, MainThreadQueue& queue, const Settings& settings,
                            const std::filesystem::path& contentDir) {
    platform.web = std::make_unique<DesktopWebClient>(queue, httpDefFromSettings(settings));
    platform.cloud =
        std::make_unique<DesktopCloud>(queue, cloudDefFromSettings(settings, contentDir));
    platform.reachability = std::make_unique<DesktopReachability>();
    platform.urls = std::make_unique<DesktopUrlOpener>();
}
#endif

void installDesktopAdsAndConsent(Platform& platform, Engine& engine, const Settings& settings) {
    registerDesktopOverlayTypes(registry());
    platform.ads = std::make_unique<DesktopAdNetwork>(engine, adDefFromSettings(settings));
    platform.consent = std::make_unique<DesktopConsent>(engine, consentDefFromSettings(settings));
}

void registerDesktopOverlayTypes(TypeRegistry& registry) {
    registerAdOverlayType(registry);
    registerConsentDialogType(registry);
}

}  // namespace rl
