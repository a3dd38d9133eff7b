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
#include <vector>

// Values of GameState.
constexpr int32_t gsIntro = 0;    // the intro cards
constexpr int32_t gsPlay = 1;     // the level with the player
constexpr int32_t gsMemories = 2; // the memory screen
constexpr int32_t gsRewind = 3;   // the rewind text, then respawn at the checkpoint
constexpr int32_t gsTalk = 4;     // a conversation with a hero
constexpr int32_t gsFlash = 5;    // the ending: flashing screen
constexpr int32_t gsDark = 6;     // the ending: dark screen with music
constexpr int32_t gsFinale = 7;   // the final screen
// Number of values of GameState: they run from 0 to GameStateCount - 1.
constexpr int32_t GameStateCount = 8;

// Fast ticks the rewind screen lasts.
constexpr int32_t RewindTicks = 200;
// Fast ticks the memory notice stays.
constexpr int32_t NoticeTicks = 1600;

// Every variable of the game with its start value: the one place a start value is written.
// The program starts with these values and ResetGame puts them all back in one statement.
// Each field is reached by its own name, bound below.
struct TGameState {
    // Game state and shared timers.
    int32_t GameState = gsIntro;      // one of gs*
    float CamX = 0, CamY = 0;         // camera offset in cells; set by LoadLevel, moved by FastTick
    int32_t CurrentMemory = -1;       // last memory met, -1 for none; set by the story loader
    int32_t NoticeTime = 0;           // fast ticks the memory notice stays
    int32_t CheckpointZone = -1;      // index into MemZones of the respawn zone, -1 for none
    int32_t RewindTime = 0;           // fast ticks left in gsRewind
    int32_t SequenceTime = 0;         // slow ticks left in the current step of the ending
    float MemViewX = 0, MemViewY = 0; // memory screen offset, pixels, eased to the target
    int32_t MemTargetX = 0, MemTargetY = 0; // memory screen offset the view heads for, pixels
    int32_t MemOpenTime = 0;    // MemOpenTicks when the memory screen opens, counted down
    int32_t SelectedMemory = 0; // memory the memory screen centres on, -1 for none
    int32_t IntroCard = 0, IntroTicks = 0; // intro card shown (from 0) and its fast ticks

    // The player.
    float PlayerX = 0;       // cells, the centre of the figure
    float PlayerY = 0;       // cells, the row of the feet (down is positive)
    float PlayerSpeedY = 0;  // cells per fast tick, positive downwards
    int32_t JumpDelay = 0;   // slow ticks before the next jump
    bool InWater = false;    // the player is in a water region
    int32_t WaterRegion = 0; // index into WaterRegs of the last region the player was in
    int32_t WaterTicks = 0;  // fast ticks of the current dive
    bool FallCried = false;  // the cry of a long fall has sounded

    // The level's start cell, set by LoadLevel together with PlayerX, PlayerY; the respawn
    // point while no checkpoint is set.
    float StartX = 0, StartY = 0;

    // The conversation.
    int32_t ConversationHero = 0; // index into Heroes of the hero talked to
    std::string ConversationText; // greeting, then the last question with its answer

    // Handles loaded by LoadContent and LoadLevel.
    VexTexture* TexCursor = nullptr;   // Data/Textures/Cursor.tga
    VexTexture* TexShow = nullptr;     // Data/Textures/Show.gif
    VexTexture* TexBackdrop = nullptr; // Data/Levels/level_Mask.bmp
    VexTexture* TexLevel = nullptr;    // the solid cells of the level picture
    VexFont* GameFont = nullptr;       // Data/Fonts/Font.tga with FontInfo.vfi
    int32_t SndDeath = 0, SndOo = 0, SndDow = 0, SndTheGame = 0, SndJump = 0, SndHhh = 0,
            SndEfforts = 0, SndExplo = 0;
    int32_t SndPong[5] = {}; // [1..4]; slot 0 unused
    int32_t SndWater = 0, SndInWater = 0;

