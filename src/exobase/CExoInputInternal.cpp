/*
 * Keeps input events in a table indexed by event number, each bound to a device control, and lists
 * them by number in the input classes. Window messages and direct calls are turned into queued
 * control values, while reads of an event go through its descriptor, which holds the latest value
 * and, for detailed ones, the scaling. The delayed list and the last records point at descriptors
 * that the table owns, so both must be updated before a descriptor is freed or replaced. The
 * device set may be null, in which case device reads return nothing and the window path still
 * works. Taking the keyboard for typing, placing the cursor and showing it are handled here as
 * well, through flags that later calls consult.
 */
#include "exobase/CExoInputInternal.h"

#include <algorithm>
#include <cmath>

#include "exobase/CExoClock.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoInputEventDescDetailed.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoSystem.h"
#include "platform/Cursors.h"
#include "platform/EntryState.h"
#include "platform/StrConv.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace {

// Keys up to Space read as pressed (1.0) at the key state's 128.
constexpr int kLastKeyScaledByPressValue = 87;
constexpr float kKeyPressValue = 128.0f;
// Mouse positions and motions read in hundreds of pixels.
constexpr float kMouseScale = 100.0f;
// Characters without the terminating zero; the buffer in GetControlName is one longer.
constexpr std::size_t kControlNameLength = 79;
constexpr const char* kUnknownControlName = "N/A";
// DirectInput sets this bit in a buffered key record for a press and clears it for a release.
constexpr std::uint32_t kKeyPressedBit = 0x80;
// The wheel amount is the word parameter's high word.
constexpr int kWheelShift = 16;
constexpr std::int32_t kDoubleClickValue = -1;
// A press a touch made reads as a double click does: the client tells a
// touch from a click by it.
constexpr std::int32_t kTouchPressValue = -1;

// The clock the collection reads when the program has no base system object.
const CExoClock& FallbackClock()
{
    // Built on the first call, so it is ready however early an input object is constructed.
    static const CExoClock clock;
    return clock;
}

float Clamp(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}

float Sign(std::int32_t value)
{
    return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f);
}

} // namespace

// Forgets the progress of the repetition but keeps the event number, wait and rate, so the next
// press starts with the same settings.
void CExoInputInternal::RepeatEntry::Reset()
{
    elapsed = 0;
    valueSeen = 0;
    pulse = 0;
    repeating = false;
}

// One time reading serves both as the start of collection and as the joysticks' first poll time.
// If the device set cannot be made, the object stays usable without it and the device count keeps
// its initial value.
CExoInputInternal::CExoInputInternal(HINSTANCE instance, HWND window)
    : m_window(window), m_lastCollectionTime(Now())
{
    m_devices = CExoInputDeviceSet::Create(instance, window, m_lastCollectionTime);
    if (m_devices)
        m_deviceCount = kInputDeviceFirstJoystick + m_devices->GetJoystickCount();
}

CExoInputInternal::~CExoInputInternal() = default;

void CExoInputInternal::Update() {}

// Milliseconds cut to 32 bits, so 1,234,567 microseconds give 1234. The count wraps after about
// 49.7 days; compare times by unsigned subtraction, not by which is larger.
std::uint32_t CExoInputInternal::Now() const
{
    const CExoSystem* system = GetExoSystem();
    const CExoClock& clock = system ? system->GetClock() : FallbackClock();
    return static_cast<std::uint32_t>(clock.GetMicroseconds() / 1000);
}

// Null for a number outside the table as well as for an empty slot, since growing the table leaves
// gaps. The table keeps ownership of what is returned.
CExoInputEventDesc* CExoInputInternal::FindDesc(std::int32_t event) const
{
    if (event < 0 || static_cast<std::size_t>(event) >= m_descriptors.size())
        return nullptr;
    return m_descriptors[static_cast<std::size_t>(event)].get();
}

