// The screens DrawFrame draws besides the level scene: the talk prompts and the memory notice over
// the level, the conversation window and the memory screen.
//
// Rules of these screens:
//  - Each is drawn anew every frame from the game's variables; they keep no state of their own
//    apart from the conversation variables of u_game.h and the two drawing aids below.
//  - Indices the story supplies (a link's target, an answer's unlock) and the indices of the
//    current memory, the conversation hero and the selection are checked against their
//    collection before use: one outside it is never followed.
//  - Once the aids have grown to fit, a frame allocates nothing but the texts it formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One flag per memory, 1 while DrawMemoryNode draws that memory's subtree; resized by
// DrawMemoryNode when the number of memories changes, so a cycle in the links ends there.
extern std::vector<uint8_t> MemoryOnPath;

// Draws of each memory's node in the tree being drawn, counted from its root; a memory
// reached by several links is drawn under at most four of them, so links that meet again
// cannot multiply the work of a frame.
extern std::vector<uint8_t> MemoryDraws;

// Links followed from the root to the node being drawn; the tree is drawn at most 1000 deep,
// so a long chain of memories cannot exhaust the stack.
extern int32_t MemoryTreeDepth;

// Text formatted for one drawing call (a prompt, a caption, a label); reused so that it
// stops allocating once it has grown. Written and read only inside the drawing.
extern std::string DrawScratch;

// The memory screen's target offset that puts a memory at screen pixel centre: centre - at,
// kept within +-2^30 so that no story position and no scrolling after it overflows.
int32_t MemoryTarget(int32_t centre, int32_t at);

// The talk prompt of hero j when the player is within 16 cells; T held opens the talk.
void DrawTalkPrompt(int32_t j);

// The notice of the memory last recalled, while NoticeTime runs.
void DrawMemoryNotice();

// The conversation window with its numbered questions; digits ask, Esc closes.
void DrawConversation();

// The memory screen: background, tree of known memories, the selected memory's panel, hint.
void DrawMemoryScreen();

// One memory's links, with the subtrees of the known ones, then its own plate; a click
// selects a memory. A memory already on the path being drawn is not entered again, nor one
// already drawn four times from this root, nor one more than 1000 links below it.
void DrawMemoryNode(int32_t index);
