// The 16-bit texture resource (type 2059, "4pc"): a 16-byte header (width,
// height, alpha mean and the texture layer's format code) and two bytes a
// pixel. When the manager has read one it checks the header against the
// pixels; the resource-backed textures read them through the accessors.
#pragma once

#include <cstdint>

#include "resources/CRes.h"
#include "resources/TextureFileFormats.h"

class CRes4PC : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2059;

    CRes4PC();

    // False, with a warning, for a side of 0 or past 16,384 or a file
    // shorter than width x height x 2 bytes of pixels.
    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    // The header's four fields; false before the data is loaded.
    bool GetImageInfo(std::uint32_t& width, std::uint32_t& height, float& alphaMean,
                      std::uint32_t& format) const;
    // The pixels; null before the data is loaded.
    const std::uint8_t* GetData() const { return m_payload; }

private:
    bool m_parsed = false;
    TextureFiles::FourPcHeader m_header;
    const std::uint8_t* m_payload = nullptr;
};
