// The once-a-frame collection: keys, gamepad buttons and axes and posted
// mouse messages turned into the records of one input class, in sequence
// order, with repeats and delays on a hand-turned clock, the gamepad
// shortcuts, the background pause and the mini-game Escape.
#include "exobase/CExoInput.h"

#include <gtest/gtest.h>

#include <limits>

#include "ExoInputFixture.h"
#include "platform/GamepadSticks.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessageCodes.h"

namespace {

using namespace Zel::Test;

// Controls.
constexpr std::int32_t kKeyAControl = 51;
constexpr std::int32_t kEscapeControl = 31;
constexpr std::int32_t kLeftStickXControl = 110;
constexpr std::int32_t kLeftStickYControl = 111;
// Joystick buttons 2-10 are controls 118-126.
constexpr std::int32_t kButtonXControl = 118;

// A key press record carries this value. Mouse buttons, pad buttons and sticks report a press as 1
// or -1 instead, so expectations must not mix the two.
constexpr std::int32_t kPressed = 128;
constexpr int kGame = 0;
constexpr int kMiniGame = 1;
constexpr int kGui = 2;
constexpr int kFreeLook = 4;
constexpr int kMovie = 5;

constexpr int kFirstPad = kInputDeviceFirstJoystick;

// Pads are owned here and not by the base fixture. Members of a derived class are destroyed before
// those of its base, so the pads disconnect before whatever the base still holds goes away.
class CExoInputPollingTest : public ExoInputFixture {
protected:
    // A pad connected before the input object is made, so that the object
    // finds it at set-up.
    void ConnectPadAtStart(const char* name = "Polling Pad")
    {
        // The pad has to exist before MakeInput(), otherwise it would be found by a later
        // collection, which is the path APadConnectedLaterIsFoundByTheNextCollection covers. The
        // closing collection takes the first poll of the pad, and its records are dropped so that
        // they cannot turn up in a test's expectations.
        m_pads.push_back(std::make_unique<VirtualGamepad>(name));
        MakeInput();
        Collect(kGame);
    }

    std::vector<std::unique_ptr<VirtualGamepad>> m_pads;
};

// Both edges are queued before a single collection. Reading only the key's state at the end of the
// frame would find it up and lose the tap, so the press and the release must each leave a record,
// in that order. The second, empty collection shows that records are handed out once.
TEST_F(CExoInputPollingTest, AKeyTappedWithinAFrameGivesPressThenRelease)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, kPressed}, {1, 0}}));
    EXPECT_EQ(Collect(kGame), EventValues{});
}

TEST_F(CExoInputPollingTest, OnlyTheAskedClassHearsItsEvents)
{
    // The binding is in kGui alone, so the first tap is collected for a class that has no event on
    // the key. The key is tapped again before kGui is asked, so the expected pair does not depend
    // on what became of the first tap.
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGui});
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), EventValues{});
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGui), (EventValues{{1, kPressed}, {1, 0}}));
}

TEST_F(CExoInputPollingTest, AHeldButtonRepeatsAfterItsWaitAtItsRate)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    // The wait is 500 and the rate 100, while each frame turns the clock by 101. Frames 1 to 4
    // reach 404 and stay silent, and frame 5 reaches 505 and gives the first repeat. After that
    // each step of 101 exceeds 100, so every frame gives one record.
    ASSERT_EQ(m_input->SetEventRepeat(1, 500, 100), 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame, 101), (EventValues{{1, kPressed}}));
    EventValues repeats;
    std::vector<int> frames;
    for (int frame = 1; frame <= 9; ++frame) {
        for (const EventValue& record : Collect(kGame, 101)) {
            repeats.push_back(record);
            frames.push_back(frame);
        }
    }
    // A repeat is a synthetic release followed by a synthetic press in alternate frames, not a
    // second press. The run of five therefore ends on a release.
    EXPECT_EQ(repeats, (EventValues{{1, 0}, {1, kPressed}, {1, 0}, {1, kPressed}, {1, 0}}));
    EXPECT_EQ(frames, (std::vector<int>{5, 6, 7, 8, 9}));
    // The last repeat was already a release, yet letting go of the key still gives its own 0. It
    // also ends the repeating: a further 1000, ten times the rate, stays empty.
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame, 101), (EventValues{{1, 0}}));
    EXPECT_EQ(Collect(kGame, 1000), EventValues{});
}

