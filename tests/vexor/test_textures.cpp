// Textures: picture formats, the colour key, frames, sampling, drawing into a texture, bad files.
#include "vexor_test.h"

#include "vexor/platform/textures.h"

#include <climits>
#include <functional>

using Textures = EngineTest;

namespace {

// The pixel lists given to the writers are 0xAARRGGBB, and this is their full alpha. ScreenRGB
// gives 0xRRGGBB without alpha, so expected values leave it out.
constexpr uint32_t Opaque = 0xFF000000;

// Draws the texture enlarged `k` times at the screen's top-left corner.
void DrawAt(VexTexture* tex, int k) {
    // Texel x covers the screen columns from x * k to x * k + k - 1, so the tests read near the
    // middle of that span: at k = 10 texel 1 is columns 10 to 19, read at 15. The size comes from
    // the texture itself, so the handle must not be null, and an empty texture is drawn with size
    // zero.
    SSprite_Draw(tex, 0, 0, static_cast<float>(tex->width * k), static_cast<float>(tex->height * k),
                 255, 0, 1);
}

// A row of the format table. The one signature for `write` hides the depth and run-length
// arguments that some writers take, so a test can loop over the formats with a single pixel list.
struct Format {
    // Serves both as the file's name, extension included, and as the label in failure messages.
    const char* name;
    std::function<void(const std::string&, int, int, const std::vector<uint32_t>&)> write;
};

// The tests that loop over this table use opaque pixels, so the same expectations hold for the
// 24-bit files as for the 32-bit ones.
const Format Formats[] = {
    {"tga32.tga", [](auto& p, int w, int h, auto& px) { WriteTga(p, w, h, px, 32, false); }},
    {"tga24.tga", [](auto& p, int w, int h, auto& px) { WriteTga(p, w, h, px, 24, false); }},
    {"tga32rle.tga", [](auto& p, int w, int h, auto& px) { WriteTga(p, w, h, px, 32, true); }},
    {"tga24rle.tga", [](auto& p, int w, int h, auto& px) { WriteTga(p, w, h, px, 24, true); }},
    {"bmp24.bmp", [](auto& p, int w, int h, auto& px) { WriteBmp(p, w, h, px); }},
    {"png32.png", [](auto& p, int w, int h, auto& px) { WritePng(p, w, h, px); }},
};

} // namespace

TEST_F(Textures, EveryFormatLoadsItsPixelsAndSize) {
    std::string dir = TestDir();
    // Two rows of different colours, with a run for the run-length coder.
    const std::vector<uint32_t> px = {Opaque | 0xFF0000, Opaque | 0xFF0000, Opaque | 0x00FF00,
                                      Opaque | 0x0000FF, Opaque | 0xFFFFFF, Opaque | 0x808080};
    for (const Format& f : Formats) {
        std::string path = dir + "/" + f.name;
        // The list is row by row from the top, three pixels to a row. A picture loaded upside down
        // would show blue at (5, 5) instead of red, and one with red and blue swapped would show
        // blue there too.
        f.write(path, 3, 2, px);
        VexTexture* tex = Tex_LoadFromFile(path.c_str(), -1, 0);
        ASSERT_EQ(tex->width, 3) << f.name;
        ASSERT_EQ(tex->height, 2) << f.name;
        // Blacks out the screen, so that a texture that draws nothing cannot pass on the pixels
        // left by the format before it.
        Pr2D_Rect(0, 0, 640, 480, 0, 255, 1);
        DrawAt(tex, 10);
        EXPECT_EQ(ScreenRGB(5, 5), 0xFF0000u) << f.name;
        EXPECT_EQ(ScreenRGB(15, 5), 0xFF0000u) << f.name;
        EXPECT_EQ(ScreenRGB(25, 5), 0x00FF00u) << f.name;
        EXPECT_EQ(ScreenRGB(5, 15), 0x0000FFu) << f.name;
        EXPECT_EQ(ScreenRGB(15, 15), 0xFFFFFFu) << f.name;
        EXPECT_EQ(ScreenRGB(25, 15), 0x808080u) << f.name;
    }
}

