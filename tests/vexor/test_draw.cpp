// Drawing on the screen: colours, alpha, outlines, circles, and arguments that draw nothing.
#include "vexor_test.h"

#include "vexor/platform/textures.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

using Draw = EngineTest;

TEST_F(Draw, ColoursAreRedInTheLowByte) {
    struct Case {
        int32_t colour;
        uint32_t rgb;
    };
    // The engine takes 0xBBGGRR while ScreenRGB gives 0xRRGGBB, so the outer bytes swap: 0x123456
    // has red 0x56, green 0x34 and blue 0x12, read back as 0x563412.
    const Case cases[] = {
        {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0xFF0000, 0x0000FF}, {0x123456, 0x563412}};
    for (const Case& c : cases) {
        Pr2D_Rect(10, 10, 20, 20, c.colour, 255, 1);
        EXPECT_EQ(ScreenRGB(15, 15), c.rgb) << std::hex << c.colour;
    }
}

TEST_F(Draw, AlphaBlendsAndIsClamped) {
    struct Case {
        int32_t alpha;
        int lo, hi; // red over white-free black: the result's red channel
    };
    // Over black the red channel comes out close to the alpha itself, with two steps of slack for
    // rounding. 400 and -5 must be clamped: cut down to a byte they would become 144 and 251.
    const Case cases[] = {{128, 126, 130}, {255, 255, 255}, {400, 255, 255},
                          {0, 0, 0},       {-5, 0, 0},      {64, 62, 66}};
    for (const Case& c : cases) {
        // Paints the screen black again, or each case would blend over the red of the one before.
        Pr2D_Rect(0, 0, 640, 480, 0, 255, 1);
        Pr2D_Rect(100, 100, 10, 10, 0x0000FF, c.alpha, 1);
        int red = Red(ScreenRGB(105, 105));
        EXPECT_GE(red, c.lo) << "alpha " << c.alpha;
        EXPECT_LE(red, c.hi) << "alpha " << c.alpha;
    }
}

TEST_F(Draw, RectOutlineIsOnePixelInsideEachPixelOnce) {
    // Alpha 128 makes a double blend visible: one pass over black gives about 128, a second about
    // 191. The rectangle covers x 20 to 29 and y 20 to 27, so (29, 27) is its last corner.
    Pr2D_Rect(20, 20, 10, 8, 0x0000FF, 128, 0);
    int edge = Red(ScreenRGB(20, 20));
    EXPECT_GT(edge, 100);
    // Corners are blended once, like the middle of a side.
    EXPECT_EQ(Red(ScreenRGB(29, 27)), edge);
    EXPECT_EQ(Red(ScreenRGB(25, 20)), edge);
    EXPECT_EQ(Red(ScreenRGB(20, 24)), edge);
    EXPECT_EQ(ScreenRGB(25, 24), 0u); // inside stays black
    EXPECT_EQ(ScreenRGB(30, 20), 0u); // right of the rectangle
    EXPECT_EQ(ScreenRGB(20, 28), 0u); // below it
}

TEST_F(Draw, FilledCircleCoversItsDiscOnce) {
    // Half alpha again, so segments overlapping inside the disc would show as brighter pixels than
    // the centre.
    Pr2D_Circle(100, 100, 20, 0x00FF00, 128, 32, 1);
    int centre = Green(ScreenRGB(100, 100));
    EXPECT_GT(centre, 100);
    EXPECT_EQ(Green(ScreenRGB(100, 82)), centre);  // near the top, same single blend
    EXPECT_EQ(Green(ScreenRGB(118, 100)), centre); // near the right
    EXPECT_EQ(ScreenRGB(100, 125), 0u);
    // 16 across and 16 down is about 22.6 from the centre, beyond the radius of 20.
    EXPECT_EQ(ScreenRGB(116, 116), 0u); // outside the disc, inside its square
}

TEST_F(Draw, CircleOutlineLeavesTheMiddleEmpty) {
    Pr2D_Circle(100, 100, 20, 0x00FF00, 255, 32, 0);
    EXPECT_EQ(ScreenRGB(100, 100), 0u);
    int lit = 0;
    // The row through the centre, 25 pixels to each side, crosses the outline on the left and on
    // the right, hence at least two lit pixels.
    for (int x = 75; x <= 125; ++x)
        lit += Green(ScreenRGB(x, 100)) > 0;
    EXPECT_GE(lit, 2);
}

