// The layered texture resource (type 6, "plt"): a 24-byte header and two
// bytes a pixel, a colour index and the layer whose palette row colours it,
// optionally run-length coded. When the manager has read one it checks the
// header and, for coded pixels, decodes them into a buffer of its own; the
// resource-backed textures read the pixels through the accessors.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/CRes.h"
#include "resources/TextureFileFormats.h"

class CResPLT : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 6;

    CResPLT();

    // False, with a warning, for a file without "PLT ", a side of 0 or past
    // 16,384, or pixels (coded or not) that do not make width x height x 2
    // bytes.
    bool OnDataLoaded() override;
    // Frees the decoded pixels and forgets every pointer into the data.
    bool OnDataFreed() override;

    // Width, height and the header's word at offset 8; false before the data
    // is loaded.
    bool GetImageInfo(std::uint32_t& width, std::uint32_t& height, std::uint32_t& value) const;
    // width x height x 2 bytes, decoded or in place; null before the data is
    // loaded.
    const std::uint8_t* GetPixels() const { return m_pixels; }
    bool IsRunLength() const { return m_header.runLength; }
    // Bytes of pixels after decoding, and as the file holds them.
    std::uint32_t GetDecodedSize() const { return m_decodedSize; }
    std::uint32_t GetPackedSize() const { return m_packedSize; }

private:
    bool m_parsed = false;
    TextureFiles::PltHeader m_header;
    std::uint32_t m_decodedSize = 0;
    std::uint32_t m_packedSize = 0;
    const std::uint8_t* m_pixels = nullptr;
    std::unique_ptr<std::uint8_t[]> m_decoded;
};