// The result points into the list itself, so use it before another entry is added.
CExoInputInternal::RepeatEntry* CExoInputInternal::FindRepeat(std::int32_t event)
{
    const auto found = std::find_if(m_repeats.begin(), m_repeats.end(), [event](const auto& entry) {
        return entry.event == event;
    });
    return found == m_repeats.end() ? nullptr : &*found;
}

// Returns 0 and changes nothing for a bad number, device or kind, and for an event already
// defined; refusing duplicates keeps existing pointers to the descriptor valid. The second control
// matters only for the two-control kind.
int CExoInputInternal::AddEventDesc(std::int32_t event, std::int32_t kind, std::int32_t device,
                                    std::int32_t control, std::int32_t secondControl)
{
    if (event < 0 || device < kInputDeviceNone || device >= kMaxInputDevices || FindDesc(event))
        return 0;
    if (kind < 0 || kind > kLastInputEventKind)
        return 0;
    const auto index = static_cast<std::size_t>(event);
    // Grows past the requested number to save repeated resizing: event 10 in a table of 5 gives 21
    // slots. Only the owning pointers move, so descriptor addresses held elsewhere stay good.
    if (index >= m_descriptors.size())
        m_descriptors.resize(index * 2 + 1);
    if (kind == kInputEventRelativeAxis)
        m_descriptors[index] =
            std::make_unique<CExoInputEventDescDetailed>(event, kind, device, control);
    else if (kind == kInputEventTwoButtonAxis)
        m_descriptors[index] = std::make_unique<CExoInputeventDesc2ButtonAxis>(
            event, kind, device, control, secondControl);
    else
        m_descriptors[index] = std::make_unique<CExoInputEventDesc>(event, kind, device, control);
    return 1;
}

// Within one class a control may serve one event per device, and both controls of a two-control
// axis count. Events without a control never conflict with each other.
bool CExoInputInternal::IsControlTaken(const CExoInputClass& inputClass, int device,
                                       std::int32_t control) const
{
    if (control == kNoInputControl)
        return false;
    for (const std::int32_t other : inputClass.GetEvents(device)) {
        // A class stores bare numbers, so a listed event may have no descriptor and is passed
        // over.
        const CExoInputEventDesc* desc = FindDesc(other);
        if (!desc)
            continue;
        if (desc->control == control)
            return true;
        if (desc->IsTwoButtonAxis() &&
            static_cast<const CExoInputeventDesc2ButtonAxis*>(desc)->secondControl == control)
            return true;
    }
    return false;
}

// Every check comes before the first change, so a refusal leaves both the class and the count as
// they were. The same event may join several classes, and the count follows how many.
int CExoInputInternal::AddEventToClass(std::int32_t event, int inputClass)
{
    CExoInputEventDesc* desc = FindDesc(event);
    if (inputClass < 0 || inputClass >= kInputClassCount || !desc)
        return 0;
    CExoInputClass& target = m_classes[static_cast<std::size_t>(inputClass)];
    if (target.ListsEvent(desc->device, event))
        return 0;
    if (IsControlTaken(target, desc->device, desc->control))
        return 0;
    if (desc->IsTwoButtonAxis() &&
        IsControlTaken(target, desc->device,
                       static_cast<const CExoInputeventDesc2ButtonAxis*>(desc)->secondControl))
        return 0;
    ++desc->classCount;
    target.AddEvent(desc->device, event);
    return 1;
}

// Unlike ClearContexts, this also destroys the descriptors, so every event must be defined again
// afterwards.
void CExoInputInternal::RemoveAllFromClasses()
{
    // Every list goes, so that no class names an event whose descriptor is
    // about to be freed; the delayed list and the last records let go of the
    // descriptors first.
    for (CExoInputClass& inputClass : m_classes)
        inputClass.Clear();
    m_delayed.clear();
    m_records.RemoveAll();
    m_descriptors.clear();
}

