#include "exobase/CExoDiskFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "exobase/CExoAsyncFileReader.h"
#include "exobase/FileUtilities.h"
#include "platform/WinRuntime.h"
#include "platform/win32/Threads.h"

namespace {

// A failing stream is given this many more tries, this far apart, before
// the short count is returned.
constexpr int kMaxRetryAttempts = 10;
constexpr std::uint32_t kRetryDelayMilliseconds = 500;

// Archives that may lie beside the named file in packed form: the packed
// file has the same name with the extension's second letter replaced.
constexpr std::array<std::string_view, 2> kPackedArchiveExtensions = {"dak", "erf"};
constexpr std::size_t kPackedVariantLetterIndex = 1;
constexpr char kPackedVariantLetter = 'z';

// Only a plain read may be redirected to the packed archive: a write there
// would leave the named file stale and the packed one overwritten.
bool IsReadOnlyMode(const CExoText& mode)
{
    return mode.GetChar(0) == 'r' && mode.FindCharacter('+') < 0;
}

// The packed archive's path when the path's own extension is that of an
// archive; the empty text otherwise. Only the extension counts, so a folder
// or a name that merely contains ".dak" is never redirected.
CExoText PackedVariantPath(const CExoText& path)
{
    std::string text = path.GetChars();
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || text.find_first_of("\\/", dot) != std::string::npos) {
        return {};
    }
    const std::string_view extension = std::string_view(text).substr(dot + 1);
    for (const std::string_view archive : kPackedArchiveExtensions) {
        if (extension == archive) {
            text[dot + 1 + kPackedVariantLetterIndex] = kPackedVariantLetter;
            return CExoText(text.c_str());
        }
    }
    return {};
}

// The mode a retry reopens with. Reopening with "w" would truncate what the
// stream had already written, and "a" would not go back to the position of
// the failed write, so both reopen the existing file for update.
CExoText ReopenMode(const CExoText& mode)
{
    const char first = mode.GetChar(0);
    if (first != 'w' && first != 'a') {
        return mode;
    }
    return mode.FindCharacter('b') >= 0 ? "r+b" : "r+";
}

} // namespace

CExoDiskFileCalls CExoDiskFileCalls::Standard()
{
    return {[](const char* path, const char* mode) { return Zel::fopen(path, mode); },
            [](std::uint32_t milliseconds) { Sleep(milliseconds); }};
}

CExoDiskFileInternal::CExoDiskFileInternal(const CExoText& path, const CExoText& mode,
                                           CExoDiskFileCalls calls)
    : m_path(path), m_mode(mode), m_calls(std::move(calls))
{
    Open();
}

CExoDiskFileInternal::~CExoDiskFileInternal()
{
    Close();
}

void CExoDiskFileInternal::Open()
{
    if (m_path.IsEmpty()) {
        return;
    }
    m_file = m_calls.open(m_path.GetChars(), m_mode.GetChars());
    if (!IsReadOnlyMode(m_mode)) {
        return;
    }
    const CExoText variantPath = PackedVariantPath(m_path);
    if (variantPath.IsEmpty()) {
        return;
    }
    std::FILE* variant = m_calls.open(variantPath.GetChars(), m_mode.GetChars());
    if (!variant) {
        return;
    }
    Close();
    m_file = variant;
    // A retry must reopen the file that is actually being read.
    m_path = variantPath;
    m_packedVariant = 1;
}

void CExoDiskFileInternal::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::size_t CExoDiskFileInternal::Read(void* buffer, std::size_t itemSize, std::size_t count)
{
    return TransferWithRetries(Direction::Read, buffer, itemSize, count);
}

std::size_t CExoDiskFileInternal::Write(const void* data, std::size_t itemSize,
                                        std::size_t count)
{
    // The transfer only reads from data when writing.
    return TransferWithRetries(Direction::Write, const_cast<void*>(data), itemSize, count);
}

std::size_t CExoDiskFileInternal::TransferOnce(Direction direction, void* buffer,
                                               std::size_t itemSize, std::size_t count) const
{
    const std::size_t items = direction == Direction::Read
                                  ? std::fread(buffer, itemSize, count, m_file)
                                  : std::fwrite(buffer, itemSize, count, m_file);
    return items * itemSize;
}

std::size_t CExoDiskFileInternal::TransferWithRetries(Direction direction, void* buffer,
                                                      std::size_t itemSize, std::size_t count)
{
    if (!m_file) {
        return 0;
    }
    const std::size_t requested = itemSize * count;
    const std::int64_t position = ftello(m_file);
    std::size_t transferred = TransferOnce(direction, buffer, itemSize, count);
    if (transferred == requested) {
        return transferred;
    }

    bool retried = false;
    for (int attempt = 0; m_file && std::ferror(m_file) && attempt < kMaxRetryAttempts;
         ++attempt) {
        retried = true;
        ReportFailedAttempt(direction, attempt, requested, position, transferred);
        m_calls.sleep(kRetryDelayMilliseconds);
        Close();
        m_file = m_calls.open(m_path.GetChars(), ReopenMode(m_mode).GetChars());
        if (!m_file) {
            AppendFileErrorText("File handle failed to reopen\n");
            break;
        }
        // Without the noted position a retry would put the bytes elsewhere.
        if (position < 0 || fseeko(m_file, position, SEEK_SET) != 0) {
            break;
        }
        transferred = TransferOnce(direction, buffer, itemSize, count);
        if (transferred == requested) {
            if (direction == Direction::Write) {
                AppendFileErrorText("File write recovered.\n");
            }
            return transferred;
        }
    }
    if (retried && direction == Direction::Write) {
        AppendFileErrorText("File write failed.  Giving up\n");
    }
    return transferred;
}

