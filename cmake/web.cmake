# The browser build (scripts/build-web.sh): the game is the main program and carries SDL2,
# SDL2_image, SDL2_mixer and the C and C++ libraries for the engine's side module,
# Data/Engine/VEXOR.so, which takes their functions from it when the game opens it. The game's
# own code uses none of them. VELMORA_WEB_DEPS is the folder with SDL's include/SDL2 and lib/
# built for the browser.
set(VELMORA_WEB_DEPS "" CACHE PATH "SDL built for the browser (include/, lib/)")
if(NOT VELMORA_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs VELMORA_WEB_DEPS (see scripts/build-web.sh)")
endif()

set(VELMORA_WEB_SDL_LIBS
  ${VELMORA_WEB_DEPS}/lib/libSDL2.a
  ${VELMORA_WEB_DEPS}/lib/libSDL2_image.a
  ${VELMORA_WEB_DEPS}/lib/libSDL2_mixer.a)

# The program keeps of those libraries only what the engine takes from it: the list is read
# from the engine's side module when it is built (cmake/web_exports.py), never written by hand.
set(VELMORA_WEB_EXPORTS ${CMAKE_BINARY_DIR}/web-exports.json)
set(VELMORA_WEB_LIBRARY ${CMAKE_BINARY_DIR}/web-library.json)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${VELMORA_WEB_EXPORTS} ${VELMORA_WEB_LIBRARY}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/web_exports.py $<TARGET_FILE:vexor>
          ${VELMORA_WEB_EXPORTS} ${VELMORA_WEB_LIBRARY}
  DEPENDS vexor ${CMAKE_SOURCE_DIR}/cmake/web_exports.py
  COMMENT "Listing what the engine takes from the program")
add_custom_target(velmora_web_exports DEPENDS ${VELMORA_WEB_EXPORTS} ${VELMORA_WEB_LIBRARY})
add_dependencies(velmora velmora_web_exports)

target_link_options(velmora PRIVATE
  # A main program that loads side modules, keeping only what it or the list uses.
  -sMAIN_MODULE=2
  "SHELL:-sEXPORTED_FUNCTIONS=@${VELMORA_WEB_EXPORTS}"
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VELMORA_WEB_LIBRARY}"
  ${VELMORA_WEB_SDL_LIBS}
  -lGL
  # The player's settings and session kept in the browser's IndexedDB (the page mounts it).
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=1
  # The page starts the program once the player has dismissed its start screen.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString,FS,ENV)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS
  ${VELMORA_WEB_SDL_LIBS} ${VELMORA_WEB_EXPORTS} ${VELMORA_WEB_LIBRARY})
