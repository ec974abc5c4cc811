// The DirectInput mouse fed by SDL events through the pump: queued records
// and their sequence numbers, the 128-record cap, the summary state, the
// caller's record size, the cooperative levels, the foreground rule and the
// localised button names.
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "InputTestSupport.h"
#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/dinput/DataFormats.h"

namespace {

using namespace Zel::Test;

constexpr DWORD kRecordSize = sizeof(DIDEVICEOBJECTDATA);
constexpr DWORD kPressed = 0x80;

struct Record {
    DWORD offset;
    // Signed, unlike dwData, so that a movement of -3 compares as -3 and not as 4294967293.
    LONG data;
    bool operator==(const Record&) const = default;
};

// Unlike a bare device, the mouse is already acquired when a test body starts, so events pumped
// there are queued at once.
class MouseDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartInputPlatform();
        ASSERT_NO_FATAL_FAILURE(CreateInputDevice(GUID_SysMouse, c_dfDIMouse, m_input, m_mouse));
        ASSERT_EQ(m_mouse->Acquire(), DI_OK);
    }

    void TearDown() override
    {
        // Leaves no button held for the next test.
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        Pump();
        m_mouse->Release();
        m_input->Release();
    }

    // Reads up to count records; result receives the call's result.
    std::vector<Record> Read(DWORD count, HRESULT* result = nullptr,
                             std::vector<DWORD>* sequences = nullptr)
    {
        std::vector<DIDEVICEOBJECTDATA> records(count);
        // count is the capacity going in and the number of records delivered coming out; the loop
        // below relies on the second meaning. Flags of 0 remove the records from the queue.
        const HRESULT read = m_mouse->GetDeviceData(kRecordSize, records.data(), &count, 0);
        if (result)
            *result = read;
        std::vector<Record> out;
        for (DWORD i = 0; i < count; ++i) {
            // The sequence numbers are appended without clearing the vector, so a test can collect
            // those of several calls in one list.
            out.push_back({records[i].dwOfs, static_cast<LONG>(records[i].dwData)});
            if (sequences)
                sequences->push_back(records[i].dwSequence);
        }
        return out;
    }

    // Reading has a side effect: the X and Y sums start again from zero afterwards, so a test that
    // needs several fields should keep the returned copy.
    DIMOUSESTATE ReadState()
    {
        DIMOUSESTATE state{};
        EXPECT_EQ(m_mouse->GetDeviceState(sizeof state, &state), DI_OK);
        return state;
    }

    IDirectInputA* m_input = nullptr;
    IDirectInputDeviceA* m_mouse = nullptr;
};

TEST_F(MouseDeviceTest, ADragQueuesButtonAndMovementRecordsAndSumsTheState)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMouseMotion(5, -3);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // Without a held button, motion is dropped.
    PushMouseMotion(7, 7);
    Pump();

    HRESULT result = 0;
    // One motion event becomes two records, X at offset 0 and Y at offset 4, between the press and
    // the release at offset 12. The motion of (7, 7) arrives with no button down and leaves no
    // trace: lX below is 5, not 12.
    EXPECT_EQ(Read(10, &result),
              (std::vector<Record>{{12, kPressed}, {0, 5}, {4, -3}, {12, 0}}));
    EXPECT_EQ(result, DI_OK);

    const DIMOUSESTATE state = ReadState();
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -3);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[0], 0);
    // The movement is relative to the previous read, so with no event in between both axes are 0.
    const DIMOUSESTATE again = ReadState();
    EXPECT_EQ(again.lX, 0);
    EXPECT_EQ(again.lY, 0);
}

TEST_F(MouseDeviceTest, ButtonsMapToTheirOffsets)
{
    struct Case {
        Uint8 sdlButton;
        std::vector<Record> expected;
    };
    // Offsets start at 12 and follow DirectInput's button order. SDL numbers middle 2 and right 3,
    // so these two swap: right is 13 and middle 14. SDL button 8 is the eighth and last, 12 + 7 =
    // 19; button 9 has no offset and queues nothing.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, {{12, kPressed}}},
        {SDL_BUTTON_RIGHT, {{13, kPressed}}},
        {SDL_BUTTON_MIDDLE, {{14, kPressed}}},
        {SDL_BUTTON_X1, {{15, kPressed}}},
        {8, {{19, kPressed}}},
        {9, {}},
    };
    for (const Case& test : cases) {
        PushMouseButton(SDL_MOUSEBUTTONDOWN, test.sdlButton);
        Pump();
        // The read empties the queue, so the next case sees only its own record.
        EXPECT_EQ(Read(10), test.expected) << static_cast<int>(test.sdlButton);
    }
    // The larger structure has room for eight buttons. None of the cases sent a release, so
    // buttons 1 to 4 and 8 are still down, which sets bytes 0 to 3 and 7.
    DIMOUSESTATE2 state{};
    EXPECT_EQ(m_mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(std::vector<BYTE>(state.rgbButtons, state.rgbButtons + 8),
              (std::vector<BYTE>{kPressed, kPressed, kPressed, kPressed, 0, 0, 0, kPressed}));
}

