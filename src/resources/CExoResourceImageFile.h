// A resource image (RIM): a whole file of resources loaded into memory by one
// read and served from there without copying. The key table of an image
// source makes one, loads it and keys its records; the resource manager
// points an image resource's data straight at its entry's bytes.
//
// Loading checks the image's key records: every entry must lie inside the
// image, so an entry's pointer and size can be used as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CExoPackedFile.h"
#include "resources/CResName.h"

class CExoResourceImageFile : public CExoPackedFile {
public:
    // Images open as the saved-image type when there is one, else as the
    // plain one (extensions "rsv" and "rim").
    static constexpr std::uint16_t kSavedImageType = 3009;
    static constexpr std::uint16_t kImageType = 3002;

    // One key record of the image.
    struct KeyRecord {
        CResName name;
        std::uint32_t type = 0;
        std::uint32_t resourceId = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        // A slot a writer reserved and never filled (type 0xFFFF): its
        // offset and size are not checked and it serves nothing.
        static constexpr std::uint32_t kReservedType = 0xFFFF;
        bool IsReserved() const { return (type & 0xFFFF) == kReservedType; }
    };

    // The aliased name without extension.
    explicit CExoResourceImageFile(const CExoText& fileName);
    ~CExoResourceImageFile() override;
    CExoResourceImageFile(const CExoResourceImageFile&) = delete;
    CExoResourceImageFile& operator=(const CExoResourceImageFile&) = delete;

    // Counts references only: the image stays in memory until it is shut.
    void AcquireFile() override;
    void AcquireAsyncFile() override {}
    void ShutFile() override;
    void ShutAsyncFile() override {}
    void ReleaseFile() override;
    void ReleaseAsyncFile() override {}
    // The disk file is closed once the image is loaded: both are null.
    CExoDiskFile* GetFileHandle() const override { return nullptr; }
    CExoDiskFile* GetAsyncFileHandle() const override { return nullptr; }

    std::uint32_t GetEntrySize(std::int32_t id) const override;
    void ResetState() override;
    // Loads the whole file and checks its key records. False when it does
    // not open or cannot be read whole or, with a warning naming it, when a
    // record does not fit the image.
    bool OpenForReading() override;
    bool OpenForAsyncReading() override { return true; }
    std::uint32_t ReadEntry(std::int32_t id, void* buffer, std::uint32_t bufferSize) override;
    // Images have no background reads: the same as ReadEntry, true when
    // every byte asked for was copied.
    bool ReadEntryAsync(std::int32_t id, void* buffer, std::uint32_t bufferSize) override;
    // The key table reads an image's index: answers false.
    bool ReadIndex(int variant) override;
    bool DropIndex() override { return true; }
    std::uint8_t* GetEntryPointer(std::int32_t id) const override;

    const CExoText& GetFileName() const { return m_fileName; }
    // The type the image opened as, which gives its extension.
    std::uint16_t GetOpenType() const { return m_openType; }
    bool IsLoaded() const { return m_image != nullptr; }
    int GetFileReferences() const { return m_fileReferences; }
    // The key records of the loaded image, in file order.
    const std::vector<KeyRecord>& GetKeyRecords() const { return m_records; }

private:
    bool LoadImage();
    bool ReadKeyRecords();
    const KeyRecord* FindRecord(std::int32_t id) const;
    void FreeImage();

    CExoText m_fileName;
    // The type the image opened as, which names its file in warnings.
    std::uint16_t m_openType = kImageType;
    std::unique_ptr<std::uint8_t[]> m_image;
    std::uint64_t m_imageSize = 0;
    std::vector<KeyRecord> m_records;
    int m_fileReferences = 0;
};
