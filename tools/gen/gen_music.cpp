// Composes the game's music as standard MIDI files, one per piece, each holding its loop
// three times so that the middle copy can be cut out with the tails of the previous one
// (tools/make_content.sh renders and cuts them), and writes loops.txt: each piece's name
// and loop length in seconds.
// Usage: gen_music OUTPUT_DIR
#include "content_io.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Tpq = 480; // ticks per quarter note
constexpr int Repeats = 3;

// One piece: key, mode, tempo, chord progression (scale degrees, one chord a bar) and the
// General MIDI programs of its four voices.
struct Piece {
    const char* Name;
    int Root; // MIDI note of the tonic, around middle C
    bool Major;
    int Bpm;
    std::vector<int> Chords;
    int PadProgram, LeadProgram, ArpProgram, BassProgram;
    uint64_t Seed;
    int LeadDensity; // 0 sparse .. 3 busy
};

const Piece Pieces[] = {
    {"start", 62, false, 80, {0, 5, 2, 6, 0, 3, 4, 4, 0, 5, 3, 4}, 48, 73, 0, 32, 1, 1},
    {"thegame",
     57,
     false,
     92,
     {0, 5, 3, 4, 0, 5, 6, 4, 3, 0, 5, 4, 3, 6, 4, 4},
     49,
     68,
     46,
     32,
     2,
     2},
    {"choses", 60, false, 70, {0, 0, 5, 5, 3, 3, 4, 4, 0, 4}, 52, 19, 47, 43, 3, 0},
    {"memory_light",
     67,
     true,
     100,
     {0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 4, 5, 3, 4},
     89,
     10,
     8,
     33,
     4,
     2},
    {"memory_water", 64, false, 76, {0, 5, 0, 6, 3, 5, 4, 4, 0, 4}, 88, 11, 88, 35, 5, 1},
    {"memory_end", 65, true, 84, {5, 3, 0, 4, 5, 3, 0, 4, 1, 4, 0, 0}, 49, 42, 0, 43, 6, 2},
    // the cave under the field: slow, low, bells over a dark pad
    {"memory_cave", 59, false, 66, {0, 6, 5, 4, 0, 3, 6, 4}, 94, 14, 11, 32, 7, 1},
    // the high ridge: wind and a flute over a harp
    {"memory_ridge", 69, true, 96, {0, 4, 5, 3, 0, 4, 3, 4}, 91, 73, 46, 32, 8, 2},
    // the lake under the cliff: a slow swell of strings and a clarinet over a harp
    {"memory_lake", 62, false, 72, {0, 3, 5, 4, 0, 6, 3, 4, 5, 4}, 89, 71, 46, 33, 9, 1},
    // the bell tower: tubular bells over an organ, a walking bass
    {"memory_tower", 60, true, 88, {0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 0, 0}, 19, 14, 12, 32, 10, 2},
    // the low vault: a choir over low strings, a muted bass, slow
    {"memory_vault", 57, false, 60, {0, 5, 6, 4, 0, 3, 4, 4}, 52, 42, 45, 33, 11, 0},
};

struct Event {
    int Tick;
    int Order; // note-offs before note-ons at the same tick
    std::string Bytes;
};

void Note(std::vector<Event>& ev, int ch, int note, int vel, int start, int len) {
    ev.push_back({start, 1, {char(0x90 | ch), char(note), char(vel)}});
    ev.push_back({start + len, 0, {char(0x80 | ch), char(note), char(0)}});
}

int ScaleNote(const Piece& p, int degree) {
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10}, major[7] = {0, 2, 4, 5, 7, 9, 11};
    int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7, d = degree - oct * 7;
    return p.Root + 12 * oct + (p.Major ? major[d] : minor[d]);
}

std::string VarLen(uint32_t v) {
    std::string s(1, char(v & 0x7F));
    while (v >>= 7)
        s.insert(s.begin(), char(0x80 | (v & 0x7F)));
    return s;
}

