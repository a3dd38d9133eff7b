// first_play: estimates how long a first play of the shipped content takes, from the route
// the route bot plays and the texts a first-time player reads, so that the figure in
// docs/content.md can be reproduced rather than guessed.
//
//   estimate = the route's time (the bot walks straight), less the moments it waits over
//              each answer (BotAnswerSeconds at every "talk" shot), which the reading
//              below counts instead
//            + reading: every word of the memories, their links, the greetings, questions
//              and answers, at ReadingWordsPerMinute
//            + finding the way: WayFindingShare of the route's time in play
//            + retries: JumpRetrySeconds for every jump the route makes, and a death
//              (DeathSeconds) at every water region one can drown in and at every other
//              deadly edge the player can reach (DeathsPerEdge)
//
// Usage: first_play DATA_DIR ROUTE.replay [--at-least SECONDS]
// Exit status: 0, or 1 when the estimate is below the given seconds; 2 bad usage or input.
#include "content/level.h"
#include "content/story.h"
#include "content/u_const.h"
#include "content/u_util.h"
#include "game/keys.h"
#include "game/rules.h"
#include "movement_model.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace MovementModel;

constexpr double ReadingWordsPerMinute = 150; // Russian on a screen, read once, unhurried
constexpr double WayFindingShare = 0.5;       // looking around, stopping, walking back
constexpr double JumpRetrySeconds = 3;        // a missed or repeated jump, on average
constexpr double DeathSeconds = 20;           // a death: the rewind screen and the way back
constexpr double DeathsPerEdge = 0.5;         // not every edge is walked along, or fallen from
constexpr double BotAnswerSeconds = 1.5;      // the bot's wait over an answer (route_bot.cpp)

// Words of a text: runs of bytes between spaces and line breaks holding a letter or digit
// (Windows-1251 letters are the bytes from 0xC0 up, and 0xA8, 0xB8 for Ё and ё).
int Words(const std::string& text) {
    int words = 0;
    bool inWord = false, hasLetter = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? (unsigned char)text[i] : ' ';
        if (c == ' ' || c == '\r' || c == '\n' || c == '|') {
            words += inWord && hasLetter;
            inWord = hasLetter = false;
            continue;
        }
        inWord = true;
        hasLetter |= (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     c >= 0xC0 || c == 0xA8 || c == 0xB8;
    }
    return words;
}

// What the replay holds: its end, the marks where play starts and the ending begins, and the
// jumps (presses of the up arrow) made in play.
struct TRoute {
    double EndMs = 0, PlayStartMs = -1, EndingMs = -1;
    int Jumps = 0, Answers = 0;
};

bool ReadRoute(const std::string& path, TRoute& route) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double ms = 0;
        std::string what, arg;
        fields >> ms >> what >> arg;
        if (what == "end") route.EndMs = ms;
        if (what == "shot" && arg == "level_start") route.PlayStartMs = ms;
        if (what == "shot" && arg == "flash" && route.EndingMs < 0) route.EndingMs = ms;
        if (what == "shot" && arg == "talk") ++route.Answers;
        if (what == "down" && arg == std::to_string(KeyUp) && route.PlayStartMs >= 0 &&
            route.EndingMs < 0)
            ++route.Jumps;
    }
    return route.EndMs > 0 && route.PlayStartMs >= 0 && route.EndingMs > route.PlayStartMs;
}

// Edges the player can reach where stepping off means a fatal fall (outside water):
// neighbouring edge cells count as one place.
int DeadlyEdges() {
    const std::vector<uint8_t> reach = ReachFromStart().Reached;
    int places = 0;
    for (int32_t y = FigureRows; y + 1 < LevelGrid.Height; ++y) {
        bool lastDeadly = false;
        for (int32_t x = 1; x + 1 < LevelGrid.Width; ++x) {
            const bool deadly = reach[CellIndex(x, y)] && FatalEdge(x, y);
            places += deadly && !lastDeadly;
            lastDeadly = deadly;
        }
    }
    return places;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--at-least")) {
        std::fprintf(stderr, "usage: first_play DATA_DIR ROUTE.replay [--at-least SECONDS]\n");
        return 2;
    }
    LoadStoryFrom(argv[1], "story");
    LoadLevelFrom(argv[1], "level");
    TRoute route;
    if (LevelGrid.Width == 0 || Memories.empty() || !ReadRoute(argv[2], route)) {
        std::fprintf(stderr, "first_play: cannot read the content in %s or the route %s\n", argv[1],
                     argv[2]);
        return 2;
    }

    int memoryWords = 0, talkWords = 0;
    for (const TMyMemory& m : Memories) {
        memoryWords += Words(m.Text);
        for (const TQuestion& q : m.Questions)
            memoryWords += Words(q.Text);
    }
    for (const THero& h : Heroes) {
        talkWords += Words(h.Hello);
        for (const TQA& qa : h.Answers)
            talkWords += Words(qa.Question) + Words(qa.Answer);
    }
    const double botReadingS = route.Answers * BotAnswerSeconds;
    const double routeS = route.EndMs / 1000 - botReadingS;
    const double playS = (route.EndingMs - route.PlayStartMs) / 1000;
    const double readingS = (memoryWords + talkWords) * 60 / ReadingWordsPerMinute;
    const double wayS = playS * WayFindingShare;
    const int edges = DeadlyEdges();
    const int pools = int(WaterRegs.size());
    const double retryS =
        route.Jumps * JumpRetrySeconds + (edges * DeathsPerEdge + pools) * DeathSeconds;
    const double total = routeS + readingS + wayS + retryS;

    std::printf("route (intro, play, ending)        %7.1f s  (%.1f s in play; %d answers' waits "
                "of %.1f s taken off)\n",
                routeS, playS, route.Answers, BotAnswerSeconds);
    std::printf("reading %4d words at %.0f a minute %7.1f s  (memories %d, talks %d)\n",
                memoryWords + talkWords, ReadingWordsPerMinute, readingS, memoryWords, talkWords);
    std::printf("finding the way, %.0f%% of play     %7.1f s\n", WayFindingShare * 100, wayS);
    std::printf("retries                             %7.1f s  (%d jumps x %.0f s; deaths: %d pools "
                "+ %d deadly edges x %.1f, x %.0f s)\n",
                retryS, route.Jumps, JumpRetrySeconds, pools, edges, DeathsPerEdge, DeathSeconds);
    std::printf("first play                          %7.1f s = %.1f min\n", total, total / 60);
    if (argc == 5 && total < std::atof(argv[4])) {
        std::printf("first_play: below %s s\n", argv[4]);
        return 1;
    }
    return 0;
}