TEST_F(Textures, ColourKeyMakesExactlyThatColourTransparent) {
    std::string dir = TestDir();
    // Key 0x00FF00FF (0x00BBGGRR): magenta. Next to it: red one step off, and blue one step off.
    const int32_t key = 0x00FF00FF;
    const std::vector<uint32_t> px = {Opaque | 0xFF00FF, Opaque | 0xFE00FF, Opaque | 0xFF00FE,
                                      Opaque | 0x00FF00};
    for (const Format& f : Formats) {
        std::string path = dir + "/" + f.name;
        f.write(path, 4, 1, px);
        // The same file is loaded twice, and the result must follow the key of each call. With -1
        // there is no key, so the magenta texel is drawn like the others.
        for (int32_t k : {key, -1}) {
            VexTexture* tex = Tex_LoadFromFile(path.c_str(), k, 0);
            // This grey is none of the picture's colours, so where it shows at (5, 5) the texel
            // was left out and not drawn in some other colour.
            Pr2D_Rect(0, 0, 640, 480, 0x808080, 255, 1);
            DrawAt(tex, 10);
            uint32_t keyed = k == key ? 0x808080u : 0xFF00FFu;
            EXPECT_EQ(ScreenRGB(5, 5), keyed) << f.name << " key " << k;
            EXPECT_EQ(ScreenRGB(15, 5), 0xFE00FFu) << f.name;
            EXPECT_EQ(ScreenRGB(25, 5), 0xFF00FEu) << f.name;
            EXPECT_EQ(ScreenRGB(35, 5), 0x00FF00u) << f.name;
        }
    }
}

// GIF has no writer in the format table, so its file is given as bytes and only size and colours
// are checked.
TEST_F(Textures, GifLoads) {
    std::string dir = TestDir();
    // A 2 x 1 GIF: red then blue (a hand-made file: header, palette, one LZW image).
    const std::vector<uint8_t> gif = {
        'G',  'I', 'F',  '8',  '9', 'a',  2, 0, 1, 0, 0x80, 0, 0, // screen, 2-colour palette
        0xFF, 0,   0,    0,    0,   0xFF,                         // red, blue
        0x2C, 0,   0,    0,    0,   2,    0, 1, 0, 0,             // image descriptor
        2,    2,   0x44, 0x0A, 0,   0x3B};                        // LZW: clear 0 1 end
    WriteBytes(dir + "/two.gif", gif);
    VexTexture* tex = Tex_LoadFromFile((dir + "/two.gif").c_str(), -1, 0);
    ASSERT_EQ(tex->width, 2);
    ASSERT_EQ(tex->height, 1);
    DrawAt(tex, 10);
    EXPECT_EQ(ScreenRGB(5, 5), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(15, 5), 0x0000FFu);
}

TEST_F(Textures, CrispWhenLoadedSoftAfterFilter1024CrispAgainAfter128) {
    std::string dir = TestDir();
    WritePng(dir + "/bw.png", 2, 1, {Opaque, Opaque | 0xFFFFFF});
    VexTexture* tex = Tex_LoadFromFile((dir + "/bw.png").c_str(), -1, 0);
    // Reads the 16 screen pixels across both texels at scale 8. The picture is black and white, so
    // the red channel alone gives the brightness.
    auto row = [] {
        std::vector<int> r;
        for (int x = 0; x < 16; ++x)
            r.push_back(Red(ScreenRGB(x, 4)));
        return r;
    };
    // Counts the pixels that are neither black nor white. Crisp sampling gives none, while soft
    // sampling mixes the two texels around their border.
    auto greys = [](const std::vector<int>& r) {
        int n = 0;
        for (int v : r)
            n += v > 0 && v < 255;
        return n;
    };
    DrawAt(tex, 8);
    std::vector<int> crisp = row();
    EXPECT_EQ(greys(crisp), 0);
    // Pixel 7 is the last of the black texel and pixel 8 the first of the white one, so the edge
    // must fall exactly between them.
    EXPECT_EQ(crisp[7], 0);
    EXPECT_EQ(crisp[8], 255);

    Tex_Filter(&tex, 1024);
    DrawAt(tex, 8);
    // A lower bound and not an exact count, so the test does not depend on how the renderer rounds
    // its blend.
    EXPECT_GE(greys(row()), 3);

    Tex_Filter(&tex, 128);
    DrawAt(tex, 8);
    EXPECT_EQ(row(), crisp);
}

