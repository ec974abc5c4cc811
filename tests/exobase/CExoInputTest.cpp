// The input object's events and classes: defining and filing events (and
// the conflicts refused), reading and scaling values, forgetting every
// descriptor while some are delayed, the recording line, key capture and
// key names, and the control table.
#include "exobase/CExoInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ExoInputFixture.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoInputEventDescDetailed.h"
#include "platform/Cursors.h"
#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"

namespace {

using namespace Zel::Test;

// Controls are numbers of the input object's own table and not keyboard codes: control 39 (F1) has
// code 59. InputControlCode() and KeyboardControlForCode() turn one into the other.
constexpr std::int32_t kKeyAControl = 51;
constexpr std::int32_t kKeyBControl = 52;
constexpr std::int32_t kF1Control = 39;
constexpr std::int32_t kKeySpaceControl = 87;
constexpr std::int32_t kLeftStickXControl = 110;
constexpr std::int32_t kPressed = 128;
constexpr int kGame = 0;
constexpr int kGui = 2;

using CExoInputTest = ExoInputFixture;

TEST_F(CExoInputTest, EventsAreDefinedOnceOnAValidDeviceAndKind)
{
    struct Case {
        std::int32_t event;
        std::int32_t kind;
        std::int32_t device;
        int expected;
    };
    // The rows share one input object and build on each other: the second is refused because the
    // first has already defined event 1. The others try a device and a kind out of range, an event
    // with no device, which is allowed, and a negative event number.
    const Case cases[] = {
        {1, kInputEventButton, kInputDeviceKeyboard, 1},
        {1, kInputEventValue, kInputDeviceMouse, 0},
        {2, kInputEventButton, 6, 0},
        {3, 6, kInputDeviceKeyboard, 0},
        {4, kInputEventValue, kInputDeviceNone, 1},
        {-1, kInputEventButton, kInputDeviceKeyboard, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(m_input->AddEventDesc(test.event, test.kind, test.device, kKeyAControl,
                                        kNoInputControl),
                  test.expected)
            << test.event;
    }
    // The first definition stays.
    EXPECT_EQ(m_input->GetEventDesc(1, -1)->kind, kInputEventButton);
    // A refused definition leaves nothing behind, so the number stays free.
    EXPECT_FALSE(m_input->IsEventDefined(3));
    EXPECT_TRUE(m_input->IsEventDefined(4));
}

TEST_F(CExoInputTest, AClassRefusesASecondEventOnTheSameControl)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    // This axis takes B as its first control and A as its second. Filing event 3 in the GUI must
    // therefore compare against both controls of each event already there.
    Bind(2, kInputEventTwoButtonAxis, kInputDeviceKeyboard, kKeyBControl, {kGui}, kKeyAControl);
    ASSERT_EQ(m_input->AddEventDesc(3, kInputEventButton, kInputDeviceKeyboard, kKeyAControl,
                                    kNoInputControl),
              1);
    // Events 4 and 5 have the same kind, device and missing control. They go into one class
    // together, because kNoInputControl never counts as a shared control.
    ASSERT_EQ(m_input->AddEventDesc(4, kInputEventButton, kInputDeviceKeyboard, kNoInputControl,
                                    kNoInputControl),
              1);
    ASSERT_EQ(m_input->AddEventDesc(5, kInputEventButton, kInputDeviceKeyboard, kNoInputControl,
                                    kNoInputControl),
              1);
    struct Case {
        std::int32_t event;
        int inputClass;
        int expected;
    };
    // Besides the conflicts, filing fails for an event already in the class, for class 6 and for
    // an event that was never defined. Order matters: 5 can be checked against 4 only after 4 has
    // been filed.
    const Case cases[] = {
        {3, kGame, 0},
        // The two-button axis holds control A as its second control.
        {3, kGui, 0},
        {3, 1, 1},
        {1, kGame, 0},
        {1, 6, 0},
        {99, kGame, 0},
        {4, kGame, 1},
        {5, kGame, 1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(m_input->AddEventToClass(test.event, test.inputClass), test.expected)
            << test.event << " in " << test.inputClass;
    }
    EXPECT_NE(m_input->GetEventDesc(3, 1), nullptr);
    // A refused filing must not leave the event half in the class. It stays filed in class 1,
    // where it was accepted.
    EXPECT_EQ(m_input->GetEventDesc(3, kGame), nullptr);
}

TEST_F(CExoInputTest, JoystickButtonsZeroAndOneHaveNoControl)
{
    // Both ends of the range are controls, so the last one is included.
    for (int control = kFirstJoystickControl; control <= kLastJoystickControl; ++control) {
        EXPECT_NE(InputControlCode(control), 48u) << control;
        EXPECT_NE(InputControlCode(control), 49u) << control;
    }
    EXPECT_EQ(InputControlCode(kF1Control), 59u);
    // The count is one past the last control. The lookup has to answer with the no-code value
    // there and not read beyond its table.
    EXPECT_EQ(InputControlCode(kInputControlCount), kNoControlCode);
    EXPECT_EQ(KeyboardControlForCode(59), kF1Control);
}

TEST_F(CExoInputTest, AScaledKeyReadsOneWhileHeldAndButtonsReadZero)
{
    Bind(1, kInputEventValue, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Bind(2, kInputEventButton, kInputDeviceKeyboard, kKeyBControl, {kGame});
    ASSERT_EQ(m_input->SetEventScale(1, 1.0f, 1.0f), 1);
    // A button event has no value to scale, so the call is refused and its descriptor stays as it
    // was.
    EXPECT_EQ(m_input->SetEventScale(2, 1.0f, 1.0f), 0);
    EXPECT_TRUE(m_input->GetEventDesc(1, kGame)->IsDetailed());

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    Collect(kGame);
    // The held key's raw 128 is brought to 1 before the scale applies. Without SetEventScale() the
    // same key would read 128, as the next test shows.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 1.0f);
    // A button event reads 0 even while B is down. Its state is told through the collected records
    // and not through GetEventValue().
    EXPECT_FLOAT_EQ(m_input->GetEventValue(2, kGame), 0.0f);
    // Event 1 is not filed in the GUI class, and asking for it there gives 0 and no failure.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGui), 0.0f);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_B);
    Collect(kGame);
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 0.0f);
}

TEST_F(CExoInputTest, ValuesNormaliseByControlAndScaleWithTheirExponent)
{
    // The axis is its first control minus its second. B is up and A is down, so the raw reading is
    // 0 - 128 = -128.
    Bind(1, kInputEventTwoButtonAxis, kInputDeviceKeyboard, kKeyBControl, {kGame}, kKeyAControl);
    Bind(2, kInputEventValue, kInputDeviceKeyboard, kKeySpaceControl, {kGame});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Collect(kGame);
    // Unscaled values are the raw data.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), -128.0f);
    EXPECT_FLOAT_EQ(m_input->GetEventValue(2, kGame), 128.0f);
    // Magnitude 0.5 and exponent 2. No collection follows, yet the next reads are scaled, so
    // scaling happens when a value is read and not when input is collected.
    ASSERT_EQ(m_input->SetEventScale(1, 0.5f, 2.0f), 1);
    ASSERT_EQ(m_input->SetEventScale(2, 1.0f, 1.0f), 1);
    // B (0) minus A (1), squared with its sign kept, times the magnitude.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), -0.5f);
    // Space has no range: any value above 1 reads as fully on.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(2, kGame), 1.0f);
}

TEST_F(CExoInputTest, ClearStateForgetsValuesAndPostedEvents)
{
    Bind(1, kInputEventValue, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Bind(2, kInputEventButton, kInputDeviceMouse, kMouseLeftButtonControl, {kGame});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Collect(kGame);
    ASSERT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 128.0f);
    // This posted message and the key release below are left waiting on purpose, so that there is
    // something besides stored values to forget.
    m_input->PostWindowEvent(0x0201, 0, 0);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    // Pumping comes before ClearState() so that the release has already been taken in when
    // everything is forgotten and does not arrive afterwards.
    Pump();
    m_input->ClearState();
    // Read before the next collection, so the 0 comes from ClearState() itself.
    EXPECT_FLOAT_EQ(m_input->GetEventValue(1, kGame), 0.0f);
    EXPECT_EQ(Collect(kGame), EventValues{});
}

// Text entry takes the keyboard from the collection, so a typed key binds
// nothing, and gives it back at its end; a keyboard the console took first
// stays taken.
TEST_F(CExoInputTest, TextEntryTakesTheKeyboardFromTheBindingsUntilItEnds)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    // Text entry acquires the keyboard in the same way as Acquire(), so IsAcquired() alone cannot
    // tell who holds it.
    m_input->BeginTextEntry();
    EXPECT_TRUE(m_input->IsInTextEntry());
    EXPECT_TRUE(m_input->IsAcquired());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), EventValues{});
    m_input->EndTextEntry();
    EXPECT_FALSE(m_input->IsInTextEntry());
    EXPECT_FALSE(m_input->IsAcquired());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, 128}}));
    // The key is let go and collected so that the second half starts with nothing held.
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    Collect(kGame);

    // The keyboard is already taken when text entry begins. Ending the entry may give back only
    // what the entry itself took, otherwise the console would lose its keys.
    m_input->Acquire();
    m_input->BeginTextEntry();
    m_input->EndTextEntry();
    EXPECT_TRUE(m_input->IsAcquired()) << "the console's keyboard";
    // An end without a beginning must change nothing, so the keyboard stays with its first holder
    // here too.
    m_input->EndTextEntry();
    EXPECT_TRUE(m_input->IsAcquired());
    m_input->Unacquire();
}

