/*
 * Checks the header of a loaded block-compressed texture, then gives out its fields and the
 * address of the first mip level until OnDataFreed forgets them.
 */
#include "resources/CResDDS.h"

#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

CResDDS::CResDDS()
{
    SetLeadingSpace(true);
}

bool CResDDS::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    // A repeated call keeps the header and pointer already found; only OnDataFreed clears the
    // flag.
    if (m_parsed) {
        return true;
    }
    CExoText reason;
    if (!TextureFiles::ReadDdsHeader(
            ByteReader(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize())), m_header,
            reason)) {
        ReportRefusedResource("CResDDS::OnDataLoaded", *this, reason);
        return false;
    }
    // The levels start right after the header and stay in the resource's data, so this pointer
    // lasts only as long as that data.
    m_payload = GetDataPointer() + TextureFiles::kDdsHeaderSize;
    m_parsed = true;
    return true;
}

bool CResDDS::OnDataFreed()
{
    m_parsed = false;
    m_header = {};
    m_payload = nullptr;
    return true;
}

bool CResDDS::GetImageInfo(std::uint32_t& width, std::uint32_t& height, std::uint8_t& format,
                           std::uint32_t& topLevelSize, float& alphaMean) const
{
    if (!m_parsed) {
        return false;
    }
    width = m_header.width;
    height = m_header.height;
    format = static_cast<std::uint8_t>(m_header.format);
    topLevelSize = m_header.topLevelSize;
    alphaMean = m_header.alphaMean;
    return true;
}
