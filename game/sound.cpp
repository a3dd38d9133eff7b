// Positional sound and starting music files.
#include "sound.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "engine/vexor.h"
#include "u_game.h"

#include <cstring>
#include <string>

void PlaySoundAt(int32_t sound, float x, float y) {
    // Under water the world outside is not heard.
    if (InWater) return;
    const float distance = M_Distance(PlayerX, PlayerY, x, y);
    // The hearing radius is the width of the screen in cells.
    const int32_t radius = ViewCellsW;
    if (double(distance) >= radius) return;
    const int32_t percent = Round((1.0 - double(distance) / radius) * 100.0);
    Snd_Play(sound, 0, VolumeLevel(static_cast<uint8_t>(percent)), 0, 0);
}

void PlayMusic(std::string_view name, int32_t loop) {
    constexpr std::string_view dir = "Data/Sound/";
    // Story values are cut to 2047 bytes, so a path fits here; a longer name from elsewhere
    // still plays, through a built string.
    char path[2080];
    if (dir.size() + name.size() < sizeof path) {
        std::memcpy(path, dir.data(), dir.size());
        if (!name.empty()) std::memcpy(path + dir.size(), name.data(), name.size());
        path[dir.size() + name.size()] = 0;
        Media_Play(path, loop);
    } else {
        const std::string full = std::string(dir) + std::string(name);
        Media_Play(full.c_str(), loop);
    }
}
