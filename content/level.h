// The level loader: the level picture Data/Levels/<name>.bmp becomes the collision grid, the
// drip sources, the start cell and the foreground texture; <name>_Mask.bmp is the backdrop.
//
// Rules of this loader:
//  - Only the exact colour of a pixel counts: magenta 0xFF00FF free, blue 0xFF0000 a drip
//    source (free), red 0x0000FF the start cell (free, the last in scan order wins), anything
//    else solid and drawn into TexLevel.
//  - Blue pixels beyond the 25th are ignored (their cells stay free).
//  - A missing or unreadable picture gives an empty 0 x 0 level; the game goes on.
#pragma once

#include <cstdint>
#include <string>

// Pixel colours of the level picture with a meaning, as read (0x00BBGGRR).
constexpr uint32_t ColourFree = 0xFF00FF;  // magenta
constexpr uint32_t ColourDrip = 0xFF0000;  // blue
constexpr uint32_t ColourStart = 0x0000FF; // red

// Loads the level pictures of name (the picture in GameLanguage: LanguageFile), sets LevelGrid,
// DripSources, the start cell, the camera, TexBackdrop and TexLevel. Called once, by LoadContent,
// with "level".
void LoadLevel(const std::string& name);

// LoadLevel reading the picture from dataDir + "/Levels/" instead of "Data/Levels/" (or from
// the same path in the language's folder, as LanguageFile finds it); the paths handed to the
// engine stay the game's own. For tests, benchmarks and the checker.
void LoadLevelFrom(const std::string& dataDir, const std::string& name);