// Empties the classes but keeps the events with their bindings, values and scaling. The counts are
// zeroed to agree with the empty lists, and AddEventToClass can then build the classes anew.
void CExoInputInternal::ClearContexts()
{
    for (CExoInputClass& inputClass : m_classes)
        inputClass.Clear();
    for (const std::unique_ptr<CExoInputEventDesc>& desc : m_descriptors) {
        if (desc)
            desc->classCount = 0;
    }
}

// The event must already have a slot, as the index is not checked here. Class lists need no change
// because they hold numbers.
void CExoInputInternal::ReplaceDesc(std::int32_t event,
                                    std::unique_ptr<CExoInputEventDesc> replacement)
{
    std::unique_ptr<CExoInputEventDesc>& slot = m_descriptors[static_cast<std::size_t>(event)];
    CExoInputEventDesc* const old = slot.get();
    // The delayed list and the records are redirected while the old descriptor still exists and
    // the replacement still owns its pointer.
    std::replace(m_delayed.begin(), m_delayed.end(), old, replacement.get());
    for (int index = 0; index < m_records.GetCount(); ++index) {
        if (m_records[index].descriptor == old)
            m_records[index].descriptor = replacement.get();
    }
    // Must come last: this frees the old descriptor and empties the replacement pointer that the
    // steps above read.
    slot = std::move(replacement);
}

// Buttons are refused because they have no readable value. Scaling a plain value event replaces
// its descriptor, so a pointer obtained earlier from GetEventDesc must be fetched again.
int CExoInputInternal::SetEventScale(std::int32_t event, float magnitude, float exponent)
{
    CExoInputEventDesc* desc = FindDesc(event);
    if (!desc || desc->kind == kInputEventButton)
        return 0;
    if (!desc->IsDetailed()) {
        // A value event becomes a detailed one with everything else kept;
        // the classes list events by number, so they follow the new one.
        auto detailed = std::make_unique<CExoInputEventDescDetailed>(desc->event, desc->kind,
                                                                      desc->device, desc->control);
        detailed->value = desc->value;
        detailed->classCount = desc->classCount;
        detailed->delay = desc->delay;
        // Taken before the move, which leaves the local owner empty; from here on the table owns
        // the object.
        desc = detailed.get();
        ReplaceDesc(event, std::move(detailed));
    }
    auto* const detailed = static_cast<CExoInputEventDescDetailed*>(desc);
    detailed->magnitude = magnitude;
    detailed->exponent = exponent;
    // Turns on normalising in GetEventValue. Until then a detailed event yields raw control units,
    // which the default magnitude and exponent of 1 leave unchanged.
    detailed->scaling = 1;
    return 1;
}

// Only buttons repeat. Changing the settings of an existing entry leaves its elapsed time and
// repeating state alone, so a repetition under way carries on with the new values.
int CExoInputInternal::SetEventRepeat(std::int32_t event, std::int32_t wait, std::int32_t rate)
{
    const CExoInputEventDesc* desc = FindDesc(event);
    if (!desc || desc->kind != kInputEventButton)
        return 0;
    if (RepeatEntry* entry = FindRepeat(event)) {
        entry->wait = wait;
        entry->rate = rate;
        return 1;
    }
    m_repeats.push_back(RepeatEntry{event, wait, rate});
    return 1;
}

void CExoInputInternal::ResetEventRepeat(std::int32_t event)
{
    if (RepeatEntry* entry = FindRepeat(event))
        entry->Reset();
}

void CExoInputInternal::SetEventDelay(std::int32_t event, std::int32_t milliseconds)
{
    CExoInputEventDesc* desc = FindDesc(event);
    if (!desc)
        return;
    // A negative delay counts as none, so -50 ends a delay just as 0 does.
    desc->delay = std::max(milliseconds, 0);
    // The list holds a delayed descriptor once at most; a new delay for one already listed changes
    // only the number.
    const auto listed = std::find(m_delayed.begin(), m_delayed.end(), desc);
    if (desc->delay == 0) {
        if (listed != m_delayed.end())
            m_delayed.erase(listed);
    } else if (listed == m_delayed.end()) {
        m_delayed.push_back(desc);
    }
}

