// The rewind: the three ways into the rewind screen (the R key, a fatal fall, drowning), its
// countdown and its text, and the respawn at the checkpoint that ends it.
//
// Rules of the rewind:
//  - Each way in keeps its own order of writes and sounds; they share only StartRewind, the
//    change of state that each of them makes.
//  - The respawn sets the player's position and the music and nothing else: the speed, the
//    water and the camera keep their values.
#pragma once

// Enters the rewind screen, which lasts RewindTicks: the R key's rewind, and the first step of
// the other two.
void StartRewind();

// The rewind after a fatal fall, from the landing step of the player's fast tick: the death
// sound, out of the water, the falling cry silenced, the music stopped.
void RewindAfterFatalFall();

// The rewind after DrownTicks under water, from the diving step of the player's fast tick:
// out of the water, the death sound, the dry look, the music stopped.
void RewindAfterDrowning();

// The fast tick of the rewind screen: when its time is up the player reappears at the
// checkpoint (the start cell before any) with the current music from its beginning, or in
// silence while no recalled memory has brought music.
void RewindTick();

// The rewind screen's text.
void DrawRewind();
