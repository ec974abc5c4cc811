/*
 * Keeps and answers the basic rule figures of one creature: class slots, feats, alignment, level
 * records and the starts of effect types in its effect list. Look-ups by slot or list index check
 * their range first and answer a fixed "none" value for a bad one, so callers need not check.
 * Feats are checked against the published rules before they are learnt, and the constructor takes
 * its skill count from the same rules, so those come first. A change of alignment is stored, then
 * passed on to the creature and the combat information.
 */
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "server/app/CQVSMessage.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// Alignment group bounds of GoodEvil.
constexpr std::int16_t kEvilAtMost = 40;
// Together with the bound above this makes 40 evil, 41 to 59 neutral and 60 good.
constexpr std::int16_t kNeutralBelow = 60;
constexpr std::int16_t kGoodEvilMax = 100;

// Without published rules this is 0, and statistics made then have no skill ranks at all.
std::size_t RulesSkillCount()
{
    const CQVRules* rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

std::uint16_t FeatInList(const std::vector<std::uint16_t>& list, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return CQVSCreatureStatistics::kNoFeat;
    }
    return list[static_cast<std::size_t>(index)];
}

// The effect type whose start position each entry of the effect index holds.
constexpr std::int32_t kIndexedTypes[CQVSCreatureStatistics::kEffectIndexEntries] = {
    -1, 15, 48, 10, 12, 2, 13, 23, 67, 63, 47, 33, 36, 70, 71,
    75, 76, 73, 58, 65, 50, 61, 55, 26, 1, 22, 59, 29,
};

// The other way round: each type's entry, 0 for a type the index does not
// hold. Every bonus total looks its types up here.
constexpr auto kEntryOfType = [] {
    // The highest indexed type is 76, hence 77 places. The table is built at compile time, so a
    // larger type added to the list without widening this stops the build.
    std::array<std::uint8_t, 77> entries{};
    // Entry 0 is skipped because its -1 is no type and 0 has to keep meaning "not indexed". Type
    // 48 stands at position 2 above, so entries[48] becomes 2.
    for (std::int32_t entry = 1; entry < CQVSCreatureStatistics::kEffectIndexEntries; ++entry) {
        entries[static_cast<std::size_t>(kIndexedTypes[entry])] = static_cast<std::uint8_t>(entry);
    }
    return entries;
}();

} // namespace

void CQVSClassSlot::InsertKnownSpell(std::uint8_t spellLevel, std::uint32_t spellId)
{
    if (spellLevel != 0) {
        return;
    }
    std::vector<std::uint32_t>& known = KnownSpells[0];
    if (std::find(known.begin(), known.end(), spellId) == known.end()) {
        known.push_back(spellId);
    }
}

void CQVSClassSlot::RemoveKnownSpell(std::uint32_t spellId)
{
    std::vector<std::uint32_t>& known = KnownSpells[0];
    const auto found = std::find(known.begin(), known.end(), spellId);
    if (found != known.end()) {
        // The order of the rest is kept, but each later power moves down one index.
        known.erase(found);
    }
}

// IsPC is a reference, bound either to the creature's own field or to the member kept here, so the
// creature must outlive its statistics. Binding to m_detachedIsPC before that member is
// initialized is allowed, as nothing reads it yet.
CQVSCreatureStatistics::CQVSCreatureStatistics(CQVSCreature* creature)
    : Creature(creature), IsPC(creature != nullptr ? creature->statisticsIsPC : m_detachedIsPC),
      CombatInfo(std::make_unique<CQVCombatInfoData>()), SkillRanks(RulesSkillCount(), 0)
{
    LevelStats.push_back(std::make_unique<CQVSLevelStats>());
    // ClassCount starts at 1, so slot 0 is in use from the beginning and must not keep the empty
    // slot's id of 255.
    Classes[0].ClassId = 0;
    Classes[0].ClassLevel = 1;
}

// Defined here, where the level record and combat information types are complete; the header only
// declares them, and their unique_ptrs could not delete them there.
CQVSCreatureStatistics::~CQVSCreatureStatistics() = default;

CExoText CQVSCreatureStatistics::GetFullName() const
{
    CExoText text;
    ComposeFullName(-1, FirstName, LastName, text, 0);
    return text;
}

const CQVSClassSlot* CQVSCreatureStatistics::UsedSlot(std::int32_t slot) const
{
    // ClassCount is a public byte and might exceed the array, so the fixed slot count is tested as
    // well.
    if (slot < 0 || slot >= ClassCount || slot >= kClassSlots) {
        return nullptr;
    }
    return &Classes[static_cast<std::size_t>(slot)];
}

std::uint8_t CQVSCreatureStatistics::GetClassId(std::int32_t slot) const
{
    const CQVSClassSlot* used = UsedSlot(slot);
    return used != nullptr ? used->ClassId : kNoClass;
}

std::uint8_t CQVSCreatureStatistics::GetClassLevel(std::int32_t slot, std::int32_t subtractLost) const
{
    const CQVSClassSlot* used = UsedSlot(slot);
    if (used == nullptr) {
        return 0;
    }
    if (subtractLost == 0) {
        return used->ClassLevel;
    }
    // Compared before subtracting, since the result is an unsigned byte: level 8 with 3 lost gives
    // 5, but level 2 with 3 lost gives 0 and not 255.
    return used->ClassLevel > used->LostLevels ? static_cast<std::uint8_t>(used->ClassLevel - used->LostLevels) : 0;
}

std::uint8_t CQVSCreatureStatistics::GetLostLevels(std::int32_t slot) const
{
    const CQVSClassSlot* used = UsedSlot(slot);
    return used != nullptr ? used->LostLevels : 0;
}

