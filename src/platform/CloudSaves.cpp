#include "platform/CloudSaves.h"

#include <SDL.h>
#include <strings.h>

#include <memory>

#include "platform/AppIdentity.h"
#include "platform/CloudDocumentClient.h"
#include "platform/CloudManager.h"

namespace {

namespace fs = std::filesystem;

// Declared in this order so that the manager, which the client calls back,
// goes first at exit.
std::unique_ptr<Zel::CloudDocumentClient> g_client;
// Made only when the container can be used, so it also stands for the
// cloud being available to uploads.
std::unique_ptr<Zel::CloudManager> g_manager;

} // namespace

namespace Zel {

void StartCloudSaves(const CloudSaveSettings& settings)
{
    if (g_manager) {
        SDL_Log("IosCloudInit: s_manager is already set");
        return;
    }
    g_client = std::make_unique<CloudDocumentClient>(settings.container);
    if (!g_client->IsAvailable())
        return;
    g_manager = std::make_unique<CloudManager>(*g_client, settings.localArchive, settings.unzipRoot,
                                               settings.unzipDeleteRoot);
}

fs::path CloudUnzipFolder(const fs::path& documents, const fs::path& unzipRoot)
{
    auto part = unzipRoot.begin();
    if (part == unzipRoot.end() ||
        strcasecmp(part->c_str(), GetAppNameForFiles().c_str()) != 0)
        return documents / unzipRoot;
    fs::path folder = documents / GetAppNameForFiles();
    for (++part; part != unzipRoot.end(); ++part)
        folder /= *part;
    return folder;
}

} // namespace Zel

int IosCloudIsAvailable()
{
    return g_client && g_client->IsAvailable() ? 1 : 0;
}

int IosCloudTakeChanged()
{
    if (!g_manager)
        return 0;
    g_client->UpdateFileList();
    return g_manager->TakeChanged() ? 1 : 0;
}

void IosCloudUpload(const char* saveFolder)
{
    if (g_manager && saveFolder)
        g_manager->Upload(saveFolder);
}

void IosCloudDelete()
{
    if (g_client)
        g_client->DeleteDocument(Zel::kCloudDocumentName);
}
