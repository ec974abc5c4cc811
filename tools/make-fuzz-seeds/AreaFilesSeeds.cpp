// Seeds of the area files' fuzz target: the area's description with its
// explored map (in pixels, then in map units), its layout and its path
// points, as a fresh area and as from a save.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/AreaBuilder.h"

namespace {

using namespace WorldFuzzFiles;

std::vector<std::string> AreaFilesSeeds()
{
    std::map<std::uint16_t, std::string> files = AreaFiles();
    const std::string rest = Part(files[kTypeLyt]) + Part(files[kTypePth]);
    DataTools::AreaDescription inUnits;
    inUnits.tag = kAreaName;
    DataTools::AreaMapReference map;
    map.pointsAsUnits = true;
    map.northAxis = 3;
    map.mapPoints[0] = 0.1f;
    map.mapPoints[1] = 0.2f;
    map.mapPoints[2] = 0.9f;
    map.mapPoints[3] = 0.8f;
    map.worldPoints[2] = 8.0f;
    map.worldPoints[3] = 8.0f;
    inUnits.map = map;
    const std::string unitsArea = DataTools::BuildGff("ARE ", DataTools::MakeAreaDescription(inUnits));
    // Each seed: the selector byte, then the parts.
    std::string inMetres(1, '\0');
    inMetres += Part(files[kTypeAre]);
    inMetres += rest;
    std::string inUnitsSeed(1, '\1');
    inUnitsSeed += Part(unitsArea);
    inUnitsSeed += rest;
    return {inMetres, inUnitsSeed};
}

} // namespace

ZEL_FUZZ_SEEDS("area_files", AreaFilesSeeds);
