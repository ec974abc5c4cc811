#include "server/rules/CQVClass.h"

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"

void CQVClass::LoadNames(const C2DA& table, int row)
{
    table.GetInt(row, "Name", m_name);
    table.GetInt(row, "Lower", m_lower);
}

CExoText CQVClass::GetNameText() const
{
    return GetRulesText(m_name);
}

CExoText CQVClass::GetLowerText() const
{
    return GetRulesText(m_lower);
}
