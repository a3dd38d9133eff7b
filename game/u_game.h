// The game's shared state: its states, the variables of the simulation and the drawing, and
// the loaded handles. State alone: the procedures live in the units that define them.
//
// Rules of this state:
//  - One integer, GameState, selects what FastTick, SlowTick and DrawFrame do.
//  - Durations are counted in calls of the timers: fast ticks (10 ms) and slow ticks (64 ms).
//  - Positions, speeds and the camera are floats in cells, computed in double and stored
//    back; every rounding is Round() of base/u_base.h.
//  - Nothing here allocates in a tick; the engine never runs two procedures at once, so no
//    variable is locked.
#pragma once

#include "engine/vexor_types.h"

#include <cstdint>
#include <string>

// Values of GameState.
constexpr int32_t gsIntro = 0;    // the intro cards
constexpr int32_t gsPlay = 1;     // the level with the player
constexpr int32_t gsMemories = 2; // the memory screen
constexpr int32_t gsRewind = 3;   // the rewind text, then respawn at the checkpoint
constexpr int32_t gsTalk = 4;     // a conversation with a hero
constexpr int32_t gsFlash = 5;    // the ending: flashing screen
constexpr int32_t gsDark = 6;     // the ending: dark screen with music
constexpr int32_t gsFinale = 7;   // the final screen

// Fast ticks the rewind screen lasts.
constexpr int32_t RewindTicks = 200;
// Fast ticks the memory notice stays.
constexpr int32_t NoticeTicks = 1600;

// Game state and shared timers.
extern int32_t GameState;        // one of gs*; starts at gsIntro
extern float CamX, CamY;         // camera offset in cells; set by LoadLevel, moved by FastTick
extern int32_t CurrentMemory;    // last memory met, -1 for none; set by the story loader
extern int32_t NoticeTime;       // fast ticks the memory notice stays
extern int32_t CheckpointZone;   // index into MemZones of the respawn zone, -1 for none
extern int32_t RewindTime;       // fast ticks left in gsRewind
extern int32_t SequenceTime;     // slow ticks left in the current step of the ending
extern float MemViewX, MemViewY; // memory screen offset, pixels, eased to the target
extern int32_t MemTargetX, MemTargetY; // memory screen offset the view heads for, pixels
extern int32_t MemOpenTime;            // 64 when the memory screen opens, counted down
extern int32_t SelectedMemory;         // memory the memory screen centres on, -1 for none
extern int32_t IntroCard, IntroTicks;  // intro card shown (from 0) and its fast ticks

// The player.
extern float PlayerX;       // cells, the centre of the figure
extern float PlayerY;       // cells, the row of the feet (down is positive)
extern float PlayerSpeedY;  // cells per fast tick, positive downwards
extern int32_t JumpDelay;   // slow ticks before the next jump
extern bool InWater;        // the player is in a water region
extern int32_t WaterRegion; // index into WaterRegs of the last region the player was in
extern int32_t WaterTicks;  // fast ticks of the current dive
extern bool FallCried;      // the cry of a long fall has sounded

// The level's start cell, set by LoadLevel together with PlayerX, PlayerY; the respawn point
// while no checkpoint is set.
extern float StartX, StartY;

// The conversation.
extern int32_t ConversationHero;     // index into Heroes of the hero talked to
extern std::string ConversationText; // greeting, then the last question with its answer

// Handles loaded by LoadContent and LoadLevel.
extern VexTexture* TexCursor;   // Data/Textures/Cursor.tga
extern VexTexture* TexShow;     // Data/Textures/Show.gif
extern VexTexture* TexBackdrop; // Data/Levels/level_Mask.bmp
extern VexTexture* TexLevel;    // the solid cells of the level picture
extern VexFont* GameFont;       // Data/Fonts/Font.tga with FontInfo.vfi
extern int32_t SndDeath, SndOo, SndDow, SndTheGame, SndJump, SndHhh, SndEfforts, SndExplo;
extern int32_t SndPong[5]; // [1..4]; slot 0 unused
extern int32_t SndWater, SndInWater;

// Puts every variable of the game, the content and the GUI back to its value at program start.
void ResetGame();
