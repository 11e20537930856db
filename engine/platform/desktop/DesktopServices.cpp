/*
 * Puts the desktop ad network and consent dialog into the platform, each built from the engine and
 * its own part of the settings. The overlay types are registered before either service is made.
 */
#include "engine/platform/desktop/DesktopServices.h"

#include <memory>

#include "engine/core/Registry.h"
#include "engine/platform/desktop/DesktopAdNetwork.h"
#include "engine/platform/desktop/DesktopConsent.h"

namespace rl {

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
