// Positional sound and starting music files.
#pragma once

#include <cstdint>
#include <string_view>

// A sound from a level position (cells), quieter with the distance to the player; silent
// while the player is under water or a screen's width of cells away.
void PlaySoundAt(int32_t sound, float x, float y);

// Starts the music file Data/Sound/<name> with the engine's loop flag, replacing the music
// playing. Builds the path on the stack for any name a story value can hold.
void PlayMusic(std::string_view name, int32_t loop);