// Class -1 looks the event up whatever classes hold it; any other class must exist and hold the
// event, or the result is null.
CExoInputEventDesc* CExoInputInternal::GetEventDesc(std::int32_t event, int inputClass) const
{
    if (inputClass == -1)
        return FindDesc(event);
    if (inputClass < 0 || inputClass >= kInputClassCount ||
        !m_classes[static_cast<std::size_t>(inputClass)].HoldsEvent(event))
        return nullptr;
    return FindDesc(event);
}

bool CExoInputInternal::IsEventDefined(std::int32_t event) const
{
    return FindDesc(event) != nullptr;
}

// Brings a raw value to a common scale, chosen by control number: a key value of 64 gives 0.5 and
// a mouse value of 250 is held to 1. Other controls use their own range.
float CExoInputInternal::Normalise(std::int32_t control, std::int32_t value) const
{
    if (control >= kFirstKeyboardControl && control <= kLastKeyScaledByPressValue)
        return static_cast<float>(value) / kKeyPressValue;
    if (control == kMouseXControl || control == kMouseYControl)
        return Clamp(static_cast<float>(value) / kMouseScale);
    if (value == 0)
        return 0.0f;
    const InputAxisRange range = InputControlRange(control);
    const float span = static_cast<float>(range.maximum) - static_cast<float>(range.minimum);
    // The distance beyond the range's minimum, less one, is divided by the span. With a range of 0
    // to 100, a value of -51 gives 50 / 100 and, with the sign restored, -0.5.
    const float magnitude = std::abs(static_cast<float>(value)) -
                            static_cast<float>(range.minimum) - 1.0f;
    // Without a range any value beyond 1 reads as fully on.
    if (span == 0.0f)
        return magnitude > 0.0f ? Sign(value) : 0.0f;
    return Sign(value) * std::min(1.0f, magnitude / span);
}

// Picks the raw value by kind, normalises it if scaling was set, then applies exponent and
// magnitude. For relative axes the read changes state, so two readers of one event share the
// motion between them. Buttons give 0, as they are reported through records.
float CExoInputInternal::GetEventValue(std::int32_t event, int inputClass)
{
    CExoInputEventDesc* desc = GetEventDesc(event, inputClass);
    if (!desc)
        return 0.0f;
    const bool scaled = desc->IsDetailed() &&
                        static_cast<const CExoInputEventDescDetailed*>(desc)->scaling != 0;
    const auto normalise = [&](std::int32_t control, std::int32_t value) {
        return scaled ? Normalise(control, value) : static_cast<float>(value);
    };
    float result = 0.0f;
    switch (desc->kind) {
    case kInputEventButton:
        return 0.0f;
    case kInputEventRelativeAxis: {
        auto* const detailed = static_cast<CExoInputEventDescDetailed*>(desc);
        // With 130 accumulated and 100 at the last read, the result covers 30, or 0.3 for a scaled
        // mouse axis. Storing the total afterwards makes an immediate second read give 0.
        result = normalise(desc->control, detailed->accumulated - desc->value);
        desc->value = detailed->accumulated;
        break;
    }
    case kInputEventTwoButtonAxis: {
        const auto* axis = static_cast<const CExoInputeventDesc2ButtonAxis*>(desc);
        // Each control is normalised by its own range before subtracting, so two fully pressed
        // controls cancel out even if their raw ranges differ.
        result = normalise(desc->control, axis->accumulated) -
                 normalise(axis->secondControl, axis->secondValue);
        break;
    }
    default:
        result = normalise(desc->control, desc->value);
        break;
    }
    if (!desc->IsDetailed())
        return result;
    const auto* detailed = static_cast<const CExoInputEventDescDetailed*>(desc);
    // A negative base with a fractional exponent has no real result, so the power is taken of the
    // size and the sign put back. With exponent 2 and magnitude 4, -0.5 becomes -0.25 and then -1.
    float power = std::pow(std::abs(result), detailed->exponent);
    if (result < 0.0f)
        power = -power;
    return detailed->magnitude * power;
}

