// The system keyboard as a DirectInput device: a 256-byte key state indexed
// by DirectInput key code, updated from SDL key events, and, while the
// device is acquired, a queue of key press and release records for buffered
// reads (the engine's input polling reads keys only that way). The event
// pump feeds the current keyboard; the engine's input layer reads it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>

#include "platform/dinput/DirectInputDevice_Mac.h"

class IDirectInputDeviceA_MacKeyboard : public DirectInputDevice_Mac {
public:
    static constexpr std::size_t kKeyCount = 256;
    // The engine reads up to this many records a frame; older ones beyond
    // it are dropped.
    static constexpr std::size_t kQueueLimit = 256;

    IDirectInputDeviceA_MacKeyboard() = default;
    ~IDirectInputDeviceA_MacKeyboard() override;

    // A key-down or key-up event sets the key's state byte, acquired or not
    // (an unknown key changes byte 0). A change of a known key is queued
    // while the keyboard is acquired; auto-repeat changes nothing.
    void FeedKeyEvent(const SDL_KeyboardEvent& event);

    HRESULT GetCapabilities(DIDEVCAPS* capabilities) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        DWORD flags) override;
    // Only the key name (DIPROP_KEYNAME, by offset, a DIPROPSTRING): the name
    // of the key code the record's object field holds.
    HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override;
    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    // Also forgets the queued records: keys pressed while the engine did not
    // own the keyboard are not delivered later.
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, void* state) override;
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count,
                          DWORD flags) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetEventNotification(HANDLE event) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA* object, DWORD which, DWORD how) override;
    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override;
    HRESULT Poll() override;

private:
    struct KeyRecord {
        BYTE code;
        BYTE state;
        DWORD time;
    };

    bool m_acquired = false;
    DWORD m_cooperativeFlags = 0;
    DWORD m_sequence = 0;
    BYTE m_keys[kKeyCount] = {};
    std::deque<KeyRecord> m_queue;
};
