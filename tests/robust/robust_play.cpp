// The robustness runs on the fake engine: many seeds of random play on the shipped or on
// hostile content, and the missing-content matrix. Exits non-zero when an invariant broke
// (the sanitizers of a sanitized build abort on their own).
//
// Usage: robust_play --data DIR [--seeds N] [--first SEED] [--minutes M] [--content KIND]
//                    [--intro] [--matrix]
//   --data DIR      the shipped Data directory
//   --content KIND  shipped (default), all (every hostile kind) or one of the hostile kinds
//   --intro         play the intro in every seed (otherwise every fourth seed plays it)
//   --matrix        for every file the game loads, play with it removed and with it garbage
//   --files         print the files the game loads, one a line (for the real-engine matrix)
//   --replay FILE   write a random replay for the real engine instead of playing: the intro
//                   waited out (31 s), then --minutes of random input from --first as seed
#include "random_play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TArgs {
    std::string Data;
    int64_t Seeds = 10, First = 1;
    double Minutes = 10;
    std::string Content = "shipped";
    bool Intro = false, Matrix = false, Files = false;
    std::string Replay;
};

// A random replay for the engine: no input through the intro, then random keys (Esc rarely),
// pointer moves and clicks, held for random times; ends after the given play time.
bool WriteReplay(const TArgs& a) {
    std::FILE* f = std::fopen(a.Replay.c_str(), "w");
    if (f == nullptr) return false;
    std::mt19937_64 rng(uint64_t(a.First));
    const auto uniform = [&](int64_t below) { return int64_t(rng() % uint64_t(below)); };
    constexpr int64_t IntroMs = 31000;
    const int64_t end = IntroMs + int64_t(a.Minutes * 60000);
    const int keys[] = {37, 39, 38, 40, 65, 68, 87, 83, 69, 82, 84, 84, 49, 50, 51, 37, 39, 39};
    std::fprintf(f, "# random play, seed %lld\n0 move 320 240\n", (long long)a.First);
    for (int64_t t = IntroMs; t < end; t += 1 + uniform(100)) {
        const int64_t kind = uniform(20);
        if (kind < 12) {
            const int key = kind == 0 && uniform(10) == 0 ? 27 : keys[uniform(std::size(keys))];
            const int64_t up = std::min(end - 1, t + 1 + uniform(key == 27 ? 40 : 1500));
            std::fprintf(f, "%lld down %d\n%lld up %d\n", (long long)t, key, (long long)up, key);
        } else if (kind < 18) {
            std::fprintf(f, "%lld move %lld %lld\n", (long long)t, (long long)uniform(640),
                         (long long)uniform(480));
        } else {
            std::fprintf(f, "%lld press 1\n%lld release 1\n", (long long)t,
                         (long long)std::min(end - 1, t + 1 + uniform(300)));
        }
    }
    std::fprintf(f, "%lld shot last\n%lld end\n", (long long)end - 1, (long long)end);
    return std::fclose(f) == 0;
}

// A run directory of its own under the temporary directory.
fs::path RunDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("velmora_robust_" + std::to_string(getpid())) / name;
    fs::create_directories(dir);
    return dir;
}

// Plays the seeds in the working directory; prints one line a seed; false on any fault.
bool PlaySeeds(const TArgs& a, const std::string& label, bool (&seenAll)[GameStateCount]) {
    bool ok = true;
    for (int64_t s = a.First; s < a.First + a.Seeds; ++s) {
        TPlayOptions o;
        o.Seed = uint64_t(s);
        o.GameMs = int64_t(a.Minutes * 60000);
        // Every fourth seed plays the intro; every third is a calm player, with few keys and
        // few jumps, so that a dive can last until the player drowns.
        o.SkipIntro = !a.Intro && s % 4 != 0;
        o.JumpsPerMin = s % 3 == 0 ? 6 : 20;
        o.EventsPerSec = s % 3 == 0 ? 1 : 20;
        const TPlayReport r = RandomPlay(o);
        std::string states;
        for (int g = 0; g < GameStateCount; ++g) {
            states += r.StateSeen[g] ? char('0' + g) : '.';
            seenAll[g] = seenAll[g] || r.StateSeen[g];
        }
        std::printf("%s seed %lld: %lld ms, %lld fast, %lld slow, %lld frames, %d runs, states %s, "
                    "%d drownings, %d falls, %zu faults\n",
                    label.c_str(), (long long)s, (long long)r.Ms, (long long)r.FastTicks,
                    (long long)r.SlowTicks, (long long)r.Frames, r.Runs, states.c_str(),
                    r.Drownings, r.Falls, r.Faults.size());
        for (const std::string& f : r.Faults)
            std::printf("  fault: %s\n", f.c_str());
        std::fflush(stdout);
        ok = ok && r.Faults.empty();
    }
    return ok;
}

