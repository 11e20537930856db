#pragma once
// The desktop services. installDesktopServices puts in the ones that need no window: web
// requests, the cloud (document store, dependency check, push messaging, analytics),
// reachability and the URL opener. installDesktopAdsAndConsent puts in the ad network and
// the consent dialog, which draw in the game window. Haptics and app control come from the
// windowed side.
#include <filesystem>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

namespace rl {

class Engine;
class TypeRegistry;

// Replaces web, cloud, reachability and urls of `platform`. Reads the settings
// documents_url, web_connect_timeout and web_total_timeout; a relative documents_url folder
// is read from `contentDir`. The queue must outlive the services.
void installDesktopServices(Platform& platform, MainThreadQueue& queue, const Settings& settings,
                            const std::filesystem::path& contentDir);

// Replaces ads and consent of `platform` with the desktop's own, drawn over the game through
// the engine's UI (windowed runs only; a headless run keeps the scriptable ones). Reads the
// settings ad_latency_ms, ad_fill, ad_failure_rate, consent_status and consent_fail, and
// registers the overlays' behaviours. The engine needs a UI system for the overlays' buttons;
// the services may outlive the engine.
void installDesktopAdsAndConsent(Platform& platform, Engine& engine, const Settings& settings);

// Registers AdOverlay and ConsentDialog with their operations (and the UI types if missing).
void registerDesktopOverlayTypes(TypeRegistry& registry);

}  // namespace rl
