/*
 * Turns SDL mouse events into a bounded queue of records and a running summary of axes and
 * buttons. FeedEvent translates an event and QueueRecord, holding m_lock, stores it in both
 * places. GetDeviceData drains the queue and GetDeviceState copies the summary and zeroes its
 * axes; neither touches the other's data, so the same motion can be read once through each. Both
 * reads first release a foreground mouse whose application is inactive. Acquiring an exclusive
 * mouse also asks for relative mouse mode, and releasing it withdraws that request.
 */
#include "platform/dinput/IDirectInputDeviceA_MacMouse.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/LocalizedStrings.h"
#include "platform/dinput/DataFormats.h"
#include "platform/dinput/DirectInput.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowMessages.h"

namespace {

constexpr BYTE kPressed = 0x80;
// These two are also the byte offsets of lX and lY in DIMOUSESTATE, which lets GetDeviceData hand
// a movement record's field on unchanged as the object offset.
constexpr std::int32_t kMovementX = 0;
constexpr std::int32_t kMovementY = 4;
// SDL numbers buttons from 1 (left); its right and middle buttons trade
// places with DirectInput's.
constexpr Uint8 kSdlMiddleButton = 2;
constexpr Uint8 kSdlRightButton = 3;
constexpr Uint8 kSdlLastButton = 8;

constexpr DWORD kAxisCount = 3;
// The wheel is the third LONG of the state, after X at 0 and Y at 4, and the button bytes follow
// the three axes at 12.
constexpr DWORD kWheelOffset = 8;
constexpr DWORD kFirstButtonOffset = 12;
constexpr std::size_t kStateSize = sizeof(DIMOUSESTATE);
constexpr std::size_t kState2Size = sizeof(DIMOUSESTATE2);
// DIMOUSESTATE has room for four button bytes; DIMOUSESTATE2 holds all eight.
constexpr std::size_t kStateButtons = 4;

// The localised names of the buttons at offsets 12 onwards.
constexpr const char* kButtonNameKeys[] = {
    "Primary Button", "Secondary Button", "Tertiary Button", "Button 4",
    "Button 5",       "Button 6",         "Button 7",        "Button 8",
};

constexpr Zel::DeviceDescription kMouseDescription{
    GUID{0x1CC3FF70, 0xF78C, 0x41EA, {0x8A, 0x56, 0x83, 0xAB, 0x70, 0xE9, 0x92, 0xC2}, {}},
    GUID{0x4DC1D31D, 0x3F87, 0x40AB, {0x81, 0xD6, 0x97, 0x9E, 0x41, 0x78, 0x93, 0x51}, {}},
    DI8DEVTYPE_MOUSE,
    "Mouse",
    "Mouse",
    0,
    0,
};

// Whether a button is held: one flag for the whole process, so that it
// outlives any one mouse device.
bool g_buttonHeld = false;

// -1 for a button DirectInput does not have.
int ButtonIndex(Uint8 sdlButton)
{
    if (sdlButton == 0 || sdlButton > kSdlLastButton)
        return -1;
    if (sdlButton == kSdlRightButton)
        return 1;
    if (sdlButton == kSdlMiddleButton)
        return 2;
    // The others just shift down by one: left, 1, becomes 0, and 4 to 8 become 3 to 7.
    return sdlButton - 1;
}

} // namespace

IDirectInputDeviceA_MacMouse::~IDirectInputDeviceA_MacMouse()
{
    std::lock_guard lock(m_lock);
    // Withdraws the relative mouse mode that an acquired exclusive mouse still holds; without this
    // the mode would outlive the device.
    UnacquireDevice();
    m_queue.clear();
    if (Zel::GetCurrentMouse() == this)
        Zel::SetCurrentMouse(nullptr);
}

void IDirectInputDeviceA_MacMouse::FeedEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = ButtonIndex(event.button.button);
        if (index < 0)
            return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        g_buttonHeld = down;
        QueueRecord({MouseEventRecord::kButton, event.button.timestamp, index,
                     down ? kPressed : 0});
        return;
    }
    case SDL_MOUSEMOTION:
        if (!g_buttonHeld)
            return;
        // A buffered record carries a single axis, so a diagonal motion makes two records and an
        // axis that did not move makes none.
        if (event.motion.xrel != 0)
            QueueRecord({MouseEventRecord::kMovement, event.motion.timestamp, kMovementX,
                         event.motion.xrel});
        if (event.motion.yrel != 0)
            QueueRecord({MouseEventRecord::kMovement, event.motion.timestamp, kMovementY,
                         event.motion.yrel});
        return;
    case SDL_MOUSEWHEEL: {
        // Both wheel directions share the one wheel axis. Amounts of 1 and -1 in the same event
        // cancel out and queue nothing.
        const std::int32_t amount = event.wheel.x + event.wheel.y;
        if (amount != 0)
            QueueRecord({MouseEventRecord::kWheel, event.wheel.timestamp, amount, 0});
        return;
    }
    default:
        return;
    }
}

