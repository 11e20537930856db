#pragma once
// The desktop services that need no window: web requests, the cloud (document store,
// dependency check, push messaging, analytics), reachability and the URL opener. The app
// installs them into its platform bundle; the ad network, the consent dialog, haptics and
// app control come from the windowed side.
#include <filesystem>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

namespace rl {

// Replaces web, cloud, reachability and urls of `platform`. Reads the settings
// documents_url, web_connect_timeout and web_total_timeout; a relative documents_url folder
// is read from `contentDir`. The queue must outlive the services.
void installDesktopServices(Platform& platform, MainThreadQueue& queue, const Settings& settings,
                            const std::filesystem::path& contentDir);

}  // namespace rl