// Forgets held and pending input while keeping the events, their classes, scaling and delays.
void CExoInputInternal::ClearState()
{
    if (m_devices)
        m_devices->DrainKeyboard();
    for (const auto& desc : m_descriptors) {
        if (!desc)
            continue;
        // The last-read value and the accumulated total go to zero together; clearing only one
        // would make the next relative read report a false jump.
        desc->value = 0;
        if (desc->IsDetailed())
            static_cast<CExoInputEventDescDetailed*>(desc.get())->accumulated = 0;
        if (desc->IsTwoButtonAxis())
            static_cast<CExoInputeventDesc2ButtonAxis*>(desc.get())->secondValue = 0;
    }
    // Stops running repetitions but, unlike Reset, leaves the seen value and the pulse as they
    // are.
    for (RepeatEntry& entry : m_repeats) {
        entry.elapsed = 0;
        entry.repeating = false;
    }
    m_queued.clear();
}

// Writes the caller's time, not the record's own stamp, then the event number and value: time
// 1500, event 42, value 1 gives "1500 I 42 1". A record without a descriptor has no event number
// and is skipped.
void CExoInputInternal::WriteEventRecord(std::uint32_t time, int index, CExoDiskFile* file) const
{
    if (!file || index < 0 || index >= m_records.GetCount())
        return;
    const CExoInputEventRecord& record = m_records[index];
    if (!record.descriptor)
        return;
    CExoText line;
    line.Format("%d %c %d %d\n", static_cast<int>(time), 'I',
                static_cast<int>(record.descriptor->event), static_cast<int>(record.value));
    file->WriteText(line);
}

// Takes the keyboard away from the device set, which stops reading it, so that keys reach the
// window instead. The flag is set even without devices, to match what Unacquire leaves.
void CExoInputInternal::Acquire()
{
    m_keyboardTaken = true;
    if (m_devices)
        m_devices->SetKeyboardSuspended(true);
}

void CExoInputInternal::Unacquire()
{
    // Without devices the keyboard stays with the window, whose typing then
    // reaches the GUI.
    if (!m_devices) {
        m_keyboardTaken = true;
        return;
    }
    m_keyboardTaken = false;
    m_devices->SetKeyboardSuspended(false);
}

// Calls do not nest: a second one changes nothing, and a single EndTextEntry ends the entry.
void CExoInputInternal::BeginTextEntry()
{
    if (m_textEntry)
        return;
    m_textEntry = true;
    // Must be read before Acquire sets the flag, or text entry would never know that it took the
    // keyboard itself.
    m_textEntryTookKeyboard = !m_keyboardTaken;
    if (m_textEntryTookKeyboard)
        Acquire();
}

void CExoInputInternal::EndTextEntry()
{
    if (!m_textEntry)
        return;
    m_textEntry = false;
    // A keyboard that was already taken before the text entry began stays taken.
    if (m_textEntryTookKeyboard)
        Unacquire();
    m_textEntryTookKeyboard = false;
}

// Switches all the devices together, whereas Acquire and Unacquire concern only the keyboard.
void CExoInputInternal::SetAcquired(bool active)
{
    if (m_devices)
        m_devices->SetActive(active);
}

std::int32_t CExoInputInternal::GetDeviceFlags() const
{
    return m_devices ? m_devices->GetReadyFlag() : 0;
}

void CExoInputInternal::QueueEvent(std::int32_t device, std::int32_t control, std::int32_t value)
{
    m_queued.push_back(QueuedEvent{device, control, value});
}

