# Third-party libraries, all from Debian packages (see README).
if(EMSCRIPTEN)  # the browser build has its own (cmake/web.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)          # nlohmann-json3-dev
find_package(SQLite3 REQUIRED)                  # libsqlite3-dev
find_package(PNG REQUIRED)                      # libpng-dev
find_package(OpenSSL REQUIRED)                  # libssl-dev
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)  # libvorbis-dev
find_package(CURL REQUIRED)                     # libcurl4-openssl-dev

add_library(zs_deps INTERFACE)
target_link_libraries(zs_deps INTERFACE nlohmann_json::nlohmann_json SQLite::SQLite3 PNG::PNG
  OpenSSL::Crypto PkgConfig::VORBISFILE CURL::libcurl Threads::Threads ${CMAKE_DL_LIBS})

add_library(zs_display_deps INTERFACE)
if(NOT ZS_HEADLESS_ONLY)
  find_package(SDL2 REQUIRED)                   # libsdl2-dev
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)  # libgles-dev
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)        # libegl-dev
  pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)      # libfreetype-dev (optional)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)    # libimgui-dev (the inspector's window)
  # The static ImGui library first: its SDL part needs SDL2 after it on the link line.
  target_link_libraries(zs_display_deps INTERFACE PkgConfig::IMGUI SDL2::SDL2 PkgConfig::GLESV2 PkgConfig::EGL)
  if(FREETYPE_FOUND)
    target_link_libraries(zs_display_deps INTERFACE PkgConfig::FREETYPE)
    target_compile_definitions(zs_display_deps INTERFACE ZS_HAVE_FREETYPE=1)
  endif()
endif()