TEST_F(Draw, LineAndPixel) {
    Pr2D_Line(10, 50, 60, 50, 0xFFFFFF, 255, 0);
    EXPECT_EQ(ScreenRGB(30, 50), 0xFFFFFFu);
    EXPECT_EQ(ScreenRGB(30, 51), 0u);
    // Fractions are cut off, not rounded: 200.7 lands on 200, and 201 stays black.
    Pr2D_Pixel(200.7f, 300.2f, 0x0000FF, 255);
    EXPECT_EQ(ScreenRGB(200, 300), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(201, 300), 0u);
}

TEST_F(Draw, NothingForEmptyOrNonsenseSizes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, w, h;
    };
    // Zero, negative, NaN and infinite values, and 1e30, which is finite but far outside the range
    // of an int, so converting it unchecked would be undefined.
    const Case cases[] = {{10, 10, 0, 20},   {10, 10, 20, 0},   {10, 10, -5, 20},
                          {10, 10, 20, -1},  {nan, 10, 20, 20}, {10, 10, nan, 20},
                          {10, 10, inf, 20}, {-inf, 10, 5, 5},  {10, 10, 1e30f, 1e30f}};
    // A new texture is blank, so it is first filled with white; otherwise the sprite calls below
    // would leave no mark even if they did draw.
    VexTexture* tex = Tex_CreateZero(4, 4, 0);
    Tex_BeginRenderIn(tex, 0, 1, 1);
    Pr2D_Rect(0, 0, 4, 4, 0xFFFFFF, 255, 1);
    Tex_EndRenderIn();
    for (const Case& c : cases) {
        Pr2D_Rect(c.x, c.y, c.w, c.h, 0xFFFFFF, 255, 1);
        Pr2D_Rect(c.x, c.y, c.w, c.h, 0xFFFFFF, 255, 0);
        SSprite_Draw(tex, c.x, c.y, c.w, c.h, 255, nan, 1);
        // Here the odd values go into the source rectangle while the destination is a sound one,
        // so the source has to be checked on its own.
        VexRect src{c.x, c.y, c.w, c.h};
        CSprite_Draw(tex, 10, 10, 20, 20, &src, 255, 0, 1);
    }
    for (float r : {0.0f, -3.0f, nan, inf, 1e30f})
        Pr2D_Circle(20, 20, r, 0xFFFFFF, 255, 32, 1);
    Pr2D_Circle(nan, 20, 5, 0xFFFFFF, 255, 32, 0);
    Pr2D_Line(nan, 20, 30, 30, 0xFFFFFF, 255, 0);
    Pr2D_Line(20, 20, 30, inf, 0xFFFFFF, 255, 0);
    Pr2D_Pixel(nan, 20, 0xFFFFFF, 255);
    Pr2D_Pixel(20, -inf, 0xFFFFFF, 255);
    // Reads the screen once and scans the corner where the finite positions above lie. Indexing by
    // ScreenW relies on rows of four-byte pixels without padding; the mask drops alpha. The
    // surface belongs to the caller, who frees it.
    SDL_Surface* screen = VxReadScreen();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(static_cast<uint32_t*>(screen->pixels)[y * ScreenW + x] & 0xFFFFFF, 0u)
                << x << "," << y;
    SDL_FreeSurface(screen);
    // The same texture with a sane size does show.
    SSprite_Draw(tex, 100, 100, 4, 4, 255, 0, 1);
    // Proves that the texture is visible, so the black corner above comes from the refused
    // arguments and not from a blank picture.
    EXPECT_EQ(ScreenRGB(101, 101), 0xFFFFFFu);
}

TEST_F(Draw, ManySegmentsAndHugeCirclesAreHarmless) {
    // The radius reaches far past the corner, which is 400 from the centre, so the whole screen
    // turns red. INT_MAX segments must be cut to a workable number for the call to return.
    Pr2D_Circle(320, 240, 1e5f, 0x0000FF, 255, INT_MAX, 1);
    EXPECT_EQ(ScreenRGB(0, 0), 0xFF0000u);
    Pr2D_Circle(320, 240, 50, 0x00FF00, 255, INT_MIN, 0);
    Pr2D_Circle(320, 240, 50, 0x00FF00, 255, 0, 0);
    // The outlines with a negative and a zero segment count may not fill the middle, which keeps
    // the red of the big circle.
    EXPECT_EQ(ScreenRGB(320, 240), 0xFF0000u);
}

