// Random play on the fake engine, the invariants it checks, the list of files the game loads
// and the hostile content the robustness runs feed the game.
#include "random_play.h"

#include "base/u_base.h"
#include "content/bmp.h"
#include "content/loading.h"
#include "content/u_const.h"
#include "content_fixtures.h"
#include "fake_engine.h"
#include "game/fast_tick.h"
#include "game/slow_tick.h"
#include "game/startup.h"
#include "game/u_game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// Keys the game reads, with how often a random event picks each (Esc rarely: it quits the
// intro and the final screen).
struct TKeyWeight {
    uint8_t Key;
    int32_t Weight;
};
constexpr TKeyWeight RandomKeys[] = {
    {37, 12}, {39, 12}, {38, 8}, {40, 5}, {65, 4}, {68, 4}, {87, 4}, {83, 3}, // moving
    {69, 3},  {82, 2},  {84, 6},                                              // E, R, T
    {49, 3},  {50, 3},  {51, 2}, {52, 2}, {53, 1}, {54, 1}, {55, 1}, {56, 1}, {57, 1}, {27, 1},
};

// How long a key stays held once pressed, in virtual ms.
constexpr int32_t MaxHoldMs = 1500;

// Keeps the first faults only, so a broken run does not flood the report.
constexpr size_t MaxFaults = 20;

void Fault(std::vector<std::string>& faults, const std::string& what) {
    if (faults.size() < MaxFaults) faults.push_back(what);
}

bool Finite(float v) {
    return std::isfinite(v);
}

template <class T>
bool IndexIn(int32_t i, const std::vector<T>& v) {
    return i >= 0 && size_t(i) < v.size();
}

// The random side of one seed: input state and the driver's own generator.
struct TDriver {
    std::mt19937_64 Rng;
    int64_t ReleaseAt[256] = {}; // virtual ms at which a held key is let go
    int64_t MouseReleaseAt = 0;
};

int64_t Uniform(TDriver& d, int64_t below) {
    return below <= 0 ? 0 : int64_t(d.Rng() % uint64_t(below));
}

// Esc closes a talk and the memory screen, so it comes often there; elsewhere it ends the
// run (intro, final screen) or does nothing, so it comes rarely.
int32_t KeyWeight(const TKeyWeight& k) {
    if (k.Key != 27) return k.Weight;
    return GameState == gsTalk || GameState == gsMemories ? 15 : k.Weight;
}

uint8_t PickKey(TDriver& d) {
    int32_t total = 0;
    for (const TKeyWeight& k : RandomKeys)
        total += KeyWeight(k);
    int32_t r = int32_t(Uniform(d, total));
    for (const TKeyWeight& k : RandomKeys) {
        if (r < KeyWeight(k)) return k.Key;
        r -= KeyWeight(k);
    }
    return RandomKeys[0].Key;
}

// One random input event: a key pressed and held for a while, a pointer move (often to an
// edge, where the memory screen scrolls) or a click.
void RandomEvent(TDriver& d, int64_t now) {
    const int64_t kind = Uniform(d, 10);
    if (kind < 6) {
        const uint8_t key = PickKey(d);
        // Esc in the intro ends the run: let only one in twenty through.
        if (key == 27 && GameState == gsIntro && Uniform(d, 20) != 0) return;
        FakeHoldKey(key, true);
        FakePressKey(key);
        d.ReleaseAt[key] = now + 1 + Uniform(d, key == 27 ? 40 : MaxHoldMs);
    } else if (kind < 9) {
        const int32_t edgesX[] = {0, 639, int32_t(Uniform(d, 640))};
        const int32_t edgesY[] = {0, 479, int32_t(Uniform(d, 480))};
        const bool edge = Uniform(d, 4) == 0;
        FakeMouse(edge ? edgesX[Uniform(d, 3)] : int32_t(Uniform(d, 640)),
                  edge ? edgesY[Uniform(d, 3)] : int32_t(Uniform(d, 480)));
    } else {
        FakeHoldMouse(1, true);
        d.MouseReleaseAt = now + 1 + Uniform(d, 300);
    }
}

