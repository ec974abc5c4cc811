// The client's key mapping: which control raises which numbered input event
// in which input classes. The client's own fixed events come first (the GUI
// keys, the pointer, the gamepad sticks and the screenshot key when the
// options allow it), then the "keymap" table's actions with the player's
// choices from the settings file's "Keymapping" section. The descriptors stay
// in the input object; each load files the events into the classes afresh.
#include "client/CClientAppCore.h"

#include <initializer_list>

#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/InputControls.h"
#include "exobase/InputKeymap.h"
#include "resources/C2DA.h"
#include "resources/CQVTlkTable.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The screenshot key's event, bound only while the options allow it.
constexpr std::int32_t kScreenshotEvent = 80;

struct BuiltInEvent {
    std::int32_t event;
    std::int32_t kind;
    std::int32_t control;
    std::initializer_list<int> classes;
    // Axes read at their value unchanged are marked scaled by 1.
    bool unitScale = false;
};

constexpr std::int32_t kButton = kInputEventButton;
constexpr std::int32_t kAxis = kInputEventRelativeAxis;

// The client's fixed events, in the order they are bound: the first event
// filed into a class keeps a control there. Each goes to the device its
// control belongs to: the GUI keys 39-44, 53 and 54 are the gamepad's (its
// right stick and buttons), whose codes on the keyboard would be other keys
// (Caps Lock's among them).
const BuiltInEvent kBuiltInEvents[] = {
    {188, kButton, 89, {0, 2, 3, 4}},
    {181, kButton, 6, {2, 3, 4}},
    {182, kButton, 9, {2, 3}},
    {183, kButton, 10, {2, 3}},
    {184, kButton, 7, {2, 3}},
    {185, kButton, 8, {2, 3}},
    {187, kButton, 88, {2, 3}},
    {kScreenshotEvent, kButton, 38, {0, 2, 4}},
    {39, kButton, 116, {2, 3}},
    {40, kButton, 117, {2, 3}},
    {41, kButton, 118, {2, 3}},
    {42, kButton, 119, {2, 3}},
    {43, kButton, 120, {2, 3}},
    {44, kButton, 121, {2, 3}},
    {53, kButton, 125, {2, 3}},
    {54, kButton, 126, {2, 3}},
    // The gamepad's sticks and a button.
    {7, kAxis, 111, {0}, true},
    {4, kButton, 111, {4}},
    {8, kAxis, 110, {0}, true},
    {3, kButton, 110, {4}},
    {12, kAxis, 113, {0, 4}, true},
    {13, kAxis, 114, {0, 4}, true},
    {11, kButton, 124, {0, 4}},
    // The pointer: in the mini-game, then its position, buttons and wheel.
    {23, kAxis, kMouseXControl, {1}},
    {24, kAxis, kMouseYControl, {1}},
    {25, kButton, kMouseLeftButtonControl, {1}},
    {65, kAxis, kMouseXControl, {2, 0, 3, 4}},
    {66, kAxis, kMouseYControl, {2, 0, 3, 4}},
    {67, kButton, kMouseLeftButtonControl, {0, 2, 3, 4}},
    {68, kButton, kMouseRightButtonControl, {0, 2, 3, 4}},
    {69, kButton, kMouseMiddleButtonControl, {2, 4, 0}},
    {70, kButton, kMouseWheelControl, {2, 0, 3, 4}},
};

} // namespace

void CClientAppCore::LoadKeyMapping()
{
    CExoInput* const input = GetExoInput();
    if (input == nullptr)
        return;
    input->ClearContexts();

    const bool screenshots = options != nullptr && options->enableScreenShot != 0;
    for (const BuiltInEvent& entry : kBuiltInEvents) {
        if (entry.event == kScreenshotEvent && !screenshots)
            continue;
        input->AddEventDesc(entry.event, entry.kind, InputControlDevice(entry.control), entry.control,
                            kNoInputControl);
        for (const int inputClass : entry.classes)
            input->AddEventToClass(entry.event, inputClass);
        if (entry.unitScale)
            input->SetEventScale(entry.event, 1.0f, 1.0f);
    }

    const CQVRules* const rulesObject = GetRules();
    const CQVRulesTableSet* const tables = rulesObject != nullptr ? rulesObject->GetTableSet() : nullptr;
    const C2DA* const keymap =
        tables != nullptr ? tables->GetTable(CQVRulesTableSet::Slot::keymap) : nullptr;
    if (keymap == nullptr)
        return;
    const CTlkTable* const talkTable = GetTalkTable();
    const auto language =
        static_cast<std::int32_t>(talkTable != nullptr ? talkTable->GetLanguageId() : 0);
    // A settings object of its own, which reads the file as it is now: the
    // options rewrite it through theirs.
    CExoSettingsFile settings;
    LoadInputKeymap(*input, *keymap, settings, language);
}
