# Install step: writes the desktop entry with the launcher's full path, quoted as the desktop entry
# format wants (a backslash, double quote, backquote or dollar escaped inside the quotes, every
# backslash doubled again for the file's string escapes, a per cent sign doubled).
set(exec "${CMAKE_INSTALL_PREFIX}/${DESKTOP_BINDIR}/brakmoor")
foreach(c "\\" "\"" "`" "$")
  string(REPLACE "${c}" "\\${c}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(EXEC "\"${exec}\"")
configure_file("${DESKTOP_IN}" "${DESKTOP_OUT}" @ONLY)
file(INSTALL "${DESKTOP_OUT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${DESKTOP_APPDIR}")
