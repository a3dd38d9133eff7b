// The story loader.
#include "story.h"

#include "engine/vexor.h"
#include "game/u_game.h"
#include "language.h"
#include "u_const.h"

namespace {

// Integer value of a key with its default.
int32_t ReadInt(const TIniFile& ini, const std::string& section, const std::string& key,
                int32_t def) {
    // The default serves twice: as text it stands in for a missing key, and as a number for a
    // value that StrToIntDef cannot read. An absent key and a malformed one therefore give the
    // same result.
    return StrToIntDef(IniRead(ini, section, key, std::to_string(def)), def);
}

// Flag value of a key: true only for exactly "true"; the default is false.
bool ReadFlag(const TIniFile& ini, const std::string& section, const std::string& key) {
    return IniRead(ini, section, key, "false") == "true";
}

// Text value of a key: bars become line breaks.
std::string ReadText(const TIniFile& ini, const std::string& section, const std::string& key) {
    return LinesFromBars(IniRead(ini, section, key, ""));
}

// A memory index as written (from 1) to the stored one (from 0); the lowest integer stays
// itself, out of range as it was, instead of overflowing.
int32_t StoryIndex(int32_t written) {
    // A written 1 becomes 0, the first element, and a written 0 becomes -1. The default a caller
    // passes to ReadInt therefore decides what a missing key means: 1 names the first memory, 0
    // names none.
    return written == INT32_MIN ? INT32_MIN : written - 1;
}

// A count of [Main], clamped.
int32_t ReadCount(const TIniFile& ini, const std::string& key) {
    // A missing count reads as 0, so the collection ends up empty and its loop never runs.
    return ClampCount(ReadInt(ini, "Main", key, 0), MaxStoryElements);
}

void LoadMemories(const TIniFile& ini) {
    // assign drops whatever an earlier load left and zeroes each new element. The count is clamped
    // before the cast, because a negative one would turn into a huge size_t.
    Memories.assign(std::size_t(ReadCount(ini, "ItemsCount")), TMyMemory{});
    for (std::size_t n = 1; n <= Memories.size(); ++n) {
        TMyMemory& m = Memories[n - 1];
        // Sections are numbered from 1 and the vector from 0, so section I_1 fills Memories[0].
        const std::string s = "I_" + std::to_string(n);
        m.Text = ReadText(ini, s, "Text");
        m.X = ReadInt(ini, s, "X", 0);
        m.Y = ReadInt(ini, s, "Y", 0);
        m.Music = IniRead(ini, s, "M", "");
        const int32_t q = ClampCount(ReadInt(ini, s, "Q", 0), MaxStoryQuestions);
        m.Known = false;
        m.Questions.assign(std::size_t(q), TQuestion{});
        for (int32_t k = 1; k <= q; ++k) {
            // The link's number sits inside its keys: link 2 reads its text from Q2T and its
            // target from Q2I.
            const std::string key = "Q" + std::to_string(k);
            m.Questions[k - 1].Text = ReadText(ini, s, key + "T");
            m.Questions[k - 1].Target = StoryIndex(ReadInt(ini, s, key + "I", 1));
        }
    }
}

void LoadZones(const TIniFile& ini) {
    MemZones.assign(std::size_t(ReadCount(ini, "MemsCount")), TMemZone{});
    for (std::size_t n = 1; n <= MemZones.size(); ++n) {
        TMemZone& z = MemZones[n - 1];
        const std::string s = "Mem_" + std::to_string(n);
        z.X1 = ReadInt(ini, s, "X1", 0);
        z.Y1 = ReadInt(ini, s, "Y1", 0);
        z.X2 = ReadInt(ini, s, "X2", 0);
        z.Y2 = ReadInt(ini, s, "Y2", 0);
        // A zone without an Id recalls the first memory, index 0. SavedX and SavedY keep the zeros
        // from assign until the zone fires.
        z.Memory = StoryIndex(ReadInt(ini, s, "Id", 1));
        z.NoCheckpoint = ReadFlag(ini, s, "N");
    }
}

void LoadSprites(const TIniFile& ini) {
    AnimSprites.assign(std::size_t(ReadCount(ini, "ACount")), TAnimSprite{});
    for (std::size_t n = 1; n <= AnimSprites.size(); ++n) {
        TAnimSprite& a = AnimSprites[n - 1];
        const std::string s = "A_" + std::to_string(n);
        const std::string file = "Data/Textures/" + IniRead(ini, s, "N", "");
        // The texture has to be loaded before the frame size is set below, since that call takes
        // the handle stored here.
        a.Tex = Tex_LoadFromFile(file.c_str(), 0xFF00FF, 0);
        a.X = ReadInt(ini, s, "X", 0);
        a.Y = ReadInt(ini, s, "Y", 0);
        a.W = ReadInt(ini, s, "W", 0);
        a.H = ReadInt(ini, s, "H", 0);
        a.Delay = ReadInt(ini, s, "S", 0);
        // The engine takes the frame size as 16-bit values.
        Tex_SetFramesSize(a.Tex, static_cast<int16_t>(a.W), static_cast<int16_t>(a.H));
    }
}

void LoadHeroes(const TIniFile& ini) {
    Heroes.assign(std::size_t(ReadCount(ini, "HeroesCount")), THero{});
    for (std::size_t n = 1; n <= Heroes.size(); ++n) {
        THero& h = Heroes[n - 1];
        const std::string s = "Hero_" + std::to_string(n);
        h.X = ReadInt(ini, s, "X", 0);
        h.Y = ReadInt(ini, s, "Y", 0);
        h.Hello = IniRead(ini, s, "Hello", "");
        h.Name = IniRead(ini, s, "Name", "");
        h.Hidden = ReadFlag(ini, s, "H");
        h.Action = ReadInt(ini, s, "U", 0);
        // Set by hand because assign leaves it false, which would mean a hero no longer present in
        // the level. Falling starts false and needs no line.
        h.Active = true;
        const int32_t c = ClampCount(ReadInt(ini, s, "C", 0), MaxStoryQuestions);
        h.Answers.assign(std::size_t(c), TQA{});
        for (int32_t k = 1; k <= c; ++k) {
            const std::string number = std::to_string(k);
            h.Answers[k - 1].Question = ReadText(ini, s, "Q" + number);
            h.Answers[k - 1].Answer = ReadText(ini, s, "A" + number);
            // The default is 0 here, not 1 as for a memory's link: an answer without this key gets
            // -1 and unlocks nothing.
            h.Answers[k - 1].Unlocks = StoryIndex(ReadInt(ini, s, "I" + number, 0));
        }
    }
}

void LoadWater(const TIniFile& ini) {
    // Bubbles refer to a region by its index in this vector, so the order of the W_ sections fixes
    // those numbers.
    WaterRegs.assign(std::size_t(ReadCount(ini, "WaterRegs")), TWaterReg{});
    for (std::size_t n = 1; n <= WaterRegs.size(); ++n) {
        TWaterReg& w = WaterRegs[n - 1];
        const std::string s = "W_" + std::to_string(n);
        w.X1 = ReadInt(ini, s, "X1", 0);
        w.Y1 = ReadInt(ini, s, "Y1", 0);
        w.X2 = ReadInt(ini, s, "X2", 0);
        w.Y2 = ReadInt(ini, s, "Y2", 0);
    }
}

} // namespace

