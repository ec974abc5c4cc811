/*
 * Keeps documents as plain files in one folder, using the document's name as the file name.
 * Retrieving, saving, deleting and the existence test each check the name before joining it to the
 * folder, and report file system errors as false. A save goes through a hidden temporary file that
 * listings pass over, so a half-written document is not announced. UpdateFileList compares a fresh
 * listing with the remembered one and calls the delegate when they differ.
 */
#include "platform/CloudDocumentClient.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace Zel {

namespace {

namespace fs = std::filesystem;

// A document being written is a hidden file until it is complete; listings
// pass over hidden files.
constexpr char kHiddenPrefix = '.';
constexpr char kWritingSuffix[] = ".partial";

} // namespace

bool ReadDocumentFile(const fs::path& path, std::vector<std::uint8_t>& data)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // The size is checked before the buffer is resized, so an oversized file costs no memory.
    if (error || size > kMaxCloudDocumentBytes)
        return false;
    std::ifstream input(path, std::ios::binary);
    data.resize(static_cast<std::size_t>(size));
    input.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives fewer bytes and fails here, with data
    // already resized; callers should use data when the result is true. An empty file succeeds
    // with empty data.
    return input && input.gcount() == static_cast<std::streamsize>(size);
}

CloudDocumentClient::CloudDocumentClient(fs::path container) : m_container(std::move(container))
{
}

bool CloudDocumentClient::IsAvailable() const
{
    std::error_code error;
    fs::create_directories(m_container, error);
    // The folder test overwrites any error from the creation, so the answer rests on what exists
    // now.
    return fs::is_directory(m_container, error) && ::access(m_container.c_str(), W_OK) == 0;
}

void CloudDocumentClient::SetDelegate(CloudDocumentClientDelegate* delegate)
{
    m_delegate = delegate;
}

void CloudDocumentClient::SetVerboseLogging(bool verbose)
{
    m_verbose = verbose;
}

void CloudDocumentClient::UpdateFileList()
{
    std::vector<CloudFileItem> listing = ListDocuments();
    // The remembered listing starts empty, so an empty container causes no first call.
    if (listing == m_lastListing)
        return;
    // Stored before the call and also without a delegate, so a delegate set later hears of the
    // next change and not of this listing. The delegate gets a reference to the member, which a
    // later update replaces.
    m_lastListing = std::move(listing);
    if (m_delegate)
        m_delegate->CloudFilesChanged(m_lastListing);
}

bool CloudDocumentClient::FileExistsInCloud(const std::string& name) const
{
    std::error_code error;
    return IsDocumentName(name) && fs::is_regular_file(m_container / name, error);
}

bool CloudDocumentClient::RetrieveDocument(const std::string& name,
                                           std::vector<std::uint8_t>& data) const
{
    const bool read = IsDocumentName(name) && ReadDocumentFile(m_container / name, data);
    if (m_verbose)
        SDL_Log("Cloud documents: retrieve '%s' %s", name.c_str(), read ? "done" : "failed");
    return read;
}

bool CloudDocumentClient::SaveAndCloseDocument(const std::string& name,
                                               const std::vector<std::uint8_t>& data)
{
    bool saved = false;
    if (IsDocumentName(name)) {
        // "save1" is written as ".save1.partial" in the same folder, so the rename stays within
        // one directory and replaces the old document in one step.
        const fs::path temporary = m_container / (kHiddenPrefix + name + kWritingSuffix);
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output.write(reinterpret_cast<const char*>(data.data()),
                     static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffered bytes, and a failure there marks the stream, so the test
        // before the rename has to come after it.
        output.close();
        std::error_code error;
        if (output)
            fs::rename(temporary, m_container / name, error);
        // Both are needed: when writing failed the rename was skipped and error is still clear.
        saved = output && !error;
        if (!saved)
            fs::remove(temporary, error);
    }
    if (m_verbose)
        SDL_Log("Cloud documents: save '%s' %s", name.c_str(), saved ? "done" : "failed");
    return saved;
}

bool CloudDocumentClient::DeleteDocument(const std::string& name)
{
    std::error_code error;
    // Removing a file that does not exist gives false, so deleting a missing document counts as
    // failed.
    const bool deleted = IsDocumentName(name) && fs::remove(m_container / name, error);
    if (m_verbose)
        SDL_Log("Cloud documents: delete '%s' %s", name.c_str(), deleted ? "done" : "failed");
    return deleted;
}

bool CloudDocumentClient::IsDocumentName(const std::string& name)
{
    // Joining an absolute path to the container would discard the container, and ".." would climb
    // out of it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::vector<CloudFileItem> CloudDocumentClient::ListDocuments() const
{
    std::vector<CloudFileItem> items;
    std::error_code error;
    for (fs::directory_iterator it(m_container, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Kept apart from the loop's error, so an entry that vanishes or cannot be read is skipped
        // without ending the listing.
        std::error_code entryError;
        if (name.front() == kHiddenPrefix || !it->is_regular_file(entryError))
            continue;
        const fs::file_time_type date = it->last_write_time(entryError);
        if (!entryError)
            items.push_back({name, date});
    }
    // Directory order is unspecified; without sorting, the same files in another order would look
    // like a change to UpdateFileList.
    std::sort(items.begin(), items.end(),
              [](const CloudFileItem& a, const CloudFileItem& b) { return a.name < b.name; });
    return items;
}

} // namespace Zel
