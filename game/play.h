// The play state: the level with the player, its steps in both ticks and its drawing.
//
// Rules of the play state:
//  - Its steps run in their fixed order; a change of GameState inside one does not end the
//    remaining steps of that tick, and the last change wins.
//  - Every cell is read through LevelCell, so cells outside the level read solid.
#pragma once

#include <cstdint>

// The memory whose notice shows when a hero starts to fall (the 19th of the story file).
constexpr int32_t FallingHeroMemory = 18;

// The fast tick of the play state: the camera closes in on the player, then the player's
// own steps (PlayerTick).
void PlayFastTick();

// The slow tick of the play state: ending countdown, animation, heroes, memory zones, the
// keys (down, memory screen, rewind, jump, swimming up), jump delay, drip sources and drops.
void PlaySlowTick();

// The level with everything in it under the clamped camera, the talk prompts and the notice.
void DrawLevelScene();
