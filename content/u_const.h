// The game's content: record types, built-in tables, the level grid and the global
// collections that the loaders fill and the ticks and drawing read.
//
// Rules of this unit:
//  - It holds data only. The story loader and the level loader fill the collections once;
//    the ticks change the run-time fields; drawing reads them.
//  - Dynamic collections are indexed from 0. The three fixed stores (Bubbles, Drops,
//    DripSources) are indexed from 1 to their count, slot 0 unused; an element is added at
//    count + 1 and removed by copying the last live one over it.
//  - Indices the story file supplies (a zone's memory, a link's target, an answer's unlock)
//    are stored as written; whoever follows one checks it against Memories first.
#pragma once

#include "base/u_base.h"
#include "engine/vexor_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Screen pixels per level cell along each axis.
constexpr int TileSize = 8;
// The screen's width and height in level cells.
constexpr int ViewCellsW = ScreenW / TileSize, ViewCellsH = ScreenH / TileSize;

// One intro card.
struct TLogo {
    const char* Line1; // upper small line, Windows-1251
    const char* Line2; // middle, large line
    const char* Line3; // lower small line
    int32_t Duration;  // fast ticks on screen, minus one
    float Scale;       // size factor of Line2
    const char* Music; // file under Data/Sound/ that starts with the card; empty: no change
};

// Number of intro cards.
constexpr int LogoCount = 8;

// The intro cards in the order they are shown, [1..LogoCount]; slot 0 unused.
extern const TLogo Logos[LogoCount + 1];

// The game's own language, whose texts are built in: "ru".
inline constexpr const char* OwnLanguage = "ru";

// The texts the game draws of its own, besides the story's: the lines of the intro cards that
// speak to the player, the rewind line, the ending's two lines and the words of the talk and
// the memory screen. Each has a key, its name in a language's texts.ini, which never changes.
// clang-format off
namespace FixedText {
enum : int {
    IntroCard6Line1, IntroCard6Line2, IntroCard7Line1, IntroCard7Line2,
    IntroCard8Line1, IntroCard8Line2, IntroCard8Line3,
    RewindLine, EndingLine1, EndingLine2,
    TalkPrompt, TalkCaption, AnswerHeader, CloseCaption, MemoryHint,
    Count
};
} // namespace FixedText
// clang-format on

// One fixed text: its key and the built-in text (Windows-1251, CR between lines).
struct TFixedText {
    const char* Key;
    const char* BuiltIn;
};

// Every fixed text, by its FixedText number.
extern const TFixedText FixedTexts[FixedText::Count];

// The fixed texts as the game draws them, one string each.
using TFixedTextStrings = std::array<std::string, FixedText::Count>;

// The built-in fixed texts, the start value of the ones drawn.
TFixedTextStrings BuiltInTexts();

// A line of an intro card that is a fixed text: the card (from 1), its line (1 to 3) and the
// text drawn there in its place.
struct TCardText {
    int32_t Card;
    int32_t Line;
    int32_t Text;
};
inline constexpr TCardText CardTexts[] = {
    {6, 1, FixedText::IntroCard6Line1}, {6, 2, FixedText::IntroCard6Line2},
    {7, 1, FixedText::IntroCard7Line1}, {7, 2, FixedText::IntroCard7Line2},
    {8, 1, FixedText::IntroCard8Line1}, {8, 2, FixedText::IntroCard8Line2},
    {8, 3, FixedText::IntroCard8Line3},
};

// One link from a memory to another.
struct TQuestion {
    std::string Text; // the question under the memory's node; CR separates lines
    int32_t Target;   // index into Memories of the memory it leads to

    bool operator==(const TQuestion&) const = default;
};

// One memory (story section I_n).
struct TMyMemory {
    std::string Text;                 // the memory; CR separates lines
    int32_t X, Y;                     // node position on the memory screen, pixels
    bool Known;                       // recalled; never cleared once set
    std::vector<TQuestion> Questions; // links to other memories, in story order
    std::string Music;                // file under Data/Sound/ started by its zone; may be empty

    bool operator==(const TMyMemory&) const = default;
};

// A rectangle of the level that recalls a memory (story section Mem_n).
struct TMemZone {
    int32_t X1, Y1, X2, Y2; // cells, both corners inclusive
    int32_t SavedX, SavedY; // run time: the player's cell when the zone fired
    int32_t Memory;         // index into Memories
    bool NoCheckpoint;      // firing does not make this the checkpoint

    bool operator==(const TMemZone&) const = default;
};

// An animated picture placed in the level (story section A_n).
struct TAnimSprite {
    VexTexture* Tex; // frames, magenta keyed
    int32_t X, Y;    // cells
    int32_t W, H;    // frame size in texture pixels
    int32_t Delay;   // a frame lasts Delay + 1 slow ticks
    uint8_t Frame;   // run time: current frame, wraps 255 -> 0
    uint8_t Tick;    // run time: slow ticks in the current frame

    bool operator==(const TAnimSprite&) const = default;
};

// One question the player can ask a hero.
struct TQA {
    std::string Question; // CR separates lines
    std::string Answer;   // CR separates lines
    int32_t Unlocks;      // index into Memories made known; negative: none

    bool operator==(const TQA&) const = default;
};

