// The intro cards as DrawFrame shows them: three centred lines fading in, holding and fading
// out, the fifth over the full-screen picture. The fast tick counts the cards.
#include "intro.h"

#include "base/u_base.h"
#include "content/u_const.h"
#include "drawing.h"
#include "engine/vexor.h"
#include "game/u_game.h"

void DrawIntroCard() {
    // Cards are 0 to LogoCount - 1; the fast tick leaves the intro before a further one.
    if (IntroCard < 0 || IntroCard >= LogoCount) return;
    const TLogo& card = Logos[IntroCard + 1];
    const long double d = card.Duration, n = IntroTicks;
    // 1. Opacity: fade in over the first quarter, hold, fade out over the last quarter.
    float f;
    if (0.25L * d > n)
        f = float(n / (0.25L * d));
    else if (n <= 0.75L * d)
        f = 1;
    else
        f = float(1 - (n - 0.75L * d) / (0.25L * d));
    // 2. Growth of the large line and the alpha of everything.
    const float z = float(f / 10.0 + 1.1);
    const int32_t a = Round(double(f) * 255);
    // 3. The fifth card's picture over the whole screen.
    if (IntroCard == 4) SSprite_Draw(TexShow, 0, 0, 640, 480, a, 0, 1);
    // 4-6. The large white line, the dark grey upper line, the dark red lower line.
    DrawGameText(card.Line2, 320, 240, float(double(card.Scale) * z * 1.2), 0xFFFFFF, a, 1);
    DrawGameText(card.Line1, 320, 224, 0.7f, 0x404040, a, 1);
    DrawGameText(card.Line3, 320, 276, 0.7f, 0x2C70, a, 1);
}
