# The layering rule: a module low in the tree includes no header of a folder above it. Below the
# game (the renderer, sound, the world, resources, video, input and the platform) nothing includes
# a header of the frame, the game or the menus; the world, which the renderer draws and positional
# sound hears, includes none of the renderer or of sound either. Fatal errors and quits from below
# go through platform/fatal.h, the options through platform/options.h, and calls that must go
# upward are routines installed at start-up (the world's itemReached, for one).
#
# cmake -DSOURCE_DIR=<tree> -P check_layering.cmake: lists every offending include and fails.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must name the tree to check")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

# Each module with the folders above it that it must not include.
set(ABOVE_GAME "frame|game|menus")
set(RULES
  "resources:${ABOVE_GAME}" "video:${ABOVE_GAME}" "sound:${ABOVE_GAME}" "input:${ABOVE_GAME}"
  "platform:${ABOVE_GAME}" "render:${ABOVE_GAME}" "world:${ABOVE_GAME}|render|sound")
set(offences "")
foreach(rule ${RULES})
  string(FIND ${rule} ":" colon)
  string(SUBSTRING ${rule} 0 ${colon} module)
  math(EXPR colon "${colon} + 1")
  string(SUBSTRING ${rule} ${colon} -1 above)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${module}/*.h ${SOURCE_DIR}/src/${module}/*.cpp
       ${SOURCE_DIR}/src/${module}/*.c)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${above})/")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    foreach(line ${includes})
      string(APPEND offences "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "Headers of a higher subsystem included below it:\n${offences}")
endif()
