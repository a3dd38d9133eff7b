// Writes Data/Other/story.ini, the story file in Windows-1251 with CRLF line ends, from its
// editable UTF-8 source. Refuses a source with characters that Windows-1251 cannot hold.
// Usage: gen_story SOURCE.utf8.ini OUTPUT_ROOT
#include "content/cp1251.h"
#include "content_io.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_story SOURCE.utf8.ini OUTPUT_ROOT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gen_story: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string out, line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string bytes = Utf8ToCp1251(line);
        // every '?' written must have been a '?' in the source
        size_t sourceMarks = 0, outMarks = 0;
        for (char c : line)
            sourceMarks += c == '?';
        for (char c : bytes)
            outMarks += c == '?';
        if (outMarks != sourceMarks) {
            std::fprintf(stderr, "gen_story: line %d has a character outside Windows-1251\n",
                         number);
            return 1;
        }
        out += bytes + "\r\n";
    }
    return WriteText(OutPath(argv[2], "Data/Other/story.ini"), out) ? 0 : 1;
}
