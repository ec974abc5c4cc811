// The client's small services of presentation: the full-screen video
// effects of the "VideoEffects" rows, controller rumble (the patterns, the
// rumbles playing and the rumble a footstep or a visual effect near the
// listener starts), the party's solo mode and hiding the interface.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/device/GLRender.h"
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// A "VideoEffects" cell as a number; a missing cell, or one that is no
// finite number, reads 0.
float EffectValue(const C2DA& table, std::int32_t row, const char* column)
{
    float value = 0.0f;
    if (!table.GetFloat(row, CExoText(column), value) || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

// PlayRumbleAtPosition compares its kind with these two values to choose the table the row belongs
// to; with another kind no pattern is found and nothing plays.
constexpr std::int32_t kFootstepSource = 0;
constexpr std::int32_t kVisualEffectSource = 1;
constexpr float kDefaultRumbleCutOff = 10.0f;

} // namespace

// The effect in force is switched off before the row is looked at, so a negative row or a missing
// table leaves the screen plain. The two flags are read separately, and one row may turn on both
// effects.
void CClientAppCore::SetScreenEffect(std::int32_t row)
{
    ClearScreenEffect();
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::VideoEffects);
    if (row < 0 || table == nullptr) {
        return;
    }
    std::int32_t enabled = 0;
    if (table->GetInt(row, CExoText("EnableScanNoise"), enabled) && enabled != 0) {
        screenEffect = row;
        GLRender::EnableScanNoise();
    }
    enabled = 0;
    if (!table->GetInt(row, CExoText("EnableSaturation"), enabled) || enabled == 0) {
        return;
    }
    // Set only beside an effect that is switched on: a row with both flags at 0 leaves
    // kNoScreenEffect in place.
    screenEffect = row;
    GLRender::EnableSaturationEffect();
    GLRender::SetColourModulation(EffectValue(*table, row, "ModulationRed"), EffectValue(*table, row, "ModulationGreen"),
                                  EffectValue(*table, row, "ModulationBlue"), EffectValue(*table, row, "Saturation"));
}

void CClientAppCore::ClearScreenEffect()
{
    screenEffect = kNoScreenEffect;
    GLRender::DisableSaturationEffect();
    GLRender::DisableScanNoise();
}

void CClientAppCore::LoadRumblePatterns()
{
    // Emptied before the load, so a table that fails to load leaves no patterns and StartRumble
    // then refuses every number.
    rumblePatterns.clear();
    C2DA table(CResName("rumblepatterns"), false);
    if (table.LoadTable()) {
        rumblePatterns = ReadRumblePatterns(table);
    }
}

std::int32_t CClientAppCore::StartRumble(std::int32_t pattern)
{
    // UpdateRumble uses the stored number as an index without a check of its own, so numbers out
    // of range are turned away here.
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= rumblePatterns.size()) {
        return 0;
    }
    // A looping pattern plays once at a time, while one that ends by itself may be started again
    // over a copy still playing, each with its own elapsed time.
    if (rumblePatterns[static_cast<std::size_t>(pattern)].looping != 0 &&
        std::any_of(activeRumbles.begin(), activeRumbles.end(),
                    [pattern](const ActiveRumble& rumble) { return rumble.pattern == pattern; })) {
        return 0;
    }
    if (activeRumbles.capacity() == 0) {
        activeRumbles.reserve(kActiveRumbleCapacity);
    }
    activeRumbles.push_back(ActiveRumble{pattern, 0.0f, 1});
    return 1;
}

// Takes out the first entry of the pattern, which is the oldest; later copies play on. The motors
// follow at the next UpdateRumble.
std::int32_t CClientAppCore::StopRumble(std::int32_t pattern)
{
    const auto found = std::find_if(activeRumbles.begin(), activeRumbles.end(),
                                    [pattern](const ActiveRumble& rumble) { return rumble.pattern == pattern; });
    if (found == activeRumbles.end()) {
        return 0;
    }
    activeRumbles.erase(found);
    return 1;
}

