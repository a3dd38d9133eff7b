// The engine's texts in English and in Russian, and the choice of the current language.
#include "vexor/player/texts.h"

#include "vexor/platform/save_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// One text of a language.
struct TextRow {
    // Read only by the compile-time check below; VxSay finds a text by its position in the table
    // and does not look at this field.
    VxTextKey key;
    const char* text; // UTF-8
};

// True when the table gives every key once, in the keys' order (so that a key is its index).
template <size_t N>
consteval bool EveryKeyInOrder(const TextRow (&rows)[N]) {
    // The count is compared first, so a table one row short or long fails at once; the loop then
    // proves that each row stands at its key's number.
    if (N != TextCount) return false;
    // Two swapped rows keep the count right but fail here, as would a key given twice, since one
    // of its rows must then sit at another key's place.
    for (size_t i = 0; i < N; ++i)
        if (rows[i].key != static_cast<VxTextKey>(i) || rows[i].text == nullptr) return false;
    return true;
}

// Some texts end in a space, such as "Connected: ", because the two-argument VxSay appends its
// argument with nothing between; trimming that space would run the words together.
constexpr TextRow English[] = {
    {TextNone, ""},
    {TextMusicVolume, "Music volume"},
    {TextSoundVolume, "Sound volume"},
    {TextDisplay, "Display"},
    {TextScaling, "Scaling"},
    {TextKeysLink, "Keys..."},
    {TextPadLink, "Gamepad..."},
    {TextDimFlashing, "Dim flashing"},
    {TextFocusPause, "Pause in background"},
    {TextLanguage, "Язык / Language"},
    {TextResetLink, "Reset to defaults..."},
    {TextBackToGame, "Back to the game"},
    {TextQuitGame, "Quit the game"},
    {TextTitleSettings, "Settings"},
    {TextTitleKeys, "Keys"},
    {TextTitlePad, "Gamepad"},
    {TextTitleQuit, "Quit the game?"},
    {TextOn, "On"},
    {TextOff, "Off"},
    {TextWindow, "Window"},
    {TextFullScreen, "Full screen"},
    {TextFit, "Fit"},
    {TextCrisp, "Crisp"},
    {TextSettingsFile, "Settings file:"},
    {TextSettingsNotKept, "Settings are not kept in this run"},
    {TextHint, "Arrows choose, Enter changes, Esc goes back"},
    {TextPadHint, "D-pad chooses, A changes, B goes back"},
    {TextFileUnreadable, "Cannot be read: defaults in use, not saved"},
    {TextFileReadOnly, "Read-only: changes are not saved"},
    {TextFileTooBig, "Too big to read: defaults in use, not saved"},
    {TextFileWriteFailed, "Cannot be written: changes are not saved"},
    {TextLanguageLater, "From the next new game on; this game goes on in "},
    {TextTitleReset, "Reset all settings?"},
    {TextResetWhat1, "Volumes, display, gamepad and all the keys"},
    {TextResetWhat2, "go back to their defaults."},
    {TextResetYes, "Yes, reset everything"},
    {TextDefaultKeys, "Default keys"},
    {TextBack, "Back"},
    {TextPressKey, "Press a key (Esc cancels)"},
    {TextCannotBind, " cannot be bound: press another key"},
    {TextReservedKeys, "F1, F10, F11 and F12 always keep their meaning"},
    {TextDeadZone, "Stick dead zone"},
    {TextNoPad, "No gamepad connected"},
    {TextPadConnectedAs, "Connected: "},
    {TextPadHelp1, "D-pad, left stick: walk, dive, swim"},
    {TextPadHelp2, "A: jump   X: talk   Y: memories   B: back"},
    {TextPadHelp3, "RB: rewind   Start: this menu"},
    {TextPadHelp4, "Hold LB: A B X Y give 1 2 3 4,"},
    {TextPadHelp5, "D-pad up, right, down, left 5 6 7 8, RB 9"},
    {TextPadHelp6, "Right stick: pointer   RT: click"},
    {TextQuitYes, "Yes, quit"},
    {TextNo, "No"},
    {TextQuitKeeps, "The next start continues from here."},
    {TextNoticeFlashing, "This game contains flashing lights."},
    {TextNoticeSettings1, "F1 (or Start on a gamepad) opens the settings,"},
    {TextNoticeSettings2, "where Dim flashing softens them."},
    {TextNoticeChoose, "Left and right choose, Enter goes on."},
    {TextShotSaved, "Screenshot saved: "},
    {TextShotFailed, "Cannot save the screenshot"},
    {TextPadAdded, "Gamepad connected: "},
    {TextPadRemoved, "Gamepad removed"},
    {TextSecondCopy, "Another copy of the game is running: this one is not saved"},
    {TextNotRecorded, "The last game is kept for later: this one is not saved"},
    {TextDiverged, "Last game kept aside: it went otherwise at second "},
    {TextNotSaved, "The game cannot be saved: the disk is full or not writable"},
    {TextOfferContinue, "Continue"},
    {TextOfferNewGame, "New game"},
    {TextFaultDamaged, "The record of the last game is damaged"},
    {TextFaultOtherVersion, "The last game was played on another version"},
    {TextFaultOtherContent, "The last game was played with other game files"},
    {TextFaultMore1, "and cannot be continued here."},
    {TextFaultMore2, "A new game replaces it; kept, it waits"},
    {TextFaultMore3, "for later and this game is not saved."},
    {TextFaultNewGame, "New game"},
    {TextFaultKeep, "Keep it for later"},
    {TextKeyWalkLeft, "Walk left"},
    {TextKeyWalkRight, "Walk right"},
    {TextKeyJump, "Jump, swim up"},
    {TextKeyDive, "Dive"},
    {TextKeyWalkLeftA, "Walk left (A)"},
    {TextKeyWalkRightD, "Walk right (D)"},
    {TextKeyJumpW, "Jump (W)"},
    {TextKeyDiveS, "Dive (S)"},
    {TextKeyTalk, "Talk"},
    {TextKeyMemories, "Memories"},
    {TextKeyRewind, "Rewind"},
    {TextKeyBack, "Back, end talk"},
    {TextKeyAnswer1, "Answer 1"},
    {TextKeyAnswer2, "Answer 2"},
    {TextKeyAnswer3, "Answer 3"},
    {TextKeyAnswer4, "Answer 4"},
    {TextKeyAnswer5, "Answer 5"},
    {TextKeyAnswer6, "Answer 6"},
    {TextKeyAnswer7, "Answer 7"},
    {TextKeyAnswer8, "Answer 8"},
    {TextKeyAnswer9, "Answer 9"},
};
// VxSay indexes the table by key, so a key added to the enumeration without its row here, at the
// same place, must stop the build rather than shift the texts after it.
static_assert(EveryKeyInOrder(English), "English gives every text once, in the keys' order");

