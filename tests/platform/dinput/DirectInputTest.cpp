// The DirectInput factory and object: which identifiers make which form, the
// shared mouse and keyboard, joystick identifiers, the enumeration order and
// its stops, and the wide forms in front of the narrow ones.
#include "platform/dinput/DirectInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"
#include "platform/dinput/IDirectInputW_Mac.h"
#include "platform/dinput/IDirectInput_Mac.h"

namespace {

using namespace Zel::Test;

// The names are copied into strings, so the entries stay readable after EnumDevices has returned,
// however long the record passed to the callback lives.
struct Enumerated {
    GUID instance;
    DWORD type;
    std::string instanceName;
    std::string productName;
};

struct Enumeration {
    std::vector<Enumerated> entries;
    // The callback answers DIENUM_STOP for this entry (counted from 0).
    int stopAt = -1;
};

// The context must point to an Enumeration, because the cast from void* checks nothing. Enumerate
// passes its local one.
BOOL Collect(const DIDEVICEINSTANCEA* instance, void* context)
{
    auto* enumeration = static_cast<Enumeration*>(context);
    enumeration->entries.push_back({instance->guidInstance, instance->dwDevType,
                                    instance->tszInstanceName, instance->tszProductName});
    // The entry is stored before this test, so the newest index is size - 1 and the entry that
    // stops the enumeration is still kept. With stopAt 0 the first call compares 1 - 1 with 0 and
    // stops, leaving one entry. The default of -1 never matches, since the size is at least 1
    // here.
    return static_cast<int>(enumeration->entries.size()) - 1 == enumeration->stopAt
               ? DIENUM_STOP
               : DIENUM_CONTINUE;
}

// Here the context is the bare vector of names, not an Enumeration, and the callback never stops
// the enumeration.
BOOL CollectWide(const DIDEVICEINSTANCEW* instance, void* context)
{
    static_cast<std::vector<std::wstring>*>(context)->push_back(instance->tszInstanceName);
    return DIENUM_CONTINUE;
}

class DirectInputTest : public testing::Test {
protected:
    void SetUp() override { StartInputPlatform(); }
    // The object is shared through a global getter, so a reference left over by one test would be
    // handed to the next. Each test therefore has to release all it took, and this check names the
    // test that did not.
    void TearDown() override { EXPECT_EQ(Zel::GetDirectInputObject(), nullptr); }

    // Each call takes one reference that the caller must release. The check is an EXPECT because
    // gtest's ASSERT macros return without a value and cannot be used in a function that returns
    // one; after a failure the result may be null.
    static IDirectInputA* MakeNarrow()
    {
        void* object = nullptr;
        EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object,
                                     nullptr),
                  DI_OK);
        return static_cast<IDirectInputA*>(object);
    }

    static std::vector<Enumerated> Enumerate(IDirectInputA& input, DWORD deviceClass,
                                             int stopAt = -1)
    {
        Enumeration enumeration;
        enumeration.stopAt = stopAt;
        // The call has to answer DI_OK for a stopped enumeration too, since the tests also come
        // through here with a stopAt of 0.
        EXPECT_EQ(input.EnumDevices(deviceClass, &Collect, &enumeration, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        return enumeration.entries;
    }
};

TEST_F(DirectInputTest, TheFactoryMakesOneObjectAndHandsItOutAgain)
{
    // The variable starts out holding its own address, a value that is neither null nor an
    // interface. The comparison after the refused call then shows that the output was left alone,
    // not even cleared.
    void* object = &object;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IUnknown, &object, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(object, &object);

    IDirectInputA* narrow = MakeNarrow();
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(Zel::GetDirectInputObject(), narrow);
    void* again = nullptr;
    // Asking again adds a reference to the same object instead of making a second one.
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &again,
                                 nullptr),
              DI_OK);
    EXPECT_EQ(again, narrow);
    // The narrow object has no wide interface to hand out: a wide caller
    // would read its enumeration's narrow records as wide ones.
    void* wide = &wide;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, &wide,
                                 nullptr),
              E_NOTIMPL);
    EXPECT_EQ(wide, &wide);
    EXPECT_EQ(narrow->QueryInterface(IID_IDirectInputW, &wide), E_NOTIMPL);
    EXPECT_EQ(wide, &wide);
    // Two references are out, one from MakeNarrow and one from the second request. The counts of 1
    // and then 0 also show that the three refused requests added none.
    EXPECT_EQ(narrow->Release(), 1u);
    EXPECT_EQ(narrow->Release(), 0u);
    EXPECT_EQ(Zel::GetDirectInputObject(), nullptr);
}

