// The content tools' model of the player's movement: where the figure can stand or swim, where
// a step off an edge lands, how far a jump carries, and the places one move leads to. It is
// built only on the game's rules of the body and its movement (game/rules.h) and the level's
// cells, so a change to a jump or a fall there moves the checker and first_play with the game.
//
// How to use it: load the level and the story into the game's globals, then ask
// ReachFromStart() for every place the player can get to, or Moves() for one place's moves.
// The model is rough on purpose: a jump ignores obstacles in the air, and a swimmer moves
// anywhere in the water and climbs out beside any bank near the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MovementModel {

// Rows a jump lifts the feet at most: its start speed against gravity, v^2 / 2g.
extern const int32_t JumpRows;
// Rows a jump may come down below its take-off before it lands faster than the fatal speed.
extern const int32_t JumpDropRows;
// Rows of air under the feet from which a fall from rest kills (the game's FatalFallRows()).
extern const int32_t FatalDropRows;

// Columns a jump carries the player, at the walking step a tick, while it lands dy rows higher
// than it took off (dy < 0: lower).
int32_t JumpCols(int32_t dy);

// Whether the feet in cell (x, y) are in a water region of the story.
bool InWaterRegion(int32_t x, int32_t y);
// Whether the figure with its feet in (x, y) lies where the game reads the level around the
// player: one column either side, from the row above the head to the row below the feet.
bool InLevel(int32_t x, int32_t y);
// Whether the player can stand (on solid ground) or swim with the feet in (x, y).
bool Standable(int32_t x, int32_t y);
// Whether the player stands on solid ground, out of the water, with the feet in (x, y).
bool OnGround(int32_t x, int32_t y);
// Where a player stepping into column x at row y comes to rest: the first row over solid
// ground, or the first in water; false for a fall from rest that kills (or out of the level).
bool Landing(int32_t x, int32_t y, int32_t& landY);
// Whether a player with the feet in (x, y), out of the water, walks off an edge to his death
// with a step to the left or the right.
bool FatalEdge(int32_t x, int32_t y);

// A cell of the level.
struct TCell {
    int32_t X, Y;
};

// The places one move from (x, y) leads to, into `to` (cleared first; a place may come more
// than once, and some are places where the player cannot stand: check with Standable): a walk
// with its one-cell step up, a safe fall off an edge, a jump from the ground (obstacles in the
// air ignored), swimming up and down and climbing out of the water.
void Moves(int32_t x, int32_t y, std::vector<TCell>& to);

// The cell index of (x, y) in the level: y * width + x.
std::size_t CellIndex(int32_t x, int32_t y);

// Every place the start reaches, by cell index, with the places one move leads there from.
struct TReach {
    std::vector<uint8_t> Reached;           // 1 where the player can get
    std::vector<std::vector<int32_t>> Back; // the cells (by index) one move leads here from
};

// The places the player can get to from the start cell; nothing is reached when the start has
// no room to stand or swim.
TReach ReachFromStart();

} // namespace MovementModel
