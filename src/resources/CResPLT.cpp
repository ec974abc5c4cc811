/*
 * Checks a layered texture's header and makes its pixels available either in place or from a
 * decoded buffer that the object owns. The pixel pointer may therefore refer to the manager's
 * bytes or to that buffer, and freeing drops both together.
 */
#include "resources/CResPLT.h"

#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

CResPLT::CResPLT()
{
    SetTrailingSpace(true);
}

bool CResPLT::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_parsed) {
        return true;
    }
    CExoText reason;
    const auto dataSize = static_cast<std::uint64_t>(GetDataSize());
    if (!TextureFiles::ReadPltHeader(ByteReader(GetDataPointer(), dataSize), m_header, reason)) {
        ReportRefusedResource("CResPLT::OnDataLoaded", *this, reason);
        OnDataFreed();
        return false;
    }
    const std::uint8_t* const stored = GetDataPointer() + TextureFiles::kPltHeaderSize;
    // The subtraction is unsigned, so it relies on the header having been accepted first.
    m_packedSize = static_cast<std::uint32_t>(dataSize - TextureFiles::kPltHeaderSize);
    // Widened to 64 bits before multiplying. A 4 x 2 image takes 16 bytes.
    const std::uint64_t pixelBytes =
        std::uint64_t{m_header.width} * m_header.height * TextureFiles::kPltBytesPerPixel;
    if (m_header.runLength) {
        m_decoded = std::make_unique<std::uint8_t[]>(pixelBytes);
        if (!TextureFiles::DecodePltRunLength(stored, m_packedSize, m_decoded.get(), pixelBytes)) {
            ReportRefusedResource("CResPLT::OnDataLoaded", *this,
                                  "the run-length data ends before the image is complete");
            // Releases the partly filled buffer and resets the header and sizes, so that a refused
            // file leaves no state behind.
            OnDataFreed();
            return false;
        }
        m_decodedSize = static_cast<std::uint32_t>(pixelBytes);
        m_pixels = m_decoded.get();
    } else {
        m_decodedSize = m_packedSize;
        m_pixels = stored;
    }
    m_parsed = true;
    return true;
}

bool CResPLT::OnDataFreed()
{
    m_decoded.reset();
    m_parsed = false;
    m_header = {};
    m_decodedSize = 0;
    m_packedSize = 0;
    m_pixels = nullptr;
    return true;
}

bool CResPLT::GetImageInfo(std::uint32_t& width, std::uint32_t& height, std::uint32_t& value) const
{
    // Before a successful load the three outputs are left untouched.
    if (!m_parsed) {
        return false;
    }
    width = m_header.width;
    height = m_header.height;
    value = m_header.value;
    return true;
}
