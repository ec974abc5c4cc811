/*
 * Turns the DirectInput keyboard, mouse and joysticks into lists of control items and plain
 * states. Create needs the interface and the keyboard and then adds the joysticks it finds; the
 * mouse is made when its state is first read. The keyboard is read from its event buffer, while a
 * joystick is read as a whole state and compared with the one kept from the last good poll. The
 * active and keyboard-suspended flags steer when the devices are acquired and whether the keyboard
 * is read.
 */
#include "exobase/CExoInputDeviceSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <utility>

#include "exobase/CExoText.h"
#include "platform/EntryState.h"
#include "platform/GamepadSticks.h"
#include "platform/dinput/DataFormats.h"
#include "platform/dinput/DirectInput.h"

namespace {

// Non-exclusive foreground for the keyboard, non-exclusive background for
// the mouse and the joysticks.
constexpr DWORD kKeyboardCooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
// Background devices can be read while another window has the focus. The foreground keyboard is
// lost with the focus, which is why its readers have to be ready to acquire it again.
constexpr DWORD kBackgroundCooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
// Counted in records, not bytes: how many changes a device can hold between two reads.
constexpr DWORD kBufferSize = 256;
// Acquiring again after a lost or missing acquisition is worth one retry;
// a keyboard that still refuses is read in the next frame.
constexpr int kDrainAttempts = 2;

constexpr InputAxisRange kStickRange{-32768, 32767};
constexpr float kStickScale = 32767.0f;
// A stick within a quarter of its range of the centre reads as centred.
constexpr double kStickDeadZone = 0.25;
// Stick positions within this band count as zero.
constexpr LONG kStickPositionBand = 6553;
constexpr float kStickPositionScale = 32768.0f;

// The mini-game pause arrives as the Escape key.
constexpr DWORD kEscapeKey = 1;
// DirectInput sets the high bit of a key's or button's byte while it is down.
constexpr DWORD kKeyPressed = 0x80;
constexpr DWORD kMiniGamePauseSequence = 282;

constexpr DWORD kFirstButtonOffset = 48;
constexpr std::size_t kReportedButtons = 32;
constexpr DWORD kFirstPovOffset = 32;
constexpr std::size_t kPovCount = 4;
constexpr DWORD kPovCentred = 0xFFFF;
// DirectInput gives points of view in hundredths of a degree, clockwise from up: 9000 is right.
constexpr DWORD kPovHundredths = 100;
// Direction items: up, down, right and left of point of view k.
constexpr DWORD kPovUp = 900;
constexpr DWORD kPovDown = 904;
constexpr DWORD kPovRight = 908;
constexpr DWORD kPovLeft = 912;

// These are the byte offsets of lX, lY, lRx, lRy and the two sliders in DIJOYSTATE2. They serve
// both as the codes of the items and as the addresses StateField resolves, so they cannot be
// renumbered freely.
constexpr DWORD kLeftStickX = 0;
constexpr DWORD kLeftStickY = 4;
constexpr DWORD kRightStickX = 12;
constexpr DWORD kRightStickY = 16;
constexpr DWORD kFirstTrigger = 24;
constexpr DWORD kSecondTrigger = 28;

constexpr const char* kPlayStationNames[] = {"ps3", "ps4", "playstation"};

enum PovDirection : unsigned {
    kDirectionUp = 1u << 0,
    kDirectionDown = 1u << 1,
    kDirectionRight = 1u << 2,
    kDirectionLeft = 1u << 3,
};

// The diagonals set two directions.
unsigned PovDirections(DWORD value)
{
    // Only the low word is compared, because a centred point of view reads as 0xFFFFFFFF with some
    // drivers and as 0xFFFF with others.
    if ((value & kPovCentred) == kPovCentred)
        return 0;
    // Matches one degree upwards from the angle: 4500 to 4599 count as up and right. An angle
    // between the eight directions, such as 2000, sets none.
    const auto near = [value](DWORD angle) { return value >= angle && value < angle + 100; };
    unsigned directions = 0;
    if (near(0) || near(4500) || near(31500))
        directions |= kDirectionUp;
    if (near(4500) || near(9000) || near(13500))
        directions |= kDirectionRight;
    if (near(13500) || near(18000) || near(22500))
        directions |= kDirectionDown;
    if (near(22500) || near(27000) || near(31500))
        directions |= kDirectionLeft;
    return directions;
}

// Gives polled values the form of buffered records, with the time stamp, sequence and application
// data left at 0. The data field is unsigned, so a value of -1 arrives as 0xFFFFFFFF and has to be
// cast back to a signed type.
DIDEVICEOBJECTDATA Item(DWORD offset, LONG data)
{
    return DIDEVICEOBJECTDATA{offset, static_cast<DWORD>(data), 0, 0, 0};
}

// For the range -32768 to 32767 the values -8191 to 8191 become 0. Those outside pass unchanged
// and are not rescaled, so the first reading past the zone jumps to about a quarter of the range.
LONG DeadZoned(LONG value, const InputAxisRange& range)
{
    const double low = range.minimum * kStickDeadZone;
    const double high = range.maximum * kStickDeadZone;
    return value > low && value < high ? 0 : value;
}

// Views the state as an array of LONGs, so the offset must be that of a four-byte field: 28 gives
// element 7, the second slider. The reference points into the state, and assigning to it changes
// the state.
LONG& StateField(DIJOYSTATE2& state, DWORD offset)
{
    return reinterpret_cast<LONG*>(&state)[offset / sizeof(LONG)];
}

struct JoystickList {
    std::vector<GUID> instances;
};

// Gathers the identities only; the devices are created after the enumeration has ended.
BOOL CollectJoystick(const DIDEVICEINSTANCEA* instance, void* context)
{
    static_cast<JoystickList*>(context)->instances.push_back(instance->guidInstance);
    return DIENUM_CONTINUE;
}

// A DirectInput device starts without a buffer, and GetDeviceData needs one. The size can be set
// only while the device is not acquired.
bool SetBufferSize(IDirectInputDeviceA& device)
{
    DIPROPDWORD property{};
    property.diph.dwSize = sizeof property;
    property.diph.dwHeaderSize = sizeof property.diph;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = kBufferSize;
    return device.SetProperty(Zel::PropertyGuid(DIPROP_BUFFERSIZE), &property.diph) == DI_OK;
}

} // namespace

