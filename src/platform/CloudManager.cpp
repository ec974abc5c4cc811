#include "platform/CloudManager.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace Zel {

namespace {

namespace fs = std::filesystem;

// Beside the local archive: the archive while it is written, the folder an
// archive is unpacked into before it replaces the cloud save, and the
// replaced cloud save until the new one is in place. Kept out of the saves
// folder so the save/load screen never lists them.
constexpr char kWritingSuffix[] = ".partial";
constexpr char kStagingSuffix[] = ".unpacking";
constexpr char kReplacedSuffix[] = ".replaced";

constexpr std::size_t kDateTextSize = 32;

fs::path WithSuffix(const fs::path& path, const char* suffix)
{
    fs::path result = path;
    result += suffix;
    return result;
}

// A folder named with a trailing separator has an empty file name, which
// rename does not take.
fs::path WithoutTrailingSeparator(const fs::path& folder)
{
    return folder.has_filename() ? folder : folder.parent_path();
}

std::string DateText(fs::file_time_type date)
{
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(date));
    std::tm utc{};
    std::array<char, kDateTextSize> text{};
    if (!gmtime_r(&seconds, &utc) ||
        std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S +0000", &utc) == 0)
        return std::string();
    return text.data();
}

} // namespace

CloudManager::CloudManager(CloudDocumentClient& client, fs::path localArchive, fs::path unzipRoot,
                           bool unzipDeleteRoot, const UnzipLimits& limits)
    : m_client(client),
      m_localArchive(std::move(localArchive)),
      m_unzipRoot(WithoutTrailingSeparator(unzipRoot)),
      m_unzipDeleteRoot(unzipDeleteRoot),
      m_limits(limits)
{
    m_client.SetDelegate(this);
    m_client.SetVerboseLogging(true);
    m_client.UpdateFileList();
}

CloudManager::~CloudManager()
{
    m_client.SetDelegate(nullptr);
}

void CloudManager::CloudFilesChanged(const std::vector<CloudFileItem>& items)
{
    for (const CloudFileItem& item : items) {
        SDL_Log("iCloud filename found '%s'", item.name.c_str());
        if (item.name != kCloudDocumentName)
            continue;
        SDL_Log("iCloud exists '%d'", m_client.FileExistsInCloud(item.name) ? 1 : 0);
        if (!IsNewer(item))
            continue;
        SDL_Log("Unzipping cloud.zip since it's newer %s",
                DateText(item.contentChangeDate).c_str());
        m_lastAppliedDate = item.contentChangeDate;
        ApplyCloudArchive();
    }
}

bool CloudManager::TakeChanged()
{
    return std::exchange(m_changed, false);
}

bool CloudManager::Upload(const fs::path& saveFolder)
{
    std::vector<std::uint8_t> data;
    if (!ZipFolder(saveFolder, m_localArchive) || !ReadDocumentFile(m_localArchive, data)) {
        SDL_Log("IosCloudUpload: cannot pack %s", saveFolder.c_str());
        return false;
    }
    return m_client.SaveAndCloseDocument(kCloudDocumentName, data);
}

// Until an archive was applied in this run, the local archive file stands
// for the last one applied: it is the one fetched or uploaded last.
bool CloudManager::IsNewer(const CloudFileItem& item)
{
    if (!m_lastAppliedDate) {
        std::error_code error;
        const fs::file_time_type date = fs::last_write_time(m_localArchive, error);
        if (error)
            SDL_Log("iCloud getResourceValue error %s", error.message().c_str());
        else
            m_lastAppliedDate = date;
    }
    return !m_lastAppliedDate || item.contentChangeDate > *m_lastAppliedDate;
}

void CloudManager::ApplyCloudArchive()
{
    std::vector<std::uint8_t> data;
    if (!m_client.RetrieveDocument(kCloudDocumentName, data))
        return;
    // Unpacking goes through the local archive file, so a failed write must
    // stop here rather than unpack the archive an earlier run left.
    if (!WriteLocalArchive(data)) {
        SDL_Log("iCloud cannot write %s", m_localArchive.c_str());
        return;
    }
    if (UnpackLocalArchive())
        m_changed = true;
}

bool CloudManager::WriteLocalArchive(const std::vector<std::uint8_t>& data) const
{
    std::error_code error;
    fs::create_directories(m_localArchive.parent_path(), error);
    const fs::path temporary = WithSuffix(m_localArchive, kWritingSuffix);
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size()));
    output.close();
    if (output)
        fs::rename(temporary, m_localArchive, error);
    if (!output || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// The archive is unpacked into a staging folder, which replaces the cloud
// save only once every entry is in it: a refused or broken archive leaves
// the cloud save as it was. Without the delete flag the staging folder
// starts as a copy of the cloud save, so files the archive lacks remain.
bool CloudManager::UnpackLocalArchive() const
{
    const fs::path staging = WithSuffix(m_localArchive, kStagingSuffix);
    std::error_code error;
    fs::remove_all(staging, error);
    fs::create_directories(staging, error);
    if (!error && !m_unzipDeleteRoot && fs::is_directory(m_unzipRoot))
        fs::copy(m_unzipRoot, staging,
                 fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    const bool unpacked =
        !error && UnzipArchive(m_localArchive, staging, m_limits) && SwapInUnpackedFolder(staging);
    fs::remove_all(staging, error);
    if (!unpacked)
        SDL_Log("iCloud cannot unpack %s into %s", m_localArchive.c_str(), m_unzipRoot.c_str());
    return unpacked;
}

bool CloudManager::SwapInUnpackedFolder(const fs::path& staging) const
{
    const fs::path replaced = WithSuffix(m_localArchive, kReplacedSuffix);
    std::error_code error;
    fs::remove_all(replaced, error);
    fs::create_directories(m_unzipRoot.parent_path(), error);
    const bool hadFolder = fs::exists(m_unzipRoot, error);
    if (hadFolder) {
        fs::rename(m_unzipRoot, replaced, error);
        if (error)
            return false;
    }
    fs::rename(staging, m_unzipRoot, error);
    if (error) {
        if (hadFolder)
            fs::rename(replaced, m_unzipRoot, error);
        return false;
    }
    fs::remove_all(replaced, error);
    return true;
}

} // namespace Zel
