/*
 * Packs a folder tree into a zip archive and unpacks one again through minizip, with a log line
 * and a false result on failure. Packing lists the tree first, streams its folders and regular
 * files into a temporary archive, then closes and renames that. Unpacking walks the archive twice
 * over one handle: the first pass only checks names, flags and the entry count, and the second
 * writes files, relying on what the first established. One running byte total is carried through
 * the second pass, so the size limit covers the whole archive.
 */
#include "platform/ZipArchive.h"

#include <SDL.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Zel {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBufferSize = 64 * 1024;
// Bit 0 of an entry's general-purpose flags marks it encrypted; archives are
// unpacked without a password.
constexpr unsigned long kZipEncryptedFlag = 0x1;
// Entries this size or larger need the zip64 extension in their header.
constexpr std::uintmax_t kZip64EntrySize = 0xFFFFFFFFu;
// Appended to the full file name, so saves.zip is built as saves.zip.partial beside it and the
// final rename stays within one folder.
constexpr char kTemporarySuffix[] = ".partial";

// ZipFolder closes the archive itself to see the result, so this runs only if an exception leaves
// before that point.
struct ZipCloser {
    void operator()(zipFile file) const { zipClose(file, nullptr); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct UnzipCloser {
    void operator()(unzFile file) const { unzClose(file); }
};
using UnzipHandle = std::unique_ptr<void, UnzipCloser>;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The result is false every time, so a caller can log and fail in one return statement.
bool Fail(const char* what, const fs::path& path)
{
    SDL_Log("%s: %s", what, path.c_str());
    return false;
}

// Zip entries carry local time, hence localtime_r. When the time cannot be read the record stays
// zeroed and the entry is still packed: a missing time is not a failure.
zip_fileinfo EntryInfo(const fs::path& path)
{
    zip_fileinfo info{};
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return info;
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return info;
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    // minizip counts months from 0 as std::tm does but takes the full year, so a tm_year of 124 is
    // stored as 2024.
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

// The trailing slash is what marks an entry as a folder, and UnpackEntries tests for it. The entry
// is opened and closed with no data between.
bool AddFolderEntry(zipFile zip, const std::string& name, const fs::path& path)
{
    const zip_fileinfo info = EntryInfo(path);
    return zipOpenNewFileInZip64(zip, (name + "/").c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
}

bool AddFileEntry(zipFile zip, const std::string& name, const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream input(path, std::ios::binary);
    if (error || !input)
        return false;
    const zip_fileinfo info = EntryInfo(path);
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, size >= kZip64EntrySize ? 1 : 0) != ZIP_OK)
        return false;
    std::vector<char> buffer(kCopyBufferSize);
    bool written = true;
    // The last read comes up short and sets both eof and fail, yet its bytes still have to be
    // written, so gcount decides and not the stream state. A file of 150000 bytes goes out as
    // 65536, 65536 and 18928. An empty file, or one that ends exactly on a buffer boundary, ends
    // with a read of 0 bytes that writes nothing.
    while (written && input) {
        input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto count = static_cast<unsigned>(input.gcount());
        if (count > 0)
            written = zipWriteInFileInZip(zip, buffer.data(), count) == ZIP_OK;
    }
    // The loop also ends on a read error, so only reaching the end of the file counts as success.
    // The close stands first in the return so that the entry is closed even after a failed write.
    const bool readAll = input.eof() && !input.bad();
    return zipCloseFileInZip(zip) == ZIP_OK && written && readAll;
}

// The folder's entries in name order, so the same folder always makes the
// same archive.
bool ListFolder(const fs::path& folder, std::vector<fs::path>& entries)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        entries.push_back(it->path());
    // Paths compare component by component, so a folder sorts ahead of what it contains.
    std::sort(entries.begin(), entries.end());
    return !error;
}

bool WriteEntries(zipFile zip, const fs::path& folder, const std::vector<fs::path>& entries)
{
    for (const fs::path& path : entries) {
        std::error_code error;
        // symlink_status does not follow links, so a link is neither a folder nor a regular file
        // here. It falls through both branches with added still true and is skipped without an
        // error.
        const fs::file_status status = fs::symlink_status(path, error);
        if (error)
            return Fail("Zip: cannot read", path);
        // With folder /data/save, the path /data/save/a/b.dat becomes a/b.dat, with forward
        // slashes.
        const std::string name = path.lexically_relative(folder).generic_string();
        bool added = true;
        if (fs::is_directory(status))
            added = AddFolderEntry(zip, name, path);
        else if (fs::is_regular_file(status))
            added = AddFileEntry(zip, name, path);
        if (!added)
            return Fail("Zip: cannot pack", path);
    }
    return true;
}

// What the first pass learns of an entry.
struct EntryCheck {
    // False until proven, so the empty result returned when an entry cannot be read makes
    // CheckEntries refuse the archive.
    bool safe = false;
    bool encrypted = false;
};

EntryCheck CheckCurrentEntry(unzFile zip)
{
    unz_file_info64 info{};
    // This first call fetches only the name's length, so an overlong name is refused before the
    // fixed buffer is filled. A name of exactly 512 bytes still fits, with one byte left for the
    // terminator.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > kMaxZipEntryNameLength)
        return {};
    std::array<char, kMaxZipEntryNameLength + 1> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return {};
    // A name with a zero byte inside would be read shorter than it is.
    const std::string_view text(name.data(), info.size_filename);
    if (text.find('\0') != std::string_view::npos)
        return {};
    return {IsSafeZipEntryName(text), (info.flag & kZipEncryptedFlag) != 0};
}

// The count is checked before the walk and again during it, as the archive's
// own figure may not match its entries.
bool CheckEntries(unzFile zip, const fs::path& archivePath, std::uint64_t declaredCount,
                  const UnzipLimits& limits)
{
    if (declaredCount > limits.maxEntries)
        return Fail("Unzip: too many entries in", archivePath);
    std::size_t count = 0;
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip)) {
        if (status != UNZ_OK)
            return Fail("Unzip: cannot read", archivePath);
        // With a limit of 10000, entry 10001 is the first to be refused.
        if (++count > limits.maxEntries)
            return Fail("Unzip: too many entries in", archivePath);
        const EntryCheck check = CheckCurrentEntry(zip);
        if (!check.safe)
            return Fail("Unzip: unsafe entry name in", archivePath);
        if (check.encrypted)
            return Fail("Unzip: encrypted entry in", archivePath);
    }
    return true;
}

