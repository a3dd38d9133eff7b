// The memory screen: the tree of known memories, opened with E from the play state, and the
// notice of the memory last recalled, shown over the level.
//
// Rules of this screen:
//  - It is drawn anew every frame from the game's variables; it keeps no state of its own
//    apart from the drawing aids of the tree (MemoryOnPath, MemoryDraws, MemoryTreeDepth in
//    u_game.h).
//  - Indices the story supplies (a link's target) and the indices of the current memory and
//    the selection are checked against Memories before use: one outside it is never followed.
//  - Once the aids have grown to fit, a frame allocates nothing but the texts it formats.
#pragma once

#include <cstdint>

// Fast ticks the memory screen takes to open.
constexpr int32_t MemOpenTicks = 64;

// The memory screen's target offset that puts a memory at screen pixel centre: centre - at,
// kept within +-2^30 so that no story position and no scrolling after it overflows.
int32_t MemoryTarget(int32_t centre, int32_t at);

// Opens the memory screen centred on the current memory (the first one before any was met;
// the origin when there is none). Step "memory screen" of the play state's slow tick.
void OpenMemories();

// The fast tick of the memory screen: the opening effect's countdown, the view eased in
// whole pixels toward its target, and scrolling while the pointer touches an edge.
void MemoriesFastTick();

// The slow tick of the memory screen: Esc goes back to the level and ends the notice.
void MemoriesSlowTick();

// The notice of the memory last recalled, while NoticeTime runs.
void DrawMemoryNotice();

// The memory screen: background, tree of known memories, the selected memory's panel, hint.
void DrawMemoryScreen();

// One memory's links, with the subtrees of the known ones, then its own plate; a click
// selects a memory. A memory already on the path being drawn is not entered again, nor one
// already drawn four times from this root, nor one more than 1000 links below it.
void DrawMemoryNode(int32_t index);
