#include "server/world/CQVSTrapRecord.h"

#include <algorithm>

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

void CQVSTrapRecord::AddDetector(ObjectId creature)
{
    if (!HasDetected(creature)) {
        m_detectedBy.push_back(creature);
    }
}

bool CQVSTrapRecord::HasDetected(ObjectId creature) const
{
    return std::find(m_detectedBy.begin(), m_detectedBy.end(), creature) != m_detectedBy.end();
}

void CQVSTrapRecord::ForgetDetectors()
{
    std::vector<ObjectId>().swap(m_detectedBy);
}

void CQVSTrapRecord::ResolveTrapScript(const char* column)
{
    if (!trapScript.IsEmpty() && trapScript != "default") {
        return;
    }
    CQVRules* const rules = GetRules();
    CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    const C2DA* const traps = tables != nullptr ? tables->GetTable(CQVRulesTableSet::Traps) : nullptr;
    CExoText script;
    if (traps != nullptr && traps->GetString(trapType, CExoText(column), script)) {
        trapScript = script;
    }
}
