# The Debian package "zobrel": both programs with their desktop entries, icons, AppStream
# metadata, manual pages and licence. scripts/package.sh builds it (the "package" preset: under
# /usr, the game in /usr/games) with Debian's hardening flags.
set(ZOBREL_DEBIAN_PACKAGE zobrel)
set(ZOBREL_DEBIAN_RELEASE 1)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${ZOBREL_DEBIAN_PACKAGE})

# Manual pages and the Debian changelog go in compressed, without names or times in the header,
# so that the package is the same from build to build.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS man/ZobrelGame.6 man/ZobrelCustomizer.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(zobrel_compressed_docs ALL DEPENDS ${compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/ZobrelGame.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/ZobrelCustomizer.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Files that only the Debian package carries: a plain `cmake --install` leaves them out.
install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.Debian.gz
  DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${ZOBREL_DEBIAN_PACKAGE}
  COMPONENT debian EXCLUDE_FROM_ALL)

# Runtime packages that no library dependency names. SDL2 is opened when the first sound plays;
# Qt's Wayland platform is loaded on a Wayland desktop; Qt's translations are read at start for
# the user's language. The fonts of the game's captions are the
# same list as in scripts/install-deps.sh.
set(ZOBREL_LOADED_PACKAGES "libsdl2-2.0-0, qt6-wayland, qt6-translations-l10n")
set(ZOBREL_FONT_PACKAGES "fonts-dejavu-core, fonts-dejavu-extra, fonts-nanum")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZOBREL_DEBIAN_PACKAGE})
set(CPACK_PACKAGE_VENDOR "The Velk Zobrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-brick puzzle game with a language pack editor")
# The synopsis comes from the summary; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A brick of three coloured discs falls into a well eight cells wide and
fourteen deep. Move it, change the order of its colours and drop it: every run
of three or more discs of one colour in a row, a column or a diagonal is
removed, and new runs that form are removed in turn as chains.
.
The package holds the game, ZobrelGame, and ZobrelCustomizer, the editor of
the language packs that give the game's texts in any language.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Velk Zobrel developers <developers@zobrel.io>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZOBREL_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZOBREL_LOADED_PACKAGES}, ${ZOBREL_FONT_PACKAGES}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_SOURCE_GENERATOR "")
# One package of the programs' files and the Debian-only ones.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# Every other install() goes to CMake's default component, "Unspecified".
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
