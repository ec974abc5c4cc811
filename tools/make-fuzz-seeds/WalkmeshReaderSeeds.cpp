// Seeds of the walkmesh readers' fuzz target: room walkmeshes in the text
// form (alone and inside a model), a door's blocks and a binary room.
#include "FuzzSeeds.h"
#include "datatools/WalkmeshBuilder.h"

namespace {

std::vector<std::string> WalkmeshReaderSeeds()
{
    DataTools::BinaryWalkmesh binary = DataTools::BinaryUnitSquareRoom();
    binary.edges[2].transition = 2;
    const std::string door =
        DataTools::BuildTrimeshBlock(DataTools::FlatSquare(1, DataTools::kSurfaceWall), "dr_DWK_wg_closed") +
        DataTools::BuildDummyBlock("dr_DWK_dp_closed_01", {0.5f, -1.0f, 0.0f});
    return {
        DataTools::BuildRoomWalkmeshText(DataTools::PatchWithHole(), "holed"),
        DataTools::BuildModelText("pillar", DataTools::BuildRoomWalkmeshText(DataTools::FloorWithPillar(), "pillar")),
        DataTools::BuildRoomWalkmeshText(DataTools::LCorridor(), "corridor", {2.0f, 0.0f, 0.0f}),
        door,
        DataTools::BuildBinaryWalkmesh(binary),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("walkmesh_reader", WalkmeshReaderSeeds);
