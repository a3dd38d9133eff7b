// The drawing of the program's includes, kept true: reads the #include "..." lines of vexor/,
// game/, content/, gui/, engine/, base/ and tools/ and fails on any circle between units (a
// header and its source are one unit: menu.cpp including pad.h and pad.cpp including menu.h is
// a circle) and on any include in the engine library that points up a layer or out of it.
//
// The engine library's layers are its folders, bottom to top: clock, platform, automation,
// player, api. A unit includes only units of its own layer or of layers below it, and of the
// rest of the program only engine/ (the contract and the C types); each of its units is a
// header with its own source (one header per .cpp, declaring what that .cpp defines).
//
// Usage: include_check ROOT [--draw]   (--draw also prints every unit with what it includes)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders read, relative to ROOT.
const char* const Folders[] = {"vexor", "game", "content", "gui", "engine", "base", "tools"};
// The engine library's layers, bottom to top.
const char* const Layers[] = {"clock", "platform", "automation", "player", "api"};
// The only folder of the rest of the program the engine library may include.
const std::string EngineContract = "engine";

// A unit: a path relative to ROOT without its extension ("vexor/player/menu").
using Unit = std::string;

// Every unit read, with the units it includes (itself left out), and the kinds of file it has.
std::map<Unit, std::set<Unit>> Includes;
std::map<Unit, std::set<std::string>> Kinds;

Unit UnitOf(const fs::path& relative) {
    fs::path p = relative;
    return p.replace_extension().generic_string();
}

bool IsSource(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".h" || e == ".cpp" || e == ".c";
}

// The file an include names, relative to ROOT: beside the including file first, then from ROOT
// (the include directory of the whole program); empty when it is none of the files read.
fs::path Resolve(const fs::path& from, const std::string& name, const std::set<fs::path>& files) {
    for (const fs::path& candidate : {from.parent_path() / name, fs::path(name)}) {
        fs::path p = candidate.lexically_normal();
        if (files.count(p) != 0) return p;
    }
    return {};
}

void ReadIncludes(const fs::path& root) {
    std::set<fs::path> files;
    for (const char* folder : Folders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() && IsSource(e.path()))
                files.insert(fs::relative(e.path(), root).lexically_normal());
    }
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path& file : files) {
        const Unit from = UnitOf(file);
        Includes[from];
        Kinds[from].insert(file.extension().string() == ".h" ? "header" : "source");
        std::ifstream in(root / file);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            fs::path target = Resolve(file, m[1].str(), files);
            if (target.empty()) continue;
            const Unit to = UnitOf(target);
            if (to != from) Includes[from].insert(to);
        }
    }
}

// The first folder of a unit ("vexor"), and its layer in the engine library: its second folder
// ("player"), or "" for a unit of vexor/ outside every layer.
std::string Top(const Unit& u) {
    return u.substr(0, u.find('/'));
}

int LayerOf(const Unit& u) {
    const size_t a = u.find('/'), b = u.find('/', a + 1);
    if (a == std::string::npos || b == std::string::npos) return -1;
    const std::string folder = u.substr(a + 1, b - a - 1);
    for (int i = 0; i < static_cast<int>(std::size(Layers)); ++i)
        if (folder == Layers[i]) return i;
    return -1;
}

// The engine library's rules: every unit in a layer, and every include down, sideways within a
// layer, or into the contract.
int CheckLayers() {
    int findings = 0;
    for (const auto& [from, tos] : Includes) {
        if (Top(from) != "vexor") continue;
        const int layer = LayerOf(from);
        if (Kinds[from].size() != 2) {
            std::printf("alone: %s is a %s without its %s\n", from.c_str(),
                        Kinds[from].begin()->c_str(),
                        *Kinds[from].begin() == "header" ? "source" : "header");
            ++findings;
        }
        if (layer < 0) {
            std::printf("outside the layers: %s is in no layer of vexor/\n", from.c_str());
            ++findings;
            continue;
        }
        for (const Unit& to : tos) {
            if (Top(to) == "vexor") {
                const int other = LayerOf(to);
                if (other > layer) {
                    std::printf("up a layer: %s (%s) includes %s (%s)\n", from.c_str(),
                                Layers[layer], to.c_str(), Layers[other]);
                    ++findings;
                }
            } else if (Top(to) != EngineContract) {
                std::printf("out of the library: %s includes %s\n", from.c_str(), to.c_str());
                ++findings;
            }
        }
    }
    return findings;
}

// Every circle between units, each once, found as the strongly connected components of the
// graph of includes (Tarjan's way), each shown by one path around it.
struct Circles {
    std::map<Unit, int> index, low;
    std::vector<Unit> stack;
    std::set<Unit> onStack;
    int next = 0;
    int findings = 0;

    // One path from `start` round to itself within the component.
    static std::vector<Unit> Round(const Unit& start, const std::set<Unit>& component) {
        std::map<Unit, Unit> came;
        std::vector<Unit> frontier = {start};
        while (!frontier.empty()) {
            std::vector<Unit> further;
            for (const Unit& u : frontier)
                for (const Unit& v : Includes[u]) {
                    if (component.count(v) == 0 || came.count(v) != 0) continue;
                    came[v] = u;
                    if (v == start) {
                        std::vector<Unit> path = {start};
                        for (Unit w = came[start]; w != start; w = came[w])
                            path.push_back(w);
                        path.push_back(start);
                        std::reverse(path.begin() + 1, path.end() - 1);
                        return path;
                    }
                    further.push_back(v);
                }
            frontier = further;
        }
        return {start};
    }

    void Visit(const Unit& u) {
        index[u] = low[u] = next++;
        stack.push_back(u);
        onStack.insert(u);
        for (const Unit& v : Includes[u]) {
            if (index.count(v) == 0) {
                Visit(v);
                low[u] = std::min(low[u], low[v]);
            } else if (onStack.count(v) != 0) {
                low[u] = std::min(low[u], index[v]);
            }
        }
        if (low[u] != index[u]) return;
        std::set<Unit> component;
        Unit w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.insert(w);
        } while (w != u);
        if (component.size() < 2) return;
        std::string shown;
        for (const Unit& step : Round(*component.begin(), component))
            shown += (shown.empty() ? "" : " -> ") + step;
        std::printf("circle of %zu units: %s\n", component.size(), shown.c_str());
        ++findings;
    }
};

int CheckCircles() {
    Circles c;
    for (const auto& entry : Includes)
        if (c.index.count(entry.first) == 0) c.Visit(entry.first);
    return c.findings;
}

void Draw() {
    for (const auto& [from, tos] : Includes) {
        std::string line = from + ":";
        for (const Unit& to : tos)
            line += " " + to;
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: include_check ROOT [--draw]\n");
        return 2;
    }
    const fs::path root = argv[1];
    ReadIncludes(root);
    if (argc > 2 && std::string(argv[2]) == "--draw") Draw();
    const int findings = CheckCircles() + CheckLayers();
    size_t edges = 0;
    for (const auto& entry : Includes)
        edges += entry.second.size();
    std::printf("%zu units, %zu includes between them: %d finding(s)\n", Includes.size(), edges,
                findings);
    return findings == 0 ? 0 : 1;
}