std::unique_ptr<CExoInputDeviceSet> CExoInputDeviceSet::Create(HINSTANCE instance, HWND window,
                                                               std::uint32_t now)
{
    void* object = nullptr;
    // The older interface version is tried only when the first is refused; creation fails when
    // both are.
    if (DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr) !=
            DI_OK &&
        DirectInput8Create(instance, DIRECTINPUT_VERSION_3, IID_IDirectInput8A, &object,
                           nullptr) != DI_OK)
        return nullptr;
    DirectInputPointer<IDirectInputA> directInput(static_cast<IDirectInputA*>(object));

    IDirectInputDeviceA* created = nullptr;
    if (directInput->CreateDevice(GUID_SysKeyboard, &created, nullptr) != DI_OK)
        return nullptr;
    DirectInputPointer<IDirectInputDeviceA> keyboard(created);
    // DirectInput wants the data format set before a device is acquired, and refuses to change the
    // cooperative level or the buffer size while it is, so all three are settled before the set
    // can become active.
    if (keyboard->SetDataFormat(&c_dfDIKeyboard) != DI_OK ||
        keyboard->SetCooperativeLevel(window, kKeyboardCooperation) != DI_OK ||
        !SetBufferSize(*keyboard))
        return nullptr;

    std::unique_ptr<CExoInputDeviceSet> set(
        new CExoInputDeviceSet(window, std::move(directInput), std::move(keyboard)));
    // Finding no joystick does not fail the creation, unlike a missing keyboard.
    set->EnumerateJoysticks(now);
    set->m_ready = 1;
    return set;
}

CExoInputDeviceSet::CExoInputDeviceSet(HWND window, DirectInputPointer<IDirectInputA> directInput,
                                       DirectInputPointer<IDirectInputDeviceA> keyboard)
    : m_window(window), m_directInput(std::move(directInput)), m_keyboard(std::move(keyboard))
{
}

