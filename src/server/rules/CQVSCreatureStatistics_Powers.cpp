// Force uses per day of the force-using classes, the powers each class slot
// knows and the special abilities a creature uses without knowing them.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellTable.h"

// Keeps the force uses and known powers of each class slot, and a separate list of special
// abilities that belongs to no slot. Recomputing the uses must follow a change of class or level,
// since the stored maximum is otherwise stale; slots of other classes are left untouched. Slot
// numbers from callers go through UsedSlot, and a slot it rejects yields an empty answer or no
// change. Powers are stored at spell level 0, the one level that AddKnownSpell fills and
// GetKnownSpell reads.
void CQVSCreatureStatistics::RecomputeSpellsPerDay()
{
    const CQVRules* rules = GetRules();
    for (std::int32_t slot = 0; rules != nullptr && slot < ClassCount && slot < kClassSlots; ++slot) {
        CQVSClassSlot& used = Classes[static_cast<std::size_t>(slot)];
        const CQVClass* entry = IsSpellcasterClassId(used.ClassId) ? rules->GetClass(used.ClassId) : nullptr;
        if (entry == nullptr) {
            continue;
        }
        const std::uint8_t gain = entry->GetSpellGain(used.ClassLevel, 0);
        // The marker for "no gain" has to become 0 before the comparison, or it would be taken for
        // a real number of uses.
        const std::uint8_t maximum = gain == CQVClass::kNoSpellGain ? 0 : gain;
        // A lower maximum takes as many uses away; a higher one gives none.
        if (maximum < used.SpellsPerDayMax) {
            const std::uint8_t drop = static_cast<std::uint8_t>(used.SpellsPerDayMax - maximum);
            // With a maximum falling from 5 to 3, 4 uses left become 2. With 1 left the result is
            // 0, as the subtraction would wrap around in an unsigned byte.
            used.SpellsPerDayLeft = used.SpellsPerDayLeft > drop ? static_cast<std::uint8_t>(used.SpellsPerDayLeft - drop) : 0;
        }
        // Stored last, because the drop is measured against the old maximum.
        used.SpellsPerDayMax = maximum;
    }
}

bool CQVSCreatureStatistics::SpellTableHas(std::uint32_t spellId)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return spells != nullptr && spells->GetEntry(static_cast<std::int32_t>(spellId)) != nullptr;
}

void CQVSCreatureStatistics::AddKnownSpell(std::int32_t slot, std::uint32_t spellId)
{
    if (UsedSlot(slot) == nullptr || !SpellTableHas(spellId)) {
        return;
    }
    CQVSClassSlot& used = Classes[static_cast<std::size_t>(slot)];
    // A player character learns powers only in a force-using class; other creatures may hold them
    // in whatever class the slot has.
    if (IsPC == 0 || IsSpellcasterClassId(used.ClassId)) {
        used.InsertKnownSpell(0, spellId);
    }
}

std::int32_t CQVSCreatureStatistics::GetKnownSpellCount(std::int32_t slot, std::int32_t spellLevel) const
{
    const CQVSClassSlot* const used = UsedSlot(slot);
    if (used == nullptr || spellLevel < 0 || spellLevel >= CQVSClassSlot::kSpellLevels) {
        return 0;
    }
    return static_cast<std::int32_t>(used->KnownSpells[static_cast<std::size_t>(spellLevel)].size());
}

std::int32_t CQVSCreatureStatistics::GetKnownSpell(std::int32_t slot, std::int32_t spellLevel,
                                                   std::int32_t index) const
{
    const CQVSClassSlot* const used = UsedSlot(slot);
    if (used == nullptr || spellLevel != 0 || index < 0 ||
        static_cast<std::size_t>(index) >= used->KnownSpells[0].size()) {
        // An index past the end gives -1, so a caller can count up from 0 until it sees -1.
        return -1;
    }
    return static_cast<std::int32_t>(used->KnownSpells[0][static_cast<std::size_t>(index)]);
}

bool CQVSCreatureStatistics::HasKnownSpell(std::int32_t spellLevel, std::uint32_t spellId,
                                           std::int32_t payable) const
{
    if (spellLevel < 0 || spellLevel >= CQVSClassSlot::kSpellLevels) {
        return false;
    }
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        const std::vector<std::uint32_t>& known =
            Classes[static_cast<std::size_t>(slot)].KnownSpells[static_cast<std::size_t>(spellLevel)];
        if (std::find(known.begin(), known.end(), spellId) == known.end()) {
            continue;
        }
        const auto spendable = static_cast<std::int16_t>(CurrentForce + ForcePointsBonus);
        // The first slot that knows the power settles the answer. The cost does not depend on the
        // slot, so later slots could not change it. With payable 0 the cost is ignored.
        return payable == 0 || spendable >= GetForcePointCost(static_cast<std::int32_t>(spellId));
    }
    return false;
}

std::uint8_t CQVSCreatureStatistics::GetSpellsPerDayLeft(std::int32_t slot, std::int32_t flag) const
{
    const CQVSClassSlot* const used = UsedSlot(slot);
    return used != nullptr && flag == 0 ? used->SpellsPerDayLeft : 0;
}

void CQVSCreatureStatistics::AddSpecialAbility(std::uint32_t spellId, std::uint8_t ready, std::uint8_t casterLevel)
{
    // Duplicates are kept on purpose of the list's users: the same ability added twice makes two
    // entries, each with its own ready state.
    SpecialAbilities.push_back(CQVSSpecialAbility{spellId, ready, casterLevel});
}

bool CQVSCreatureStatistics::HasReadySpecialAbility(std::uint32_t spellId) const
{
    return std::any_of(SpecialAbilities.begin(), SpecialAbilities.end(), [spellId](const CQVSSpecialAbility& ability) {
        return ability.spellId == spellId && ability.ready == 1;
    });
}

void CQVSCreatureStatistics::SetSpecialAbilityReady(std::uint32_t spellId, std::int32_t ready,
                                                    std::uint8_t casterLevel)
{
    for (CQVSSpecialAbility& ability : SpecialAbilities) {
        // Skipping entries already in the wanted state makes each call change one entry. With two
        // equal abilities ready, the first call with 0 uses up the first and a second call the
        // other.
        if (ability.spellId == spellId && ability.casterLevel == casterLevel && ability.ready != ready) {
            ability.ready = ready;
            return;
        }
    }
}

std::uint8_t CQVSCreatureStatistics::GetSpecialAbilityCasterLevel(std::uint32_t spellId) const
{
    for (const CQVSSpecialAbility& ability : SpecialAbilities) {
        if (ability.spellId == spellId) {
            return ability.casterLevel;
        }
    }
    // 255 means the creature lacks the ability. With several entries of one ability, the level of
    // the first added is given, ready or not.
    return 255;
}