void ReleaseDue(TDriver& d, int64_t now) {
    for (int k = 0; k < 256; ++k)
        if (d.ReleaseAt[k] != 0 && d.ReleaseAt[k] <= now) {
            FakeHoldKey(uint8_t(k), false);
            d.ReleaseAt[k] = 0;
        }
    if (d.MouseReleaseAt != 0 && d.MouseReleaseAt <= now) {
        FakeHoldMouse(1, false);
        d.MouseReleaseAt = 0;
    }
}

// Puts the player somewhere the random walk would rarely reach: by a hero, in a memory zone,
// in water, high above the ground, or on any cell of the level.
void JumpPlayer(TDriver& d, int64_t now) {
    float x = PlayerX, y = PlayerY;
    switch (Uniform(d, 6)) {
    case 0:
    case 5:
        if (!Heroes.empty()) {
            const THero& h = Heroes[size_t(Uniform(d, int64_t(Heroes.size())))];
            x = float(h.X + Uniform(d, 9) - 4);
            y = float(h.Y);
        }
        break;
    case 1:
        if (!MemZones.empty()) {
            const TMemZone& z = MemZones[size_t(Uniform(d, int64_t(MemZones.size())))];
            x = float((double(z.X1) + double(z.X2)) / 2);
            y = float((double(z.Y1) + double(z.Y2)) / 2);
        }
        break;
    case 2:
        if (!WaterRegs.empty()) {
            const TWaterReg& w = WaterRegs[size_t(Uniform(d, int64_t(WaterRegs.size())))];
            x = float((double(w.X1) + double(w.X2)) / 2);
            y = float(double(w.Y2) - 1);
            // Diving down for a long while, so that the player may drown.
            if (Uniform(d, 2) == 0) {
                FakeHoldKey(40, true);
                d.ReleaseAt[40] = now + 2000 + Uniform(d, 8000);
            }
        }
        break;
    case 3:
        y = float(double(PlayerY) - 10 - double(Uniform(d, 60)));
        break;
    default:
        x = float(Uniform(d, std::max(1, LevelGrid.Width)));
        y = float(Uniform(d, std::max(1, LevelGrid.Height)));
        break;
    }
    // Only near the level: a player cannot walk far outside it, and story rectangles may
    // reach the ends of the integers.
    constexpr float Margin = 100;
    PlayerX = std::clamp(x, -Margin, float(LevelGrid.Width) + Margin);
    PlayerY = std::clamp(y, -Margin, float(LevelGrid.Height) + Margin);
}

// Starts the game from its entry: the fake engine, the procedures, the splash and the loading.
void StartGame(const TPlayOptions& o, int32_t run) {
    FakeEngine_Install();
    Fake.Recording = o.Trace;
    RunEngine();
    FakeRunProcedure(ProcSplash);
    FakeRunProcedure(ProcLoad);
    RandomSeed(o.Seed * 1000003u + uint64_t(run));
    if (o.SkipIntro) GameState = gsPlay;
}

// Moves the traced calls the fake recorded in millisecond t into the trace, and forgets the
// rest.
void TakeTrace(int64_t t, std::vector<std::string>& trace) {
    for (const FakeCall& c : Fake.Calls) {
        if (c.Name != "Snd_Play" && c.Name != "Snd_Stop" && c.Name != "Snd_ChangeParam" &&
            c.Name != "Media_Play" && c.Name != "Media_Stop" && c.Name != "VE_Quit")
            continue;
        std::string line = std::to_string(t) + " " + c.Name;
        for (double n : c.Num)
            line += " " + std::to_string(n);
        if (!c.Str.empty()) line += " " + c.Str;
        trace.push_back(std::move(line));
    }
    Fake.Calls.clear();
}

} // namespace

