// Helpers for the simulation's tests: a tiny level drawn as strings and distinct sound
// handles, so that a recorded Snd_Play names the sound it played.
#pragma once

#include "content/u_const.h"
#include "fake_engine.h"
#include "game/u_game.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// Fills LevelGrid from rows of text, top row first: '#' is solid, anything else is free.
inline void BuildLevel(std::initializer_list<std::string_view> rows) {
    LevelGrid.Height = static_cast<int32_t>(rows.size());
    LevelGrid.Width = rows.size() == 0 ? 0 : static_cast<int32_t>(rows.begin()->size());
    LevelGrid.Cells.assign(static_cast<size_t>(LevelGrid.Width) * LevelGrid.Height, 0);
    int32_t y = 0;
    for (std::string_view row : rows) {
        for (int32_t x = 0; x < LevelGrid.Width && x < static_cast<int32_t>(row.size()); ++x)
            LevelGrid.Cells[static_cast<size_t>(y) * LevelGrid.Width + x] = row[x] == '#';
        ++y;
    }
}

// An open level of the given size with a solid floor on its last row.
inline void BuildOpenLevel(int32_t width, int32_t height) {
    LevelGrid.Width = width;
    LevelGrid.Height = height;
    LevelGrid.Cells.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t x = 0; x < width; ++x)
        LevelGrid.Cells[static_cast<size_t>(height - 1) * width + x] = 1;
}

// Sets one cell of LevelGrid.
inline void SetCell(int32_t x, int32_t y, uint8_t v) {
    LevelGrid.Cells[static_cast<size_t>(y) * LevelGrid.Width + x] = v;
}

// Gives every sound of the game its own handle (101 and up) and the level textures ids.
inline void GiveSoundHandles() {
    SndDeath = 101;
    SndOo = 102;
    SndDow = 103;
    SndTheGame = 104;
    SndJump = 105;
    SndHhh = 106;
    SndEfforts = 107;
    SndExplo = 108;
    SndWater = 109;
    SndInWater = 110;
    for (int i = 1; i <= 4; ++i)
        SndPong[i] = 110 + i;
    TexLevel = FakeMakeTexture(8, 8, "level");
    TexBackdrop = FakeMakeTexture(8, 8, "backdrop");
}

// The recorded calls of a name whose first number is the given handle.
inline std::vector<FakeCall> CallsFor(const std::string& name, int32_t handle) {
    std::vector<FakeCall> out;
    for (const FakeCall& c : FakeCallsNamed(name))
        if (!c.Num.empty() && c.Num[0] == handle) out.push_back(c);
    return out;
}

// How many times a sound was started.
inline int PlayedCount(int32_t sound) {
    return static_cast<int>(CallsFor("Snd_Play", sound).size());
}

// The filter flags given to the level textures, in order.
inline std::vector<double> FilterFlags() {
    std::vector<double> out;
    for (const FakeCall& c : FakeCallsNamed("Tex_Filter"))
        out.push_back(c.Num[1]);
    return out;
}

// The play state on an open level with a floor on its last row, every sound with its own
// handle.
inline void Play(int32_t width, int32_t height) {
    FakeEngine_Install();
    GiveSoundHandles();
    BuildOpenLevel(width, height);
    GameState = gsPlay;
}
