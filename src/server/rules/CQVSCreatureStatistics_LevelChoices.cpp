// The choice rules of a level in the creature's last class: which feats and
// powers it may take, counting what it already chose at the same level.
// The automatic level-up and a player's level-up both follow them.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Decides whether a feat or power may be chosen for a level in the creature's last class.
// CanChooseFeat and CanChoosePower first reject unknown, already held or already chosen entries,
// then pass on to MeetsFeatRequirements and MeetsPowerRequirements. The choices made so far travel
// along as a list, so one choice can serve as the prerequisite of the next at the same level.
// Nothing is changed here; the caller keeps that list up to date between calls.
template <typename Id>
bool Contains(const std::vector<Id>& list, Id id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// The last used slot is the class being levelled. A non-null result also proves that ClassCount is
// between 1 and kClassSlots, which the power checks rely on when they index the slot at ClassCount
// - 1.
const CQVClass* CQVSCreatureStatistics::LevelClass() const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || ClassCount == 0 || ClassCount > kClassSlots) {
        return nullptr;
    }
    return rules->GetClass(Classes[static_cast<std::size_t>(ClassCount - 1)].ClassId);
}

bool CQVSCreatureStatistics::CanChooseFeat(std::uint16_t feat, std::int32_t regular, std::int32_t bonus,
                                           const std::vector<std::uint16_t>& chosen) const
{
    const CQVRules* const rules = GetRules();
    const CQVClass* const entry = LevelClass();
    // The entry test must come first: LevelClass returns null when there are no rules, so rules
    // can be used after it without a test of its own.
    if (entry == nullptr || (regular == 0 && bonus == 0) || rules->GetFeat(feat) == nullptr ||
        Contains(FeatList, feat) || Contains(chosen, feat) || !MeetsFeatRequirements(feat, &chosen)) {
        return false;
    }
    return entry->FitsFeatChoices(feat, regular, bonus, chosen);
}

bool CQVSCreatureStatistics::MeetsFeatRequirements(std::uint16_t featId,
                                                   const std::vector<std::uint16_t>* chosen) const
{
    const CQVRules* const rules = GetRules();
    const CQVClass* const entry = LevelClass();
    const CQVFeatEntry* const feat = rules != nullptr ? rules->GetFeat(featId) : nullptr;
    if (feat == nullptr || entry == nullptr) {
        return false;
    }
    const std::uint8_t granted = entry->GetFeatGrantedLevel(featId);
    // A feat the class grants at level 6 is refused at total level 5 and passes this step from 6
    // on. Feats it does not grant skip the step.
    if (granted != CQVClass::kNotGranted && GetTotalLevel(0) < granted) {
        return false;
    }
    if (GetBaseAttackBonus() < feat->minAttackBonus || Str < feat->minStrength || Dex < feat->minDexterity ||
        Int < feat->minIntelligence || Wis < feat->minWisdom) {
        return false;
    }
    if (!HasPrerequisiteFeats(*feat, chosen)) {
        return false;
    }
    return feat->requiredSkill == CQVFeatEntry::kNone || CanUseSkill(feat->requiredSkill);
}

bool CQVSCreatureStatistics::HasPrerequisiteFeats(const CQVFeatEntry& feat,
                                                  const std::vector<std::uint16_t>* chosen) const
{
    // Feats in BonusFeatList count as prerequisites too, although CanChooseFeat looks only at
    // FeatList for feats already held. A null chosen list simply adds nothing.
    return feat.HasPrerequisites([this, chosen](std::uint16_t id) {
        return Contains(FeatList, id) || Contains(BonusFeatList, id) || (chosen != nullptr && Contains(*chosen, id));
    });
}

bool CQVSCreatureStatistics::CanChoosePower(std::uint32_t spellId, std::int32_t number,
                                            const std::vector<std::uint32_t>& chosen) const
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(static_cast<std::int32_t>(spellId)) : nullptr;
    if (spell == nullptr || number == 0 || (spell->UserType != 1 && spell->UserType != 5) || LevelClass() == nullptr) {
        return false;
    }
    if (Contains(Classes[static_cast<std::size_t>(ClassCount - 1)].KnownSpells[0], spellId) ||
        Contains(chosen, spellId)) {
        return false;
    }
    // The number is the whole allowance, not what is left: with 2 allowed, one earlier choice
    // passes and two fail.
    return MeetsPowerRequirements(*spell, chosen) && static_cast<std::int32_t>(chosen.size()) < number;
}

bool CQVSCreatureStatistics::MeetsPowerRequirements(const CQVSpellEntry& spell,
                                                    const std::vector<std::uint32_t>& chosen) const
{
    if (LevelClass() == nullptr) {
        return false;
    }
    // Every entry of both lists is required, up to the first -1, which ends its list. A list of
    // 12, -1, 30 asks only for 12.
    for (const auto* list : {&spell.masterSpells, &spell.prerequisiteSpells}) {
        for (const std::int32_t required : *list) {
            if (required == -1) {
                break;
            }
            const auto id = static_cast<std::uint32_t>(required);
            if (!HasKnownSpell(0, id, 1) && !Contains(chosen, id)) {
                return false;
            }
        }
    }
    return GetTotalLevel(0) >= spell.GetLevelForClass(Classes[static_cast<std::size_t>(ClassCount - 1)].ClassId);
}
