# SPDX-License-Identifier: MIT
# `cpack -G DEB` from a configured build: a Debian package in the games section, its library
# dependencies found by dpkg-shlibdeps, the fonts package as a dependency. Include after
# cmake/install.cmake. Build it with the games layout and the /usr prefix:
#   cmake -B build/deb -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
#         -DCMAKE_INSTALL_DATADIR=share/games -DHOOPDROP_BUILD_TESTS=OFF -DHOOPDROP_BUILD_BENCH=OFF
#   cmake --build build/deb && (cd build/deb && cpack -G DEB)
set(CPACK_PACKAGE_NAME "hoopdrop")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The hoopdrop developers")
set(CPACK_PACKAGE_CONTACT "The hoopdrop developers <maintainers@hoopdrop.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual basketball shooting game")
set(CPACK_PACKAGE_DESCRIPTION
    "Tap to throw at a sliding basket: perfect and good shots drop balls that\n\
fall through seven multiplier holes and pay gold and diamonds. Includes a\n\
headless mode with the same game logic for bots and simulations.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "hoopdrop_${PROJECT_VERSION}_amd64")

set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hoopdrop.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Files owned by root and the standard modes, as lintian expects of every package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR "DEB")
include(CPack)
