// The disguise effect's work on the creature: it takes on another
// appearance, and takes its own back as the disguise goes.
#include <vector>

#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

// How far a creature whose size changed looks for a place to stand.
constexpr float kDisguiseStandingLimit = 20.0f;
constexpr std::uint16_t kTypeDisguise = 62;

} // namespace

std::int32_t CQVSCreature::ApplyDisguise(std::uint16_t appearance, std::int32_t loading)
{
    if (isDisguised != 0) {
        return 0;
    }
    disguiseAppearance = GetStatistics().Appearance_Type;
    SwitchAppearance(appearance, loading);
    isDisguised = 1;
    return 1;
}

std::int32_t CQVSCreature::RemoveDisguise()
{
    if (isDisguised != 0) {
        SwitchAppearance(disguiseAppearance, 0);
        isDisguised = 0;
    }
    return 1;
}

void CQVSCreature::SwitchAppearance(std::uint16_t appearance, std::int32_t loading)
{
    GetStatistics().Appearance_Type = appearance;
    ApplyAppearanceColumns(1);
    ApplyAppearanceRadii();
    // The new body may not fit where the old one stood.
    CQVSArea* const area = LookUpArea();
    Vector spot;
    if (loading == 0 && area != nullptr &&
        area->FindStandingSpotNear(GetPosition(), &GetPathSearch(), 0, spot, kDisguiseStandingLimit) != 0) {
        SetPosition(spot);
    }
}

bool CQVSCreature::SaveUndisguisedToGff(CResGFF& file, const CResGFFStruct& gffStruct)
{
    if (isDisguised == 0) {
        return SaveToGff(file, gffStruct);
    }
    // The disguise effects stay in the list, marked to be skipped when the
    // file loads, so that the character comes back undisguised.
    std::vector<CGameEffectData*> marked;
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        CGameEffectData* const effect = GetEffect(index);
        if (effect->type == kTypeDisguise && effect->skipOnLoad == 0) {
            effect->skipOnLoad = 1;
            marked.push_back(effect);
        }
    }
    CQVSCreatureStatistics& statistics = GetStatistics();
    const std::uint16_t worn = statistics.Appearance_Type;
    statistics.Appearance_Type = disguiseAppearance;
    isDisguised = 0;
    const bool written = SaveToGff(file, gffStruct);
    isDisguised = 1;
    statistics.Appearance_Type = worn;
    for (CGameEffectData* const effect : marked) {
        effect->skipOnLoad = 0;
    }
    return written;
}
