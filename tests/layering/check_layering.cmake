# The layering rule: a module low in the tree (resources, video, sound, input, platform) includes
# no header of the frame, the game or the menus above it. Fatal errors and quits from below go
# through platform/pf_fatal.h and the options through platform/pf_options.h instead.
#
# The renderer is not checked: it draws the game's state and reads it from the game's headers by
# design (the player, the actor and static lists, the tile and visibility grids, the doors and the
# pushwall, the game record and the status-bar routines).
#
# cmake -DSOURCE_DIR=<tree> -P check_layering.cmake: lists every offending include and fails.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must name the tree to check")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

set(LOW_MODULES resources video sound input platform)
set(offences "")
foreach(module ${LOW_MODULES})
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${module}/*.h ${SOURCE_DIR}/src/${module}/*.cpp
       ${SOURCE_DIR}/src/${module}/*.c)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(frame|game|menus)/")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    foreach(line ${includes})
      string(APPEND offences "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "Headers of a higher subsystem included below it:\n${offences}")
endif()
