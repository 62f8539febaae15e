# The browser build: the full edition over the browser platform (this folder), linked into one page,
# brakmoor.html with its .js, .wasm and .data, and favicon.ico. It is compiled against the system's
# SDL 1.2 headers, the same the native build uses, so that the program sees the same structures and
# key numbers; the functions behind them are this folder's. The data set is the native forge's,
# preloaded into /data; the native forge also draws the page's icon.
set(BRAKMOOR_SDL_INCLUDE "/usr/include/SDL" CACHE PATH "The SDL 1.2 and SDL_mixer 1.2 headers")
set(BRAKMOOR_WEB_DATA "" CACHE PATH "The forged data set the page preloads")
set(BRAKMOOR_FORGE "" CACHE FILEPATH "The native brakmoor-forge, which draws the page's icon")
if(NOT EXISTS "${BRAKMOOR_SDL_INCLUDE}/SDL.h" OR NOT EXISTS "${BRAKMOOR_SDL_INCLUDE}/SDL_mixer.h")
  message(FATAL_ERROR "SDL 1.2 and SDL_mixer 1.2 headers are needed in BRAKMOOR_SDL_INCLUDE")
endif()
if(NOT BRAKMOOR_WEB_DATA)
  message(FATAL_ERROR "BRAKMOOR_WEB_DATA must name a forged bk6 data set")
endif()
if(NOT EXISTS "${BRAKMOOR_FORGE}")
  message(FATAL_ERROR "BRAKMOOR_FORGE must name the native brakmoor-forge")
endif()
find_program(BRAKMOOR_NODE node REQUIRED)

add_compile_options(-Wall -Wextra)
# WebAssembly's SIMD runs the SSE2 paths of the renderer and the present (the tiles turned into
# rows, the compares of what changed, the conversion two pixels at a time).
add_compile_options(-msimd128 -msse2)
set(WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
include(${WEB_DIR}/bundle.cmake)
brakmoor_web_bundle("${BRAKMOOR_WEB_DATA}" bk6 WEB_DATA_FILES WEB_DATA_OPTIONS)

# The page's text holds the README's table of keys, put in at every build.
set(WEB_SHELL ${CMAKE_BINARY_DIR}/shell.html)
add_custom_command(OUTPUT ${WEB_SHELL}
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md -DTEMPLATE=${WEB_DIR}/brakmoor.html
          -DOUTPUT=${WEB_SHELL} -P ${WEB_DIR}/page.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${WEB_DIR}/brakmoor.html ${WEB_DIR}/page.cmake
  COMMENT "Writing the page with the README's keys")

# favicon.ico beside the page, from the icon the forge draws at the sizes a browser shows.
set(WEB_ICONS)
foreach(size 16 32 48)
  list(APPEND WEB_ICONS ${CMAKE_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
    COMMAND ${BRAKMOOR_FORGE} --icon ${BRAKMOOR_WEB_DATA} ${size} ${CMAKE_BINARY_DIR}/icon-${size}.png
    DEPENDS ${BRAKMOOR_FORGE} ${WEB_DATA_FILES}
    COMMENT "Drawing the ${size} x ${size} icon")
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/favicon.ico
  COMMAND ${BRAKMOOR_NODE} ${CMAKE_SOURCE_DIR}/tools/web/favicon.mjs ${CMAKE_BINARY_DIR}/favicon.ico ${WEB_ICONS}
  DEPENDS ${WEB_ICONS} ${CMAKE_SOURCE_DIR}/tools/web/favicon.mjs
  COMMENT "Packing favicon.ico")
add_custom_target(page_files DEPENDS ${WEB_SHELL} ${CMAKE_BINARY_DIR}/favicon.ico)

add_executable(brakmoor ${ENGINE_SOURCES} ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/frame/main_web.cpp)
set_target_properties(brakmoor PROPERTIES SUFFIX ".html")
target_include_directories(brakmoor PRIVATE ${CMAKE_SOURCE_DIR}/src ${BRAKMOOR_SDL_INCLUDE})
target_compile_definitions(brakmoor PRIVATE BK_SHARE=0)
# The program's waiting loops (menus, fades, acknowledgements) sleep where they stand: ASYNCIFY lets
# a sleep return to the page and resume there, so no loop needs to be turned inside out.
target_link_options(brakmoor PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072 -sASYNCIFY_IMPORTS=['pfw_sleep']
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString']
  -sMINIFY_HTML=0
  # Without the toolchain's own SDL layer an SDL call this folder lacks fails the link, not the page.
  -sAUTO_JS_LIBRARIES=0 -sUSE_SDL=0
  --js-library ${WEB_DIR}/library.js
  --pre-js ${WEB_DIR}/page.js
  --shell-file ${WEB_SHELL}
  ${WEB_DATA_OPTIONS})
add_dependencies(brakmoor page_files)
set_property(TARGET brakmoor APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/library.js ${WEB_DIR}/page.js ${WEB_SHELL} ${WEB_DATA_FILES})
