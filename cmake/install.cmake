# Installed layout: bin/zestrels, bin/content_check, share/zestrels/assets. The game looks for
# its assets beside itself, then at the data folder relative to itself (so an installed tree can
# be moved), then in ./assets.
include(GNUInstallDirs)
set(ZS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zestrels)
file(RELATIVE_PATH ZS_ASSETS_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZS_DATA_DIR}/assets)
target_compile_definitions(zs_app PRIVATE ZS_VERSION="${PROJECT_VERSION}" ZS_ASSETS_FROM_BIN="${ZS_ASSETS_FROM_BIN}")

install(TARGETS zestrels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZS_DATA_DIR}/assets)

# `cd build && ./zestrels` finds the source tree's assets through a link beside the binary, the
# same first place an installed game looks; nothing of the source path is built into the binary.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/assets)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()
