#include "platform/dinput/DirectInput.h"

#include "platform/dinput/IDirectInputDeviceA_MacKeyboard.h"
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"
#include "platform/dinput/IDirectInputW_Mac.h"

namespace {

// All made and destroyed on the main thread, by the engine's input set-up
// and polling.
IDirectInput_Mac* g_directInput = nullptr;
IDirectInputDeviceA_MacMouse* g_mouse = nullptr;
IDirectInputDeviceA_MacKeyboard* g_keyboard = nullptr;

} // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD, REFIID interfaceId, void** object, IUnknown*)
{
    const bool narrow = interfaceId == IID_IDirectInputA || interfaceId == IID_IDirectInput8A;
    const bool wide = Zel::IsWideDirectInputId(interfaceId);
    if (!narrow && !wide)
        return E_NOTIMPL;
    if (!object)
        return DIERR_INVALIDPARAM;
    // The existing object hands itself out in the form asked for, and
    // refuses the wide form when it has none.
    if (g_directInput)
        return g_directInput->QueryInterface(interfaceId, object);
    if (narrow) {
        auto* const created = new IDirectInput_Mac;
        g_directInput = created;
        *object = static_cast<IDirectInputA*>(created);
    } else {
        auto* const created = new IDirectInputW_Mac;
        g_directInput = created;
        *object = static_cast<IDirectInputW*>(created);
    }
    return DI_OK;
}

void FeedDirectInputEvent(const SDL_Event& event)
{
    if (g_mouse)
        g_mouse->FeedEvent(event);
    if (g_keyboard && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP))
        g_keyboard->FeedKeyEvent(event.key);
}

namespace Zel {

IDirectInput_Mac* GetDirectInputObject()
{
    return g_directInput;
}

void SetDirectInputObject(IDirectInput_Mac* object)
{
    g_directInput = object;
}

IDirectInputDeviceA_MacMouse* GetCurrentMouse()
{
    return g_mouse;
}

void SetCurrentMouse(IDirectInputDeviceA_MacMouse* mouse)
{
    g_mouse = mouse;
}

IDirectInputDeviceA_MacKeyboard* GetCurrentKeyboard()
{
    return g_keyboard;
}

void SetCurrentKeyboard(IDirectInputDeviceA_MacKeyboard* keyboard)
{
    g_keyboard = keyboard;
}

} // namespace Zel
