// Gamepads: the dead zone, the game keys of each button and of digit mode, and virtual pads
// plugged in and out with a mapping, without one, moving the pointer and opening the menu.
#include "vexor_test.h"

#include "vexor/automation/record.h"
#include "vexor/platform/input.h"
#include "vexor/player/menu.h"
#include "vexor/player/pad.h"
#include "vexor/player/player.h"
#include "vexor/player/settings.h"

#include <cstdlib>

// Two table tests call VxStickAxis and VxPadGameKeys directly, with no device. The rest attach a
// virtual SDL joystick, set its buttons, axes or hat, run a pass of the event loop and then read
// what the game or the menu sees. Most of them use the VirtualPad fixture, which shares the device
// index and the opened joystick between its helpers. A set input reaches the engine only with the
// next pass, so each change needs a Frame before it is checked.
TEST(Pad, TheDeadZoneIgnoresTheStickNearItsMiddle) {
    struct Case {
        int16_t raw;
        int dead_zone;
        float lo, hi;
    };
    // The bounds fit a dead zone in percent of full travel, with the rest stretched to run from 0
    // to 1. At 25 the edge is near 8192, so 8000 gives 0 and 8300 gives about 0.004. At 50, -24576
    // is three quarters of the way out and gives about -0.5. Full travel must reach exactly 1 or
    // -1.
    const Case cases[] = {
        {0, 25, 0, 0},           {8000, 25, 0, 0},  {-8000, 25, 0, 0},
        {8300, 25, 0, 0.01f},    {32767, 25, 1, 1}, {-32768, 25, -1, -1},
        {16384, 5, 0.45f, 0.5f}, {16384, 60, 0, 0}, {-24576, 50, -0.51f, -0.49f},
    };
    for (const Case& c : cases) {
        float v = VxStickAxis(c.raw, c.dead_zone);
        EXPECT_GE(v, c.lo) << c.raw << " " << c.dead_zone;
        EXPECT_LE(v, c.hi) << c.raw << " " << c.dead_zone;
    }
}

TEST(Pad, ButtonsGiveTheGameKeysAndHoldingLBGivesDigits) {
    struct Case {
        std::vector<VxPadButton> held;
        std::vector<int> keys;
    };
    // LB alone gives no key; it changes what the other buttons give, so A turns from 38 into '1'
    // and 38 must not appear as well.
    const Case cases[] = {
        {{PadLeft}, {37}},
        {{PadRight}, {39}},
        {{PadDown}, {40}},
        {{PadA}, {38}},
        {{PadUp}, {38}},
        {{PadX}, {84}},
        {{PadY}, {69}},
        {{PadB}, {27}},
        {{PadRB}, {82}},
        {{PadLB}, {}},
        {{PadLB, PadA}, {'1'}},
        {{PadLB, PadB}, {'2'}},
        {{PadLB, PadX}, {'3'}},
        {{PadLB, PadY}, {'4'}},
        {{PadLB, PadUp}, {'5'}},
        {{PadLB, PadRight}, {'6'}},
        {{PadLB, PadDown}, {'7'}},
        {{PadLB, PadLeft}, {'8'}},
        {{PadLB, PadRB}, {'9'}},
        {{PadLeft, PadA}, {37, 38}},
    };
    for (const Case& c : cases) {
        VxPadState s{};
        for (VxPadButton b : c.held)
            s.held[b] = true;
        // The array starts uninitialised and the loop below reads all of it, so VxPadGameKeys has
        // to write all 256 entries, the false ones too.
        bool keys[256];
        VxPadGameKeys(s, keys);
        std::vector<int> got;
        // Keys are collected in ascending order, so a case with several must list the lowest
        // first, as 37 before 38.
        for (int k = 0; k < 256; ++k)
            if (keys[k]) got.push_back(k);
        EXPECT_EQ(got, c.keys) << c.held.size() << " buttons, first " << c.held[0];
    }
}

namespace {

// A headless engine taking live input with the pads open.
class VirtualPad : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input straight through: these tests are about where it comes from, not how long a
        // short press is held (an earlier run of the loop may have left that on).
        VxSetHoldShortPresses(false);
        VxPlayerStart();
        VxPadStart();
    }
    void TearDown() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        VxPollEvents(true);
        VxPlayerStop();
        EngineTest::TearDown();
    }
    // Plugs in a virtual pad; `mapped` makes it a controller SDL knows.
    void PlugIn(bool mapped) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.nhats = mapped ? 0 : 1;
        desc.name = mapped ? "Test controller" : "Test bare pad"; // names no mapping knows
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        Frame();
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    void Unplug() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        Frame();
    }
    // One pass of the live loop.
    static void Frame() {
        SDL_PumpEvents();
        VxPollEvents(true);
    }
    // Presses and lets go of one button, a pass of the loop each.
    void press(int button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        Frame();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Frame();
    }
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

} // namespace

