#include "exobase/FileUtilities.h"
#include "exobase/AliasedFileTime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/KernelServices.h"

namespace {

// A copy moves the bytes through a buffer of this size, whatever the size
// of the file.
constexpr std::size_t kCopyBufferSize = 64 * 1024;
// A file's type comes from at most this many characters after the first '.'
// of its name.
constexpr std::size_t kMaxExtensionLength = 3;

std::mutex& FileErrorLock()
{
    static std::mutex lock;
    return lock;
}

CExoText& FileErrorText()
{
    static CExoText text;
    return text;
}

// Set while the text holds lines, so that the frame that takes the text
// every pass takes no lock while there are none.
std::atomic<bool>& FileErrorPending()
{
    static std::atomic<bool> pending{false};
    return pending;
}

std::string DevicePath(const CExoText& windowsPath)
{
    char path[Zel::kMaxPathBuffer];
    return Zel::TranslateWindowsPathChecked(windowsPath.GetChars(), path, sizeof(path)) ? path
                                                                                         : "";
}

// The names, as found, of the directory's files or of its subdirectories.
// A link is listed as a file, so that clearing a tree never follows one out
// of it. False when the directory cannot be searched. The engine's directory
// search (CExoSystem::GetDirectoryContents) cannot serve here: it follows
// links and never lists names starting with '.', which are to be deleted.
bool ListDirectory(const CExoText& aliasedDirectory, bool directories,
                   std::vector<CExoText>& names)
{
    const CExoText path = ResolveAliasedFileName(aliasedDirectory, kResourceTypeNone);
    std::string device;
    bool isDirectory = false;
    if (Zel::TranslateAndStat(path.GetChars(), &device, &isDirectory) != 0 || !isDirectory) {
        return false;
    }
    std::error_code error;
    std::filesystem::directory_iterator entry(device, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const bool entryIsDirectory = entry->symlink_status(error).type() ==
                                      std::filesystem::file_type::directory;
        if (!error && entryIsDirectory == directories) {
            names.emplace_back(entry->path().filename().c_str());
        }
    }
    return !error;
}

bool DeleteListedFiles(const CExoText& aliasedDirectory)
{
    std::vector<CExoText> names;
    if (!ListDirectory(aliasedDirectory, false, names)) {
        return false;
    }
    for (const CExoText& name : names) {
        if (GetTypeOfFileName(name) == kResourceTypeNone && name.GetChar(0) != '.') {
            continue;
        }
        // The listed file itself is deleted, so that a name such as
        // "a.tga.bak" never stands for a different file "a.tga".
        if (!DeleteAliasedFile(aliasedDirectory + "\\" + name, kResourceTypeNone)) {
            return false;
        }
    }
    return true;
}

// The worker behind EmptyDirectory and DeleteDirectory.
bool ClearDirectoryTree(const CExoText& aliasedDirectory, bool deleteFiles, bool removeThis,
                        bool recurseAndKeep, bool recurseAndRemove)
{
    if (deleteFiles && !DeleteListedFiles(aliasedDirectory)) {
        return false;
    }
    if (recurseAndRemove || recurseAndKeep) {
        std::vector<CExoText> subdirectories;
        if (!ListDirectory(aliasedDirectory, true, subdirectories)) {
            return false;
        }
        for (const CExoText& name : subdirectories) {
            const CExoText child = aliasedDirectory + "\\" + name;
            const bool cleared = recurseAndRemove
                                     ? ClearDirectoryTree(child, deleteFiles, true, true, true)
                                     : ClearDirectoryTree(child, deleteFiles, false, true, false);
            if (!cleared) {
                return false;
            }
        }
    }
    if (!removeThis) {
        return true;
    }
    const CExoText path = ResolveAliasedFileName(aliasedDirectory, kResourceTypeNone);
    return !path.IsEmpty() && RemoveDirectoryA(path.GetChars());
}

bool CopyContents(CExoDiskFile& source, CExoDiskFile& target)
{
    const std::int64_t size = source.GetSize();
    if (size < 0) {
        return false;
    }
    const std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kCopyBufferSize);
    for (std::int64_t left = size; left > 0;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBufferSize));
        if (source.Read(buffer.get(), 1, count) != count ||
            target.Write(buffer.get(), 1, count) != count) {
            return false;
        }
        left -= static_cast<std::int64_t>(count);
    }
    return target.Flush();
}

