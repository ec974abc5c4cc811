/*
 * Presents one SDL game controller as a DirectInput joystick. Initialize binds the device to the
 * controller whose index its identifier carries. SetDataFormat and Acquire must then succeed
 * before GetDeviceState fills a whole state record, while GetDeviceData reports button changes
 * since the previous buffered read, followed by the axes. Both take their values from SDL at the
 * time of the call. Buttons are numbered in two ways: the state record follows kStateButtons,
 * whereas enumeration and buffered data use SDL's own button numbers.
 */
#include "platform/dinput/IDirectInputDeviceA_MacJoystick.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/StrConv.h"
#include "platform/dinput/DataFormats.h"
#include "platform/dinput/DirectInput.h"
#include "platform/win32/WindowMessages.h"

namespace {

constexpr BYTE kPressed = 0x80;
// A trigger pulled past this value presses the stick button on its side.
constexpr Sint16 kTriggerPressThreshold = 16384;
// 48, and the same in DIJOYSTATE2, so the offset holds for both formats.
constexpr DWORD kFirstButtonOffset = offsetof(DIJOYSTATE, rgbButtons);
// SDL's identifier has 16 bytes, the GUID record here 24.
constexpr std::size_t kProductGuidBytes = 16;
// A joystick in the device information: the generic desktop page's
// joystick usage.
constexpr WORD kJoystickUsagePage = 1;
constexpr WORD kJoystickUsage = 4;

// The controller axis behind each axis field of the state, in field order
// (lX, lY, lZ, lRx, lRy, lRz).
constexpr SDL_GameControllerAxis kStateAxes[] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

// The controller button behind each of the state's first 16 buttons.
constexpr SDL_GameControllerButton kStateButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
};

// Pairs an axis with a byte offset. The triggers go under 24 and 28, the two slider fields, while
// the state record has them in lZ and lRz, at 8 and 20.
struct BufferedAxis {
    SDL_GameControllerAxis axis;
    DWORD offset;
};
// The axes buffered data reports, in order, with the offsets they are
// reported under.
constexpr BufferedAxis kBufferedAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 0},        {SDL_CONTROLLER_AXIS_LEFTY, 4},
    {SDL_CONTROLLER_AXIS_RIGHTX, 12},      {SDL_CONTROLLER_AXIS_RIGHTY, 16},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 24}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 28},
};