void CheckInvariants(bool afterPlayFastTick, std::vector<std::string>& faults) {
    if (GameState < gsIntro || GameState > gsFinale)
        Fault(faults, "GameState " + std::to_string(GameState));
    if (BubbleCount < 0 || BubbleCount > MaxBubbles)
        Fault(faults, "BubbleCount " + std::to_string(BubbleCount));
    if (DropCount < 0 || DropCount > MaxDrops)
        Fault(faults, "DropCount " + std::to_string(DropCount));
    if (DripCount < 0 || DripCount > MaxDripSources)
        Fault(faults, "DripCount " + std::to_string(DripCount));
    if (afterPlayFastTick && !(PlayerSpeedY >= -1.0f && PlayerSpeedY <= 1.0f))
        Fault(faults, "PlayerSpeedY " + std::to_string(PlayerSpeedY));
    if (!Finite(PlayerX) || !Finite(PlayerY) || !Finite(CamX) || !Finite(CamY))
        Fault(faults, "player or camera not finite");
    if (CurrentMemory != -1 && !IndexIn(CurrentMemory, Memories))
        Fault(faults, "CurrentMemory " + std::to_string(CurrentMemory));
    if (SelectedMemory != -1 && !Memories.empty() && !IndexIn(SelectedMemory, Memories))
        Fault(faults, "SelectedMemory " + std::to_string(SelectedMemory));
    if (GameState == gsTalk && !IndexIn(ConversationHero, Heroes))
        Fault(faults, "ConversationHero " + std::to_string(ConversationHero));
    if (CheckpointZone != -1 && !IndexIn(CheckpointZone, MemZones))
        Fault(faults, "CheckpointZone " + std::to_string(CheckpointZone));
    if (InWater && !IndexIn(WaterRegion, WaterRegs))
        Fault(faults, "WaterRegion " + std::to_string(WaterRegion));
    if (GameState == gsIntro && (IntroCard < 0 || IntroCard > LogoCount))
        Fault(faults, "IntroCard " + std::to_string(IntroCard));
    for (int32_t i = 1; i <= BubbleCount && i <= MaxBubbles; ++i)
        if (!IndexIn(Bubbles[i].Region, WaterRegs)) {
            Fault(faults, "bubble region " + std::to_string(Bubbles[i].Region));
            break;
        }
    for (int32_t i = 1; i <= DropCount && i <= MaxDrops; ++i)
        if (!Finite(Drops[i].X) || !Finite(Drops[i].Y)) {
            Fault(faults, "drop not finite");
            break;
        }
}

TPlayReport RandomPlay(const TPlayOptions& o) {
    TPlayReport r;
    TDriver d;
    d.Rng.seed(o.Seed);
    StartGame(o, r.Runs++);
    const int64_t eventEvery = o.EventsPerSec > 0 ? 1000 / o.EventsPerSec : 0;
    const int64_t jumpEvery = o.JumpsPerMin > 0 ? 60000 / o.JumpsPerMin : 0;
    for (int64_t t = 1; t <= o.GameMs; ++t) {
        r.Ms = t;
        // Input first, as the engine takes it before the procedures of the same millisecond.
        ReleaseDue(d, t);
        const bool quiet = o.QuietIntro && GameState == gsIntro;
        if (eventEvery > 0 && !quiet && Uniform(d, eventEvery) == 0) RandomEvent(d, t);
        if (r.StateSeen[gsPlay]) ++r.MsAfterPlay;
        if (jumpEvery > 0 && GameState == gsPlay && Uniform(d, jumpEvery) == 0) JumpPlayer(d, t);
        const auto fault = [&](size_t before) {
            for (size_t i = before; i < r.Faults.size(); ++i)
                r.Faults[i] += " at " + std::to_string(t) + " ms";
        };
        if (t % 10 == 0) {
            const bool play = GameState == gsPlay, intro = GameState == gsIntro;
            const bool drowning = InWater && WaterTicks >= 699;
            const size_t before = r.Faults.size();
            FastTick();
            ++r.FastTicks;
            CheckInvariants(play, r.Faults);
            fault(before);
            // In the fast tick the play state ends in a rewind only by drowning or a fatal fall.
            if (play && GameState == gsRewind) ++(drowning ? r.Drownings : r.Falls);
            // The end of the intro reseeds the game's generator from the clock; reseed it from
            // the seed instead, so that a seed replays the same.
            if (intro && GameState == gsPlay) RandomSeed(o.Seed * 7919u + uint64_t(r.Runs));
        }
        if (t % 64 == 0) {
            const size_t before = r.Faults.size();
            SlowTick();
            ++r.SlowTicks;
            CheckInvariants(false, r.Faults);
            fault(before);
        }
        if (t % 16 == 0) {
            const size_t before = r.Faults.size();
            FakeRunProcedure(ProcFrame);
            ++r.Frames;
            CheckInvariants(false, r.Faults);
            fault(before);
        }
        if (GameState >= 0 && GameState < GameStateCount) r.StateSeen[GameState] = true;
        if (o.Trace) TakeTrace(t, r.Trace);
        if (Fake.QuitCalled) {
            FakeRunProcedure(ProcEnd);
            FakeReleaseAll();
            for (int64_t& k : d.ReleaseAt)
                k = 0;
            d.MouseReleaseAt = 0;
            StartGame(o, r.Runs++);
        }
    }
    return r;
}

