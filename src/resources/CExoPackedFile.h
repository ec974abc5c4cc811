// One file that holds many resources: a DAK data file listed by a key file,
// an ERF-style archive or a resource image held in memory. A key table owns
// one packed file per such file and the resource manager reads entries
// through this interface, addressing an entry by the low 14 bits of a
// resource id. Each kind of file derives from it.
//
// Reference counts pair every AcquireFile with one ReleaseFile (and the
// asynchronous pair likewise). Entry sizes and pointers are answered only for
// indexes inside the file's own entry table: a bad index gives 0 or null.
#pragma once

#include <cstdint>

class CExoDiskFile;

class CExoPackedFile {
public:
    virtual ~CExoPackedFile() = default;

    // The first acquire opens the file, later ones count; the file stays open
    // until the matching last release. Callers check GetFileHandle.
    virtual void AcquireFile() = 0;
    virtual void AcquireAsyncFile() = 0;
    virtual void ShutFile() = 0;
    virtual void ShutAsyncFile() = 0;
    virtual void ReleaseFile() = 0;
    virtual void ReleaseAsyncFile() = 0;
    virtual CExoDiskFile* GetFileHandle() const = 0;
    virtual CExoDiskFile* GetAsyncFileHandle() const = 0;

    // The unpacked size of the entry of the id; 0 for an index outside the
    // entry table.
    virtual std::uint32_t GetEntrySize(std::int32_t id) const = 0;
    virtual void ResetState() = 0;
    virtual bool OpenForReading() = 0;
    virtual bool OpenForAsyncReading() = 0;
    // Delivers min(bufferSize, entry size) bytes of the entry into the
    // buffer and answers their number; 0 on any failure. A compressed entry
    // that does not decode is a failure.
    virtual std::uint32_t ReadEntry(std::int32_t id, void* buffer, std::uint32_t bufferSize) = 0;
    // Hands the read of min(bufferSize, entry size) bytes to the base
    // library's background reader; completion and the bytes read are learnt
    // from the reader. False when the read could not be handed over: no
    // buffer, no open asynchronous handle, an unknown entry, a failed seek,
    // or a compressed entry that does not decode.
    virtual bool ReadEntryAsync(std::int32_t id, void* buffer, std::uint32_t bufferSize) = 0;
    virtual bool ReadIndex(int variant) = 0;
    virtual bool DropIndex() = 0;

    // Only a resource image holds its entries in memory: the address of the
    // entry's bytes inside it. Every other kind answers null.
    virtual std::uint8_t* GetEntryPointer(std::int32_t) const { return nullptr; }
};
