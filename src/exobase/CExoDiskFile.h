// The engine's file object: a stream opened on an aliased name and a resource
// type with a fopen-style mode, read and written as raw bytes. The resource
// manager, the archive readers and writers, the field-file and talk-table
// readers and the input recorder do all their disk I/O through it.
//
// A read or write that fails with a stream error is retried by reopening the
// file at the same position; every attempt is recorded in the program's file
// error text (FileUtilities.h), which the client frame logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "exobase/CExoText.h"

// The calls through which a disk file opens its streams and waits between
// retries. Tests replace them to hand out streams that fail on demand and to
// retry without waiting.
struct CExoDiskFileCalls {
    // Opens a Windows-style path; null on failure.
    std::function<std::FILE*(const char* path, const char* mode)> open;
    std::function<void(std::uint32_t milliseconds)> sleep;

    // The fopen emulation and the Win32 Sleep.
    static CExoDiskFileCalls Standard();
};

class CExoDiskFileInternal {
public:
    CExoDiskFileInternal(const CExoText& path, const CExoText& mode, CExoDiskFileCalls calls);
    ~CExoDiskFileInternal();
    CExoDiskFileInternal(const CExoDiskFileInternal&) = delete;
    CExoDiskFileInternal& operator=(const CExoDiskFileInternal&) = delete;

    std::FILE* GetFile() const { return m_file; }
    bool IsPackedVariant() const { return m_packedVariant != 0; }

    // Both return the bytes transferred: item size times the whole items.
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count);
    std::size_t Write(const void* data, std::size_t itemSize, std::size_t count);

private:
    enum class Direction { Read, Write };

    void Open();
    // Reads or writes once and, on a stream error, again after reopening,
    // up to the retry limit.
    std::size_t TransferWithRetries(Direction direction, void* buffer, std::size_t itemSize,
                                    std::size_t count);
    std::size_t TransferOnce(Direction direction, void* buffer, std::size_t itemSize,
                             std::size_t count) const;
    void ReportFailedAttempt(Direction direction, int attempt, std::size_t requested,
                             std::int64_t position, std::size_t transferred) const;
    void Close();

    std::uint8_t m_packedVariant = 0;
    std::FILE* m_file = nullptr;
    // The path of the stream actually open (the packed variant's when that
    // was taken), so that a retry reopens the same file.
    CExoText m_path;
    CExoText m_mode;
    CExoDiskFileCalls m_calls;
};

class CExoDiskFile {
public:
    // Resolves the aliased name with the type through the program's path
    // aliases and opens it. The object exists even when the open failed;
    // every operation then returns 0 or false.
    CExoDiskFile(const CExoText& aliasedName, std::uint16_t type, const char* mode);
    CExoDiskFile(const CExoText& aliasedName, std::uint16_t type, const char* mode,
                 CExoDiskFileCalls calls);
    ~CExoDiskFile();
    CExoDiskFile(const CExoDiskFile&) = delete;
    CExoDiskFile& operator=(const CExoDiskFile&) = delete;

    bool IsOpen() const;
    // True when the packed (compressed) variant of an archive was opened in
    // place of the named one: "x.dak" read as "x.dzk", "x.erf" as "x.ezf".
    bool IsPackedVariant() const;

    bool Flush();
    // The stream position; 0 when not open.
    std::int64_t GetOffset() const;
    // The size of the file, the position unchanged; -1 when not open or the
    // position cannot be read.
    std::int64_t GetSize() const;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END.
    bool Seek(std::int64_t offset, int origin);
    bool SeekBeginning();
    bool SeekEnd();

    // The bytes read or written: item size times the whole items; 0 when not
    // open. Short transfers at the end of the file are not retried.
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count);
    std::size_t Write(const void* data, std::size_t itemSize, std::size_t count);
    // Reads at most maximumCount bytes into the text (the empty text when
    // nothing was read); returns the bytes read.
    std::size_t ReadText(CExoText& text, std::size_t maximumCount);
    // The characters without their terminator; returns the bytes written.
    std::size_t WriteCString(const char* text);
    std::size_t WriteText(const CExoText& text);

    // Hands the read to the program's read-ahead worker and returns at once.
    // The stream must not be touched until IsAsyncReadDone is true.
    void ReadAsync(void* buffer, std::size_t itemSize, std::size_t count);
    bool IsAsyncReadDone() const;

private:
    std::unique_ptr<CExoDiskFileInternal> m_internal;
};
