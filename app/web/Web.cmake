# The browser build, included by app/CMakeLists.txt under emscripten: the
# page saurpark.html with its code (saurpark.js, saurpark.wasm) and the packed
# content (saurpark.data) in the build folder. The desktop's renderer, input
# and sound back end are compiled for the page; the window's own loop, the
# tools and librsvg are not.

# The sprites' pictures are drawn ahead (librsvg's rsvg-convert, in the
# toolchain's root) at this many pixels on their longer side and scaled down
# in the page (app/web/WebSpriteRasterizer.cpp): the desktop's atlas draws
# them no larger on a phone's screen.
set(SAURPARK_WEB_SPRITE_PIXELS 384)

add_library(app_sprites INTERFACE)
target_include_directories(app_sprites INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(app_sprites INTERFACE engine_ui app_meshes)
saurpark_declare_module(app_sprites DIR ${A}/sprites USES engine_ui app_meshes)
saurpark_module(app_sim DIR ${A}/sim USES app_host ${SAURPARK_ENGINE_MODULES} ${SAURPARK_GAME_MODULES}
  LIBS CLI11::CLI11 nlohmann_json::nlohmann_json)
saurpark_module(app_desktop DIR ${A}/desktop USES app_host app_sim app_meshes app_sprites ${SAURPARK_ENGINE_MODULES}
  engine_audio_sdl ${SAURPARK_GAME_MODULES} LIBS SDL2::SDL2 PkgConfig::GLESV2 CLI11::CLI11 HEADERS SDL GLES)

find_program(SAURPARK_RSVG_CONVERT rsvg-convert REQUIRED)
set(pngs_dir ${CMAKE_BINARY_DIR}/sprite-pngs)
file(GLOB svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/sprites/*.svg)
set(pngs)
foreach(svg ${svgs})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${pngs_dir}/${stem}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pngs_dir}
    COMMAND ${SAURPARK_RSVG_CONVERT} --keep-aspect-ratio -w ${SAURPARK_WEB_SPRITE_PIXELS} -h ${SAURPARK_WEB_SPRITE_PIXELS}
            -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND pngs ${png})
endforeach()
add_custom_target(web_sprites DEPENDS ${pngs})

file(GLOB web_srcs CONFIGURE_DEPENDS ${A}/web/*.cpp)
add_executable(saurpark ${web_srcs})
target_include_directories(saurpark PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(saurpark PRIVATE ${SAURPARK_WEB_USES})
add_dependencies(saurpark web_sprites)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(font ${SAURPARK_WEB_PREFIX}/share/fonts/DejaVuSans.ttf)
set_target_properties(saurpark PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${A}/web/shell.html;${content_files};${pngs}")
set(exported _main _free _saurpark_state _saurpark_frames _saurpark_locate _saurpark_page_leaving
  _saurpark_storage_finished)
string(JOIN "," exported ${exported})
target_link_options(saurpark PRIVATE
  "SHELL:--shell-file ${A}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${pngs_dir}@/content/sprites"
  "SHELL:--preload-file ${font}@/fonts/DejaVuSans.ttf"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sSTACK_SIZE=4MB
  # Debian leaves out the HTML minifier.
  -sMINIFY_HTML=0
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=${exported}
  -sEXPORTED_RUNTIME_METHODS=ccall,FS)

# Clang 19 crashes when it folds this file's long double ceil and floor for
# WebAssembly (128-bit floats); unoptimised it compiles, and it only reads content.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/content/ContentValue.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/engine
  PROPERTIES COMPILE_OPTIONS -O0)
