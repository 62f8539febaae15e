# The layering rule: dependencies run one way, down these levels, and no file includes a header of
# a folder above its own or beside it on its level:
#
#   frame > menus > game > render, sound > world > video > input, resources > platform
#
# The renderer and sound both sit on the world and neither needs the other; video draws pictures
# from the archives and waits for input, so both sit below it, and neither of those needs the
# other. Calls that must go upward are routines installed at start-up or level set-up (the
# intermission screens, the panel, the world's itemReached, the play screen's faceGrins); fatal
# errors and quits from below go through platform/fatal.h, the options through platform/options.h.
#
# cmake -DSOURCE_DIR=<tree> -P check_layering.cmake: lists every offending include and fails.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must name the tree to check")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

set(LEVELS frame menus game render+sound world video input+resources platform)
set(offences "")
set(above "")
foreach(level ${LEVELS})
  string(REPLACE "+" ";" peers ${level})
  foreach(module ${peers})
    set(forbidden ${above} ${peers})
    list(REMOVE_ITEM forbidden ${module})
    if(NOT forbidden)
      continue()
    endif()
    list(JOIN forbidden "|" pattern)
    file(GLOB_RECURSE files ${SOURCE_DIR}/src/${module}/*.h ${SOURCE_DIR}/src/${module}/*.cpp
         ${SOURCE_DIR}/src/${module}/*.c)
    list(SORT files)
    foreach(file ${files})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${pattern})/")
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      foreach(line ${includes})
        string(APPEND offences "  ${name}: ${line}\n")
      endforeach()
    endforeach()
  endforeach()
  list(APPEND above ${peers})
endforeach()

if(offences)
  message(FATAL_ERROR "Headers of a folder above or beside the including one on its level:\n${offences}")
endif()
