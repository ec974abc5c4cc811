/*
 * Puts wide entry points on the narrow object by calling the base class's methods by qualified
 * name, so the logic and the reference count stay in one place. Device creation runs the narrow
 * code, which calls back into the Make methods overridden at the end, and the result is then cast
 * to its wide interface. Enumeration slips an adapter callback between the narrow loop and the
 * wide caller.
 */
#include "platform/dinput/IDirectInputW_Mac.h"

#include "platform/StrConv.h"
#include "platform/dinput/IDirectInputDeviceW_Mac.h"

namespace {

constexpr Zel::StrConv kSystemToWide{Zel::kEncodingSystem, Zel::kEncodingUTF32LE};

struct WideEnumeration {
    LPDIENUMDEVICESCALLBACKW callback;
    void* context;
};

// Receives the narrow loop's record, with the caller's callback and context packed behind the
// context pointer. The wide record lives on this stack frame, so a callback must copy what it
// wants to keep.
BOOL ForwardWide(const DIDEVICEINSTANCEA* narrow, void* context)
{
    const auto* const enumeration = static_cast<const WideEnumeration*>(context);
    DIDEVICEINSTANCEW wide{};
    wide.dwSize = narrow->dwSize;
    wide.guidInstance = narrow->guidInstance;
    wide.guidProduct = narrow->guidProduct;
    wide.dwDevType = narrow->dwDevType;
    Zel::StrCopy(wide.tszInstanceName, kDirectInputNameLength, narrow->tszInstanceName,
                 kSystemToWide);
    Zel::StrCopy(wide.tszProductName, kDirectInputNameLength, narrow->tszProductName,
                 kSystemToWide);
    wide.guidFFDriver = narrow->guidFFDriver;
    wide.wUsagePage = narrow->wUsagePage;
    wide.wUsage = narrow->wUsage;
    // The caller's answer goes back unchanged, which lets it stop the narrow loop.
    return enumeration->callback(&wide, enumeration->context);
}

} // namespace

HRESULT IDirectInputW_Mac::QueryInterface(REFIID interfaceId, void** object)
{
    // A null object pointer also takes the narrow path, which rejects it with DIERR_INVALIDPARAM.
    if (!object || !Zel::IsWideDirectInputId(interfaceId))
        return IDirectInput_Mac::QueryInterface(interfaceId, object);
    *object = static_cast<IDirectInputW*>(this);
    AddRef();
    return DI_OK;
}

ULONG IDirectInputW_Mac::AddRef()
{
    // The qualified name matters: a plain AddRef() here would call this override again without
    // end.
    return IDirectInput_Mac::AddRef();
}

ULONG IDirectInputW_Mac::Release()
{
    return IDirectInput_Mac::Release();
}

HRESULT IDirectInputW_Mac::CreateDevice(REFGUID device, IDirectInputDeviceW** created,
                                        IUnknown* outer)
{
    if (!created)
        return DIERR_INVALIDPARAM;
    IDirectInputDeviceA* narrow = nullptr;
    const HRESULT result = IDirectInput_Mac::CreateDevice(device, &narrow, outer);
    if (result != DI_OK)
        return result;
    // The two interfaces are unrelated bases of one object, so only a dynamic cast can cross from
    // one to the other, and it yields null for a purely narrow device.
    auto* const wide =
        dynamic_cast<IDirectInputDevice7W*>(static_cast<IDirectInputDevice7A*>(narrow));
    if (!wide) {
        // Gives back the reference that the narrow CreateDevice handed over.
        narrow->Release();
        return E_NOTIMPL;
    }
    *created = wide;
    return DI_OK;
}

HRESULT IDirectInputW_Mac::EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKW callback,
                                       void* context, DWORD flags)
{
    // This has to be checked here, because the narrow method receives ForwardWide, which is never
    // null.
    if (!callback)
        return DIERR_INVALIDPARAM;
    // A local is enough, since the narrow enumeration makes its callbacks before it returns.
    WideEnumeration enumeration{callback, context};
    return IDirectInput_Mac::EnumDevices(deviceClass, &ForwardWide, &enumeration, flags);
}

HRESULT IDirectInputW_Mac::GetDeviceStatus(REFGUID device)
{
    return IDirectInput_Mac::GetDeviceStatus(device);
}

HRESULT IDirectInputW_Mac::RunControlPanel(HWND owner, DWORD flags)
{
    return IDirectInput_Mac::RunControlPanel(owner, flags);
}

HRESULT IDirectInputW_Mac::Initialize(HINSTANCE instance, DWORD version)
{
    return IDirectInput_Mac::Initialize(instance, version);
}

IDirectInputDeviceA_MacMouse* IDirectInputW_Mac::MakeMouse() const
{
    return new IDirectInputDeviceW_MacMouse;
}

IDirectInputDeviceA_MacKeyboard* IDirectInputW_Mac::MakeKeyboard() const
{
    return new IDirectInputDeviceW_MacKeyboard;
}

IDirectInputDeviceA_MacJoystick* IDirectInputW_Mac::MakeJoystick() const
{
    return new IDirectInputDeviceW_MacJoystick;
}
