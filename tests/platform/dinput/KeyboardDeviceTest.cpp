// The DirectInput keyboard fed by SDL key events through the pump: the key
// state, the press and release records it queues while acquired, the
// foreground rule and the key-name property.
#include "platform/dinput/IDirectInputDeviceA_MacKeyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/dinput/DataFormats.h"

namespace {

using namespace Zel::Test;

// Also the stride of the writes: GetDeviceData steps through the buffer by this size, so the
// records land on consecutive vector elements.
constexpr DWORD kRecordSize = sizeof(DIDEVICEOBJECTDATA);
constexpr BYTE kPressed = 0x80;
// DirectInput codes of the keys used.
constexpr DWORD kKeyA = 30;
constexpr DWORD kKeyUp = 200;

struct Record {
    DWORD offset;
    DWORD data;
    bool operator==(const Record&) const = default;
};

// Hands each test a keyboard that exists but is not yet acquired, so a test can set the
// cooperative level first or choose when queueing starts.
class KeyboardDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartInputPlatform();
        // A fatal assertion inside the helper returns only from the helper; the macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(
            CreateInputDevice(GUID_SysKeyboard, c_dfDIKeyboard, m_input, m_keyboard));
    }

    void TearDown() override
    {
        m_keyboard->Release();
        m_input->Release();
    }

    // Takes up to 16 records off the queue. The flags of 0 remove what is read, so a second call
    // straight after finds nothing. A caller that expects a failure gets an empty vector.
    std::vector<Record> Read(HRESULT expected = DI_OK)
    {
        std::vector<DIDEVICEOBJECTDATA> records(16);
        DWORD count = static_cast<DWORD>(records.size());
        EXPECT_EQ(m_keyboard->GetDeviceData(kRecordSize, records.data(), &count, 0), expected);
        std::vector<Record> out;
        // count goes in as the capacity, 16, and comes out as the number of records delivered.
        // After an expected failure it need not describe records, hence the test of expected.
        for (DWORD i = 0; i < count && expected == DI_OK; ++i)
            out.push_back({records[i].dwOfs, records[i].dwData});
        return out;
    }

    BYTE KeyState(DWORD code)
    {
        // Indexed by DirectInput code, so code must be below 256.
        BYTE keys[256] = {};
        EXPECT_EQ(m_keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
        return keys[code];
    }

    IDirectInputA* m_input = nullptr;
    IDirectInputDeviceA* m_keyboard = nullptr;
};

TEST_F(KeyboardDeviceTest, AnAcquiredKeyboardQueuesPressesAndReleases)
{
    ASSERT_EQ(m_keyboard->Acquire(), DI_OK);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    // Auto-repeat changes nothing.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    Pump();
    EXPECT_EQ(KeyState(kKeyA), kPressed);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    Pump();
    EXPECT_EQ(KeyState(kKeyA), 0);
    EXPECT_EQ(KeyState(kKeyUp), kPressed);
    // Four key-downs and key-ups that count as changes would be four records; here A down, Up down
    // and A up make three, as the repeat queues none. They come in event order across both pumps,
    // and the state reads in between took nothing from the queue.
    EXPECT_EQ(Read(), (std::vector<Record>{{kKeyA, kPressed}, {kKeyUp, kPressed}, {kKeyA, 0}}));
    EXPECT_TRUE(Read().empty());
    // Up is still down here, so its release is pumped through before the test ends.
    PushKey(SDL_KEYUP, SDL_SCANCODE_UP);
    Pump();
}

TEST_F(KeyboardDeviceTest, KeysPressedWhileReleasedAreNotDeliveredLater)
{
    ASSERT_EQ(m_keyboard->Acquire(), DI_OK);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Pump();
    // The press of A is still queued, unread, at this point. The empty read after the next Acquire
    // shows that neither it nor the release made in between is kept.
    ASSERT_EQ(m_keyboard->Unacquire(), DI_OK);
    Read(DIERR_NOTACQUIRED);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    Pump();
    ASSERT_EQ(m_keyboard->Acquire(), DI_OK);
    EXPECT_TRUE(Read().empty());
    // The state follows the keys all the same.
    EXPECT_EQ(KeyState(kKeyA), 0);
}

