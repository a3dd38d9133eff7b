// The engine's settings menu: pages of rows moved through with keys, a pad or the pointer,
// drawn over the game's paused picture; the first-start notice; short notes.
#include "vexor/player/menu.h"

#include "vexor/platform/draw.h"
#include "vexor/platform/input.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/text.h"
#include "vexor/player/texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Layout on the 640 x 480 screen.
constexpr int PanelX = 60, PanelY = 30, PanelW = 520, PanelH = 420;
constexpr int TitleY = 44;
constexpr int RowsY = 86, RowH = 25;
constexpr int LabelX = 84, ValueX = 400, ValueW = 150;
constexpr int FileY = 386, FileStateY = 405, FooterY = 392, HintY = 427;
// Keys page: two columns of rows.
constexpr int KeyRows = 11, KeyRowH = 22;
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

enum Page { PageNone, PageMain, PageKeys, PagePad, PageQuit, PageNotice, PageReset };
enum MainRow {
    RowMusic,
    RowSound,
    RowDisplay,
    RowScaling,
    RowKeys,
    RowPad,
    RowDim,
    RowFocus,
    RowLanguage,
    RowReset,
    RowBack,
    RowQuit,
    MainRowCount
};
// The first page's rows, top to bottom: a setting of the table (drawn and changed as its row
// says), or a way to another page with its label.
struct MainEntry {
    int setting;     // a VxSettingId, or -1
    VxTextKey label; // a way's label
};
constexpr MainEntry MainPage[MainRowCount] = {
    {SettingMusic, TextNone},
    {SettingEffects, TextNone},
    {SettingFullscreen, TextNone},
    {SettingScaling, TextNone},
    {-1, TextKeysLink},
    {-1, TextPadLink},
    {SettingDimFlashing, TextNone},
    {SettingFocusPause, TextNone},
    {SettingLanguage, TextNone},
    {-1, TextResetLink},
    {-1, TextBackToGame},
    {-1, TextQuitGame},
};
// Rows of the keys page after the game keys; of the pad page; of the quit question.
constexpr int KeysResetRow = VxBindableCount, KeysBackRow = VxBindableCount + 1;
constexpr int KeysRowCount = VxBindableCount + 2;
enum PadRow { PadRowDeadZone, PadRowBack, PadRowCount };
enum QuitRow { QuitRowYes, QuitRowNo, QuitRowCount };
// The rows of a question start two rows down (quit), three under the reset's explanation.
constexpr int QuestionY = RowsY + RowH * 2, ResetY = RowsY + RowH * 3;

// What becomes of the file's settings, when not simply kept (by VxFileState).
constexpr VxTextKey FileStates[] = {
    TextNone, TextNone, TextFileUnreadable, TextFileReadOnly, TextFileTooBig, TextFileWriteFailed,
};
static_assert(std::size(FileStates) == FileWriteFailed + 1, "one text for each VxFileState");
constexpr VxTextKey ResetWhat[] = {TextResetWhat1, TextResetWhat2};
constexpr VxTextKey PadHelp[] = {TextPadHelp1, TextPadHelp2, TextPadHelp3,
                                 TextPadHelp4, TextPadHelp5, TextPadHelp6};
// The notice: its panel, its lines (the first in gold) and, in its place among them, the
// language to choose (TextLanguage).
constexpr int NoticeY = 115, NoticeH = 250, NoticeLinesY = 140;
constexpr VxTextKey Notice[] = {
    TextNoticeFlashing, TextNone, TextNoticeSettings1, TextNoticeSettings2, TextNone,
    TextLanguage,       TextNone, TextNoticeChoose};
constexpr int NoticeLanguageLine = 5;
static_assert(Notice[NoticeLanguageLine] == TextLanguage, "the language's row among the lines");
constexpr int NoticeLanguageY = NoticeLinesY + NoticeLanguageLine * RowH;
// What each of the pads' buttons that step the menu does.
constexpr VxNav PadNav(VxPadButton button) {
    switch (button) {
    case PadUp:
        return NavUp;
    case PadDown:
        return NavDown;
    case PadLeft:
        return NavLeft;
    case PadRight:
        return NavRight;
    case PadA:
        return NavOk;
    case PadB:
        return NavBack;
    default:
        return NavClose;
    }
}

