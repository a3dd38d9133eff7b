// The intro cards: their timing in the fast tick and their drawing, three centred lines
// fading in, holding and fading out, the fifth over the full-screen picture.
#include "intro.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "layout.h"
#include "sound.h"
#include "u_game.h"

namespace {
// The card drawn over the full-screen picture (counted from 0).
constexpr int32_t PictureCard = 4;

// A line of a card (1 to 3) as the player reads it: the fixed text in his language where the
// card speaks to him, else the card's own line, the same in every language.
const char* CardLine(int32_t card, int32_t line) {
    for (const TCardText& t : CardTexts)
        if (t.Card == card && t.Line == line) return Texts[std::size_t(t.Text)].c_str();
    const TLogo& l = Logos[card];
    return line == 1 ? l.Line1 : line == 2 ? l.Line2 : l.Line3;
}

// The intro is over: the game begins, its random sequence seeded from the engine's clock.
void EndIntro() {
    GameState = gsPlay;
    RandomReseedFromClock(U_GetTime());
}

} // namespace

void IntroTick() {
    IntroTicks += 1;
    const bool cardShown = IntroCard >= 0 && IntroCard < LogoCount;
    if (cardShown && IntroTicks <= Logos[IntroCard + 1].Duration) return;
    IntroTicks = 0;
    IntroCard += 1;
    if (IntroCard >= LogoCount || IntroCard < 0)
        EndIntro();
    else if (Logos[IntroCard + 1].Music[0] != 0)
        PlayMusic(Logos[IntroCard + 1].Music, 0);
}

void DrawIntroCard() {
    // Cards are 0 to LogoCount - 1; the fast tick leaves the intro before a further one.
    if (IntroCard < 0 || IntroCard >= LogoCount) return;
    const int32_t number = IntroCard + 1;
    const TLogo& card = Logos[number];
    const long double d = card.Duration, n = IntroTicks;
    // Opacity: fade in over the first quarter, hold, fade out over the last quarter.
    float f;
    if (0.25L * d > n)
        f = float(n / (0.25L * d));
    else if (n <= 0.75L * d)
        f = 1;
    else
        f = float(1 - (n - 0.75L * d) / (0.25L * d));
    // Growth of the large line and the alpha of everything.
    const float z = CardZoom(f);
    const int32_t a = Round(double(f) * 255);
    // The picture card's picture over the whole screen.
    if (IntroCard == PictureCard) SSprite_Draw(TexShow, 0, 0, ScreenW, ScreenH, a, 0, 1);
    // The large white line, the dark grey upper line, the dark red lower line.
    const float centre = ScreenW / 2;
    DrawGameText(CardLine(number, 2), centre, ScreenH / 2,
                 float(double(card.Scale) * z * CardLargeFactor), White, a, AlignCentre);
    DrawGameText(CardLine(number, 1), centre, CardUpperY, CardSmallScale, 0x404040, a, AlignCentre);
    DrawGameText(CardLine(number, 3), centre, CardLowerY, CardSmallScale, 0x2C70, a, AlignCentre);
}
