// The controller manager over virtual SDL controllers: the kind of the
// connected controller, the changed flag, one slot per controller, and a
// joystick that becomes a controller once SDL has a mapping for it.
#include "platform/dinput/GameControllers.h"

#include <gtest/gtest.h>

#include <string>

#include "InputTestSupport.h"
#include "platform/DeviceServices.h"
#include "platform/dinput/IDirectInput_Mac.h"

namespace {

using namespace Zel::Test;

int OpenSlots()
{
    int open = 0;
    for (std::size_t slot = 0; slot < kMaxGameControllers; ++slot) {
        if (Zel::GetGameControllerInSlot(slot))
            ++open;
    }
    return open;
}

BOOL CountControllers(const DIDEVICEINSTANCEA*, void* context)
{
    ++*static_cast<int*>(context);
    return DIENUM_CONTINUE;
}

int ListedControllers()
{
    IDirectInput_Mac input;
    int count = 0;
    input.EnumDevices(DI8DEVCLASS_GAMECTRL, &CountControllers, &count, DIEDFL_ATTACHEDONLY);
    return count;
}

class GameControllersTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartInputPlatform();
        GameControllerStart();
        ControllersChangedFlag = 0;
    }
};

TEST_F(GameControllersTest, TheKindFollowsTheLastControllerAndEveryChangeIsFlagged)
{
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerNone);
    auto extended = std::make_unique<VirtualGamepad>("Two Stick Pad");
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerExtended);
    EXPECT_EQ(ControllersChangedFlag, 1);
    EXPECT_TRUE(Zel::IsGameControllerConnected());

    ControllersChangedFlag = 0;
    auto basic = std::make_unique<VirtualGamepad>("One Stick Pad", 2);
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerBasic);
    EXPECT_EQ(OpenSlots(), 2);
    EXPECT_EQ(ControllersChangedFlag, 1);

    basic.reset();
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerExtended);
    ControllersChangedFlag = 0;
    extended.reset();
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerNone);
    EXPECT_EQ(ControllersChangedFlag, 1);
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(GameControllersTest, AControllerAddedAgainKeepsItsOneSlot)
{
    VirtualGamepad pad("Repeated Pad");
    ASSERT_EQ(OpenSlots(), 1);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = pad.GetDeviceIndex();
    SDL_PushEvent(&added);
    Pump();
    EXPECT_EQ(OpenSlots(), 1);
}

TEST_F(GameControllersTest, AJoystickBecomesAControllerWithAMapping)
{
    // SDL keeps mappings for the whole run, and a name's first letters make
    // the identifier: each run of the test needs a joystick of its own.
    static int run = 0;
    const std::string name = std::to_string(++run) + " Plain Stick";
    VirtualGamepad stick(name.c_str(), 4, SDL_JOYSTICK_TYPE_UNKNOWN);
    EXPECT_EQ(OpenSlots(), 0);
    EXPECT_EQ(ListedControllers(), 0);

    // Mappings name the joystick without the checksum SDL keeps in the
    // identifier's third and fourth bytes.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(stick.GetDeviceIndex()), guid, sizeof guid);
    std::string mapping(guid);
    mapping.replace(4, 4, "0000");
    mapping += "," + name + ",a:b0,b:b1,x:b2,y:b3,start:b6,leftx:a0,lefty:a1,rightx:a2,righty:a3";
    ASSERT_EQ(SDL_GameControllerAddMapping(mapping.c_str()), 1) << SDL_GetError();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = stick.GetDeviceIndex();
    SDL_PushEvent(&added);
    Pump();
    EXPECT_EQ(OpenSlots(), 1);
    EXPECT_EQ(ListedControllers(), 1);
    EXPECT_EQ(Zel::GetGameControllerType(), Zel::kGameControllerExtended);
}

} // namespace
