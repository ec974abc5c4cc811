#include "client/CQVCCreatureStats.h"

#include "server/rules/CQVClass.h"
#include "server/rules/CQVRace.h"

namespace {

// Race and class names of an index outside the rules' tables, or without
// rules, are empty.
const CQVRace* FindRace(std::uint16_t race)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetRace(race) : nullptr;
}

const CQVClass* FindClass(std::uint8_t classId)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetClass(classId) : nullptr;
}

} // namespace

CExoText CQVCCreatureStats::GetFullName() const
{
    if (m_firstName.IsEmpty()) {
        return m_lastName;
    }
    if (m_lastName.IsEmpty()) {
        return m_firstName;
    }
    return m_firstName + " " + m_lastName;
}

CExoText CQVCCreatureStats::GetRaceText() const
{
    if (!m_subrace.IsEmpty()) {
        return m_subrace;
    }
    const CQVRace* const race = FindRace(m_race);
    return race != nullptr ? race->GetNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetRaceConverNameText() const
{
    const CQVRace* const race = FindRace(m_race);
    return race != nullptr ? race->GetConverNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetRaceConverNameLowerText() const
{
    const CQVRace* const race = FindRace(m_race);
    return race != nullptr ? race->GetConverNameLowerText() : CExoText();
}

std::uint8_t CQVCCreatureStats::GetClassId(std::uint8_t slot) const
{
    return slot < kClassSlotCount ? m_classes[slot].classId : CQVRules::kNoClass;
}

std::uint8_t CQVCCreatureStats::GetClassLevel(std::uint8_t slot) const
{
    return slot < kClassSlotCount ? m_classes[slot].level : 0;
}

CExoText CQVCCreatureStats::GetClassNameText(std::uint8_t slot) const
{
    const CQVClass* const entry = FindClass(GetClassId(slot));
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetClassLowerText(std::uint8_t slot) const
{
    const CQVClass* const entry = FindClass(GetClassId(slot));
    return entry != nullptr ? entry->GetLowerNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetDefaultTokenText(std::uint8_t) const
{
    return GetRulesText(0);
}

void CQVCCreatureStats::SetClass(std::uint8_t slot, std::uint8_t classId, std::uint8_t level)
{
    if (slot < kClassSlotCount) {
        m_classes[slot] = {classId, level};
    }
}