struct EnumeratedAxis {
    const GUID* type;
    DWORD offset;
    SDL_GameControllerAxis axis;
};
// The offsets are those of lX to lRz, in the same order as kStateAxes; the two tables have to be
// changed together.
constexpr EnumeratedAxis kEnumeratedAxes[] = {
    {&GUID_XAxis, 0, SDL_CONTROLLER_AXIS_LEFTX},
    {&GUID_YAxis, 4, SDL_CONTROLLER_AXIS_LEFTY},
    {&GUID_ZAxis, 8, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {&GUID_RxAxis, 12, SDL_CONTROLLER_AXIS_RIGHTX},
    {&GUID_RyAxis, 16, SDL_CONTROLLER_AXIS_RIGHTY},
    {&GUID_RzAxis, 20, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

// SDL's own button state comes first; only the two stick buttons then fall back to the trigger on
// their side.
bool IsPressed(SDL_GameController* controller, SDL_GameControllerButton button)
{
    // kStateButtons has such an entry at index 11, which therefore always reads as released.
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
        return false;
    if (SDL_GameControllerGetButton(controller, button) != 0)
        return true;
    // SDL triggers run from 0 to 32767, so this means pulled past half way: 16384 is still
    // released, 16385 is pressed.
    if (button == SDL_CONTROLLER_BUTTON_LEFTSTICK)
        return SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >
               kTriggerPressThreshold;
    if (button == SDL_CONTROLLER_BUTTON_RIGHTSTICK)
        return SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >
               kTriggerPressThreshold;
    return false;
}

BYTE ButtonState(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return IsPressed(controller, button) ? kPressed : 0;
}

} // namespace

// Gives back the reference Initialize took. SDL counts opens, so a controller that the manager
// also holds stays open.
IDirectInputDeviceA_MacJoystick::~IDirectInputDeviceA_MacJoystick()
{
    // Once SDL's controller layer has shut down it has closed every
    // controller itself.
    if (m_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_GameControllerClose(m_controller);
}

bool IDirectInputDeviceA_MacJoystick::IsAttached() const
{
    return m_controller && SDL_GameControllerGetAttached(m_controller);
}

HRESULT IDirectInputDeviceA_MacJoystick::GetCapabilities(DIDEVCAPS* capabilities)
{
    // The whole record is written: a smaller one would be overrun.
    if (!capabilities || capabilities->dwSize < sizeof(DIDEVCAPS))
        return DIERR_INVALIDPARAM;
    // Saved because the reset on the next line would wipe it. The caller gets its own value back,
    // even one larger than the 44 bytes written.
    const DWORD size = capabilities->dwSize;
    *capabilities = DIDEVCAPS{};
    capabilities->dwSize = size;
    // A controller that has gone away is not reported as attached.
    capabilities->dwFlags = IsAttached() ? DIDC_ATTACHED : 0;
    // The fields not set here, such as the hat count and the force-feedback values, stay zero; the
    // directional pad is reported as buttons.
    capabilities->dwAxes = kAxisCount;
    capabilities->dwButtons = kButtonCount;
    return DI_OK;
}

// Axes come first, then buttons; flags of 0 select both. One local record is reused for every
// call, so a callback must copy what it wants to keep, and fields not assigned below stay zero.
HRESULT IDirectInputDeviceA_MacJoystick::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback,
                                                     void* context, DWORD flags)
{
    if (!callback)
        return DIERR_INVALIDPARAM;
    DIDEVICEOBJECTINSTANCEA object{};
    object.dwSize = sizeof object;
    if (flags == 0 || (flags & DIDFT_AXIS) != 0) {
        for (const EnumeratedAxis& axis : kEnumeratedAxes) {
            object.guidType = *axis.type;
            object.dwOfs = axis.offset;
            object.dwType = DIDFT_ABSAXIS;
            Zel::CopyDeviceName(object.tszName, SDL_GameControllerGetStringForAxis(axis.axis));
            // Stopping early is the callback's choice, so it counts as success and also skips the
            // buttons.
            if (callback(&object, context) == DIENUM_STOP)
                return DI_OK;
        }
    }
    if (flags == 0 || (flags & DIDFT_BUTTON) != 0) {
        for (std::size_t button = 0; button < kButtonCount; ++button) {
            object.guidType = GUID_Button;
            // Each button takes one byte: button 3 is reported at 48 + 3 = 51.
            object.dwOfs = kFirstButtonOffset + static_cast<DWORD>(button);
            object.dwType = DIDFT_BUTTON;
            // A button without a name in SDL gets the empty string, since CopyDeviceName accepts
            // null.
            Zel::CopyDeviceName(object.tszName, SDL_GameControllerGetStringForButton(
                                                    static_cast<SDL_GameControllerButton>(button)));
            if (callback(&object, context) == DIENUM_STOP)
                return DI_OK;
        }
    }
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::GetProperty(const GUID*, DIPROPHEADER*)
{
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::SetProperty(const GUID*, const DIPROPHEADER*)
{
    return DIERR_INVALIDPARAM;
}

HRESULT IDirectInputDeviceA_MacJoystick::Acquire()
{
    // A failed call also ends an earlier acquisition, so a controller that has gone away stops
    // being readable here.
    m_acquired = IsAttached();
    return m_acquired ? DI_OK : DIERR_NOTINITIALIZED;
}

HRESULT IDirectInputDeviceA_MacJoystick::Unacquire()
{
    // Succeeds even when the device was not acquired.
    m_acquired = false;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::GetDeviceState(DWORD size, void* state)
{
    // Acquire grants this only with an attached controller, so the reads below have a controller
    // to ask.
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (!state)
        return DIERR_INVALIDPARAM;
    if (!Zel::GetDirectInputObject())
        return DIERR_NOTINITIALIZED;
    // Format and size must agree: 80 bytes with the basic format, 272 with the extended one. Any
    // other pair is refused before anything is written.
    const bool basic = m_format == &c_dfDIJoystick && size == sizeof(DIJOYSTATE);
    const bool extended = m_format == &c_dfDIJoystick2 && size == sizeof(DIJOYSTATE2);
    if (!basic && !extended)
        return DIERR_INVALIDPARAM;
    DIJOYSTATE values{};
    // The order has to match kStateAxes, because the loop below pairs the two by index.
    LONG* const axes[] = {&values.lX,  &values.lY,  &values.lZ,
                          &values.lRx, &values.lRy, &values.lRz};
    // SDL's values go in unscaled: sticks from -32768 to 32767, triggers from 0 to 32767.
    for (std::size_t i = 0; i < std::size(kStateAxes); ++i)
        *axes[i] = SDL_GameControllerGetAxis(m_controller, kStateAxes[i]);
    for (std::size_t i = 0; i < std::size(kStateButtons); ++i)
        values.rgbButtons[i] = ButtonState(m_controller, kStateButtons[i]);
    // Only 80 bytes are copied. In the extended record the zeroing therefore settles the rest,
    // from button 32 to the last force value.
    std::memset(state, 0, size);
    std::memcpy(state, &values, sizeof values);
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::GetDeviceData(DWORD recordSize,
                                                       DIDEVICEOBJECTDATA* records, DWORD* count,
                                                       DWORD)
{
    if (Zel::IsApplicationInactive())
        return DIERR_NOTACQUIRED;
    if (const HRESULT result = Zel::CheckDeviceDataArguments(recordSize, count); result != DI_OK)
        return result;
    // A caller who only wants a count passes null records, but still with a capacity above zero.
    if (*count == 0)
        return DIERR_INVALIDPARAM;
    Zel::DeviceDataOutput output(records, recordSize, *count);
    // Advances once per read, even when the read reports nothing.
    const DWORD sequence = ++m_sequence;
    // The time of this read, not of the press itself.
    const DWORD now = GetTickCount();
    // Stops at a full output, and buttons not reached keep their old value, so their change is
    // found next time. With room for two and changes on buttons 0, 5 and 9, this read reports 0
    // and 5, and the next one 9 if it still differs.
    for (std::size_t button = 0; button < kButtonCount && !output.IsFull(); ++button) {
        m_buttons[button] =
            ButtonState(m_controller, static_cast<SDL_GameControllerButton>(button));
        if (m_buttons[button] != m_previousButtons[button])
            output.Put(kFirstButtonOffset + static_cast<DWORD>(button), m_buttons[button], now,
                       sequence);
    }
    if (IsAttached()) {
        // Axes are offered on every read, changed or not, and after the buttons. With room for
        // four and one button change, only the left stick and the right stick's horizontal axis
        // fit.
        for (const BufferedAxis& axis : kBufferedAxes) {
            const LONG value = SDL_GameControllerGetAxis(m_controller, axis.axis);
            // A negative position keeps its bits: -1 becomes 0xFFFFFFFF, and the reader converts
            // it back to a signed value.
            output.Put(axis.offset, static_cast<DWORD>(value), now, sequence);
        }
    }
    // Makes this read the base for the next comparison. It also happens when records is null, so a
    // read that only counts uses up the changes.
    std::copy(std::begin(m_buttons), std::end(m_buttons), std::begin(m_previousButtons));
    *count = output.GetCount();
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::SetDataFormat(const DIDATAFORMAT* format)
{
    // Compares addresses, not contents. Keeping the pointer is therefore enough: it can only refer
    // to one of these two objects.
    if (format != &c_dfDIJoystick && format != &c_dfDIJoystick2)
        return DIERR_INVALIDPARAM;
    m_format = format;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::SetEventNotification(HANDLE)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacJoystick::SetCooperativeLevel(HWND, DWORD)
{
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacJoystick::GetDeviceInfo(DIDEVICEINSTANCEA* instance)
{
    // The number is the device index from the identifier: index 2 gives "Joystick 2". The string
    // has to outlive the call below, which receives only a pointer to its characters.
    const std::string name =
        Zel::StrFormat("Joystick %d", static_cast<int>(Zel::JoystickDeviceIndex(m_instance)));
    const HRESULT result = Zel::FillDeviceInstance(
        instance, {m_instance, GUID{}, DI8DEVTYPE_JOYSTICK, name.c_str(),
                   m_controller ? SDL_GameControllerName(m_controller) : "", kJoystickUsagePage,
                   kJoystickUsage});
    // The product identifier was passed as zero above and is filled in here, only after success,
    // because a failure can mean that the record is null.
    if (result == DI_OK && m_controller) {
        const SDL_JoystickGUID product =
            SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(m_controller));
        // The 16 bytes cover the first three groups and four bytes of Data4; the remainder stays
        // zero.
        std::memcpy(&instance->guidProduct, product.data, kProductGuidBytes);
    }
    return result;
}

HRESULT IDirectInputDeviceA_MacJoystick::Initialize(HINSTANCE, DWORD, REFGUID device)
{
    // The general joystick identifier names no particular device. Read as an instance, its byte
    // 0xBF would ask for device index 191.
    if (device == GUID_Joystick)
        return DIERR_DEVICENOTREG;
    SDL_GameController* const controller =
        SDL_GameControllerOpen(static_cast<int>(Zel::JoystickDeviceIndex(device)));
    if (!controller)
        return DIERR_DEVICENOTREG;
    // The old controller is closed only after the new one has opened, so a failure leaves the
    // device bound as before. Binding again to the same controller also never drops SDL's count to
    // zero.
    if (m_controller)
        SDL_GameControllerClose(m_controller);
    m_controller = controller;
    m_instance = device;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::EnumCreatedEffectObjects(
    LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, void*, DWORD)
{
    // No effect can be created on this device, so the enumeration ends at once, in success and
    // without calling back.
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacJoystick::Poll()
{
    // Reads nothing from the controller; it only tells whether the device is acquired.
    return m_acquired ? DI_OK : DIERR_NOTACQUIRED;
}