CExoInputDeviceSet::~CExoInputDeviceSet()
{
    ReleaseDevices();
}

void CExoInputDeviceSet::ReleaseDevices()
{
    // Must come first, as it unacquires through the pointers reset below. The interface goes last,
    // after the devices it created.
    SetActive(false);
    m_joysticks.clear();
    m_mouse.reset();
    m_keyboard.reset();
    m_directInput.reset();
}

void CExoInputDeviceSet::EnumerateJoysticks(std::uint32_t now)
{
    // The earlier joysticks go with their kept states and stick rest positions, so an index taken
    // before this call may stand for another pad after it.
    m_joysticks.clear();
    if (!m_directInput)
        return;
    JoystickList found;
    m_directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, &CollectJoystick, &found,
                               DIEDFL_ATTACHEDONLY);
    for (const GUID& instance : found.instances) {
        // Counts the joysticks added, not those found, so a device that AddJoystick turns away
        // takes up no place.
        if (m_joysticks.size() >= static_cast<std::size_t>(kMaxInputJoysticks))
            break;
        AddJoystick(instance, now);
    }
}

void CExoInputDeviceSet::AddJoystick(const GUID& instance, std::uint32_t now)
{
    IDirectInputDeviceA* created = nullptr;
    if (m_directInput->CreateDevice(instance, &created, nullptr) != DI_OK)
        return;
    void* queried = nullptr;
    const HRESULT queryResult = created->QueryInterface(IID_IDirectInputDevice8A, &queried);
    // The query holds a reference of its own, so the first one is given back whether or not it
    // succeeded.
    created->Release();
    if (queryResult != DI_OK)
        return;
    DirectInputPointer<IDirectInputDevice8A> device(static_cast<IDirectInputDevice8A*>(queried));
    DIDEVCAPS capabilities{};
    capabilities.dwSize = sizeof capabilities;
    if (device->GetCapabilities(&capabilities) != DI_OK ||
        (capabilities.dwFlags & DIDC_ATTACHED) == 0)
        return;
    if (device->SetDataFormat(&c_dfDIJoystick2) != DI_OK ||
        device->SetCooperativeLevel(m_window, kBackgroundCooperation) != DI_OK)
        return;

    m_playStationController = false;
    DIDEVICEINSTANCEA information{};
    information.dwSize = sizeof information;
    if (device->GetDeviceInfo(&information) == DI_OK) {
        // The name is lowered before the search, so entries of kPlayStationNames must be in lower
        // case to match.
        const CExoText name = CExoText(information.tszProductName).ToLower();
        for (const char* playStation : kPlayStationNames) {
            if (name.FindSubstring(playStation) >= 0)
                m_playStationController = true;
        }
        std::printf("%s\n", name.GetChars());
    }

    // A joystick found while the set is active joins it acquired.
    if (m_active)
        device->Acquire();
    Joystick joystick;
    joystick.device = std::move(device);
    for (CExoInputJoystickState* state : {&joystick.current, &joystick.previous}) {
        state->pollTime = now;
        state->leftStick = kStickRange;
        state->rightStick = kStickRange;
    }
    m_joysticks.push_back(std::move(joystick));
}

void CExoInputDeviceSet::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active) {
        // A suspended keyboard stays released when the set becomes active;
        // SetKeyboardSuspended(false) acquires it later.
        if (m_keyboard && !m_keyboardSuspended) {
            m_keyboard->Acquire();
            DrainKeyboard();
        }
        if (m_mouse)
            m_mouse->Acquire();
        for (Joystick& joystick : m_joysticks)
            joystick.device->Acquire();
        return;
    }
    if (m_keyboard)
        m_keyboard->Unacquire();
    if (m_mouse)
        m_mouse->Unacquire();
    for (Joystick& joystick : m_joysticks)
        joystick.device->Unacquire();
}