// Everything the menu keeps.
struct MenuState {
    Page open = PageNone;
    int selected = 0;
    // On the keys page: waiting for the key to bind to the selected game key; the last key
    // refused while waiting (SDL_SCANCODE_UNKNOWN for none), said in the footer.
    bool capturing = false;
    SDL_Scancode refused = SDL_SCANCODE_UNKNOWN;
    // The last input came from a pad: the hints name its buttons.
    bool padLast = false;
    // The pointer in screen pixels while the menu is open.
    int pointerX = 0, pointerY = 0;
    // The engine's font, loaded when first needed.
    VexFont* font = nullptr;
    // On the notice: the language chosen so far (its texts are the notice's).
    VxSettings notice{};
    // What the step being taken did.
    VxMenuDone done{};
};
MenuState Menu;

// A step begins: nothing done yet, on the settings in force.
void Begin() {
    Menu.done = VxMenuDone{};
    Menu.done.settings = VxSet();
}

VexFont* MenuFont() {
    if (Menu.font == nullptr) Menu.font = VxLoadFont(MenuFontImage, MenuFontInfo);
    return Menu.font;
}

void Draw(const std::string& utf8, float x, float y, int32_t colour) {
    VxDrawText(MenuFont(), x, y, VxToCp1251(utf8.c_str()).c_str(), 1, 0, 255, colour);
}

float Width(const std::string& utf8) {
    return VxTextWidth(MenuFont(), VxToCp1251(utf8.c_str()).c_str(), 1, 0);
}

void DrawCentred(const std::string& utf8, float y, int32_t colour) {
    Draw(utf8, (ScreenW - Width(utf8)) / 2, y, colour);
}

// The tail of `utf8` that fits in `width` pixels, with "..." before it when cut.
std::string FitTail(const std::string& utf8, float width) {
    if (Width(utf8) <= width) return utf8;
    for (size_t i = 1; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        std::string tail = "..." + utf8.substr(i);
        if (Width(tail) <= width) return tail;
    }
    return "...";
}

