# The data bundle of the browser build: the eight files of a forged set and nothing else. The
# native game writes a player's configuration, saved games, screenshots and demos into the folder
# it plays from, which is also where the build forges its set; a bundle of the whole folder would
# start every visitor with that player's settings and files.
#
# brakmoor_web_bundle(DIR EXT FILES_VAR OPTIONS_VAR) sets FILES_VAR to the set's files in DIR and
# OPTIONS_VAR to the link options that preload them into /data, and stops the configuration with
# the missing file named when the set is incomplete.
function(brakmoor_web_bundle dir ext files_var options_var)
  set(files)
  set(options)
  foreach(base ${BRAKMOOR_DATA_FILES})
    set(file "${dir}/${base}.${ext}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "The data set in ${dir} has no ${base}.${ext}: forge one with brakmoor-forge --set")
    endif()
    list(APPEND files "${file}")
    # The packager splits its argument at '@' (a doubled one stands for itself); SHELL: keeps the
    # option with its argument, which the link line would otherwise merge as duplicates.
    string(REPLACE "@" "@@" source "${file}")
    list(APPEND options "SHELL:--preload-file \"${source}@/data/${base}.${ext}\"")
  endforeach()
  set(${files_var} ${files} PARENT_SCOPE)
  set(${options_var} ${options} PARENT_SCOPE)
endfunction()
