// The platform as a whole: closing everything it opened.
#pragma once

#pragma GCC visibility push(hidden)

// Closes the display, every font, texture and sound, the mixer, the screen and the window, and
// forgets all input and the content's language (at the loop's end; tests between cases).
void VxClose();

#pragma GCC visibility pop
