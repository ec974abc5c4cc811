// The engine's input object: the client binds its numbered input events to
// device controls, files them in the six input classes and, once a frame,
// asks for the events of the class that fits its mode. A thin public object
// over CExoInputInternal. The program keeps one (GetExoInput); the client
// makes it, the display change re-makes it, and the render window posts its
// mouse messages to it.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoArray.h"
#include "exobase/CExoInputEventRecord.h"
#include "exobase/CExoText.h"
#include "platform/WinTypes.h"

class CExoDiskFile;
class CExoInputEventDesc;
class CExoInputInternal;

// What GetSelectedDevice answers before any device is selected.
inline constexpr std::uint8_t kNoSelectedDevice = 255;
// The cursor modes SelectDevice takes: the platform's pointer shows, or the
// GUI draws its own and the platform's stays hidden over the window.
inline constexpr std::uint8_t kCursorModePlatform = 0;
inline constexpr std::uint8_t kCursorModeDrawn = 1;

class CExoInput {
public:
    // Opens the platform devices for the application instance and the main
    // window.
    CExoInput(HINSTANCE instance, HWND window);
    virtual ~CExoInput();
    CExoInput(const CExoInput&) = delete;
    CExoInput& operator=(const CExoInput&) = delete;

    virtual void Update();

    // Binds an event to a control of a device (0 keyboard, 1 mouse, 2-5 the
    // joysticks, -1 none); the second control serves a kind-4 axis. 1 when
    // made; 0 when the event already has a descriptor, the device is above 5
    // or the kind above 5.
    int AddEventDesc(std::int32_t event, std::int32_t kind, std::int32_t device,
                     std::int32_t control, std::int32_t secondControl);
    // Files a defined event into a class (0-5). 0 when the event is missing
    // or already filed, the class is invalid, or another event of the class
    // on the same device already uses its control.
    int AddEventToClass(std::int32_t event, int inputClass);
    // Empties every class and forgets every descriptor, so that mappings can
    // be loaded again.
    void RemoveAllFromClasses();
    // Empties every class; the descriptors stay, with their scales, repeats
    // and delays, so that a second load of the mappings files the same
    // events again and binds none anew.
    void ClearContexts();
    // Scales a non-button event's value (magnitude x value ^ exponent, the
    // sign kept); 0 for a button or a missing event.
    int SetEventScale(std::int32_t event, float magnitude, float exponent);
    // Repeats a held button: a release after wait milliseconds, then a press
    // or a release every rate milliseconds. 0 unless the event is a button.
    int SetEventRepeat(std::int32_t event, std::int32_t wait, std::int32_t rate);
    void ResetEventRepeat(std::int32_t event);
    // The event produces nothing for the milliseconds given; 0 ends a delay.
    void SetEventDelay(std::int32_t event, std::int32_t milliseconds);
    // The descriptor when the class (0-5) holds the event, or, for class -1,
    // of any defined event; null otherwise.
    CExoInputEventDesc* GetEventDesc(std::int32_t event, int inputClass) const;
    bool IsEventDefined(std::int32_t event) const;
    // The keyboard descriptor bound to the action in the input class (0-5);
    // null when the class has none for it, or one of another device.
    CExoInputEventDesc* GetBoundKey(std::int32_t action, int inputClass) const;
    // The event's current value; 0 when the class does not hold it and for
    // buttons. Reading a kind-3 axis starts its next change from here.
    float GetEventValue(std::int32_t event, int inputClass);
    // Forgets buffered keys, every value, the repeats' progress and the
    // posted mouse events.
    void ClearState();

    // The events of one class since the last call; count receives their
    // number. The records stay valid until the next call.
    CExoArray<CExoInputEventRecord> GetEvents(int& count, int inputClass);
    // Writes record index of the last collection as a recording line.
    void WriteEventRecord(std::uint32_t time, int index, CExoDiskFile* file) const;

