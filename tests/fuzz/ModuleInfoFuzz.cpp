// Fuzzes the module information file with its lists: an input is a selector
// byte (bit 0: the calendar starts from the file, as for a new game) and
// the "IFO " file, which becomes "module.ifo" of the module archive
// "fz_module" in a scratch folder of modules; the current game's folder is
// an empty scratch folder. A fresh module attaches the archive as a load
// does, reads the file (for a saved module: its players, tokens, variables,
// event queue and creatures in limbo), loads its area (the fixed area
// "input", should the file name it) and ends its load; the AI master then
// runs a few frames.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "datatools/Archives.h"
#include "datatools/DataFolder.h"

namespace {

constexpr const char* kModuleName = "fz_module";
constexpr const char* kModulesFolder = "{kApplicationSupportFolderType}\\fuzzmodules";
constexpr const char* kGameFolder = "{kApplicationSupportFolderType}\\fuzzgame";
constexpr std::uint16_t kInfoType = 2014;
constexpr int kFrames = 10;

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({})));
    CExoPathAliases& aliases = GetExoSystem()->GetPathAliases();
    aliases.AddAlias("MODULES", kModulesFolder);
    aliases.AddAlias("CURRENTGAME", kGameFolder);
    std::filesystem::create_directories(ArchiveFuzzing::DevicePath(kModulesFolder));
    std::filesystem::create_directories(ArchiveFuzzing::DevicePath(kGameFolder));
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    DataTools::ErfArchive archive;
    archive.kind = DataTools::ErfKind::Mod;
    archive.entries = {{"module", kInfoType, input.TakeRest()}};
    std::string error;
    DataTools::WriteDataFile(ArchiveFuzzing::DevicePath(kModulesFolder) / (std::string(kModuleName) + ".mod"),
                             DataTools::BuildErf(archive), &error);

    WorldFuzzing::Server()->GetCore()->module = std::make_unique<CQVSModule>(CExoText(kModuleName), 0);
    CQVSModule* const module = WorldFuzzing::Server()->GetModule();
    if (module->LoadModuleInfo(CExoText(kModuleName), selector & 1) == CQVSModule::kLoadOk &&
        module->LoadArea(0) == CQVSModule::kLoadOk && module->FinishLoad() == CQVSModule::kLoadOk) {
        WorldFuzzing::RunAi(module->GetCurrentArea(), kFrames);
    }
    return 0;
}
