/*
 * Keeps two views of the keyboard up to date from SDL key events: one state byte per key code,
 * which state reads copy whole, and a queue of changes, which buffered reads drain. FeedKeyEvent
 * writes both, but the queue grows only between Acquire and Unacquire, while the state bytes
 * follow the events at all times. Either kind of read answers DIERR_NOTACQUIRED until Acquire has
 * been called.
 */
#include "platform/dinput/IDirectInputDeviceA_MacKeyboard.h"

#include <cstring>
#include <tuple>

#include "platform/KeyTables.h"
#include "platform/dinput/DataFormats.h"
#include "platform/dinput/DirectInput.h"
#include "platform/win32/KeyNames.h"
#include "platform/win32/WindowMessages.h"

namespace {

constexpr BYTE kPressed = 0x80;
// The key-name service reads the key code where a key message carries its
// scan code.
constexpr int kKeyNameCodeShift = 16;
// The keyboard's usage page in the device information.
constexpr WORD kKeyboardUsagePage = 7;

constexpr Zel::DeviceDescription kKeyboardDescription{
    GUID{0xD0BB196B, 0x129C, 0x4C98, {0xA5, 0x95, 0xC7, 0x06, 0xF5, 0xF8, 0xA4, 0xF0}, {}},
    GUID{0xA57C0D66, 0xDFAE, 0x45D6, {0x86, 0x92, 0x31, 0xC7, 0xF4, 0xD6, 0xC4, 0x78}, {}},
    DI8DEVTYPE_KEYBOARD,
    "Keyboard",
    "Keyboard",
    kKeyboardUsagePage,
    0,
};

} // namespace

IDirectInputDeviceA_MacKeyboard::~IDirectInputDeviceA_MacKeyboard()
{
    // Clears the registration only if it still names this object, so a keyboard that has since
    // taken its place stays current.
    if (Zel::GetCurrentKeyboard() == this)
        Zel::SetCurrentKeyboard(nullptr);
}

void IDirectInputDeviceA_MacKeyboard::FeedKeyEvent(const SDL_KeyboardEvent& event)
{
    const BYTE code = Zel::ScancodeToDIK(event.keysym.scancode);
    const BYTE state = event.type == SDL_KEYDOWN ? kPressed : 0;
    // The comparison has to come before the store. A held key repeats SDL_KEYDOWN with 0x80
    // already in its byte, so nothing has changed and no second record is queued.
    const bool changed = m_keys[code] != state;
    // Stored ahead of the early return, so a key pressed before Acquire still reads as down in
    // GetDeviceState although no record tells of it.
    m_keys[code] = state;
    if (!changed || code == 0 || !m_acquired)
        return;
    m_queue.push_back({code, state, event.timestamp});
    if (m_queue.size() > kQueueLimit)
        m_queue.pop_front();
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetCapabilities(DIDEVCAPS*)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacKeyboard::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetProperty(const GUID* property, DIPROPHEADER* header)
{
    if (Zel::PropertyNumber(property) != DIPROP_KEYNAME || !header ||
        header->dwSize != sizeof(DIPROPSTRING) || header->dwHow != DIPH_BYOFFSET)
        return DIERR_INVALIDPARAM;
    auto* const name = reinterpret_cast<DIPROPSTRING*>(header);
    // A key code of 0x1E becomes 0x1E0000.
    const auto key = static_cast<LONG>(header->dwObj << kKeyNameCodeShift);
    // Emptied first, so that a lookup that writes nothing leaves an empty name and not the
    // buffer's old contents.
    name->wsz[0] = L'\0';
    GetKeyNameTextW(key, name->wsz, static_cast<int>(kDirectInputNameLength));
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::SetProperty(const GUID*, const DIPROPHEADER*)
{
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::Acquire()
{
    m_acquired = true;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::Unacquire()
{
    // The state bytes are left alone, because FeedKeyEvent keeps them current without acquisition.
    m_acquired = false;
    m_queue.clear();
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetDeviceState(DWORD size, void* state)
{
    // Lost focus is noticed here, at the read. The queue goes with the acquisition, and the caller
    // must call Acquire again once the application is active.
    if ((m_cooperativeFlags & DISCL_FOREGROUND) && Zel::IsApplicationInactive())
        Unacquire();
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (size != kKeyCount || !state)
        return DIERR_INVALIDPARAM;
    std::memcpy(state, m_keys, kKeyCount);
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetDeviceData(DWORD recordSize,
                                                       DIDEVICEOBJECTDATA* records, DWORD* count,
                                                       DWORD)
{
    if (const HRESULT result = Zel::CheckDeviceDataArguments(recordSize, count); result != DI_OK)
        return result;
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (m_queue.empty()) {
        *count = 0;
        return DI_OK;
    }
    // The count comes in as the caller's record capacity and is overwritten below with the number
    // reported.
    Zel::DeviceDataOutput output(records, recordSize, *count);
    // The sequence number advances once per call that finds records, not once per record; an empty
    // queue has returned above without using one up.
    const HRESULT result =
        Zel::DrainQueuedRecords(m_queue, output, ++m_sequence, [](const KeyRecord& queued) {
            return std::tuple{DWORD{queued.code}, DWORD{queued.state}, queued.time};
        });
    *count = output.GetCount();
    return result;
}

HRESULT IDirectInputDeviceA_MacKeyboard::SetDataFormat(const DIDATAFORMAT* format)
{
    // Compares the address, not the contents: an equal copy of the format is refused.
    return format == &c_dfDIKeyboard ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT IDirectInputDeviceA_MacKeyboard::SetEventNotification(HANDLE)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacKeyboard::SetCooperativeLevel(HWND, DWORD flags)
{
    m_cooperativeFlags = flags;
    return DI_OK;
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, DWORD, DWORD)
{
    return E_NOTIMPL;
}

HRESULT IDirectInputDeviceA_MacKeyboard::GetDeviceInfo(DIDEVICEINSTANCEA* instance)
{
    return Zel::FillDeviceInstance(instance, kKeyboardDescription);
}

HRESULT IDirectInputDeviceA_MacKeyboard::Poll()
{
    // Nothing to fetch, since FeedKeyEvent has already stored each event as it came.
    return DI_OK;
}