TEST_F(CExoInputTest, ScalingAndForgettingDescriptorsKeepTheDelayListSound)
{
    Bind(1, kInputEventValue, kInputDeviceKeyboard, kKeyAControl, {kGame, kGui});
    Bind(2, kInputEventButton, kInputDeviceKeyboard, kKeyBControl, {kGame});
    m_input->SetEventDelay(1, 500);
    m_input->SetEventDelay(2, 500);
    // Kept only to compare addresses. Scaling swaps the plain descriptor for a detailed one, so a
    // pointer taken before SetEventScale() must not be followed afterwards.
    const CExoInputEventDesc* before = m_input->GetEventDesc(1, kGame);
    ASSERT_EQ(m_input->SetEventScale(1, 2.0f, 1.0f), 1);
    const CExoInputEventDesc* after = m_input->GetEventDesc(1, kGame);
    EXPECT_NE(after, before);
    // The replacement has to take over everything the old descriptor had: its running delay, its
    // count of classes and its place in both of them. A class missed here would still point at the
    // old one.
    EXPECT_EQ(after->delay, 500);
    EXPECT_EQ(after->classCount, 2);
    EXPECT_EQ(m_input->GetEventDesc(1, kGui), after);
    // The clock passes the 500 of the delay. The delay reaching 0 shows that the countdown works
    // on the replacement and not on the descriptor it took over from.
    Collect(kGame, 600);
    EXPECT_EQ(after->delay, 0);

    // A delay is started again so that one is still running when the descriptors go. Entries left
    // in the countdown would refer to descriptors that no longer exist.
    m_input->SetEventDelay(1, 500);
    m_input->RemoveAllFromClasses();
    EXPECT_FALSE(m_input->IsEventDefined(1));
    EXPECT_FALSE(m_input->IsEventDefined(2));
    // The forgotten descriptors are no longer counted down.
    Collect(kGame, 100);
    // Unlike after ClearContexts(), the number is free again and can be defined anew, here even as
    // another kind. The old delay does not carry over, so the tap is heard at once.
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, kPressed}, {1, 0}}));
}

