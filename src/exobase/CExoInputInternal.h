// The engine's input object behind CExoInput: the event descriptors, the six
// input classes, the delayed events, the button repeats, the mouse events the
// render window posts, and the platform devices, collected once a frame into
// event records of one class. Only CExoInput makes and calls it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputClass.h"
#include "exobase/CExoInputDeviceSet.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoInputEventRecord.h"
#include "exobase/CExoText.h"
#include "platform/WinTypes.h"

class CExoDiskFile;

class CExoInputInternal {
public:
    CExoInputInternal(HINSTANCE instance, HWND window);
    virtual ~CExoInputInternal();
    CExoInputInternal(const CExoInputInternal&) = delete;
    CExoInputInternal& operator=(const CExoInputInternal&) = delete;

    virtual void Update();

    int AddEventDesc(std::int32_t event, std::int32_t kind, std::int32_t device,
                     std::int32_t control, std::int32_t secondControl);
    int AddEventToClass(std::int32_t event, int inputClass);
    void RemoveAllFromClasses();
    void ClearContexts();
    int SetEventScale(std::int32_t event, float magnitude, float exponent);
    int SetEventRepeat(std::int32_t event, std::int32_t wait, std::int32_t rate);
    void ResetEventRepeat(std::int32_t event);
    void SetEventDelay(std::int32_t event, std::int32_t milliseconds);
    CExoInputEventDesc* GetEventDesc(std::int32_t event, int inputClass) const;
    bool IsEventDefined(std::int32_t event) const;
    float GetEventValue(std::int32_t event, int inputClass);
    void ClearState();

    CExoArray<CExoInputEventRecord> GetEvents(int& count, int inputClass);
    void WriteEventRecord(std::uint32_t time, int index, CExoDiskFile* file) const;

    void Acquire();
    void Unacquire();
    bool IsAcquired() const { return m_keyboardTaken; }
    bool AreDevicesAcquired() const { return m_devices != nullptr && m_devices->IsActive(); }
    void SetAcquired(bool active);
    void BeginTextEntry();
    void EndTextEntry();
    bool IsInTextEntry() const { return m_textEntry; }
    std::int32_t GetDeviceFlags() const;

    int PostWindowEvent(UINT message, WPARAM wParam, std::uint32_t position);
    void SetCursorPosition(std::int32_t x, std::int32_t y);
    void ShowCursor(bool wanted);
    void SetCursorEnabled(bool enabled);
    bool IsCursorEnabled() const { return m_cursorEnabled; }
    void SetCursorShape(std::int32_t shape, bool pressed);
    std::int32_t GetCursorShape() const { return m_cursorShape; }
    bool GetCursorPressed() const { return m_cursorPressed; }
    void SelectDevice(std::uint8_t mode)
    {
        m_cursorMode = mode;
        ApplyCursorVisibility();
    }
    std::uint8_t GetSelectedDevice() const { return m_cursorMode; }
    bool IsCursorWanted() const { return m_cursorWanted; }

    void UpdateMouseDelta();
    void GetMouseDelta(float& x, float& y) const;
    void GetStickPosition(int stick, float& x, float& y);

    void SetKeyCapture(bool on) { m_keyCapture = on; }
    int GetCapturedKey();
    CExoText GetControlName(std::int32_t control);

    void SetBusy(bool busy);

private:
    // The platform cursor shows while it is wanted and cursor handling runs,
    // on a platform with a pointer.
    void ApplyCursorVisibility() const;
    struct RepeatEntry {
        std::int32_t event;
        std::int32_t wait;
        std::int32_t rate;
        std::int32_t elapsed = 0;
        std::int32_t valueSeen = 0;
        std::int32_t pulse = 0;
        bool repeating = false;

        void Reset();
    };

    // A mouse event the render window posted, waiting for the collection.
    struct QueuedEvent {
        std::int32_t device;
        std::int32_t control;
        std::int32_t value;
    };

    using DeviceItemBuffers = std::array<CExoInputDeviceSet::DeviceItems, kMaxInputDevices>;

    CExoInputEventDesc* FindDesc(std::int32_t event) const;
    RepeatEntry* FindRepeat(std::int32_t event);
    // Puts a descriptor in place of the event's old one, wherever the old
    // one is referred to.
    void ReplaceDesc(std::int32_t event, std::unique_ptr<CExoInputEventDesc> replacement);
    bool IsControlTaken(const CExoInputClass& inputClass, int device, std::int32_t control) const;
    float Normalise(std::int32_t control, std::int32_t value) const;
    void QueueEvent(std::int32_t device, std::int32_t control, std::int32_t value);
    void QueueMousePosition(std::int32_t x, std::int32_t y);
    std::uint32_t Now() const;

    // The collection's steps, in order.
    void RefreshJoysticksIfChanged();
    void PollDevices(DeviceItemBuffers& buffers);
    void MergeDeviceItems(const CExoInputClass& inputClass, const DeviceItemBuffers& buffers);
    CExoInputEventDesc* FindMappingEvent(const CExoInputClass& inputClass, int device,
                                         std::uint32_t offset) const;
    void HandleDeviceItem(int device, const DIDEVICEOBJECTDATA& item, CExoInputEventDesc& desc);
    void HandleQueuedEvents(const CExoInputClass& inputClass);
    void CountDownDelays(std::uint32_t elapsed);
    void RunRepeats(const CExoInputClass& inputClass, std::uint32_t elapsed);
    void AddShortcutEvents(int inputClass, const CExoInputDeviceSet::DeviceItems& items);
    void AddBackgroundPause(int inputClass);
    void AppendRecord(std::int32_t value, std::uint32_t timeStamp, std::uint32_t sequence,
                      CExoInputEventDesc* desc);
    // The descriptor of an event the collection makes itself.
    CExoInputEventDesc* FixedEventDesc(std::int32_t event);

    HWND m_window;
    // The keyboard is taken away from the collection while text is typed.
    bool m_keyboardTaken = false;
    bool m_textEntry = false;
    // Whether the text entry took the keyboard, and so gives it back.
    bool m_textEntryTookKeyboard = false;
    std::array<CExoInputClass, kInputClassCount> m_classes;
    std::vector<std::unique_ptr<CExoInputEventDesc>> m_descriptors;
    std::vector<CExoInputEventDesc*> m_delayed;
    std::vector<RepeatEntry> m_repeats;
    std::uint32_t m_lastCollectionTime = 0;
    std::unique_ptr<CExoInputDeviceSet> m_devices;
    CExoArray<CExoInputEventRecord> m_records;
    int m_deviceCount = kInputDeviceFirstJoystick;
    std::deque<QueuedEvent> m_queued;
    std::uint8_t m_cursorMode = kNoSelectedDevice;
    std::int32_t m_lastMouseX = -1;
    std::int32_t m_lastMouseY = -1;
    bool m_skipNextMouseMessage = false;
    std::int32_t m_cursorShape = -1;
    bool m_cursorPressed = false;
    bool m_cursorEnabled = true;
    float m_mouseDeltaX = 0.0f;
    float m_mouseDeltaY = 0.0f;
    bool m_keyCapture = false;
    bool m_cursorWanted = false;
    std::map<std::int32_t, std::unique_ptr<CExoInputEventDesc>> m_fixedEventDescs;
};