bool SyncToDisk(const std::string& devicePath)
{
    const int descriptor = ::open(devicePath.c_str(), O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

std::uint16_t GetTypeOfFileName(const CExoText& fileName)
{
    const CExoSystem* const system = GetExoSystem();
    const std::string_view text = fileName.GetChars();
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || system == nullptr) {
        return kResourceTypeNone;
    }
    const std::string_view extension = text.substr(dot + 1, kMaxExtensionLength);
    return system->GetTypeOfExtension(
        CExoText(extension.data(), static_cast<int>(extension.size())));
}

CExoText StreamWaveFileName(const CExoText& name)
{
    constexpr int kFolderedNameLength = 16;
    CExoText path("HD0:STREAMWAVES\\");
    if (name.Length() == kFolderedNameLength && (name.GetChar(0) == 'n' || name.GetChar(0) == 'N') &&
        name.GetChar(1) != '_') {
        path = path + name.Mid(1, 5) + CExoText("\\") + name.Mid(6, 6) + CExoText("\\");
    }
    return path + name;
}

CExoText ResolveAliasedFileName(const CExoText& aliasedName, std::uint16_t type)
{
    const CExoSystem* system = GetExoSystem();
    return system ? system->GetPathAliases().ResolveFileName(aliasedName, type) : CExoText();
}

void AppendFileErrorText(const CExoText& lines)
{
    const std::lock_guard<std::mutex> hold(FileErrorLock());
    CExoText& text = FileErrorText();
    text = text + lines;
    FileErrorPending().store(true, std::memory_order_release);
}

CExoText TakeFileErrorText()
{
    // Lines appended after this look are taken the next time.
    if (!FileErrorPending().load(std::memory_order_acquire))
        return CExoText();
    const std::lock_guard<std::mutex> hold(FileErrorLock());
    CExoText taken = std::move(FileErrorText());
    FileErrorText() = CExoText();
    FileErrorPending().store(false, std::memory_order_relaxed);
    return taken;
}

bool QueryFreeDiskSpace(const CExoText& aliasedPath, std::uint64_t& freeSpace)
{
    const CExoText path = ResolveAliasedFileName(aliasedPath, kResourceTypeNone);
    if (path.IsEmpty()) {
        return false;
    }
    ULARGE_INTEGER available{};
    // A figure that cannot be read is no figure: reading it as nothing free
    // would hold every device full.
    if (!GetDiskFreeSpaceExA(path.GetChars(), &available, nullptr, nullptr)) {
        return false;
    }
    freeSpace = available.QuadPart;
    return true;
}

bool MakeDirectory(const CExoText& aliasedPath)
{
    const CExoText path = ResolveAliasedFileName(aliasedPath, kResourceTypeNone);
    return !path.IsEmpty() && CreateDirectoryA(path.GetChars(), nullptr);
}

bool DeleteAliasedFile(const CExoText& aliasedName, std::uint16_t type)
{
    const CExoText path = ResolveAliasedFileName(aliasedName, type);
    const std::string device = path.IsEmpty() ? std::string() : DevicePath(path);
    // A link is looked at, and deleted, itself: one to a directory or to
    // nothing is still a file to delete, and what it points at is never
    // touched.
    struct ::stat information{};
    if (device.empty() || ::lstat(device.c_str(), &information) != 0 ||
        S_ISDIR(information.st_mode)) {
        return false;
    }
    // Only the owner's write permission is added: were the mode replaced, a
    // file that then failed to go would be left unreadable.
    if (!S_ISLNK(information.st_mode)) {
        ::chmod(device.c_str(), (information.st_mode & 07777) | S_IWUSR);
    }
    return std::remove(device.c_str()) == 0;
}

bool EmptyDirectory(const CExoText& aliasedDirectory, bool removeSubdirectories, bool recurse)
{
    return ClearDirectoryTree(aliasedDirectory, true, false, recurse && !removeSubdirectories,
                              removeSubdirectories);
}

bool DeleteDirectory(const CExoText& aliasedDirectory, bool deleteFiles,
                     bool removeSubdirectories)
{
    return ClearDirectoryTree(aliasedDirectory, deleteFiles, true, false, removeSubdirectories);
}

namespace {

bool StatAliasedFile(const CExoText& aliasedName, std::uint16_t type, struct ::stat& information)
{
    const CExoText path = ResolveAliasedFileName(aliasedName, type);
    const std::string device = path.IsEmpty() ? std::string() : DevicePath(path);
    return !device.empty() && ::stat(device.c_str(), &information) == 0 && S_ISREG(information.st_mode);
}

} // namespace

bool GetAliasedFileSize(const CExoText& aliasedName, std::uint64_t& size)
{
    struct ::stat information{};
    if (!StatAliasedFile(aliasedName, kResourceTypeNone, information)) {
        return false;
    }
    size = static_cast<std::uint64_t>(information.st_size);
    return true;
}

bool GetAliasedFileTime(const CExoText& aliasedName, std::uint16_t type, std::int64_t& seconds)
{
    struct ::stat information{};
    if (!StatAliasedFile(aliasedName, type, information)) {
        return false;
    }
    seconds = static_cast<std::int64_t>(information.st_mtime);
    return true;
}

bool RenameAliasedDirectory(const CExoText& aliasedFrom, const CExoText& aliasedTo)
{
    const CExoText from = ResolveAliasedFileName(aliasedFrom, kResourceTypeNone);
    const CExoText to = ResolveAliasedFileName(aliasedTo, kResourceTypeNone);
    if (from.IsEmpty() || to.IsEmpty()) {
        return false;
    }
    const std::string fromDevice = DevicePath(from);
    const std::string toDevice = DevicePath(to);
    struct ::stat information{};
    // Only a real directory moves, and never over something already there.
    if (fromDevice.empty() || toDevice.empty() || ::lstat(fromDevice.c_str(), &information) != 0 ||
        !S_ISDIR(information.st_mode) || ::lstat(toDevice.c_str(), &information) == 0) {
        return false;
    }
    return std::rename(fromDevice.c_str(), toDevice.c_str()) == 0;
}

bool ReplaceAliasedDirectory(const CExoText& aliasedFrom, const CExoText& aliasedTo)
{
    const CExoText from = ResolveAliasedFileName(aliasedFrom, kResourceTypeNone);
    const CExoText to = ResolveAliasedFileName(aliasedTo, kResourceTypeNone);
    std::string fromDevice = from.IsEmpty() ? std::string() : DevicePath(from);
    std::string toDevice = to.IsEmpty() ? std::string() : DevicePath(to);
    // Named without the separator that ends a folder's alias.
    for (std::string* path : {&fromDevice, &toDevice}) {
        while (path->size() > 1 && path->back() == '/')
            path->pop_back();
    }
    struct ::stat information{};
    if (fromDevice.empty() || toDevice.empty() || fromDevice == toDevice ||
        ::lstat(fromDevice.c_str(), &information) != 0 || !S_ISDIR(information.st_mode)) {
        return false;
    }
    // The old directory waits beside its place until the new one is in; an
    // aside left by an earlier replacement that stopped half-way goes first.
    const std::string aside = toDevice + ".replaced";
    std::error_code ignored;
    std::filesystem::remove_all(aside, ignored);
    const bool hadOld = ::lstat(toDevice.c_str(), &information) == 0;
    if (hadOld && std::rename(toDevice.c_str(), aside.c_str()) != 0) {
        return false;
    }
    if (std::rename(fromDevice.c_str(), toDevice.c_str()) != 0) {
        if (hadOld) {
            std::rename(aside.c_str(), toDevice.c_str());
        }
        return false;
    }
    if (hadOld) {
        std::filesystem::remove_all(aside, ignored);
    }
    return true;
}

bool ReplaceWithTemporaryCopy(const std::string& temporaryPath, const std::string& targetPath,
                              bool complete)
{
    // The new copy must be on the disk before it replaces the old one.
    if (!complete || !SyncToDisk(temporaryPath) ||
        std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        std::remove(temporaryPath.c_str());
        return false;
    }
    return true;
}

bool CopyAliasedFile(const CExoText& sourceName, const CExoText& targetName,
                     std::uint16_t sourceType, std::uint16_t targetType)
{
    if (sourceName == targetName) {
        return false;
    }
    if (targetType == kResourceTypeNone) {
        targetType = sourceType;
    }
    const CExoText targetPath = ResolveAliasedFileName(targetName, targetType);
    const std::string targetDevicePath = DevicePath(targetPath);
    if (targetPath.IsEmpty() || targetDevicePath.empty()) {
        return false;
    }
    // The aliased name of the target's path with the temporary suffix.
    const CExoText& extension = GetExoSystem()->GetExtensionOfType(targetType);
    const CExoText temporaryName =
        (extension.IsEmpty() ? targetName : targetName + "." + extension) + kTemporaryFileSuffix;
    const std::string temporaryDevicePath = DevicePath(targetPath + kTemporaryFileSuffix);
    if (temporaryDevicePath.empty()) {
        return false;
    }

    bool copied = false;
    {
        CExoDiskFile source(sourceName, sourceType, "rb");
        if (!source.IsOpen()) {
            return false;
        }
        CExoDiskFile temporary(temporaryName, kResourceTypeNone, "wb");
        if (!temporary.IsOpen()) {
            return false;
        }
        copied = CopyContents(source, temporary);
    }
    return ReplaceWithTemporaryCopy(temporaryDevicePath, targetDevicePath, copied);
}
