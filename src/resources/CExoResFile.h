// A DAK data file: the bytes behind the keys of a key file. The key table of
// the key file makes one per DAK file it lists and reads its index at once;
// the handle then stays open until the index is dropped, so that demand
// reads only seek and read. A DAK file may be present in its compressed
// variant, whose entries are unpacked as they are read.
#pragma once

#include <cstdint>

#include "resources/CExoPackedDiskFile.h"

class CExoResFile : public CExoPackedDiskFile {
public:
    // The resource type of DAK files (extension "dak").
    static constexpr std::uint16_t kResourceType = 9998;

    explicit CExoResFile(const CExoText& fileName);

    // Acquires the file and reads the header and the table of variable
    // resources; the file stays acquired while the index is loaded. The
    // variant is not used. False when the file does not open or, with a
    // warning naming it, when the header or the table is bad.
    bool ReadIndex(int variant) override;
    // Frees the table and releases the file acquired by ReadIndex.
    bool DropIndex() override;

protected:
    std::uint16_t GetOpenType() const override { return kResourceType; }

private:
    bool ReadTable(CExoDiskFile& file);
};
