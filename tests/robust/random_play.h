// Random play on the fake engine: the game's own procedures driven in the engine's replay
// order on a virtual clock by random keys, pointer moves and clicks, with the game's
// invariants checked after every procedure call.
//
// Rules of the driver:
//  - Per 1 ms of virtual time: the fast tick at multiples of 10 ms, then the slow tick at
//    multiples of 64 ms (their creation order), then a frame at multiples of 16 ms.
//  - VE_Quit ends a run: Shutdown is called and the game starts again from its entry, on the
//    same clock. The content is read from "Data" under the working directory.
//  - Everything random comes from the seed, the game's generator included (it is reseeded
//    when the intro ends, as the game reseeds it from the clock there).
//  - Some runs jump the player to chosen places (heroes, zones, water, anywhere) so that every
//    state is reached across seeds; these jumps are the driver's, as a player could not.
#pragma once

#include "game/u_game.h"

#include <cstdint>
#include <string>
#include <vector>

// How one seed is played.
struct TPlayOptions {
    uint64_t Seed = 1;         // everything random follows from it
    int64_t GameMs = 60000;    // virtual milliseconds to play, over all restarts
    bool SkipIntro = true;     // start each run in the play state instead of the intro
    int32_t EventsPerSec = 20; // random input events per second of game time
    int32_t JumpsPerMin = 20;  // player jumps to chosen places per minute of game time
    bool QuietIntro = false;   // no input while the intro runs (so Esc cannot end it)
    bool Trace = false;        // keep a trace of the sounds, the music and the quits
};

// What one seed did.
struct TPlayReport {
    int64_t Ms = 0;          // virtual milliseconds played
    int64_t MsAfterPlay = 0; // of these, after the play state was first reached
    int64_t FastTicks = 0, SlowTicks = 0, Frames = 0;
    int32_t Runs = 0;                    // starts of the game (1 + restarts after VE_Quit)
    bool StateSeen[GameStateCount] = {}; // GameState values met
    int32_t Drownings = 0;               // rewinds that began with the player drowning
    int32_t Falls = 0;                   // rewinds that began with a fatal landing
    std::vector<std::string> Faults;     // broken invariants, the first few, with their time
    // With Trace: one line a call of Snd_Play, Snd_Stop, Snd_ChangeParam, Media_Play,
    // Media_Stop and VE_Quit, as the engine's trace writes them: the time, the name and the
    // arguments.
    std::vector<std::string> Trace;
};

// Plays one seed with the content under "Data" in the working directory.
TPlayReport RandomPlay(const TPlayOptions& options);

// The invariants of the game between procedure calls; each broken one is appended to
// faults. afterPlayFastTick: the call was a fast tick that began in the play state.
void CheckInvariants(bool afterPlayFastTick, std::vector<std::string>& faults);

// Every file under "Data" the game asks for: what LoadContent, the GUI, the story and the
// level load, the sprite textures and the music the story and the intro name, and the
// opening and ending music. Paths relative to the working directory, as the game writes them.
std::vector<std::string> FilesTheGameLoads();

// Kinds of hostile content WriteHostileContent makes.
extern const std::vector<std::string> HostileKinds;

// Writes a Data directory of hostile content of a kind into dir (a copy of the shipped Data
// from source, changed). False for an unknown kind.
bool WriteHostileContent(const std::string& kind, const std::string& source,
                         const std::string& dir);
