// One SDL game controller read as a DirectInput joystick, polled on demand:
// its sticks, triggers and buttons laid out in the joystick state records,
// and its button changes and axis values as buffered data. The engine's input
// layer makes one for each game controller the DirectInput object lists.
//
// The state layout: lX, lY left stick; lZ left trigger; lRx, lRy right
// stick; lRz right trigger (SDL's values: sticks -32768..32767, triggers
// 0..32767); buttons 0-3 A, B, X, Y; 4, 5 left and right shoulder; 6, 7 back
// and start; 8, 9 left and right stick press; 10 guide; 12-15 d-pad up,
// right, down, left. A trigger pulled past half its travel also presses the
// stick button on its side, as the controllers of the device the engine was
// made for report their triggers, so the engine's trigger bindings work.
// Buffered data and object enumeration number the first 15 buttons in SDL's
// own order (a, b, x, y, back, guide, start, leftstick, rightstick,
// leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright).
#pragma once

#include <SDL.h>

#include <cstddef>

#include "platform/dinput/DirectInputDevice_Mac.h"

class IDirectInputDeviceA_MacJoystick : public DirectInputDevice_Mac {
public:
    static constexpr std::size_t kButtonCount = 15;
    static constexpr std::size_t kAxisCount = 6;

    IDirectInputDeviceA_MacJoystick() = default;
    ~IDirectInputDeviceA_MacJoystick() override;

    HRESULT GetCapabilities(DIDEVCAPS* capabilities) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        DWORD flags) override;
    HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override;
    // Ranges, dead zones and saturation are refused.
    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, void* state) override;
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count,
                          DWORD flags) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetEventNotification(HANDLE event) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA* object, DWORD which, DWORD how) override;
    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override;
    // Opens the game controller whose platform device index the joystick
    // identifier carries; DIERR_DEVICENOTREG for GUID_Joystick itself or a
    // controller that cannot be opened.
    HRESULT Initialize(HINSTANCE instance, DWORD version, REFGUID device) override;
    HRESULT EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, void* context,
                                     DWORD flags) override;
    HRESULT Poll() override;

private:
    bool IsAttached() const;

    SDL_GameController* m_controller = nullptr;
    bool m_acquired = false;
    DWORD m_sequence = 0;
    const DIDATAFORMAT* m_format = nullptr;
    GUID m_instance{};
    BYTE m_buttons[kButtonCount] = {};
    BYTE m_previousButtons[kButtonCount] = {};
};
