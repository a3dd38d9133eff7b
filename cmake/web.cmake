# The browser build (scripts/build-web.sh): the game is the main program and carries SDL2,
# SDL2_image and SDL2_mixer whole, so that the engine's side module, Data/Engine/VEXOR.so,
# takes SDL's functions from it when the game opens it. The game's own code uses none of them.
# VELMORA_WEB_DEPS is the folder with SDL's include/SDL2 and lib/ built for the browser.
set(VELMORA_WEB_DEPS "" CACHE PATH "SDL built for the browser (include/, lib/)")
if(NOT VELMORA_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs VELMORA_WEB_DEPS (see scripts/build-web.sh)")
endif()

set(VELMORA_WEB_SDL_LIBS
  ${VELMORA_WEB_DEPS}/lib/libSDL2.a
  ${VELMORA_WEB_DEPS}/lib/libSDL2_image.a
  ${VELMORA_WEB_DEPS}/lib/libSDL2_mixer.a)
target_link_options(velmora PRIVATE
  -sMAIN_MODULE=1
  # A main module's link takes every archive whole (the C and C++ libraries too, for the
  # side module): no --no-whole-archive may follow, or the system's libraries lose that.
  ${VELMORA_WEB_SDL_LIBS}
  -lGL
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=1
  # The page starts the program once the player has dismissed its start screen.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_SDL_LIBS})
