/*
 * Accepts a sound set only when its whole reference table lies inside the file, and keeps just a
 * flag, no pointer.
 */
#include "resources/CResSSF.h"

#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

bool CResSSF::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    const ByteReader file(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize()));
    std::uint32_t tableOffset = 0;
    CExoText reason;
    if (!file.ReadU32(kTableOffsetOffset, tableOffset)) {
        // The table takes 28 x 4 = 112 bytes wherever the offset puts it: at offset 40 the file
        // must hold at least 152 bytes.
        reason = "the file is too short for its table offset";
    } else if (!ByteReader::FitsRecords(tableOffset, kSituationCount, kReferenceSize,
                                        file.GetSize())) {
        reason.Format("the table at offset %u runs past the end of the %llu bytes", tableOffset,
                      static_cast<unsigned long long>(file.GetSize()));
    }
    if (!reason.IsEmpty()) {
        ReportRefusedResource("CResSSF::OnDataLoaded", *this, reason);
        return false;
    }
    m_loaded = true;
    return true;
}

bool CResSSF::OnDataFreed()
{
    m_loaded = false;
    return true;
}
