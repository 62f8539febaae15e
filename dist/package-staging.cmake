# Run by CPack on the staging tree before it packs it. The package is native (its version is the
# release's), so its changelog.gz is a Debian changelog, of one entry that points to the project's
# own changelog; it and the manual pages are compressed with gzip -9n (no name or time inside, so
# that the package is reproducible). lintian's overrides say why the forge's sources lie where they
# lie.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER files INCLUDE REGEX "/share/(man/man[1-9]/[^/]+\\.[1-9]|doc/brakmoor/CHANGELOG\\.md)$")
set(docdir ${files})
list(FILTER docdir INCLUDE REGEX "CHANGELOG\\.md$")
if(NOT docdir)
  message(FATAL_ERROR "the staging tree in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} holds no doc/brakmoor/CHANGELOG.md")
endif()
get_filename_component(docdir "${docdir}" DIRECTORY)
execute_process(COMMAND date -u -R -d "${CPACK_BRAKMOOR_RELEASE_DATE} 00:00"
                OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${docdir}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}; its changes are listed in CHANGELOG.md beside this file.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${released}\n")

get_filename_component(share "${docdir}/../.." ABSOLUTE)
file(MAKE_DIRECTORY "${share}/lintian/overrides")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "${share}/lintian/overrides/${CPACK_PACKAGE_NAME}")

list(FILTER files EXCLUDE REGEX "CHANGELOG\\.md$")
foreach(file ${files} ${docdir}/changelog)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