std::string Compose(const Piece& p, double& loopSeconds) {
    std::vector<Event> ev;
    const int bar = 4 * Tpq, bars = int(p.Chords.size());
    const int programs[4] = {p.PadProgram, p.LeadProgram, p.ArpProgram, p.BassProgram};
    for (int ch = 0; ch < 4; ++ch)
        ev.push_back({0, 0, {char(0xC0 | ch), char(programs[ch])}});
    ev.push_back({0, 0, {char(0xB0), char(7), char(80)}}); // pad a little quieter
    ev.push_back({0, 0, {char(0xB2), char(7), char(70)}}); // arpeggio quieter still
    for (int rep = 0; rep < Repeats; ++rep) {
        Rng r = MakeRng(p.Seed); // the same loop every time
        int leadDegree = 7;
        for (int b = 0; b < bars; ++b) {
            const int t0 = (rep * bars + b) * bar, c = p.Chords[size_t(b)];
            // pad: the chord held for the bar
            for (int k = 0; k < 3; ++k)
                Note(ev, 0, ScaleNote(p, c + 2 * k), 56, t0, bar - 10);
            // bass: root on the first and third beats
            Note(ev, 3, ScaleNote(p, c - 14), 80, t0, Tpq * 2 - 20);
            Note(ev, 3, ScaleNote(p, c - 14 + (b % 2 ? 4 : 0)), 70, t0 + 2 * Tpq, Tpq * 2 - 20);
            // arpeggio in eighths over the chord
            for (int e = 0; e < 8; ++e) {
                static const int shape[8] = {0, 2, 4, 7, 9, 7, 4, 2};
                Note(ev, 2, ScaleNote(p, c + shape[e]), 50 + (e == 0 ? 15 : 0), t0 + e * Tpq / 2,
                     Tpq / 2);
            }
            // lead: a walk through the scale pulled toward chord tones
            int t = 0;
            while (t < bar) {
                int len =
                    (NextInt(r, 4) < p.LeadDensity) ? Tpq / 2 : (NextInt(r, 3) ? Tpq : 2 * Tpq);
                len = std::min(len, bar - t);
                int target = c + 7 + 2 * NextInt(r, 3);
                leadDegree += leadDegree < target ? 1 : leadDegree > target ? -1 : 0;
                if (NextInt(r, 4) == 0) leadDegree += NextInt(r, 3) - 1;
                if (b == bars - 1 && t + len >= bar) leadDegree = c + 7; // land on the chord
                if (NextInt(r, 6) != 0)
                    Note(ev, 1, ScaleNote(p, leadDegree), 72 + NextInt(r, 16), t0 + t, len - 15);
                t += len;
            }
        }
    }
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
    });
    const uint32_t usPerQuarter = uint32_t(60000000 / p.Bpm);
    std::string track = VarLen(0) + "\xFF\x51\x03";
    track += char(usPerQuarter >> 16);
    track += char(usPerQuarter >> 8);
    track += char(usPerQuarter);
    int last = 0;
    for (const Event& e : ev) {
        track += VarLen(uint32_t(e.Tick - last)) + e.Bytes;
        last = e.Tick;
    }
    track += VarLen(uint32_t(2 * bar)) + std::string("\xFF\x2F\x00", 3); // room for the tails
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string midi = "MThd" + be32(6) + std::string("\0\0\0\1", 4);
    midi += char(Tpq >> 8);
    midi += char(Tpq & 255);
    midi += "MTrk" + be32(uint32_t(track.size())) + track;
    loopSeconds = bars * 4 * 60.0 / p.Bpm;
    return midi;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_music OUTPUT_DIR\n");
        return 2;
    }
    std::string loops;
    for (const Piece& p : Pieces) {
        double seconds = 0;
        if (!WriteText(std::string(argv[1]) + "/" + p.Name + ".mid", Compose(p, seconds))) return 1;
        char line[96];
        std::snprintf(line, sizeof line, "%s %.6f\n", p.Name, seconds);
        loops += line;
    }
    return WriteText(std::string(argv[1]) + "/loops.txt", loops) ? 0 : 1;
}
