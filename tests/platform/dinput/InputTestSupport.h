// What the DirectInput and engine input tests share: SDL started once per
// program with the platform's three event routes (Win32 translation,
// DirectInput feed, controller manager), the DirectInput object and device
// each device test starts from, synthetic key, mouse and focus
// events pushed through the pump (SDL stamps them with its own clock), and
// virtual game controllers attached through SDL's virtual joystick API.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/PlatformCore.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/DirectInputInterfaces.h"
#include "platform/dinput/DirectInputRecords.h"
#include "platform/dinput/GameControllers.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessages.h"

namespace Zel::Test {

// Starts SDL again when another test of the program shut the platform down.
inline void StartInputPlatform()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        InitPlatform();
    SetEventRoutes({&TranslatePlatformEvent, &::FeedDirectInputEvent, &GameControllerHandleEvent});
    RegisterMainThread();
}

// Makes a DirectInput object and one of its devices, with the data format
// set; each step is asserted. The caller releases both.
inline void CreateInputDevice(const GUID& guid, const DIDATAFORMAT& format, IDirectInputA*& input,
                              IDirectInputDeviceA*& device)
{
    void* object = nullptr;
    ASSERT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr),
        DI_OK);
    input = static_cast<IDirectInputA*>(object);
    ASSERT_EQ(input->CreateDevice(guid, &device, nullptr), DI_OK);
    ASSERT_EQ(device->SetDataFormat(&format), DI_OK);
}

inline void Pump()
{
    PumpPlatformEvents();
}

inline void PushKey(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

inline void PushMouseButton(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

inline void PushMouseMotion(Sint32 xrel, Sint32 yrel)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
}

inline void PushMouseWheel(Sint32 x, Sint32 y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    SDL_PushEvent(&event);
}

// The application loses or regains the focus (no window of the emulation
// keeps it), as the foreground rules see it.
inline void SetApplicationFocus(bool focused)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    Pump();
}

// A virtual game controller: SDL's standard layout (buttons in SDL's order,
// axes left X, left Y, right X, right Y, left and right trigger), made a game
// controller by SDL's own mapping for virtual controllers. A controller
// with two axes has only a left stick; a plain joystick type gets no
// mapping of SDL's. Attaching and detaching go through
// the pump, so the controller manager sees them as it sees real ones.
class VirtualGamepad {
public:
    explicit VirtualGamepad(const char* name, int axes = SDL_CONTROLLER_AXIS_MAX,
                            SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER)
    {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = type;
        description.naxes = static_cast<Uint16>(axes);
        description.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        description.name = name;
        description.userdata = this;
        description.Rumble = &RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&description);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
        Pump();
    }
    ~VirtualGamepad() { Detach(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // The platform device index, which moves down as earlier devices go.
    int GetDeviceIndex() const
    {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(m_joystick);
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance)
                return index;
        }
        return -1;
    }

    // Values reach SDL's controllers at the next pump.
    void SetButton(SDL_GameControllerButton button, bool pressed)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, pressed ? 1 : 0);
    }
    // Triggers take 0..32767, which SDL's mapping stretches from the whole
    // raw range.
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value)
    {
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const int raw = trigger ? -32768 + (value * 65535 + 32766) / 32767 : value;
        SDL_JoystickSetVirtualAxis(m_joystick, axis, static_cast<Sint16>(raw));
    }

    // The motor strengths SDL last asked the controller for (low
    // frequency, high frequency) and how often it asked.
    struct Rumble {
        Uint16 low = 0;
        Uint16 high = 0;
        int calls = 0;
    };
    const Rumble& GetRumble() const { return m_rumble; }

    void Detach()
    {
        if (!m_joystick)
            return;
        const int index = GetDeviceIndex();
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
        Pump();
    }

private:
    static int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high)
    {
        Rumble& rumble = static_cast<VirtualGamepad*>(userdata)->m_rumble;
        rumble.low = low;
        rumble.high = high;
        ++rumble.calls;
        return 0;
    }

    SDL_Joystick* m_joystick = nullptr;
    Rumble m_rumble;
};

} // namespace Zel::Test