int RowCount() {
    switch (Menu.open) {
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
    Menu.open = page;
    Menu.selected = row;
    Menu.capturing = false;
    Menu.done.paged = true;
}

// Starts waiting for the key to bind to the selected game key.
void Capture() {
    Menu.capturing = true;
    Menu.refused = SDL_SCANCODE_UNKNOWN;
}

// A setting changed as its row changes it: a number a step down (-1) or up (+1), a switch or a
// choice turned over.
void Change(int setting, int direction) {
    VxChangeSetting(Menu.done.settings, static_cast<VxSettingId>(setting), direction);
    Menu.done.changed = true;
}

// Left, right or Enter on a row of the first page.
void ActivateMain(VxNav nav) {
    const MainEntry& row = MainPage[Menu.selected];
    if (row.setting >= 0) return Change(row.setting, nav == NavLeft ? -1 : 1);
    if (nav != NavOk) return;
    switch (Menu.selected) {
    case RowKeys:
        return Go(PageKeys, 0);
    case RowPad:
        return Go(PagePad, 0);
    case RowReset:
        return Go(PageReset, QuitRowNo);
    case RowBack:
        return Go(PageNone, 0);
    case RowQuit:
        return Go(PageQuit, QuitRowNo);
    default:
        break;
    }
}

void ActivateKeys(VxNav nav) {
    if (nav == NavLeft || nav == NavRight) {
        // Across the two columns of game keys.
        if (Menu.selected < VxBindableCount) {
            int to = Menu.selected + (nav == NavRight ? KeyRows : -KeyRows);
            if (to >= 0 && to < VxBindableCount) Menu.selected = to;
        }
        return;
    }
    if (Menu.selected == KeysResetRow) {
        for (int i = 0; i < VxBindableCount; ++i)
            Menu.done.settings.keys[i] = VxBindables[i].initial;
        Menu.done.changed = true;
        return;
    }
    if (Menu.selected == KeysBackRow) return Go(PageMain, RowKeys);
    Capture();
}

void Activate(VxNav nav) {
    switch (Menu.open) {
    case PageMain:
        return ActivateMain(nav);
    case PageKeys:
        return ActivateKeys(nav);
    case PagePad:
        if (Menu.selected == PadRowDeadZone && nav != NavOk)
            return Change(SettingDeadZone, nav == NavLeft ? -1 : 1);
        if (Menu.selected == PadRowBack && nav == NavOk) return Go(PageMain, RowPad);
        return;
    case PageQuit:
        if (nav != NavOk) return;
        if (Menu.selected == QuitRowYes) {
            Go(PageNone, 0);
            Menu.done.quit = true; // the session is kept: the next start continues it
            return;
        }
        return Go(PageMain, RowQuit);
    case PageReset:
        if (nav != NavOk) return;
        if (Menu.selected == QuitRowYes) {
            // Everything it names goes back; the language the player chose stays.
            Menu.done.settings = VxDefaultSettings();
            std::memcpy(Menu.done.settings.language, VxSet().language, sizeof VxSet().language);
            Menu.done.changed = true;
        }
        return Go(PageMain, RowReset);
    default:
        return;
    }
}

// A step of the notice: left and right choose the language, which its texts follow at once; up
// and down do nothing; anything else answers it with the language chosen, which is saved.
void NoticeNav(VxNav nav) {
    if (nav == NavUp || nav == NavDown) return;
    if (nav == NavLeft || nav == NavRight) {
        VxChangeSetting(Menu.notice, SettingLanguage, nav == NavLeft ? -1 : 1);
        VxUseLanguage(Menu.notice.language);
        return;
    }
    std::memcpy(Menu.done.settings.language, Menu.notice.language, sizeof Menu.notice.language);
    Menu.done.changed = true;
    Go(PageNone, 0);
}

void Nav(VxNav nav) {
    // A step that comes after the close (pressed together with what closed it) finds nothing.
    if (Menu.open == PageNone) return;
    if (Menu.open == PageNotice) return NoticeNav(nav);
    if (Menu.capturing) {
        if (nav == NavBack || nav == NavClose) Menu.capturing = false;
        return;
    }
    int rows = RowCount();
    switch (nav) {
    case NavUp:
        Menu.selected = (Menu.selected + rows - 1) % rows;
        return;
    case NavDown:
        Menu.selected = (Menu.selected + 1) % rows;
        return;
    case NavClose:
        return Go(PageNone, 0);
    case NavBack:
        if (Menu.open == PageMain) return Go(PageNone, 0);
        return Go(PageMain, Menu.open == PageKeys    ? RowKeys
                            : Menu.open == PagePad   ? RowPad
                            : Menu.open == PageReset ? RowReset
                                                     : RowQuit);
    default:
        return Activate(nav);
    }
}

// True for a row whose halves step a number down and up when clicked.
bool Stepper(int row) {
    int setting = Menu.open == PageMain  ? MainPage[row].setting
                  : Menu.open == PagePad ? (row == PadRowDeadZone ? SettingDeadZone : -1)
                                         : -1;
    return setting >= 0 && VxSettingRows[setting].kind == VxSettingKind::Number;
}

// The row under the pointer, or -1; `right` tells which half of the value it is on.
int RowAt(int x, int y, bool* right) {
    *right = x >= ValueX + ValueW / 2;
    if (Menu.open == PageKeys && y >= RowsY && y < RowsY + KeyRows * KeyRowH) {
        int column = x >= KeyColumnX[1] ? 1 : 0;
        int row = column * KeyRows + (y - RowsY) / KeyRowH;
        return row < VxBindableCount ? row : -1;
    }
    int first = Menu.open == PageKeys ? RowsY + KeyRows * KeyRowH + RowH / 2 : RowsY;
    if (Menu.open == PagePad || Menu.open == PageQuit) first = QuestionY;
    if (Menu.open == PageReset) first = ResetY;
    if (y < first || x < PanelX || x >= PanelX + PanelW) return -1;
    int row = (y - first) / RowH + (Menu.open == PageKeys ? VxBindableCount : 0);
    return row < RowCount() ? row : -1;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void DrawPanel(VxTextKey title) {
    VxDrawRect(0, 0, ScreenW, ScreenH, 0, 120, 1);
    VxDrawRect(PanelX, PanelY, PanelW, PanelH, Panel, PanelAlpha, 1);
    VxDrawRect(PanelX, PanelY, PanelW, PanelH, Grey, 255, 0);
    DrawCentred(VxSay(title), TitleY, Gold);
}

void DrawRow(int row, float y, const std::string& label, const std::string& value) {
    bool on = row == Menu.selected;
    if (on) VxDrawRect(PanelX + 8, y - 2, PanelW - 16, RowH - 2, 0xFFFFFF, 40, 1);
    Draw(label, LabelX, y, on ? Gold : White);
    if (!value.empty()) Draw(value, ValueX + (ValueW - Width(value)) / 2, y, on ? Gold : White);
}

// The name of the language a setting names, or of the game's own when it names none.
std::string LanguageText(const VxSettings& s) {
    return VxLanguageName(s.language[0] != '\0' ? s.language : OwnLanguage);
}

// A setting's value as its row shows it: a number between arrows, the word of a switch, or the
// language's name between arrows.
std::string ValueText(int setting) {
    const VxSettingRow& r = VxSettingRows[setting];
    if (r.kind == VxSettingKind::Code) return "<  " + LanguageText(VxSet()) + "  >";
    int value = VxSettingValue(VxSet(), static_cast<VxSettingId>(setting));
    if (r.kind == VxSettingKind::Number) return "<  " + std::to_string(value) + "%  >";
    return VxSay(r.values[value]);
}

void DrawHint() {
    DrawCentred(VxMenuHint(), HintY, Grey);
}

// Where the settings are kept, and what becomes of them when the file is not simply kept.
void DrawFileLine() {
    const char* path = VxSettingsPath();
    if (path[0] == '\0') {
        Draw(VxSay(TextSettingsNotKept), LabelX, FileY, Grey);
        return;
    }
    Draw(VxSay(TextSettingsFile), LabelX, FileY, Grey);
    float x = LabelX + Width(VxSay(TextSettingsFile)) + 8;
    Draw(FitTail(path, PanelX + PanelW - 16 - x), x, FileY, Grey);
    Draw(VxMenuMessage(), LabelX, FileStateY, Gold);
}

// The engine's arrow at the pointer.
void DrawPointer() {
    for (int row = 0; row < static_cast<int>(std::size(Arrow)); ++row)
        for (int col = 0; Arrow[row][col] != '\0'; ++col) {
            char c = Arrow[row][col];
            if (c == ' ') continue;
            VxDrawRect(Menu.pointerX + col, Menu.pointerY + row, 1, 1, c == 'X' ? Black : White,
                       255, 1);
        }
}

void DrawMain() {
    DrawPanel(TextTitleSettings);
    for (int row = 0; row < MainRowCount; ++row) {
        const MainEntry& e = MainPage[row];
        if (e.setting >= 0)
            DrawRow(row, RowsY + row * RowH, VxSay(VxSettingRows[e.setting].label),
                    ValueText(e.setting));
        else
            DrawRow(row, RowsY + row * RowH, VxSay(e.label), "");
    }
    DrawFileLine();
    DrawHint();
}

void DrawKeys() {
    DrawPanel(TextTitleKeys);
    for (int i = 0; i < VxBindableCount; ++i) {
        int column = i / KeyRows;
        float x = KeyColumnX[column], y = RowsY + (i % KeyRows) * KeyRowH;
        bool on = i == Menu.selected;
        if (on) VxDrawRect(x - 6, y - 2, 236, KeyRowH - 2, 0xFFFFFF, 40, 1);
        Draw(VxSay(VxBindables[i].label), x, y, on ? Gold : White);
        std::string name = on && Menu.capturing ? "?" : VxKeyName(VxSet().keys[i]);
        Draw(name, x + KeyNameDx, y, on ? Gold : Grey);
    }
    float y = RowsY + KeyRows * KeyRowH + RowH / 2;
    DrawRow(KeysResetRow, y, VxSay(TextDefaultKeys), "");
    DrawRow(KeysBackRow, y + RowH, VxSay(TextBack), "");
    DrawCentred(VxMenuMessage(), FooterY, Menu.capturing ? Gold : Grey);
    DrawHint();
}

void DrawPad() {
    DrawPanel(TextTitlePad);
    const char* name = VxPadName();
    Draw(name != nullptr ? VxSay(TextPadConnectedAs, name) : VxSay(TextNoPad), LabelX, RowsY,
         White);
    DrawRow(PadRowDeadZone, RowsY + RowH * 2, VxSay(VxSettingRows[SettingDeadZone].label),
            ValueText(SettingDeadZone));
    DrawRow(PadRowBack, RowsY + RowH * 3, VxSay(TextBack), "");
    int y = RowsY + RowH * 5;
    for (VxTextKey line : PadHelp) {
        Draw(VxSay(line), LabelX, y, Grey);
        y += RowH - 3;
    }
    DrawHint();
}

void DrawQuit() {
    DrawPanel(TextTitleQuit);
    DrawCentred(VxSay(TextQuitKeeps), RowsY, White);
    DrawRow(QuitRowYes, QuestionY, VxSay(TextQuitYes), "");
    DrawRow(QuitRowNo, QuestionY + RowH, VxSay(TextNo), "");
    DrawHint();
}

void DrawReset() {
    DrawPanel(TextTitleReset);
    for (int i = 0; i < 2; ++i)
        Draw(VxSay(ResetWhat[i]), LabelX, RowsY + i * (RowH - 3), White);
    DrawRow(QuitRowYes, ResetY, VxSay(TextResetYes), "");
    DrawRow(QuitRowNo, ResetY + RowH, VxSay(TextNo), "");
    DrawHint();
}

void DrawNotice() {
    VxDrawRect(0, 0, ScreenW, ScreenH, 0, 200, 1);
    VxDrawRect(PanelX, NoticeY, PanelW, NoticeH, Panel, PanelAlpha, 1);
    VxDrawRect(PanelX, NoticeY, PanelW, NoticeH, Grey, 255, 0);
    int y = NoticeLinesY;
    for (const VxTextKey& line : Notice) {
        if (line == TextLanguage) {
            VxDrawRect(PanelX + 8, y - 2, PanelW - 16, RowH - 2, 0xFFFFFF, 40, 1);
            DrawCentred(std::string(VxSay(line)) + ":   <  " + LanguageText(Menu.notice) + "  >", y,
                        Gold);
        } else {
            DrawCentred(VxSay(line), y, &line == &Notice[0] ? Gold : White);
        }
        y += RowH;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The menu's interface

void VxMenuReset() {
    Menu.open = PageNone;
    Menu.selected = 0;
    Menu.capturing = false;
    Menu.refused = SDL_SCANCODE_UNKNOWN;
    Menu.padLast = false;
    Menu.font = nullptr;
    VxForgetLanguage();
}

VxMenuDone VxMenuOpen() {
    Begin();
    VxPointerAt(&Menu.pointerX, &Menu.pointerY);
    Go(PageMain, 0);
    return Menu.done;
}

VxMenuDone VxMenuShowNotice() {
    Begin();
    VxPointerAt(&Menu.pointerX, &Menu.pointerY);
    // The language the system prefers, until the player chooses another; the notice speaks it.
    Menu.notice = VxSet();
    std::snprintf(Menu.notice.language, sizeof Menu.notice.language, "%s",
                  VxPreferredLanguage().c_str());
    VxUseLanguage(Menu.notice.language);
    Go(PageNotice, 0);
    return Menu.done;
}

const char* VxNoticeLanguage() {
    return Menu.notice.language;
}

void VxMenuFromPad(bool pad) {
    Menu.padLast = pad;
}

bool VxMenuActive() {
    return Menu.open != PageNone;
}

int VxMenuPage() {
    return Menu.open;
}

int VxMenuSelection() {
    return Menu.selected;
}

VxMenuDone VxMenuNav(VxNav nav) {
    Begin();
    Nav(nav);
    return Menu.done;
}

VxMenuDone VxMenuPadButton(VxPadButton button) {
    Begin();
    Menu.padLast = true;
    Nav(PadNav(button));
    return Menu.done;
}

bool VxMenuToggleKey(SDL_Scancode code) {
    if (code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_F10) return true;
    return code == SDL_SCANCODE_P && VxBoundKey(code) == VxVirtualKey(code);
}

VxMenuDone VxMenuKey(SDL_Scancode code, bool repeat) {
    Begin();
    if (Menu.open == PageNotice) {
        if (code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_RIGHT)
            Nav(code == SDL_SCANCODE_LEFT ? NavLeft : NavRight);
        else if (code != SDL_SCANCODE_UP && code != SDL_SCANCODE_DOWN && !repeat)
            Nav(NavOk);
        return Menu.done;
    }
    if (Menu.capturing) {
        if (repeat) return Menu.done;
        if (code == SDL_SCANCODE_ESCAPE) {
            Menu.capturing = false;
            return Menu.done;
        }
        if (!VxBindIn(Menu.done.settings.keys, Menu.selected, code)) {
            Menu.refused = code; // a reserved key: said, and still waiting
            return Menu.done;
        }
        Menu.capturing = false;
        Menu.done.changed = true;
        return Menu.done;
    }
    if (VxMenuToggleKey(code)) {
        // The key that opened the menu closes it.
        if (!repeat) Nav(NavClose);
        return Menu.done;
    }
    switch (code) {
    case SDL_SCANCODE_UP:
        Nav(NavUp);
        break;
    case SDL_SCANCODE_DOWN:
        Nav(NavDown);
        break;
    case SDL_SCANCODE_LEFT:
        Nav(NavLeft);
        break;
    case SDL_SCANCODE_RIGHT:
        Nav(NavRight);
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        if (!repeat) Nav(NavOk);
        break;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_BACKSPACE:
        if (!repeat) Nav(NavBack);
        break;
    default:
        break;
    }
    return Menu.done;
}

VxMenuDone VxMenuPointer(int x, int y, bool click) {
    Begin();
    Menu.pointerX = x;
    Menu.pointerY = y;
    if (Menu.open == PageNotice) {
        // A click on the language's row steps it by the half it is on; anywhere else answers.
        const bool onLanguage = y >= NoticeLanguageY - 2 && y < NoticeLanguageY + RowH - 2 &&
                                x >= PanelX && x < PanelX + PanelW;
        if (click) Nav(onLanguage ? (x < ScreenW / 2 ? NavLeft : NavRight) : NavOk);
        return Menu.done;
    }
    if (Menu.capturing) return Menu.done;
    bool right = false;
    int row = RowAt(x, y, &right);
    if (row < 0) return Menu.done;
    Menu.selected = row;
    if (!click) return Menu.done;
    if (Stepper(row))
        Activate(right ? NavRight : NavLeft);
    else
        Activate(NavOk);
    return Menu.done;
}

std::string VxMenuHint() {
    return VxSay(Menu.padLast ? TextPadHint : TextHint);
}

std::string VxMenuMessage() {
    if (Menu.open == PageMain) {
        // What becomes of the settings file, else that a language chosen waits for a new game.
        const std::string file = VxSay(FileStates[VxSettingsFileState()]);
        const char* chosen = VxSet().language[0] != '\0' ? VxSet().language : OwnLanguage;
        if (file.empty() && std::strcmp(chosen, VxContentLanguage()) != 0)
            return VxSay(TextLanguageLater, VxLanguageName(VxContentLanguage()).c_str());
        return file;
    }
    if (Menu.open != PageKeys) return "";
    if (Menu.capturing && Menu.refused != SDL_SCANCODE_UNKNOWN)
        return VxKeyName(Menu.refused) + VxSay(TextCannotBind);
    return VxSay(Menu.capturing ? TextPressKey : TextReservedKeys);
}

void VxMenuDraw() {
    switch (Menu.open) {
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
    DrawPointer();
}

void VxMenuDrawNote(const char* text) {
    float w = Width(text);
    VxDrawRect((ScreenW - w) / 2 - 12, ScreenH - 44, w + 24, 28, Panel, PanelAlpha, 1);
    Draw(text, (ScreenW - w) / 2, ScreenH - 40, White);
}