TEST_F(DirectInputTest, MouseAndKeyboardAreSharedUntilTheirLastRelease)
{
    IDirectInputA* input = MakeNarrow();
    for (const GUID* device : {&GUID_SysMouse, &GUID_SysKeyboard}) {
        IDirectInputDeviceA* first = nullptr;
        IDirectInputDeviceA* second = nullptr;
        ASSERT_EQ(input->CreateDevice(*device, &first, nullptr), DI_OK);
        ASSERT_EQ(input->CreateDevice(*device, &second, nullptr), DI_OK);
        EXPECT_EQ(first, second);
        // Both pointers name one device that counts a reference for each CreateDevice call, so the
        // first release leaves 1 and the second ends it.
        EXPECT_EQ(second->Release(), 1u);
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_EQ(Zel::GetCurrentMouse(), nullptr);
        EXPECT_EQ(Zel::GetCurrentKeyboard(), nullptr);
        // A device can be made again after the last release. Its address is not compared with the
        // old one, because the allocator may hand out the same memory again.
        IDirectInputDeviceA* fresh = nullptr;
        ASSERT_EQ(input->CreateDevice(*device, &fresh, nullptr), DI_OK);
        fresh->Release();
    }
    input->Release();
}

TEST_F(DirectInputTest, DevicesOutliveTheObjectThatMadeThem)
{
    IDirectInputA* input = MakeNarrow();
    IDirectInputDeviceA* mouse = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    // This drops the only reference to the object while the mouse is still held. The mouse must
    // stay the current one until its own release brings its count to 0.
    input->Release();
    EXPECT_EQ(Zel::GetCurrentMouse(), mouse);
    EXPECT_EQ(mouse->Release(), 0u);
}

TEST_F(DirectInputTest, JoystickIdentifiersNeedAnOpenableController)
{
    VirtualGamepad pad("Identifier Pad");
    IDirectInputA* input = MakeNarrow();
    const auto index = static_cast<std::uint8_t>(pad.GetDeviceIndex());
    struct Case {
        GUID identifier;
        HRESULT expected;
    };
    // Only the identifier built from the index of an attached controller opens a device. The
    // general joystick identifier is refused even though a pad is present, and so is the index
    // after the pad's, which no controller holds. GUID_XAxis names an axis, not a device.
    const Case cases[] = {
        {GUID_Joystick, DIERR_DEVICENOTREG},
        {Zel::JoystickInstanceGuid(index), DI_OK},
        {Zel::JoystickInstanceGuid(static_cast<std::uint8_t>(index + 1)), DIERR_DEVICENOTREG},
        {GUID_XAxis, DIERR_DEVICENOTREG},
    };
    for (const Case& test : cases) {
        IDirectInputDeviceA* device = nullptr;
        EXPECT_EQ(input->CreateDevice(test.identifier, &device, nullptr), test.expected);
        // A refused request must leave the pointer null, which the release below relies on.
        EXPECT_EQ(device != nullptr, test.expected == DI_OK);
        if (device)
            device->Release();
    }
    input->Release();
}

TEST_F(DirectInputTest, EnumerationListsControllersThenMouseThenKeyboard)
{
    IDirectInputA* input = MakeNarrow();
    // No virtual pad exists yet, so just the mouse and the keyboard are listed. The count of two
    // holds only while no real controller is attached to the machine.
    const auto plain = Enumerate(*input, DI8DEVCLASS_ALL);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].instance, GUID_SysMouse);
    EXPECT_EQ(plain[0].type, DI8DEVTYPE_MOUSE);
    EXPECT_EQ(plain[0].instanceName, "Mouse 1");
    EXPECT_EQ(plain[1].instance, GUID_SysKeyboard);
    EXPECT_EQ(plain[1].productName, "Keyboard");
    EXPECT_TRUE(Enumerate(*input, DI8DEVCLASS_GAMECTRL).empty());
    // A mouse that stops the enumeration hides the keyboard.
    EXPECT_EQ(Enumerate(*input, DI8DEVCLASS_ALL, 0).size(), 1u);

    // The pads arrive after the object was made and after it has already enumerated, so the next
    // calls show that the list is built afresh each time.
    VirtualGamepad first("First Pad");
    VirtualGamepad second("Second Pad");
    const auto controllers = Enumerate(*input, DI8DEVCLASS_GAMECTRL);
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(controllers[1].instance,
              Zel::JoystickInstanceGuid(static_cast<std::uint8_t>(second.GetDeviceIndex())));
    EXPECT_EQ(controllers[1].type, DI8DEVTYPE_JOYSTICK);
    // The name counts from one: a pad at device index 1 is listed as "Joystick 2".
    EXPECT_EQ(controllers[1].instanceName,
              "Joystick " + std::to_string(second.GetDeviceIndex() + 1));
    EXPECT_EQ(controllers[1].productName, "Second Pad");

    struct Case {
        DWORD deviceClass;
        int stopAt;
        std::vector<DWORD> types;
    };
    // Each row gives a class, the entry to stop at and the device types expected in order.
    // Stopping at entry 0 of the full list must hide the second joystick and also the mouse and
    // keyboard, so a stop ends the whole enumeration and not just the controllers.
    const Case cases[] = {
        {DI8DEVCLASS_ALL, -1,
         {DI8DEVTYPE_JOYSTICK, DI8DEVTYPE_JOYSTICK, DI8DEVTYPE_MOUSE, DI8DEVTYPE_KEYBOARD}},
        {DI8DEVCLASS_ALL, 0, {DI8DEVTYPE_JOYSTICK}},
        {DI8DEVCLASS_POINTER, -1, {DI8DEVTYPE_MOUSE}},
        {DI8DEVCLASS_KEYBOARD, -1, {DI8DEVTYPE_KEYBOARD}},
    };
    for (const Case& test : cases) {
        std::vector<DWORD> types;
        for (const Enumerated& entry : Enumerate(*input, test.deviceClass, test.stopAt))
            types.push_back(entry.type);
        // The class and the stop index are printed to tell which row failed.
        EXPECT_EQ(types, test.types) << test.deviceClass << " " << test.stopAt;
    }
    input->Release();
}

