// The engine's settings menu: pages of rows moved through with keys, a pad or the pointer,
// drawn over the game's paused picture; the first-start notice; short notes.
#include "menu.h"

#include "bindings.h"
#include "pad.h"
#include "player.h"
#include "settings.h"
#include "vx_internal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Layout on the 640 x 480 screen.
constexpr int PanelX = 60, PanelY = 30, PanelW = 520, PanelH = 420;
constexpr int TitleY = 44;
// Eleven rows from y 86 in steps of 25 end at 361, just above FileY on the first page. One more
// row there would run into the settings file's lines.
constexpr int RowsY = 86, RowH = 25;
constexpr int LabelX = 84, ValueX = 400, ValueW = 150;
constexpr int FileY = 370, FileStateY = 390, FooterY = 392, HintY = 416;
// Keys page: two columns of rows.
constexpr int KeyRows = 11, KeyRowH = 22;
// The second value of the pair is the distance from a key row's label to its key name: names start
// at x 234 and 480.
constexpr int KeyColumnX[2] = {84, 330}, KeyNameDx = 150;
// Colours (0x00BBGGRR) and the panel's alpha: opaque, so that nothing of the game's picture
// shows through the menu's text.
constexpr int32_t White = 0xFFFFFF, Grey = 0xA8A8A8, Gold = 0x40D8FF, Panel = 0x301810;
constexpr int32_t Black = 0x000000;
constexpr int PanelAlpha = 255;
// The engine's pointer while the menu is open (the game's own stands still under the panel):
// an arrow, one string a row, 'X' its outline, 'o' its inside, its tip at the first 'X'.
constexpr const char* Arrow[] = {
    "X",        "XX",       "XoX",       "XooX",       "XoooX",      "XooooX",
    "XoooooX",  "XooooooX", "XoooooooX", "XooooooooX", "XoooooXXXX", "XooXooX",
    "XoX XooX", "XX  XooX", "X    XooX", "     XooX",  "      XX",
};