TEST_F(MouseDeviceTest, TheQueueKeepsTheNewest128RecordsAndReadsThemInTurns)
{
    // The amounts 1 to 200 identify the records. With room for 128, the oldest 72 are lost and the
    // queue starts at 73.
    for (int i = 0; i < 200; ++i)
        PushMouseWheel(0, i + 1);
    Pump();
    HRESULT result = 0;
    std::vector<DWORD> sequences;
    const auto first = Read(100, &result, &sequences);
    ASSERT_EQ(first.size(), 100u);
    // The overflow is reported by the first read after the loss. That read takes 73 to 172, and
    // the second takes the remaining 28, 173 to 200, and returns DI_OK.
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    EXPECT_EQ(first.front(), (Record{8, 73}));
    const auto rest = Read(100, &result, &sequences);
    ASSERT_EQ(rest.size(), 28u);
    EXPECT_EQ(result, DI_OK);
    EXPECT_EQ(rest.back(), (Record{8, 200}));
    // One sequence number per call, the next call's one higher.
    EXPECT_EQ(sequences.front() + 1, sequences.back());
    // The vector holds 128 numbers, 100 from the first call followed by 28 from the second;
    // exactly 100 equal to the first shows that the number changes between calls and not within
    // one.
    EXPECT_EQ(std::count(sequences.begin(), sequences.end(), sequences.front()), 100);
    EXPECT_EQ(Read(10).size(), 0u);
}

TEST_F(MouseDeviceTest, TheWheelKeepsItsLastAmount)
{
    PushMouseWheel(0, 1);
    PushMouseWheel(0, 1);
    Pump();
    // Two steps of 1 give 1, not 2: the wheel is not summed as X and Y are. It also needs no
    // button held.
    EXPECT_EQ(ReadState().lZ, 1);
}

TEST_F(MouseDeviceTest, StateSizesDecideTheButtonsCopied)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMouseMotion(4, 0);
    Pump();
    BYTE state[24];
    // The fill makes bytes that the call leaves alone show up as 0xAA.
    std::memset(state, 0xAA, sizeof state);
    ASSERT_EQ(m_mouse->GetDeviceState(sizeof state, state), DI_OK);
    LONG x = 0;
    std::memcpy(&x, state, sizeof x);
    EXPECT_EQ(x, 4);
    // The three axes take the first 12 bytes. The left button is down, yet byte 12 is 0: at this
    // size of 24 bytes the rest is cleared and no button is copied.
    for (std::size_t i = 12; i < sizeof state; ++i)
        EXPECT_EQ(state[i], 0) << i;
    // Room for the axes alone is refused.
    EXPECT_EQ(m_mouse->GetDeviceState(12, state), DIERR_INVALIDPARAM);
}