// Input that arrives during the delay is dropped and not saved for later. Of three taps only the
// last is reported, and the mouse button shows its release without the press that was swallowed.
TEST_F(CExoInputPollingTest, ADelayedEventIsSilentUntilItsDelayHasPassed)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Bind(2, kInputEventButton, kInputDeviceMouse, kMouseLeftButtonControl, {kGame});
    m_input->SetEventDelay(1, 750);
    m_input->SetEventDelay(2, 750);
    Tap(SDL_SCANCODE_A);
    m_input->PostWindowEvent(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Collect(kGame, 500), EventValues{});
    Tap(SDL_SCANCODE_A);
    // 500 and 250 use up the delay of 750 exactly. The collection that brings it to 0 is still
    // silent, although the descriptor already reads 0 afterwards. Input is heard from the next
    // collection on.
    EXPECT_EQ(Collect(kGame, 250), EventValues{});
    EXPECT_EQ(m_input->GetEventDesc(1, kGame)->delay, 0);
    Tap(SDL_SCANCODE_A);
    m_input->PostWindowEvent(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, kPressed}, {1, 0}, {2, 0}}));
}

// A left press reads 1 from a mouse, -1 as a double click and -1 when the
// message being handled is one a touch made (it carries the touch
// signature); a release reads 0 either way.
TEST_F(CExoInputPollingTest, ALeftPressATouchMadeReadsMinusOne)
{
    Bind(5, kInputEventButton, kInputDeviceMouse, kMouseLeftButtonControl, {kGame});
    struct Case {
        const char* name;
        UINT message;
        LPARAM extraInfo;
        std::int32_t value;
    };
    // The last row carries extra information that is not the touch signature, so a nonzero value
    // alone must not turn a press into -1. The release row shows that the signature changes
    // presses and leaves 0 as it is.
    const Case cases[] = {
        {"a mouse press", WM_LBUTTONDOWN, 0, 1},
        {"a double click", WM_LBUTTONDBLCLK, 0, -1},
        {"a press a touch made", WM_LBUTTONDOWN, kTouchMessageSignature, -1},
        {"a release a touch made", WM_LBUTTONUP, kTouchMessageSignature, 0},
        {"another program's extra information", WM_LBUTTONDOWN, 0x1234, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The window procedure handles the message the pump took last.
        Zel::PostToThread(MSG{nullptr, testCase.message, 0, 0, 0, {0, 0}}, GetCurrentThreadId(),
                          false, testCase.extraInfo);
        // PostWindowEvent() is not passed the extra information, so the message must really be
        // taken from the queue first for its value to be the current one. Using the same code for
        // both ends of the filter keeps other queued messages from being taken in its place.
        MSG taken{};
        ASSERT_TRUE(PeekMessageA(&taken, nullptr, testCase.message, testCase.message, PM_REMOVE));
        EXPECT_EQ(m_input->PostWindowEvent(taken.message, 0, 0), 1);
        const EventValues collected = Collect(kGame);
        // Only the last record is compared, so records ahead of it do not matter. The emptiness
        // check has to stop the test first, because back() on an empty vector is undefined.
        ASSERT_FALSE(collected.empty());
        EXPECT_EQ(collected.back(), (EventValue{5, testCase.value}));
    }
}

TEST_F(CExoInputPollingTest, PostedMouseMessagesBecomePositionAndButtonEvents)
{
    Bind(1, kInputEventRelativeAxis, kInputDeviceMouse, kMouseXControl, {kGame});
    Bind(2, kInputEventRelativeAxis, kInputDeviceMouse, kMouseYControl, {kGame});
    Bind(3, kInputEventButton, kInputDeviceMouse, kMouseRightButtonControl, {kGame});
    Bind(4, kInputEventValue, kInputDeviceMouse, kMouseWheelControl, {kGame});
    // Packs a point as a mouse message's LPARAM does, with y in the high word and x in the low:
    // at(10, 20) is 0x0014000A. Nothing is masked, so x must lie in 0 to 65535 or it would spill
    // into y.
    const auto at = [](int x, int y) { return static_cast<std::uint32_t>((y << 16) | x); };
    EXPECT_EQ(m_input->PostWindowEvent(WM_MOUSEMOVE, 0, at(5, 6)), 1);
    EXPECT_EQ(m_input->PostWindowEvent(WM_RBUTTONDOWN, 0, at(10, 20)), 1);
    // The wheel's turn is the signed high word of WPARAM: 0xFF88 is 65416, which as 16 signed bits
    // is -120.
    EXPECT_EQ(m_input->PostWindowEvent(WM_MOUSEWHEEL, static_cast<WPARAM>(0xFF880000u), at(10, 20)),
              1);
    // The 0 says that the message was not taken. Keys reach the collection by way of the pushed
    // SDL events and not through here.
    EXPECT_EQ(m_input->PostWindowEvent(WM_KEYDOWN, 0, 0), 0);
    // The button and the wheel record each come after a pair of position records from their own
    // message, which is why 10 and 20 appear twice. The earlier move to (5, 6) was overtaken
    // before the collection and leaves no record.
    EXPECT_EQ(Collect(kGame),
              (EventValues{{1, 10}, {2, 20}, {3, 1}, {1, 10}, {2, 20}, {4, -120}}));
    // A relative axis reads the motion since its last read.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 10.0f);
    // The first read moved the reference point to 10, so a second read without new motion gives 0.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 0.0f);
    // A move alone is reported by the next collection.
    m_input->PostWindowEvent(WM_MOUSEMOVE, 0, at(30, 40));
    EXPECT_EQ(Collect(kGame), (EventValues{{1, 30}, {2, 40}}));
    // The record carried the absolute position 30, while the value is the distance from the last
    // read: 30 - 10 = 20.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 20.0f);
}

TEST_F(CExoInputPollingTest, TheBackgroundPauseReachesOnlyInGamePlay)
{
    struct Case {
        int inputClass;
        EventValues expected;
    };
    const Case cases[] = {
        {kMiniGame, {}},
        {kGame, {{224, 1}}},
    };
    for (const Case& test : cases) {
        // Set again for each row, because a collection clears the flag whatever its class. In the
        // mini-game it is used up without an event, so the pause is not kept for a later in-game
        // collection.
        Zel::GetEntryState().pausedByBackground = true;
        EXPECT_EQ(Collect(test.inputClass), test.expected) << test.inputClass;
        EXPECT_FALSE(Zel::GetEntryState().pausedByBackground);
        EXPECT_EQ(Collect(test.inputClass), EventValues{});
    }
}

TEST_F(CExoInputPollingTest, AnInvalidClassIsReportedAndGivesNothing)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Tap(SDL_SCANCODE_A);
    // The report goes to standard output. Capturing has to begin before the collection and end
    // before the text can be searched.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Collect(6), EventValues{});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("CExoInputInternal::GetEvents() Invalid InputClass parameter"),
              std::string::npos);
    EXPECT_NE(output.find("1504"), std::string::npos);
}

