/*
 * Hands out input devices and lists them from SDL's joystick table plus two fixed entries for the
 * mouse and the keyboard. CreateDevice first looks for a registered mouse or keyboard and
 * otherwise makes one through a virtual Make method, registers it and initialises it; joysticks
 * skip the registry. The object counts its own references and deletes itself at zero, so it must
 * live on the heap and be let go through Release.
 */
#include "platform/dinput/IDirectInput_Mac.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/StrConv.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/IDirectInputDeviceA_MacJoystick.h"
#include "platform/dinput/IDirectInputDeviceA_MacKeyboard.h"
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"

namespace {

// The joystick instance identifier has one byte for the device index.
constexpr int kMaxJoystickDeviceIndex = 255;
constexpr std::size_t kProductGuidBytes = 16;

// DI8DEVCLASS_ALL matches each class asked about; another value matches only itself, so an unknown
// class lists nothing and EnumDevices still returns DI_OK.
bool ListsClass(DWORD requested, DWORD deviceClass)
{
    return requested == DI8DEVCLASS_ALL || requested == deviceClass;
}

// Initialises a device just made; destroys it again when that fails.
HRESULT FinishDevice(IDirectInputDeviceA* device, REFGUID identifier,
                     IDirectInputDeviceA** created)
{
    // The output pointer is written only on success; after a failure the caller's variable keeps
    // its old value.
    const HRESULT result = device->Initialize(nullptr, DIRECTINPUT_VERSION, identifier);
    if (result != DI_OK) {
        device->Release();
        return result;
    }
    *created = device;
    return DI_OK;
}

} // namespace

IDirectInput_Mac::~IDirectInput_Mac()
{
    // The pointer is cleared only if it still names this object, so destroying an older object
    // does not unregister a newer one.
    if (Zel::GetDirectInputObject() == this)
        Zel::SetDirectInputObject(nullptr);
}

HRESULT IDirectInput_Mac::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return DIERR_INVALIDPARAM;
    if (Zel::IsWideDirectInputId(interfaceId))
        return E_NOTIMPL;
    *object = static_cast<IDirectInputA*>(this);
    AddRef();
    return DI_OK;
}

ULONG IDirectInput_Mac::AddRef()
{
    // The count starts at 1 for the creator. One AddRef makes it 2, the next Release returns 1,
    // and the one after that deletes the object and returns 0. The counter is a plain integer, so
    // calls from several threads need outside locking.
    return ++m_references;
}

ULONG IDirectInput_Mac::Release()
{
    if (--m_references != 0)
        return m_references;
    delete this;
    // A literal zero, because the member no longer exists after the delete.
    return 0;
}

HRESULT IDirectInput_Mac::CreateDevice(REFGUID device, IDirectInputDeviceA** created, IUnknown*)
{
    if (!created)
        return DIERR_INVALIDPARAM;
    if (device == GUID_SysMouse) {
        if (IDirectInputDeviceA_MacMouse* mouse = Zel::GetCurrentMouse()) {
            // The caller gets its own reference to the shared device and owes one Release for it.
            // The device is not initialised a second time.
            mouse->AddRef();
            *created = mouse;
            return DI_OK;
        }
        // The virtual call decides the form: on a wide object it makes a mouse that also has the
        // wide interface.
        IDirectInputDeviceA_MacMouse* const mouse = MakeMouse();
        Zel::SetCurrentMouse(mouse);
        return FinishDevice(mouse, device, created);
    }
    if (device == GUID_SysKeyboard) {
        if (IDirectInputDeviceA_MacKeyboard* keyboard = Zel::GetCurrentKeyboard()) {
            keyboard->AddRef();
            *created = keyboard;
            return DI_OK;
        }
        IDirectInputDeviceA_MacKeyboard* const keyboard = MakeKeyboard();
        Zel::SetCurrentKeyboard(keyboard);
        return FinishDevice(keyboard, device, created);
    }
    if (Zel::IsJoystickGuid(device))
        return FinishDevice(MakeJoystick(), device, created);
    return DIERR_DEVICENOTREG;
}

