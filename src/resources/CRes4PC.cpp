/*
 * Parses a texture's header once per load and keeps a copy of its fields, plus a pointer to the
 * payload behind it that is valid while the data stays loaded.
 */
#include "resources/CRes4PC.h"

#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

CRes4PC::CRes4PC()
{
    // Requested in the constructor so that the flag is set before any data is loaded.
    SetLeadingSpace(true);
}

bool CRes4PC::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_parsed) {
        return true;
    }
    CExoText reason;
    if (!TextureFiles::ReadFourPcHeader(
            ByteReader(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize())), m_header,
            reason)) {
        ReportRefusedResource("CRes4PC::OnDataLoaded", *this, reason);
        return false;
    }
    m_payload = GetDataPointer() + TextureFiles::kFourPcHeaderSize;
    m_parsed = true;
    return true;
}

bool CRes4PC::OnDataFreed()
{
    m_parsed = false;
    m_header = {};
    m_payload = nullptr;
    return true;
}

bool CRes4PC::GetImageInfo(std::uint32_t& width, std::uint32_t& height, float& alphaMean,
                           std::uint32_t& format) const
{
    // Without a parsed header the four outputs keep the caller's values.
    if (!m_parsed) {
        return false;
    }
    width = m_header.width;
    height = m_header.height;
    alphaMean = m_header.alphaMean;
    format = m_header.format;
    return true;
}
