# The page: index.html with its .js, .wasm and .data (the content and the font), built by
# scripts/web. The shell (shell.html) holds the page's own script.
set(RL_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(RL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_executable(ridgeline ${RL_WEB_DIR}/WebMain.cpp)
target_link_libraries(ridgeline PRIVATE rl_app)
set_target_properties(ridgeline PROPERTIES OUTPUT_NAME index SUFFIX .html)
set_property(TARGET ridgeline APPEND PROPERTY LINK_DEPENDS ${RL_WEB_DIR}/shell.html)
target_link_options(ridgeline PRIVATE
    "SHELL:--shell-file ${RL_WEB_DIR}/shell.html"
    -sMINIFY_HTML=0  # the HTML minifier of Debian's emscripten fails at -O2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=addRunDependency,removeRunDependency
    -lidbfs.js
    -lopenal
    "SHELL:--preload-file ${RL_CONTENT_DIR}/game@/content/game"
    "SHELL:--preload-file ${RL_CONTENT_DIR}/cloud@/content/cloud"
    "SHELL:--preload-file ${RL_CONTENT_DIR}/settings.json@/content/settings.json"
    "SHELL:--preload-file ${RL_WEB_FONT}@${RL_WEB_FONT}"
)
