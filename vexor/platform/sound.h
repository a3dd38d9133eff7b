// Sound: sounds with a fixed number of simultaneous copies, one streamed music, and the player's
// two volumes over what the game asks for.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// Opens the mixer (the dummy driver when VEXOR_HEADLESS asks); later calls do nothing.
void VxSoundInit();
// Loads a sound with `copies` instances (1..32) and gives its handle from 1; a missing file, or
// no mixer, gives a silent sound. 0 once the store is full.
int32_t VxSoundLoad(const char* path, int32_t copies);
// Plays a free instance of the sound, or restarts the one that started longest ago.
void VxSoundPlay(int32_t sound, int32_t pan, int32_t volume, int32_t loop);
// Changes the volume and pan of the playing instances (0: every one).
void VxSoundChange(int32_t sound, int32_t instance, int32_t pan, int32_t volume);
// Stops every instance of the sound.
void VxSoundStop(int32_t sound);
// The sound's name for the trace: the path it was loaded from, else "#handle" in `buf`.
const char* VxSoundName(int32_t handle, char* buf, size_t size);

// Replaces the music playing with `path` (repeated when `loop` is not 0), remembered as the
// music the game asked for last; it is heard only when `audible` (not during a catch-up).
void VxMusicPlay(const char* path, int32_t loop, bool audible);
// Stops the music; nothing is remembered.
void VxMusicStop();
// Plays again the music the game asked for last (after a continued session's catch-up).
void VxResumeMusic();

// The player's volumes in percent, over every sound and the music, to what plays now too.
void VxSoundVolumes(int music, int sound);
// Pauses or resumes every sound and the music (the game's time stands still meanwhile).
void VxPauseAudio(bool pause);
// Closes the mixer and forgets every sound (at VxClose).
void VxCloseSound();

#pragma GCC visibility pop
