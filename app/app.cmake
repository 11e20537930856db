# The app: everything but main() is the library rl_app (the settings file, the session, the
# headless run, the window, the demo's behaviours, the type registrations), which the tests
# and the fuzz targets use too; the ridgeline executable adds the command line.
file(GLOB RL_APP_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/demo/*.cpp)

# What the app knows of the desktop it is installed on: its icon (for the window, and drawn
# into files by packaging/), where its content lies and the player's folders.
add_library(rl_app_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppIcon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Content.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Folders.cpp
)
target_include_directories(rl_app_desktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rl_app_desktop PUBLIC rl_render)
# The game finds its content relative to its binary's folder: installed, share/ridgeline
# beside bin/; in the build folder, the source tree's content/ (relative to where the
# ridgeline binary is built; other programs of the build, tests and tools, fall back on
# the source tree's own path).
file(RELATIVE_PATH RL_INSTALLED_CONTENT "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/ridgeline")
file(RELATIVE_PATH RL_BUILD_CONTENT "${CMAKE_CURRENT_BINARY_DIR}" "${RL_CONTENT_DIR}")
target_compile_definitions(rl_app_desktop PRIVATE
    RL_INSTALLED_CONTENT="${RL_INSTALLED_CONTENT}"
    RL_BUILD_CONTENT="${RL_BUILD_CONTENT}"
    RL_CONTENT_DIR="${RL_CONTENT_DIR}"
)

add_library(rl_app STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Replay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveNotice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowApp.cpp
    ${RL_APP_DEMO_SOURCES}
)
target_include_directories(rl_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rl_app PUBLIC rl_engine rl_platform_desktop rl_app_desktop)
if(TARGET rl_game)
    target_link_libraries(rl_app PUBLIC rl_game)
endif()
target_compile_definitions(rl_app PUBLIC RL_CONTENT_DIR="${RL_CONTENT_DIR}")

if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/web/web.cmake)  # the page instead of the command line
    return()
endif()
add_executable(ridgeline ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(ridgeline PRIVATE rl_app CLI11::CLI11)
target_compile_definitions(ridgeline PRIVATE RL_VERSION="${PROJECT_VERSION}")
