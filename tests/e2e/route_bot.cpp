// The route bot: plays the shipped level from the first intro card to the final screen on
// the fake engine, steering by the game's own state, and writes every key it pressed as an
// engine replay file. The end-to-end test replays that file on the real engine.
//
// The bot runs the game's procedures in the engine's replay order (per millisecond: input
// events, then the timers due in creation order, then a frame every 16 ms), so the replay
// reproduces its play exactly: the player's movement depends only on keys and ticks.
//
// Usage: route_bot OUT.replay   (run from a directory holding Data/)
#include "fake_engine.h"

#include "content/u_const.h"
#include "game/fast_tick.h"
#include "game/keys.h"
#include "game/slow_tick.h"
#include "game/startup.h"
#include "game/u_game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// One step of the route: hold some keys until a condition holds (or the time runs out).
struct RouteStep {
    const char* Name;
    std::vector<uint8_t> Keys;  // held during the step
    std::function<bool()> Done; // checked after every millisecond
    int TimeoutMs;              // the route fails past this
    const char* Shot = nullptr; // a screenshot mark when the step is done
};

// Everything the bot wrote, and the virtual clock.
std::vector<std::string> Events;
int64_t Now = 0;
bool Held[256] = {};
int PendingPress[256] = {}; // frames a press stays readable (the engine drops it after one)
int DeathCount = 0;

// Keys set now act from the next millisecond on, which the engine applies before its ticks.
void Emit(const std::string& e) {
    Events.push_back(std::to_string(Now + 1) + " " + e);
}

void SetKey(uint8_t key, bool down) {
    if (Held[key] == down) return;
    Held[key] = down;
    FakeHoldKey(key, down);
    Emit(std::string(down ? "down " : "up ") + std::to_string(key));
    if (down) FakePressKey(key);
}

void SetKeys(const std::vector<uint8_t>& keys) {
    bool want[256] = {};
    for (uint8_t k : keys)
        want[k] = true;
    for (int k = 0; k < 256; ++k)
        SetKey(uint8_t(k), want[k]);
}

// One millisecond of the engine's replay clock.
void StepMillisecond() {
    ++Now;
    Fake.ClockMs = uint32_t(Now);
    const int32_t before = GameState;
    if (Now % 10 == 0) FastTick();
    if (Now % 64 == 0) SlowTick();
    if (Now % 16 == 0) {
        FakeRunProcedure(ProcFrame);
        // A press no call has read by the end of the next frame is gone.
        for (int k = 0; k < 256; ++k)
            if (Fake.KeyPresses[k] > 0 && ++PendingPress[k] >= 2) {
                Fake.KeyPresses[k] = 0;
                PendingPress[k] = 0;
            }
    }
    if (GameState == gsRewind && before != gsRewind && !Held[KeyR]) {
        ++DeathCount;
        if (std::getenv("ROUTE_DEBUG"))
            std::fprintf(stderr, "death at %lld x=%.2f y=%.2f v=%.3f water=%d ticks=%d\n",
                         (long long)Now, PlayerX, PlayerY, PlayerSpeedY, InWater, WaterTicks);
    }
}

bool Run(const RouteStep& step) {
    SetKeys(step.Keys);
    const int64_t start = Now;
    while (!step.Done()) {
        if (Now - start > step.TimeoutMs || Fake.QuitCalled) {
            std::fprintf(stderr,
                         "route: step '%s' did not finish (t=%lld, x=%.2f, y=%.2f, "
                         "state %d)\n",
                         step.Name, (long long)Now, PlayerX, PlayerY, GameState);
            return false;
        }
        StepMillisecond();
    }
    if (step.Shot != nullptr) Emit(std::string("shot ") + step.Shot);
    std::fprintf(stderr, "%7lld ms  %-40s x=%7.2f y=%7.2f state %d\n", (long long)Now, step.Name,
                 PlayerX, PlayerY, GameState);
    return true;
}

// Conditions.
std::function<bool()> ReachX(float x) {
    return [x] { return PlayerX >= x; };
}
std::function<bool()> StandingAt(float minX) {
    return [minX] { return PlayerX >= minX && PlayerSpeedY == 0.0f && !InWater; };
}
std::function<bool()> ReachLeftX(float x) {
    return [x] { return PlayerX <= x; };
}
// Standing (not falling, not swimming) with the feet at the row or above it.
std::function<bool()> StandingAbove(float row) {
    return [row] { return PlayerY <= row && PlayerSpeedY == 0.0f && !InWater; };
}
std::function<bool()> State(int32_t s) {
    return [s] { return GameState == s; };
}
std::function<bool()> Wait(int ms) {
    auto until = std::make_shared<int64_t>(-1);
    return [until, ms] {
        if (*until < 0) *until = Now + ms;
        return Now >= *until;
    };
}