std::vector<std::string> FilesTheGameLoads() {
    FakeEngine_Install();
    RunEngine();
    FakeRunProcedure(ProcSplash);
    FakeRunProcedure(ProcLoad);
    std::vector<std::string> files;
    std::set<std::string> seen;
    const auto add = [&](const std::string& path) {
        if (!path.empty() && seen.insert(path).second) files.push_back(path);
    };
    for (const FakeCall& c : Fake.Calls)
        if (c.Name == "Tex_LoadFromFile" || c.Name == "Snd_LoadFromFile" ||
            c.Name == "Text_LoadFontFromFile" || c.Name == "Media_Play") {
            add(c.Str);
            add(c.Str2);
        }
    // The two files the game reads itself.
    add(ContentFiles[ContentFile::Story].Path);
    add(ContentFiles[ContentFile::LevelPicture].Path);
    // Music the intro, the memories and the ending name.
    for (int i = 1; i <= LogoCount; ++i)
        if (Logos[i].Music[0] != 0) add(std::string("Data/Sound/") + Logos[i].Music);
    for (const TMyMemory& m : Memories)
        if (!m.Music.empty()) add("Data/Sound/" + m.Music);
    add(ContentFiles[ContentFile::EndingMusic].Path);
    FakeEngine_Install();
    return files;
}

namespace {

// The shipped story text, to which hostile sections are put in front (the first occurrence of
// a key wins, so they override the shipped ones).
std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path.string(), bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Writes a level picture of 24-bit colours.
void WriteLevel(const fs::path& path, const TBmpImage& image) {
    WriteFile(path, MakeBmp(image.Pixels, image.Width, image.Height, BmpLayout{}));
}

std::string Num(int64_t v) {
    return std::to_string(v);
}

// Memory links that loop: to the next memory twice (so every memory is reached by two
// links), back to the first and to itself; zones over the whole level recall every memory,
// and heroes unlock them, so the memory screen shows the whole knot.
std::string CycleStory(int32_t count) {
    std::string s =
        "[Main]\nItemsCount=" + Num(count) + "\nMemsCount=" + Num(count) + "\nHeroesCount=2\n";
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t next = n % count + 1;
        s += "[I_" + Num(n) + "]\nText=memory " + Num(n) + "|line\nX=" + Num(n * 37 % 600) +
             "\nY=" + Num(n * 53 % 440) + "\nQ=4\nQ1T=next\nQ1I=" + Num(next) +
             "\nQ2T=again\nQ2I=" + Num(next) + "\nQ3T=first\nQ3I=1\nQ4T=self\nQ4I=" + Num(n) + "\n";
        s += "[Mem_" + Num(n) + "]\nX1=-100000\nY1=-100000\nX2=100000\nY2=100000\nId=" + Num(n) +
             (n % 2 == 0 ? "\nN=true\n" : "\n");
    }
    for (int32_t h = 1; h <= 2; ++h) {
        s += "[Hero_" + Num(h) + "]\nX=" + Num(100 * h) + "\nY=100\nName=knot\nU=" + Num(h) +
             "\nC=" + Num(count) + "\n";
        for (int32_t k = 1; k <= count; ++k)
            s += "Q" + Num(k) + "=q\nA" + Num(k) + "=a\nI" + Num(k) + "=" + Num(k) + "\n";
    }
    return s;
}

