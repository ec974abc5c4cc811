/*
 * Passes nearly every call on the program's input object straight to the CExoInputInternal it
 * owns, which does the collecting of events and the work on the cursor and devices. Little is
 * decided here: whether a controller seen earlier has gone, whether the platform has a pointer,
 * which descriptor counts as a bound key, and how a rumble request is converted. The one
 * program-wide instance sits in a file-local owning pointer, which GetExoInput lends out and
 * SetExoInput replaces.
 */
#include "exobase/CExoInput.h"

#include <algorithm>

#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoInputInternal.h"
#include "exobase/InputControls.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/dinput/GameControllers.h"

namespace {

// Owns the input object. Callers of GetExoInput get a borrowed pointer that is dead after the next
// SetExoInput, so it should be fetched anew rather than kept.
std::unique_ptr<CExoInput> g_input;
// Set and cleared for the client; nothing reads it.
bool g_cursorFlag = false;

} // namespace

CExoInput::CExoInput(HINSTANCE instance, HWND window)
    : m_internal(std::make_unique<CExoInputInternal>(instance, window))
{
}

// Defined here, where CExoInputInternal is a complete type: the unique_ptr member cannot delete
// the class from the header, which only forward-declares it.
CExoInput::~CExoInput() = default;

void CExoInput::Update()
{
    m_internal->Update();
}

int CExoInput::AddEventDesc(std::int32_t event, std::int32_t kind, std::int32_t device,
                            std::int32_t control, std::int32_t secondControl)
{
    return m_internal->AddEventDesc(event, kind, device, control, secondControl);
}

int CExoInput::AddEventToClass(std::int32_t event, int inputClass)
{
    return m_internal->AddEventToClass(event, inputClass);
}

void CExoInput::RemoveAllFromClasses()
{
    m_internal->RemoveAllFromClasses();
}

void CExoInput::ClearContexts()
{
    m_internal->ClearContexts();
}

int CExoInput::SetEventScale(std::int32_t event, float magnitude, float exponent)
{
    return m_internal->SetEventScale(event, magnitude, exponent);
}

int CExoInput::SetEventRepeat(std::int32_t event, std::int32_t wait, std::int32_t rate)
{
    return m_internal->SetEventRepeat(event, wait, rate);
}

void CExoInput::ResetEventRepeat(std::int32_t event)
{
    m_internal->ResetEventRepeat(event);
}

void CExoInput::SetEventDelay(std::int32_t event, std::int32_t milliseconds)
{
    m_internal->SetEventDelay(event, milliseconds);
}

CExoInputEventDesc* CExoInput::GetEventDesc(std::int32_t event, int inputClass) const
{
    return m_internal->GetEventDesc(event, inputClass);
}

bool CExoInput::IsEventDefined(std::int32_t event) const
{
    return m_internal->IsEventDefined(event);
}

float CExoInput::GetEventValue(std::int32_t event, int inputClass)
{
    return m_internal->GetEventValue(event, inputClass);
}

void CExoInput::ClearState()
{
    m_internal->ClearState();
}

CExoArray<CExoInputEventRecord> CExoInput::GetEvents(int& count, int inputClass)
{
    return m_internal->GetEvents(count, inputClass);
}

void CExoInput::WriteEventRecord(std::uint32_t time, int index, CExoDiskFile* file) const
{
    m_internal->WriteEventRecord(time, index, file);
}

void CExoInput::Acquire()
{
    m_internal->Acquire();
}

void CExoInput::Unacquire()
{
    m_internal->Unacquire();
}

bool CExoInput::IsAcquired() const
{
    return m_internal->IsAcquired();
}

void CExoInput::SetAcquired(bool active)
{
    m_internal->SetAcquired(active);
}

bool CExoInput::AreDevicesAcquired() const
{
    return m_internal->AreDevicesAcquired();
}

void CExoInput::BeginTextEntry()
{
    m_internal->BeginTextEntry();
}

void CExoInput::EndTextEntry()
{
    m_internal->EndTextEntry();
}

bool CExoInput::IsInTextEntry() const
{
    return m_internal->IsInTextEntry();
}

std::int32_t CExoInput::GetDeviceFlags() const
{
    return m_internal->GetDeviceFlags();
}

// The question also does the recording: a call that finds a controller connected sets
// m_controllerSeen, and a loss can be reported only after such a call. A player who never had a
// controller therefore gets false, not a loss.
bool CExoInput::IsControllerLost()
{
    if (Zel::IsGameControllerConnected()) {
        m_controllerSeen = true;
        return false;
    }
    return m_controllerSeen;
}

