// Fuzzes a save folder's information as the save screen reads it: an input
// is a "savenfo" file in the folder "000002 - game1". The folder is read
// into a save entry (its caption built and its area name split), and the
// autosave's resume parameters are read from the file's AUTOSAVEPARAMS.
#include <cstdint>

#include "ArchiveFuzzing.h"
#include "exobase/CExoPathAliases.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/CQVAutoSaveParams.h"

namespace {

constexpr const char* kFolder = "000002 - game1";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias("SAVES", ArchiveFuzzing::kFolder);
    static CExoResourceManager manager(16 * 1024 * 1024);
    SetExoResourceManager(&manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly(std::string(kFolder) + "/savenfo.res", data, size);
    CQVGuiSaveLoadEntry entry;
    if (entry.ReadFromFolder(CExoText(kFolder))) {
        entry.BuildCaption(CExoText(kFolder));
        CExoText planet;
        CExoText place;
        CQVGuiSaveLoadEntry::SplitAreaName(entry.GetAreaName(), planet, place);
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText source = CExoText("SAVES:") + CExoText(kFolder);
    if (manager->AddDirectorySource(source)) {
        {
            CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
            CResGFFStruct root;
            CResGFFStruct params;
            CQVAutoSaveParams resume;
            if (info.GetRootStruct(root) && info.ReadStruct(params, root, "AUTOSAVEPARAMS"))
                resume.Read(info, params);
        }
        manager->DeleteDirectorySource(source);
    }
    return 0;
}
