// Talents: whether a creature can use a power, feat or skill now, the items
// that cast a power for it, and the picks the AI scripts ask for, a usable
// talent of a category at random or among the strongest.
#include "server/rules/CQVSCreatureStatistics.h"

#include <vector>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptTalentData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVInventory.h"

namespace {

// Bits of the allowed-action mask the talent tests read.
constexpr std::uint16_t kActionMaskAlive = 0x0006;
constexpr std::uint16_t kActionMaskForcePowers = 0x0008;
// The ranking a best pick starts below.
constexpr std::int32_t kLowestRanking = -100;
// As the value of best this makes every candidate equal; any other value asks for the highest
// ranking.
constexpr std::int32_t kRandomPick = -1;
// Put in talent.multiClass for a special ability, where a known spell carries its class slot
// instead.
constexpr std::uint8_t kSpecialAbilityClass = 254;
constexpr std::int32_t kExcludeSpell = 0;
constexpr std::int32_t kExcludeFeat = 1;

// A non-zero "Exclusion" cell keeps a row of "Spells" or "Feat" out of the
// picks; a missing cell counts as 0.
bool IsExcluded(CQVRulesTableSet::Slot slot, std::int32_t row)
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table = rules != nullptr && rules->GetTableSet() != nullptr ? rules->GetTableSet()->GetTable(slot)
                                                                                  : nullptr;
    std::int32_t value = 0;
    // Without rules, table set or table nothing is excluded either, so a missing table leaves all
    // rows open to the picks.
    return table != nullptr && table->GetInt(row, "Exclusion", value) && value != 0;
}

// Each 4-bit field of the request equals the entry's or is 0xF; a request
// of 0xF000 or more matches whatever the top field.
bool CategoryMatches(std::uint32_t requested, std::uint32_t entry)
{
    // A request of 0x1F34 matches an entry of 0x1234, because the F field accepts the 2. A request
    // of 0x1F04 does not: a field of 0 is compared like any other number and differs from the 3.
    // An F in the entry is no wildcard.
    for (int shift = 0; shift < 16; shift += 4) {
        const std::uint32_t wanted = (requested >> shift) & 0xF;
        if (shift == 12 && requested >= 0xF000) {
            continue;
        }
        if (wanted != 0xF && wanted != ((entry >> shift) & 0xF)) {
            return false;
        }
    }
    return true;
}

// The candidates of one picker: every one with a random pick, else those
// of the highest ranking seen.
template <typename Candidate>
class TalentCandidates {
public:
    explicit TalentCandidates(std::int32_t best) : m_best(best) {}

    // With a best pick, a higher ranking throws out everything gathered so far, an equal one joins
    // and a lower one is dropped. Rankings 3, 5, 5, 4 leave the two fives. With a random pick the
    // ranking is ignored.
    void Offer(const Candidate& candidate, std::int32_t ranking)
    {
        if (m_best != kRandomPick) {
            if (ranking < m_highest) {
                return;
            }
            if (ranking > m_highest) {
                m_list.clear();
                m_highest = ranking;
            }
        }
        m_list.push_back(candidate);
    }

    // Null when there is no candidate.
    const Candidate* Pick() const
    {
        // The test also keeps the modulo below from dividing by zero.
        if (m_list.empty()) {
            return nullptr;
        }
        // Ties are settled at random. The pointer leads into m_list, so it must be used before the
        // next Offer and while this object lives.
        return &m_list[static_cast<std::size_t>(Zel::rand()) % m_list.size()];
    }

private:
    std::int32_t m_best;
    std::int32_t m_highest = kLowestRanking;
    std::vector<Candidate> m_list;
};

// One item property that casts a power. The property is the index that the item's GetUseProperty
// takes, and it ends up in talent.itemPropertyIndex.
struct ItemPower {
    std::uint32_t spell;
    ObjectId item;
    std::int32_t property;
};

} // namespace