// A character standing in the level (story section Hero_n).
struct THero {
    int32_t X, Y;             // cells: the column and the row of the feet
    bool Falling;             // run time: falling
    bool Hidden;              // not drawn, but can be talked to
    int32_t Action;           // on closing the talk: one of Action* below
    std::string Hello;        // greeting
    std::string Name;         // shown in the prompt and the window
    std::vector<TQA> Answers; // in story order
    bool Active;              // present in the level; false once a fall has ended

    bool operator==(const THero&) const = default;
};

// Values of THero::Action.
constexpr int32_t ActionStepRight = 1; // the hero steps one cell to the right
constexpr int32_t ActionEnding = 2;    // the fuse of the ending is lit

// A rectangle of water (story section W_n).
struct TWaterReg {
    int32_t X1, Y1, X2, Y2; // cells, inclusive; Y1 is the surface

    bool operator==(const TWaterReg&) const = default;
};

// Slow ticks between two drops of one drip source.
constexpr int32_t DripTicks = 40;

// A place water drips from: a pure blue pixel of the level picture.
struct TDripSource {
    int32_t X, Y;  // cell
    int32_t Timer; // slow ticks until the next drop

    bool operator==(const TDripSource&) const = default;
};

// A falling drop.
struct TDrop {
    float X, Y;  // cells
    float Speed; // cells per slow tick

    bool operator==(const TDrop&) const = default;
};

// A bubble rising in water.
struct TBubble {
    float X, Y;     // level pixels (cells * TileSize)
    float VY;       // level pixels per fast tick, positive downwards
    float VX;       // level pixels per fast tick
    int32_t Region; // index into WaterRegs
    int32_t Size;   // radius in pixels

    bool operator==(const TBubble&) const = default;
};

// The collision grid: one byte a cell, 0 free, 1 solid, the size of the level picture.
// Stored row by row; read a cell with LevelCell() (u_util.h), which treats every cell
// outside the grid as solid.
struct TLevelGrid {
    int32_t Width = 0;          // cells
    int32_t Height = 0;         // cells
    std::vector<uint8_t> Cells; // Width * Height, cell (x, y) at y * Width + x

    bool operator==(const TLevelGrid&) const = default;
};

// Capacities of the fixed stores.
constexpr int MaxBubbles = 256;
constexpr int MaxDrops = 100;
constexpr int MaxDripSources = 25;

// Largest number of elements one story collection may hold; larger counts are cut.
constexpr int MaxStoryElements = 100000;
// Largest number of questions of one memory, or answers of one hero.
constexpr int MaxStoryQuestions = 10000;

// Every collection and count of the content with its start value (all empty): the one place
// a start value is written. ResetContent puts them all back in one statement. Each field is
// reached by its own name, bound below.
struct TContentState {
    int32_t BubbleCount = 0;              // live bubbles; set by the level loader and ticks
    TBubble Bubbles[MaxBubbles + 1] = {}; // [1..BubbleCount]
    TLevelGrid LevelGrid;                 // written by the level loader only
    std::vector<THero> Heroes;            // story; Falling, Active, X change in play
    std::vector<TAnimSprite> AnimSprites; // story; Frame, Tick change in play
    std::vector<TMyMemory> Memories;      // story; Known changes in play
    std::vector<TMemZone> MemZones;       // story; SavedX, SavedY change in play
    std::vector<TWaterReg> WaterRegs;     // story
    int32_t DropCount = 0;                // live drops
    TDrop Drops[MaxDrops + 1] = {};       // [1..DropCount]
    int32_t DripCount = 0;                // drip sources of the level
    TDripSource DripSources[MaxDripSources + 1] = {}; // [1..DripCount]
    std::string CurrentMusic; // music of the last recalled memory; restarted on respawn
    std::string GameLanguage = OwnLanguage;   // the player's language; set by AskLanguage
    TFixedTextStrings Texts = BuiltInTexts(); // the fixed texts in it; set by LoadFixedTexts

    bool operator==(const TContentState&) const = default;
};

// The content's collections and counts.
extern TContentState Content;

// Each by its own name, bound to its field of Content (no indirection at run time).
inline constexpr int32_t& BubbleCount = Content.BubbleCount;
inline constexpr auto& Bubbles = Content.Bubbles;
inline constexpr TLevelGrid& LevelGrid = Content.LevelGrid;
inline constexpr std::vector<THero>& Heroes = Content.Heroes;
inline constexpr std::vector<TAnimSprite>& AnimSprites = Content.AnimSprites;
inline constexpr std::vector<TMyMemory>& Memories = Content.Memories;
inline constexpr std::vector<TMemZone>& MemZones = Content.MemZones;
inline constexpr std::vector<TWaterReg>& WaterRegs = Content.WaterRegs;
inline constexpr int32_t& DropCount = Content.DropCount;
inline constexpr auto& Drops = Content.Drops;
inline constexpr int32_t& DripCount = Content.DripCount;
inline constexpr auto& DripSources = Content.DripSources;
inline constexpr std::string& CurrentMusic = Content.CurrentMusic;
inline constexpr std::string& GameLanguage = Content.GameLanguage;
inline constexpr TFixedTextStrings& Texts = Content.Texts;

// Empties every collection and count, as at program start.
void ResetContent();