TEST_F(CExoInputPollingTest, GamepadButtonsRaiseTheShortcutEventsOfTheClass)
{
    ConnectPadAtStart();
    VirtualGamepad& pad = *m_pads.front();
    struct Case {
        std::vector<SDL_GameControllerButton> buttons;
        int inputClass;
        EventValues expected;
    };
    // None of these events is bound in this test, so the shortcuts raise their numbers without a
    // definition. Two buttons need not mean two records: A with B in the GUI gives 40 once, while
    // A with Start in the game gives 39 and then 224.
    const Case cases[] = {
        {{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}, kGui, {{40, 1}}},
        {{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}, kGame, {{39, 1}, {224, 1}}},
        {{SDL_CONTROLLER_BUTTON_A}, kMiniGame, {{217, 1}}},
        {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, kMovie, {}},
        {{SDL_CONTROLLER_BUTTON_X}, kMovie, {{77, 1}}},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP}, kGame, {{49, 1}}},
        // The right trigger presses the right stick button (9).
        {{}, kGame, {{1, 1}}},
        {{SDL_CONTROLLER_BUTTON_A}, kFreeLook, {}},
    };
    for (const Case& test : cases) {
        for (const SDL_GameControllerButton button : test.buttons)
            pad.SetButton(button, true);
        // An empty button list marks the trigger row, which has no button to press.
        if (test.buttons.empty())
            pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        EXPECT_EQ(Collect(test.inputClass), test.expected) << test.inputClass;
        for (const SDL_GameControllerButton button : test.buttons)
            pad.SetButton(button, false);
        // Everything is let go and collected once more so that the object sees the buttons up.
        // Rows 1 to 3 all press A, and without this the later ones would find it already held and
        // no new press to report.
        pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        Collect(kFreeLook);
    }
}

