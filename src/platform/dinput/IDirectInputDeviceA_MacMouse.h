// The system mouse as a DirectInput device. SDL button, motion and wheel
// events (touches arrive as such on a touch device) become queued records
// for buffered reads and a summary state for state reads. The event pump
// feeds the current mouse; the engine's input layer reads it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/dinput/DirectInputDevice_Mac.h"

// One queued mouse change.
struct MouseEventRecord {
    enum Kind : std::int32_t {
        kButton = 0,
        kWheel = 1,
        kMovement = 2,
    };
    std::int32_t kind;
    // The SDL event's time stamp, milliseconds.
    std::uint32_t time;
    // Button: index 0-7; wheel: the amount; movement: 0 for X, 4 for Y.
    std::int32_t what;
    // Button: 0x80 or 0; movement: the relative motion; unused for the wheel.
    std::int32_t value;
};

class IDirectInputDeviceA_MacMouse : public DirectInputDevice_Mac {
public:
    // The queue keeps at most this many records, dropping the oldest.
    static constexpr std::size_t kQueueLimit = 128;
    static constexpr std::size_t kButtonCount = 8;

    IDirectInputDeviceA_MacMouse() = default;
    ~IDirectInputDeviceA_MacMouse() override;

    // Queues what a button, motion or wheel event says. Motion counts only
    // while a button is held (the process-wide held flag follows every
    // button event).
    void FeedEvent(const SDL_Event& event);
    // Appends the record, folds it into the summary state and drops the
    // oldest record beyond the limit.
    void QueueRecord(const MouseEventRecord& record);

    HRESULT GetCapabilities(DIDEVCAPS* capabilities) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        DWORD flags) override;
    HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override;
    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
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
    bool IsExclusive() const { return (m_cooperativeFlags & DISCL_EXCLUSIVE) != 0; }
    // A foreground mouse loses its acquisition while the application is
    // inactive.
    void ApplyForegroundRule();
    void UnacquireDevice();

    std::mutex m_lock;
    bool m_acquired = false;
    DWORD m_sequence = 0;
    DWORD m_cooperativeFlags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    BYTE m_buttons[kButtonCount] = {};
    LONG m_x = 0;
    LONG m_y = 0;
    LONG m_wheel = 0;
    std::deque<MouseEventRecord> m_queue;
};
