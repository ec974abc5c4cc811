// The block-compressed texture resource (type 2033, "dds"; the engine's own
// format, not the DirectDraw surface): a 20-byte header and the mip levels,
// largest first, in blocks of four by four pixels. When the manager has read
// one it checks the header against the levels and finds the first; the
// resource-backed textures read them through the accessors.
#pragma once

#include <cstdint>

#include "resources/CRes.h"
#include "resources/TextureFileFormats.h"

class CResDDS : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2033;

    CResDDS();

    // False, with a warning, for a format other than 3 or 4, a side of 0 or
    // past 16,384, a top-level size that is not the first level's, or a
    // file shorter than the whole chain.
    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    // The header's five fields, the format as one byte; false before the
    // data is loaded.
    bool GetImageInfo(std::uint32_t& width, std::uint32_t& height, std::uint8_t& format,
                      std::uint32_t& topLevelSize, float& alphaMean) const;
    // The first mip level; null before the data is loaded.
    const std::uint8_t* GetData() const { return m_payload; }

private:
    bool m_parsed = false;
    TextureFiles::DdsHeader m_header;
    const std::uint8_t* m_payload = nullptr;
};
