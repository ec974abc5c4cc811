#include "server/rules/CQVRace.h"

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"

void CQVRace::LoadNames(const C2DA& table, int row)
{
    table.GetInt(row, "Name", m_name);
    table.GetInt(row, "ConverName", m_converName);
    table.GetInt(row, "ConverNameLower", m_converNameLower);
}

CExoText CQVRace::GetNameText() const
{
    return GetRulesText(m_name);
}

CExoText CQVRace::GetConverNameText() const
{
    return GetRulesText(m_converName);
}

CExoText CQVRace::GetConverNameLowerText() const
{
    return GetRulesText(m_converNameLower);
}
