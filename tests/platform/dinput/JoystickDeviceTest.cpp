// The DirectInput joystick over a virtual SDL game controller: the state
// layout (triggers also pressing the stick buttons), the accepted formats,
// buffered button changes and axis values, the object list, the device
// information, and a controller that goes away.
#include "platform/dinput/IDirectInputDeviceA_MacJoystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/dinput/DataFormats.h"

namespace {

using namespace Zel::Test;

constexpr DWORD kRecordSize = sizeof(DIDEVICEOBJECTDATA);
// The value of a held button, both as its byte in the state and as the data of its buffered
// record.
constexpr BYTE kPressed = 0x80;

// Only the offset and the value are kept, since time stamps and sequence numbers differ from run
// to run. The value is signed so that an axis at -500 compares as -500 and not as a large DWORD.
struct Record {
    DWORD offset;
    LONG data;
    bool operator==(const Record&) const = default;
};

struct Object {
    DWORD offset;
    DWORD type;
    std::string name;
    bool operator==(const Object&) const = default;
};

// Unlike an index, stopAfter is the number of objects to keep. The object is stored before the
// comparison, so the size is at least 1 and the default of 0 never stops.
struct ObjectEnumeration {
    std::vector<Object> objects;
    std::size_t stopAfter = 0;
};

BOOL CollectObject(const DIDEVICEOBJECTINSTANCEA* object, void* context)
{
    auto* enumeration = static_cast<ObjectEnumeration*>(context);
    enumeration->objects.push_back({object->dwOfs, object->dwType, object->tszName});
    return enumeration->objects.size() == enumeration->stopAfter ? DIENUM_STOP : DIENUM_CONTINUE;
}

class JoystickDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartInputPlatform();
        m_pad = std::make_unique<VirtualGamepad>("Test Pad");
        const GUID guid =
            Zel::JoystickInstanceGuid(static_cast<std::uint8_t>(m_pad->GetDeviceIndex()));
        IDirectInputDeviceA* device = nullptr;
        // A fatal failure inside the helper returns only from the helper. The wrapper makes SetUp
        // return as well, before it uses a device that was not made.
        ASSERT_NO_FATAL_FAILURE(CreateInputDevice(guid, c_dfDIJoystick2, m_input, device));
        m_joystick = static_cast<IDirectInputDevice7A*>(device);
        // The helper has already set the data format, so each test starts with an acquired
        // joystick in the DIJOYSTATE2 layout.
        ASSERT_EQ(m_joystick->Acquire(), DI_OK);
    }

    void TearDown() override
    {
        m_joystick->Release();
        // A test may have released the object early and cleared the pointer. The pad goes last, so
        // the joystick is released while its controller is still attached.
        if (m_input)
            m_input->Release();
        m_pad.reset();
    }

    DIJOYSTATE2 ReadState()
    {
        DIJOYSTATE2 state{};
        EXPECT_EQ(m_joystick->GetDeviceState(sizeof state, &state), DI_OK);
        return state;
    }

    // Reading takes the records out of the buffer, so a second call reports only what is new,
    // apart from the axes, which come each time.
    std::vector<Record> Read(DWORD count)
    {
        std::vector<DIDEVICEOBJECTDATA> records(count);
        // The count goes in as the room in the buffer and comes back as the number of records
        // written, which bounds the loop below.
        EXPECT_EQ(m_joystick->GetDeviceData(kRecordSize, records.data(), &count, 0), DI_OK);
        std::vector<Record> out;
        for (DWORD i = 0; i < count; ++i)
            out.push_back({records[i].dwOfs, static_cast<LONG>(records[i].dwData)});
        return out;
    }

    std::unique_ptr<VirtualGamepad> m_pad;
    IDirectInputA* m_input = nullptr;
    IDirectInputDevice7A* m_joystick = nullptr;
};

