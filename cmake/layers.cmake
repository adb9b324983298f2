# The layers and the programs that link them.
#
# zs_platform compiles with a private include folder that holds only a link to src/platform, so
# a platform file that includes a game header ("frame/...") does not compile. Its third-party
# libraries are PRIVATE: their include folders never reach game code; programs still link them
# ($<LINK_ONLY:...>). tools/lint.sh checks what include paths cannot: no game file includes a
# system-wide third-party header (<openssl/...>, <SDL2/...>) and no platform header exposes one.

file(GLOB_RECURSE ZS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
if(ZS_HEADLESS_ONLY)
  # Display and device code lives in folders named sdl/ or gl/.
  list(FILTER ZS_PLATFORM_SOURCES EXCLUDE REGEX ".*/(sdl|gl)/.*")
endif()
if(EMSCRIPTEN)
  # The browser build: backend/web stands in for the native libraries' code.
  list(FILTER ZS_PLATFORM_SOURCES EXCLUDE REGEX
       ".*/(sdl/.*|gl/egl_offscreen\\.cpp|prefs/prefs\\.cpp|net/http_curl\\.cpp|util/crypto\\.cpp)$")
else()
  list(FILTER ZS_PLATFORM_SOURCES EXCLUDE REGEX ".*/backend/web/.*")
endif()
file(GLOB_RECURSE ZS_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER ZS_GAME_SOURCES EXCLUDE REGEX ".*/src/(platform|app)/.*")
file(GLOB ZS_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER ZS_APP_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")

set(ZS_PLATFORM_INCLUDE ${CMAKE_BINARY_DIR}/layers/platform_include)
file(MAKE_DIRECTORY ${ZS_PLATFORM_INCLUDE})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform ${ZS_PLATFORM_INCLUDE}/platform SYMBOLIC)

add_library(zs_platform OBJECT ${ZS_PLATFORM_SOURCES})
target_include_directories(zs_platform PUBLIC ${ZS_PLATFORM_INCLUDE})
target_link_libraries(zs_platform PRIVATE zs_deps INTERFACE $<LINK_ONLY:zs_deps>)
if(ZS_HEADLESS_ONLY)
  target_compile_definitions(zs_platform PUBLIC ZS_HEADLESS_ONLY=1)
else()
  target_link_libraries(zs_platform PRIVATE zs_display_deps INTERFACE $<LINK_ONLY:zs_display_deps>)
endif()

add_library(zs_game OBJECT ${ZS_GAME_SOURCES})
target_include_directories(zs_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zs_game PUBLIC zs_platform)

add_library(zs_app OBJECT ${ZS_APP_SOURCES})
target_link_libraries(zs_app PUBLIC zs_game)

# Object files reach only the programs that link an object library directly, so each program
# names every layer it runs on.
function(zs_link_platform target)
  target_link_libraries(${target} PRIVATE zs_platform)
endfunction()
function(zs_link_game target)
  target_link_libraries(${target} PRIVATE zs_game zs_platform)
endfunction()
function(zs_link_app target)
  target_link_libraries(${target} PRIVATE zs_app zs_game zs_platform)
endfunction()
