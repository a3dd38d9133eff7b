// The game's own drawing that every screen uses: text in the game font, the standing figure
// of the player and the heroes, and the colours the screens share.
#pragma once

#include <cstdint>
#include <string>

// Colours, red in the low byte.
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Yellow = 0x00FFFF;
constexpr int32_t PlayerHead = 0x4488; // the head of the player's figure

// Text alignment for DrawGameText: x is the left edge, the centre or the right edge.
constexpr int32_t AlignLeft = 0, AlignCentre = 1, AlignRight = 2;

// Text in the game font at (x, y); the alignment moves it by half or all of its widest line.
// An empty text draws nothing.
void DrawGameText(const std::string& text, float x, float y, float scale, int32_t colour,
                  int32_t alpha, int32_t align);
// The same for a zero-terminated text, so built-in texts are drawn without a copy.
void DrawGameText(const char* text, float x, float y, float scale, int32_t colour, int32_t alpha,
                  int32_t align);

// The key letter of a prompt or a notice, in yellow, wobbling while a notice runs.
void DrawKeyLetter(const char* letter, double x, double y);

// A standing figure one cell wide and four high whose lowest cell is row y, under the camera.
void DrawFigure(int32_t colour, float x, float y);

// Puts both level textures back to the crisp look of dry land (the water makes them soft).
void DryFilters();
