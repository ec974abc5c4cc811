// The platform input devices behind the input object, opened through the
// DirectInput emulation: the keyboard, the mouse (made on first use) and up
// to four game controllers as joysticks, with the last two states of each
// joystick. It polls them into lists of device items for the input
// collection. The input object owns one for its lifetime.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/InputControls.h"
#include "platform/dinput/DirectInputInterfaces.h"

// Releases a DirectInput object or device instead of deleting it.
struct DirectInputRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using DirectInputPointer = std::unique_ptr<T, DirectInputRelease>;

// What the input object keeps of a joystick between polls.
struct CExoInputJoystickState {
    DIJOYSTATE2 state{};
    // When it was last polled, milliseconds.
    std::uint32_t pollTime = 0;
    InputAxisRange leftStick{};
    InputAxisRange rightStick{};
};

class CExoInputDeviceSet {
public:
    // Device items: DirectInput object data records.
    using DeviceItems = std::vector<DIDEVICEOBJECTDATA>;
    // A device poll yields at most this many items.
    static constexpr std::size_t kMaxDeviceItems = 256;

    // The DirectInput object, the keyboard and the attached game
    // controllers, ready for reading. Null when the DirectInput object or the
    // keyboard cannot be made; a joystick that cannot be set up is left out.
    static std::unique_ptr<CExoInputDeviceSet> Create(HINSTANCE instance, HWND window,
                                                      std::uint32_t now);
    ~CExoInputDeviceSet();
    CExoInputDeviceSet(const CExoInputDeviceSet&) = delete;
    CExoInputDeviceSet& operator=(const CExoInputDeviceSet&) = delete;

    // 1 once the set was made completely.
    std::int32_t GetReadyFlag() const { return m_ready; }
    bool IsActive() const { return m_active; }
    // Set around long operations of the client's.
    void SetBusy(bool busy) { m_busy = busy; }
    // The joysticks kept at the last enumeration (at most four).
    int GetJoystickCount() const { return static_cast<int>(m_joysticks.size()); }
    // Whether the last joystick examined names itself a PlayStation
    // controller.
    bool IsPlayStationController() const { return m_playStationController; }

    // Releases the joysticks and enumerates the game controllers again.
    void EnumerateJoysticks(std::uint32_t now);
    // Acquires (the keyboard only while not suspended, and drained of what
    // it buffered) or releases every device.
    void SetActive(bool active);
    // While suspended the keyboard is released and not read.
    void SetKeyboardSuspended(bool suspended);
    // Throws away whatever the keyboard buffered.
    void DrainKeyboard();

    // The keyboard's buffered records since the last poll; one Escape press
    // and release instead when a mini-game asked to pause.
    void PollKeyboard(DeviceItems& items);
    // A joystick's changes since its last poll (buttons, points of view and
    // their directions) and, every poll, its dead-zoned sticks and its
    // triggers; stores the new state. A failed read marks the joystick not
    // connected until its next good read.
    void PollJoystick(int joystick, DeviceItems& items, std::uint32_t now);
    // The state before the joystick's last poll; null for no such joystick.
    const DIJOYSTATE2* GetPreviousState(int joystick) const;
    // The sum over the connected joysticks of a stick's position (0 left,
    // 1 right), each axis outside the dead band counted as value / 32768.
    // A right stick counts only once it has left the position of its first
    // reading.
    void AddStickPositions(int stick, float& x, float& y);

    // The mouse's summary state; false when it cannot be read. The mouse is
    // made on the first read; when that fails every device is released.
    bool ReadMouseState(DIMOUSESTATE& state);
    // The name of the key with this DirectInput code, in wide text; false
    // when the keyboard cannot tell.
    bool ReadKeyName(std::uint32_t code, wchar_t* name, std::size_t size);
    // Every record the keyboard buffered; false when it cannot be read.
    bool ReadKeyboard(DeviceItems& items);

private:
    struct Joystick {
        DirectInputPointer<IDirectInputDevice8A> device;
        CExoInputJoystickState current;
        CExoInputJoystickState previous;
        // The last read succeeded.
        bool connected = false;
        // The right stick's first reading, and whether it has moved since.
        bool rightStickRestKnown = false;
        bool rightStickMoved = false;
        LONG rightStickRestX = 0;
        LONG rightStickRestY = 0;
    };

    CExoInputDeviceSet(HWND window, DirectInputPointer<IDirectInputA> directInput,
                       DirectInputPointer<IDirectInputDeviceA> keyboard);

    void AddJoystick(const GUID& instance, std::uint32_t now);
    bool MakeMouse();
    void ReleaseDevices();

    HWND m_window;
    std::int32_t m_ready = 0;
    bool m_active = false;
    bool m_keyboardSuspended = false;
    bool m_busy = false;
    bool m_playStationController = false;
    DirectInputPointer<IDirectInputA> m_directInput;
    DirectInputPointer<IDirectInputDeviceA> m_keyboard;
    DirectInputPointer<IDirectInputDeviceA> m_mouse;
    std::vector<Joystick> m_joysticks;
};
