// The TGA image resource (type 3, "tga"): when the manager has read one, it
// checks the header, finds the pixels and decodes run-length data, leaving
// true-colour pixels in R, G, B(, A) order for the texture classes, which
// read them through the accessors. Rows stay in the order the file stores
// them, and colour maps are skipped, not applied.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/CRes.h"

class CResTGA : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 3;
    static constexpr std::uint64_t kHeaderSize = 18;

    // Image types.
    static constexpr std::uint8_t kTypeColourMapped = 1;
    static constexpr std::uint8_t kTypeTrueColour = 2;
    static constexpr std::uint8_t kTypeGrey = 3;
    static constexpr std::uint8_t kTypeRunLengthColourMapped = 9;
    static constexpr std::uint8_t kTypeRunLengthTrueColour = 10;

    CResTGA();

    // Checks the image and sets up its pixels; false, with a warning, when
    // they cannot be used. Colour-mapped pixels are indices, kept as stored;
    // true colour of one or two bytes a pixel is kept as stored too.
    bool OnDataLoaded() override;
    // Frees the decoded pixels and forgets every pointer into the data.
    bool OnDataFreed() override;

    // Width, height and bits a pixel from the header; false when no image
    // is loaded.
    bool GetImageSize(int& width, int& height, int& depth) const;
    // Width x height pixels of depth / 8 bytes, at least GetPixelDataSize
    // bytes; null when no image is loaded.
    const std::uint8_t* GetPixels() const { return m_pixels; }
    std::int32_t GetPixelDataSize() const { return m_pixelDataSize; }
    bool IsColourMapped() const { return m_colourMapped; }
    bool IsRunLength() const { return m_runLength; }

private:
    // Where the pixels lie and how many bytes they take.
    struct ImageLayout {
        std::uint8_t type = 0;
        bool runLength = false;
        std::uint64_t pixelStart = 0;
        std::uint64_t pixelBytes = 0;
        std::uint64_t pixelCount = 0;
        // Width x height x bytes a pixel.
        std::uint64_t imageBytes = 0;
        // From the pixels' start to the end of the file.
        std::uint64_t storedBytes = 0;
    };

    // Reads the header and checks that the pixels it promises can be had;
    // false, with reason set, when they cannot.
    static bool ReadLayout(const ByteReader& file, ImageLayout& image, CExoText& reason);
    // Decodes the packed data into the owned buffer, whole pixels of
    // pixelBytes bytes at a time; false when the data ends early.
    bool DecodeRunLength(const std::uint8_t* packed, std::uint64_t packedSize, int pixelBytes);

    bool m_loaded = false;
    bool m_colourMapped = false;
    bool m_runLength = false;
    std::int32_t m_pixelDataSize = 0;
    const std::uint8_t* m_header = nullptr;
    const std::uint8_t* m_pixels = nullptr;
    // The decoded or converted pixels, when they are not read in place.
    std::unique_ptr<std::uint8_t[]> m_ownedPixels;
};
