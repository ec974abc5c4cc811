// The once-a-frame collection of CExoInputInternal: poll the devices, hand
// each item to the event of the class that maps it, add the posted mouse
// events, count down delays, repeat held buttons, and add the gamepad
// shortcuts and the background pause.
#include "exobase/CExoInputInternal.h"

#include <algorithm>

#include "exobase/CExoInputEventDescDetailed.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"
#include "platform/EntryState.h"
#include "platform/dinput/GameControllers.h"

namespace {

// The line the invalid-class warning names.
constexpr int kInvalidClassWarningLine = 1504;
constexpr const char* kInvalidClassWarning =
    "CExoInputInternal::GetEvents() Invalid InputClass parameter";

// These offsets are byte positions in DIJOYSTATE2, where each button takes one byte from 48 on.
// The range 48 to 79 thus covers the first 32 buttons, and button 12 arrives as offset 60.
constexpr std::uint32_t kFirstJoystickButtonOffset = 48;
constexpr std::uint32_t kLastJoystickButtonOffset = 79;
// The first point of view is a four-byte value at 32 to 35. The other three, at 36 to 47, raise no
// shortcut.
constexpr std::uint32_t kFirstPovOffset = 32;
constexpr std::uint32_t kLastPovOffset = 35;
// Joystick offsets below the points of view are axes.
constexpr std::uint32_t kFirstNonAxisOffset = 32;

// Button 7 raises the same number in its P slot, so both share one descriptor from
// FixedEventDesc().
constexpr std::int32_t kBackgroundPauseEvent = 224;
constexpr int kInGameClass = 0;
constexpr int kMiniGameClass = 1;
constexpr int kGuiClass = 2;
constexpr int kConversationClass = 3;
constexpr int kMovieClass = 5;

// The events a first-gamepad button (or a point-of-view angle) raises in the
// shortcut slots: P and Q serve in-game play (Q first), R the mini-game, S
// the GUI and conversations, T movies. 0 leaves a slot alone.
struct ShortcutRow {
    int button;
    // -1 when no angle raises the row.
    std::int32_t povDegrees;
    // A press of button 7, for example, gives 224 in game, 253 in the mini-game, 45 in the GUI and
    // conversations, and nothing in movies.
    std::int32_t p, q, r, s, t;
};
constexpr ShortcutRow kShortcuts[] = {
    {0, -1, 0, 39, 217, 39, 16},   {1, -1, 40, 0, 22, 40, 17},  {2, -1, 41, 0, 0, 41, 77},
    {3, -1, 42, 0, 240, 42, 78},   {4, -1, 204, 0, 0, 53, 0},   {5, -1, 205, 0, 0, 54, 0},
    {6, -1, 0, 0, 0, 46, 0},       {7, -1, 224, 0, 253, 45, 0}, {8, -1, 242, 0, 0, 0, 0},
    {9, -1, 1, 0, 0, 0, 1},        {12, 0, 49, 0, 0, 49, 0},    {13, 90, 48, 0, 0, 48, 0},
    {14, 180, 50, 0, 0, 50, 0},    {15, 270, 47, 0, 0, 47, 0},
};

// Gives the row an item raises, or null. A button release carries data 0 and matches no row, so
// shortcuts come from presses only.
const ShortcutRow* FindShortcut(const DIDEVICEOBJECTDATA& item)
{
    const auto data = static_cast<std::int32_t>(item.dwData);
    for (const ShortcutRow& row : kShortcuts) {
        if (item.dwOfs >= kFirstJoystickButtonOffset && item.dwOfs <= kLastJoystickButtonOffset) {
            if (data != 0 &&
                static_cast<std::uint32_t>(row.button) == item.dwOfs - kFirstJoystickButtonOffset)
                return &row;
        } else if (item.dwOfs >= kFirstPovOffset && item.dwOfs <= kLastPovOffset) {
            // The test against 0 keeps rows without an angle from matching data of -1, which a
            // centred point of view reports.
            if (row.povDegrees >= 0 && row.povDegrees == data)
                return &row;
        }
    }
    return nullptr;
}

std::int32_t Sign(std::int32_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Keyboard and mouse offsets count as buttons whatever their number. On a joystick the first 32
// bytes are eight LONG axes, which HandleDeviceItem() has to turn into presses by their sign.
bool IsButtonTypeItem(int device, std::uint32_t offset)
{
    return device < kInputDeviceFirstJoystick || offset >= kFirstNonAxisOffset;
}

} // namespace

// Records come out in the order of the steps below: device items, posted mouse events, repeats,
// shortcuts, background pause. Without devices, or with a class out of range, the result is empty
// and count is 0.
CExoArray<CExoInputEventRecord> CExoInputInternal::GetEvents(int& count, int inputClass)
{
    RefreshJoysticksIfChanged();
    count = 0;
    // Emptied before the checks, so that a call that returns early leaves no records of the frame
    // before.
    m_records.RemoveAll();
    if (!m_devices)
        return {};
    if (inputClass < 0 || inputClass >= kInputClassCount) {
        if (const CExoSystem* system = GetExoSystem())
            system->GetLog().ReportWarning(kInvalidClassWarningLine, __FILE_NAME__,
                                           kInvalidClassWarning);
        return {};
    }
    const CExoInputClass& events = m_classes[static_cast<std::size_t>(inputClass)];

    DeviceItemBuffers buffers;
    PollDevices(buffers);
    MergeDeviceItems(events, buffers);
    // Here -1 means that no position is waiting. A waiting one goes behind the events already
    // queued, so it is handled after them.
    if (m_devices->IsActive()) {
        if (m_lastMouseX != -1)
            QueueEvent(kInputDeviceMouse, kMouseXControl, m_lastMouseX);
        if (m_lastMouseY != -1)
            QueueEvent(kInputDeviceMouse, kMouseYControl, m_lastMouseY);
    }
    HandleQueuedEvents(events);
    // Reset even when the devices are inactive and nothing was queued. Otherwise an old position
    // would be reported once they are active again.
    m_lastMouseX = -1;
    m_lastMouseY = -1;

    const std::uint32_t now = Now();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFFB to 5 gives 10. The
    // early returns above don't store the time, so the next full collection counts that time too.
    const std::uint32_t elapsed = now - m_lastCollectionTime;
    m_lastCollectionTime = now;
    // Delays run down before the repeats, so an event whose delay ends now can repeat in this
    // frame. Its device items were already dropped in the merge.
    CountDownDelays(elapsed);
    RunRepeats(events, elapsed);
    AddShortcutEvents(inputClass, buffers[kInputDeviceFirstJoystick]);
    AddBackgroundPause(inputClass);

    count = m_records.GetCount();
    return m_records;
}

// The flag stays set while there are no devices, so the change is picked up by the first call that
// has them.
void CExoInputInternal::RefreshJoysticksIfChanged()
{
    if (ControllersChangedFlag == 0 || !m_devices)
        return;
    m_devices->EnumerateJoysticks(Now());
    ControllersChangedFlag = 0;
    // Joystick n has the device number kInputDeviceFirstJoystick + n. PollDevices() and
    // MergeDeviceItems() index their arrays up to this count, so it must not exceed
    // kMaxInputDevices.
    m_deviceCount = kInputDeviceFirstJoystick + m_devices->GetJoystickCount();
}

void CExoInputInternal::PollDevices(DeviceItemBuffers& buffers)
{
    // While keys are captured the keyboard's buffer stays empty, so no key reaches an event. The
    // mouse buffer isn't filled here at all: mouse input comes through m_queued.
    if (!m_keyCapture)
        m_devices->PollKeyboard(buffers[kInputDeviceKeyboard]);
    const std::uint32_t now = Now();
    for (int device = kInputDeviceFirstJoystick; device < m_deviceCount; ++device) {
        m_devices->PollJoystick(device - kInputDeviceFirstJoystick,
                                buffers[static_cast<std::size_t>(device)], now);
    }
}

// The first event in the class's list for the device wins, so the list order decides when two
// events share a control. A two-button axis matches on either of its controls.
CExoInputEventDesc* CExoInputInternal::FindMappingEvent(const CExoInputClass& inputClass,
                                                        int device, std::uint32_t offset) const
{
    for (const std::int32_t event : inputClass.GetEvents(device)) {
        CExoInputEventDesc* desc = FindDesc(event);
        if (!desc)
            continue;
        if (InputControlCode(desc->control) == offset)
            return desc;
        if (desc->IsTwoButtonAxis() &&
            InputControlCode(static_cast<const CExoInputeventDesc2ButtonAxis*>(desc)
                                 ->secondControl) == offset)
            return desc;
    }
    return nullptr;
}

void CExoInputInternal::MergeDeviceItems(const CExoInputClass& inputClass,
                                         const DeviceItemBuffers& buffers)
{
    // The devices' items are handled in sequence order, the smallest pending
    // number first (the first device on a tie), each device's own in order.
    // Counting an expected number up one step at a time instead could take
    // some 2^32 steps: the injected Escape carries 282 while the pads' items,
    // sent every poll, carry 0.
    std::array<std::size_t, kMaxInputDevices> positions{};
    // Each pass handles one item or ends the loop. With keyboard items 5 and 9 and a joystick item
    // 0, the order is 0, 5, 9.
    for (;;) {
        int chosen = -1;
        CExoInputEventDesc* chosenDesc = nullptr;
        for (int device = 0; device < m_deviceCount; ++device) {
            const auto& items = buffers[static_cast<std::size_t>(device)];
            std::size_t& position = positions[static_cast<std::size_t>(device)];
            CExoInputEventDesc* desc = nullptr;
            // Items that no event of the class maps are passed over for good, which leaves the
            // position on a mapped item or at the end. The assignment inside the condition is
            // intended.
            while (position < items.size() &&
                   !(desc = FindMappingEvent(inputClass, device, items[position].dwOfs)))
                ++position;
            if (!desc)
                continue;
            // The strict comparison is what keeps the earlier device on a tie.
            if (chosen < 0 ||
                items[position].dwSequence <
                    buffers[static_cast<std::size_t>(chosen)]
                           [positions[static_cast<std::size_t>(chosen)]]
                               .dwSequence) {
                chosen = device;
                chosenDesc = desc;
            }
        }
        if (chosen < 0)
            return;
        std::size_t& position = positions[static_cast<std::size_t>(chosen)];
        HandleDeviceItem(chosen, buffers[static_cast<std::size_t>(chosen)][position], *chosenDesc);
        ++position;
    }
}

void CExoInputInternal::HandleDeviceItem(int device, const DIDEVICEOBJECTDATA& item,
                                         CExoInputEventDesc& desc)
{
    // A delayed event loses the item; it isn't kept for later, and the descriptor's value stays as
    // it was.
    if (desc.delay != 0)
        return;
    const auto data = static_cast<std::int32_t>(item.dwData);
    switch (desc.kind) {
    case kInputEventRelativeAxis:
        // Movements add up: items of 3, -1 and 5 raise the sum by 7. No record is made, as the sum
        // lives in the descriptor.
        static_cast<CExoInputEventDescDetailed&>(desc).accumulated += data;
        return;
    case kInputEventTwoButtonAxis:
        // Each control keeps its own last value, so one can change without the other being
        // reported again.
        if (item.dwOfs == InputControlCode(desc.control))
            static_cast<CExoInputEventDescDetailed&>(desc).accumulated = data;
        else
            static_cast<CExoInputeventDesc2ButtonAxis&>(desc).secondValue = data;
        return;
    case kInputEventButton:
        break;
    default:
        desc.value = data;
        return;
    }
    if (IsButtonTypeItem(device, item.dwOfs)) {
        // RunRepeats() reads this value later in the frame to see whether the button is still
        // held.
        desc.value = data;
        AppendRecord(data, item.dwTimeStamp, item.dwSequence, &desc);
        return;
    }
    // A stick or trigger used as a button: a change of its sign is a press
    // or a release.
    const DIJOYSTATE2* previous = m_devices->GetPreviousState(device - kInputDeviceFirstJoystick);
    // The old state is read as an array of LONGs, so offset 8 becomes index 2. Without a previous
    // state the axis counts as centred, and the first push is a press.
    const std::int32_t oldState =
        previous ? Sign(reinterpret_cast<const LONG*>(previous)[item.dwOfs / sizeof(LONG)]) : 0;
    const std::int32_t newState = Sign(data);
    // A move from 300 to 700 keeps the sign and gives nothing. A move from 300 to -200 gives a
    // single record of -1, with no 0 in between.
    if (newState == oldState)
        return;
    // The sign is stored and not the raw position, so a stick that wavers while held one way
    // doesn't restart its repeat.
    desc.value = newState;
    AppendRecord(newState, item.dwTimeStamp, item.dwSequence, &desc);
}

// Handles the posted events in the order they were queued. Each goes to the first event of the
// class with that control, with time and sequence 0.
void CExoInputInternal::HandleQueuedEvents(const CExoInputClass& inputClass)
{
    for (const QueuedEvent& queued : m_queued) {
        const auto& events = inputClass.GetEvents(queued.device);
        for (const std::int32_t event : events) {
            CExoInputEventDesc* desc = FindDesc(event);
            if (!desc || desc->control != queued.control)
                continue;
            // A delayed event ignores the mouse as it ignores the devices.
            if (desc->delay == 0) {
                // A posted value replaces the stored one, unlike the relative axis items, which
                // are added.
                if (desc->IsDetailed())
                    static_cast<CExoInputEventDescDetailed*>(desc)->accumulated = queued.value;
                AppendRecord(queued.value, 0, 0, desc);
            }
            break;
        }
    }
    // Events that the class doesn't map are dropped too, so they can't turn up later under another
    // class.
    m_queued.clear();
}

// With 16 ms elapsed, a delay of 100 becomes 84 and stays listed, while a delay of 16 ends at 0
// and leaves the list. Comparing first keeps the delay from going below 0.
void CExoInputInternal::CountDownDelays(std::uint32_t elapsed)
{
    std::erase_if(m_delayed, [elapsed](CExoInputEventDesc* desc) {
        if (static_cast<std::uint32_t>(desc->delay) > elapsed) {
            desc->delay -= static_cast<std::int32_t>(elapsed);
            return false;
        }
        desc->delay = 0;
        return true;
    });
}

// Turns a held button into alternating 0 and value records. With wait 500, rate 100 and frames of
// 20 ms, elapsed goes 1, 21 and so on to 501, which records a 0. Six frames later, at 120, the
// value is recorded, and after six more a 0 again.
void CExoInputInternal::RunRepeats(const CExoInputClass& inputClass, std::uint32_t elapsed)
{
    for (RepeatEntry& entry : m_repeats) {
        CExoInputEventDesc* desc = FindDesc(entry.event);
        // An entry skipped here keeps its state, so its time stands still while its class isn't
        // collected or its event is delayed.
        if (!desc || !inputClass.HoldsEvent(entry.event) || desc->delay != 0)
            continue;
        const std::int32_t value = desc->value;
        if (value == 0) {
            entry.Reset();
            continue;
        }
        // Elapsed 0 without repeating marks an idle entry. Starting at 1 keeps the next frame from
        // taking it for idle again. The press itself was already recorded by HandleDeviceItem().
        if (entry.elapsed == 0 && !entry.repeating) {
            entry.elapsed = 1;
            entry.valueSeen = value;
            entry.pulse = value;
            continue;
        }
        if (value != entry.valueSeen) {
            // A new value starts over; the rest wait for the next frame.
            entry.elapsed = 1;
            entry.valueSeen = value;
            entry.pulse = value;
            entry.repeating = false;
            return;
        }
        entry.elapsed += static_cast<std::int32_t>(elapsed);
        if (!entry.repeating) {
            if (entry.elapsed > entry.wait) {
                // The record reports a release while desc->value still holds the press, so the
                // next frame goes on repeating.
                AppendRecord(0, 0, 0, desc);
                entry.pulse = 0;
                entry.repeating = true;
                entry.elapsed = 0;
            }
        } else if (entry.elapsed > entry.rate) {
            entry.pulse = entry.pulse == 0 ? value : 0;
            AppendRecord(entry.pulse, 0, 0, desc);
            entry.elapsed = 0;
        }
    }
}

// Shortcuts work from the first joystick's raw items and don't depend on what the class maps.
void CExoInputInternal::AddShortcutEvents(int inputClass,
                                          const CExoInputDeviceSet::DeviceItems& items)
{
    if (inputClass != kInGameClass && inputClass != kMiniGameClass && inputClass != kGuiClass &&
        inputClass != kConversationClass && inputClass != kMovieClass)
        return;
    // A later item overwrites a slot an earlier one set.
    std::int32_t p = 0;
    std::int32_t q = 0;
    std::int32_t r = 0;
    std::int32_t s = 0;
    std::int32_t t = 0;
    for (const DIDEVICEOBJECTDATA& item : items) {
        const ShortcutRow* row = FindShortcut(item);
        if (!row)
            continue;
        for (const auto& [slot, event] : {std::pair{&p, row->p}, std::pair{&q, row->q},
                                          std::pair{&r, row->r}, std::pair{&s, row->s},
                                          std::pair{&t, row->t}}) {
            // If button 1 comes before button 4, P goes from 40 to 204 and only 204 is raised in
            // game.
            if (event != 0)
                *slot = event;
        }
    }
    std::vector<std::int32_t> raised;
    switch (inputClass) {
    case kInGameClass:
        // The order matters: button 0 together with button 7 gives 39 first, then 224.
        raised = {q, p};
        break;
    case kMiniGameClass:
        raised = {r};
        break;
    case kMovieClass:
        raised = {t};
        break;
    // The check at the top leaves only the GUI and conversations for this case.
    default:
        raised = {s};
        break;
    }
    for (const std::int32_t event : raised) {
        if (event != 0)
            AppendRecord(1, 0, 0, FixedEventDesc(event));
    }
}

void CExoInputInternal::AddBackgroundPause(int inputClass)
{
    Zel::EntryState& entry = Zel::GetEntryState();
    if (!entry.pausedByBackground)
        return;
    if (inputClass == kInGameClass)
        AppendRecord(1, 0, 0, FixedEventDesc(kBackgroundPauseEvent));
    // Cleared for each class, so a pause noticed in the GUI isn't raised later, on the return to
    // play.
    entry.pausedByBackground = false;
}

void CExoInputInternal::AppendRecord(std::int32_t value, std::uint32_t timeStamp,
                                     std::uint32_t sequence, CExoInputEventDesc* desc)
{
    m_records.Add(CExoInputEventRecord{value, timeStamp, sequence, desc});
}

// Makes the descriptor on first use and keeps it in the map. It is held by pointer there, so its
// address stays the same as more events are added.
CExoInputEventDesc* CExoInputInternal::FixedEventDesc(std::int32_t event)
{
    std::unique_ptr<CExoInputEventDesc>& desc = m_fixedEventDescs[event];
    if (!desc)
        desc = std::make_unique<CExoInputEventDesc>(event, kInputEventButton, kInputDeviceNone,
                                                    kNoInputControl);
    return desc.get();
}