TEST_F(VirtualPad, APadPluggedInWhilePlayingWalksJumpsAndLetsGoWhenUnplugged) {
    EXPECT_EQ(VxPadCount(), 0);
    PlugIn(true);
    EXPECT_EQ(VxPadCount(), 1);
    EXPECT_NE(VxPadName(), nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_TRUE(Key_Down(38)); // A jumps
    EXPECT_TRUE(Key_Down(37)); // the stick walks left
    EXPECT_TRUE(Key_Press(38));
    // The button and the stick are still held, so the key can only come up because the pad went.
    Unplug();
    EXPECT_EQ(VxPadCount(), 0);
    Frame();
    EXPECT_FALSE(Key_Down(37)) << "a key held by a pad that left stays down";
}

TEST_F(VirtualPad, TheStickWithinTheDeadZoneDoesNotWalk) {
    PlugIn(true);
    struct Case {
        int16_t x;
        int dead_zone;
        bool walks;
    };
    const Case cases[] = {
        {6000, 25, false}, {12000, 25, true}, {12000, 40, false}, {20000, 40, true}};
    for (const Case& c : cases) {
        VxChangeSettings().deadZone = c.dead_zone;
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        Frame();
        EXPECT_EQ(Key_Down(39), c.walks) << c.x << " " << c.dead_zone;
    }
}

TEST_F(VirtualPad, DigitsOfAConversationComeFromTheShoulderAndTheFaceButtons) {
    PlugIn(true);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    Frame();
    EXPECT_TRUE(Key_Press('3'));
    EXPECT_FALSE(Key_Down(84)); // no talking meanwhile
    // The shoulder stays held while X is swapped for the D-pad within one pass: '3' must come up
    // as '8' goes down.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Frame();
    EXPECT_FALSE(Key_Down('3'));
    EXPECT_TRUE(Key_Press('8'));
}

TEST_F(VirtualPad, TheRightStickMovesThePointerAndTheTriggerClicks) {
    PlugIn(true);
    VxMouseMove(320, 240);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    // Gives the pointer about 100 ms of real time to travel. Only its direction is checked, so its
    // speed may change.
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(20);
        Frame();
    }
    EXPECT_GT(Mouse_X(), 320);
    EXPECT_LT(Mouse_Y(), 240);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_TRUE(Mouse_Down(1));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frame();
    EXPECT_FALSE(Mouse_Down(1));
}

TEST_F(VirtualPad, StartOpensTheMenuAndThePadMovesThroughIt) {
    PlugIn(true);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(VxMenuActive());
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // "Sound volume"
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(VxSet().soundVolume, 90);
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(VxMenuActive());
    EXPECT_FALSE(Key_Down(27)); // B closed the menu; the game saw no Esc
}

TEST_F(VirtualPad, TheMenusHintsNameTheButtonsOfWhatWasUsedLast) {
    PlugIn(true);
    auto key = [](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        // SDL_PushEvent copies the event, so the same variable can serve for the release. Both fit
        // in one pass, as the queue keeps them apart, unlike a virtual button's state.
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        Frame();
    };
    key(SDL_SCANCODE_F1);
    ASSERT_TRUE(VxMenuActive());
    std::string keyboard = VxMenuHint();
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    std::string pad = VxMenuHint();
    EXPECT_NE(pad, keyboard);
    EXPECT_NE(pad.find('A'), std::string::npos) << pad;
    EXPECT_NE(pad.find('B'), std::string::npos) << pad;
    key(SDL_SCANCODE_DOWN);
    // The first hint was taken on row 0 and this one on row 2, so the text must not depend on
    // which of them is chosen.
    EXPECT_EQ(VxMenuHint(), keyboard);
    // One step down came from the pad and one from the keyboard: both move the same selection.
    EXPECT_EQ(VxMenuSelection(), 2);
    key(SDL_SCANCODE_ESCAPE);
    // Opened with Start: the pad's hints from the first frame.
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(VxMenuActive());
    EXPECT_EQ(VxMenuHint(), pad);
}

TEST_F(VirtualPad, APadNoMappingKnowsUsesItsHatAndFirstButtons) {
    PlugIn(false);
    ASSERT_EQ(VxPadCount(), 1);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFT);
    SDL_JoystickSetVirtualButton(joystick, 1, 1); // the second button: B, Esc
    Frame();
    EXPECT_TRUE(Key_Down(37));
    EXPECT_TRUE(Key_Down(27));
}

