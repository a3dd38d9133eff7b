// The game's start: the procedures handed to the engine around its loop.
#pragma once

// ProcSplash: the first black frame and the opening music.
void ShowSplash();

// ProcEnd: nothing to do.
void Shutdown();

// The program's entry once the engine is loaded: creates the timers, registers the four
// procedures, sets the screen, hides the system pointer and runs the engine's loop.
void RunEngine();
