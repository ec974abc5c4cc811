// The wide-character forms of the three devices: a wide interface in front
// of the narrow device, which follows the wide interface pointer in the
// object and holds the state and the one reference count. Every operation
// of the wide interface behaves as the narrow one, except that the object
// enumeration, the object information and the device information (whose
// records carry wide names) are not supported there; through the embedded
// narrow interface a wide device is exactly a narrow one. The wide
// DirectInput object makes them.
#pragma once

#include "platform/dinput/IDirectInputDeviceA_MacJoystick.h"
#include "platform/dinput/IDirectInputDeviceA_MacKeyboard.h"
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"

template <typename Narrow>
class IDirectInputDeviceW_Mac : public IDirectInputDevice7W, public Narrow {
public:
    // Both interfaces answer with the embedded narrow device.
    HRESULT QueryInterface(REFIID interfaceId, void** object) override
    {
        return Narrow::QueryInterface(interfaceId, object);
    }
    ULONG AddRef() override { return Narrow::AddRef(); }
    ULONG Release() override { return Narrow::Release(); }
    HRESULT GetCapabilities(DIDEVCAPS* capabilities) override
    {
        return Narrow::GetCapabilities(capabilities);
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW, void*, DWORD) override
    {
        return E_NOTIMPL;
    }
    using Narrow::EnumObjects;
    HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override
    {
        return Narrow::GetProperty(property, header);
    }
    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override
    {
        return Narrow::SetProperty(property, header);
    }
    HRESULT Acquire() override { return Narrow::Acquire(); }
    HRESULT Unacquire() override { return Narrow::Unacquire(); }
    HRESULT GetDeviceState(DWORD size, void* state) override
    {
        return Narrow::GetDeviceState(size, state);
    }
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count,
                          DWORD flags) override
    {
        return Narrow::GetDeviceData(recordSize, records, count, flags);
    }
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        return Narrow::SetDataFormat(format);
    }
    HRESULT SetEventNotification(HANDLE event) override
    {
        return Narrow::SetEventNotification(event);
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        return Narrow::SetCooperativeLevel(window, flags);
    }
    HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEW*, DWORD, DWORD) override { return E_NOTIMPL; }
    using Narrow::GetObjectInfo;
    HRESULT GetDeviceInfo(DIDEVICEINSTANCEW*) override { return E_NOTIMPL; }
    using Narrow::GetDeviceInfo;
    HRESULT RunControlPanel(HWND owner, DWORD flags) override
    {
        return Narrow::RunControlPanel(owner, flags);
    }
    HRESULT Initialize(HINSTANCE instance, DWORD version, REFGUID device) override
    {
        return Narrow::Initialize(instance, version, device);
    }
    HRESULT CreateEffect(REFGUID effect, const DIEFFECT* parameters, IDirectInputEffect** created,
                         IUnknown* outer) override
    {
        return Narrow::CreateEffect(effect, parameters, created, outer);
    }
    HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKW, void*, DWORD) override { return E_NOTIMPL; }
    using Narrow::EnumEffects;
    HRESULT GetEffectInfo(DIEFFECTINFOW*, REFGUID) override { return E_NOTIMPL; }
    using Narrow::GetEffectInfo;
    HRESULT GetForceFeedbackState(DWORD* state) override
    {
        return Narrow::GetForceFeedbackState(state);
    }
    HRESULT SendForceFeedbackCommand(DWORD command) override
    {
        return Narrow::SendForceFeedbackCommand(command);
    }
    HRESULT EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, void* context,
                                     DWORD flags) override
    {
        return Narrow::EnumCreatedEffectObjects(callback, context, flags);
    }
    HRESULT Escape(DIEFFESCAPE* escape) override { return Narrow::Escape(escape); }
    HRESULT Poll() override { return Narrow::Poll(); }
    HRESULT SendDeviceData(DWORD recordSize, const DIDEVICEOBJECTDATA* records, DWORD* count,
                           DWORD flags) override
    {
        return Narrow::SendDeviceData(recordSize, records, count, flags);
    }
    HRESULT EnumEffectsInFile(const wchar_t*, LPDIENUMEFFECTSINFILECALLBACK, void*, DWORD) override
    {
        return E_NOTIMPL;
    }
    using Narrow::EnumEffectsInFile;
    HRESULT WriteEffectToFile(const wchar_t*, DWORD, DIFILEEFFECT*, DWORD) override
    {
        return E_NOTIMPL;
    }
    using Narrow::WriteEffectToFile;
};

class IDirectInputDeviceW_MacMouse final
    : public IDirectInputDeviceW_Mac<IDirectInputDeviceA_MacMouse> {};
class IDirectInputDeviceW_MacKeyboard final
    : public IDirectInputDeviceW_Mac<IDirectInputDeviceA_MacKeyboard> {};
class IDirectInputDeviceW_MacJoystick final
    : public IDirectInputDeviceW_Mac<IDirectInputDeviceA_MacJoystick> {};
