# The browser build (preset `web`, toolchain emscripten from Debian): included by deps.cmake in
# place of the native libraries. Nothing comes from emscripten's download ports; every library
# is Debian's: nlohmann-json and stb (image, vorbis, truetype) are headers. The window, GL,
# audio, store and network code of backend/web replaces what SDL, EGL, SQLite, curl, OpenSSL,
# libpng and libvorbis do natively (layers.cmake leaves those files out).

# Debian's header folders hold glibc's headers too, so only the two libraries are linked in.
set(ZS_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${ZS_WEB_INCLUDE})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "the web build needs /usr/include/${lib} (tools/web-packages.txt)")
  endif()
  if(NOT EXISTS ${ZS_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${ZS_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

# Exceptions as WebAssembly exceptions (no JS trampolines); <coroutine> from the shim.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)

add_library(zs_deps INTERFACE)
target_include_directories(zs_deps SYSTEM INTERFACE ${ZS_WEB_INCLUDE})
add_library(zs_display_deps INTERFACE)

# The page: zestrels.html/.js/.wasm/.data. Assets are preloaded into /assets from a staged copy
# (tools/web/stage_assets.py: no art sources, clips as Ogg), the font beside where the game looks.
set(ZS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
function(zs_web_page)
  set_target_properties(zestrels PROPERTIES SUFFIX ".html")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_target(zs_web_assets
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py ${CMAKE_SOURCE_DIR}/assets
            ${CMAKE_BINARY_DIR}/web_assets
    COMMENT "Staging the assets for the page")
  add_dependencies(zestrels zs_web_assets)
  target_link_options(zestrels PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0  # Debian's emcc 3.1.6 cannot call htmlmin (and the page is small)
    -sEXPORTED_FUNCTIONS=_main,_zs_web_audio_fill,_zs_web_prefs_string,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web_assets@/assets"
    "SHELL:--preload-file ${ZS_WEB_FONT}@${ZS_WEB_FONT}")
  # The packed assets are made at link time: a changed asset relinks the page.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  list(FILTER assets EXCLUDE REGEX "/assets/art/")
  set_property(TARGET zestrels APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/shell.html
                                                         ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js ${assets})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zs_web_page)

# The engine's own tests, under node (ZS_WEB_TESTS, tools/web-test.sh): the platform folders
# whose tests do not need a window, the network or SQLite's file semantics. GoogleTest is
# built from Debian's source (googletest); files are read from the real file system.
option(ZS_WEB_TESTS "Build the engine's tests for node in the web build" OFF)
set(ZS_WEB_TEST_DIRS core routine tween physics input util skeleton ui content lifetime audio render backend CACHE STRING
    "tests/platform/ folders built for node")
if(ZS_WEB_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "ZS_WEB_TESTS needs Debian's googletest source (/usr/src/googletest)")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  enable_testing()
endif()
# What the browser build leaves out on purpose: the cipher and key derivation (no cipher
# library in the page) and the SDL sound device (Web Audio is tested in the page).
set(ZS_WEB_TEST_SKIP "Crypto.KeyDerivationMatchesPublishedVectors:Crypto.AesRoundTripsAndRefusesWrongSizesAndWrongKeys:AudioDevice.SdlDeviceRendersAndTracesLikeTheNullDevice")
function(zs_web_tests)
  if(NOT ZS_WEB_TESTS)
    return()
  endif()
  add_custom_target(web_node_tests)
  foreach(dir ${ZS_WEB_TEST_DIRS})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/${dir}/*_test.cpp)
    list(FILTER srcs EXCLUDE REGEX ".*/gl_[^/]*_test\\.cpp$")
    # Death tests need fork(), which a browser runtime has not.
    foreach(f ${srcs})
      file(STRINGS ${f} deaths REGEX "(EXPECT|ASSERT)_DEATH")
      if(deaths)
        list(REMOVE_ITEM srcs ${f})
      endif()
    endforeach()
    if(NOT srcs)
      continue()
    endif()
    string(REPLACE "/" "_" name "node_test_platform_${dir}")
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
    add_executable(${name} EXCLUDE_FROM_ALL ${srcs} ${support})
    target_link_libraries(${name} PRIVATE gtest gtest_main gmock zs_platform)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE ZS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZS_BINARY="")
    target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                        -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0  # node 18+ would fetch() a file path
                        "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js)
    add_dependencies(web_node_tests ${name})
    add_test(NAME ${name} COMMAND node ${CMAKE_BINARY_DIR}/${name}.js --gtest_filter=-${ZS_WEB_TEST_SKIP}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zs_web_tests)
