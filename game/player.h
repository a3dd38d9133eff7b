// The player's movement and the water in the play state, and the small helpers the two
// ticks share: adding a bubble or a drop to its fixed store.
//
// Rules of this unit:
//  - PlayerTick runs the play-state steps after the camera follow, in their fixed order; a
//    change of GameState inside them does not end the remaining steps.
//  - Every cell is read through LevelCell, so cells outside the level read solid.
//  - A store that is full takes no new element; nothing here allocates.
#pragma once

#include <cstdint>

// Fast ticks under water after which leaving the water makes the player gasp.
constexpr int32_t GaspTicks = 350;
// Fast ticks of one dive after which the player drowns.
constexpr int32_t DrownTicks = 700;

// The play-state steps of one fast tick after the camera follow: vertical motion, falling
// cry, bubbles, water test, diving, walking, ground, ceiling, notice countdown, speed limit.
void PlayerTick();

// Adds a bubble at level pixels (x, y) with its speeds and region, and a random size of 1 or
// 2; does nothing when the store is full.
void AddBubble(float x, float y, float vy, float vx, int32_t region);

// Adds a splash bubble at level pixels (x, y) in a region: rising at a random speed of 0 to
// 0.495 pixels a tick, drifting at a random -0.25 to 0.245 sideways.
void AddSplashBubble(float x, float y, int32_t region);

// Adds a drop at cell (x, y) with its speed; does nothing when the store is full.
void AddDrop(float x, float y, float speed);