TEST_F(Textures, FramesAreCutLeftToRightThenDownAndTakenCyclically) {
    std::string dir = TestDir();
    // 4 x 2 pixels, frames of 2 x 1: red, green / blue, white.
    const uint32_t R = Opaque | 0xFF0000, G = Opaque | 0x00FF00, B = Opaque | 0x0000FF,
                   W = Opaque | 0xFFFFFF;
    WritePng(dir + "/frames.png", 4, 2, {R, R, G, G, B, B, W, W});
    VexTexture* tex = Tex_LoadFromFile((dir + "/frames.png").c_str(), -1, 0);
    Tex_SetFramesSize(tex, 2, 1);
    struct Case {
        int frame;
        uint32_t rgb;
    };
    // Frames count from 1, so the index is (frame - 1) modulo 4, taken as non-negative: 0 gives
    // -1, which wraps to 3, white; -1 gives -2, which wraps to 2, blue. For INT_MIN the
    // subtraction does not fit in an int, yet the answer must still be index 3. Neighbouring cases
    // differ in colour, so a draw that did nothing would be noticed.
    const Case cases[] = {{1, 0xFF0000},  {2, 0x00FF00}, {3, 0x0000FF},       {4, 0xFFFFFF},
                          {5, 0xFF0000},  {0, 0xFFFFFF}, {-1, 0x0000FF},      {-3, 0xFF0000},
                          {-4, 0xFFFFFF}, {9, 0xFF0000}, {INT_MIN, 0xFFFFFF}, {INT_MAX, 0x0000FF}};
    for (const Case& c : cases) {
        ASprite_Draw(tex, 0, 0, 20, 10, c.frame, 255, 0, 1);
        // The two points lie near opposite corners of the 20 x 10 target, so the frame must fill
        // all of it without a neighbour showing.
        EXPECT_EQ(ScreenRGB(3, 3), c.rgb) << "frame " << c.frame;
        EXPECT_EQ(ScreenRGB(17, 7), c.rgb) << "frame " << c.frame;
    }
    // A frame size of 0 or less makes the whole texture the one frame.
    for (int16_t size : {0, -2}) {
        // The height of 1 is still valid here: a bad width alone is enough to drop the cutting.
        // With one frame, any frame number wraps to it.
        Tex_SetFramesSize(tex, size, 1);
        for (int frame : {1, 2, -7}) {
            ASprite_Draw(tex, 0, 0, 40, 20, frame, 255, 0, 1);
            EXPECT_EQ(ScreenRGB(5, 5), 0xFF0000u);
            EXPECT_EQ(ScreenRGB(25, 5), 0x00FF00u);
            EXPECT_EQ(ScreenRGB(35, 15), 0xFFFFFFu);
        }
    }
}

TEST_F(Textures, SourcePartWithFractionalOffsetScrollsByScreenPixels) {
    std::string dir = TestDir();
    const uint32_t R = Opaque | 0xFF0000, G = Opaque | 0x00FF00;
    WritePng(dir + "/rg.png", 4, 1, {R, G, R, G});
    VexTexture* tex = Tex_LoadFromFile((dir + "/rg.png").c_str(), -1, 0);
    // Source x 0.5: half a texel, four screen pixels at 8x.
    VexRect src{0.5f, 0, 2, 1};
    // Two texels over 16 pixels is 8 pixels each, starting half a texel in: red at 100 to 103,
    // green at 104 to 111, red at 112 to 115. An offset cut to whole texels would put red at 105
    // and green at 113.
    CSprite_Draw(tex, 100, 0, 16, 8, &src, 255, 0, 1);
    EXPECT_EQ(ScreenRGB(101, 4), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(105, 4), 0x00FF00u);
    EXPECT_EQ(ScreenRGB(113, 4), 0xFF0000u);
    // Drawn whole, the two half-shown red texels would reach from 96 to 119, so these points just
    // outside 100 to 115 prove the cut.
    EXPECT_EQ(ScreenRGB(99, 4), 0u);  // clipped to the destination on the left..
    EXPECT_EQ(ScreenRGB(116, 4), 0u); // ..and on the right
}

