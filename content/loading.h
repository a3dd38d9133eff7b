// Content loading, when the engine asks for it.
#pragma once

// Loads everything the game uses, in one fixed order: the GUI, the textures, the font, the
// sounds, the story and the level. Registered as ProcLoad by RunEngine.
void LoadContent();