TEST_F(MouseDeviceTest, BufferedReadsHonourTheCallersRecordSize)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Pump();
    constexpr DWORD kWideRecord = 32;
    std::vector<std::byte> records(kWideRecord * 2, std::byte{0xAA});
    DWORD count = 2;
    DWORD small = 1;
    // Neither of the two refused calls, the record size of 16 and the missing count, may take
    // anything off the queue: the read after them still has to deliver both records.
    EXPECT_EQ(m_mouse->GetDeviceData(16, reinterpret_cast<DIDEVICEOBJECTDATA*>(records.data()),
                                     &small, 0),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(m_mouse->GetDeviceData(kRecordSize, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
    ASSERT_EQ(m_mouse->GetDeviceData(kWideRecord,
                                     reinterpret_cast<DIDEVICEOBJECTDATA*>(records.data()), &count,
                                     0),
              DI_OK);
    ASSERT_EQ(count, 2u);
    DIDEVICEOBJECTDATA second{};
    // With a stride of 32 the second record begins at byte 32, whatever the size of the structure
    // itself. It is the release, so its data is 0.
    std::memcpy(&second, records.data() + kWideRecord, sizeof second);
    EXPECT_EQ(second.dwOfs, 12u);
    EXPECT_EQ(second.dwData, 0u);
    // The stride's padding is zeroed, not left as it was.
    EXPECT_EQ(records[kRecordSize], std::byte{0});
}

TEST_F(MouseDeviceTest, CooperativeLevelsNeedOneOfEachPair)
{
    struct Case {
        DWORD flags;
        HRESULT expected;
    };
    // Exactly one of exclusive and nonexclusive must be given, and exactly one of foreground and
    // background. The third row has nothing from the second pair, the fourth has both of the
    // first, the fifth both of the second. A null window is accepted.
    const Case cases[] = {
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
    };
    for (const Case& test : cases)
        EXPECT_EQ(m_mouse->SetCooperativeLevel(nullptr, test.flags), test.expected) << test.flags;
    // A mouse takes no keyboard data format.
    EXPECT_EQ(m_mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
}

TEST_F(MouseDeviceTest, AForegroundMouseLetsGoWhileTheApplicationIsInactive)
{
    // The level is changed on a device that SetUp has already acquired, and the foreground rule
    // applies to it from then on.
    ASSERT_EQ(m_mouse->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    SetApplicationFocus(false);
    ASSERT_TRUE(Zel::IsApplicationInactive());
    DIMOUSESTATE state{};
    EXPECT_EQ(m_mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(m_mouse->Acquire(), DIERR_NOTACQUIRED);
    // Poll is not in the base interface, so the pointer is cast down to the interface that
    // declares it; this relies on the device object implementing that one.
    EXPECT_EQ(static_cast<IDirectInputDevice7A*>(m_mouse)->Poll(), DIERR_NOTACQUIRED);
    SetApplicationFocus(true);
    // While the application was inactive Acquire itself failed; with the focus back it succeeds,
    // and the state can be read again.
    EXPECT_EQ(m_mouse->Acquire(), DI_OK);
    EXPECT_EQ(m_mouse->GetDeviceState(sizeof state, &state), DI_OK);
}

TEST_F(MouseDeviceTest, ButtonNamesComeFromTheStringTables)
{
    const auto folder = std::filesystem::path(std::getenv("HOME")) / "mouse-names";
    std::filesystem::create_directories(folder);
    // The entries are looked up by button: offset 12 uses "Primary Button" and offset 19 uses
    // "Button 8".
    std::ofstream(folder / "mousenames.strings") << "Primary Button = Left\nButton 8 = Eighth\n";
    const std::string previous = Zel::GetBundleResourceFolder();
    Zel::SetBundleResourceFolder(folder.string());
    Zel::ForgetLoadedStringTables();
    Zel::RegisterStringTable("MouseNames");

    struct Case {
        DWORD offset;
        DWORD how;
        HRESULT expected;
        // Null means that the call must leave the caller's name as it was.
        const char* name;
    };
    // Offset 13 is a button without an entry in the file, so it succeeds with an empty name.
    // Offset 20 lies past the eight buttons at 12 to 19, and only addressing by offset is
    // supported.
    const Case cases[] = {
        {12, DIPH_BYOFFSET, DI_OK, "Left"},
        {19, DIPH_BYOFFSET, DI_OK, "Eighth"},
        {13, DIPH_BYOFFSET, DI_OK, ""},
        {20, DIPH_BYOFFSET, E_NOTIMPL, nullptr},
        {12, DIPH_DEVICE, E_NOTIMPL, nullptr},
    };
    for (const Case& test : cases) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof object;
        std::strcpy(object.tszName, "unchanged");
        EXPECT_EQ(m_mouse->GetObjectInfo(&object, test.offset, test.how), test.expected);
        EXPECT_STREQ(object.tszName, test.name ? test.name : "unchanged");
    }
    DIDEVICEOBJECTINSTANCEA shortObject{};
    // Smaller than the structure, whose name field alone is longer than 100 bytes. The offset and
    // the addressing mode are valid, so the size is what gets refused.
    shortObject.dwSize = 100;
    EXPECT_EQ(m_mouse->GetObjectInfo(&shortObject, 12, DIPH_BYOFFSET), DIERR_INVALIDPARAM);

    // As the resource folder is shared with later tests, it is restored and the tables read from
    // the temporary one are dropped.
    Zel::SetBundleResourceFolder(previous);
    Zel::ForgetLoadedStringTables();
}

} // namespace
