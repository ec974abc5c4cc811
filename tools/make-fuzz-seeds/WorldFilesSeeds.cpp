// Seeds of the saved world's fuzz target: the files of a module's area,
// built by the module builder, with one object of each kind named "fz_obj"
// and path points, templates of those kinds, and small party, globals and
// event-queue files, in the parts the target takes; once as a fresh area and
// once as from a save.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"

namespace {

using WorldFuzzFiles::Part;

std::vector<std::string> WorldFilesSeeds()
{
    std::map<std::uint16_t, std::string> files = WorldFuzzFiles::AreaFiles();
    std::string parts;
    // Description, layout, instance file and path points.
    for (const std::uint16_t type : {WorldFuzzFiles::kTypeAre, WorldFuzzFiles::kTypeLyt, WorldFuzzFiles::kTypeGit,
                                     WorldFuzzFiles::kTypePth}) {
        parts += Part(files[type]);
    }
    for (const auto& [extension, bytes] : WorldFuzzFiles::Templates()) {
        parts += Part(bytes);
    }
    using DataTools::GffField;
    using DataTools::GffStruct;
    parts += Part(DataTools::BuildGff("PT  ", GffStruct{0xFFFFFFFF, {GffField::UInt32("PT_GOLD", 120),
                                                                     GffField::List("PT_MEMBERS", {})}}));
    parts += Part(DataTools::BuildGff("GVT ", GffStruct{0xFFFFFFFF, {GffField::Binary("ValBoolean", "\x05")}}));
    const GffStruct event{0, {GffField::UInt32("Day", 1), GffField::UInt32("Time", 10), GffField::UInt32("EventId", 10),
                              GffField::UInt32("CallerId", 0x7F000000), GffField::UInt32("ObjectId", 0x7F000000)}};
    parts += Part(DataTools::BuildGff("IFO ", GffStruct{0xFFFFFFFF, {GffField::List("EventQueue", {event})}}));
    return {std::string(1, '\0') + parts, std::string(1, '\1') + parts};
}

} // namespace

ZEL_FUZZ_SEEDS("world_files", WorldFilesSeeds);