// The missing-content matrix: every file removed, then replaced with garbage.
bool Matrix(const TArgs& a) {
    const fs::path data = fs::absolute(a.Data);
    const fs::path dir = RunDir("matrix");
    // The list from the shipped content, so that it holds the music its story names.
    fs::current_path(data.parent_path());
    const std::vector<std::string> files = FilesTheGameLoads();
    fs::current_path(dir);
    bool ok = true;
    std::mt19937_64 rng(7);
    for (const std::string& file : files) {
        const fs::path shipped = data / fs::path(file).lexically_relative("Data");
        if (!fs::exists(shipped)) {
            std::printf("matrix %s: not shipped, skipped\n", file.c_str());
            continue;
        }
        for (const char* mode : {"removed", "garbage"}) {
            std::error_code ec;
            fs::remove_all(dir / "Data", ec);
            fs::copy(data, dir / "Data", fs::copy_options::recursive);
            if (mode[0] == 'r') {
                fs::remove(dir / file);
            } else {
                std::ofstream f(dir / file, std::ios::binary | std::ios::trunc);
                for (int i = 0; i < 4096; ++i)
                    f.put(char(rng()));
            }
            TPlayOptions o;
            o.Seed = rng() % 1000000;
            o.GameMs = 31000 + 60000; // the intro (30.08 s), then a minute of play
            o.SkipIntro = false;
            o.QuietIntro = true;
            const TPlayReport r = RandomPlay(o);
            const bool good = r.Faults.empty() && r.MsAfterPlay >= 60000;
            std::printf("matrix %s %s: %lld ms in play, %zu faults%s\n", file.c_str(), mode,
                        (long long)r.MsAfterPlay, r.Faults.size(), good ? "" : "  FAILED");
            for (const std::string& f : r.Faults)
                std::printf("  fault: %s\n", f.c_str());
            std::fflush(stdout);
            ok = ok && good;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    TArgs a;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        const bool more = i + 1 < argc;
        if (k == "--data" && more)
            a.Data = argv[++i];
        else if (k == "--seeds" && more)
            a.Seeds = std::atoll(argv[++i]);
        else if (k == "--first" && more)
            a.First = std::atoll(argv[++i]);
        else if (k == "--minutes" && more)
            a.Minutes = std::atof(argv[++i]);
        else if (k == "--content" && more)
            a.Content = argv[++i];
        else if (k == "--intro")
            a.Intro = true;
        else if (k == "--matrix")
            a.Matrix = true;
        else if (k == "--files")
            a.Files = true;
        else if (k == "--replay" && more)
            a.Replay = argv[++i];
        else {
            std::fprintf(stderr, "unknown argument %s\n", k.c_str());
            return 2;
        }
    }
    if (!a.Replay.empty()) return WriteReplay(a) ? 0 : 1;
    if (a.Files) {
        for (const std::string& f : FilesTheGameLoads())
            std::printf("%s\n", f.c_str());
        return 0;
    }
    if (a.Data.empty() || !fs::is_directory(a.Data)) {
        std::fprintf(stderr, "usage: robust_play --data DIR [--seeds N] [--first SEED] "
                             "[--minutes M] [--content KIND|all] [--intro] [--matrix]\n");
        return 2;
    }
    const fs::path data = fs::absolute(a.Data);
    const fs::path home = fs::current_path();
    bool ok = true;
    if (a.Matrix) {
        ok = Matrix(a);
    } else {
        std::vector<std::string> kinds;
        if (a.Content == "all")
            kinds = HostileKinds;
        else
            kinds.push_back(a.Content);
        bool seen[GameStateCount] = {};
        for (const std::string& kind : kinds) {
            const fs::path dir = RunDir(kind);
            if (kind == "shipped") {
                fs::remove_all(dir / "Data");
                fs::copy(data, dir / "Data", fs::copy_options::recursive);
            } else if (!WriteHostileContent(kind, data.string(), dir.string())) {
                std::fprintf(stderr, "unknown content %s\n", kind.c_str());
                return 2;
            }
            fs::current_path(dir);
            ok = PlaySeeds(a, kind, seen) && ok;
            fs::current_path(home);
        }
        std::string states;
        for (int g = 0; g < GameStateCount; ++g)
            states += seen[g] ? char('0' + g) : '.';
        std::printf("states reached over all seeds: %s\n", states.c_str());
    }
    fs::current_path(home);
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("velmora_robust_" + std::to_string(getpid())), ec);
    std::printf("%s\n", ok ? "robust_play: no faults" : "robust_play: FAULTS");
    return ok ? 0 : 1;
}