TEST_F(JoystickDeviceTest, TheStateLaysOutSticksTriggersAndButtons)
{
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 1234);
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 10000);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_B, true);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // The virtual values reach SDL's controller only when events are pumped; without this the
    // state would still show the old ones.
    Pump();
    const DIJOYSTATE2 state = ReadState();
    EXPECT_EQ(state.lX, 20000);
    EXPECT_EQ(state.lY, -32768);
    EXPECT_EQ(state.lZ, 30000);
    EXPECT_EQ(state.lRy, 1234);
    EXPECT_EQ(state.lRz, 10000);
    // B, start, the left stick button pressed by the left trigger (the right
    // trigger is short of half way), d-pad left.
    std::vector<int> pressed;
    // The whole button array is scanned, so a button pressed by mistake fails the test too.
    for (int button = 0; button < 128; ++button) {
        if (state.rgbButtons[button] == kPressed)
            pressed.push_back(button);
    }
    EXPECT_EQ(pressed, (std::vector<int>{1, 7, 8, 15}));
}

TEST_F(JoystickDeviceTest, StateReadsNeedTheFormatsSizeAndTheDirectInputObject)
{
    DIJOYSTATE2 state{};
    // The size must match the format in force. SetUp chose the larger DIJOYSTATE2 layout, so the
    // smaller size is refused here and accepted once the format is changed below.
    EXPECT_EQ(m_joystick->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_joystick->GetDeviceState(sizeof state, nullptr), DIERR_INVALIDPARAM);
    ASSERT_EQ(m_joystick->SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(m_joystick->GetDeviceState(sizeof(DIJOYSTATE), &state), DI_OK);
    EXPECT_EQ(m_joystick->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    m_input->Release();
    // Cleared so that TearDown does not release the object a second time.
    m_input = nullptr;
    EXPECT_EQ(m_joystick->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_NOTINITIALIZED);
    m_joystick->Unacquire();
    // The object is still gone, yet the answer changes, so a joystick that is not acquired is
    // reported ahead of a missing object.
    EXPECT_EQ(m_joystick->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_NOTACQUIRED);
}

TEST_F(JoystickDeviceTest, BufferedDataReportsChangedButtonsThenEveryAxis)
{
    m_pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -500);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    Pump();
    // The offsets are those of DIJOYSTATE2, where eight 4-byte axis values and four 4-byte hats
    // put the first button at 32 + 16 = 48. A is button 0 at 48 and Y is button 3 at 51. Buttons
    // come before axes.
    EXPECT_EQ(Read(10), (std::vector<Record>{
                            {48, kPressed}, {51, kPressed}, {0, 0}, {4, 0}, {12, -500}, {16, 0},
                            {24, 0}, {28, 0}}));
    // Unchanged buttons are not reported again; the axes are, every time.
    EXPECT_EQ(Read(10).size(), 6u);
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_A, false);
    Pump();
    // With room for one record only the released button fits, because the axes follow it.
    EXPECT_EQ(Read(1), (std::vector<Record>{{48, 0}}));

    DWORD count = 0;
    DIDEVICEOBJECTDATA record{};
    EXPECT_EQ(m_joystick->GetDeviceData(kRecordSize, &record, &count, 0), DIERR_INVALIDPARAM);
    // The count is made valid again so that the next call can fail only for its record size, which
    // is too small.
    count = 1;
    EXPECT_EQ(m_joystick->GetDeviceData(8, &record, &count, 0), DIERR_INVALIDPARAM);
    SetApplicationFocus(false);
    EXPECT_EQ(m_joystick->GetDeviceData(kRecordSize, &record, &count, 0), DIERR_NOTACQUIRED);
    // The focus is shared by the whole program, so it is given back for the tests that follow.
    SetApplicationFocus(true);
}

