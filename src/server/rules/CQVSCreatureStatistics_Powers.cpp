// Force uses per day of the force-using classes.
#include "server/rules/CQVSCreatureStatistics.h"

#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"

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
        const std::uint8_t maximum = gain == CQVClass::kNoSpellGain ? 0 : gain;
        // A lower maximum takes as many uses away; a higher one gives none.
        if (maximum < used.SpellsPerDayMax) {
            const std::uint8_t drop = static_cast<std::uint8_t>(used.SpellsPerDayMax - maximum);
            used.SpellsPerDayLeft = used.SpellsPerDayLeft > drop ? static_cast<std::uint8_t>(used.SpellsPerDayLeft - drop) : 0;
        }
        used.SpellsPerDayMax = maximum;
    }
}