namespace {

// PageNone means the menu is closed; VxMenuActive tests for nothing else.
enum Page { PageNone, PageMain, PageKeys, PagePad, PageQuit, PageNotice, PageReset };
// The order is the order on screen and the index into MainLabels, so a row moved here must move
// there too.
enum MainRow {
    RowMusic,
    RowSound,
    RowDisplay,
    RowScaling,
    RowKeys,
    RowPad,
    RowDim,
    RowFocus,
    RowReset,
    RowBack,
    RowQuit,
    MainRowCount
};
// Rows of the keys page after the game keys; of the pad page; of the quit question.
constexpr int KeysResetRow = VxBindableCount, KeysBackRow = VxBindableCount + 1;
// Selected runs through the game keys first and then the two buttons, so an index below
// VxBindableCount is also an index into VxBindables and VxSet.keys.
constexpr int KeysRowCount = VxBindableCount + 2;
enum PadRow { PadRowDeadZone, PadRowBack, PadRowCount };
// Shared by the quit question and the reset question; both open with QuitRowNo selected.
enum QuitRow { QuitRowYes, QuitRowNo, QuitRowCount };
// The rows of a question start two rows down (quit), three under the reset's explanation.
constexpr int QuestionY = RowsY + RowH * 2, ResetY = RowsY + RowH * 3;

// Changed through Go, except in VxMenuReset, so that the selection, the capture and the pause stay
// in step with the page.
Page Open = PageNone;
int Selected = 0;
// On the keys page: waiting for the key to bind to the selected game key; the last key refused
// while waiting (SDL_SCANCODE_UNKNOWN for none), said in the footer.
bool Capturing = false;
// Cleared by Capture and set by VxMenuKey when VxBind turns a key down.
SDL_Scancode Refused = SDL_SCANCODE_UNKNOWN;
// The last input came from a pad: the hints name its buttons.
bool PadLast = false;
// The pointer in screen pixels while the menu is open; where it was when the menu opened.
int PointerX = 0, PointerY = 0;
// The engine's font, loaded when first needed; -1 language not looked at yet.
VexFont* Font = nullptr;
// 0 is English and 1 is Russian; the answer is kept until VxMenuReset.
int Russian = -1;

// A text in both languages.
struct Words {
    // Both texts are UTF-8; Draw and Width convert them just before they reach the text functions.
    const char* en;
    const char* ru;
};

const Words MainLabels[MainRowCount] = {
    {"Music volume", "Громкость музыки"},
    {"Sound volume", "Громкость звуков"},
    {"Display", "Экран"},
    {"Scaling", "Масштаб"},
    {"Keys...", "Клавиши..."},
    {"Gamepad...", "Геймпад..."},
    {"Dim flashing", "Приглушать вспышки"},
    {"Pause in background", "Пауза в фоне"},
    {"Reset to defaults...", "Сбросить настройки..."},
    {"Back to the game", "Вернуться в игру"},
    {"Quit the game", "Выйти из игры"},
};
const Words TitleSettings = {"Settings", "Настройки"}, TitleKeys = {"Keys", "Клавиши"},
            TitlePad = {"Gamepad", "Геймпад"}, TitleQuit = {"Quit the game?", "Выйти из игры?"};
const Words WordOn = {"On", "Вкл"}, WordOff = {"Off", "Выкл"};
const Words WordWindow = {"Window", "Окно"}, WordFull = {"Full screen", "Весь экран"};
const Words WordFit = {"Fit", "По размеру"}, WordCrisp = {"Crisp", "Кратный"};
const Words WordFile = {"Settings file:", "Файл настроек:"};
const Words WordNoFile = {"Settings are not kept in this run", "Настройки не сохраняются"};
const Words WordHint = {"Arrows choose, Enter changes, Esc goes back",
                        "Стрелки - выбор, Enter - изменить, Esc - назад"};
const Words WordPadHint = {"D-pad chooses, A changes, B goes back",
                           "Крестовина - выбор, A - изменить, B - назад"};
// What becomes of the file's settings, when not simply kept (by VxFileState).
const Words FileStates[] = {
    {"", ""},
    {"", ""},
    {"Cannot be read: defaults in use, not saved", "Не читается: всё по умолчанию, не сохраняется"},
    {"Read-only: changes are not saved", "Только для чтения: изменения не сохраняются"},
    {"Too big to read: defaults in use, not saved",
     "Слишком велик: всё по умолчанию, не сохраняется"},
    {"Cannot be written: changes are not saved", "Не записывается: изменения не сохраняются"},
};
// VxMenuMessage indexes the table with the state and no bounds check, so a missing entry would be
// read past the end. The first two are empty because those states need no message.
static_assert(std::size(FileStates) == FileWriteFailed + 1, "one text for each VxFileState");
const Words TitleReset = {"Reset all settings?", "Сбросить все настройки?"};
const Words ResetWhat[] = {
    {"Volumes, display, gamepad and all the keys", "Громкость, экран, геймпад и все клавиши"},
    {"go back to their defaults.", "вернутся к исходным."},
};
const Words WordResetYes = {"Yes, reset everything", "Да, сбросить всё"};
const Words WordResetKeys = {"Default keys", "Клавиши по умолчанию"};
const Words WordBack = {"Back", "Назад"};
const Words WordPressKey = {"Press a key (Esc cancels)", "Нажмите клавишу (Esc - отмена)"};
const Words WordCannotBind = {" cannot be bound: press another key",
                              " нельзя назначить: нажмите другую"};
const Words WordReserved = {"F1, F10, F11 and F12 always keep their meaning",
                            "F1, F10, F11 и F12 нельзя переназначить"};
const Words WordDeadZone = {"Stick dead zone", "Мёртвая зона стика"};
const Words WordNoPad = {"No gamepad connected", "Геймпад не подключён"};
const Words WordPadIs = {"Connected: ", "Подключён: "};
const Words PadHelp[] = {
    {"D-pad, left stick: walk, dive, swim", "Крестовина, левый стик: ходьба, нырок"},
    {"A: jump   X: talk   Y: memories   B: back", "A: прыжок   X: говорить   Y: память   B: назад"},
    {"RB: rewind   Start: this menu", "RB: вернуться   Start: это меню"},
    {"Hold LB: A B X Y give 1 2 3 4,", "Держите LB: A B X Y дают 1 2 3 4,"},
    {"D-pad up, right, down, left 5 6 7 8, RB 9",
     "крестовина вверх, вправо, вниз, влево 5 6 7 8, RB 9"},
    {"Right stick: pointer   RT: click", "Правый стик: указатель   RT: щелчок"},
};
const Words WordYes = {"Yes, quit", "Да, выйти"}, WordNo = {"No", "Нет"};
const Words WordQuitKeeps = {"The next start continues from here.",
                             "При следующем запуске игра продолжится отсюда."};
// An empty entry leaves a blank line, and DrawNotice paints the first entry gold.
const Words Notice[] = {
    {"This game contains flashing lights.", "В игре есть мигающий свет и вспышки."},
    {"", ""},
    {"F1 (or Start on a gamepad) opens the settings,", "F1 (или Start на геймпаде) открывает"},
    {"where Dim flashing softens them.", "настройки, где их можно приглушить."},
    {"", ""},
    {"Press any key to continue.", "Нажмите любую клавишу."},
};
// Indexed by VxMenuTextId. Entries that end in a space expect VxMenuText to append its argument.
const Words Notes[] = {
    {"Screenshot saved: ", "Снимок сохранён: "},
    {"Cannot save the screenshot", "Не удалось сохранить снимок"},
    {"Gamepad connected: ", "Геймпад подключён: "},
    {"Gamepad removed", "Геймпад отключён"},
    {"Another copy of the game is running: this one is not saved",
     "Игра уже запущена: эта копия не сохраняется"},
    {"The last game is kept for later: this one is not saved",
     "Прошлая игра оставлена на потом: эта не сохраняется"},
    {"Last game kept aside: it went otherwise at second ",
     "Прошлая игра отложена: пошла иначе на секунде "},
};

bool InRussian() {
    if (Russian < 0) {
        // Set before the question is asked, so that when SDL gives no list the answer stays
        // English and is not sought again.
        Russian = 0;
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            // Only the most preferred language counts: a list of "de" then "ru" gives English. SDL
            // ends the list with an entry whose language is null, hence the check for an empty
            // list.
            Russian = locales[0].language != nullptr && std::strcmp(locales[0].language, "ru") == 0;
            SDL_free(locales);
        }
    }
    return Russian == 1;
}

