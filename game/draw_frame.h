// The frame, drawn once per engine frame.
#pragma once

// Draws the screen of the current state, re-arms the click and draws the cursor on top.
// Registered as ProcFrame by RunEngine.
void DrawFrame();
