# The app: everything but main() is the library rl_app (the settings file, the session, the
# headless run, the window, the demo's behaviours, the type registrations), which the tests
# and the fuzz targets use too; the ridgeline executable adds the command line.
file(GLOB RL_APP_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/demo/*.cpp)
add_library(rl_app STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveNotice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowApp.cpp
    ${RL_APP_DEMO_SOURCES}
)
target_include_directories(rl_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rl_app PUBLIC rl_engine rl_platform_desktop)
if(TARGET rl_game)
    target_link_libraries(rl_app PUBLIC rl_game)
endif()
target_compile_definitions(rl_app PUBLIC RL_CONTENT_DIR="${RL_CONTENT_DIR}")

add_executable(ridgeline ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(ridgeline PRIVATE rl_app CLI11::CLI11)
target_compile_definitions(ridgeline PRIVATE RL_VERSION="${PROJECT_VERSION}")