TEST_F(DirectInputTest, TheWideFormsStandInFrontOfNarrowOnes)
{
    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, &object,
                                 nullptr),
              DI_OK);
    auto* wide = static_cast<IDirectInputW*>(object);
    // Asked for again, the object comes out in the form asked for.
    void* again = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInputW, &again, nullptr),
              DI_OK);
    EXPECT_EQ(again, object);
    // While a wide form exists the factory serves both kinds of request, unlike the narrow object
    // of the first test, which refuses wide ones.
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &again,
                                 nullptr),
              DI_OK);
    auto* narrowObject = static_cast<IDirectInputA*>(again);
    EXPECT_EQ(narrowObject, static_cast<IDirectInputA*>(Zel::GetDirectInputObject()));
    // Either interface answers a wide request with the wide one.
    ASSERT_EQ(narrowObject->QueryInterface(IID_IDirectInput8W, &again), DI_OK);
    EXPECT_EQ(again, object);
    // Both interfaces share one count. Three factory calls and one QueryInterface made four
    // references, so the releases give 3, 2 and 1, whichever interface they go through. The last
    // reference keeps the wide object usable below.
    EXPECT_EQ(wide->Release(), 3u);
    EXPECT_EQ(wide->Release(), 2u);
    EXPECT_EQ(narrowObject->Release(), 1u);

    std::vector<std::wstring> names;
    EXPECT_EQ(wide->EnumDevices(DI8DEVCLASS_ALL, &CollectWide, &names, 0), DI_OK);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Mouse 1", L"Keyboard 1"}));

    IDirectInputDeviceW* mouse = nullptr;
    ASSERT_EQ(wide->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    DIDEVICEINSTANCEW wideRecord{};
    // The record announces the size of the narrow form, and the wide device must refuse it.
    wideRecord.dwSize = sizeof(DIDEVICEINSTANCEA);
    EXPECT_EQ(mouse->GetDeviceInfo(&wideRecord), E_NOTIMPL);

    void* narrowInterface = nullptr;
    // QueryInterface adds a reference to the mouse, so two are out until the releases at the end
    // give 1 and 0.
    ASSERT_EQ(mouse->QueryInterface(IID_IDirectInputDevice8A, &narrowInterface), DI_OK);
    auto* narrow = static_cast<IDirectInputDevice7A*>(narrowInterface);
    // The device known to the rest of the platform as the current mouse is the narrow one behind
    // the wide form.
    EXPECT_EQ(narrow, static_cast<IDirectInputDevice7A*>(Zel::GetCurrentMouse()));
    DIDEVICEINSTANCEA record{};
    record.dwSize = sizeof record;
    EXPECT_EQ(narrow->GetDeviceInfo(&record), DI_OK);
    EXPECT_STREQ(record.tszProductName, "Mouse");
    EXPECT_EQ(narrow->Release(), 1u);
    EXPECT_EQ(mouse->Release(), 0u);
    EXPECT_EQ(Zel::GetCurrentMouse(), nullptr);
    EXPECT_EQ(wide->Release(), 0u);
}

TEST_F(DirectInputTest, AWideObjectRefusesASharedDeviceWithoutAWideForm)
{
    IDirectInputA* narrowObject = MakeNarrow();
    IDirectInputDeviceA* keyboard = nullptr;
    ASSERT_EQ(narrowObject->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    // The narrow object has to go first, because while it lives the factory refuses a wide request
    // with E_NOTIMPL. The keyboard outlives it and so is still the shared one when the wide object
    // asks.
    narrowObject->Release();

    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInputW, &object, nullptr),
              DI_OK);
    auto* wide = static_cast<IDirectInputW*>(object);
    IDirectInputDeviceW* wideKeyboard = nullptr;
    EXPECT_EQ(wide->CreateDevice(GUID_SysKeyboard, &wideKeyboard, nullptr), E_NOTIMPL);
    EXPECT_EQ(wideKeyboard, nullptr);
    // The count falls straight to 0, so the refused request left no reference on the keyboard.
    EXPECT_EQ(keyboard->Release(), 0u);
    wide->Release();
}

} // namespace
