// Keeps one save game in the cloud container as the archive "cloud.zip":
// uploads pack a save folder into it, and when the container holds a newer
// archive than the one last applied, the manager fetches it and unpacks it
// into a fixed folder among the saves, where the save/load screen finds it.
// One manager exists once the cloud saves started; the cloud-save entry
// points use it.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/CloudDocumentClient.h"
#include "platform/ZipArchive.h"

namespace Zel {

inline constexpr char kCloudDocumentName[] = "cloud.zip";

class CloudManager final : public CloudDocumentClientDelegate {
public:
    // localArchive is where the archive is kept on the device; unzipRoot is
    // the folder an archive is unpacked into, emptied first when
    // unzipDeleteRoot is set. Becomes the client's delegate, switches on its
    // logging and asks it for its file list.
    CloudManager(CloudDocumentClient& client, std::filesystem::path localArchive,
                 std::filesystem::path unzipRoot, bool unzipDeleteRoot,
                 const UnzipLimits& limits = {});
    ~CloudManager();
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    // Applies the container's "cloud.zip" when its date is later than that of
    // the archive last applied (at first, that of the local archive file).
    void CloudFilesChanged(const std::vector<CloudFileItem>& items) override;

    // True once after an archive was unpacked.
    bool TakeChanged();

    // Packs saveFolder into the local archive and stores it in the
    // container; false, with the reason in the log, when either fails.
    bool Upload(const std::filesystem::path& saveFolder);

private:
    bool IsNewer(const CloudFileItem& item);
    void ApplyCloudArchive();
    bool WriteLocalArchive(const std::vector<std::uint8_t>& data) const;
    bool UnpackLocalArchive() const;
    bool SwapInUnpackedFolder(const std::filesystem::path& staging) const;

    CloudDocumentClient& m_client;
    const std::filesystem::path m_localArchive;
    const std::filesystem::path m_unzipRoot;
    const bool m_unzipDeleteRoot;
    const UnzipLimits m_limits;
    std::optional<std::filesystem::file_time_type> m_lastAppliedDate;
    bool m_changed = false;
};

} // namespace Zel