TEST(PadMapping, AMappingFromTheEnvironmentTurnsABarePadIntoAController) {
    setenv("VEXOR_HEADLESS", "1", 1);
    ASSERT_TRUE(VxOpen());
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    // Attached only to learn its GUID. The later attach passes the same arguments so that it gets
    // the same GUID and the mapping fits it.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(device, 0);
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    SDL_JoystickDetachVirtual(device);
    // Each byte is two hex digits, so characters 4 to 7 are bytes 2 and 3.
    for (int i = 4; i < 8; ++i)
        guid[i] = '0'; // mapping files leave out the name's checksum
    // A pad whose first button is wired as Y: the mapping says so, and Y opens the memories.
    std::string mapping = std::string(guid) + ",Odd pad,a:b1,b:b2,y:b0,x:b3,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    VxPlayerStart();
    VxPadStart();
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_PumpEvents();
    VxPollEvents(true);
    ASSERT_EQ(VxPadCount(), 1);
    EXPECT_STREQ(VxPadName(), "Odd pad");
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    SDL_JoystickSetVirtualButton(j, 0, 1);
    SDL_PumpEvents();
    VxPollEvents(true);
    // Y gives 69; a 38 would mean that button 0 was still taken for A.
    EXPECT_TRUE(Key_Down(69));
    EXPECT_FALSE(Key_Down(38));
    SDL_JoystickDetachVirtual(device);
    VxPollEvents(true);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    VxPlayerStop();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER); // forgets the mapping
    VxClose();
}

TEST_F(VirtualPad, APadPresentBeforeTheEngineStartsIsOpened) {
    // SetUp has already started the pads, so they are stopped first and started again once the
    // device exists.
    VxPadStop();
    // Keeps SDL's joysticks running while the engine's pads are stopped, as a virtual pad cannot
    // be attached without them. SDL counts these calls, and the quit at the end takes back this
    // one alone.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0);
    VxPadStart();
    Frame();
    EXPECT_EQ(VxPadCount(), 1);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Buttons pressed together, in one pass: each is a step of its own, in the menu's order, and
// none after the step that closed the menu or the notice reaches it (a step of Up or Down on the
// closed menu once divided by zero; a B after the close opened the menu again).
TEST_F(VirtualPad, ButtonsPressedTogetherStepTheMenuOneByOneUntilItCloses) {
    PlugIn(true);
    using B = std::vector<int>;
    constexpr int A = SDL_CONTROLLER_BUTTON_A, Back = SDL_CONTROLLER_BUTTON_B,
                  Start = SDL_CONTROLLER_BUTTON_START, Up = SDL_CONTROLLER_BUTTON_DPAD_UP,
                  Down = SDL_CONTROLLER_BUTTON_DPAD_DOWN, Left = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    enum Open { Notice, Menu, MenuOnBackToGame };
    struct Case {
        const char* name;
        Open open;
        B buttons;
        bool menuAfter; // the menu still open
        int selected;   // its selected row then
        int sound;      // the effects' volume then
    };
    const Case cases[] = {
        {"the notice, A and Down", Notice, {A, Down}, false, 0, 100},
        {"the notice, Up and Down (which do nothing there)", Notice, {Up, Down}, true, 0, 100},
        {"the notice, A and B", Notice, {A, Back}, false, 0, 100},
        {"the menu, Start and Down", Menu, {Start, Down}, false, 0, 100},
        {"the menu on «Back to game», A and B", MenuOnBackToGame, {A, Back}, false, 0, 100},
        {"the menu, Down and Left", Menu, {Down, Left}, true, 1, 90},
    };
    for (const Case& c : cases) {
        VxChangeSettings().soundVolume = 100;
        VxMenuReset();
        if (c.open == Notice) {
            VxMenuShowNotice();
        } else {
            press(Start);
            if (c.open == MenuOnBackToGame) {
                press(Up); // round to the last row, «Quit the game», then the one above it
                press(Up);
            }
        }
        ASSERT_TRUE(VxMenuActive()) << c.name;
        for (int b : c.buttons)
            SDL_JoystickSetVirtualButton(joystick, b, 1);
        Frame();
        for (int b : c.buttons)
            SDL_JoystickSetVirtualButton(joystick, b, 0);
        Frame();
        EXPECT_EQ(VxMenuActive(), c.menuAfter) << c.name;
        if (c.menuAfter) {
            EXPECT_EQ(VxMenuSelection(), c.selected) << c.name;
        }
        EXPECT_EQ(VxSet().soundVolume, c.sound) << c.name;
    }
    VxMenuReset();
}