TEST_F(Textures, PixelsDrawnIntoATextureAppearThereAmongOtherDrawing) {
    VexTexture* tex = Tex_CreateZero(8, 8, 0);
    ASSERT_EQ(tex->width, 8);
    // Drawing calls take colours as 0x00BBGGRR, the reverse of the pixel lists, so 0x0000FF here
    // is red and reads back from the screen as 0xFF0000.
    Tex_BeginRenderIn(tex, 0, 1, 1);
    Pr2D_Pixel(3, 4, 0x0000FF, 255);         // red, buffered
    Pr2D_Rect(0, 0, 2, 2, 0x00FF00, 255, 1); // green: the pixel must be written first
    Pr2D_Pixel(1, 1, 0xFF0000, 255);         // blue over the green rectangle
    Pr2D_Pixel(6, 6, 0x0000FF, 128);         // half red on transparent..
    Pr2D_Rect(5, 6, 1, 1, 0x0000FF, 128, 1); // ..blends as a rectangle does
    Tex_EndRenderIn();
    DrawAt(tex, 8);
    EXPECT_EQ(ScreenRGB(3 * 8 + 4, 4 * 8 + 4), 0xFF0000u);
    EXPECT_EQ(ScreenRGB(0 + 4, 0 + 4), 0x00FF00u);
    EXPECT_EQ(ScreenRGB(8 + 4, 8 + 4), 0x0000FFu);
    int blended = Red(ScreenRGB(6 * 8 + 4, 6 * 8 + 4));
    // Without this, the comparison below would also hold if both the pixel and the rectangle had
    // drawn nothing.
    EXPECT_GT(blended, 0);
    // The pixel is measured against the rectangle, not a fixed number, because the two must blend
    // alike; 1 is left for rounding.
    EXPECT_NEAR(blended, Red(ScreenRGB(5 * 8 + 4, 6 * 8 + 4)), 1);
    EXPECT_EQ(ScreenRGB(5 * 8 + 4, 2 * 8 + 4), 0u); // untouched: transparent
    // Drawing pixels into the texture again starts from what it holds.
    Tex_BeginRenderIn(tex, 0, 1, 1);
    Pr2D_Pixel(7, 0, 0xFFFFFF, 255);
    Tex_EndRenderIn();
    // This draws over the first picture, so the half-transparent texels blend a second time; the
    // points read below are all opaque ones.
    DrawAt(tex, 8);
    EXPECT_EQ(ScreenRGB(7 * 8 + 4, 4), 0xFFFFFFu);
    EXPECT_EQ(ScreenRGB(8 + 4, 8 + 4), 0x0000FFu);
    EXPECT_EQ(ScreenRGB(3 * 8 + 4, 4 * 8 + 4), 0xFF0000u);
}

TEST_F(Textures, DrawingIntoALoadedTextureKeepsItsPicture) {
    std::string dir = TestDir();
    WritePng(dir + "/g.png", 2, 2, std::vector<uint32_t>(4, Opaque | 0x00FF00));
    VexTexture* tex = Tex_LoadFromFile((dir + "/g.png").c_str(), -1, 0);
    Tex_BeginRenderIn(tex, 0, 1, 1);
    Pr2D_Pixel(1, 1, 0x0000FF, 255);
    Tex_EndRenderIn();
    DrawAt(tex, 10);
    EXPECT_EQ(ScreenRGB(5, 5), 0x00FF00u);
    EXPECT_EQ(ScreenRGB(15, 15), 0xFF0000u);
}

