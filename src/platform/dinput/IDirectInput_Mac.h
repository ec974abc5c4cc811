// The DirectInput object: enumerates the game controllers, the mouse and the
// keyboard, and makes their devices (the mouse and the keyboard shared, a
// new joystick each time). DirectInput8Create makes it; the engine's input
// layer holds it. The wide form derives from it and makes wide devices.
#pragma once

#include "platform/dinput/DirectInputInterfaces.h"

class IDirectInputDeviceA_MacJoystick;
class IDirectInputDeviceA_MacKeyboard;
class IDirectInputDeviceA_MacMouse;

class IDirectInput_Mac : public IDirectInputA {
public:
    IDirectInput_Mac() = default;
    // Clears the process's DirectInput pointer. The devices made through the
    // object live on.
    ~IDirectInput_Mac() override;
    IDirectInput_Mac(const IDirectInput_Mac&) = delete;
    IDirectInput_Mac& operator=(const IDirectInput_Mac&) = delete;

    // Writes the object itself and adds a reference, for any identifier but
    // a wide interface's, which a narrow object does not have (E_NOTIMPL,
    // writing nothing): its enumeration would hand a wide caller records
    // smaller than the ones it reads.
    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // GUID_SysMouse and GUID_SysKeyboard give the shared device (with one
    // more reference, or a new one); an identifier of the GUID_Joystick
    // family a new joystick, which fails to initialise for GUID_Joystick
    // itself; anything else DIERR_DEVICENOTREG.
    HRESULT CreateDevice(REFGUID device, IDirectInputDeviceA** created, IUnknown* outer) override;
    // The game controllers (classes 0 and 4), then the mouse (0 and 2), then
    // the keyboard (0 and 3), while the callback asks to continue. One record
    // is reused for every entry. The flags are not used.
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;
    HRESULT GetDeviceStatus(REFGUID device) override;
    HRESULT RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT Initialize(HINSTANCE instance, DWORD version) override;

protected:
    // The devices of this object's form.
    virtual IDirectInputDeviceA_MacMouse* MakeMouse() const;
    virtual IDirectInputDeviceA_MacKeyboard* MakeKeyboard() const;
    virtual IDirectInputDeviceA_MacJoystick* MakeJoystick() const;

private:
    ULONG m_references = 1;
};
