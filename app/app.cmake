# The ridgeline executable: command line, settings, the headless run, the window, the
# demo's behaviours.
file(GLOB RL_APP_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/demo/*.cpp)
add_executable(ridgeline
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowApp.cpp
    ${RL_APP_DEMO_SOURCES}
)
target_include_directories(ridgeline PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ridgeline PRIVATE rl_engine rl_platform_desktop CLI11::CLI11)
if(TARGET rl_game)
    target_link_libraries(ridgeline PRIVATE rl_game)
endif()
target_compile_definitions(ridgeline PRIVATE
    RL_CONTENT_DIR="${RL_CONTENT_DIR}"
    RL_VERSION="${PROJECT_VERSION}"
)