TEST_F(KeyboardDeviceTest, AForegroundKeyboardLetsGoWhileTheApplicationIsInactive)
{
    ASSERT_EQ(m_keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DI_OK);
    ASSERT_EQ(m_keyboard->Acquire(), DI_OK);
    SetApplicationFocus(false);
    BYTE keys[256] = {};
    EXPECT_EQ(m_keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    SetApplicationFocus(true);
    ASSERT_EQ(m_keyboard->Acquire(), DI_OK);
    // The device is acquired again, so the refusal can only come from the size: 255 bytes instead
    // of 256.
    EXPECT_EQ(m_keyboard->GetDeviceState(sizeof keys - 1, keys), DIERR_INVALIDPARAM);
}

TEST_F(KeyboardDeviceTest, KeyNamesComeThroughTheKeyNameProperty)
{
    const auto folder = std::filesystem::path(std::getenv("HOME")) / "keyboard-names";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "keyboardnames.strings") << "ScanCode_30 = A\nScanCode_200 = Up Arrow\n";
    const std::string previous = Zel::GetBundleResourceFolder();
    Zel::SetBundleResourceFolder(folder.string());
    // The folder is changed first, then the loaded tables are dropped, so the registration below
    // cannot be answered from a table read out of the earlier folder.
    Zel::ForgetLoadedStringTables();
    Zel::RegisterStringTable("KeyboardNames");

    struct Case {
        // The predefined property identifiers are small integers standing in for GUID references,
        // so the table stores them as integers and PropertyGuid converts them at the call.
        std::uintptr_t property;
        DWORD size;
        DWORD how;
        DWORD code;
        HRESULT expected;
        std::wstring name;
    };
    // Code 99 has no line in the strings file, and the call still succeeds with an empty name. The
    // last three rows each break one condition: the addressing mode, the structure size, the
    // property.
    const Case cases[] = {
        {DIPROP_KEYNAME, sizeof(DIPROPSTRING), DIPH_BYOFFSET, kKeyA, DI_OK, L"A"},
        {DIPROP_KEYNAME, sizeof(DIPROPSTRING), DIPH_BYOFFSET, kKeyUp, DI_OK, L"Up Arrow"},
        {DIPROP_KEYNAME, sizeof(DIPROPSTRING), DIPH_BYOFFSET, 99, DI_OK, L""},
        {DIPROP_KEYNAME, sizeof(DIPROPSTRING), DIPH_DEVICE, kKeyA, DIERR_INVALIDPARAM, L"-"},
        {DIPROP_KEYNAME, sizeof(DIPROPDWORD), DIPH_BYOFFSET, kKeyA, DIERR_INVALIDPARAM, L"-"},
        {DIPROP_BUFFERSIZE, sizeof(DIPROPSTRING), DIPH_BYOFFSET, kKeyA, DIERR_INVALIDPARAM, L"-"},
    };
    for (const Case& test : cases) {
        DIPROPSTRING property{};
        property.diph.dwSize = test.size;
        property.diph.dwHeaderSize = sizeof property.diph;
        property.diph.dwObj = test.code;
        property.diph.dwHow = test.how;
        // A marker: a refused call must leave "-" in place, while the successful lookup of code 99
        // must overwrite it with an empty string.
        property.wsz[0] = L'-';
        EXPECT_EQ(m_keyboard->GetProperty(Zel::PropertyGuid(test.property), &property.diph),
                  test.expected);
        EXPECT_EQ(std::wstring(property.wsz), test.name) << test.code;
    }

    // The folder and the loaded tables outlive this test's device, so both are put back for the
    // tests that run after it.
    Zel::SetBundleResourceFolder(previous);
    Zel::ForgetLoadedStringTables();
}

} // namespace