const char* Say(const Words& w) {
    return InRussian() ? w.ru : w.en;
}

VexFont* MenuFont() {
    // A load that gives null is tried again at the next call, because null also stands for not
    // loaded yet.
    if (Font == nullptr) Font = Text_LoadFontFromFile(MenuFontImage, MenuFontInfo, 0, 0);
    return Font;
}

void Draw(const std::string& utf8, float x, float y, int32_t colour) {
    // The converted string is a temporary that lives until Text_Draw returns, so the pointer must
    // not be kept beyond this statement.
    Text_Draw(MenuFont(), x, y, VxToCp1251(utf8.c_str()).c_str(), 1, 0, 255, colour);
}

float Width(const std::string& utf8) {
    // Converts and passes the 1 and 0 just as Draw does; if the two differed, centred and
    // shortened texts would be placed by a wrong width.
    return Text_GetWidth(MenuFont(), VxToCp1251(utf8.c_str()).c_str(), 1, 0);
}

void DrawCentred(const std::string& utf8, float y, int32_t colour) {
    // Centred on the screen, which is also the middle of the panel: 60 + 520 / 2 = 320.
    Draw(utf8, (ScreenW - Width(utf8)) / 2, y, colour);
}

// The tail of `utf8` that fits in `width` pixels, with "..." before it when cut.
std::string FitTail(const std::string& utf8, float width) {
    if (Width(utf8) <= width) return utf8;
    // Cuts one more character off the front at each turn, so the first tail that fits is the
    // longest one.
    for (size_t i = 1; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Cutting before one would leave
        // half a letter, so only the starts of characters are tried.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        std::string tail = "..." + utf8.substr(i);
        if (Width(tail) <= width) return tail;
    }
    // Not even the last character fits; the dots are returned without being measured against the
    // width.
    return "...";
}

int RowCount() {
    switch (Open) {
    case PageMain:
        return MainRowCount;
    case PageKeys:
        return KeysRowCount;
    case PagePad:
        return PadRowCount;
    case PageQuit:
    case PageReset:
        return QuitRowCount;
    default:
        return 0;
    }
}

void Go(Page page, int row) {
    // The page is set before VxUpdatePause runs, so that VxMenuActive already answers for the new
    // page. Capturing is dropped because it belongs to the row being left.
    Open = page;
    Selected = row;
    Capturing = false;
    VxUpdatePause();
}