// Clearing the classes leaves every descriptor as it was made: filed again,
// the events raise what they raised before, and the control a class gave
// up can go to another event.
TEST_F(CExoInputTest, ClearingTheClassesKeepsTheDescriptors)
{
    Bind(1, kInputEventValue, kInputDeviceKeyboard, kKeyAControl, {kGame, kGui});
    Bind(2, kInputEventButton, kInputDeviceKeyboard, kKeyBControl, {kGame});
    ASSERT_EQ(m_input->SetEventScale(1, 2.0f, 1.0f), 1);
    ASSERT_EQ(m_input->SetEventRepeat(2, 300, 100), 1);
    // Both pointers are held across ClearContexts() to show that the very same descriptors survive
    // it, not equal copies.
    const CExoInputEventDesc* scaled = m_input->GetEventDesc(1, kGame);
    const CExoInputEventDesc* button = m_input->GetEventDesc(2, kGame);

    m_input->ClearContexts();
    EXPECT_EQ(m_input->GetEventDesc(1, kGame), nullptr);
    EXPECT_EQ(m_input->GetEventDesc(1, kGui), nullptr);
    // Class -1 looks an event up by its number alone, which is how a descriptor filed in no class
    // can still be reached.
    EXPECT_EQ(m_input->GetEventDesc(1, -1), scaled);
    EXPECT_EQ(scaled->classCount, 0);
    // The cast holds because SetEventScale() has made this descriptor a detailed one. A plain
    // descriptor has no magnitude to read.
    EXPECT_FLOAT_EQ(static_cast<const CExoInputEventDescDetailed*>(scaled)->magnitude, 2.0f);
    Tap(SDL_SCANCODE_B);
    EXPECT_EQ(Collect(kGame), EventValues{}) << "filed nowhere, raised nowhere";
    // A second definition is refused; the old one files again.
    EXPECT_EQ(m_input->AddEventDesc(2, kInputEventButton, kInputDeviceKeyboard, kF1Control,
                                    kNoInputControl),
              0);
    // Filing is all that is needed to bring the event back. The count of classes starts again from
    // 0 and so reads 1.
    ASSERT_EQ(m_input->AddEventToClass(2, kGame), 1);
    EXPECT_EQ(m_input->GetEventDesc(2, kGame), button);
    EXPECT_EQ(button->classCount, 1);
    // The repeat stayed: a held B is released after its wait.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    EXPECT_EQ(Collect(kGame, 10), (EventValues{{2, kPressed}}));
    // After the press 299 is one short of the wait of 300, and the next 1 completes it.
    EXPECT_EQ(Collect(kGame, 299), EventValues{});
    EXPECT_EQ(Collect(kGame, 1), (EventValues{{2, 0}}));
    // A is free in the game's class now.
    Bind(3, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
}

TEST_F(CExoInputTest, RecordsOfTheLastCollectionAreWrittenAsRecordingLines)
{
    Bind(7, kInputEventButton, kInputDeviceKeyboard, kKeyAControl, {kGame});
    Tap(SDL_SCANCODE_A);
    ASSERT_EQ(Collect(kGame).size(), 2u);
    {
        // The inner block matters: the file closes at its end, before the text is read back.
        // Binary mode keeps each line end a single character.
        CExoDiskFile file("INPUT:record", kResourceTypeNone, "wb");
        ASSERT_TRUE(file.IsOpen());
        m_input->WriteEventRecord(1234, 0, &file);
        m_input->WriteEventRecord(1250, 1, &file);
        // The collection left two records, at index 0 and 1. Index 2 is past the end and writes
        // nothing, and neither does a null file in the next call.
        m_input->WriteEventRecord(1260, 2, &file);
        m_input->WriteEventRecord(1270, 0, nullptr);
    }
    // A line holds the time passed in, the letter I, the event and its value. The time is the
    // caller's and not one stored with the record.
    EXPECT_EQ(ReadFile("record"), "1234 I 7 128\n1250 I 7 0\n");
}

TEST_F(CExoInputTest, KeyCaptureHandsTheLastPressedKeyToTheMappingPanel)
{
    Bind(1, kInputEventButton, kInputDeviceKeyboard, kF1Control, {kGame});
    // While capture is on, a key goes to the mapping panel and not to its event, even though F1 is
    // bound here.
    m_input->SetKeyCapture(true);
    Tap(SDL_SCANCODE_F1);
    EXPECT_EQ(Collect(kGame), EventValues{});
    // The answer is a control number and not a keyboard code. Reading it also clears it, so the
    // second call gives 0 for no key, and a caller has to keep the first answer.
    EXPECT_EQ(m_input->GetCapturedKey(), kF1Control);
    EXPECT_EQ(m_input->GetCapturedKey(), 0);
    m_input->SetKeyCapture(false);
    Tap(SDL_SCANCODE_F1);
    EXPECT_EQ(Collect(kGame), (EventValues{{1, kPressed}, {1, 0}}));
}

TEST_F(CExoInputTest, ControlNamesComeFromTheKeyboardOrReadNotAvailable)
{
    // HOME has to be set, since getenv() returns null without it and a path cannot be built from
    // null.
    const auto folder = std::filesystem::path(std::getenv("HOME")) / "control-names";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the table is loaded. Entries go by keyboard code and not by control: F1 is control 39
    // and code 59.
    std::ofstream(folder / "controlnames.strings") << "ScanCode_59 = F1\nScanCode_30 = A\n";
    // The resource folder outlives this test, so the old one is kept and put back at the end.
    const std::string previous = Zel::GetBundleResourceFolder();
    Zel::SetBundleResourceFolder(folder.string());
    // Tables already loaded would go on answering from the old folder. The same is done after the
    // folder is put back, so that these two names do not linger.
    Zel::ForgetLoadedStringTables();
    Zel::RegisterStringTable("ControlNames");
    struct Case {
        std::int32_t control;
        const char* name;
    };
    // B is a key with no entry in the table, while the mouse button and the stick are not keys at
    // all. All three read N/A and not an empty name.
    const Case cases[] = {
        {kF1Control, "F1"},
        {kKeyAControl, "A"},
        {kKeyBControl, "N/A"},
        {kMouseLeftButtonControl, "N/A"},
        {kLeftStickXControl, "N/A"},
    };
    for (const Case& test : cases)
        EXPECT_STREQ(m_input->GetControlName(test.control).GetChars(), test.name) << test.control;
    Zel::SetBundleResourceFolder(previous);
    Zel::ForgetLoadedStringTables();
}

TEST_F(CExoInputTest, CursorBookkeepingAndTheProgramsInputObject)
{
    EXPECT_EQ(m_input->GetDeviceFlags(), 1);
    EXPECT_EQ(m_input->GetSelectedDevice(), kNoSelectedDevice);
    m_input->SelectDevice(1);
    EXPECT_EQ(m_input->GetSelectedDevice(), 1);
    EXPECT_FALSE(m_input->GetCursorPressed());
    // The return value is the shape now in force. It equals the one asked for because the cursor
    // is not suspended; ASuspendedCursorKeepsItsShapeAndPressedFlag shows the other case.
    EXPECT_EQ(m_input->SetCursorShape(45, 0, true), 45);
    EXPECT_TRUE(m_input->GetCursorPressed());
    m_input->ShowCursor(true);
    EXPECT_TRUE(m_input->IsCursorWanted());
    m_input->ShowCursor(false);
    EXPECT_FALSE(m_input->IsCursorWanted());
    // The platform's cursor is shared beyond this input object, so it is shown again after the
    // hiding above.
    Zel::SetCursorShown(1);
    EXPECT_EQ(m_input->StartEffect(2, 100, 1.0f, 1.0f), 0);

    // The program's input object takes over from the fixture here, so m_input must not be used
    // below this line. Setting null afterwards keeps the object from staying registered for later
    // tests.
    SetExoInput(std::move(m_input));
    ASSERT_NE(GetExoInput(), nullptr);
    SetExoInput(nullptr);
    EXPECT_EQ(GetExoInput(), nullptr);
}

TEST_F(CExoInputTest, ThePlatformCursorShowsWhileWantedAndNotSuspended)
{
    const auto show = [this] { m_input->ShowCursor(true); };
    const auto hide = [this] { m_input->ShowCursor(false); };
    show();
    EXPECT_TRUE(Zel::IsCursorShown());
    // Suspending hides the cursor without touching the wish to show it, so wanted and shown have
    // to be kept as two separate states.
    m_input->DisableCursor();
    EXPECT_FALSE(Zel::IsCursorShown());
    EXPECT_FALSE(m_input->IsCursorEnabled());
    // Wanted while suspended: recorded, shown once the handling resumes.
    hide();
    show();
    EXPECT_TRUE(m_input->IsCursorWanted());
    EXPECT_FALSE(Zel::IsCursorShown());
    // Resuming applies the wish as it stands now: the show() made during the suspension takes
    // effect without another call.
    m_input->EnableCursor();
    EXPECT_TRUE(Zel::IsCursorShown());
    hide();
    EXPECT_FALSE(Zel::IsCursorShown());
    m_input->DisableCursor();
    m_input->EnableCursor();
    EXPECT_FALSE(Zel::IsCursorShown()) << "resuming shows only a wanted cursor";
    Zel::SetCursorShown(1);
}

TEST_F(CExoInputTest, ASuspendedCursorKeepsItsShapeAndPressedFlag)
{
    m_input->SetCursorShape(45, 0, true);
    EXPECT_EQ(m_input->GetCursorShape(), 45);
    EXPECT_TRUE(m_input->GetCursorPressed());
    m_input->DisableCursor();
    // While suspended a new shape is not taken. The call returns the 45 still in force, so a
    // caller can tell from the result that 11 was not set.
    EXPECT_EQ(m_input->SetCursorShape(11, 0, false), 45);
    EXPECT_EQ(m_input->GetCursorShape(), 45);
    EXPECT_TRUE(m_input->GetCursorPressed());
    m_input->EnableCursor();
    // Once the handling resumes, the same call goes through and changes the shape and the pressed
    // flag together.
    EXPECT_EQ(m_input->SetCursorShape(11, 0, false), 11);
    EXPECT_EQ(m_input->GetCursorShape(), 11);
    EXPECT_FALSE(m_input->GetCursorPressed());
    Zel::SetCursorShown(1);
}

TEST_F(CExoInputTest, PointerMotionIsPolledOnceAndHeldWithinOne)
{
    struct Case {
        Sint32 xrel;
        Sint32 yrel;
        float x;
        float y;
    };
    // Motion is divided by 100, turned round in sign and held within -1 to 1: 5 gives -0.05 and -3
    // gives 0.03. In the second row 250 would give -2.5 and -400 would give 4, so both stop at the
    // limit.
    const Case cases[] = {
        {5, -3, -0.05f, 0.03f},
        {250, -400, -1.0f, 1.0f},
        {0, 0, 0.0f, 0.0f},
    };
    // The first poll opens the platform's mouse.
    float x = 2.0f;
    // Both start at 2, outside the range a poll can return, so a poll that wrote nothing would be
    // noticed.
    float y = 2.0f;
    m_input->PollPointerMotion(x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    for (const Case& test : cases) {
        // The platform's mouse moves while a button is held (a drag).
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        // The row without motion pushes no motion event at all, so a drag that does not move has
        // to read 0.
        if (test.xrel != 0 || test.yrel != 0)
            PushMouseMotion(test.xrel, test.yrel);
        // The release is queued behind the motion and pumped together with it, so the motion still
        // falls within the drag.
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        Pump();
        m_input->PollPointerMotion(x, y);
        EXPECT_FLOAT_EQ(x, test.x) << test.xrel;
        EXPECT_FLOAT_EQ(y, test.y) << test.yrel;
        float heldX = 2.0f;
        float heldY = 2.0f;
        // GetMouseDelta() repeats what the last poll found and takes nothing away, whereas each
        // poll uses the motion up. Code that needs the motion twice in a frame should poll once
        // and then read it here.
        m_input->GetMouseDelta(heldX, heldY);
        EXPECT_FLOAT_EQ(heldX, test.x);
        EXPECT_FLOAT_EQ(heldY, test.y);
        // The motion is taken by the poll.
        m_input->PollPointerMotion(x, y);
        EXPECT_FLOAT_EQ(x, 0.0f);
        EXPECT_FLOAT_EQ(y, 0.0f);
    }
}

} // namespace
