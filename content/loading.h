// Content loading, when the engine asks for it, and the one list of the files the game loads
// by fixed names.
#pragma once

#include <cstdint>

// A file the game loads by a fixed name: its path as the game hands it to the engine (under
// "Data/"), and for a sound how many copies of it may play at once (0 for other files).
struct TContentFile {
    const char* Path;
    int32_t Copies = 0;
};

// Every file the game loads by a fixed name, in the order it loads them: the toolkit's
// (GUI_Init), the textures, the font, the sounds, the story and the level (the backdrop, then
// the picture), and the music it starts by name, at the splash before them and at the ending.
// The files the story names (sprites, the music of memories and intro cards) are not here.
// clang-format off
namespace ContentFile {
enum : int {
    // Loaded by GUI_Init("Data/Gui").
    GuiPieces, GuiFont, GuiClick,
    // The textures, then the game font.
    Cursor, Show, FontPicture, FontInfo,
    // The sounds, in this order.
    Death, Oo, Dow, TheGame, Jump, Hhh, Efforts, Explo, Pong1, Pong2, Pong3, Pong4, Water, InWater,
    // LoadStory("story"), then LoadLevel("level").
    Story, LevelBackdrop, LevelPicture,
    // Started by Media_Play.
    SplashMusic, EndingMusic,
    Count
};
} // namespace ContentFile
// clang-format on

inline constexpr TContentFile ContentFiles[ContentFile::Count] = {
    {"Data/Gui/Gui.tga"},         {"Data/Gui/Thefont.tga"},       {"Data/Gui/buttonclick.wav", 1},
    {"Data/Textures/Cursor.tga"}, {"Data/Textures/Show.gif"},     {"Data/Fonts/Font.tga"},
    {"Data/Fonts/FontInfo.vfi"},  {"Data/Sound/death.wav", 2},    {"Data/Sound/Oo.wav", 2},
    {"Data/Sound/Dow.wav", 2},    {"Data/Sound/TheGame.wav", 2},  {"Data/Sound/Jump.wav", 2},
    {"Data/Sound/Hhh.wav", 2},    {"Data/Sound/Efforts.wav", 2},  {"Data/Sound/Explo.wav", 2},
    {"Data/Sound/pong1.wav", 2},  {"Data/Sound/pong2.wav", 2},    {"Data/Sound/pong3.wav", 2},
    {"Data/Sound/pong4.wav", 2},  {"Data/Sound/Water.wav", 8},    {"Data/Sound/inwater.wav", 2},
    {"Data/Other/story.ini"},     {"Data/Levels/level_Mask.bmp"}, {"Data/Levels/level.bmp"},
    {"Data/Sound/start.mp3"},     {"Data/Sound/choses.mp3"},
};

// A path of the list relative to the Data directory (without its "Data/").
constexpr const char* InData(const TContentFile& file) {
    return file.Path + 5;
}

// Asks the engine for the player's language, then loads everything the game uses, in the
// order of ContentFiles: the GUI, the textures, the font, the sounds, the story and the level.
// Registered as ProcLoad by RunEngine.
void LoadContent();