std::string CurrentEntryName(unzFile zip)
{
    unz_file_info64 info{};
    std::array<char, kMaxZipEntryNameLength + 1> name{};
    unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0);
    std::string text(name.data());
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool UnpackCurrentFile(unzFile zip, const fs::path& target, std::uint64_t& written,
                       const UnzipLimits& limits)
{
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error || unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(kCopyBufferSize);
    bool good = static_cast<bool>(output);
    while (good) {
        const int count =
            unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count <= 0) {
            good = count == 0;
            break;
        }
        // The total grows before the check, so the block that crosses the limit is counted but not
        // written. With a limit of 100000, the first 65536 bytes are written and the second full
        // block, making 131072, stops the loop. UnpackEntries then sees the total above the limit
        // and picks its message from that.
        written += static_cast<std::uint64_t>(count);
        good = written <= limits.maxTotalBytes &&
               output.write(buffer.data(), count).good();
    }
    // Closing flushes what is still buffered, so the stream's state is tested only afterwards.
    output.close();
    // Closing checks the entry's CRC once all of it was read.
    const bool checked = unzCloseCurrentFile(zip) == UNZ_OK;
    return good && checked && !output.fail();
}

bool UnpackEntries(unzFile zip, const fs::path& archivePath, const fs::path& destination,
                   const UnzipLimits& limits)
{
    std::uint64_t written = 0;
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip)) {
        if (status != UNZ_OK)
            return Fail("Unzip: cannot read", archivePath);
        const std::string name = CurrentEntryName(zip);
        // Joining an absolute path would replace destination altogether; relative_path drops any
        // root so the result is always built on destination.
        const fs::path target = destination / fs::path(name).relative_path();
        if (name.back() == '/') {
            std::error_code error;
            fs::create_directories(target, error);
            if (error)
                return Fail("Unzip: cannot make folder", target);
            continue;
        }
        if (!UnpackCurrentFile(zip, target, written, limits))
            return Fail(written > limits.maxTotalBytes ? "Unzip: archive too large" :
                                                         "Unzip: cannot unpack",
                        target);
    }
    return true;
}

} // namespace

bool IsSafeZipEntryName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxZipEntryNameLength || IsSeparator(name.front()) ||
        name.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Whole components are compared, split at either separator: a\..\b is refused, while a..b
    // passes. A trailing separator gives one last empty component, starting at name.size(), where
    // substr is still valid.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ZipFolder(const fs::path& folder, const fs::path& archivePath)
{
    // The listing is finished before the temporary file is created, so that file cannot end up
    // packed in itself.
    std::vector<fs::path> entries;
    if (!fs::is_directory(folder) || !ListFolder(folder, entries))
        return Fail("Zip: cannot read folder", folder);

    fs::path temporary = archivePath;
    temporary += kTemporarySuffix;
    ZipHandle zip(zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE));
    if (!zip)
        return Fail("Zip: cannot create", temporary);
    const bool packed = WriteEntries(zip.get(), folder, entries);
    // The central directory is written on close, so its result decides
    // whether the archive is whole.
    const bool closed = zipClose(zip.release(), nullptr) == ZIP_OK;
    std::error_code error;
    if (packed && closed)
        fs::rename(temporary, archivePath, error);
    if (!packed || !closed || error) {
        // The temporary file is removed whichever step failed. Reusing error is fine here because
        // the branch is already taken.
        fs::remove(temporary, error);
        return Fail("Zip: cannot write", archivePath);
    }
    return true;
}

bool UnzipArchive(const fs::path& archivePath, const fs::path& destination,
                  const UnzipLimits& limits)
{
    const UnzipHandle zip(unzOpen64(archivePath.c_str()));
    if (!zip)
        return Fail("Unzip: cannot open", archivePath);
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return Fail("Unzip: cannot read", archivePath);
    // The checking pass must finish over all entries before the first write, and a refusal there
    // short-circuits the unpacking.
    return CheckEntries(zip.get(), archivePath, global.number_entry, limits) &&
           UnpackEntries(zip.get(), archivePath, destination, limits);
}

} // namespace Zel