// A row that goes through VxToCp1251 comes out whole only if it keeps to ASCII, the Russian
// letters and the « » quotes: a long dash, for instance, would turn into a question mark, where
// the plain hyphen passes.
constexpr TextRow Russian[] = {
    {TextNone, ""},
    {TextMusicVolume, "Громкость музыки"},
    {TextSoundVolume, "Громкость звуков"},
    {TextDisplay, "Экран"},
    {TextScaling, "Масштаб"},
    {TextKeysLink, "Клавиши..."},
    {TextPadLink, "Геймпад..."},
    {TextDimFlashing, "Приглушать вспышки"},
    {TextFocusPause, "Пауза в фоне"},
    {TextLanguage, "Язык / Language"},
    {TextResetLink, "Сбросить настройки..."},
    {TextBackToGame, "Вернуться в игру"},
    {TextQuitGame, "Выйти из игры"},
    {TextTitleSettings, "Настройки"},
    {TextTitleKeys, "Клавиши"},
    {TextTitlePad, "Геймпад"},
    {TextTitleQuit, "Выйти из игры?"},
    {TextOn, "Вкл"},
    {TextOff, "Выкл"},
    {TextWindow, "Окно"},
    {TextFullScreen, "Весь экран"},
    {TextFit, "По размеру"},
    {TextCrisp, "Кратный"},
    {TextSettingsFile, "Файл настроек:"},
    {TextSettingsNotKept, "Настройки не сохраняются"},
    {TextHint, "Стрелки - выбор, Enter - изменить, Esc - назад"},
    {TextPadHint, "Крестовина - выбор, A - изменить, B - назад"},
    {TextFileUnreadable, "Не читается: всё по умолчанию, не сохраняется"},
    {TextFileReadOnly, "Только для чтения: изменения не сохраняются"},
    {TextFileTooBig, "Слишком велик: всё по умолчанию, не сохраняется"},
    {TextFileWriteFailed, "Не записывается: изменения не сохраняются"},
    {TextLanguageLater, "Со следующей новой игры; эта идёт на языке: "},
    {TextTitleReset, "Сбросить все настройки?"},
    {TextResetWhat1, "Громкость, экран, геймпад и все клавиши"},
    {TextResetWhat2, "вернутся к исходным."},
    {TextResetYes, "Да, сбросить всё"},
    {TextDefaultKeys, "Клавиши по умолчанию"},
    {TextBack, "Назад"},
    {TextPressKey, "Нажмите клавишу (Esc - отмена)"},
    {TextCannotBind, " нельзя назначить: нажмите другую"},
    {TextReservedKeys, "F1, F10, F11 и F12 нельзя переназначить"},
    {TextDeadZone, "Мёртвая зона стика"},
    {TextNoPad, "Геймпад не подключён"},
    {TextPadConnectedAs, "Подключён: "},
    {TextPadHelp1, "Крестовина, левый стик: ходьба, нырок"},
    {TextPadHelp2, "A: прыжок   X: говорить   Y: память   B: назад"},
    {TextPadHelp3, "RB: вернуться   Start: это меню"},
    {TextPadHelp4, "Держите LB: A B X Y дают 1 2 3 4,"},
    {TextPadHelp5, "крестовина вверх, вправо, вниз, влево 5 6 7 8, RB 9"},
    {TextPadHelp6, "Правый стик: указатель   RT: щелчок"},
    {TextQuitYes, "Да, выйти"},
    {TextNo, "Нет"},
    {TextQuitKeeps, "При следующем запуске игра продолжится отсюда."},
    {TextNoticeFlashing, "В игре есть мигающий свет и вспышки."},
    {TextNoticeSettings1, "F1 (или Start на геймпаде) открывает"},
    {TextNoticeSettings2, "настройки, где их можно приглушить."},
    {TextNoticeChoose, "Влево и вправо: выбор, Enter: дальше."},
    {TextShotSaved, "Снимок сохранён: "},
    {TextShotFailed, "Не удалось сохранить снимок"},
    {TextPadAdded, "Геймпад подключён: "},
    {TextPadRemoved, "Геймпад отключён"},
    {TextSecondCopy, "Игра уже запущена: эта копия не сохраняется"},
    {TextNotRecorded, "Прошлая игра оставлена на потом: эта не сохраняется"},
    {TextDiverged, "Прошлая игра отложена: пошла иначе на секунде "},
    {TextNotSaved, "Игра не сохраняется: диск заполнен или закрыт для записи"},
    {TextOfferContinue, "Продолжить"},
    {TextOfferNewGame, "Новая игра"},
    {TextFaultDamaged, "Запись прошлой игры повреждена"},
    {TextFaultOtherVersion, "Прошлая игра шла на другой версии игры"},
    {TextFaultOtherContent, "Прошлая игра шла с другими файлами игры"},
    {TextFaultMore1, "и не может быть продолжена здесь."},
    {TextFaultMore2, "Новая игра заменит её; сохранённая"},
    {TextFaultMore3, "подождёт, а эта игра не сохранится."},
    {TextFaultNewGame, "Новая игра"},
    {TextFaultKeep, "Оставить на потом"},
    {TextKeyWalkLeft, "Влево"},
    {TextKeyWalkRight, "Вправо"},
    {TextKeyJump, "Прыжок, всплыть"},
    {TextKeyDive, "Нырнуть"},
    {TextKeyWalkLeftA, "Влево (A)"},
    {TextKeyWalkRightD, "Вправо (D)"},
    {TextKeyJumpW, "Прыжок (W)"},
    {TextKeyDiveS, "Нырнуть (S)"},
    {TextKeyTalk, "Говорить"},
    {TextKeyMemories, "Воспоминания"},
    {TextKeyRewind, "Вернуться"},
    {TextKeyBack, "Назад"},
    {TextKeyAnswer1, "Ответ 1"},
    {TextKeyAnswer2, "Ответ 2"},
    {TextKeyAnswer3, "Ответ 3"},
    {TextKeyAnswer4, "Ответ 4"},
    {TextKeyAnswer5, "Ответ 5"},
    {TextKeyAnswer6, "Ответ 6"},
    {TextKeyAnswer7, "Ответ 7"},
    {TextKeyAnswer8, "Ответ 8"},
    {TextKeyAnswer9, "Ответ 9"},
};
static_assert(EveryKeyInOrder(Russian), "Russian gives every text once, in the keys' order");

