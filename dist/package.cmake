# The Debian package, `cpack -G DEB` in a build configured as a distribution configures one
# (scripts/package: prefix /usr, the games in /usr/games, the data in /usr/share/games). The
# dependencies come from the shared libraries the programs link (dpkg-shlibdeps); the programs are
# stripped, and the manual pages and the changelog compressed in the staging tree, as Debian's
# policy asks.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brakmoor)
set(CPACK_PACKAGE_VENDOR "The Brakmoor developers")
set(CPACK_PACKAGE_CONTACT "The Brakmoor developers <developers@brakmoor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person action game in a castle of stone")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Walk a castle of square tiles seen through a ray-cast 3-D view, open doors,
find secret walls that slide away, pick up treasure, food, keys, weapons and
ammunition, and fight guards, dogs, mutants, ghosts and the boss at the end of
each episode: six episodes of ten levels, and a one-episode edition.

Music and effects play through the game's own FM synthesizer. All of its art,
levels, sound and music are made by its own tool, brakmoor-forge, which comes
with it to inspect, export and change a data set.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_BRAKMOOR_RELEASE_DATE ${BRAKMOOR_RELEASE_DATE})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/package-staging.cmake)
include(CPack)
