# The libraries of the browser build, under the names the desktop build finds
# them by, so the modules' declarations serve both. scripts/setup-web builds
# them with emscripten into SAURPARK_WEB_PREFIX from Debian's source packages
# (the header-only ones are copied from Debian's packages).
set(SAURPARK_WEB_PREFIX "" CACHE PATH "Where scripts/setup-web installed the emscripten libraries")
if(NOT SAURPARK_WEB_PREFIX OR NOT EXISTS "${SAURPARK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs the libraries scripts/setup-web builds; "
    "SAURPARK_WEB_PREFIX (\"${SAURPARK_WEB_PREFIX}\") holds no lib/libSDL2.a. Run scripts/web, which sets it.")
endif()
set(P ${SAURPARK_WEB_PREFIX})

function(saurpark_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
function(saurpark_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${P}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

saurpark_web_headers(glm::glm ${P}/include)
saurpark_web_headers(nlohmann_json::nlohmann_json ${P}/include)
saurpark_web_headers(CLI11::CLI11 ${P}/include)
# fmt from its headers alone: nothing to link.
saurpark_web_headers(fmt::fmt ${P}/include)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
# The page runs on one thread: the interval timers are polled by the main loop.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# WebGL 2 is OpenGL ES 3.0; emscripten's own headers and library.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)

saurpark_web_library(SQLite::SQLite3 libsqlite3.a ${P}/include)
saurpark_web_library(SDL2::SDL2 libSDL2.a ${P}/include ${P}/include/SDL2)
saurpark_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a ${P}/include ${P}/include/SDL2)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2)
saurpark_web_library(BulletLinearMath libLinearMath.a ${P}/include/bullet)
saurpark_web_library(PkgConfig::BULLET libBulletCollision.a ${P}/include/bullet)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_LINK_LIBRARIES BulletLinearMath)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  saurpark_web_library(${lib} lib${lib}.a ${P}/include)
endforeach()
set_target_properties(DetourCrowd PROPERTIES INTERFACE_LINK_LIBRARIES Detour)
set_target_properties(DetourTileCache PROPERTIES INTERFACE_LINK_LIBRARIES Detour)

# The game throws and catches; WebAssembly's own exceptions are the fast kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