// A language: its two-letter code, its name in it and its texts.
struct Language {
    // Matched with strcmp, so case counts: "RU" does not find the row "ru".
    const char* code;
    const char* name;
    // The pointer drops the array's length; indexing up to TextCount holds because each table's
    // static_assert has fixed its size.
    const TextRow* texts;
};
// The languages, the first the one for a system whose language has none here.
constexpr Language Languages[] = {
    {"en", "English", English},
    {"ru", "Русский", Russian},
};
// The folder of the game's languages, relative to the working directory like its content.
constexpr const char* LanguagesFolder = "Data/Lang";

// The current language, or null when it is to be chosen again from the system; whether it was
// chosen by its code (then it stays until another is); the languages to choose from, once found.
struct TextsState {
    // Points into the constant Languages table, so it needs no freeing and stays valid for the
    // whole run.
    const Language* current = nullptr;
    // Tells that a code was asked for, not that it was found: a nonempty code without texts here
    // sets it too, and the first language is then used.
    bool byCode = false;
    // Empty means not looked for yet; a finished search holds at least OwnLanguage, so the two
    // states cannot be confused.
    std::vector<std::string> choices;
};
TextsState Texts;

// The language of a code, or null.
const Language* LanguageOf(const char* code) {
    // Null does come in: SDL ends its locale list with an entry whose language is null, so an
    // empty list hands null to this function through SystemLanguage.
    if (code == nullptr) return nullptr;
    for (const Language& l : Languages)
        if (std::strcmp(l.code, code) == 0) return &l;
    return nullptr;
}