void IDirectInputDeviceA_MacMouse::QueueRecord(const MouseEventRecord& record)
{
    std::lock_guard lock(m_lock);
    m_queue.push_back(record);
    switch (record.kind) {
    // Motion adds up until the next GetDeviceState: steps of 3 and 4 read as 7.
    case MouseEventRecord::kMovement:
        (record.what != kMovementX ? m_y : m_x) += record.value;
        break;
    case MouseEventRecord::kWheel:
        // The last amount wins: the wheel is not summed.
        m_wheel = record.what;
        break;
    case MouseEventRecord::kButton:
        // QueueRecord is public, so the index need not have come through ButtonIndex; the check
        // keeps the write inside m_buttons.
        if (record.what >= 0 && static_cast<std::size_t>(record.what) < kButtonCount)
            m_buttons[record.what] = static_cast<BYTE>(record.value);
        break;
    default:
        break;
    }
    // Trimmed after the summary is updated, so a record dropped here still counts in state reads.
    if (m_queue.size() > kQueueLimit)
        m_queue.pop_front();
}

HRESULT IDirectInputDeviceA_MacMouse::GetCapabilities(DIDEVCAPS* capabilities)
{
    if (!capabilities || capabilities->dwSize < sizeof(DIDEVCAPS))
        return S_FALSE;
    // The assignment below wipes dwSize along with the rest, so the caller's value is saved and
    // put back.
    const DWORD size = capabilities->dwSize;
    *capabilities = DIDEVCAPS{};
    capabilities->dwSize = size;
    capabilities->dwFlags = DIDC_ATTACHED;
    capabilities->dwAxes = kAxisCount;
    capabilities->dwButtons = kButtonCount;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, DWORD)
{
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::GetProperty(const GUID* property, DIPROPHEADER* header)
{
    // Only the granularity is answered; for other properties the record is left as it was and the
    // call still succeeds.
    if (Zel::PropertyNumber(property) == DIPROP_GRANULARITY && header &&
        header->dwSize >= sizeof(DIPROPDWORD))
        reinterpret_cast<DIPROPDWORD*>(header)->dwData = 1;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::SetProperty(const GUID*, const DIPROPHEADER*)
{
    // The queue limit is fixed; the buffer size is accepted and ignored.
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::Acquire()
{
    // A foreground mouse cannot be acquired while the application is inactive, so the caller has
    // to try again later.
    if ((m_cooperativeFlags & DISCL_FOREGROUND) && Zel::IsApplicationInactive())
        return DIERR_NOTACQUIRED;
    // Repeated calls stop here, which keeps one request for relative mode to one withdrawal in
    // UnacquireDevice.
    if (m_acquired)
        return DI_OK;
    if (IsExclusive())
        Zel::SetRelativeMouseWanted(true);
    m_acquired = true;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::Unacquire()
{
    UnacquireDevice();
    return DI_OK;
}

// Takes no lock, because the destructor and both reads call it with m_lock held and a std::mutex
// must not be locked twice by one thread.
void IDirectInputDeviceA_MacMouse::UnacquireDevice()
{
    if (!m_acquired)
        return;
    // Goes by the present flags. That matches the mode in force because SetCooperativeLevel
    // switches the mode whenever exclusivity changes during acquisition.
    if (IsExclusive())
        Zel::SetRelativeMouseWanted(false);
    m_acquired = false;
}

void IDirectInputDeviceA_MacMouse::ApplyForegroundRule()
{
    if ((m_cooperativeFlags & DISCL_FOREGROUND) && Zel::IsApplicationInactive())
        UnacquireDevice();
}

HRESULT IDirectInputDeviceA_MacMouse::GetDeviceState(DWORD size, void* state)
{
    std::lock_guard lock(m_lock);
    ApplyForegroundRule();
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (size < kStateSize || !state)
        return DIERR_INVALIDPARAM;
    auto* const bytes = static_cast<std::byte*>(state);
    // Clears the caller's whole buffer, so a size that fits neither state record gets the axes and
    // zeros after them.
    std::memset(bytes, 0, size);
    const LONG axes[] = {m_x, m_y, m_wheel};
    std::memcpy(bytes, axes, sizeof axes);
    // The axes are relative: left standing, the same motion would be reported again by the next
    // read. The button bytes are levels and stay.
    m_x = 0;
    m_y = 0;
    m_wheel = 0;
    if (size == kState2Size)
        std::memcpy(bytes + offsetof(DIMOUSESTATE2, rgbButtons), m_buttons, kButtonCount);
    else if (size == kStateSize)
        std::memcpy(bytes + offsetof(DIMOUSESTATE, rgbButtons), m_buttons, kStateButtons);
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records,
                                                    DWORD* count, DWORD)
{
    if (const HRESULT result = Zel::CheckDeviceDataArguments(recordSize, count); result != DI_OK)
        return result;
    std::lock_guard lock(m_lock);
    ApplyForegroundRule();
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (m_queue.empty()) {
        *count = 0;
        return DI_OK;
    }
    Zel::DeviceDataOutput output(records, recordSize, *count);
    // All branches must return the same tuple type, offset, data and time, or the lambda's return
    // type could not be deduced; hence the casts.
    const HRESULT result =
        Zel::DrainQueuedRecords(m_queue, output, ++m_sequence, [](const MouseEventRecord& queued) {
            switch (queued.kind) {
            case MouseEventRecord::kButton:
                // The right button, index 1, is reported at offset 13.
                return std::tuple{kFirstButtonOffset + static_cast<DWORD>(queued.what),
                                  static_cast<DWORD>(queued.value), queued.time};
            case MouseEventRecord::kWheel:
                // A wheel record keeps its amount in the field that holds the index or axis for
                // the other kinds.
                return std::tuple{kWheelOffset, static_cast<DWORD>(queued.what), queued.time};
            default:
                // Negative motion passes through the unsigned data field, -3 as 0xFFFFFFFD, and
                // reads as -3 again once cast to a signed 32-bit value.
                return std::tuple{static_cast<DWORD>(queued.what), static_cast<DWORD>(queued.value),
                                  queued.time};
            }
        });
    *count = output.GetCount();
    return result;
}

HRESULT IDirectInputDeviceA_MacMouse::SetDataFormat(const DIDATAFORMAT* format)
{
    // Matched by address. The choice is not stored; GetDeviceState tells the two layouts apart by
    // the size it is given.
    return format == &c_dfDIMouse || format == &c_dfDIMouse2 ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT IDirectInputDeviceA_MacMouse::SetEventNotification(HANDLE)
{
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::SetCooperativeLevel(HWND, DWORD flags)
{
    const bool foreground = (flags & DISCL_FOREGROUND) != 0;
    const bool background = (flags & DISCL_BACKGROUND) != 0;
    const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    const bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    // Exactly one flag of each pair is required: DISCL_FOREGROUND alone is refused, as it names
    // neither kind of exclusivity.
    if (foreground == background || exclusive == nonExclusive)
        return DIERR_INVALIDPARAM;
    // Read before the flags are replaced, since IsExclusive looks at them.
    const bool wasExclusive = IsExclusive();
    m_cooperativeFlags = flags;
    if (m_acquired && wasExclusive != exclusive)
        Zel::SetRelativeMouseWanted(exclusive);
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::GetObjectInfo(DIDEVICEOBJECTINSTANCEA* object, DWORD which,
                                                    DWORD how)
{
    if (!object || object->dwSize != sizeof(DIDEVICEOBJECTINSTANCEA))
        return DIERR_INVALIDPARAM;
    // Offsets 12 to 19 pass. The lower bound also keeps the unsigned subtraction below from
    // wrapping round.
    if (how != DIPH_BYOFFSET || which < kFirstButtonOffset ||
        which >= kFirstButtonOffset + std::size(kButtonNameKeys))
        return E_NOTIMPL;
    // Offset 13 picks entry 1, the secondary button. Only the name field of the caller's record is
    // filled in.
    const std::string name =
        Zel::GetLocalizedString(kButtonNameKeys[which - kFirstButtonOffset], "");
    Zel::CopyDeviceName(object->tszName, name.c_str());
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacMouse::GetDeviceInfo(DIDEVICEINSTANCEA* instance)
{
    return Zel::FillDeviceInstance(instance, kMouseDescription);
}

HRESULT IDirectInputDeviceA_MacMouse::Poll()
{
    // Events arrive through FeedEvent, so polling only reports whether the mouse is acquired.
    return m_acquired ? DI_OK : DIERR_NOTACQUIRED;
}
