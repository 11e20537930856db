# The platform services of the web build (included from engine/platform/desktop in place of
# its own list). The desktop's ad network, consent dialog and cloud are used as they are;
# web requests and the cloud's web documents go through the browser's fetch (the desktop's
# libcurl session is not built), reachability is navigator.onLine, addresses open with
# window.open, and the services' background jobs run inline (no threads).
set(RL_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/engine/platform/desktop)
set(RL_WEB_DIR ${CMAKE_SOURCE_DIR}/engine/platform/web)
add_library(rl_platform_desktop
    ${RL_DESKTOP_DIR}/DesktopAdNetwork.cpp
    ${RL_DESKTOP_DIR}/DesktopCloud.cpp
    ${RL_DESKTOP_DIR}/DesktopConsent.cpp
    ${RL_DESKTOP_DIR}/DesktopOverlay.cpp
    ${RL_DESKTOP_DIR}/DesktopServices.cpp
    ${RL_DESKTOP_DIR}/WebRequest.cpp
    ${RL_WEB_DIR}/BrowserServices.cpp
    ${RL_WEB_DIR}/BrowserWebClient.cpp
    ${RL_WEB_DIR}/Worker.cpp
)
target_link_libraries(rl_platform_desktop PUBLIC rl_platform rl_ui rl_core)
