/*
 * Moves a trap's one-byte fields to and from a file entry under seven labels that have to match on
 * both sides, keeps the finders as a plain list without duplicates, and fills an unnamed trap
 * script from the "Traps" table. ResolveTrapScript picks its row by trapType, so the type has to
 * be read or set before it is called.
 */
#include "server/world/CQVSTrapRecord.h"

#include <algorithm>

#include "resources/C2DA.h"
#include "resources/CResGFFFieldReader.h"
#include "resources/CResGFFFieldWriter.h"
#include "server/rules/CQVRulesTableSet.h"

void CQVSTrapRecord::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, const CQVSTrapRecord& defaults)
{
    const CResGFFFieldReader read(file, gffStruct);
    read.UInt8("TrapDisarmable", trapDisarmable, defaults.trapDisarmable);
    read.UInt8("TrapDetectable", trapDetectable, defaults.trapDetectable);
    read.UInt8("DisarmDC", disarmDC, defaults.disarmDC);
    read.UInt8("TrapDetectDC", trapDetectDC, defaults.trapDetectDC);
    read.UInt8("TrapFlag", trapFlag, defaults.trapFlag);
    read.UInt8("TrapOneShot", trapOneShot, defaults.trapOneShot);
    read.UInt8("TrapType", trapType, defaults.trapType);
}

void CQVSTrapRecord::WriteFields(CResGFFFieldWriter& write) const
{
    write.UInt8("TrapDisarmable", trapDisarmable);
    write.UInt8("TrapDetectable", trapDetectable);
    write.UInt8("DisarmDC", disarmDC);
    write.UInt8("TrapDetectDC", trapDetectDC);
    write.UInt8("TrapFlag", trapFlag);
    write.UInt8("TrapOneShot", trapOneShot);
    write.UInt8("TrapType", trapType);
}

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

void CQVSTrapRecord::RemoveDetector(ObjectId creature)
{
    // An id that is not listed gives an empty range to erase, so the list stays unchanged.
    m_detectedBy.erase(std::remove(m_detectedBy.begin(), m_detectedBy.end(), creature), m_detectedBy.end());
}

void CQVSTrapRecord::ForgetDetectors()
{
    // Swapping with an empty temporary frees the buffer at the end of the statement; clear() would
    // keep its capacity.
    std::vector<ObjectId>().swap(m_detectedBy);
}

void CQVSTrapRecord::ResolveTrapScript(const char* column)
{
    if (!trapScript.IsEmpty() && trapScript != "default") {
        return;
    }
    const C2DA* const traps = GetRulesTable(CQVRulesTableSet::Traps);
    CExoText script;
    // The cell lands in a local first, so a failed lookup leaves trapScript as it was.
    if (traps != nullptr && traps->GetString(trapType, CExoText(column), script)) {
        trapScript = script;
    }
}