TEST_F(CExoInputPollingTest, AStickBoundAsAButtonPressesPastItsDeadZone)
{
    ConnectPadAtStart();
    VirtualGamepad& pad = *m_pads.front();
    // Two events may share the stick because they are filed in different classes. One reads it as
    // a button and the other as a value, so the dead zone is checked both ways.
    Bind(1, kInputEventButton, kFirstPad, kLeftStickXControl, {kGame});
    Bind(2, kInputEventValue, kFirstPad, kLeftStickXControl, {kMiniGame});
    // 5000 of 32767 is about 0.15, inside the dead zone. The value event reads exactly 0 there,
    // not a small number.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 5000);
    EXPECT_EQ(Collect(kGame), EventValues{});
    Collect(kMiniGame);
    EXPECT_FLOAT_EQ(m_input->GetEventValue(2, kMiniGame), 0.0f);

    // 20000 of 32767 is about 0.61, past the dead zone. Holding the stick there adds no further
    // records.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, 1}}));
    EXPECT_EQ(Collect(kGame), EventValues{});
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, 0}}));
    // The record's value keeps the direction of the push, so a stick used as a button presses as 1
    // or as -1. Code that tests for 1 alone would miss this side.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, -1}}));
}

TEST_F(CExoInputPollingTest, SticksFeedThePositionAndTheTouchAxes)
{
    ConnectPadAtStart();
    VirtualGamepad& pad = *m_pads.front();
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Collect(kGame);
    float x = 0.0f;
    float y = 0.0f;
    // The two readings use different divisors. GetStickPosition() divides by 32768, so 16384 is
    // exactly 0.5 and -32767 falls just short of -1, hence the tolerance. The extended axes divide
    // by 32767, which makes -32767 exactly -1.
    m_input->GetStickPosition(0, x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_NEAR(y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(GetExtendedGamepadHorizontal(), 16384.0f / 32767.0f);
    EXPECT_FLOAT_EQ(GetExtendedGamepadVertical(), -1.0f);
    // Full deflection can only have come from the right stick here, as the left one is at half.
    EXPECT_FLOAT_EQ(GetBasicGamepadHorizontal(), 1.0f);

    // The right stick counts once it has moved from its first reading.
    m_input->GetStickPosition(1, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    Collect(kGame);
    m_input->GetStickPosition(1, x, y);
    EXPECT_FLOAT_EQ(x, -0.5f);
    // The gamepad axis functions are not called through m_input, so the sticks are centred and
    // collected once more to keep this test's deflection from staying behind in them.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Collect(kGame);
}

TEST_F(CExoInputPollingTest, EveryPadIsReadNotOnlyTheFirst)
{
    // Both pads must be connected before the input object is made, and in this order: the second
    // one becomes device kFirstPad + 1, which the binding names.
    m_pads.push_back(std::make_unique<VirtualGamepad>("Left Pad"));
    ConnectPadAtStart("Right Pad");
    Bind(1, kInputEventButton, kFirstPad + 1, kButtonXControl, {kFreeLook});
    // One press and release is collected and ignored first, so the press that is checked is an
    // ordinary change from up to down and not part of a first poll.
    m_pads[1]->SetButton(SDL_CONTROLLER_BUTTON_X, true);
    Collect(kFreeLook);
    m_pads[1]->SetButton(SDL_CONTROLLER_BUTTON_X, false);
    Collect(kFreeLook);
    m_pads[1]->SetButton(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Collect(kFreeLook), (EventValues{{1, 1}}));
    float x = 0.0f;
    float y = 0.0f;
    m_pads[1]->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Collect(kFreeLook);
    // The index chooses the stick, 0 for the left and 1 for the right, and not the pad. The second
    // pad's stick therefore shows at index 0, as 32767 / 32768.
    m_input->GetStickPosition(0, x, y);
    EXPECT_NEAR(y, 1.0f, 1e-4f);
}

TEST_F(CExoInputPollingTest, APadConnectedLaterIsFoundByTheNextCollection)
{
    Bind(1, kInputEventButton, kFirstPad, kButtonXControl, {kFreeLook});
    // Binding to a joystick that does not exist yet is accepted, and collecting without it does no
    // harm. The binding comes to life once the pad appears.
    Collect(kFreeLook);
    VirtualGamepad pad("Late Pad");
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    // The first poll of a new joystick sees the button's change.
    EXPECT_EQ(Collect(kFreeLook), (EventValues{{1, 1}}));
    EXPECT_EQ(ControllersChangedFlag, 0);
}

TEST_F(CExoInputPollingTest, TheMiniGamePauseIsOneEscapePressHandledInSequenceOrder)
{
    ConnectPadAtStart();
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kEscapeControl, {kMiniGame});
    Bind(2, kInputEventValue, kFirstPad, kLeftStickYControl, {kMiniGame});
    Bind(3, kInputEventButton, kFirstPad, kButtonXControl, {kMiniGame});
    m_pads.front()->SetButton(SDL_CONTROLLER_BUTTON_X, true);
    // No key is pushed here. The request alone becomes a press and a release of Escape, which
    // reach the game through whatever event is bound to that key.
    Zel::GetEntryState().miniGamePauseRequest = 1;
    // The pad's items carry sequence 0 and go before the Escape's.
    EXPECT_EQ(Collect(kMiniGame), (EventValues{{3, 1}, {1, kPressed}, {1, 0}}));
    EXPECT_EQ(Zel::GetEntryState().miniGamePauseRequest, 0);
    // The request was cleared by the collection that served it, so the pause is not raised again.
    // The X button is still held and, being unchanged, adds nothing either.
    EXPECT_EQ(Collect(kMiniGame), EventValues{});
}

TEST_F(CExoInputPollingTest, KeysTypedIntoTextAreNotCollected)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    m_input->Acquire();
    EXPECT_TRUE(m_input->IsAcquired());
    // This tap is lost and not postponed: the collection after Unacquire() is still empty, and a
    // new tap is needed to raise the event.
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), EventValues{});
    m_input->Unacquire();
    EXPECT_FALSE(m_input->IsAcquired());
    EXPECT_EQ(Collect(kGame), EventValues{});
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, kPressed}, {1, 0}}));
    // This is not another way to call Unacquire(). After Unacquire() keys are collected, while
    // after SetAcquired(false) they are not.
    m_input->SetAcquired(false);
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), EventValues{});
}

// The motors' strengths reach every controller through SDL's rumble, the
// left the low frequency one; stopping sends nothing but zeros.
TEST_F(CExoInputPollingTest, AnEffectRumblesEveryConnectedPadAtItsStrengths)
{
    ConnectPadAtStart();
    // Connected after the input object was made and with no collection in between, yet the effect
    // still has to reach it.
    m_pads.push_back(std::make_unique<VirtualGamepad>("Second Pad"));
    EXPECT_EQ(m_input->StartEffect(0, 600000, 0.25f, 1.0f), 1);
    for (const auto& pad : m_pads) {
        // Strengths scale to 65535 and the fraction is cut off: 0.25 gives 16383.75 and so 16383.
        EXPECT_EQ(pad->GetRumble().low, 16383);
        EXPECT_EQ(pad->GetRumble().high, 65535);
    }
    // Converting a NaN to an integer is undefined in C++, so it has to be caught before the
    // scaling. It counts as 0 and the call still succeeds.
    EXPECT_EQ(m_input->StartEffect(0, 600000, 0.0f, std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(m_pads.front()->GetRumble().low, 0);
    EXPECT_EQ(m_pads.front()->GetRumble().high, 0) << "no number is no strength";
}

} // namespace
