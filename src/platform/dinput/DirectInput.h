// The entry points of the DirectInput emulation: the factory the engine's
// input layer calls, the feed that hands the platform event pump's SDL
// events to the current mouse and keyboard, and the three process-wide
// pointers (the DirectInput object and the shared mouse and keyboard) that
// the objects keep up to date as they are made and destroyed.
#pragma once

#include <SDL.h>

#include "platform/dinput/DirectInputCodes.h"
#include "platform/dinput/GUID.h"

class IDirectInput_Mac;
class IDirectInputDeviceA_MacKeyboard;
class IDirectInputDeviceA_MacMouse;
class IUnknown;

// Makes the DirectInput object of the form the identifier asks for
// (IID_IDirectInputA or IID_IDirectInput8A narrow, IID_IDirectInputW or
// IID_IDirectInput8W wide), or, when one exists, hands out that object in
// the form asked for with one more reference. E_NOTIMPL, writing nothing,
// for any other identifier and for the wide form of an existing narrow
// object. The instance, version and outer object are not used.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID interfaceId, void** object,
                           IUnknown* outer);

// The event pump's route after the Win32 translation: every event goes to
// the current mouse, key events to the current keyboard.
void FeedDirectInputEvent(const SDL_Event& event);

namespace Zel {

// Null while none exists; for a wide object or device, its embedded narrow
// one.
IDirectInput_Mac* GetDirectInputObject();
void SetDirectInputObject(IDirectInput_Mac* object);
IDirectInputDeviceA_MacMouse* GetCurrentMouse();
void SetCurrentMouse(IDirectInputDeviceA_MacMouse* mouse);
IDirectInputDeviceA_MacKeyboard* GetCurrentKeyboard();
void SetCurrentKeyboard(IDirectInputDeviceA_MacKeyboard* keyboard);

} // namespace Zel
