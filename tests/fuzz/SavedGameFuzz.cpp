// Fuzzes a saved game's load: an input is a selector byte (the save's
// number) and three parts, each with its length: the party table and the
// globals file of the save's folder, and the module information file of the
// saved module, which becomes "module.ifo" of the archive "fz_saved.sav" in
// the game in progress. The game loads as the player's choice of a save
// loads it: the save's folder is read, the module is looked for among the
// game in progress, the single-file modules and the modules folder, copied
// into the current game and loaded over the server's ticks, its area (the
// fixed area "input", should the file name it) with it. The AI master then
// runs a few frames.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "datatools/Archives.h"
#include "server/app/CAppLoadRequest.h"

namespace {

constexpr const char* kSaveName = "fz";
constexpr const char* kModuleName = "fz_saved";
constexpr std::uint16_t kInfoType = 2014;
// A load takes a tick to copy and read the module, one for each area and
// one to finish: an input never needs more.
constexpr int kMostTicks = 16;
constexpr int kFrames = 10;

CAppLoadRequest& Request()
{
    static CAppLoadRequest request;
    return request;
}

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({})));
    CExoPathAliases& aliases = GetExoSystem()->GetPathAliases();
    for (const auto& [alias, folder] : {std::pair{"SAVES", "{kApplicationSupportFolderType}\\fuzz\\saves"},
                                       std::pair{"GAMEINPROGRESS", "{kApplicationSupportFolderType}\\fuzz\\gameinprogress"},
                                       std::pair{"MODULES", "{kApplicationSupportFolderType}\\fuzzmodules"},
                                       std::pair{"ZBMFILES", "{kApplicationSupportFolderType}\\fuzzzbm"},
                                       std::pair{"CURRENTGAME", "{kApplicationSupportFolderType}\\fuzzgame"}}) {
        aliases.AddAlias(alias, folder);
        std::filesystem::create_directories(ArchiveFuzzing::DevicePath(folder));
    }
    SetAppLoadRequest(&Request());
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::int32_t number = input.TakeByte();
    const std::string folder = std::string("saves/") + CServerAppCore::SaveFolderOf(number, CExoText(kSaveName)).GetChars();
    const std::string partyTable = input.TakePart();
    const std::string globals = input.TakePart();
    DataTools::ErfArchive archive;
    archive.kind = DataTools::ErfKind::Sav;
    archive.entries = {{"module", kInfoType, input.TakePart()}};
    const std::string saved = DataTools::BuildErf(archive);
    ArchiveFuzzing::WriteOnly(folder + "/partytable.res", reinterpret_cast<const std::uint8_t*>(partyTable.data()),
                              partyTable.size());
    ArchiveFuzzing::Write(folder + "/globalvars.res", reinterpret_cast<const std::uint8_t*>(globals.data()),
                          globals.size());
    ArchiveFuzzing::Write(std::string("gameinprogress/") + kModuleName + ".sav",
                          reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());

    CServerAppCore* const core = WorldFuzzing::Server()->GetCore();
    Request() = CAppLoadRequest();
    if (core->LoadGame(number, CExoText(kSaveName), CExoText(kModuleName), nullptr)) {
        for (int tick = 0; tick < kMostTicks && Request().result == 0 && Request().finished == 0; ++tick) {
            core->RunTick();
        }
        CQVSModule* const module = WorldFuzzing::Server()->GetModule();
        if (Request().finished == 1 && module != nullptr && module->GetCurrentArea() != nullptr) {
            WorldFuzzing::RunAi(module->GetCurrentArea(), kFrames);
        }
    }
    Request() = CAppLoadRequest();
    return 0;
}
