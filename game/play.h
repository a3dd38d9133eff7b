// The play state: the level with the player, its steps in both ticks and its drawing, and
// the rewind screen that follows a death or the R key.
//
// Rules of the play state:
//  - Its steps run in their fixed order; a change of GameState inside one does not end the
//    remaining steps of that tick, and the last change wins.
//  - Every cell is read through LevelCell, so cells outside the level read solid.
#pragma once

// The fast tick of the play state: the camera closes in on the player, then the player's
// own steps (PlayerTick).
void PlayFastTick();

// The slow tick of the play state: ending countdown, animation, heroes, memory zones, the
// keys (down, memory screen, rewind, jump, swimming up), jump delay, drip sources and drops.
void PlaySlowTick();

// The level with everything in it under the clamped camera, the talk prompts and the notice.
void DrawLevelScene();

// The fast tick of the rewind screen: when its time is up the player reappears at the
// checkpoint (the start cell before any) with the current music from its beginning, or in
// silence while no recalled memory has brought music.
void RewindTick();

// The rewind screen's text.
void DrawRewind();