std::string LinesFromBars(std::string s) {
    // One character replaces one character, so the length stays the same. The parameter is a copy,
    // which leaves the caller's string untouched.
    for (char& c : s)
        if (c == '|') c = '\r';
    return s;
}

int32_t ClampCount(int32_t count, int32_t max) {
    // With a max of 10000, -5 gives 0, 10000 stays and 10001 gives 10000. The result fits 0..max
    // only while max itself is not negative.
    if (count < 0) return 0;
    return count > max ? max : count;
}

void LoadStoryFrom(const std::string& dataDir, const std::string& name) {
    // The file, parsed once; a missing file gives every key its default.
    TIniFile ini;
    // The result is not tested: without a file all five counts read 0, and the loaders still run
    // and empty their collections.
    IniLoadFile(LanguageFile(dataDir, "Other/" + name + ".ini"), ini);
    // The collections, in this order.
    LoadMemories(ini);
    // No loader looks into another's collection. Memory indices are stored unchecked, so a zone
    // may name a memory that does not exist.
    LoadZones(ini);
    LoadSprites(ini);
    LoadHeroes(ini);
    LoadWater(ini);
    // No memory met yet.
    CurrentMemory = -1;
    NoticeTime = NoticeTicks;
}

void LoadStory(const std::string& name) {
    LoadStoryFrom("Data", name);
}
