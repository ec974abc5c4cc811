// An ERF-style archive: a module, save, hak, zbm or plain ERF file whose
// header, description texts, key list and resource list lead to its entries'
// bytes. The key table of an archive source makes one, reads its index once
// and then opens the file for each acquire cycle. A plain ERF file may be
// present in its compressed variant, whose entries are unpacked as they are
// read.
#pragma once

#include <array>
#include <cstdint>

#include "resources/CExoLocText.h"
#include "resources/CExoPackedDiskFile.h"

class ByteReader;

class CExoEncapsulatedFile : public CExoPackedDiskFile {
public:
    // The archive variants, by the type the archive opened as.
    static constexpr int kVariantMod = 0;
    static constexpr int kVariantSav = 1;
    static constexpr int kVariantErf = 2;
    static constexpr int kVariantHak = 3;
    static constexpr int kVariantZbm = 4;
    static constexpr int kVariantCount = 5;
    static constexpr std::size_t kHeaderSize = 160;
    // A key list record: 16 bytes of name, the 32-bit resource id, the
    // 16-bit type and 16 unused bits.
    static constexpr std::uint64_t kKeyRecordSize = 24;
    static constexpr std::uint64_t kKeyRecordIdOffset = 16;
    static constexpr std::uint64_t kKeyRecordTypeOffset = 20;

    // The resource type of a variant; kResourceTypeNone outside 0-4.
    static std::uint16_t GetTypeOfVariant(int variant);

    explicit CExoEncapsulatedFile(const CExoText& fileName);

    // Reads and checks the header, the description texts and the resource
    // list of the archive opened as the variant's type, then closes it
    // again. False when the file does not open or, with a warning naming
    // it, when any part does not hold together, the key list included.
    bool ReadIndex(int variant) override;
    bool DropIndex() override;
    void ResetState() override;
    // Prints a notice when a texture archive that should be compressed is
    // read plainly.
    std::uint32_t ReadEntry(std::int32_t id, void* buffer, std::uint32_t bufferSize) override;

    // From the loaded header: the key list lies at the offset and has one
    // record per entry.
    std::uint32_t GetKeyListOffset() const;
    // The archive's description texts, one per language (gender 0).
    const CExoLocText& GetDescription() const { return m_description; }

protected:
    std::uint16_t GetOpenType() const override { return GetTypeOfVariant(m_variant); }

private:
    bool ReadHeader(CExoDiskFile& file, std::uint64_t fileSize);
    bool ReadDescription(CExoDiskFile& file, std::uint64_t fileSize);
    bool StoreDescriptionTexts(const ByteReader& block, std::uint32_t languageCount,
                               bool compressed);
    bool ReadResourceList(CExoDiskFile& file, std::uint64_t fileSize);

    int m_variant = kVariantMod;
    std::array<std::uint8_t, kHeaderSize> m_header{};
    CExoLocText m_description;
};
