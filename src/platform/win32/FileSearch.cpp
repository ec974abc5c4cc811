#include "platform/win32/FileSearch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/StrConv.h"
#include "platform/WinRuntime.h"
#include "platform/win32/FileTimes.h"
#include "platform/win32/HANDLE_Mac.h"
#include "platform/win32/KernelServices.h"

namespace {

constexpr std::string_view kMatchEverything = "*.*";
constexpr std::string_view kCurrentFolder = "./";
// Patterns that list the folder's own two entries first, as Windows does.
constexpr std::string_view kFolderEntryPatterns[] = {"*", "?"};
constexpr const char* kFolderEntryNames[] = {".", ".."};

struct SearchEntry {
    DWORD attributes = 0;
    std::int64_t creationMacTime = 0;
    std::int64_t modificationMacTime = 0;
    std::uint64_t size = 0;
    std::string name;
};

// Every open search, so that a handle that was never a search or was
// already closed is refused instead of followed. Searches run on the main
// thread and on the resource manager's thread, hence the lock.
struct OpenSearches {
    std::mutex lock;
    std::unordered_set<const HANDLE_Mac*> handles;
};

OpenSearches& Searches()
{
    static OpenSearches searches;
    return searches;
}

// One search: its entries, read when it began, handed out in order. A kernel
// handle so that the engine keeps it in a HANDLE; CloseHandle ends it too.
class FileSearch final : public HANDLE_Mac {
public:
    ~FileSearch() override
    {
        OpenSearches& searches = Searches();
        std::lock_guard guard(searches.lock);
        searches.handles.erase(this);
    }

    std::vector<SearchEntry> entries;
    std::size_t next = 0;
};

char LowerAscii(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Hands out the search's next entry; false when none is left.
bool HandOutNext(FileSearch& search, WIN32_FIND_DATAA& record)
{
    if (search.next >= search.entries.size())
        return false;
    const SearchEntry& entry = search.entries[search.next++];
    record = WIN32_FIND_DATAA{};
    record.dwFileAttributes = entry.attributes;
    Zel::UnixToFileTime(Zel::MacToUnixTime(entry.creationMacTime), &record.ftCreationTime);
    Zel::UnixToFileTime(Zel::MacToUnixTime(entry.modificationMacTime), &record.ftLastAccessTime);
    record.ftLastWriteTime = record.ftLastAccessTime;
    record.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    record.nFileSizeLow = static_cast<DWORD>(entry.size);
    Zel::StrCopy<char, char>(record.cFileName, sizeof record.cFileName, entry.name.c_str(),
                             Zel::StrConv{Zel::kEncodingUTF8, Zel::kEncodingSystem});
    SetLastError(ERROR_SUCCESS);
    return true;
}

void AddFolderEntries(std::vector<SearchEntry>& entries)
{
    for (const char* name : kFolderEntryNames) {
        SearchEntry entry;
        entry.attributes = FILE_ATTRIBUTE_DIRECTORY;
        entry.name = name;
        entries.push_back(std::move(entry));
    }
}

// Every entry of folder (ending in '/') that matches pattern and whose
// status can be read; hidden names (a leading '.') are left out. A folder
// that cannot be read has no entries, not even its own two.
void AddMatchingEntries(const std::string& folder, const std::string& pattern,
                        std::vector<SearchEntry>& entries)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), &closedir);
    if (!directory)
        return;
    if (std::ranges::find(kFolderEntryPatterns, pattern) != std::end(kFolderEntryPatterns))
        AddFolderEntries(entries);
    while (const dirent* item = readdir(directory.get())) {
        const char* name = item->d_name;
        if (name[0] == '\0' || name[0] == '.' || !Zel::MatchWildcard(name, pattern.c_str()))
            continue;
        struct stat status {};
        if (::stat((folder + name).c_str(), &status) != 0)
            continue;
        SearchEntry entry;
        const bool isFolder = S_ISDIR(status.st_mode);
        entry.attributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : 0;
        entry.creationMacTime = Zel::UnixToMacTime(status.st_mtime);
        entry.modificationMacTime = entry.creationMacTime;
        entry.size = isFolder ? 0 : static_cast<std::uint64_t>(status.st_size);
        entry.name = name;
        entries.push_back(std::move(entry));
    }
}

// The open search behind a handle, looked up under the registry's lock.
FileSearch* FindOpenSearch(HANDLE handle)
{
    OpenSearches& searches = Searches();
    std::lock_guard guard(searches.lock);
    return searches.handles.contains(handle) ? static_cast<FileSearch*>(handle) : nullptr;
}

DWORD ErrorForCreateFailure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    default:
        return ERROR_PATH_NOT_FOUND;
    }
}

DWORD ErrorForDeleteFailure(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED
                                                               : ERROR_FILE_NOT_FOUND;
}

} // namespace

HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA* record)
{
    char translated[Zel::kMaxPathBuffer];
    if (!record || !Zel::TranslateWindowsPathChecked(path, translated, sizeof translated)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string_view whole = translated;
    if (!whole.empty() && whole.back() == '/') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::size_t slash = whole.rfind('/');
    const std::string folder(slash == std::string_view::npos ? kCurrentFolder
                                                             : whole.substr(0, slash + 1));
    std::string pattern(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), LowerAscii);

    auto search = std::make_unique<FileSearch>();
    AddMatchingEntries(folder, pattern, search->entries);
    if (!HandOutNext(*search, *record)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }

    OpenSearches& searches = Searches();
    std::lock_guard guard(searches.lock);
    searches.handles.insert(search.get());
    return search.release();
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* record)
{
    FileSearch* search = FindOpenSearch(handle);
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!record) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!HandOutNext(*search, *record)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    FileSearch* search = FindOpenSearch(handle);
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    search->Release();
    return TRUE;
}

BOOL CreateDirectoryA(const char* path, LPSECURITY_ATTRIBUTES)
{
    char translated[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked(path, translated, sizeof translated)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (translated[0] == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat status {};
    if (::stat(translated, &status) == 0 && S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (!Zel::MakeDirectories(translated)) {
        SetLastError(ErrorForCreateFailure(errno));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL DeleteFileA(const char* path)
{
    std::string translated;
    bool isFolder = false;
    if (Zel::TranslateAndStat(path, &translated, &isFolder) != 0 || isFolder) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (unlink(translated.c_str()) != 0) {
        SetLastError(ErrorForDeleteFailure(errno));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace Zel {

bool MatchWildcard(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return false;
    if (pattern == kMatchEverything)
        return true;
    // Walks both texts once; on a mismatch after a '*' the '*' takes one more
    // character of the name and the walk resumes behind it. Trying every
    // split by recursion instead costs time exponential in the number of '*'.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starInPattern = std::string_view::npos;
    std::size_t starInName = 0;
    while (name[n] != '\0') {
        if (pattern[p] == '*') {
            starInPattern = p++;
            starInName = n;
        } else if (pattern[p] != '\0' &&
                   (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (starInPattern != std::string_view::npos) {
            p = starInPattern + 1;
            n = ++starInName;
        } else {
            return false;
        }
    }
    // Only a '*' may match nothing once the name has ended.
    while (pattern[p] == '*')
        ++p;
    return pattern[p] == '\0';
}

} // namespace Zel
