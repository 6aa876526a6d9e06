# SPDX-License-Identifier: MIT
# The install layout: GNUInstallDirs throughout, so the Debian games layout
# (-DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games) works as well as the usual
# one. Included from the top-level CMakeLists.txt once the targets exist.
#
#   hoopdrop_configure_data_location(<target>)  the data folder the executable looks in
#   hoopdrop_install()                          the binary, the data and the desktop files
include(GNUInstallDirs)

set(HOOPDROP_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}/../packaging")
cmake_path(ABSOLUTE_PATH HOOPDROP_PACKAGING_DIR NORMALIZE)

# The data folder, relative to the installed binary: staging prefixes and relocated packages
# keep working, as nothing absolute is compiled in.
set(HOOPDROP_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/hoopdrop")
file(RELATIVE_PATH HOOPDROP_DATA_FROM_BINARY "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/hoopdrop")

# Only the resolver's file gets the paths, so a change of layout recompiles one file.
function(hoopdrop_configure_data_location target)
  set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/platform/data_location.cpp"
               TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS
               "HOOPDROP_DATA_FROM_BINARY=\"${HOOPDROP_DATA_FROM_BINARY}\""
               "HOOPDROP_BUILD_TREE=\"${CMAKE_BINARY_DIR}\""
               "HOOPDROP_SOURCE_DATA_DIR=\"${CMAKE_SOURCE_DIR}/assets\"")
endfunction()

# The man page and the changelog are installed compressed, with no name or time stamp in the
# gzip header (reproducible, and what Debian's tools expect).
find_program(HOOPDROP_GZIP gzip REQUIRED)
function(hoopdrop_gzip source output)
  add_custom_command(OUTPUT "${output}"
                     COMMAND "${HOOPDROP_GZIP}" -9nc "${source}" > "${output}"
                     DEPENDS "${source}" VERBATIM)
endfunction()

function(hoopdrop_install)
  set(gen "${CMAKE_BINARY_DIR}/packaging")
  file(MAKE_DIRECTORY "${gen}")
  hoopdrop_gzip("${HOOPDROP_PACKAGING_DIR}/hoopdrop.6" "${gen}/hoopdrop.6.gz")
  hoopdrop_gzip("${HOOPDROP_PACKAGING_DIR}/changelog" "${gen}/changelog.gz")
  add_custom_target(hoopdrop_packaging ALL DEPENDS "${gen}/hoopdrop.6.gz" "${gen}/changelog.gz")

  install(TARGETS hoopdrop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${HOOPDROP_INSTALL_DATA_DIR}")
  # Desktop files go where desktops look, under share/ even in the games layout.
  set(share "${CMAKE_INSTALL_DATAROOTDIR}")
  install(FILES "${HOOPDROP_PACKAGING_DIR}/hoopdrop.desktop" DESTINATION "${share}/applications")
  install(FILES "${HOOPDROP_PACKAGING_DIR}/hoopdrop.metainfo.xml" DESTINATION "${share}/metainfo")
  foreach(size 16 22 24 32 48 64 128 256 512)
    install(FILES "${HOOPDROP_PACKAGING_DIR}/icons/hoopdrop-${size}.png"
            DESTINATION "${share}/icons/hicolor/${size}x${size}/apps" RENAME hoopdrop.png)
  endforeach()
  install(FILES "${HOOPDROP_PACKAGING_DIR}/icons/hoopdrop.svg"
          DESTINATION "${share}/icons/hicolor/scalable/apps")
  install(FILES "${gen}/hoopdrop.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  install(FILES "${HOOPDROP_PACKAGING_DIR}/copyright" "${gen}/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DOCDIR}")

  if(HOOPDROP_BUILD_TESTS)
    add_test(NAME install.StagedRunFromRoot
             COMMAND "${CMAKE_SOURCE_DIR}/tests/install/staged_install.sh" "${CMAKE_BINARY_DIR}")
    set_tests_properties(install.StagedRunFromRoot PROPERTIES LABELS "install;slow" TIMEOUT 300)
    find_program(HOOPDROP_DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(HOOPDROP_DESKTOP_FILE_VALIDATE)
      add_test(NAME packaging.DesktopEntryIsValid COMMAND "${HOOPDROP_DESKTOP_FILE_VALIDATE}"
               "${HOOPDROP_PACKAGING_DIR}/hoopdrop.desktop")
      set_tests_properties(packaging.DesktopEntryIsValid PROPERTIES LABELS "unit;packaging")
    endif()
    find_program(HOOPDROP_APPSTREAMCLI appstreamcli)
    if(HOOPDROP_APPSTREAMCLI)
      add_test(NAME packaging.MetainfoIsValid COMMAND "${HOOPDROP_APPSTREAMCLI}" validate
               --no-net "${HOOPDROP_PACKAGING_DIR}/hoopdrop.metainfo.xml")
      set_tests_properties(packaging.MetainfoIsValid PROPERTIES LABELS "unit;packaging")
    endif()
  endif()
endfunction()