    // Takes the keyboard away from the collection while text is typed, and
    // gives it back.
    void Acquire();
    void Unacquire();
    bool IsAcquired() const;
    // Acquires or releases every platform device; whether they are
    // acquired (false without devices).
    void SetAcquired(bool active);
    bool AreDevicesAcquired() const;
    // Text typed into the GUI's edit box: the keyboard leaves the collection
    // (as Acquire takes it), so that its characters reach the window and the
    // director's active edit box rather than the key bindings. The end gives
    // it back, unless something else (the console) had taken it first.
    void BeginTextEntry();
    void EndTextEntry();
    bool IsInTextEntry() const;
    // 1 while the platform devices are set up; 0 without them.
    std::int32_t GetDeviceFlags() const;
    // A game controller the player used has gone and none is connected;
    // true until the loss is acknowledged or one is connected again.
    bool IsControllerLost();
    void AcknowledgeControllerLoss() { m_controllerSeen = false; }
    // Whether the platform has a pointer the player moves (a mouse): every
    // desktop has one; phones and tablets are touched.
    static bool HasPointerDevice();

    // A mouse window message: the position is (y << 16) | x with y counted
    // from the bottom. 1 when the message was a mouse message. A left press
    // reads 1, or -1 when it is a double click or a touch made it (the
    // message being dispatched carries the touch signature).
    int PostWindowEvent(UINT message, WPARAM wParam, std::uint32_t position);
    // Moves the platform pointer to the point (y from the bottom) and gives
    // the mouse-position events of the last collection that value.
    void SetCursorPosition(std::int32_t x, std::int32_t y);
    // The platform cursor: whether it is wanted is recorded, and it shows
    // while it is wanted, the platform has a pointer and cursor handling is
    // not suspended. DisableCursor suspends the handling (the cursor hides
    // and keeps its shape), EnableCursor resumes it (the cursor shows again
    // when it is wanted).
    void ShowCursor(bool wanted);
    bool IsCursorWanted() const;
    void DisableCursor();
    void EnableCursor();
    bool IsCursorEnabled() const;
    // The platform shows none of the engine's cursor pictures itself: the
    // GUI draws the shape SetCursorShape keeps (and answers), pressed or not
    // as it was last given. While cursor handling is suspended a new shape
    // is ignored and the kept one answered.
    std::int32_t SetCursorShape(std::int32_t number, std::int32_t unused, bool pressed);
    std::int32_t GetCursorShape() const;
    bool GetCursorPressed() const;
    void SelectDevice(std::uint8_t mode);
    std::uint8_t GetSelectedDevice() const;

    // The mouse's motion since the last poll, as -motion / 100 held within
    // [-1, 1] on each axis; the values stay readable until the next poll.
    void PollPointerMotion(float& x, float& y);
    void GetMouseDelta(float& x, float& y) const;
    // The left (0) or right (1) stick summed over the connected gamepads.
    void GetStickPosition(int stick, float& x, float& y);

    // While on, the collection leaves the keyboard to GetCapturedKey, which
    // answers the keyboard control of the last key pressed, or 0.
    void SetKeyCapture(bool on);
    int GetCapturedKey();
    // The key's name for a keyboard control (at most 79 characters); "N/A"
    // when there is none.
    CExoText GetControlName(std::int32_t control);

    void SetBusy();
    void ClearBusy();
    // Held while the player's pause holds the game, released as it lifts.
    void SetPauseHold(bool held) { m_pauseHeld = held; }
    bool IsPauseHeld() const { return m_pauseHeld; }

    // Runs the game controllers' two motors (strength the left, low
    // frequency one, secondStrength the right; each 0..1) for the duration
    // in microseconds; 1 when a controller took it. Every controller
    // rumbles alike, whatever the device.
    std::int32_t StartEffect(std::int32_t device, std::int32_t duration, float strength,
                             float secondStrength);
    // Device changes and keep-alives need nothing here.
    std::int32_t QueryDeviceChange();
    void Refresh();
    void KeepAlive();
    static void SetCursorFlag();
    static void ClearCursorFlag();

private:
    bool m_controllerSeen = false;
    std::unique_ptr<CExoInputInternal> m_internal;
    bool m_pauseHeld = false;
};

// The program's input object; null while there is none.
CExoInput* GetExoInput();
// Replaces (and destroys) the program's input object. The platform keyboard
// and mouse are shared, so a replacement is best made after the old object
// is gone (SetExoInput(nullptr) first).
void SetExoInput(std::unique_ptr<CExoInput> input);
