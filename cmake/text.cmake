# SPDX-License-Identifier: MIT
# Text: right-to-left order and Arabic joining through FriBidi, the font files through
# fontconfig. hoopdrop_link_text(<target>) links both to the target that draws text.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

function(hoopdrop_link_text target)
  target_link_libraries(${target} PUBLIC PkgConfig::FRIBIDI PkgConfig::FONTCONFIG)
endfunction()