// The shared tests on the creature come first, then those of the kind. Statistics without a
// creature skip the tests for death and for a downed party member. An id of -1, which PickTalent
// leaves when it finds nothing, is refused at once.
bool CQVSCreatureStatistics::CanUseTalent(std::int32_t kind, std::int32_t id) const
{
    if (kind == -1 || id == -1) {
        return false;
    }
    const std::uint16_t mask = Creature != nullptr ? Creature->actionMask : CQVSCreature::kActionMaskFree;
    if (Creature != nullptr) {
        // IsDead is asked only when at least one of the two bits is missing; a mask with both set
        // passes without the question.
        if ((mask & kActionMaskAlive) != kActionMaskAlive && Creature->IsDead() != 0) {
            return false;
        }
        if (CQVSCreature::IsDownedPartyMember(Creature) != 0) {
            return false;
        }
    }
    const CQVRules* const rules = GetRules();
    switch (kind) {
    case CScriptTalentData::kTypeSkill: {
        // Comparing as unsigned also rejects negative ids: -2 becomes a number far above the skill
        // count.
        const CQVSkillEntry* const skill =
            rules != nullptr && static_cast<std::uint32_t>(id) < rules->GetSkillCount() ? rules->GetSkill(id) : nullptr;
        if (skill == nullptr) {
            return false;
        }
        // Either is enough: a skill usable untrained passes even when its figure is 0 or below.
        return GetSkillRank(static_cast<std::uint8_t>(id), nullptr, 0) > 0 || (skill->flags & CQVSkillEntry::kUntrained) != 0;
    }
    case CScriptTalentData::kTypeFeat: {
        const auto feat = static_cast<std::uint16_t>(id);
        // The range test keeps a large id from being mistaken for another feat: 0x10005 cut to 16
        // bits would be feat 5.
        return static_cast<std::uint32_t>(id) <= 0xFFFF && HasFeat(feat) && GetRemainingFeatUses(feat) != 0;
    }
    case CScriptTalentData::kTypeSpell: {
        if (FindSpellEntry(id) == nullptr || ClassCount == 0) {
            return false;
        }
        const auto spell = static_cast<std::uint32_t>(id);
        bool usable = false;
        // One class slot that allows the power is enough. A slot with a spellcaster class accepts
        // only a known spell, while a slot with another class also accepts a ready special ability
        // or an item that casts it.
        for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots && !usable; ++slot) {
            const bool known = HasKnownSpell(0, spell, 1);
            if (IsSpellcasterClassId(Classes[static_cast<std::size_t>(slot)].ClassId)) {
                usable = known;
            } else {
                // Only needed to call HasItemSpell; the index found is not used here.
                std::int32_t property = -1;
                usable = HasReadySpecialAbility(spell) || known || HasItemSpell(id, property);
            }
        }
        // Whatever the source of the power, the action mask has the last word.
        return usable && MayUsePowers();
    }
    default:
        return false;
    }
}

// Statistics without a creature have no mask to forbid anything, so the answer is yes.
bool CQVSCreatureStatistics::MayUsePowers() const
{
    return Creature == nullptr || (Creature->actionMask & kActionMaskForcePowers) != 0;
}

bool CQVSCreatureStatistics::HasItemSpell(std::int32_t spellId, std::int32_t& propertyIndex) const
{
    ObjectId item = kInvalidObjectId;
    return FindItemWithSpell(spellId, item, propertyIndex);
}

// Gives the first match in the order of ForEachItemPower: equipped items by slot, then carried
// ones. When nothing matches, item and propertyIndex are left untouched, so callers must go by the
// result.
bool CQVSCreatureStatistics::FindItemWithSpell(std::int32_t spellId, ObjectId& item, std::int32_t& propertyIndex) const
{
    bool found = false;
    ForEachItemPower([&](CQVSItem& carrier, std::int32_t property, bool) {
        // The walk cannot be stopped from inside, so found keeps later matches from overwriting
        // the first.
        if (!found && carrier.GetUseProperty(property)->subtype == static_cast<std::uint32_t>(spellId)) {
            item = carrier.GetId();
            propertyIndex = property;
            found = true;
        }
    });
    return found;
}

// Calls visit once for each usable property, so an item with two powers is visited twice. The last
// argument is true for equipped items; PickItemTalent applies different tests by it.
void CQVSCreatureStatistics::ForEachItemPower(const std::function<void(CQVSItem&, std::int32_t, bool)>& visit) const
{
    if (Creature == nullptr) {
        return;
    }
    // Equipped items need the power usable; carried ones, which cannot be
    // worn, need it usable or a charge left.
    for (std::int32_t bit = 0; bit < CQVInventory::kSlotCount; ++bit) {
        // Slots are asked for by a single bit, so bit 4 becomes the mask 0x10. An empty slot gives
        // null, which ends the inner loop at once.
        CQVSItem* const item = Creature->GetInventory().GetEquippedItem(1u << bit);
        for (std::int32_t index = 0; item != nullptr && index < item->GetUsePropertyCount(); ++index) {
            const CQVItemPropertyEntry& entry = *item->GetUseProperty(index);
            if (entry.kind == CQVItemPropertyEntry::kKindUse && entry.usable != 0 && item->IsPropertyActive(entry)) {
                visit(*item, index, true);
            }
        }
    }
    const CQVItemRepository& carried = Creature->GetItemRepository(1);
    for (std::int32_t position = 0; position < carried.GetCount(); ++position) {
        CQVSItem* const item = carried.GetItemAt(position);
        const CQVBaseItemEntry* const row = item != nullptr ? item->GetBaseItemRow() : nullptr;
        // An item without a base item row is skipped too, as its slots cannot be known.
        if (row == nullptr || row->EquipableSlots != 0) {
            continue;
        }
        for (std::int32_t index = 0; index < item->GetUsePropertyCount(); ++index) {
            const CQVItemPropertyEntry& entry = *item->GetUseProperty(index);
            if (entry.kind == CQVItemPropertyEntry::kKindUse && item->IsPropertyActive(entry) &&
                (entry.usable != 0 || item->charges >= 1)) {
                visit(*item, index, false);
            }
        }
    }
}