void CExoInputInternal::QueueMousePosition(std::int32_t x, std::int32_t y)
{
    // SetCursorPosition sets this flag, and the next position to arrive is dropped, once, in place
    // of being taken as a movement by the user.
    if (m_skipNextMouseMessage) {
        m_skipNextMouseMessage = false;
        return;
    }
    QueueEvent(kInputDeviceMouse, kMouseXControl, x);
    QueueEvent(kInputDeviceMouse, kMouseYControl, y);
    // The position kept from the last move message is older than the one just queued, so it is
    // discarded.
    m_lastMouseX = -1;
    m_lastMouseY = -1;
}

// Returns 1 for a message it handled and 0 for any other. Presses, releases and the wheel are
// queued, while moves only overwrite the latest position, so a burst of them does not fill the
// queue.
int CExoInputInternal::PostWindowEvent(UINT message, WPARAM wParam, std::uint32_t position)
{
    // The halves are signed, since a position left of or above the window is negative: 0xFFFF
    // means -1, not 65535.
    const std::int32_t x = static_cast<std::int16_t>(position & 0xFFFF);
    const std::int32_t y = static_cast<std::int16_t>(position >> 16);
    std::int32_t control = kMouseLeftButtonControl;
    std::int32_t value = 1;
    switch (message) {
    case WM_MOUSEMOVE:
        if (m_skipNextMouseMessage) {
            m_skipNextMouseMessage = false;
        } else {
            m_lastMouseX = x;
            m_lastMouseY = y;
        }
        return 1;
    case WM_LBUTTONDOWN:
        if (Zel::IsTouchMouseMessage())
            value = kTouchPressValue;
        break;
    case WM_LBUTTONUP:
        value = 0;
        break;
    case WM_LBUTTONDBLCLK:
        value = kDoubleClickValue;
        break;
    case WM_RBUTTONDOWN:
        control = kMouseRightButtonControl;
        break;
    case WM_RBUTTONUP:
        control = kMouseRightButtonControl;
        value = 0;
        break;
    case WM_RBUTTONDBLCLK:
        control = kMouseRightButtonControl;
        value = kDoubleClickValue;
        break;
    case WM_MBUTTONDOWN:
        control = kMouseMiddleButtonControl;
        break;
    case WM_MBUTTONUP:
        control = kMouseMiddleButtonControl;
        value = 0;
        break;
    case WM_MOUSEWHEEL:
        control = kMouseWheelControl;
        // The amount is signed: a high word of 0xFF88 reads as -120, a turn towards the user.
        value = static_cast<std::int16_t>((wParam >> kWheelShift) & 0xFFFF);
        break;
    default:
        return 0;
    }
    // The position goes in first so that the button is handled at the place where it was pressed.
    // If the position is skipped, the button is still queued.
    QueueMousePosition(x, y);
    QueueEvent(kInputDeviceMouse, control, value);
    return 1;
}

// Takes window coordinates with y pointing up; in a window 768 high, y 0 becomes row 767 before
// the conversion to screen coordinates.
void CExoInputInternal::SetCursorPosition(std::int32_t x, std::int32_t y)
{
    // The engine counts y from the bottom of the window.
    POINT point{x, Zel::GetEntryState().screenHeight - 1 - y};
    ClientToScreen(m_window, &point);
    SetCursorPos(point.x, point.y);
    // Moving the cursor from code brings a mouse message of its own, which this flag makes the
    // handlers ignore.
    m_skipNextMouseMessage = true;
    // Goes through the descriptors named in the last records. For a relative axis the value set
    // here is the base that GetEventValue subtracts, so the base follows the cursor to its new
    // place.
    for (int index = 0; index < m_records.GetCount(); ++index) {
        CExoInputEventDesc* desc = m_records[index].descriptor;
        if (!desc || !desc->IsDetailed() || desc->device != kInputDeviceMouse)
            continue;
        if (desc->control == kMouseXControl)
            desc->value = x;
        else if (desc->control == kMouseYControl)
            desc->value = y;
    }
}

void CExoInputInternal::ShowCursor(bool wanted)
{
    m_cursorWanted = wanted;
    ApplyCursorVisibility();
}

