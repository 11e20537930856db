# The libraries of the web build, under the names the native build finds them by. They are
# built with emscripten by scripts/web-libs into RL_WEB_PREFIX; OpenAL is emscripten's own.
if(NOT RL_WEB_PREFIX)
    message(FATAL_ERROR "RL_WEB_PREFIX: the libraries' prefix from scripts/web-libs")
endif()
set(RL_WEB_LIB "${RL_WEB_PREFIX}/lib")
set(RL_WEB_INCLUDE "${RL_WEB_PREFIX}/include")

function(rl_web_library target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(libraries)
    foreach(name ${ARGN})
        list(APPEND libraries "${RL_WEB_LIB}/${name}")
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RL_WEB_INCLUDE}"
                                               INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

rl_web_library(box2d::box2d libbox2d.a)
rl_web_library(SQLite::SQLite3 libsqlite3.a)
rl_web_library(nlohmann_json::nlohmann_json)
rl_web_library(PkgConfig::SDL2 libSDL2_ttf.a libfreetype.a libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                    "${RL_WEB_INCLUDE}/SDL2")
rl_web_library(PkgConfig::SDL2_IMAGE)
rl_web_library(OpenAL::OpenAL)
set_property(TARGET OpenAL::OpenAL PROPERTY INTERFACE_LINK_LIBRARIES "-lopenal")
rl_web_library(Threads::Threads)  # no threads in the page

# The C++ library's gaps (<coroutine>, floating-point <charconv>) are filled by the headers
# of engine/platform/web/compat, found before the library's own.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")

# The scene loader and the engine catch what the JSON reader throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang 14 takes the coroutines of the compat <coroutine> but warns that their home moves;
# EM_ASM's JavaScript names its arguments $0, $1...
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
