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

# The page: zestrels.html/.js/.wasm/.data. Assets are preloaded into /assets (the art sources
# are left out: only the generated atlases are read), the font beside where the game looks.
set(ZS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
function(zs_web_page)
  set_target_properties(zestrels PROPERTIES SUFFIX ".html")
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
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art"
    "SHELL:--preload-file ${ZS_WEB_FONT}@${ZS_WEB_FONT}")
  # The packed assets are made at link time: a changed asset relinks the page.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  list(FILTER assets EXCLUDE REGEX "/assets/art/")
  set_property(TARGET zestrels APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/shell.html
                                                         ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js ${assets})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zs_web_page)
