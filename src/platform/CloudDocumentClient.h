// The cloud-document client of the cloud saves: the container of documents
// is a local folder (a synchronised folder, or one the player copies between
// machines), and each document is a file in it named by the document's name.
// The cloud-save manager is its delegate and the cloud-save entry points ask
// it to store and delete the archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Zel {

// A document of the container as a listing reports it.
struct CloudFileItem {
    std::string name;
    std::filesystem::file_time_type contentChangeDate;

    bool operator==(const CloudFileItem&) const = default;
};

// Told when the container's documents changed.
class CloudDocumentClientDelegate {
public:
    virtual void CloudFilesChanged(const std::vector<CloudFileItem>& items) = 0;

protected:
    ~CloudDocumentClientDelegate() = default;
};

// A retrieved document larger than this is refused: the container's archive
// is one save game.
constexpr std::uintmax_t kMaxCloudDocumentBytes = 256ull * 1024 * 1024;

// Reads a whole file of at most kMaxCloudDocumentBytes; false when it is
// missing, unreadable or larger.
bool ReadDocumentFile(const std::filesystem::path& path, std::vector<std::uint8_t>& data);

class CloudDocumentClient {
public:
    explicit CloudDocumentClient(std::filesystem::path container);

    // Makes the container folder when it is missing; true when it is a folder
    // the client can write to.
    bool IsAvailable() const;

    // Not owned; null for none.
    void SetDelegate(CloudDocumentClientDelegate* delegate);
    // Each retrieval, save and deletion then writes a line to the log.
    void SetVerboseLogging(bool verbose);

    // Lists the container and tells the delegate when the listing differs
    // from the one it was last told of. Nothing outside the container tells
    // of changes to a local folder, so the owner calls this to look.
    void UpdateFileList();

    bool FileExistsInCloud(const std::string& name) const;
    // The document's bytes; false when it is missing, unreadable, larger than
    // kMaxCloudDocumentBytes or the name is not a plain file name.
    bool RetrieveDocument(const std::string& name, std::vector<std::uint8_t>& data) const;
    // Stores the document whole or not at all: the bytes go to a temporary
    // file renamed over the document.
    bool SaveAndCloseDocument(const std::string& name, const std::vector<std::uint8_t>& data);
    bool DeleteDocument(const std::string& name);

private:
    // Documents are files directly in the container: a name that is empty,
    // "." or "..", or has a separator, would name something else.
    static bool IsDocumentName(const std::string& name);
    std::vector<CloudFileItem> ListDocuments() const;

    const std::filesystem::path m_container;
    CloudDocumentClientDelegate* m_delegate = nullptr;
    bool m_verbose = false;
    std::vector<CloudFileItem> m_lastListing;
};

} // namespace Zel