// The language the system prefers, when there is one of it, else the first.
const Language* SystemLanguage() {
    // Only the first locale counts here. For a system that prefers "de" and then "ru" the result
    // is English, while VxPreferredLanguage goes on down the list.
    const Language* chosen = nullptr;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        chosen = LanguageOf(locales[0].language);
        // The list can go now, because `chosen` points into Languages and not into SDL's memory.
        SDL_free(locales);
    }
    return chosen != nullptr ? chosen : &Languages[0];
}

const Language& Current() {
    // The system is asked on the first use and again after VxForgetLanguage has cleared the
    // pointer; between those the answer is kept, so drawing texts does not query the locales each
    // time.
    if (Texts.current == nullptr) Texts.current = SystemLanguage();
    return *Texts.current;
}

} // namespace

const char* VxSay(VxTextKey key) {
    // The key serves directly as the row's index, which the static_asserts make right for both
    // tables. The result is a string literal: it outlives a change of language but still reads in
    // the old one.
    return key < TextCount ? Current().texts[key].text : "";
}

// Builds an owned string, so `arg` may be a temporary; a null `arg` leaves the text alone.
std::string VxSay(VxTextKey key, const char* arg) {
    return std::string(VxSay(key)) + (arg != nullptr ? arg : "");
}

void VxUseLanguage(const char* code) {
    // Null and "" both mean that the player has not chosen, which leaves the decision to the
    // system.
    const bool chosen = code != nullptr && code[0] != '\0';
    const Language* l = LanguageOf(code);
    Texts.byCode = chosen;
    // Three outcomes: "ru" gives Russian; "de", asked for but without texts here, gives English
    // and not the system's language; "" or null finds no row and takes the system's.
    Texts.current = l != nullptr ? l : chosen ? &Languages[0] : SystemLanguage();
}

