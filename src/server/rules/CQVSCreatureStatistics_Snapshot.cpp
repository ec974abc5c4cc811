// The statistics snapshot of a player's creature: the parts of the record
// the caller asks for with its flag mask are filled from the figures now in
// force, so the writer can compare them with what the player last received.
#include "server/rules/CQVSCreatureStatistics.h"

#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVSCreatureStatsUpdate.h"

namespace {

// The bits are independent and can be combined: a mask of 0x82 fills the Fortitude save and the
// skill ranks. Bit 0x100 has no part here and fills nothing.
constexpr std::uint32_t kSnapshotAbilities = 0x01;
constexpr std::uint32_t kSnapshotFortitude = 0x02;
constexpr std::uint32_t kSnapshotWill = 0x04;
constexpr std::uint32_t kSnapshotReflex = 0x08;
constexpr std::uint32_t kSnapshotExperience = 0x10;
constexpr std::uint32_t kSnapshotAttackBonus = 0x20;
constexpr std::uint32_t kSnapshotCombatInfo = 0x40;
constexpr std::uint32_t kSnapshotSkills = 0x80;
constexpr std::uint32_t kSnapshotFeats = 0x200;
constexpr std::uint32_t kSnapshotArmorClass = 0x400;
// The feat arrays start at 16 entries and double when full.
constexpr std::size_t kFeatArrayStart = 16;

// Replaces the contents of target. clear() keeps the capacity, so a record used again grows only
// when the list outgrows it. The two vectors must be different ones, because target is emptied
// before source is read.
void CopyFeats(const std::vector<std::uint16_t>& source, std::vector<std::uint16_t>& target)
{
    target.clear();
    for (const std::uint16_t feat : source) {
        if (target.size() == target.capacity()) {
            // Doubling a capacity of 0 would reserve nothing, hence the separate start. Copying 40
            // feats into a fresh vector asks for 16, then 32, then 64 entries.
            target.reserve(target.empty() ? kFeatArrayStart : target.capacity() * 2);
        }
        target.push_back(feat);
    }
}

} // namespace

// Parts whose bit is not set keep what the record held before, so the caller must not read them as
// current.
void CQVSCreatureStatistics::WriteUpdateSnapshot(std::uint32_t mask, CQVSCreatureStatsUpdate& record) const
{
    if ((mask & kSnapshotAbilities) != 0) {
        for (std::uint8_t ability = 0; ability < kAbilityCount; ++ability) {
            record.Abilities[ability] = GetAbility(ability);
            record.BaseAbilities[ability] = BaseAbility(ability);
            record.AbilityEffectBonuses[ability] = GetAbilityEffectBonus(ability);
        }
        // Stores the difference between the two answers of GetDexterityModifier: 1 for the first
        // and 4 for the second give -3.
        record.DexterityCapPenalty = static_cast<std::int8_t>(GetDexterityModifier(1) - GetDexterityModifier(0));
    }
    if ((mask & kSnapshotFortitude) != 0) {
        record.FortitudeSave = GetFortitudeSave(0);
    }
    if ((mask & kSnapshotWill) != 0) {
        record.WillSave = GetWillSave(0);
    }
    if ((mask & kSnapshotReflex) != 0) {
        record.ReflexSave = GetReflexSave(0);
    }
    if ((mask & kSnapshotExperience) != 0) {
        record.Experience = Experience;
    }
    if ((mask & kSnapshotAttackBonus) != 0) {
        record.BaseAttackBonus = static_cast<std::uint8_t>(GetBaseAttackBonus());
        record.UnarmedStyleFlag = GetUnarmedStyleFlag();
    }
    // The copy goes through record.CombatInfo, which the caller must have set up already. Without
    // combat info here the record keeps its old values.
    if ((mask & kSnapshotCombatInfo) != 0 && CombatInfo != nullptr) {
        *record.CombatInfo = *CombatInfo;
    }
    if ((mask & kSnapshotArmorClass) != 0 && Creature != nullptr) {
        record.ArmorClass = Creature->ComputeArmorClass();
    }
    if ((mask & kSnapshotSkills) != 0) {
        const CQVRules* const rules = GetRules();
        // Without rules the count is 0, and the resize below empties the record's list.
        const std::uint8_t count = rules != nullptr ? rules->GetSkillCount() : 0;
        record.SkillRanks.resize(count);
        for (std::uint8_t skill = 0; skill < count; ++skill) {
            // These are full figures, with effects, ability, feats and the conversation partner's
            // bonus. The cast keeps the bits of a negative figure: -1 becomes 255.
            record.SkillRanks[skill] = static_cast<std::uint8_t>(GetSkillRank(skill, nullptr, 0));
        }
    }
    if ((mask & kSnapshotFeats) != 0) {
        record.CreatureId = Creature != nullptr ? Creature->GetId() : kInvalidObjectId;
        CopyFeats(FeatList, record.FeatList);
        CopyFeats(BonusFeatList, record.BonusFeatList);
    }
}