namespace {

// Pictures of 5 x 4 pixels: every pixel opaque or wholly transparent, and one with alphas in
// between, both in many colours.
std::vector<uint32_t> TestPicture(bool cutout) {
    const uint32_t alphas[] = {0, 40, 128, 200, 255};
    std::vector<uint32_t> px;
    for (int i = 0; i < 20; ++i) {
        // The cut-out has every third pixel transparent, starting with the first; the other
        // picture cycles through the five alphas.
        uint32_t a = cutout ? (i % 3 == 0 ? 0 : 255) : alphas[i % 5];
        // Packed as alpha, red, green, blue from the top byte. The odd multipliers give all twenty
        // pixels different colours: pixel 1 of the cut-out is 0xFF35611F.
        px.push_back(a << 24 | static_cast<uint32_t>(i * 53 % 256) << 16 |
                     static_cast<uint32_t>(i * 97 % 256) << 8 |
                     static_cast<uint32_t>(i * 31 % 256));
    }
    return px;
}

// A screen of stripes in many colours for a picture to be blended over.
void DrawStripes() {
    // These bands are opaque and cover the whole screen, so a call also wipes whatever an earlier
    // pass drew. The product stays within an int: y ends at 474, giving about 1.26 billion.
    for (int y = 0; y < ScreenH; y += 6)
        Pr2D_Rect(0, static_cast<float>(y), ScreenW, 6, y * 2654435 & 0xFFFFFF, 255, 1);
    // Translucent columns over the bands make the background vary in both directions, so a copy
    // shifted by a pixel shows up.
    for (int x = 0; x < ScreenW; x += 10)
        Pr2D_Rect(static_cast<float>(x), 0, 5, ScreenH, x * 40503 & 0xFFFFFF, 100, 1);
}

// Every pixel of the screen, alpha included.
std::vector<uint32_t> ScreenPixels() {
    SDL_Surface* s = VxReadScreen();
    const uint32_t* p = static_cast<const uint32_t*>(s->pixels);
    // The pixels are copied out before the surface is freed.
    std::vector<uint32_t> all(p, p + ScreenW * ScreenH);
    SDL_FreeSurface(s);
    return all;
}

} // namespace

