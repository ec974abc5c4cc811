// Input dispatch: each frame's events go to the GUI director or to the key
// actions by the input mode, and the GUI pointer follows.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"

namespace {

// The GUI keys: always 39-64; the keymap's navigation actions unless the
// in-game interface is up.
bool IsGuiRange(std::int32_t id)
{
    if (id >= 39 && id <= 64)
        return true;
    return (id >= 180 && id <= 188) || id == 206 || id == 223 || id == 243 || id == 244 ||
           (id >= 254 && id <= 262);
}

} // namespace

std::int32_t CClientAppCore::GetPointerLook() const
{
    std::int32_t look = lookHeld != 0 ? 1 : 0;
    if (options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit) && inputMode != kInputModeGui && inputMode != kInputModeDialogue)
        look ^= 1;
    return look;
}

void CClientAppCore::DispatchInput(CClientExoApp& client, float elapsed)
{
    CExoInput* input = GetExoInput();
    if (input == nullptr || input->GetDeviceFlags() == 0)
        return;
    int count = 0;
    // A copy: the GUI's handlers may read the input object again.
    const CExoArray<CExoInputEventRecord> events = input->GetEvents(count, inputMode);
    const bool panelsTakeKeys = inputMode == kInputModeGui || inputMode == kInputModeDialogue;
    for (int index = 0; index < count && index < events.GetCount(); ++index) {
        const CExoInputEventRecord& record = events[index];
        if (record.descriptor == nullptr)
            continue;
        const std::int32_t id = record.descriptor->event;
        if (IsGuiRange(id)) {
            if (panelsTakeKeys && guiDirector != nullptr)
                guiDirector->HandleInputEvent(id, record.value);
        } else {
            HandleKeyAction(client, id, record.value);
        }
        if (inputMode != kInputModeFreeLook && guiDirector != nullptr && pointerX >= 0 && pointerY >= 0)
            guiDirector->HandleMouseMove(pointerX, pointerY);
    }
    UpdateContinuousInputs(client, elapsed);
}
