// The wide-character DirectInput object: a wide interface in front of the
// narrow object, sharing its reference count. It makes the wide forms of the
// devices and enumerates with wide names. DirectInput8Create makes it for
// the wide identifiers.
#pragma once

#include "platform/dinput/IDirectInput_Mac.h"

class IDirectInputW_Mac final : public IDirectInputW, public IDirectInput_Mac {
public:
    IDirectInputW_Mac() = default;

    // Both interfaces answer with the wide interface when a wide one is
    // asked for, else with the embedded narrow object.
    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The device's wide interface. A shared mouse or keyboard that an
    // earlier narrow object made has none: E_NOTIMPL, and no reference is
    // kept.
    HRESULT CreateDevice(REFGUID device, IDirectInputDeviceW** created, IUnknown* outer) override;
    using IDirectInput_Mac::CreateDevice;
    // The narrow enumeration with each record copied into the wide layout,
    // the names converted from the system code page.
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKW callback, void* context,
                        DWORD flags) override;
    using IDirectInput_Mac::EnumDevices;
    HRESULT GetDeviceStatus(REFGUID device) override;
    HRESULT RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT Initialize(HINSTANCE instance, DWORD version) override;

protected:
    IDirectInputDeviceA_MacMouse* MakeMouse() const override;
    IDirectInputDeviceA_MacKeyboard* MakeKeyboard() const override;
    IDirectInputDeviceA_MacJoystick* MakeJoystick() const override;
};