// Indices out of range everywhere the story gives one, extreme numbers and odd sizes.
std::string IndexStory() {
    std::string s = "[Main]\nItemsCount=3\nMemsCount=6\nACount=4\nHeroesCount=4\nWaterRegs=3\n";
    s += "[I_1]\nQ=5\nQ1I=0\nQ2I=-1\nQ3I=4\nQ4I=2147483647\nQ5I=-2147483648\nX=2147483647\n"
         "Y=-2147483648\nM=../../nowhere.mp3\n";
    s += "[I_2]\nQ=-3\n[I_3]\nQ=20000\nX=-99999\n";
    const char* ids[] = {"0", "-5", "4", "99999", "2147483647", "-2147483648"};
    for (int n = 1; n <= 6; ++n)
        s += "[Mem_" + Num(n) +
             "]\nX1=-2147483648\nY1=-2147483648\nX2=2147483647\nY2=2147483647\n"
             "Id=" +
             std::string(ids[n - 1]) + "\n";
    const char* sizes[] = {"W=0\nH=0\nS=-7", "W=-1\nH=70000\nS=2147483647", "W=65536\nH=1",
                           "S=255"};
    for (int n = 1; n <= 4; ++n)
        s += "[A_" + Num(n) + "]\nN=" + (n == 1 ? "" : "missing" + Num(n) + ".tga") +
             "\nX=" + Num(n * 1000 - 2000) + "\nY=" + Num(-n * 300) + "\n" + sizes[n - 1] + "\n";
    for (int n = 1; n <= 4; ++n)
        s += "[Hero_" + Num(n) + "]\nX=" + Num(n * 20) + "\nY=20\nU=" + Num(n - 2) +
             "\nC=3\nI1=0\nI2=-100\nI3=2147483647\n";
    s += "[W_1]\nX1=50\nX2=10\nY1=50\nY2=10\n[W_2]\nX1=-2147483648\nY1=-2147483648\n"
         "X2=2147483647\nY2=2147483647\n[W_3]\nX1=0\nY1=2147483647\nX2=0\nY2=-2147483648\n";
    return s;
}

// Heroes and sprites in mid-air, off the level and at its corners.
std::string MidAirStory(const TBmpImage& level) {
    const int32_t w = level.Width, h = level.Height;
    const int32_t places[][2] = {{w / 2, 2}, {w / 3, h / 3}, {-50, 10},    {w + 50, h / 2},
                                 {0, 0},     {w - 1, h - 1}, {w / 2, -40}, {10, h + 100},
                                 {w / 4, 1}, {3 * w / 4, 3}};
    std::string s = "[Main]\nHeroesCount=10\nACount=10\n";
    for (int n = 1; n <= 10; ++n) {
        s += "[Hero_" + Num(n) + "]\nX=" + Num(places[n - 1][0]) + "\nY=" + Num(places[n - 1][1]) +
             "\nName=air\nHello=hi\nU=" + Num(n % 3) + "\nC=1\nQ1=q\nA1=a\nI1=1\n";
        s += "[A_" + Num(n) + "]\nN=Cursor.tga\nX=" + Num(places[n - 1][0]) +
             "\nY=" + Num(places[n - 1][1]) + "\nW=4\nH=4\n";
    }
    return s;
}

// Two hundred water regions: overlapping, inverted, covering the level, off it, one cell.
std::string WaterStory(const TBmpImage& level, std::mt19937_64& rng) {
    const int32_t w = std::max(1, level.Width), h = std::max(1, level.Height);
    std::string s = "[Main]\nWaterRegs=200\n";
    for (int n = 1; n <= 200; ++n) {
        int64_t x1 = int64_t(rng() % uint64_t(w)), y1 = int64_t(rng() % uint64_t(h));
        int64_t x2 = x1 + int64_t(rng() % 40) - 5, y2 = y1 + int64_t(rng() % 30) - 5;
        if (n == 1) x1 = 0, y1 = 0, x2 = w, y2 = h;
        if (n == 2) x1 = -1000, y1 = -1000, x2 = -900, y2 = -900;
        s += "[W_" + Num(n) + "]\nX1=" + Num(x1) + "\nY1=" + Num(y1) + "\nX2=" + Num(x2) +
             "\nY2=" + Num(y2) + "\n";
    }
    return s;
}