void CExoInputDeviceSet::SetKeyboardSuspended(bool suspended)
{
    // Unacquiring alone would not last: ReadKeyboard acquires a keyboard it finds released.
    // PollKeyboard tests this flag first, so the next frame does not take the keyboard back.
    m_keyboardSuspended = suspended;
    if (!m_keyboard)
        return;
    if (suspended)
        m_keyboard->Unacquire();
    else
        m_keyboard->Acquire();
}

void CExoInputDeviceSet::DrainKeyboard()
{
    if (!m_keyboard || m_keyboardSuspended)
        return;
    for (int attempt = 0; attempt < kDrainAttempts; ++attempt) {
        // A null record pointer with this count and no peek flag tells DirectInput to throw away
        // all that is buffered, so keys pressed before the activation are not reported as new.
        DWORD count = 0xFFFFFFFF;
        const HRESULT result =
            m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0);
        if (result != DIERR_NOTACQUIRED && result != DIERR_INPUTLOST)
            return;
        m_keyboard->Acquire();
    }
}

void CExoInputDeviceSet::PollKeyboard(DeviceItems& items)
{
    items.clear();
    Zel::EntryState& entry = Zel::GetEntryState();
    // Served before the keyboard tests, so the request gets through even while the keyboard is
    // suspended or the set inactive. Real keys are not read in this call; what is buffered waits
    // for the next one.
    if (entry.miniGamePauseRequest != 0) {
        // A press and its release, so that the key is not left held.
        items.push_back({kEscapeKey, kKeyPressed, 0, kMiniGamePauseSequence, 0});
        items.push_back({kEscapeKey, 0, 0, kMiniGamePauseSequence, 0});
        entry.miniGamePauseRequest = 0;
        return;
    }
    if (!m_keyboard || !m_active || m_keyboardSuspended)
        return;
    ReadKeyboard(items);
}

bool CExoInputDeviceSet::ReadKeyboard(DeviceItems& items)
{
    items.clear();
    if (!m_keyboard)
        return false;
    items.resize(kMaxDeviceItems);
    // Goes in as the room in records and comes back as the number written, to which the list is
    // then cut.
    DWORD count = static_cast<DWORD>(items.size());
    const HRESULT result =
        m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), items.data(), &count, 0);
    // Compared with DI_OK itself, because DI_BUFFEROVERFLOW also counts as a success code.
    if (result == DI_OK) {
        items.resize(count);
        return true;
    }
    // An overflowed buffer's records are dropped.
    items.clear();
    // This only prepares the next call; the present one still reports no keys.
    if (result == DIERR_NOTACQUIRED || result == DIERR_INPUTLOST)
        m_keyboard->Acquire();
    return false;
}

