// The built-in tables and the global collections of the game's content.
#include "u_const.h"

#include "cp1251.h"

namespace {
// The conversion runs at compile time and its results have static storage, so the pointers Logos
// takes with c_str() stay valid for the whole run.
constexpr auto Card6Line1 = Cp1251("чтобы изменить свою судьбу");
constexpr auto Card6Line2 = Cp1251("НАЖМИТЕ R");
constexpr auto Card7Line1 = Cp1251("чтобы поговорить с кем-то");
constexpr auto Card7Line2 = Cp1251("НАЖМИТЕ T");
constexpr auto Card8Line1 = Cp1251("произошло что-то странное...");
constexpr auto Card8Line2 = Cp1251("Все дело в моих воспоминаниях.");
constexpr auto Card8Line3 = Cp1251("Но, чёрт! Я ничего не помню!");
} // namespace

// A duration of 300 keeps a card on screen for 301 fast ticks.
const TLogo Logos[LogoCount + 1] = {
    {"", "", "", 0, 0.0f, ""}, // slot 0 unused
    {"", "Qx_tallow", "", 300, 0.6f, ""},
    {"specially for", "questmakers.example.org", "", 300, 0.5f, ""},
    {"", "present", "", 300, 0.4f, ""},
    {"a", "quest game", "", 300, 0.4f, ""},
    {"named", "Velmora", "based on Thornmere", 600, 1.0f, "thegame.mp3"},
    {Card6Line1.c_str(), Card6Line2.c_str(), "", 300, 0.4f, ""},
    {Card7Line1.c_str(), Card7Line2.c_str(), "", 300, 0.4f, ""},
    {Card8Line1.c_str(), Card8Line2.c_str(), Card8Line3.c_str(), 600, 1.0f, ""},
};

TContentState Content;

void ResetContent() {
    // Assigning into the existing object keeps the references of u_const.h, such as Heroes and
    // Memories, bound to its fields.
    Content = TContentState{};
}