// Independent of ShowCursor: each keeps its own flag, so the two may be called in any order, and
// disabling hides the cursor without losing what was wanted.
void CExoInputInternal::SetCursorEnabled(bool enabled)
{
    m_cursorEnabled = enabled;
    ApplyCursorVisibility();
}

// With the drawn cursor both flags must be set for the pointer to show; in platform mode being
// enabled is enough.
void CExoInputInternal::ApplyCursorVisibility() const
{
    // The platform's pointer, when it is the one used, shows whenever the
    // cursor's handling runs: the window only hides it for the drawn one.
    const bool wanted = m_cursorMode == kCursorModePlatform || m_cursorWanted;
    if (CExoInput::HasPointerDevice())
        Zel::SetCursorShown(wanted && m_cursorEnabled ? 1 : 0);
}

// While the cursor is disabled the last shape and pressed state are kept unchanged.
void CExoInputInternal::SetCursorShape(std::int32_t shape, bool pressed)
{
    // The GUI draws the shape; the input object keeps it for those who ask.
    if (!m_cursorEnabled)
        return;
    m_cursorShape = shape;
    m_cursorPressed = pressed;
}

// The motion is zeroed first, so an inactive or unreadable mouse reports none instead of repeating
// the old one. Callers of GetMouseDelta see the same motion until the next update.
void CExoInputInternal::UpdateMouseDelta()
{
    m_mouseDeltaX = 0.0f;
    m_mouseDeltaY = 0.0f;
    DIMOUSESTATE state{};
    if (!m_devices || !m_devices->IsActive() || !m_devices->ReadMouseState(state))
        return;
    // Both axes are reversed and held to one unit: a raw motion of 30 gives -0.3, and 250 gives
    // -1.
    m_mouseDeltaX = Clamp(-static_cast<float>(state.lX) / kMouseScale);
    m_mouseDeltaY = Clamp(-static_cast<float>(state.lY) / kMouseScale);
}

void CExoInputInternal::GetMouseDelta(float& x, float& y) const
{
    x = m_mouseDeltaX;
    y = m_mouseDeltaY;
}

void CExoInputInternal::GetStickPosition(int stick, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (!m_devices)
        return;
    // Adds to the values passed in, hence the zeroing above. Two joysticks at 0.8 sum to 1.6,
    // which the clamp brings back to 1.
    m_devices->AddStickPositions(stick, x, y);
    x = Clamp(x);
    y = Clamp(y);
}

// Releases are ignored and the last press wins: A down, B down, A up gives B. The result is 0 when
// nothing was pressed or the keyboard cannot be read.
int CExoInputInternal::GetCapturedKey()
{
    CExoInputDeviceSet::DeviceItems items;
    if (!m_devices || !m_devices->ReadKeyboard(items))
        return 0;
    int control = 0;
    for (const DIDEVICEOBJECTDATA& item : items) {
        if ((item.dwData & kKeyPressedBit) != 0)
            control = KeyboardControlForCode(item.dwOfs);
    }
    return control;
}

CExoText CExoInputInternal::GetControlName(std::int32_t control)
{
    wchar_t wide[kDirectInputNameLength] = {};
    // The device is tested first, so only keyboard controls are turned into key codes; mouse and
    // joystick controls get the fallback name, as does a key with an empty name.
    if (InputControlDevice(control) != kInputDeviceKeyboard || !m_devices ||
        !m_devices->ReadKeyName(InputControlCode(control), wide, std::size(wide)) || wide[0] == 0)
        return CExoText(kUnknownControlName);
    char name[kControlNameLength + 1] = {};
    // Wide characters take four bytes on this platform, hence UTF-32 as the source. The size
    // passed includes the terminator.
    Zel::StrCopy(name, sizeof name, wide,
                 Zel::StrConv{Zel::kEncodingUTF32LE, Zel::kEncodingSystem});
    return CExoText(name);
}

void CExoInputInternal::SetBusy(bool busy)
{
    if (m_devices)
        m_devices->SetBusy(busy);
}