bool CExoInput::HasPointerDevice()
{
    // Judged by the kind of device, not by looking for an attached mouse, so a desktop without one
    // still answers true.
    return Zel::GetDeviceProfile().kind == Zel::DeviceKind::Desktop;
}

CExoInputEventDesc* CExoInput::GetBoundKey(std::int32_t action, int inputClass) const
{
    CExoInputEventDesc* desc = GetEventDesc(action, inputClass);
    // A descriptor of another device is turned into null, so a caller who gets one may read its
    // control as a keyboard control without testing the device.
    return desc != nullptr && desc->device == kInputDeviceKeyboard ? desc : nullptr;
}

int CExoInput::PostWindowEvent(UINT message, WPARAM wParam, std::uint32_t position)
{
    return m_internal->PostWindowEvent(message, wParam, position);
}

void CExoInput::SetCursorPosition(std::int32_t x, std::int32_t y)
{
    m_internal->SetCursorPosition(x, y);
}

void CExoInput::ShowCursor(bool wanted)
{
    m_internal->ShowCursor(wanted);
}

void CExoInput::DisableCursor()
{
    m_internal->SetCursorEnabled(false);
}

void CExoInput::EnableCursor()
{
    m_internal->SetCursorEnabled(true);
}

bool CExoInput::IsCursorEnabled() const
{
    return m_internal->IsCursorEnabled();
}

std::int32_t CExoInput::SetCursorShape(std::int32_t number, std::int32_t, bool pressed)
{
    m_internal->SetCursorShape(number, pressed);
    // Read back instead of returning number, because the two differ when the change was ignored.
    return m_internal->GetCursorShape();
}

std::int32_t CExoInput::GetCursorShape() const
{
    return m_internal->GetCursorShape();
}

bool CExoInput::GetCursorPressed() const
{
    return m_internal->GetCursorPressed();
}

void CExoInput::SelectDevice(std::uint8_t mode)
{
    m_internal->SelectDevice(mode);
}

std::uint8_t CExoInput::GetSelectedDevice() const
{
    return m_internal->GetSelectedDevice();
}

bool CExoInput::IsCursorWanted() const
{
    return m_internal->IsCursorWanted();
}

void CExoInput::PollPointerMotion(float& x, float& y)
{
    // The update has to come first: it takes in the motion since the last poll, and GetMouseDelta
    // only reads what was stored. A second reader in the same frame should call GetMouseDelta,
    // since another poll would start a new interval.
    m_internal->UpdateMouseDelta();
    m_internal->GetMouseDelta(x, y);
}

void CExoInput::GetMouseDelta(float& x, float& y) const
{
    m_internal->GetMouseDelta(x, y);
}

void CExoInput::GetStickPosition(int stick, float& x, float& y)
{
    m_internal->GetStickPosition(stick, x, y);
}

void CExoInput::SetKeyCapture(bool on)
{
    m_internal->SetKeyCapture(on);
}

int CExoInput::GetCapturedKey()
{
    return m_internal->GetCapturedKey();
}

CExoText CExoInput::GetControlName(std::int32_t control)
{
    return m_internal->GetControlName(control);
}

void CExoInput::SetBusy()
{
    m_internal->SetBusy(true);
}

void CExoInput::ClearBusy()
{
    m_internal->SetBusy(false);
}

std::int32_t CExoInput::StartEffect(std::int32_t, std::int32_t duration, float strength, float secondStrength)
{
    // Whole milliseconds, rounded down: 250000 gives 250 and 999 gives 0. The clamp comes before
    // the cast because a negative duration, say -5000, would otherwise become a huge unsigned
    // time.
    const auto milliseconds = static_cast<std::uint32_t>(std::max(duration, 0) / 1000);
    return Zel::GameControllerRumble(strength, secondStrength, milliseconds) > 0 ? 1 : 0;
}

std::int32_t CExoInput::QueryDeviceChange()
{
    return 0;
}

void CExoInput::Refresh() {}

void CExoInput::KeepAlive() {}

void CExoInput::SetCursorFlag()
{
    g_cursorFlag = true;
}

void CExoInput::ClearCursorFlag()
{
    g_cursorFlag = false;
}

CExoInput* GetExoInput()
{
    return g_input.get();
}

void SetExoInput(std::unique_ptr<CExoInput> input)
{
    // The caller has already built the new object, so both exist until this line. The assignment
    // stores the new pointer before it destroys the old object, so GetExoInput already answers the
    // new one while the old destructor runs.
    g_input = std::move(input);
}