// Starts waiting for the key to bind to the selected game key.
void Capture() {
    Capturing = true;
    // Without this the footer would still name the key refused during an earlier capture.
    Refused = SDL_SCANCODE_UNKNOWN;
}

// A volume or the dead zone one step up or down, within its limits.
void Step(int* value, int step, int lo, int hi, int direction) {
    *value = std::clamp(*value + direction * step, lo, hi);
    // Called even when the clamp left the value as it was, such as a volume of 100 raised again.
    VxSettingsChanged();
}

// Left, right or Enter on a row of the first page.
void MainRow(VxNav nav) {
    // Whatever is not Left counts as up, so Enter on a volume raises it. The on/off rows below
    // ignore the direction: Left, Right and Enter each flip them.
    int dir = nav == NavLeft ? -1 : 1;
    VxSettings& s = VxSet;
    switch (Selected) {
    case RowMusic:
        return Step(&s.musicVolume, VolumeStep, 0, 100, dir);
    case RowSound:
        return Step(&s.soundVolume, VolumeStep, 0, 100, dir);
    case RowDisplay:
        s.fullscreen = !s.fullscreen;
        return VxSettingsChanged();
    case RowScaling:
        s.crisp = !s.crisp;
        return VxSettingsChanged();
    case RowDim:
        s.dimFlashing = !s.dimFlashing;
        return VxSettingsChanged();
    case RowFocus:
        s.focusPause = !s.focusPause;
        return VxSettingsChanged();
    default:
        break;
    }
    // The remaining rows open or leave pages and answer to Enter alone, so Left or Right cannot
    // close the menu or reach the quit question.
    if (nav != NavOk) return;
    switch (Selected) {
    case RowKeys:
        return Go(PageKeys, 0);
    case RowPad:
        return Go(PagePad, 0);
    case RowReset:
        // Starts on No, so a second Enter pressed by mistake resets nothing.
        return Go(PageReset, QuitRowNo);
    case RowBack:
        return Go(PageNone, 0);
    case RowQuit:
        return Go(PageQuit, QuitRowNo);
    default:
        break;
    }
}

void KeysRow(VxNav nav) {
    if (nav == NavLeft || nav == NavRight) {
        // Across the two columns of game keys.
        if (Selected < VxBindableCount) {
            // The columns hold KeyRows = 11 keys each, so the neighbour is 11 away: Right on 3
            // gives 14 and Left on 14 gives 3. A target outside the game keys leaves the selection
            // where it is.
            int to = Selected + (nav == NavRight ? KeyRows : -KeyRows);
            if (to >= 0 && to < VxBindableCount) Selected = to;
        }
        return;
    }
    if (Selected == KeysResetRow) {
        // Only the key bindings go back to their initial values here; the reset page replaces the
        // whole of VxSet.
        for (int i = 0; i < VxBindableCount; ++i)
            VxSet.keys[i] = VxBindables[i].initial;
        return VxSettingsChanged();
    }
    if (Selected == KeysBackRow) return Go(PageMain, RowKeys);
    Capture();
}

// Receives Left, Right and Enter from VxMenuNav and clicks from VxMenuPointer. A closed menu and
// the notice fall to the default and do nothing.
void Activate(VxNav nav) {
    switch (Open) {
    case PageMain:
        return MainRow(nav);
    case PageKeys:
        return KeysRow(nav);
    case PagePad:
        // Unlike the volume rows, the dead zone does not react to Enter, only to Left and Right.
        if (Selected == PadRowDeadZone && nav != NavOk)
            return Step(&VxSet.deadZone, DeadZoneStep, DeadZoneMin, DeadZoneMax,
                        nav == NavLeft ? -1 : 1);
        if (Selected == PadRowBack && nav == NavOk) return Go(PageMain, RowPad);
        return;
    case PageQuit:
        if (nav != NavOk) return;
        if (Selected == QuitRowYes) {
            // VxPlayerQuit sets the loop's quit flag but not VxGameQuit, which is how
            // VxSessionStop can tell the player's quit from the game's own VE_Quit.
            Go(PageNone, 0);
            VxPlayerQuit(); // the session is kept: the next start continues it
            return;
        }
        return Go(PageMain, RowQuit);
    case PageReset:
        if (nav != NavOk) return;
        // Either answer returns to the first page with the reset row selected; only Yes touches
        // the settings first.
        if (Selected == QuitRowYes) {
            VxSet = VxDefaultSettings();
            VxSettingsChanged();
        }
        return Go(PageMain, RowReset);
    default:
        return;
    }
}

