# The browser build: the full edition over the browser platform (this folder), linked into one page,
# brakmoor.html with its .js, .wasm and .data. It is compiled against the system's SDL 1.2 headers,
# the same the native build uses, so that the program sees the same structures and key numbers; the
# functions behind them are this folder's. The data set is the native forge's, preloaded into /data.
set(BRAKMOOR_SDL_INCLUDE "/usr/include/SDL" CACHE PATH "The SDL 1.2 and SDL_mixer 1.2 headers")
set(BRAKMOOR_WEB_DATA "" CACHE PATH "The forged data set the page preloads")
if(NOT EXISTS "${BRAKMOOR_SDL_INCLUDE}/SDL.h" OR NOT EXISTS "${BRAKMOOR_SDL_INCLUDE}/SDL_mixer.h")
  message(FATAL_ERROR "SDL 1.2 and SDL_mixer 1.2 headers are needed in BRAKMOOR_SDL_INCLUDE")
endif()
if(NOT EXISTS "${BRAKMOOR_WEB_DATA}/vswap.bk6")
  message(FATAL_ERROR "BRAKMOOR_WEB_DATA must name a forged bk6 data set")
endif()

add_compile_options(-Wall -Wextra)
# WebAssembly's SIMD runs the SSE2 paths of the renderer and the present (the tiles turned into
# rows, the compares of what changed, the conversion two pixels at a time).
add_compile_options(-msimd128 -msse2)
set(WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
file(GLOB WEB_DATA_FILES CONFIGURE_DEPENDS ${BRAKMOOR_WEB_DATA}/*)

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
  --shell-file ${WEB_DIR}/brakmoor.html
  --preload-file ${BRAKMOOR_WEB_DATA}@/data)
set_property(TARGET brakmoor APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/library.js ${WEB_DIR}/page.js ${WEB_DIR}/brakmoor.html ${WEB_DATA_FILES})
