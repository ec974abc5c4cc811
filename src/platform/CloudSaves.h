// The cloud-save entry points: start-up, which makes the container's client
// and the manager, and what the save/load screen asks: whether the cloud can
// be used, whether a newer archive was unpacked, and uploading or deleting
// the archive. Everything runs on the main thread.
#pragma once

#include <filesystem>

namespace Zel {

struct CloudSaveSettings {
    // The folder that stands in for the cloud container.
    std::filesystem::path container;
    // Where the archive is kept on the device.
    std::filesystem::path localArchive;
    // The folder a newer archive is unpacked into, and whether it is emptied
    // first.
    std::filesystem::path unzipRoot;
    bool unzipDeleteRoot = false;
};

// The start-up behind IosCloudInit: once only (a second call logs and does
// nothing); uploads stay off when the container cannot be used.
void StartCloudSaves(const CloudSaveSettings& settings);

// The folder that unzipRoot names relative to the documents folder. The
// application's own folder may be named in any case, as the saves live in
// it under the name the path translation gives it.
std::filesystem::path CloudUnzipFolder(const std::filesystem::path& documents,
                                       const std::filesystem::path& unzipRoot);

} // namespace Zel

// Non-zero when the container can be used; 0 before start-up.
int IosCloudIsAvailable();
// 1 once after a newer archive was unpacked, else 0. The save/load screen
// asks every frame, so this is also where the container is looked at for
// changes.
int IosCloudTakeChanged();
// Packs the save folder at the device path saveFolder and stores it in the
// container; nothing unless start-up found the container usable.
void IosCloudUpload(const char* saveFolder);
// Removes the archive from the container.
void IosCloudDelete();