// Buttons and points of view are reported only when they differ from the kept state, the sticks on
// every successful poll. Adjusted stick and trigger values are written back into the new state
// before it is kept, so the next comparison and AddStickPositions work with them and not with the
// raw readings.
void CExoInputDeviceSet::PollJoystick(int index, DeviceItems& items, std::uint32_t now)
{
    items.clear();
    if (index < 0 || index >= GetJoystickCount())
        return;
    Joystick& joystick = m_joysticks[static_cast<std::size_t>(index)];
    // Some devices refresh their state only when polled, so this has to precede GetDeviceState.
    joystick.device->Poll();
    DIJOYSTATE2 state{};
    const HRESULT result = joystick.device->GetDeviceState(sizeof state, &state);
    if (result != DI_OK) {
        // A lost device that is acquired again at once keeps its connected flag; any other failure
        // clears it until a poll succeeds. The kept state is untouched either way, so the next
        // good poll reports what changed in between.
        const bool recovered =
            result == DIERR_INPUTLOST && joystick.device->Acquire() == DI_OK;
        if (result == DIERR_NOTACQUIRED)
            joystick.device->Acquire();
        if (!recovered)
            joystick.connected = false;
        return;
    }
    joystick.connected = true;
    // Until the end of the method this is the state of the last good poll; the local state holds
    // the new one.
    const DIJOYSTATE2& current = joystick.current.state;

    for (std::size_t button = 0; button < kReportedButtons; ++button) {
        const bool pressed = (state.rgbButtons[button] & kKeyPressed) != 0;
        if (pressed != ((current.rgbButtons[button] & kKeyPressed) != 0))
            items.push_back(Item(kFirstButtonOffset + static_cast<DWORD>(button), pressed ? 1 : 0));
    }
    for (std::size_t pov = 0; pov < kPovCount; ++pov) {
        const DWORD value = state.rgdwPOV[pov];
        if (value == current.rgdwPOV[pov])
            continue;
        // 31500 becomes 315; a centred point of view becomes -1, as 0 already means up.
        const LONG degrees =
            (value & kPovCentred) == kPovCentred ? -1 : static_cast<LONG>(value / kPovHundredths);
        items.push_back(Item(kFirstPovOffset + static_cast<DWORD>(pov), degrees));
    }
    for (std::size_t pov = 0; pov < kPovCount; ++pov) {
        if (state.rgdwPOV[pov] == current.rgdwPOV[pov])
            continue;
        // Comparing the sets reports just the directions that changed. For the first point of
        // view, going from up (0) to up-right (4500) sends 908 with 1, and going on to right
        // (9000) sends 900 with 0.
        const unsigned before = PovDirections(current.rgdwPOV[pov]);
        const unsigned after = PovDirections(state.rgdwPOV[pov]);
        const std::pair<PovDirection, DWORD> directions[] = {
            {kDirectionUp, kPovUp},
            {kDirectionDown, kPovDown},
            {kDirectionRight, kPovRight},
            {kDirectionLeft, kPovLeft},
        };
        for (const auto& [direction, code] : directions) {
            if ((before & direction) != (after & direction))
                items.push_back(Item(code + static_cast<DWORD>(pov), (after & direction) ? 1 : 0));
        }
    }

    const std::pair<DWORD, const InputAxisRange*> sticks[] = {
        {kLeftStickX, &joystick.current.leftStick},
        {kLeftStickY, &joystick.current.leftStick},
        {kRightStickX, &joystick.current.rightStick},
        {kRightStickY, &joystick.current.rightStick},
    };
    for (const auto& [offset, range] : sticks) {
        LONG& value = StateField(state, offset);
        value = DeadZoned(value, *range);
        items.push_back(Item(offset, value));
    }
    // The process-wide stick values follow the first pad only: with several
    // pads, each poll would otherwise overwrite them with the last pad's.
    if (index == 0) {
        SetExtendedGamepadStick(static_cast<float>(state.lX) / kStickScale,
                                static_cast<float>(state.lY) / kStickScale);
        SetBasicGamepadHorizontal(static_cast<float>(state.lRx) / kStickScale);
    }

    // Triggers rest at the bottom of a centred range: only their travel past
    // the centre counts. The second trigger is read from lRz and reported,
    // and kept, under the second slider's offset.
    const InputAxisRange triggerRange = JoystickAxisRange(kFirstTrigger);
    // With a range of 0 to 65535, for example, the middle is 32767 and the band 8191.75. A raw
    // 40000 is only 7233 past the middle and counts as 0, while 50000 gives 17233.
    const auto middle = static_cast<LONG>(
        std::trunc((static_cast<double>(triggerRange.maximum) - triggerRange.minimum) * 0.5));
    const double band = middle * 0.25;
    const std::pair<LONG, DWORD> triggers[] = {
        {state.rglSlider[0], kFirstTrigger},
        {state.lRz, kSecondTrigger},
    };
    for (const auto& [raw, offset] : triggers) {
        const LONG travel = std::abs(raw - middle) > band ? raw - middle : 0;
        const LONG stored = std::max<LONG>(travel, 0);
        const LONG before = StateField(joystick.current.state, offset);
        // Tests the travel, not the stored value: a reading below the band is also sent on each
        // poll, as 0. Inside the band an item is sent only if the kept value was above 0, which
        // tells the receiver once that the trigger was let go.
        if (travel != 0 || before != 0)
            items.push_back(Item(offset, stored));
        StateField(state, offset) = stored;
    }

    // The old state must be saved before the next line overwrites it. Only the state and the time
    // are replaced, so the stick ranges set in AddJoystick stay in force.
    joystick.previous = joystick.current;
    joystick.current.state = state;
    joystick.current.pollTime = now;
}

