// Writes the seed corpora of the fuzz targets: small bitmaps in every layout the bitmap reader
// takes, and story files like the tests' own. Usage: make_corpus <source dir> <output dir>;
// makes <output dir>/{ini,bmp,story,level}.
#include "content_fixtures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Story files: the shapes the loader meets, from a full file to broken and hostile ones.
const char* const StorySeeds[] = {
    FullStory,
    "[main]\r\nitemscount= 0x3 \r\n; comment\r\n[i_1]\r\nq=-5\r\n[I_2]\r\nQ=2\r\nQ1I=0\r\n",
    "[Main]\nItemsCount=abc\nMemsCount=-1\nACount=2147483648\nHeroesCount=$FFFFFFFF\n",
    "[Main]\nHeroesCount=1\n[Hero_1]\nC=12\nI1=99999\nI2=-7\nI3=-2147483648\nU=1\nH=True\n",
    "[Main]\nWaterRegs=2\n[W_1]\nX1=5\nX2=1\nY1=9\nY2=-9\n[W_2]\n",
    "[Main\nItemsCount=1\n=\n[I_1]]\nText=\"quoted\"\nX='1\n",
    "",
};

// Writes bytes as a numbered file of a corpus directory.
void Put(const fs::path& dir, int& n, const std::string& bytes) {
    WriteFile(dir / ("seed_" + std::to_string(n++)), bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_corpus <source dir> <output dir>\n");
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];
    for (const char* kind : {"ini", "bmp", "story", "level"})
        fs::create_directories(out / kind);

    // Stories go to both the INI reader and the story loader, with the shipped story.
    int ni = 0, ns = 0;
    for (const char* s : StorySeeds) {
        Put(out / "ini", ni, s);
        Put(out / "story", ns, s);
    }
    std::error_code ec;
    fs::copy_file(source / "Data/Other/story.ini", out / "story" / "shipped.ini",
                  fs::copy_options::overwrite_existing, ec);
    fs::copy_file(source / "Data/Other/story.ini", out / "ini" / "shipped.ini",
                  fs::copy_options::overwrite_existing, ec);

    // A 6 x 4 picture with every special colour, in every layout.
    const std::vector<uint32_t> px = {
        0x404040, 0x404040, 0x404040, 0x404040, 0x404040, 0x404040, //
        0x404040, 0xFF00FF, 0xFF0000, 0xFF00FF, 0x0000FF, 0x404040, //
        0x404040, 0xFF00FF, 0xFF00FF, 0xFF00FE, 0xFF00FF, 0x404040, //
        0x123456, 0x404040, 0x404040, 0x404040, 0x404040, 0x404040,
    };
    const BmpLayout layouts[] = {
        {24, false, 0, 40}, {24, true, 0, 40},   {32, false, 0, 40}, {32, false, 3, 40},
        {16, false, 0, 40}, {16, false, 3, 108}, {8, false, 0, 40},  {8, false, 1, 40},
        {4, false, 0, 40},  {4, false, 2, 40},   {1, false, 0, 40},  {24, false, 0, 12},
        {8, false, 0, 124},
    };
    int nb = 0, nl = 0;
    for (const BmpLayout& l : layouts) {
        // One- and four-bit pictures hold fewer colours: keep the first ones that fit.
        std::vector<uint32_t> p = px;
        if (l.Bpp == 1)
            for (uint32_t& c : p)
                c = c == 0xFF00FF ? c : 0x404040;
        const std::vector<uint8_t> bytes = MakeBmp(p, 6, 4, l);
        Put(out / "bmp", nb, std::string(bytes.begin(), bytes.end()));
        Put(out / "level", nl, std::string(bytes.begin(), bytes.end()));
    }
    return 0;
}