void CExoDiskFileInternal::ReportFailedAttempt(Direction direction, int attempt,
                                               std::size_t requested, std::int64_t position,
                                               std::size_t transferred) const
{
    CExoText line;
    if (direction == Direction::Read) {
        line.Format("FAILED READ (%s) - ATTEMPT %d - Asked for %d bytes got %d bytes\n",
                    m_path.GetChars(), attempt, static_cast<int>(requested),
                    static_cast<int>(transferred));
    } else {
        line.Format("FAILED WRITE (%s) - ATTEMPT %d - Tried to write %d bytes at position %d, "
                    "actually wrote %d bytes\n",
                    m_path.GetChars(), attempt, static_cast<int>(requested),
                    static_cast<int>(position), static_cast<int>(transferred));
    }
    AppendFileErrorText(line);
}

CExoDiskFile::CExoDiskFile(const CExoText& aliasedName, std::uint16_t type, const char* mode)
    : CExoDiskFile(aliasedName, type, mode, CExoDiskFileCalls::Standard())
{
}

CExoDiskFile::CExoDiskFile(const CExoText& aliasedName, std::uint16_t type, const char* mode,
                           CExoDiskFileCalls calls)
    : m_internal(std::make_unique<CExoDiskFileInternal>(ResolveAliasedFileName(aliasedName, type),
                                                         CExoText(mode), std::move(calls)))
{
}

CExoDiskFile::~CExoDiskFile() = default;

bool CExoDiskFile::IsOpen() const
{
    return m_internal->GetFile() != nullptr;
}

bool CExoDiskFile::IsPackedVariant() const
{
    return m_internal->IsPackedVariant();
}

bool CExoDiskFile::Flush()
{
    std::FILE* file = m_internal->GetFile();
    return file && std::fflush(file) == 0;
}

std::int64_t CExoDiskFile::GetOffset() const
{
    std::FILE* file = m_internal->GetFile();
    return file ? ftello(file) : 0;
}

std::int64_t CExoDiskFile::GetSize() const
{
    std::FILE* file = m_internal->GetFile();
    if (!file || std::fflush(file) != 0) {
        return -1;
    }
    return Zel::GetFileLength(file);
}

bool CExoDiskFile::Seek(std::int64_t offset, int origin)
{
    std::FILE* file = m_internal->GetFile();
    return file && fseeko(file, offset, origin) == 0;
}

bool CExoDiskFile::SeekBeginning()
{
    return Seek(0, SEEK_SET);
}

bool CExoDiskFile::SeekEnd()
{
    return Seek(0, SEEK_END);
}

std::size_t CExoDiskFile::Read(void* buffer, std::size_t itemSize, std::size_t count)
{
    return m_internal->Read(buffer, itemSize, count);
}

std::size_t CExoDiskFile::Write(const void* data, std::size_t itemSize, std::size_t count)
{
    return m_internal->Write(data, itemSize, count);
}

std::size_t CExoDiskFile::ReadText(CExoText& text, std::size_t maximumCount)
{
    if (!IsOpen()) {
        return 0;
    }
    // The buffer never grows past what the file still holds, so a count
    // taken from file data cannot force a huge allocation.
    const std::int64_t size = GetSize();
    const std::int64_t offset = GetOffset();
    if (size >= offset && offset >= 0) {
        maximumCount = std::min(maximumCount, static_cast<std::size_t>(size - offset));
    }
    maximumCount = std::min(maximumCount, static_cast<std::size_t>(INT_MAX - 1));
    const std::unique_ptr<char[]> buffer = std::make_unique<char[]>(maximumCount + 1);
    const std::size_t read = Read(buffer.get(), 1, maximumCount);
    buffer[read] = '\0';
    text = read > 0 ? CExoText(buffer.get(), static_cast<int>(read)) : CExoText();
    return read;
}

std::size_t CExoDiskFile::WriteCString(const char* text)
{
    return text ? Write(text, 1, std::strlen(text)) : 0;
}

std::size_t CExoDiskFile::WriteText(const CExoText& text)
{
    return Write(text.GetChars(), 1, static_cast<std::size_t>(text.Length()));
}

void CExoDiskFile::ReadAsync(void* buffer, std::size_t itemSize, std::size_t count)
{
    CExoAsyncFileReader* reader = GetExoAsyncFileReader();
    if (reader) {
        reader->ReadAsync(m_internal->GetFile(), buffer, itemSize, count);
    } else {
        // Before the client has made the worker, the read is done at once.
        Read(buffer, itemSize, count);
    }
}

bool CExoDiskFile::IsAsyncReadDone() const
{
    const CExoAsyncFileReader* reader = GetExoAsyncFileReader();
    return !reader || reader->IsDone();
}
