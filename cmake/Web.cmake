# The WebAssembly build (emscripten). scripts/web-build configures it with:
#   GAME_WEB_DEPS     the prefix scripts/web-deps.sh installed SDL2, Box2D, FreeType, SDL2_ttf, SDL2_image into
#   GAME_WEB_CONTENT  a native build's generated content (art, sound, expanded tiles)
# The page (web/index.html) and the game's files go to ${CMAKE_BINARY_DIR}/site.
set(GAME_WEB_DEPS "" CACHE PATH "Prefix of the web libraries")
set(GAME_WEB_CONTENT "" CACHE PATH "Generated content of a native build")
# The test folders GAME_WEB_TESTS builds for node (tests/platform/<folder> as platform_<folder>).
set(GAME_WEB_TEST_DIRS maze streaming player monsters items flow flowdoor audio levels_end levels_fun robustness
    platform_core platform_content platform_app platform_physics platform_pathfinding platform_audio
    platform_render platform_camera platform_ui)
set(GAME_WEB_TEST_SKIP_platform_audio "AudioDevice.*")    # no audio device under node
set(GAME_WEB_TEST_SKIP_robustness "RobustnessGameRun.*")  # starts the game as a child process
if(NOT GAME_WEB_DEPS OR NOT EXISTS ${GAME_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "GAME_WEB_DEPS must name the prefix scripts/web-deps.sh built (no libSDL2.a in '${GAME_WEB_DEPS}')")
endif()
list(APPEND CMAKE_PREFIX_PATH ${GAME_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${GAME_WEB_DEPS})

# Our own SDL2, not the stub in emscripten's sysroot that asks for a download.
find_package(SDL2 CONFIG REQUIRED PATHS ${GAME_WEB_DEPS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL2_image decodes with stb here, but its package file still asks for libjpeg and libpng.
foreach(dep JPEG PNG)
  if(NOT TARGET ${dep}::${dep})
    add_library(${dep}::${dep} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Header-only libraries come from Debian's packages. Their folders are reached through links of their own so
# that the rest of /usr/include (the host's C library) stays out of the web compiler's sight.
set(web_includes ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${web_includes})
file(CREATE_LINK /usr/include/nlohmann ${web_includes}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${web_includes}/stb SYMBOLIC)
if(NOT EXISTS ${web_includes}/nlohmann/json.hpp OR NOT EXISTS ${web_includes}/stb/stb_image.h)
  message(FATAL_ERROR "nlohmann-json3-dev and libstb-dev must be installed for the web build")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_includes})
# Natively libstb.so holds the stb implementations; here they are compiled in.
add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/src/platform/web/StbImplementations.c)
target_include_directories(web_stb SYSTEM PUBLIC ${web_includes}/stb)
target_compile_options(web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS web_stb)

# The content loader reports malformed files by catching the parser's exceptions.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

set(GAME_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page goes")
set(GAME_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# Links `target` into the page's game.js, game.wasm and game.data, and writes index.html beside them.
function(game_web_executable target)
  if(NOT GAME_WEB_CONTENT OR NOT EXISTS ${GAME_WEB_CONTENT}/sound)
    message(FATAL_ERROR "GAME_WEB_CONTENT must name a native build's generated content ('${GAME_WEB_CONTENT}')")
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME game SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${GAME_WEB_SITE})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's web audio calls these runtime helpers (a file: the names' dollar signs do not survive make).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    # main and what the page asks the game (src/game/PageHooks.cpp).
    -sEXPORTED_FUNCTIONS=@${CMAKE_SOURCE_DIR}/web/exported-functions.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
    "SHELL:--preload-file ${GAME_WEB_CONTENT}@/content/built"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content/source"
    "SHELL:--preload-file ${GAME_FONT}@${GAME_FONT}"
    "SHELL:--exclude-file *.tmp")
  # The data package is made at link time: a changed content file links again.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${GAME_WEB_CONTENT}/* ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files})
  add_custom_command(OUTPUT ${GAME_WEB_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${GAME_WEB_SITE}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
    VERBATIM)
  add_custom_target(${target}_page DEPENDS ${GAME_WEB_SITE}/index.html)
  add_dependencies(${target} ${target}_page)
endfunction()

# The unit tests that need no device, as WebAssembly run by node (ctest calls them through the emulator that
# emcmake sets). GoogleTest is compiled from Debian's googletest sources.
function(game_web_tests)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "the web unit tests need Debian's googletest sources (libgtest-dev)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()
  # googletest names its own GTest:: aliases in later versions.
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
  endif()
  if(NOT TARGET GTest::gmock)
    add_library(GTest::gmock ALIAS gmock)
  endif()
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests)
endfunction()