// Flips a coin between powers and feats until one side gives a talent or both have been tried.
// Each side is searched at most once; a flip that lands on a finished side is simply repeated.
// Rankings are never compared between the two sides, so even a best pick depends on which side
// comes first. The fourth parameter is not read.
bool CQVSCreatureStatistics::PickTalent(std::uint16_t category, std::int32_t best, CScriptTalentData& talent,
                                        std::int32_t, std::int32_t exclusionKind, std::int32_t excludedId) const
{
    // The reset matters because each picker fills only its own fields: one for an item leaves
    // multiClass at kNoClass, and one for a feat leaves the item fields alone.
    talent = CScriptTalentData();
    talent.multiClass = kNoClass;
    // Excluding feats without naming one asks for feats only: spells are
    // done before any turn, so that a first spell turn cannot answer.
    bool spellsDone = exclusionKind == kExcludeFeat && excludedId == -1;
    bool featsDone = false;
    while (!spellsDone || !featsDone) {
        const bool even = Zel::rand() % 2 == 0;
        if (even && !spellsDone) {
            // excludedId belongs to one kind only, so an excluded feat number must not block the
            // spell with the same number. It is passed to the search of known spells alone, not to
            // those of special abilities and items.
            const std::int32_t excludedSpell = exclusionKind == kExcludeSpell ? excludedId : -1;
            // The order is a priority: special abilities, then the spellcaster classes by slot,
            // then items. The first source with a candidate answers, even if a later one holds a
            // higher ranking.
            if (PickSpecialAbilityTalent(category, best, talent)) {
                return true;
            }
            for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
                if (IsSpellcasterClassId(Classes[static_cast<std::size_t>(slot)].ClassId) &&
                    PickKnownSpellTalent(slot, category, best, excludedSpell, talent)) {
                    return true;
                }
            }
            if (PickItemTalent(category, best, talent)) {
                return true;
            }
            spellsDone = true;
        } else if (!even && !featsDone) {
            if (PickFeatTalent(category, best, exclusionKind == kExcludeFeat ? excludedId : -1, talent)) {
                return true;
            }
            featsDone = true;
        }
    }
    // Clear marks for callers that read the talent without looking at the result.
    talent.type = -1;
    talent.id = -1;
    return false;
}

// The category counts only for a creature that stands in an area; otherwise every category passes.
bool CQVSCreatureStatistics::InAreaCategoryMatches(std::uint16_t category, std::uint32_t entry) const
{
    return Creature == nullptr || Creature->LookUpArea() == nullptr || CategoryMatches(category, entry);
}

bool CQVSCreatureStatistics::PickSpecialAbilityTalent(std::uint16_t category, std::int32_t best,
                                                      CScriptTalentData& talent) const
{
    TalentCandidates<CQVSSpecialAbility> candidates(best);
    for (const CQVSSpecialAbility& ability : SpecialAbilities) {
        const auto id = static_cast<std::int32_t>(ability.spellId);
        const CQVSpellEntry* const spell = FindSpellEntry(id);
        // CanUseTalent repeats the tests on creature and action mask for each ability, so a
        // creature barred from powers gets no candidates here.
        if (ability.ready != 0 && spell != nullptr && CanUseTalent(CScriptTalentData::kTypeSpell, id) &&
            InAreaCategoryMatches(category, spell->Category) && !IsExcluded(CQVRulesTableSet::Spells, id)) {
            candidates.Offer(ability, static_cast<std::int32_t>(spell->MaxCR));
        }
    }
    const CQVSSpecialAbility* const picked = candidates.Pick();
    if (picked == nullptr) {
        return false;
    }
    talent.type = CScriptTalentData::kTypeSpell;
    talent.id = static_cast<std::int32_t>(picked->spellId);
    talent.multiClass = kSpecialAbilityClass;
    talent.casterLevel = picked->casterLevel;
    return true;
}

