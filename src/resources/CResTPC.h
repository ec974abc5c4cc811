// The processed texture resource (type 3007, "tpc"): pixel data already in
// the form the renderer uploads, every mip level (and, for cube maps, every
// face) after a 128-byte header, optionally block-compressed, followed by
// the texture's information text. When the manager has read one it finds
// the pixels and the text; the texture classes read them through the
// accessors.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResTPC : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 3007;
    static constexpr std::uint64_t kHeaderSize = 128;

    // Encoding flag bits of the header.
    static constexpr std::uint8_t kFlagOneByte = 0x01;
    static constexpr std::uint8_t kFlagThreeBytes = 0x02;
    static constexpr std::uint8_t kFlagFourBytes = 0x04;
    static constexpr std::uint8_t kFlagCompressedEncoding = 0x10;

    // The formats GetHeader gives.
    static constexpr int kFormatGrey = 1;
    static constexpr int kFormatRgb = 3;
    static constexpr int kFormatRgba = 4;
    static constexpr int kFormatCompressedRgb = 5;
    static constexpr int kFormatCompressedRgba = 6;

    // A compressed texture whose height is this many times its width holds
    // the faces of a cube map, one above the other.
    static constexpr int kCubeFaces = 6;

    CResTPC();

    // Finds the pixels and the text; false, with a warning, when the sizes
    // the header gives put the text's start past the end of the file.
    bool OnDataLoaded() override;
    // Forgets every pointer into the data.
    bool OnDataFreed() override;

    // False when no texture is loaded. format keeps the value it came in
    // with when the flags name none.
    bool GetHeader(int& width, int& height, int& format, std::int32_t& compressedSize,
                   std::int32_t& pixelDataSize, std::int32_t& trailingTextSize, float& headerValue,
                   int& mipCount) const;
    const std::uint8_t* GetPixels() const { return m_pixels; }
    // The information text, GetTrailingTextSize bytes, not terminated.
    const std::uint8_t* GetTrailingText() const { return m_trailingText; }
    // The first level's compressed size for compressed textures, else the
    // pixel data of every level. (GetDataSize is the whole file.)
    std::int32_t GetPixelDataSize() const
    {
        return m_compressed ? m_compressedSize : m_pixelDataSize;
    }
    std::int32_t GetTrailingTextSize() const { return m_trailingTextSize; }
    bool IsCompressed() const { return m_compressed; }

private:
    bool m_compressed = false;
    bool m_loaded = false;
    std::int32_t m_pixelDataSize = 0;
    std::int32_t m_compressedSize = 0;
    std::int32_t m_trailingTextSize = 0;
    const std::uint8_t* m_pixels = nullptr;
    const std::uint8_t* m_header = nullptr;
    const std::uint8_t* m_trailingText = nullptr;
};