    // Drawing aids of the memory screen's tree (memories.cpp), which grow to fit once.
    // One flag per memory, 1 while DrawMemoryNode draws that memory's subtree; resized by
    // DrawMemoryNode when the number of memories changes, so a cycle in the links ends there.
    std::vector<uint8_t> MemoryOnPath;
    // Draws of each memory's node in the tree being drawn, counted from its root; a memory
    // reached by several links is drawn under at most four of them.
    std::vector<uint8_t> MemoryDraws;
    // Links followed from the root to the node being drawn; the tree is drawn at most 1000
    // deep, so a long chain of memories cannot exhaust the stack.
    int32_t MemoryTreeDepth = 0;

    // Text formatted for one drawing call (a prompt, a caption, a label); reused so that it
    // stops allocating once it has grown. Written and read only inside the drawing.
    std::string DrawScratch;

    bool operator==(const TGameState&) const = default;
};

// The game's variables.
extern TGameState Game;

// Each variable by its own name, bound to its field of Game (no indirection at run time).
inline constexpr int32_t& GameState = Game.GameState;
inline constexpr float& CamX = Game.CamX;
inline constexpr float& CamY = Game.CamY;
inline constexpr int32_t& CurrentMemory = Game.CurrentMemory;
inline constexpr int32_t& NoticeTime = Game.NoticeTime;
inline constexpr int32_t& CheckpointZone = Game.CheckpointZone;
inline constexpr int32_t& RewindTime = Game.RewindTime;
inline constexpr int32_t& SequenceTime = Game.SequenceTime;
inline constexpr float& MemViewX = Game.MemViewX;
inline constexpr float& MemViewY = Game.MemViewY;
inline constexpr int32_t& MemTargetX = Game.MemTargetX;
inline constexpr int32_t& MemTargetY = Game.MemTargetY;
inline constexpr int32_t& MemOpenTime = Game.MemOpenTime;
inline constexpr int32_t& SelectedMemory = Game.SelectedMemory;
inline constexpr int32_t& IntroCard = Game.IntroCard;
inline constexpr int32_t& IntroTicks = Game.IntroTicks;

inline constexpr float& PlayerX = Game.PlayerX;
inline constexpr float& PlayerY = Game.PlayerY;
inline constexpr float& PlayerSpeedY = Game.PlayerSpeedY;
inline constexpr int32_t& JumpDelay = Game.JumpDelay;
inline constexpr bool& InWater = Game.InWater;
inline constexpr int32_t& WaterRegion = Game.WaterRegion;
inline constexpr int32_t& WaterTicks = Game.WaterTicks;
inline constexpr bool& FallCried = Game.FallCried;
inline constexpr float& StartX = Game.StartX;
inline constexpr float& StartY = Game.StartY;

inline constexpr int32_t& ConversationHero = Game.ConversationHero;
inline constexpr std::string& ConversationText = Game.ConversationText;

inline constexpr VexTexture*& TexCursor = Game.TexCursor;
inline constexpr VexTexture*& TexShow = Game.TexShow;
inline constexpr VexTexture*& TexBackdrop = Game.TexBackdrop;
inline constexpr VexTexture*& TexLevel = Game.TexLevel;
inline constexpr VexFont*& GameFont = Game.GameFont;
inline constexpr int32_t& SndDeath = Game.SndDeath;
inline constexpr int32_t& SndOo = Game.SndOo;
inline constexpr int32_t& SndDow = Game.SndDow;
inline constexpr int32_t& SndTheGame = Game.SndTheGame;
inline constexpr int32_t& SndJump = Game.SndJump;
inline constexpr int32_t& SndHhh = Game.SndHhh;
inline constexpr int32_t& SndEfforts = Game.SndEfforts;
inline constexpr int32_t& SndExplo = Game.SndExplo;
inline constexpr auto& SndPong = Game.SndPong;
inline constexpr int32_t& SndWater = Game.SndWater;
inline constexpr int32_t& SndInWater = Game.SndInWater;

inline constexpr std::vector<uint8_t>& MemoryOnPath = Game.MemoryOnPath;
inline constexpr std::vector<uint8_t>& MemoryDraws = Game.MemoryDraws;
inline constexpr int32_t& MemoryTreeDepth = Game.MemoryTreeDepth;
inline constexpr std::string& DrawScratch = Game.DrawScratch;

// Puts every variable of the game, the content and the GUI back to its value at program
// start, and restarts the random generator's sequence.
void ResetGame();