void VxForgetLanguage() {
    // A language set by its code survives, and one taken from the system is looked up afresh at
    // the next text.
    if (!Texts.byCode) Texts.current = nullptr;
    // Makes the next VxLanguages call read the folder again. The vector returned earlier is this
    // same one, so iterators and references to its elements end here.
    Texts.choices.clear();
}

// The order matters to callers: the settings use a code's place in this list as its value and step
// through it by index. With OwnLanguage "ru" and folders "fr" and "de", the list is ru, en, de,
// fr.
const std::vector<std::string>& VxLanguages() {
    std::vector<std::string>& c = Texts.choices;
    if (!c.empty()) return c;
    c.push_back(OwnLanguage);
    // OwnLanguage may also have a row in Languages, so a code already in the list is skipped.
    for (const Language& l : Languages)
        if (std::find(c.begin(), c.end(), l.code) == c.end()) c.push_back(l.code);
    std::vector<std::string> folders;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing: the loop then does not run, and
    // the list holds just the languages above.
    for (std::filesystem::directory_iterator it(LanguagesFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string code = it->path().filename().string();
        // Stray files and folders not named like a language code are passed over. Checking against
        // `c` alone is enough, since one directory cannot hold the same name twice.
        if (it->is_directory(ec) && VxLanguageCode(code.c_str()) &&
            std::find(c.begin(), c.end(), code) == c.end())
            folders.push_back(code);
    }
    // Directory order is unspecified; sorting gives the same places whenever the folders are the
    // same.
    std::sort(folders.begin(), folders.end());
    c.insert(c.end(), folders.begin(), folders.end());
    return c;
}

std::string VxLanguageName(const char* code) {
    const Language* l = LanguageOf(code);
    // A language known only by its folder has no name here, so its code stands in for it.
    return l != nullptr ? l->name : code != nullptr ? code : "";
}

std::string VxPreferredLanguage() {
    const std::vector<std::string>& choices = VxLanguages();
    // The answer when no locale matches or SDL gives no list.
    std::string chosen = Languages[0].code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Goes from the most preferred locale down and matches against VxLanguages, so the result
        // may be a folder's language that has no texts in this table.
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
            if (std::find(choices.begin(), choices.end(), l->language) != choices.end()) {
                // Copied into the string, because the list that owns the characters is freed
                // below.
                chosen = l->language;
                break;
            }
        SDL_free(locales);
    }
    return chosen;
}

const char* VxLanguageCode() {
    // The code of the texts in use, which can differ from the one asked for: after
    // VxUseLanguage("de") it is "en".
    return Current().code;
}

std::string VxToCp1251(const char* utf8) {
    std::string out;
    // Unsigned bytes are needed for the comparisons below: where char is signed, a byte such as
    // 0xD0 would be negative and pass for ASCII. The text must not be null and must end in zero.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        uint32_t c = *p++;
        // The lead byte tells how many continuation bytes follow; the shifted mask then strips its
        // length bits, leaving 0x1F, 0x0F or 0x07 for one, two or three.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more > 0) c &= 0x3F >> more;
        // Stops at the first byte that is not a continuation, the closing zero included, so a
        // sequence cut short cannot carry the reading past the end.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            c = c << 6 | (*p++ & 0x3F);
        // The letters А to я run unbroken in both encodings, so one offset serves them. Я arrives
        // as D0 AF: 0x10 shifted by six, with 0x2F, is 0x42F, which becomes 0xC0 + 0x1F = 0xDF. Ё
        // and ё lie outside that run and need their own cases, while « and » have the same number
        // in both. Each other character becomes one question mark.
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c >= 0x410 && c <= 0x44F)
            out += static_cast<char>(0xC0 + (c - 0x410));
        else if (c == 0x401)
            out += static_cast<char>(0xA8);
        else if (c == 0x451)
            out += static_cast<char>(0xB8);
        else if (c == 0xAB || c == 0xBB)
            out += static_cast<char>(c);
        else
            out += '?';
    }
    return out;
}
