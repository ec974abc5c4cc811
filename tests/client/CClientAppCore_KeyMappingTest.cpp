// The client's key mapping as the session loads it: the client's fixed
// events in their classes, the screenshot key only when the options allow
// it, the "keymap" table's actions in the talk table's language, the same
// descriptors kept by a second load, and the keys raising their events on
// the input object a display change makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "ClientFolderFixture.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/KeymapTable.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDescDetailed.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/InputControls.h"
#include "platform/dinput/InputTestSupport.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\clientkeys";
constexpr int kClassCount = 6;
constexpr std::int32_t kCapsLockControl = 89;
constexpr std::int32_t kPrintScreenControl = 38;

class CClientAppCoreKeyMappingTest : public Zel::Test::ClientFolderFixture {
protected:
    CClientAppCoreKeyMappingTest() : ClientFolderFixture(kFolder) {}

    void SetUp() override
    {
        ClientFolderFixture::SetUp();
        Zel::Test::StartInputPlatform();
        std::filesystem::remove(Zel::Test::DevicePath(kSettingsFileName));
        Write("override/keymap.2da", DataTools::BuildTextTwoDA(DataTools::KeymapTable()));
    }

    void TearDown() override
    {
        if (m_started)
            m_client.Shutdown();
        SetExoInput(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::filesystem::remove(Zel::Test::DevicePath(kSettingsFileName));
        ClientFolderFixture::TearDown();
    }

    void WriteTalkTable(std::uint32_t language) const
    {
        DataTools::TlkFileSpec spec;
        spec.languageId = language;
        spec.entries.push_back({.text = "Unknown"});
        Write("dialog.tlk", DataTools::BuildTlk(spec));
    }

    // Start-up, an input object as the display makes it, then the session.
    void StartSession()
    {
        ASSERT_EQ(m_client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
        m_started = true;
        MakeInput();
        m_client.CreateSessionObjects();
    }

    static void MakeInput()
    {
        SetExoInput(nullptr);
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        GetExoInput()->SetAcquired(true);
    }

    static std::vector<int> ClassesOf(std::int32_t event)
    {
        std::vector<int> classes;
        for (int inputClass = 0; inputClass < kClassCount; ++inputClass) {
            if (GetExoInput()->GetEventDesc(event, inputClass) != nullptr)
                classes.push_back(inputClass);
        }
        return classes;
    }

    static const CExoInputEventDesc* Desc(std::int32_t event)
    {
        return GetExoInput()->GetEventDesc(event, -1);
    }

    CClientExoApp m_client;
    bool m_started = false;
};

TEST_F(CClientAppCoreKeyMappingTest, TheSessionBindsTheFixedEventsThenTheTablesActions)
{
    StartSession();
    struct Case {
        std::int32_t event;
        std::int32_t kind;
        int device;
        std::int32_t control;
        std::vector<int> classes;
    };
    const Case cases[] = {
        // Caps Lock: free look and the GUI's, not in the mini-game or a movie.
        {188, kInputEventButton, kInputDeviceKeyboard, kCapsLockControl, {0, 2, 3, 4}},
        {181, kInputEventButton, kInputDeviceKeyboard, 6, {2, 3, 4}},
        {40, kInputEventButton, kInputDeviceFirstJoystick, 117, {2, 3}},
        {54, kInputEventButton, kInputDeviceFirstJoystick, 126, {2, 3}},
        {7, kInputEventRelativeAxis, kInputDeviceFirstJoystick, 111, {0}},
        {4, kInputEventButton, kInputDeviceFirstJoystick, 111, {4}},
        {23, kInputEventRelativeAxis, kInputDeviceMouse, kMouseXControl, {1}},
        {65, kInputEventRelativeAxis, kInputDeviceMouse, kMouseXControl, {0, 2, 3, 4}},
        {69, kInputEventButton, kInputDeviceMouse, kMouseMiddleButtonControl, {0, 2, 4}},
        // The table's: the inventory on I in the game and the GUI, the walk
        // key read as a value, forward as W minus S.
        {210, kInputEventButton, kInputDeviceKeyboard, 59, {0, 2}},
        {265, kInputEventValue, kInputDeviceKeyboard, 24, {0}},
        {281, kInputEventTwoButtonAxis, kInputDeviceKeyboard, 73, {0, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.event);
        const CExoInputEventDesc* desc = Desc(test.event);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->kind, test.kind);
        EXPECT_EQ(desc->device, test.device);
        EXPECT_EQ(desc->control, test.control);
        EXPECT_EQ(ClassesOf(test.event), test.classes);
    }
    const auto* forward = static_cast<const CExoInputeventDesc2ButtonAxis*>(Desc(281));
    EXPECT_EQ(forward->secondControl, 69);
    // The gamepad's stick reads its value unchanged.
    const auto* stick = static_cast<const CExoInputEventDescDetailed*>(Desc(7));
    EXPECT_EQ(stick->scaling, 1);
    EXPECT_FLOAT_EQ(stick->magnitude, 1.0f);
    // Disabled and unbound rows bind nothing; the defaults are the player's
    // settings from now on.
    EXPECT_EQ(Desc(202), nullptr);
    EXPECT_EQ(Desc(208), nullptr);
    EXPECT_EQ(Desc(284), nullptr);
    CExoText saved;
    ASSERT_TRUE(CExoSettingsFile().ReadEntry(saved, CExoText(kSettingsFileName),
                                             CExoText("Keymapping"), CExoText("Action210")));
    EXPECT_STREQ(saved.GetChars(), "59");
}

TEST_F(CClientAppCoreKeyMappingTest, TheScreenshotKeyNeedsTheOptionAndASecondLoadKeepsTheDescriptors)
{
    StartSession();
    EXPECT_EQ(Desc(80), nullptr) << "no screenshots by default";
    const CExoInputEventDesc* capsLock = Desc(188);
    const CExoInputEventDesc* inventory = Desc(210);
    const CExoInputEventDesc* steering = Desc(282);
    ASSERT_TRUE(capsLock && inventory && steering);

    m_client.GetOptions()->enableScreenShot = 1;
    m_client.LoadKeyMapping();
    ASSERT_NE(Desc(80), nullptr);
    EXPECT_EQ(Desc(80)->control, kPrintScreenControl);
    EXPECT_EQ(ClassesOf(80), (std::vector<int>{0, 2, 4}));
    // The same descriptors, filed into the same classes once each.
    EXPECT_EQ(Desc(188), capsLock);
    EXPECT_EQ(Desc(210), inventory);
    EXPECT_EQ(Desc(282), steering);
    EXPECT_EQ(ClassesOf(188), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(capsLock->classCount, 4);
    EXPECT_EQ(ClassesOf(210), (std::vector<int>{0, 2}));
    const auto* scaled = static_cast<const CExoInputEventDescDetailed*>(steering);
    ASSERT_TRUE(scaled->IsDetailed());
    EXPECT_FLOAT_EQ(scaled->magnitude, 0.8f);
    EXPECT_FLOAT_EQ(scaled->exponent, 2.0f);

    // Without the option again the key stays bound but is live nowhere.
    m_client.GetOptions()->enableScreenShot = 0;
    m_client.LoadKeyMapping();
    EXPECT_TRUE(ClassesOf(80).empty());
}

TEST_F(CClientAppCoreKeyMappingTest, TheTalkTablesLanguagePicksTheDefaultColumn)
{
    WriteTalkTable(3);
    StartSession();
    ASSERT_EQ(m_client.GetLanguage(), 3u);
    // Forward on the keypad's 8 and 2.
    const auto* forward = static_cast<const CExoInputeventDesc2ButtonAxis*>(Desc(281));
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->control, 18);
    EXPECT_EQ(forward->secondControl, 12);
}

TEST_F(CClientAppCoreKeyMappingTest, KeysRaiseTheirEventsOnTheInputADisplayChangeMakes)
{
    StartSession();
    ASSERT_TRUE(m_client.AreInputMappingsLoaded());
    // The display change replaces the input object and registers the
    // mappings on the new one.
    MakeInput();
    EXPECT_EQ(Desc(188), nullptr);
    m_client.RegisterInputMappings();

    Zel::Test::PushKey(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK);
    Zel::Test::PushKey(SDL_KEYDOWN, SDL_SCANCODE_I);
    Zel::Test::Pump();
    int count = 0;
    const CExoArray<CExoInputEventRecord> records = GetExoInput()->GetEvents(count, 2);
    std::vector<std::int32_t> events;
    for (int index = 0; index < records.GetCount(); ++index)
        events.push_back(records[index].descriptor->event);
    EXPECT_EQ(events, (std::vector<std::int32_t>{188, 210}));
}

} // namespace
