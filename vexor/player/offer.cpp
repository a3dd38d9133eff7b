// The offer to continue: two choices drawn in the engine's own letters, in the player's language
// (or, for a session that cannot be continued, in its font with the reason), answered with keys,
// the mouse or a pad.
#include "vexor/player/offer.h"

#include "vexor/platform/display.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/text.h"
#include "vexor/platform/textures.h"
#include "vexor/player/menu.h"
#include "vexor/player/pad.h"
#include "vexor/player/player.h"
#include "vexor/player/texts.h"

#include <SDL.h>

#include <string>

namespace {

// The engine's own letters for the offer's two labels in each of its languages, 5 x 7 cells each
// ('#' lit), lower case sitting on rows 2 to 6; a letter not here leaves a gap (the space).
struct VxLetter {
    char32_t code;
    const char* rows[7];
};
constexpr VxLetter VxLetters[] = {
    {U'П', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#"}},
    {U'Н', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {U'р', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {U'о', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'д', {".....", ".....", "..##.", ".#.#.", ".#.#.", "#####", "#...#"}},
    {U'л', {".....", ".....", "..###", ".#..#", ".#..#", ".#..#", "#...#"}},
    {U'ж', {".....", ".....", "#.#.#", "#.#.#", ".###.", "#.#.#", "#.#.#"}},
    {U'и', {".....", ".....", "#...#", "#..##", "#.#.#", "##..#", "#...#"}},
    {U'т', {".....", ".....", "#####", "..#..", "..#..", "..#..", "..#.."}},
    {U'ь', {".....", ".....", "#....", "#....", "####.", "#...#", "####."}},
    {U'в', {".....", ".....", "####.", "#...#", "####.", "#...#", "####."}},
    {U'а', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {U'я', {".....", ".....", ".####", "#...#", ".####", "..#.#", "#...#"}},
    {U'г', {".....", ".....", "#####", "#....", "#....", "#....", "#...."}},
    {U'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {U'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {U'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {U't', {"..#..", "..#..", "#####", "..#..", "..#..", "..#..", "...##"}},
    {U'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {U'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {U'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {U'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {U'g', {".....", ".####", "#...#", "#...#", ".####", "....#", "####."}},
    {U'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {U'm', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
};
// The labels: Continue, New game, in the player's language.
constexpr VxTextKey VxChoiceLabels[2] = {TextOfferContinue, TextOfferNewGame};

// A UTF-8 text as its characters.
std::u32string Characters(const char* utf8) {
    std::u32string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        char32_t c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more > 0) c &= 0x3F >> more;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            c = c << 6 | (*p++ & 0x3F);
        out += c;
    }
    return out;
}
// Screen pixels per cell of a letter, and cells from one letter to the next.
constexpr int LetterScale = 3;
constexpr int LetterAdvance = 6;

// Draws one of the labels centred on (cx, cy) in the current draw colour.
void VxDrawLabel(int cx, int cy, int choice) {
    const std::u32string text = Characters(VxSay(VxChoiceLabels[choice]));
    const int n = static_cast<int>(text.size());
    int x = cx - (n * LetterAdvance - 1) * LetterScale / 2, y = cy - 7 * LetterScale / 2;
    for (int i = 0; i < n; ++i, x += LetterAdvance * LetterScale)
        for (const VxLetter& l : VxLetters) {
            if (l.code != text[i]) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (l.rows[row][col] != '#') continue;
                    SDL_Rect cell{x + col * LetterScale, y + row * LetterScale, LetterScale,
                                  LetterScale};
                    SDL_RenderFillRect(VxRenderer(), &cell);
                }
        }
}

// Draws one choice of the offer: a frame, filled when chosen, and its label.
void VxDrawChoice(const SDL_Rect& box, bool chosen, int choice) {
    SDL_SetRenderDrawColor(VxRenderer(), 40, 60, 90, 255);
    if (chosen) SDL_RenderFillRect(VxRenderer(), &box);
    SDL_SetRenderDrawColor(VxRenderer(), 200, 210, 230, 255);
    SDL_RenderDrawRect(VxRenderer(), &box);
    VxDrawLabel(box.x + box.w / 2, box.y + box.h / 2, choice);
}

// Why a session cannot be continued, by VxSessionFault; then what the choice does.
constexpr VxTextKey FaultWords[] = {TextNone, TextFaultDamaged, TextFaultOtherVersion,
                                    TextFaultOtherContent};
constexpr VxTextKey FaultMore[] = {TextFaultMore1, TextFaultMore2, TextFaultMore3};
constexpr VxTextKey FaultLabels[2] = {TextFaultNewGame, TextFaultKeep};

// Draws a text of the engine's font centred on x, in the current language.
void VxDrawSaid(VexFont* font, VxTextKey key, float cx, float y, int32_t colour) {
    std::string text = VxToCp1251(VxSay(key));
    float width = VxTextWidth(font, text.c_str(), 1, 0);
    VxDrawText(font, cx - width / 2, y, text.c_str(), 1, 0, 255, colour);
}

// The offer for a session that cannot be continued: why, and the two choices.
void VxDrawFaultOffer(VexFont* font, VxSessionFault fault, const SDL_Rect* boxes, int chosen) {
    constexpr int32_t Gold = 0x40C8F0, White = 0xFFFFFF;
    float y = 80;
    VxDrawSaid(font, FaultWords[static_cast<int>(fault)], ScreenW / 2.0f, y, Gold);
    for (VxTextKey line : FaultMore)
        VxDrawSaid(font, line, ScreenW / 2.0f, y += 24, White);
    for (int i = 0; i < 2; ++i) {
        SDL_SetRenderDrawColor(VxRenderer(), 40, 60, 90, 255);
        if (i == chosen) SDL_RenderFillRect(VxRenderer(), &boxes[i]);
        SDL_SetRenderDrawColor(VxRenderer(), 200, 210, 230, 255);
        SDL_RenderDrawRect(VxRenderer(), &boxes[i]);
        VxDrawSaid(font, FaultLabels[i], boxes[i].x + boxes[i].w / 2.0f,
                   boxes[i].y + boxes[i].h / 2.0f - 8, White);
    }
}

// The choices' boxes on the screen: Continue (or a new game) above, New game (or keeping the
// session) below.
constexpr SDL_Rect ChoiceBoxes[2] = {{200, 190, 240, 44}, {200, 250, 240, 44}};

// Everything the offer and the session's start keep between their passes.
struct OfferState {
    // What VxSessionAsk found, and the answer VxSessionStart acts on.
    VxSessionFound found{false, 0, VxSessionFault::None, VxSessionNews::None};
    VxAnswer answer = VxAnswer::NewGame;
    // The offer shown: why the session cannot be continued (None: it can), the engine's font
    // to say so, the pad opened for it, the choice marked.
    VxSessionFault fault = VxSessionFault::None;
    VexFont* font = nullptr;
    SDL_GameController* pad = nullptr;
    int chosen = 0;
    // The key or the pad's button that took the choice (SDL_SCANCODE_UNKNOWN, -1: none): the
    // offer's, not the game's.
    SDL_Scancode tookKey = SDL_SCANCODE_UNKNOWN;
    int tookButton = -1;
    // The engine's textures and fonts made before the offer opened (what it loads after them
    // is forgotten when it closes).
    int textures = 0, fonts = 0;
};
OfferState Offer;

// The choice marked taken: the answer it gives (0 is Continue, or a new game).
VxAnswer Taken(int choice) {
    Offer.chosen = choice;
    if (Offer.fault == VxSessionFault::None)
        return choice == 0 ? VxAnswer::Continue : VxAnswer::NewGame;
    return choice == 0 ? VxAnswer::NewGame : VxAnswer::Keep;
}

// One event at the offer; true when it answered, with the answer in `answer`.
bool OfferEvent(const SDL_Event& e, VxAnswer* answer) {
    // Esc and the pad's B: a new game, or keeping a session that cannot be continued.
    const VxAnswer back = Offer.fault == VxSessionFault::None ? VxAnswer::NewGame : VxAnswer::Keep;
    switch (e.type) {
    case SDL_QUIT:
        *answer = VxAnswer::Close;
        return true;
    case SDL_KEYDOWN:
        switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_TAB:
            Offer.chosen = 1 - Offer.chosen;
            return false;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            Offer.tookKey = e.key.keysym.scancode;
            *answer = Taken(Offer.chosen);
            return true;
        case SDL_SCANCODE_ESCAPE:
            *answer = back;
            return true;
        default:
            return false;
        }
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP ||
            e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            Offer.chosen = 1 - Offer.chosen;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            Offer.tookButton = PadA;
            *answer = Taken(Offer.chosen);
            return true;
        }
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
            *answer = back;
            return true;
        }
        return false;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        // The pads' arrivals are the game's too: a pad there at the start (SDL queued its
        // arrival when the pads were opened) or plugged in now plays the game.
        VxPlayerEvent(e);
        return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: {
        // The pointer in screen pixels, wherever the picture sits in the window.
        SDL_Point p;
        if (e.type == SDL_MOUSEMOTION)
            VxWindowToScreen(e.motion.x, e.motion.y, &p.x, &p.y);
        else
            VxWindowToScreen(e.button.x, e.button.y, &p.x, &p.y);
        for (int i = 0; i < 2; ++i) {
            if (!SDL_PointInRect(&p, &ChoiceBoxes[i])) continue;
            Offer.chosen = i;
            if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                *answer = Taken(i);
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

void VxOfferBegin(VxSessionFault fault) {
    OfferState& o = Offer;
    // The engine's font for a session that cannot be continued: loaded and forgotten here,
    // before the game loads anything.
    o.textures = VxTexturesMade();
    o.fonts = VxFontsMade();
    o.fault = fault;
    o.font = fault != VxSessionFault::None ? VxLoadFont(MenuFontImage, MenuFontInfo) : nullptr;
    o.chosen = 0;
    o.tookKey = SDL_SCANCODE_UNKNOWN;
    o.tookButton = -1;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    o.pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && o.pad == nullptr; ++i)
        if (SDL_IsGameController(i)) o.pad = SDL_GameControllerOpen(i);
}

bool VxOfferPass(VxAnswer* answer) {
    OfferState& o = Offer;
    bool done = false;
    SDL_Event e;
    // The events after the answer are taken too, as the offer's.
    while (SDL_PollEvent(&e)) {
        if (!done)
            done = OfferEvent(e, answer);
        else if (e.type == SDL_JOYDEVICEADDED || e.type == SDL_JOYDEVICEREMOVED)
            VxPlayerEvent(e);
    }
    SDL_SetRenderTarget(VxRenderer(), VxScreen());
    SDL_SetRenderDrawColor(VxRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(VxRenderer());
    if (o.fault == VxSessionFault::None)
        for (int i = 0; i < 2; ++i)
            VxDrawChoice(ChoiceBoxes[i], i == o.chosen, i);
    else
        VxDrawFaultOffer(o.font, o.fault, ChoiceBoxes, o.chosen);
    VxDisplayPresent();
    if (!done) return false;
    if (o.pad != nullptr) SDL_GameControllerClose(o.pad);
    o.pad = nullptr;
    VxPlayerOfferAnswered(o.tookKey, o.tookButton);
    o.font = nullptr;
    VxFreeFontsFrom(o.fonts);
    VxFreeTexturesFrom(o.textures);
    return true;
}

bool VxSessionAsk() {
    OfferState& o = Offer;
    o.found = VxSessionFind();
    VxShowSessionNews(o.found.news, "");
    o.answer = VxAnswer::NewGame;
    if (!o.found.ask || VxSessionAnswerUnasked(o.found.fault, &o.answer)) return false;
    VxOfferBegin(o.found.fault);
    return true;
}

bool VxSessionOfferPass() {
    return VxOfferPass(&Offer.answer);
}

int64_t VxSessionStart() {
    VxSessionNews news = VxSessionNews::None;
    int64_t catch_up = VxSessionBegin(Offer.found, Offer.answer, &news);
    VxShowSessionNews(news, "");
    return catch_up;
}