HRESULT IDirectInput_Mac::EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback,
                                      void* context, DWORD)
{
    if (!callback)
        return DIERR_INVALIDPARAM;
    // Zeroed once, so fields that no branch below writes, such as the usage numbers, reach the
    // callback as zero.
    DIDEVICEINSTANCEA record{};
    record.dwSize = sizeof record;
    BOOL result = DIENUM_CONTINUE;
    if (ListsClass(deviceClass, DI8DEVCLASS_GAMECTRL)) {
        const int count = SDL_NumJoysticks();
        // The index must fit the single byte in the instance identifier: 255 is still listed,
        // while 256 would wrap to 0 and repeat the first controller's identifier.
        for (int index = 0; index < count && index <= kMaxJoystickDeviceIndex &&
                            result == DIENUM_CONTINUE;
             ++index) {
            // Joysticks for which SDL has no controller mapping are passed over but keep their
            // index. If index 1 is skipped, the names run "Joystick 1", "Joystick 3".
            if (!SDL_IsGameController(index))
                continue;
            record.guidInstance = Zel::JoystickInstanceGuid(static_cast<std::uint8_t>(index));
            const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
            // SDL's identifier is a different type holding 16 raw bytes, so it is copied bytewise
            // into the product GUID.
            std::memcpy(&record.guidProduct, product.data, kProductGuidBytes);
            record.dwDevType = DI8DEVTYPE_JOYSTICK;
            Zel::CopyDeviceName(record.tszInstanceName,
                                Zel::StrFormat("Joystick %d", index + 1).c_str());
            Zel::CopyDeviceName(record.tszProductName, SDL_GameControllerNameForIndex(index));
            result = callback(&record, context);
        }
    }
    // A callback that stopped during the controllers also suppresses the mouse and the keyboard.
    if (ListsClass(deviceClass, DI8DEVCLASS_POINTER) && result == DIENUM_CONTINUE) {
        record.guidInstance = GUID_SysMouse;
        record.dwDevType = DI8DEVTYPE_MOUSE;
        Zel::CopyDeviceName(record.tszInstanceName, "Mouse 1");
        Zel::CopyDeviceName(record.tszProductName, "Mouse");
        result = callback(&record, context);
    }
    if (ListsClass(deviceClass, DI8DEVCLASS_KEYBOARD) && result == DIENUM_CONTINUE) {
        record.guidInstance = GUID_SysKeyboard;
        record.dwDevType = DI8DEVTYPE_KEYBOARD;
        Zel::CopyDeviceName(record.tszInstanceName, "Keyboard 1");
        Zel::CopyDeviceName(record.tszProductName, "Keyboard");
        // The answer is dropped because no entry follows; stopping early is not an error, and the
        // method reports DI_OK either way.
        callback(&record, context);
    }
    return DI_OK;
}

HRESULT IDirectInput_Mac::GetDeviceStatus(REFGUID)
{
    return E_NOTIMPL;
}

HRESULT IDirectInput_Mac::RunControlPanel(HWND, DWORD)
{
    return E_NOTIMPL;
}

HRESULT IDirectInput_Mac::Initialize(HINSTANCE, DWORD)
{
    return DI_OK;
}

IDirectInputDeviceA_MacMouse* IDirectInput_Mac::MakeMouse() const
{
    return new IDirectInputDeviceA_MacMouse;
}

IDirectInputDeviceA_MacKeyboard* IDirectInput_Mac::MakeKeyboard() const
{
    return new IDirectInputDeviceA_MacKeyboard;
}

IDirectInputDeviceA_MacJoystick* IDirectInput_Mac::MakeJoystick() const
{
    return new IDirectInputDeviceA_MacJoystick;
}