// A conversation: open it with T, ask the questions by their digits, close it with Esc; a
// screenshot of the greeting when named.
std::vector<RouteStep> Talk(const char* who, std::vector<int> questions,
                            const char* greetingShot = nullptr) {
    std::vector<RouteStep> steps;
    steps.push_back({who, {KeyT}, State(gsTalk), 2000});
    steps.push_back({"  (let go of T)", {}, Wait(100), 1000, greetingShot});
    for (int q : questions) {
        steps.push_back({"  ask", {uint8_t('0' + q)}, Wait(50), 1000});
        steps.push_back({"  read the answer", {}, Wait(1500), 3000, "talk"});
    }
    steps.push_back({"  goodbye", {KeyEsc}, State(gsPlay), 2000});
    steps.push_back({"  (let go of Esc)", {}, Wait(100), 1000});
    return steps;
}

void Append(std::vector<RouteStep>& to, std::vector<RouteStep> steps) {
    for (auto& s : steps)
        to.push_back(std::move(s));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: route_bot OUT.replay\n");
        return 2;
    }
    FakeEngine_Install();
    Fake.Recording = false;
    RunEngine();
    FakeRunProcedure(ProcSplash);
    FakeRunProcedure(ProcLoad);
    Emit("move 320 240");

    std::vector<RouteStep> route;
    route.push_back({"the first card", {}, Wait(1500), 3000, "intro_card1"});
    route.push_back({"the fifth card", {}, Wait(13000), 14000, "intro_card5"});
    route.push_back({"the intro cards", {}, State(gsPlay), 40000});
    route.push_back({"the level", {}, Wait(500), 1000, "level_start"});
    Append(route, {{"to the old man", {KeyRight}, ReachX(70), 10000, "old_man"}});
    Append(route, Talk("talk to the old man", {2, 3}));
    Append(route, {{"to the ledge", {KeyRight}, ReachX(84), 5000},
                   {"jump onto the ledge", {KeyRight, KeyUp}, StandingAt(87), 4000},
                   {"to the pit", {KeyRight}, ReachX(123), 5000},
                   {"jump the pit", {KeyRight, KeyUp}, StandingAt(136), 4000},
                   {"to the girl", {KeyRight}, ReachX(146), 5000}});
    Append(route, Talk("talk to the girl", {1, 2}, "girl_greeting"));
    Append(route,
           {{"look at the memories", {KeyE}, State(gsMemories), 2000},
            {"  browse", {}, Wait(1500), 3000, "memories"},
            {"  back", {KeyEsc}, State(gsPlay), 2000},
            {"  (let go of Esc)", {}, Wait(100), 1000},
            {"into the girl's pool", {KeyRight}, ReachX(172), 5000},
            {"  swim", {KeyRight}, Wait(1000), 2000, "in_the_pool"},
            {"up and out of the pool", {KeyRight, KeyUp}, StandingAt(186), 6000},
            {"down the valley ledges", {KeyRight}, ReachX(228), 8000},
            {"over the deep pool", {KeyRight}, ReachX(250), 5000},
            {"dive to the voice", {KeyDown}, [] { return PlayerY >= 89; }, 3000, "under_water"}});
    Append(route, Talk("talk to the voice", {1, 2}));
    Append(route, {{"swim up", {KeyUp}, Wait(1200), 3000},
                   {"out onto the right bank", {KeyRight, KeyUp}, StandingAt(266), 8000},
                   {"to the fisherman", {KeyRight}, ReachX(274), 5000}});
    Append(route, Talk("talk to the fisherman", {1, 2}));
    const float ledges[] = {289, 301, 313, 325, 343};
    for (float x : ledges)
        Append(route, {{"to the next ledge", {KeyRight}, ReachX(x), 5000},
                       {"  up", {KeyRight, KeyUp}, StandingAt(x + 3), 4000}});
    Append(route, {{"to the sleepwalker", {KeyRight}, ReachX(360), 5000}});
    Append(route, Talk("talk to the sleepwalker", {1, 2}));
    Append(route,
           {{"watch him fall", {}, Wait(1500), 3000, "he_fell"},
            {"down the shaft into the cave", {KeyRight}, StandingAt(381), 6000},
            {"  look around", {}, Wait(1000), 2000, "cave"},
            {"into the cave's pool", {KeyRight}, [] { return InWater; }, 5000},
            {"dive to its bottom", {KeyDown}, [] { return PlayerY >= 87; }, 4000, "cave_pool"},
            {"up and out to the echo", {KeyRight, KeyUp}, StandingAt(399), 6000}});
    Append(route, Talk("talk to the echo", {3, 4}));
    const float caveLedges[] = {403, 408, 413, 418};
    for (float x : caveLedges)
        Append(route, {{"to the next cave ledge", {KeyRight}, ReachX(x), 5000},
                       {"  up", {KeyRight, KeyUp}, StandingAt(x + 2), 4000}});
    Append(route, {
                      {"up the last rise", {KeyRight, KeyUp}, StandingAt(422), 4000},
                  });
    // Up the four stones to the high ridge: from the right end of each (the first from the
    // last rise) a jump up and to the left, letting go of Left once over the next one.
    struct Stone {
        float From, Over, Row; // walk right to From, jump left until Over, land at Row or above
    };
    const Stone stones[] = {{448, 444, 44.5f},
                            {445, 437, 38.5f},
                            {438, 430, 32.5f},
                            {431, 423, 26.5f},
                            {424, 416, 20.5f}};
    for (const Stone& stone : stones)
        Append(route, {{"to the stone's right end", {KeyRight}, ReachX(stone.From), 5000},
                       {"  until a jump is possible", {}, [] { return JumpDelay == 0; }, 3000},
                       {"  jump up and left", {KeyLeft, KeyUp}, ReachLeftX(stone.Over), 4000},
                       {"  land", {}, StandingAbove(stone.Row), 4000}});
    Append(route, {{"along the ridge to the stargazer", {KeyLeft}, ReachLeftX(404), 5000}});
    Append(route, Talk("talk to the stargazer", {1, 2, 4}));
    Append(route, {{"to the ridge's far end", {KeyLeft}, ReachLeftX(389), 5000},
                   {"  look down", {}, Wait(1000), 2000, "ridge"},
                   {"back and down the stones to the last rise",
                    {KeyRight},
                    [] { return PlayerY >= 50.5f && PlayerSpeedY == 0.0f && PlayerX >= 447; },
                    12000},
                   {"to the ferryman by the lake", {KeyRight}, ReachX(470), 5000, "ferryman"}});
    Append(route, Talk("talk to the ferryman", {1, 2, 3, 4}));
    // The lake: down to its floor and along it under the first wall (rising too early pins
    // the swimmer's head against the rock), up in the crack for a breath, down again and
    // under the second wall, up and out onto the right bank.
    Append(route, {{"into the lake", {KeyRight}, [] { return InWater; }, 5000},
                   {"  down to the floor and under the cliff",
                    {KeyRight, KeyDown},
                    ReachX(537),
                    6000,
                    "under_the_cliff"}});
    // The voice under the crack: the breath is not counted while the talk is open.
    Append(route, Talk("talk to the voice in the crack", {1, 2, 3, 4}));
    Append(route,
           {// let the water lift him out of the crack for a breath; the stone wedged over it
            // keeps him from flying high, so he falls back softly
            {"  up in the crack for a breath", {}, [] { return !InWater; }, 4000, "crack"},
            {"  back under the surface", {}, [] { return InWater && PlayerY >= 55; }, 3000},
            {"  down again and under the second wall", {KeyRight, KeyDown}, ReachX(578), 6000},
            {"  up and out onto the right bank", {KeyRight, KeyUp}, StandingAt(621), 6000},
            {"into the bell tower", {KeyRight}, ReachX(629), 5000, "tower"}});
    // The tower's stair: Right and Up held together climb its five steps, each riser
    // stopping the walk until the jump leaves.
    Append(route, {{"up the tower's stair",
                    {KeyRight, KeyUp},
                    [] { return PlayerY <= 33.5f && PlayerSpeedY == 0.0f; },
                    15000,
                    "tower_stair"},
                   {"  on up to its top",
                    {KeyRight, KeyUp},
                    [] { return PlayerY <= 21.5f && PlayerSpeedY == 0.0f; },
                    15000}});
    Append(route, {{"out onto the balcony", {KeyRight}, ReachX(656), 3000, "balcony"}});
    Append(route, Talk("talk to the bell-ringer", {1, 2, 3, 4}));
    Append(route, {{"look at the memories from the tower", {KeyE}, State(gsMemories), 2000},
                   {"  browse", {}, Wait(1500), 3000, "memories_tower"},
                   {"  back", {KeyEsc}, State(gsPlay), 2000},
                   {"  (let go of Esc)", {}, Wait(100), 1000}});
    Append(route, {{"down the stair to the low vault",
                    {KeyRight},
                    [] { return PlayerX >= 688 && PlayerSpeedY == 0.0f; },
                    8000,
                    "vault"}});
    Append(route, Talk("talk to the stonemason", {1, 2, 3, 4}));
    // The low vault: too low to jump under, so its pit is crossed by the passage in its roof,
    // reached by a jump up and right where the roof opens, left by a drop beyond the pit.
    const std::vector<RouteStep> vault = {
        {"to the gap in the vault's roof", {KeyRight}, ReachX(712), 5000},
        {"  until a jump is possible", {}, [] { return JumpDelay == 0; }, 3000},
        {"  jump", {KeyUp}, [] { return PlayerSpeedY < 0; }, 1000},
        {"  up and right into the passage",
         {KeyRight, KeyUp},
         [] { return PlayerX >= 716 && PlayerY <= 46.5f && PlayerSpeedY == 0.0f; },
         3000,
         "passage"},
        {"  along it and down beyond the pit",
         {KeyRight},
         [] { return PlayerX >= 737 && PlayerY >= 50.5f && PlayerSpeedY == 0.0f; },
         5000}};
    Append(route, vault);
    // Out of the vault: the watchman, who tells what the talk at the gate means, and the
    // last checkpoint; the gatekeeper stands in the gate, out of the watchman's reach.
    Append(route, {{"out of the vault to the watchman", {KeyRight}, ReachX(758), 5000},
                   {"  read the notice", {}, Wait(1000), 2000, "gate_notice"}});
    Append(route, Talk("talk to the watchman", {1, 2, 3}, "watchman_greeting"));
    // R, as the intro teaches: back to the last checkpoint, where the bot stands.
    Append(route, {{"back to the last checkpoint", {KeyR}, State(gsRewind), 1000},
                   {"  the rewind", {}, State(gsPlay), 4000, "rewound"}});
    Append(route, {{"look at the memories again", {KeyE}, State(gsMemories), 2000},
                   {"  browse", {}, Wait(1500), 3000, "memories_late"},
                   {"  back", {KeyEsc}, State(gsPlay), 2000},
                   {"  (let go of Esc)", {}, Wait(100), 1000},
                   {"on to the gatekeeper's notice", {KeyRight}, ReachX(775), 5000},
                   {"  read it", {}, Wait(1000), 2000, "gatekeeper_notice"},
                   {"to the gatekeeper in the gate", {KeyRight}, ReachX(786), 5000}});
    Append(route, Talk("talk to the gatekeeper", {1, 2, 3}, "gatekeeper_greeting"));
    Append(route, {{"the explosion", {}, State(gsFlash), 5000, "flash"},
                   {"the ending", {}, State(gsFinale), 30000},
                   {"the first line", {}, Wait(2000), 3000, "final_line1"},
                   {"the final screen", {}, Wait(12000), 20000, "final_screen"},
                   {"leave", {KeyEsc}, [] { return Fake.QuitCalled; }, 1000}});

    for (const RouteStep& step : route)
        if (!Run(step)) return 1;
    // The route passes through every memory zone.
    for (std::size_t z = 0; z < MemZones.size(); ++z)
        if (!Memories[size_t(MemZones[z].Memory)].Known) {
            std::fprintf(stderr, "route: the zone Mem_%zu was never entered\n", z + 1);
            return 1;
        }
    if (DeathCount != 0) {
        std::fprintf(stderr, "route: the player died %d times\n", DeathCount);
        return 1;
    }

    FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) return 1;
    std::fprintf(out,
                 "# The route through the shipped level to the ending, written by route_bot.\n");
    for (const std::string& e : Events)
        std::fprintf(out, "%s\n", e.c_str());
    std::fprintf(out, "%lld end\n", (long long)Now + 100);
    std::fclose(out);
    return 0;
}
