// Fuzzes an area's instance file with all its lists: an input is a selector
// byte (bit 0: the file is read as a save holds it, every object whole;
// otherwise as a module ships it, objects named by template) and the "GIT "
// file. The area's description, layout and path points are fixed, and so
// are the templates "fz_obj" of every kind, the room's walkmesh and the
// map's image. The area loads with a player in it and the AI master runs a
// few frames; then the area's instance file is saved, as a save game does,
// and loaded again from the save, and the AI master runs again: a file the
// writer makes from whatever the reader let through must load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "exobase/CExoDiskFile.h"
#include "resources/CResGFF.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr int kFrames = 10;

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({kTypeGit})));
}

// Loads the area, runs it and saves its instance file over the input's;
// false when nothing was saved.
bool LoadRunAndSave(std::int32_t fromSave)
{
    WorldFuzzing::FreshModule();
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    if (area->LoadArea(fromSave) == 0) {
        return false;
    }
    area->AddPlayer();
    WorldFuzzing::RunAi(area.get(), kFrames);
    CResGFF saved;
    std::vector<ObjectId> players;
    if (area->BuildInstanceFile(saved, players) == 0) {
        return false;
    }
    // Written as a save writes it, but straight over the input: a save's
    // wait for the disk would take most of the input's time.
    saved.Compact(0, 0);
    CExoDiskFile file(CExoText("FUZZ:") + CExoText(WorldFuzzFiles::kAreaName), WorldFuzzFiles::kTypeGit, "wb");
    std::uint32_t written = 0;
    return saved.WriteToFile(file, written);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    WorldFuzzing::ServeInput({{std::string(WorldFuzzFiles::kAreaName) + ".git", input.TakeRest()}});
    if (LoadRunAndSave(selector & 1)) {
        GetExoResourceManager()->RebuildDirectorySource("FUZZ:");
        LoadRunAndSave(1);
    }
    return 0;
}