// The row under the pointer, or -1; `right` tells which half of the value it is on.
int RowAt(int x, int y, bool* right) {
    *right = x >= ValueX + ValueW / 2;
    // The grid of game keys uses its own row height of 22. The point (340, 130) is in column 1,
    // row (130 - 86) / 22 = 2, so index 11 + 2 = 13.
    if (Open == PageKeys && y >= RowsY && y < RowsY + KeyRows * KeyRowH) {
        int column = x >= KeyColumnX[1] ? 1 : 0;
        int row = column * KeyRows + (y - RowsY) / KeyRowH;
        return row < VxBindableCount ? row : -1;
    }
    // On the keys page the two buttons begin at 86 + 242 + 12 = 340. The 12 pixels between them
    // and the grid belong to no row. These starts must match the y values used by the drawing
    // functions, or clicks land on the wrong row.
    int first = Open == PageKeys ? RowsY + KeyRows * KeyRowH + RowH / 2 : RowsY;
    if (Open == PagePad || Open == PageQuit) first = QuestionY;
    if (Open == PageReset) first = ResetY;
    if (y < first || x < PanelX || x >= PanelX + PanelW) return -1;
    // On the keys page y = 370 gives (370 - 340) / 25 = 1, and adding VxBindableCount makes it
    // KeysBackRow.
    int row = (y - first) / RowH + (Open == PageKeys ? VxBindableCount : 0);
    // RowCount is 0 for the notice and for a closed menu, so there the result is -1 wherever the
    // pointer is.
    return row < RowCount() ? row : -1;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void DrawPanel(const Words& title) {
    // The order matters: a dark veil over the game's picture, then the opaque panel on it, then
    // the grey edge and the title on top.
    Pr2D_Rect(0, 0, ScreenW, ScreenH, 0, 120, 1);
    Pr2D_Rect(PanelX, PanelY, PanelW, PanelH, Panel, PanelAlpha, 1);
    Pr2D_Rect(PanelX, PanelY, PanelW, PanelH, Grey, 255, 0);
    DrawCentred(Say(title), TitleY, Gold);
}

void DrawRow(int row, float y, const std::string& label, const std::string& value) {
    // `row` must be the same index that RowCount and RowAt use, since the highlight comes from
    // comparing it with Selected.
    bool on = row == Selected;
    if (on) Pr2D_Rect(PanelX + 8, y - 2, PanelW - 16, RowH - 2, 0xFFFFFF, 40, 1);
    Draw(label, LabelX, y, on ? Gold : White);
    // Centred in the box from x 400 to 550. Its middle, 475, is where RowAt divides the value into
    // halves.
    if (!value.empty()) Draw(value, ValueX + (ValueW - Width(value)) / 2, y, on ? Gold : White);
}

std::string Stepper(int value, const char* unit) {
    // The arrows stand on either side of the number, which puts them in the lower and the raise
    // half that a click is sorted into.
    return "<  " + std::to_string(value) + unit + "  >";
}

void DrawHint() {
    DrawCentred(VxMenuHint(), HintY, Grey);
}

// Where the settings are kept, and what becomes of them when the file is not simply kept.
void DrawFileLine() {
    const char* path = VxSettingsPath();
    if (path[0] == '\0') {
        Draw(Say(WordNoFile), LabelX, FileY, Grey);
        return;
    }
    Draw(Say(WordFile), LabelX, FileY, Grey);
    float x = LabelX + Width(Say(WordFile)) + 8;
    // The path may reach to 16 pixels inside the panel's right edge, x 564. A label ending so that
    // x is 200 leaves 364 pixels; a longer path loses its front, so the file name stays readable.
    Draw(FitTail(path, PanelX + PanelW - 16 - x), x, FileY, Grey);
    Draw(VxMenuMessage(), LabelX, FileStateY, Gold);
}

// The engine's arrow at the pointer.
void DrawPointer() {
    // Drawn pixel by pixel, with the tip exactly at the pointer's position. Spaces are skipped so
    // that the menu shows beside the arrow's tail.
    for (int row = 0; row < static_cast<int>(std::size(Arrow)); ++row)
        for (int col = 0; Arrow[row][col] != '\0'; ++col) {
            char c = Arrow[row][col];
            if (c == ' ') continue;
            Pr2D_Rect(PointerX + col, PointerY + row, 1, 1, c == 'X' ? Black : White, 255, 1);
        }
}

void DrawMain() {
    DrawPanel(TitleSettings);
    const VxSettings& s = VxSet;
    for (int row = 0; row < MainRowCount; ++row) {
        std::string value;
        switch (row) {
        case RowMusic:
            value = Stepper(s.musicVolume, "%");
            break;
        case RowSound:
            value = Stepper(s.soundVolume, "%");
            break;
        case RowDisplay:
            value = Say(s.fullscreen ? WordFull : WordWindow);
            break;
        case RowScaling:
            value = Say(s.crisp ? WordCrisp : WordFit);
            break;
        case RowDim:
            value = Say(s.dimFlashing ? WordOn : WordOff);
            break;
        case RowFocus:
            value = Say(s.focusPause ? WordOn : WordOff);
            break;
        default:
            break;
        }
        // RowAt undoes this formula with (y - RowsY) / RowH; change both together.
        DrawRow(row, RowsY + row * RowH, Say(MainLabels[row]), value);
    }
    DrawFileLine();
    DrawHint();
}

void DrawKeys() {
    DrawPanel(TitleKeys);
    for (int i = 0; i < VxBindableCount; ++i) {
        // KeyColumnX has two entries, so this index is valid only while there are at most 22
        // bindable keys.
        int column = i / KeyRows;
        float x = KeyColumnX[column], y = RowsY + (i % KeyRows) * KeyRowH;
        bool on = i == Selected;
        if (on) Pr2D_Rect(x - 6, y - 2, 236, KeyRowH - 2, 0xFFFFFF, 40, 1);
        const VxBindable& b = VxBindables[i];
        Draw(InRussian() ? b.russian : b.english, x, y, on ? Gold : White);
        // The question mark replaces the old key's name while a new one is awaited; the binding
        // itself is unchanged until VxBind accepts a key.
        std::string name = on && Capturing ? "?" : VxKeyName(VxSet.keys[i]);
        Draw(name, x + KeyNameDx, y, on ? Gold : Grey);
    }
    // The same start, 340, that RowAt works out for the two buttons.
    float y = RowsY + KeyRows * KeyRowH + RowH / 2;
    DrawRow(KeysResetRow, y, Say(WordResetKeys), "");
    DrawRow(KeysBackRow, y + RowH, Say(WordBack), "");
    DrawCentred(VxMenuMessage(), FooterY, Capturing ? Gold : Grey);
    DrawHint();
}

void DrawPad() {
    DrawPanel(TitlePad);
    // Null when no pad is connected, so it must be tested before it is joined to a string.
    const char* name = VxPadName();
    Draw(name != nullptr ? std::string(Say(WordPadIs)) + name : Say(WordNoPad), LabelX, RowsY,
         White);
    // Two rows down is QuestionY, the start RowAt uses for this page, and the line above it is
    // free for the pad's name.
    DrawRow(PadRowDeadZone, RowsY + RowH * 2, Say(WordDeadZone), Stepper(VxSet.deadZone, "%"));
    DrawRow(PadRowBack, RowsY + RowH * 3, Say(WordBack), "");
    int y = RowsY + RowH * 5;
    for (const Words& w : PadHelp) {
        Draw(Say(w), LabelX, y, Grey);
        y += RowH - 3;
    }
    DrawHint();
}

void DrawQuit() {
    DrawPanel(TitleQuit);
    DrawCentred(Say(WordQuitKeeps), RowsY, White);
    DrawRow(QuitRowYes, QuestionY, Say(WordYes), "");
    DrawRow(QuitRowNo, QuestionY + RowH, Say(WordNo), "");
    DrawHint();
}

void DrawReset() {
    DrawPanel(TitleReset);
    for (int i = 0; i < 2; ++i)
        Draw(Say(ResetWhat[i]), LabelX, RowsY + i * (RowH - 3), White);
    DrawRow(QuitRowYes, ResetY, Say(WordResetYes), "");
    DrawRow(QuitRowNo, ResetY + RowH, Say(WordNo), "");
    DrawHint();
}

void DrawNotice() {
    // The veil is denser than DrawPanel's, 200 against 120. The box spans y 130 to 330 and the six
    // lines start at 160 to 285.
    Pr2D_Rect(0, 0, ScreenW, ScreenH, 0, 200, 1);
    Pr2D_Rect(PanelX, 130, PanelW, 200, Panel, PanelAlpha, 1);
    Pr2D_Rect(PanelX, 130, PanelW, 200, Grey, 255, 0);
    int y = 160;
    for (const Words& w : Notice) {
        // Compares addresses, not texts, to find the first line; this works because the loop takes
        // its entries by reference.
        DrawCentred(Say(w), y, &w == &Notice[0] ? Gold : White);
        y += RowH;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The menu's interface

void VxMenuReset() {
    // Written directly and not through Go, so resetting does not call VxUpdatePause.
    Open = PageNone;
    Selected = 0;
    Capturing = false;
    Refused = SDL_SCANCODE_UNKNOWN;
    PadLast = false;
    // The pointer is only forgotten here, not freed; the next MenuFont call loads the font again.
    Font = nullptr;
    Russian = -1;
}

void VxMenuOpen() {
    // The arrow starts where the pointer was, so it does not jump when the menu opens.
    VxPointerAt(&PointerX, &PointerY);
    Go(PageMain, 0);
}

void VxMenuShowNotice() {
    VxPointerAt(&PointerX, &PointerY);
    Go(PageNotice, 0);
}

void VxMenuFromPad(bool pad) {
    PadLast = pad;
}

bool VxMenuActive() {
    return Open != PageNone;
}

int VxMenuPage() {
    return Open;
}

int VxMenuSelection() {
    return Selected;
}

void VxMenuNav(VxNav nav) {
    // Any action dismisses the notice. It must be handled before the row arithmetic below, because
    // the notice has no rows and the modulo would divide by zero.
    if (Open == PageNotice) return Go(PageNone, 0);
    // Other actions are swallowed while a key is awaited: moving the selection would bind the key
    // to a different row.
    if (Capturing) {
        if (nav == NavBack || nav == NavClose) Capturing = false;
        return;
    }
    int rows = RowCount();
    switch (nav) {
    case NavUp:
        // Adding rows - 1 steps back without going negative: from row 0 of 11, (0 + 10) % 11 = 10,
        // the last row.
        Selected = (Selected + rows - 1) % rows;
        return;
    case NavDown:
        Selected = (Selected + 1) % rows;
        return;
    case NavClose:
        return Go(PageNone, 0);
    case NavBack:
        if (Open == PageMain) return Go(PageNone, 0);
        // Leaves the selection on the row of the first page that leads to the page just left; the
        // quit page is the remaining case.
        return Go(PageMain, Open == PageKeys    ? RowKeys
                            : Open == PagePad   ? RowPad
                            : Open == PageReset ? RowReset
                                                : RowQuit);
    default:
        return Activate(nav);
    }
}

void VxMenuKey(SDL_Scancode code, bool repeat) {
    if (Open == PageNotice) {
        if (!repeat) VxMenuNav(NavOk);
        return;
    }
    // Comes before the menu's own keys, so that arrows and Enter reach VxBind instead of moving
    // the selection.
    if (Capturing) {
        // The Enter that started the capture may still be held; its repeats would otherwise be
        // offered as the new key at once.
        if (repeat) return;
        if (code == SDL_SCANCODE_ESCAPE) {
            Capturing = false;
            return;
        }
        if (!VxBind(Selected, code)) {
            // Capturing stays true, so the next key press is tried as well, and VxMenuMessage
            // names the refused one.
            Refused = code; // a reserved key: said, and still waiting
            return;
        }
        Capturing = false;
        VxSettingsChanged();
        return;
    }
    // Repeats are swallowed too, since holding the key that opened the menu would otherwise close
    // it again.
    if (VxMenuToggleKey(code)) {
        // The key that opened the menu closes it.
        if (!repeat) VxMenuNav(NavClose);
        return;
    }
    // Held arrows keep moving or stepping, while Enter, Space and the keys that go back ignore
    // repeats: a held Enter would flip a setting again and again.
    switch (code) {
    case SDL_SCANCODE_UP:
        return VxMenuNav(NavUp);
    case SDL_SCANCODE_DOWN:
        return VxMenuNav(NavDown);
    case SDL_SCANCODE_LEFT:
        return VxMenuNav(NavLeft);
    case SDL_SCANCODE_RIGHT:
        return VxMenuNav(NavRight);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        if (!repeat) VxMenuNav(NavOk);
        return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_BACKSPACE:
        if (!repeat) VxMenuNav(NavBack);
        return;
    default:
        return;
    }
}

void VxMenuPointer(int x, int y, bool click) {
    // Stored before the early returns, so that the arrow follows the pointer even while a key is
    // awaited.
    PointerX = x;
    PointerY = y;
    if (Open == PageNotice) {
        if (click) VxMenuNav(NavOk);
        return;
    }
    if (Capturing) return;
    bool right = false;
    int row = RowAt(x, y, &right);
    if (row < 0) return;
    // Merely pointing at a row selects it; a click then acts on it as well. Off the rows the old
    // selection stays.
    Selected = row;
    if (!click) return;
    // On these rows the side clicked decides: x from 475 on raises the value and a smaller x
    // lowers it. Elsewhere a click is the same as Enter.
    bool stepper = (Open == PageMain && (row == RowMusic || row == RowSound)) ||
                   (Open == PagePad && row == PadRowDeadZone);
    if (stepper)
        Activate(right ? NavRight : NavLeft);
    else
        Activate(NavOk);
}

std::string VxMenuHint() {
    return Say(PadLast ? WordPadHint : WordHint);
}

std::string VxMenuMessage() {
    // On the first page the message is about the settings file; on the keys page it guides the
    // binding, and the other pages have none.
    if (Open == PageMain) return Say(FileStates[VxSettingsFileState()]);
    if (Open != PageKeys) return "";
    if (Capturing && Refused != SDL_SCANCODE_UNKNOWN)
        return VxKeyName(Refused) + Say(WordCannotBind);
    return Say(Capturing ? WordPressKey : WordReserved);
}

void VxMenuDraw() {
    switch (Open) {
    case PageMain:
        DrawMain();
        break;
    case PageKeys:
        DrawKeys();
        break;
    case PagePad:
        DrawPad();
        break;
    case PageQuit:
        DrawQuit();
        break;
    case PageReset:
        DrawReset();
        break;
    case PageNotice:
        DrawNotice();
        break;
    default:
        return;
    }
    // Drawn last so that nothing of the menu covers it; a closed menu has already returned above.
    DrawPointer();
}

void VxMenuDrawNote(const char* text) {
    // The box follows the text with 12 pixels to spare on each side: a width of 200 gives a box
    // from x 208 to 432 and text from 220.
    float w = Width(text);
    Pr2D_Rect((ScreenW - w) / 2 - 12, ScreenH - 44, w + 24, 28, Panel, PanelAlpha, 1);
    Draw(text, (ScreenW - w) / 2, ScreenH - 40, White);
}

std::string VxMenuText(VxMenuTextId id, const char* arg) {
    // A null `arg` adds nothing, which suits notes that are complete in themselves.
    return std::string(Say(Notes[id])) + (arg != nullptr ? arg : "");
}

bool VxMenuRussian() {
    return InRussian();
}

// Decodes one UTF-8 character at a time and writes one Windows-1251 byte for it. ASCII, the
// Russian letters and the angle quotes are covered; other characters become '?'.
std::string VxToCp1251(const char* utf8) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        uint32_t c = *p++;
        // The number of bytes that should follow the lead byte, read from its high bits.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Removes the length bits of the lead byte: 0x1F is kept for one following byte, 0x0F for
        // two, 0x07 for three. The loop after it stops at a byte that does not continue the
        // character, the closing zero included, so a cut-off text is not read past its end.
        if (more > 0) c &= 0x3F >> more;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            c = c << 6 | (*p++ & 0x3F);
        // The letters from U+0410 to U+044F lie in the same order from 0xC0 on. The bytes D0 96
        // decode to 0x416, which becomes 0xC0 + 6 = 0xC6. The letter U+0401 and its small form
        // U+0451 lie outside that run and need their own cases.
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