// The pointer leads into m_joysticks: a new enumeration or a release invalidates it, and the next
// successful poll changes what it shows.
const DIJOYSTATE2* CExoInputDeviceSet::GetPreviousState(int joystick) const
{
    if (joystick < 0 || joystick >= GetJoystickCount())
        return nullptr;
    return &m_joysticks[static_cast<std::size_t>(joystick)].previous.state;
}

// Adds to x and y instead of setting them, so the caller chooses the starting values. The sum is
// not clamped and can pass 1 when several pads are pushed the same way.
void CExoInputDeviceSet::AddStickPositions(int stick, float& x, float& y)
{
    const auto position = [](LONG value) {
        if (std::abs(value) <= kStickPositionBand)
            return 0.0f;
        return static_cast<float>(value) / kStickPositionScale;
    };
    for (Joystick& joystick : m_joysticks) {
        if (!joystick.connected)
            continue;
        const DIJOYSTATE2& state = joystick.current.state;
        if (stick == 0) {
            x += position(state.lX);
            y += position(state.lY);
            continue;
        }
        // The right stick counts only once it has left the position it had when first asked for,
        // so axes that rest off centre add no constant push. The first call just stores that
        // position. Once the stick has moved the flag stays set, and the rest position then counts
        // like any other.
        if (!joystick.rightStickMoved) {
            if (!joystick.rightStickRestKnown) {
                joystick.rightStickRestKnown = true;
                joystick.rightStickRestX = state.lRx;
                joystick.rightStickRestY = state.lRy;
            }
            joystick.rightStickMoved =
                state.lRx != joystick.rightStickRestX || state.lRy != joystick.rightStickRestY;
            if (!joystick.rightStickMoved)
                continue;
        }
        x += position(state.lRx);
        y += position(state.lRy);
    }
}

bool CExoInputDeviceSet::MakeMouse()
{
    IDirectInputDeviceA* created = nullptr;
    if (m_directInput && m_directInput->CreateDevice(GUID_SysMouse, &created, nullptr) == DI_OK) {
        m_mouse.reset(created);
        if (m_mouse->SetDataFormat(&c_dfDIMouse) == DI_OK &&
            m_mouse->SetCooperativeLevel(m_window, kBackgroundCooperation) == DI_OK &&
            SetBufferSize(*m_mouse) && m_mouse->Acquire() == DI_OK)
            return true;
    }
    // Failure gives up the whole set, not just the mouse: the keyboard, the joysticks and the
    // interface go too. Later calls then meet null pointers and an empty joystick list, which they
    // test for.
    ReleaseDevices();
    return false;
}

bool CExoInputDeviceSet::ReadMouseState(DIMOUSESTATE& state)
{
    if (!m_mouse && !MakeMouse())
        return false;
    // The standard mouse format has relative axes, so the state holds the motion since the last
    // read. Each call uses that motion up, and a second reader would get only what came after.
    return m_mouse->GetDeviceState(sizeof state, &state) == DI_OK;
}

bool CExoInputDeviceSet::ReadKeyName(std::uint32_t code, wchar_t* name, std::size_t size)
{
    if (!m_keyboard || size == 0)
        return false;
    DIPROPSTRING property{};
    property.diph.dwSize = sizeof property;
    property.diph.dwHeaderSize = sizeof property.diph;
    // With DIPH_BYOFFSET this is the key's offset in the data format, which for c_dfDIKeyboard
    // equals its DIK_ code.
    property.diph.dwObj = code;
    property.diph.dwHow = DIPH_BYOFFSET;
    if (m_keyboard->GetProperty(Zel::PropertyGuid(DIPROP_KEYNAME), &property.diph) != DI_OK)
        return false;
    // Leaves room for the terminator: with a size of 4 a longer name keeps three characters. A
    // size of 0 was turned away above, since size - 1 would wrap round.
    const std::size_t length = std::min(std::wcslen(property.wsz), size - 1);
    std::copy_n(property.wsz, length, name);
    name[length] = L'\0';
    return true;
}