// On a software renderer a scaled blended copy is stretched into a stage, then blended one to
// one; it must give exactly the pixels SDL's own scaled blend gives.
TEST_F(Draw, ScaledCopiesThroughTheStageGiveTheSamePixels) {
    std::string dir = TestDir();
    WritePng(dir + "/cutout.png", 5, 4, TestPicture(true));
    WritePng(dir + "/half.png", 5, 4, TestPicture(false));
    VexTexture* cutout = Tex_LoadFromFile((dir + "/cutout.png").c_str(), -1, 0);
    VexTexture* half = Tex_LoadFromFile((dir + "/half.png").c_str(), -1, 0);
    VexTexture* soft = Tex_LoadFromFile((dir + "/half.png").c_str(), -1, 0);
    // The same file is loaded twice because the filter belongs to one texture: `half` has to stay
    // unfiltered for its own cases.
    Tex_Filter(&soft, TexFilterSoft);
    // Pixels drawn into a texture: opaque ones keep it a cut-out, a half-transparent one not.
    VexTexture* drawn = Tex_CreateZero(5, 4, 0);
    VexTexture* drawnHalf = Tex_CreateZero(5, 4, 0);
    for (VexTexture* tex : {drawn, drawnHalf}) {
        Tex_BeginRenderIn(tex, 0, 1, 1);
        Pr2D_Pixel(1, 1, 0x3377CC, 255);
        // The one difference between the two textures: at alpha 90 this pixel is neither opaque
        // nor transparent, so drawnHalf no longer counts as a cut-out.
        Pr2D_Pixel(4, 3, 0xCC7733, tex == drawn ? 255 : 90);
        Tex_EndRenderIn();
    }
    struct Case {
        const char* name;
        VexTexture* tex;
        VexRect src;
        float x, y, w, h;
        int alpha;
        uint32_t tint; // 0x00BBGGRR
        bool staged;
    };
    // `staged` is false in just two cases: an unfiltered picture with alphas in between, drawn at
    // full alpha and without a tint. A tint, a lower alpha, the soft filter or a cut-out picture
    // each lead through the stage.
    const Case cases[] = {
        {"cut-out enlarged", cutout, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0xFFFFFF, true},
        {"cut-out, fractional source",
         cutout,
         {0.3f, 0.6f, 3.5f, 2.7f},
         2.4f,
         3.6f,
         400,
         300,
         255,
         0xFFFFFF,
         true},
        {"cut-out over the edges", cutout, {0, 0, 5, 4}, -37, -20, 700, 520, 255, 0xFFFFFF, true},
        {"cut-out shrunk", cutout, {0, 0, 5, 4}, 100, 100, 3, 2, 255, 0xFFFFFF, true},
        {"half-transparent at full alpha", half, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0xFFFFFF, false},
        {"half-transparent at alpha 150",
         half,
         {0.5f, 0, 4, 4},
         13,
         7,
         81,
         64,
         150,
         0xFFFFFF,
         true},
        {"half-transparent tinted", half, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0x40C0FF, true},
        {"half-transparent tinted at alpha 90",
         half,
         {0, 0, 5, 4},
         13,
         7,
         80,
         64,
         90,
         0x40C0FF,
         true},
        {"soft", soft, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0xFFFFFF, true},
        {"soft over the edges, tinted",
         soft,
         {0.2f, 0, 4.5f, 4},
         -30,
         400,
         300,
         100,
         200,
         0x80FF80,
         true},
        {"pixels drawn in, opaque", drawn, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0xFFFFFF, true},
        {"pixels drawn in, one half", drawnHalf, {0, 0, 5, 4}, 13, 7, 80, 64, 255, 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        SDL_Texture* sdl = VxTexOf(c.tex)->sdl;
        ASSERT_NE(sdl, nullptr) << c.name;
        std::vector<uint32_t> direct;
        // The order matters: the pass without the software renderer fills `direct`, which the
        // second pass is compared with.
        for (bool software : {false, true}) {
            VxSetSoftwareRenderer(software);
            int64_t staged = VxStagedCopies();
            DrawStripes();
            // CSprite_Draw has no colour argument, so the tint is set on the SDL texture, red from
            // the low byte: 0x40C0FF gives 255, 192, 64. It stays with the texture, so it is put
            // back to 255 after the draw, as other cases share the picture.
            SDL_SetTextureColorMod(sdl, c.tint & 0xFF, c.tint >> 8 & 0xFF, c.tint >> 16 & 0xFF);
            CSprite_Draw(c.tex, c.x, c.y, c.w, c.h, &c.src, c.alpha, 0, 1);
            SDL_SetTextureColorMod(sdl, 255, 255, 255);
            if (!software) {
                direct = ScreenPixels();
                continue;
            }
            // Equal pixels alone would not tell which path was taken; the counter shows that the
            // stage was used where expected and left alone elsewhere.
            EXPECT_EQ(VxStagedCopies() > staged, c.staged) << c.name;
            std::vector<uint32_t> now = ScreenPixels();
            for (int i = 0; i < ScreenW * ScreenH; ++i)
                ASSERT_EQ(now[i], direct[i])
                    << c.name << " at " << i % ScreenW << "," << i / ScreenW;
        }
    }
}

// Text is tinted glyph by glyph from one soft picture: through the stage, each glyph keeps the
// tint the text was drawn with.
TEST_F(Draw, TextThroughTheStageGivesTheSamePixels) {
    std::string dir = TestDir();
    WritePng(dir + "/font.png", 5, 4, TestPicture(false));
    // Codes 65 and 66 are A and B. Their 3 x 4 areas start at x 0 and x 2 of the 5-pixel-wide
    // picture, so they share a column; the last number is the advance.
    std::ofstream(dir + "/font.vfi") << "vfi 1\nheight 4\nglyph 65 0 0 3 4 0 0 3\n"
                                        "glyph 66 2 0 3 4 0 0 4\n";
    VexFont* font =
        Text_LoadFontFromFile((dir + "/font.png").c_str(), (dir + "/font.vfi").c_str(), 0, 266);
    std::vector<uint32_t> direct;
    for (bool software : {false, true}) {
        VxSetSoftwareRenderer(software);
        int64_t staged = VxStagedCopies();
        DrawStripes();
        // The two texts differ in colour and alpha, so a tint carried over from one to the other
        // would change pixels.
        Text_Draw(font, 20.5f, 30.25f, "ABBA\rBA", 7.3f, 0, 255, 0x2080F0);
        Text_Draw(font, 300, 200, "AB", 3, 1, 120, 0xFFFFFF);
        if (!software) {
            direct = ScreenPixels();
            continue;
        }
        // One staged copy a glyph: four for ABBA, two for BA after the line break, which draws
        // nothing itself, and two for AB.
        EXPECT_EQ(VxStagedCopies() - staged, 8);
        std::vector<uint32_t> now = ScreenPixels();
        for (int i = 0; i < ScreenW * ScreenH; ++i)
            ASSERT_EQ(now[i], direct[i]) << "at " << i % ScreenW << "," << i / ScreenW;
    }
}

// Pictures laid edge to edge at fractional places and sizes (the memory screen's tiles while it
// opens) meet without a gap or an overlap: each covers the whole pixels from its rounded left
// edge to its rounded right edge, opaque and blended alike.
TEST_F(Draw, PicturesLaidEdgeToEdgeLeaveNoGap) {
    std::string dir = TestDir();
    // Both pictures are one even colour, so a covered pixel has the same value everywhere: a gap
    // reads black, and two half-transparent tiles overlapping read brighter.
    WritePng(dir + "/white.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    WritePng(dir + "/half.png", 2, 2, std::vector<uint32_t>(4, 0x80FFFFFF));
    struct Case {
        const char* picture;
        float x, w; // the first tile's left edge and both tiles' width
    };
    // The places include a start left of the screen and 0.5, an exact tie.
    const Case cases[] = {
        {"white", 10.6f, 100.7f},   {"white", -5.7f, 33.3f}, {"white", 0.5f, 60.5f},
        {"white", 100.2f, 150.45f}, {"half", 10.6f, 100.7f}, {"half", -5.7f, 33.3f},
    };
    for (const Case& c : cases) {
        for (bool software : {false, true}) {
            VxSetSoftwareRenderer(software);
            Pr2D_Rect(0, 0, ScreenW, ScreenH, 0, 255, 1);
            VexTexture* tex = Tex_LoadFromFile((dir + "/" + c.picture + ".png").c_str(), -1, 0);
            // Four tiles, two by two, each placed from c.x by a multiple of the width, so
            // neighbours compute their shared edge separately.
            for (int k = 0; k < 2; ++k) {
                for (int l = 0; l < 2; ++l)
                    SSprite_Draw(tex, c.x + k * c.w, c.x + l * c.w, c.w, c.w, 255, 0, 1);
            }
            // For 10.6 and 100.7 the edges 10.6, 111.3 and 212 round to 11, 111 and 212: the first
            // tile covers 11 to 110, the second 111 to 211. Ties round away from zero, so 0.5
            // becomes 1.
            int left = static_cast<int>(std::round(c.x));
            int right = static_cast<int>(std::round(c.x + 2 * c.w));
            // The reference pixel is the first visible one of the tiles; at -5.7 the left edge is
            // -6, hence the clamp to 0.
            uint32_t lit = ScreenRGB(std::max(left, 0), std::max(left, 0));
            EXPECT_NE(lit, 0u) << c.picture << " " << c.x;
            // Walks along the top row and down the left column, each of which crosses the seam
            // between two tiles.
            for (int p = std::max(left, 0); p < right; ++p) {
                ASSERT_EQ(ScreenRGB(p, std::max(left, 0)), lit)
                    << c.picture << " at x " << p << " of " << c.x << " + 2 x " << c.w
                    << (software ? ", software" : "");
                ASSERT_EQ(ScreenRGB(std::max(left, 0), p), lit)
                    << c.picture << " at y " << p << " of " << c.x << " + 2 x " << c.w
                    << (software ? ", software" : "");
            }
            // A tile starting at or beyond the screen's edge has no pixel to its left to look at.
            if (left > 0) {
                EXPECT_EQ(ScreenRGB(left - 1, left), 0u) << c.picture << " " << c.x;
            }
            // `right` is exclusive: the first pixel after the tiles must still be black.
            EXPECT_EQ(ScreenRGB(right, std::max(left, 0)), 0u) << c.picture << " " << c.x;
        }
    }
}