// Ten thousand memories in a chain, a zone for each spread over the level, and a hero who
// unlocks them all.
std::string BigStory(const TBmpImage& level) {
    const int32_t count = 10000;
    const int32_t w = std::max(1, level.Width), h = std::max(1, level.Height);
    std::string s =
        "[Main]\nItemsCount=" + Num(count) + "\nMemsCount=" + Num(count) + "\nHeroesCount=1\n";
    for (int32_t n = 1; n <= count; ++n) {
        s += "[I_" + Num(n) + "]\nText=m" + Num(n) + "\nX=" + Num(n % 640) + "\nY=" + Num(n % 480) +
             "\nM=" + (n % 100 == 0 ? "choses.mp3" : "") +
             "\nQ=1\nQ1T=on\nQ1I=" + Num(n % count + 1) + "\n";
        const int32_t x = n * 7 % w, y = n * 13 % h;
        s += "[Mem_" + Num(n) + "]\nX1=" + Num(x) + "\nY1=" + Num(y) + "\nX2=" + Num(x + 3) +
             "\nY2=" + Num(y + 3) + "\nId=" + Num(n) + "\n";
    }
    s += "[Hero_1]\nX=" + Num(w / 2) + "\nY=" + Num(h / 2) + "\nName=all\nC=" + Num(count) + "\n";
    for (int32_t k = 1; k <= count; ++k)
        s += "Q" + Num(k) + "=q\nA" + Num(k) + "=a\nI" + Num(k) + "=" + Num(k) + "\n";
    return s;
}

// The level with a wide free border, a hole through its floor and the start in a corner.
TBmpImage NoWallsLevel(TBmpImage level) {
    constexpr uint32_t free = 0xFF00FF;
    const int32_t w = level.Width, h = level.Height;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t& c = level.Pixels[size_t(y) * w + x];
            if (c == 0x0000FF) c = free;
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3 || (x >= w / 2 && x < w / 2 + 4))
                c = free;
        }
    if (w > 0 && h > 0) level.Pixels[0] = 0x0000FF;
    return level;
}

} // namespace

const std::vector<std::string> HostileKinds = {"cycles",        "indices",   "no_walls",
                                               "mid_air",       "water_200", "memories_10000",
                                               "missing_level", "empty_data"};

bool WriteHostileContent(const std::string& kind, const std::string& source,
                         const std::string& dir) {
    const fs::path data = fs::path(dir) / "Data";
    std::error_code ec;
    fs::remove_all(data, ec);
    if (kind == "empty_data") {
        fs::create_directories(data);
        return true;
    }
    fs::create_directories(data);
    fs::copy(source, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path story = data / "Other" / "story.ini";
    const std::string shipped = ReadText(story);
    TBmpImage level;
    BmpLoadFile((data / "Levels" / "level.bmp").string(), level);
    std::mt19937_64 rng(12345);
    if (kind == "cycles")
        WriteFile(story, CycleStory(40));
    else if (kind == "indices")
        WriteFile(story, IndexStory() + shipped);
    else if (kind == "no_walls")
        WriteLevel(data / "Levels" / "level.bmp", NoWallsLevel(level));
    else if (kind == "mid_air")
        WriteFile(story, MidAirStory(level) + shipped);
    else if (kind == "water_200")
        WriteFile(story, WaterStory(level, rng) + shipped);
    else if (kind == "memories_10000")
        WriteFile(story, BigStory(level));
    else if (kind == "missing_level")
        fs::remove(data / "Levels" / "level.bmp");
    else
        return false;
    return true;
}
