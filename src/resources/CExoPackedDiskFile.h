// The packed files that stay on disk and are read through file handles: DAK
// data files (CExoResFile) and ERF-style archives (CExoEncapsulatedFile).
// This base holds the two handles with their reference counts and the entry
// table that the subclass's index fills; it reads an entry's bytes plainly
// or, when the index came from the compressed variant of the file, unpacks
// the entry's LZMA block.
//
// Every entry is checked against the size of the file when the index is
// read, so a read never goes past what the file holds; a file whose table
// does not fit is refused with a warning naming it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CExoPackedFile.h"

class CExoDiskFile;

class CExoPackedDiskFile : public CExoPackedFile {
public:
    // The aliased name without extension; the type of the subclass adds it.
    explicit CExoPackedDiskFile(const CExoText& fileName);
    ~CExoPackedDiskFile() override;
    CExoPackedDiskFile(const CExoPackedDiskFile&) = delete;
    CExoPackedDiskFile& operator=(const CExoPackedDiskFile&) = delete;

    void AcquireFile() override;
    void AcquireAsyncFile() override;
    void ShutFile() override;
    void ShutAsyncFile() override;
    void ReleaseFile() override;
    void ReleaseAsyncFile() override;
    CExoDiskFile* GetFileHandle() const override { return m_file.get(); }
    CExoDiskFile* GetAsyncFileHandle() const override { return m_asyncFile.get(); }

    std::uint32_t GetEntrySize(std::int32_t id) const override;
    void ResetState() override;
    // Fail also when the file now on disk is not the variant (plain or
    // compressed) whose index was read.
    bool OpenForReading() override;
    bool OpenForAsyncReading() override;
    std::uint32_t ReadEntry(std::int32_t id, void* buffer, std::uint32_t bufferSize) override;
    // A plain entry is handed to the background reader. A compressed one
    // cannot be unpacked there: it is read and unpacked at once through the
    // immediate handle, and the reader is handed the finished read so that
    // it reports the entry done, with its bytes, as for any other.
    bool ReadEntryAsync(std::int32_t id, void* buffer, std::uint32_t bufferSize) override;

    const CExoText& GetFileName() const { return m_fileName; }
    bool IsIndexLoaded() const { return m_indexLoaded; }
    // Entries of the loaded index; 0 before it is read.
    std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_entries.size()); }
    // True for an entry of the loaded index that a writer reserved and never
    // filled; reads of it deliver nothing.
    bool IsReservedEntry(std::uint32_t index) const
    {
        return index < m_entries.size() && m_entries[index].record.reserved;
    }
    // True when the loaded index is that of the compressed variant.
    bool IsCompressed() const { return m_compressed; }

protected:
    // Where an entry's bytes lie. In the compressed variant, size is the
    // unpacked size and the block runs from offset to the next entry's
    // offset (the last one to the end of the file).
    // A reserved record is a slot an archive writer reserved and never
    // filled: it is not checked against the file and serves nothing.
    struct EntryRecord {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool reserved = false;
    };

    // The type under which the file opens.
    virtual std::uint16_t GetOpenType() const = 0;
    // A new handle on the file, opened for reading; check IsOpen.
    std::unique_ptr<CExoDiskFile> OpenDiskFile() const;
    // Checks the records against the file and takes them as the entry table;
    // false, with a warning naming the file, when one does not fit.
    bool SetEntries(const std::vector<EntryRecord>& records, std::uint64_t fileSize,
                    bool compressed);
    void ClearEntries();
    void SetIndexLoaded(bool loaded) { m_indexLoaded = loaded; }
    // Reports that the file (its compressed variant when compressed) is
    // refused and why.
    void ReportRefused(const CExoText& reason, bool compressed) const;

private:
    struct Entry {
        EntryRecord record;
        std::uint32_t packedSize = 0;
    };

    const Entry* FindEntry(std::int32_t id) const;
    std::uint32_t ReadCompressed(const Entry& entry, void* buffer, std::uint32_t count);
    // Opens a handle on the file for one of the two handle slots.
    bool OpenHandle(std::unique_ptr<CExoDiskFile>& handle, bool& open);

    CExoText m_fileName;
    std::unique_ptr<CExoDiskFile> m_file;
    std::unique_ptr<CExoDiskFile> m_asyncFile;
    int m_fileReferences = 0;
    int m_asyncReferences = 0;
    bool m_fileOpen = false;
    bool m_asyncOpen = false;
    bool m_indexLoaded = false;
    bool m_compressed = false;
    std::vector<Entry> m_entries;
};