// A bad file must still give a handle that every call accepts, with size 0 x 0. The screen is read
// once at the end, so a stray pixel from any of the cases would be caught there.
TEST_F(Textures, BadFilesLoadAsEmptyTexturesThatDrawNothing) {
    std::string dir = TestDir();
    std::vector<uint8_t> png;
    WritePng(dir + "/ok.png", 4, 4, std::vector<uint32_t>(16, Opaque | 0xFFFFFF));
    std::string whole = ReadText(dir + "/ok.png");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Forty bytes of the PNG reach just past its signature and header chunk, 33 bytes in all. Its
    // size can therefore be read while its pixels cannot, and the texture must still come out 0 x
    // 0.
    const Case cases[] = {
        {"empty.png", {}},
        {"garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"truncated.png", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)},
        {"header_only.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 32, 8}},
        {"bad_depth.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 7, 0, 1, 2, 3}},
        {"truncated.bmp", {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0}},
        {"truncated.gif", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/" + c.name;
        WriteBytes(path, c.bytes);
        // Key 0 is a real key, black, unlike -1, so keying is asked for on these files as well.
        VexTexture* tex = Tex_LoadFromFile(path.c_str(), 0, 0);
        ASSERT_NE(tex, nullptr) << c.name;
        EXPECT_EQ(tex->width, 0) << c.name;
        EXPECT_EQ(tex->height, 0) << c.name;
        DrawAt(tex, 1);
        // DrawAt multiplies the texture's own size and so asks for nothing here; this call asks
        // for a visible 100 x 100 area.
        SSprite_Draw(tex, 0, 0, 100, 100, 255, 0, 1);
        ASprite_Draw(tex, 0, 0, 100, 100, 3, 255, 0, 1);
        Tex_SetFramesSize(tex, 2, 2);
        Tex_Filter(&tex, 1024);
        // Drawing into an empty texture must go nowhere. If it fell through to the screen, the
        // white rectangle would cover both points read at the end.
        Tex_BeginRenderIn(tex, 0, 1, 1);
        Pr2D_Rect(0, 0, 640, 480, 0xFFFFFF, 255, 1);
        Pr2D_Pixel(1, 1, 0xFFFFFF, 255);
        Tex_EndRenderIn();
    }
    VexTexture* missing = Tex_LoadFromFile((dir + "/none.png").c_str(), -1, 0);
    EXPECT_EQ(missing->width, 0);
    EXPECT_EQ(Tex_LoadFromFile(nullptr, -1, 0)->width, 0);
    EXPECT_EQ(ScreenRGB(50, 50), 0u);
    EXPECT_EQ(ScreenRGB(1, 1), 0u);
}

TEST_F(Textures, TooLargeOrEmptySizesMakeEmptyTextures) {
    struct Case {
        int w, h;
    };
    // One bad side empties both, so 5 x -1 does not keep its width of 5. In 4 x INT_MAX the
    // product of the sides does not fit in an int.
    for (const Case& c :
         {Case{0, 5}, Case{5, -1}, Case{INT_MIN, INT_MIN}, Case{100000, 4}, Case{4, INT_MAX}}) {
        VexTexture* tex = Tex_CreateZero(c.w, c.h, 0);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width, 0) << c.w << " x " << c.h;
        EXPECT_EQ(tex->height, 0) << c.w << " x " << c.h;
    }
    std::string dir = TestDir();
    // A well-formed file with only 20000 pixels in all: it is the length of the side that is
    // refused, on loading as on creating.
    WritePng(dir + "/wide.png", 20000, 1, std::vector<uint32_t>(20000, Opaque));
    EXPECT_EQ(Tex_LoadFromFile((dir + "/wide.png").c_str(), -1, 0)->width, 0);
}

TEST_F(Textures, HandlesNeverIssuedAreIgnored) {
    // Room for two VxTex, so that junk + 4 still has a whole one's worth of storage behind it.
    alignas(VxTex) static unsigned char junk[sizeof(VxTex) * 2] = {};
    // None of these came from a Tex_ call: null, an aligned address and one shifted by 4 bytes. A
    // handle must be recognised as issued before it is used.
    VexTexture* forged[] = {nullptr, reinterpret_cast<VexTexture*>(junk),
                            reinterpret_cast<VexTexture*>(junk + 4)};
    for (VexTexture* t : forged) {
        SSprite_Draw(t, 0, 0, 10, 10, 255, 0, 1);
        ASprite_Draw(t, 0, 0, 10, 10, 1, 255, 0, 1);
        VexRect src{0, 0, 1, 1};
        CSprite_Draw(t, 0, 0, 10, 10, &src, 255, 0, 1);
        Tex_SetFramesSize(t, 1, 1);
        Tex_Filter(&t, 1024);
        Tex_BeginRenderIn(t, 0, 1, 1);
        Pr2D_Rect(0, 0, 10, 10, 0xFFFFFF, 255, 1);
        Tex_EndRenderIn();
    }
    // Here the pointer to the handle is null, whereas the loop passed a valid pointer to a null
    // handle.
    Tex_Filter(nullptr, 1024);
    CSprite_Draw(Tex_CreateZero(2, 2, 0), 0, 0, 10, 10, nullptr, 255, 0, 1);
    EXPECT_EQ(ScreenRGB(5, 5), 0u);
    // After drawing into nothing, drawing goes to the screen again.
    Pr2D_Rect(0, 0, 10, 10, 0xFFFFFF, 255, 1);
    EXPECT_EQ(ScreenRGB(5, 5), 0xFFFFFFu);
}