TEST_F(JoystickDeviceTest, ObjectsAreTheSixAxesAndFifteenButtons)
{
    ObjectEnumeration axes;
    // DIDFT_AXIS covers relative and absolute axes, and each one found reports itself as absolute.
    ASSERT_EQ(m_joystick->EnumObjects(&CollectObject, &axes, DIDFT_AXIS), DI_OK);
    EXPECT_EQ(axes.objects, (std::vector<Object>{{0, DIDFT_ABSAXIS, "leftx"},
                                                 {4, DIDFT_ABSAXIS, "lefty"},
                                                 {8, DIDFT_ABSAXIS, "lefttrigger"},
                                                 {12, DIDFT_ABSAXIS, "rightx"},
                                                 {16, DIDFT_ABSAXIS, "righty"},
                                                 {20, DIDFT_ABSAXIS, "righttrigger"}}));
    ObjectEnumeration buttons;
    ASSERT_EQ(m_joystick->EnumObjects(&CollectObject, &buttons, DIDFT_BUTTON), DI_OK);
    ASSERT_EQ(buttons.objects.size(), 15u);
    EXPECT_EQ(buttons.objects[4], (Object{52, DIDFT_BUTTON, "back"}));
    // The last of the fifteen buttons lies at 48 + 14 = 62.
    EXPECT_EQ(buttons.objects[14], (Object{62, DIDFT_BUTTON, "dpright"}));
    ObjectEnumeration stopped;
    stopped.stopAfter = 7;
    // A filter of 0 asks for axes and buttons alike, 21 objects in all. Stopping after the seventh
    // still counts as success.
    ASSERT_EQ(m_joystick->EnumObjects(&CollectObject, &stopped, 0), DI_OK);
    EXPECT_EQ(stopped.objects.size(), 7u);
}

TEST_F(JoystickDeviceTest, TheDeviceInformationNamesTheController)
{
    DIDEVICEINSTANCEA record{};
    record.dwSize = sizeof record;
    ASSERT_EQ(m_joystick->GetDeviceInfo(&record), DI_OK);
    // The number here is the device index itself, so a pad at index 0 reads "Joystick 0", while
    // the enumeration's name for it adds one.
    EXPECT_EQ(std::string(record.tszInstanceName),
              "Joystick " + std::to_string(m_pad->GetDeviceIndex()));
    EXPECT_STREQ(record.tszProductName, "Test Pad");
    EXPECT_EQ(record.dwDevType, DI8DEVTYPE_JOYSTICK);
    EXPECT_EQ(record.wUsagePage, 1);
    EXPECT_EQ(record.wUsage, 4);
    record.dwSize = sizeof record - 8;
    EXPECT_EQ(m_joystick->GetDeviceInfo(&record), DIERR_INVALIDPARAM);
    DIDEVCAPS capabilities{};
    capabilities.dwSize = sizeof capabilities;
    ASSERT_EQ(m_joystick->GetCapabilities(&capabilities), DI_OK);
    EXPECT_EQ(capabilities.dwFlags, DIDC_ATTACHED);
    EXPECT_EQ(capabilities.dwAxes, 6u);
    EXPECT_EQ(capabilities.dwButtons, 15u);
    // A record that says it is smaller than the capabilities is not written.
    DIDEVCAPS small{};
    small.dwSize = sizeof small - 4;
    EXPECT_EQ(m_joystick->GetCapabilities(&small), DIERR_INVALIDPARAM);
    EXPECT_EQ(small.dwAxes, 0u);
    EXPECT_EQ(m_joystick->GetCapabilities(nullptr), DIERR_INVALIDPARAM);
}

TEST_F(JoystickDeviceTest, AControllerThatGoesAwayLeavesTheJoystickAcquiredWithoutAxes)
{
    m_pad->SetButton(SDL_CONTROLLER_BUTTON_X, true);
    Pump();
    // One changed button and six axes make seven records. This read also uses up the press, so
    // that only the release is left to report later.
    ASSERT_EQ(Read(10).size(), 7u);
    // Detach may run twice: the pad's destructor calls it again in TearDown and finds nothing left
    // to close.
    m_pad->Detach();
    EXPECT_EQ(m_joystick->Poll(), DI_OK);
    // The released button is the only change, and no axis is reported.
    EXPECT_EQ(Read(10), (std::vector<Record>{{50, 0}}));
    m_joystick->Unacquire();
    // Losing the controller does not end an acquisition that already holds, but once given up it
    // cannot be taken again.
    EXPECT_EQ(m_joystick->Acquire(), DIERR_NOTINITIALIZED);
    DIDEVCAPS capabilities{};
    capabilities.dwSize = sizeof capabilities;
    ASSERT_EQ(m_joystick->GetCapabilities(&capabilities), DI_OK);
    // The capabilities can still be read, only without the attached flag.
    EXPECT_EQ(capabilities.dwFlags, 0u);
}

} // namespace
