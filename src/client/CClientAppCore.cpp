#include "client/CClientAppCore.h"

#include "exobase/CExoText.h"
#include "net/CNetLayer.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"

namespace {

struct StartUpSource {
    const char* name;
    int kind;
    int priority;
};

// Added in this order; the override folder and the two archives of priority
// 1 answer before the resource images, the key file after everything.
constexpr StartUpSource kStartUpSources[] = {
    {"TEMPCLIENT:", kSourceDirectory, 0},
    {"OVERRIDE:", kSourceDirectory, 0},
    {"ERRORTEX:", kSourceDirectory, 0},
    {"HD0:CHITIN", kSourceKeyFile, 0},
    {"RIMS:", kSourceDirectory, 0},
    {"SERVERVAULT:", kSourceDirectory, 0},
    {"PORTRAITS:", kSourceDirectory, 0},
    {"OVERRIDE:textures", kSourceArchive, CExoResourceManager::kPriorityBeforeImages},
    {"HD0:patch", kSourceArchive, CExoResourceManager::kPriorityBeforeImages},
    {"HD0:MOVIES", kSourceDirectory, 0},
    {"HD0:STREAMWAVES", kSourceDirectory, 0},
    {"HD0:STREAMMUSIC", kSourceDirectory, 0},
};

// The resource image shared by every module, added when the "RIMS:" folder
// holds it.
constexpr const char* kGlobalImageName = "GLOBAL";
constexpr const char* kGlobalImageSource = "RIMS:GLOBAL";
constexpr std::uint16_t kTypeResourceImage = 3002;

} // namespace

CClientAppCore::CClientAppCore() = default;
CClientAppCore::~CClientAppCore() = default;

void CClientAppCore::AddResourceSources()
{
    if (GetExoResourceManager() == nullptr) {
        resourceManager = std::make_unique<CExoResourceManager>();
        SetExoResourceManager(resourceManager.get());
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    for (const StartUpSource& source : kStartUpSources) {
        manager->AddSource(source.name, source.kind, source.priority);
    }
    if (manager->HasResource(kGlobalImageName, kTypeResourceImage)) {
        manager->AddImageSource(kGlobalImageSource);
    }
}

void CClientAppCore::RemoveResourceSources()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return;
    }
    manager->RemoveImageSource(kGlobalImageSource);
    for (const StartUpSource& source : kStartUpSources) {
        manager->RemoveSource(source.name, source.kind);
    }
    if (resourceManager) {
        SetExoResourceManager(nullptr);
        resourceManager.reset();
    }
}