std::uint8_t CQVSCreatureStatistics::GetTotalLevel(std::int32_t subtractLost) const
{
    std::uint8_t total = 0;
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        // Lost levels are taken off slot by slot, so a surplus in one does not reduce the other:
        // levels 2 and 5 with 3 and 1 lost total 0 + 4 = 4.
        total = static_cast<std::uint8_t>(total + GetClassLevel(slot, subtractLost));
    }
    return total;
}

bool CQVSCreatureStatistics::HasSpellcasterClass() const
{
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        if (IsSpellcasterClassId(Classes[static_cast<std::size_t>(slot)].ClassId)) {
            return true;
        }
    }
    return false;
}

CExoText CQVSCreatureStatistics::GetClassNameText(std::int32_t slot) const
{
    const CQVSClassSlot* used = UsedSlot(slot);
    const CQVRules* rules = GetRules();
    const CQVClass* entry = used != nullptr && rules != nullptr ? rules->GetClass(used->ClassId) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

std::int32_t CQVSCreatureStatistics::GetAlignmentGroup() const
{
    if (GoodEvil <= kEvilAtMost) {
        return kAlignmentEvil;
    }
    return GoodEvil < kNeutralBelow ? kAlignmentNeutral : kAlignmentGood;
}

void CQVSCreatureStatistics::AdjustGoodEvil(std::int32_t amount)
{
    // Scripts pass any int: the sum is taken wide, so the extremes land on the
    // ends of the scale.
    GoodEvil = static_cast<std::int16_t>(std::clamp<std::int64_t>(std::int64_t{GoodEvil} + amount, 0, kGoodEvilMax));
    // Both refreshes come after GoodEvil is stored, so that they can work from the new value.
    if (Creature != nullptr) {
        Creature->UpdateAlignmentBonusEffect();
    }
    UpdateCombatInformation();
}

bool CQVSCreatureStatistics::HasFeat(std::uint16_t feat) const
{
    return std::find(FeatList.begin(), FeatList.end(), feat) != FeatList.end() ||
           std::find(BonusFeatList.begin(), BonusFeatList.end(), feat) != BonusFeatList.end();
}

void CQVSCreatureStatistics::AddFeat(std::uint16_t feat)
{
    // Only a feat the rules know is learnt.
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const entry = rules != nullptr ? rules->GetFeat(feat) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // Only the learnt list is tested: a feat held just through an effect can still be learnt, and
    // then remains when the effect's grant goes.
    if (std::find(FeatList.begin(), FeatList.end(), feat) == FeatList.end()) {
        FeatList.push_back(feat);
    }
    // A feat with daily uses gets its use record.
    const bool recorded = std::any_of(FeatUses.begin(), FeatUses.end(),
                                      [feat](const auto& use) { return use->featId == feat; });
    if (entry->usesPerDay != 0 && !recorded) {
        auto use = std::make_unique<CQVSFeatUse>();
        use->featId = feat;
        FeatUses.push_back(std::move(use));
    }
}

// A feat that an effect also grants stays in BonusFeatList, so HasFeat can still be true
// afterwards.
void CQVSCreatureStatistics::RemoveFeat(std::uint16_t feat)
{
    const auto held = std::find(FeatList.begin(), FeatList.end(), feat);
    if (held != FeatList.end()) {
        FeatList.erase(held);
    }
    const auto use = std::find_if(FeatUses.rbegin(), FeatUses.rend(),
                                  [feat](const auto& record) { return record->featId == feat; });
    if (use != FeatUses.rend()) {
        // The base of a reverse iterator lies one past the element it names, so it is advanced
        // once first. For a match in the last record, use.base() would be end(), which cannot be
        // erased.
        FeatUses.erase(std::next(use).base());
    }
}

std::uint16_t CQVSCreatureStatistics::GetFeatAt(std::int32_t index) const
{
    return FeatInList(FeatList, index);
}

std::uint16_t CQVSCreatureStatistics::GetSecondaryFeatAt(std::int32_t index) const
{
    return FeatInList(BonusFeatList, index);
}

CQVSLevelStats* CQVSCreatureStatistics::GetLevelStats(std::int32_t index) const
{
    // The constructor makes a first record for every creature, so the player test is what hides it
    // for others. The pointer handed out stays owned by the list.
    if (IsPC == 0 || index < 0 || static_cast<std::size_t>(index) >= LevelStats.size()) {
        return nullptr;
    }
    return LevelStats[static_cast<std::size_t>(index)].get();
}

std::int32_t CQVSCreatureStatistics::GetForceResistance() const
{
    // The penalty is a size (decreases below 0 are refused as they are
    // applied): read as a signed byte, a penalty of 128 or more would raise
    // the resistance it lowers.
    return std::max(0, ForceResistanceBonus - ForceResistancePenalty);
}

std::int32_t CQVSCreatureStatistics::GetEffectIndexEntry(std::int32_t effectType)
{
    return effectType >= 0 && static_cast<std::size_t>(effectType) < kEntryOfType.size()
               ? kEntryOfType[static_cast<std::size_t>(effectType)]
               : 0;
}

std::uint16_t CQVSCreatureStatistics::GetEffectListStart(std::int32_t effectType) const
{
    const std::int32_t entry = GetEffectIndexEntry(effectType);
    // 0 is also the front of the effect list, so a walk for an unindexed type simply begins there.
    return entry != 0 ? EffectIndex[static_cast<std::size_t>(entry)] : 0;
}

void CQVSCreatureStatistics::SetEffectListStart(std::int32_t effectType, std::uint16_t position)
{
    const std::int32_t entry = GetEffectIndexEntry(effectType);
    // All unindexed types share entry 0, so a position written there would belong to none of them.
    if (entry != 0) {
        EffectIndex[static_cast<std::size_t>(entry)] = position;
    }
}