// The slot indexes Classes unchecked, so the caller must keep it within ClassCount and
// kClassSlots, as the loop in PickTalent does.
bool CQVSCreatureStatistics::PickKnownSpellTalent(std::int32_t slot, std::uint16_t category, std::int32_t best,
                                                  std::int32_t excludedId, CScriptTalentData& talent) const
{
    TalentCandidates<std::uint32_t> candidates(best);
    for (const std::uint32_t spellId : Classes[static_cast<std::size_t>(slot)].KnownSpells[0]) {
        const auto id = static_cast<std::int32_t>(spellId);
        const CQVSpellEntry* const spell = FindSpellEntry(id);
        // An excludedId of -1 bars no ordinary spell. Force points are tested here because
        // CanUseTalent does not look at them.
        if (spell != nullptr && id != excludedId && HasPointsForSpell(id, slot) &&
            CanUseTalent(CScriptTalentData::kTypeSpell, id) && InAreaCategoryMatches(category, spell->Category)) {
            candidates.Offer(spellId, static_cast<std::int32_t>(spell->MaxCR));
        }
    }
    const std::uint32_t* const picked = candidates.Pick();
    if (picked == nullptr) {
        return false;
    }
    talent.type = CScriptTalentData::kTypeSpell;
    talent.id = static_cast<std::int32_t>(*picked);
    // Tells the user of the talent which class slot casts the spell.
    talent.multiClass = static_cast<std::uint8_t>(slot);
    return true;
}

bool CQVSCreatureStatistics::PickItemTalent(std::uint16_t category, std::int32_t best, CScriptTalentData& talent) const
{
    TalentCandidates<ItemPower> candidates(best);
    ForEachItemPower([&](CQVSItem& item, std::int32_t property, bool equipped) {
        const std::uint32_t spellId = item.GetUseProperty(property)->subtype;
        const auto id = static_cast<std::int32_t>(spellId);
        const CQVSpellEntry* const spell = FindSpellEntry(id);
        // A use property may name a spell the rules do not have; without its entry there is
        // neither category nor ranking.
        if (spell == nullptr) {
            return;
        }
        // A carried item's power is weighed by its category, and like every
        // power it needs the creature free to use powers.
        const bool fits = equipped ? CanUseTalent(CScriptTalentData::kTypeSpell, id) &&
                                         InAreaCategoryMatches(category, spell->Category) &&
                                         !IsExcluded(CQVRulesTableSet::Spells, id)
                                   : MayUsePowers() && CategoryMatches(category, spell->Category);
        if (fits) {
            candidates.Offer({spellId, item.GetId(), property}, static_cast<std::int32_t>(spell->MaxCR));
        }
    });
    const ItemPower* const picked = candidates.Pick();
    if (picked == nullptr) {
        return false;
    }
    talent.type = CScriptTalentData::kTypeSpell;
    // The item's id and property index go along with the spell, so that this very property can be
    // found again.
    talent.id = static_cast<std::int32_t>(picked->spell);
    talent.item = picked->item;
    talent.itemPropertyIndex = picked->property;
    return true;
}

bool CQVSCreatureStatistics::PickFeatTalent(std::uint16_t category, std::int32_t best, std::int32_t excludedId,
                                            CScriptTalentData& talent) const
{
    const CQVRules* const rules = GetRules();
    TalentCandidates<std::uint16_t> candidates(best);
    for (const std::uint16_t featId : FeatList) {
        const CQVFeatEntry* const feat = rules != nullptr ? rules->GetFeat(featId) : nullptr;
        // featId is widened to a signed 32-bit number for the comparison, so an excludedId of -1
        // equals no feat.
        if (feat != nullptr && CategoryMatches(category, static_cast<std::uint32_t>(feat->category)) &&
            featId != excludedId && !IsExcluded(CQVRulesTableSet::Feat, featId) &&
            CanUseTalent(CScriptTalentData::kTypeFeat, featId)) {
            candidates.Offer(featId, feat->maxChallengeRating);
        }
    }
    const std::uint16_t* const picked = candidates.Pick();
    if (picked == nullptr) {
        return false;
    }
    talent.type = CScriptTalentData::kTypeFeat;
    talent.id = *picked;
    return true;
}