void CClientAppCore::PlayRumbleAtPosition(std::int32_t row, std::int32_t kind, const Vector& position)
{
    const C2DA* table = nullptr;
    std::int32_t pattern = -1;
    float cutOff = kDefaultRumbleCutOff;
    bool found = false;
    bool cutOffFound = false;
    if (kind == kVisualEffectSource) {
        table = GetRulesTable(CQVRulesTableSet::visualeffects);
        // Visual effects are found by row label, so the number is turned into text; footstep rows
        // below are found by index.
        const CExoText label(std::to_string(row).c_str());
        found = table != nullptr && table->GetIntByLabels(label, CExoText("RumblePattern"), pattern);
        cutOffFound = found && table->GetFloatByLabels(label, CExoText("RumbleCutOff"), cutOff);
    } else if (kind == kFootstepSource) {
        table = GetRulesTable(CQVRulesTableSet::FootstepSounds);
        found = table != nullptr && table->GetInt(row, CExoText("RumblePattern"), pattern);
        cutOffFound = found && table->GetFloat(row, CExoText("RumbleCutOff"), cutOff);
    }
    CQVCCreature* const player = GetPlayerCreature();
    if (!found || player == nullptr) {
        return;
    }
    if (!cutOffFound || !std::isfinite(cutOff)) {
        cutOff = kDefaultRumbleCutOff;
    }
    // In a conversation distance is measured from the sound listener, otherwise from the player's
    // creature, which must exist in both cases.
    const CExoSoundSystem* const sounds = GetSoundSystem();
    const bool conversation = inGameGuiDirector != nullptr && inGameGuiDirector->IsConversationRunning();
    const Vector listener =
        conversation && sounds != nullptr ? sounds->GetListenerPosition() : player->GetPosition();
    const float dx = listener.x - position.x;
    const float dy = listener.y - position.y;
    const float dz = listener.z - position.z;
    // Squares are compared, which saves the root, and the edge counts as inside: an offset of 6,
    // 8, 0 gives 36 + 64 = 100, which still passes a cut-off of 10.
    if (dx * dx + dy * dy + dz * dz <= cutOff * cutOff) {
        StartRumble(pattern);
    }
}

void CClientAppCore::UpdateRumble(CClientExoApp&, float step)
{
    float strengths[RumblePatternRecord::kMotorCount] = {0.0f, 0.0f};
    // While this fails, elapsed times stand still and both strengths stay 0, so the rumbles pause
    // and later go on from where they were.
    if (step > 0.0f && loadingModule == 0 && !IsFadeRunning() && !loadScreen.shown) {
        for (std::size_t i = 0; i < activeRumbles.size();) {
            ActiveRumble& rumble = activeRumbles[i];
            // The first update reads the pattern at time 0 instead of skipping a step into it:
            // with steps of 0.05 the times read are 0, 0.05, 0.1.
            if (rumble.firstFrame != 0) {
                rumble.firstFrame = 0;
            } else {
                rumble.elapsed += step;
            }
            const RumblePatternRecord& pattern = rumblePatterns[static_cast<std::size_t>(rumble.pattern)];
            for (std::int32_t motor = 0; motor < RumblePatternRecord::kMotorCount; ++motor) {
                // Rumbles that overlap do not add up; the strongest wins for each motor, so 0.3
                // and 0.5 give 0.5.
                strengths[motor] = std::max(strengths[motor], pattern.StrengthAt(motor, rumble.elapsed));
            }
            // Checked after the strengths are taken, so a rumble still counts in the update that
            // ends it. Erasing moves the next entry into slot i, which is why i advances only in
            // the other branch.
            if (pattern.IsFinished(rumble.elapsed)) {
                activeRumbles.erase(activeRumbles.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    rumbleStrengths[0] = strengths[0];
    rumbleStrengths[1] = strengths[1];
    if (CExoInput* const input = GetExoInput()) {
        input->StartEffect(0, kRumbleDuration, strengths[0], strengths[1]);
    }
}

void CClientAppCore::ToggleSoloMode()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    CQVSPartyState& party = server->GetPartyState();
    // The script runs after the switch, so it finds the new mode already set.
    party.SetSoloMode(party.GetSoloMode() != 0 ? 0 : 1, 1);
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
        machine->RunNamedScript(CExoText("k_sup_solo"), kInvalidObjectId, 0);
    }
}
