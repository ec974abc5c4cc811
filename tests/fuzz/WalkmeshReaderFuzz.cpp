// Fuzzes the walkmesh readers: an input is a walkmesh file, binary or text.
// It is read as a room walkmesh (with the surface-material table of the
// shared builder, so that faces can be walkable), placed and asked every
// question a room answers, then read as a door walkmesh and moved through.
#include <cstdint>
#include <memory>

#include "FormatReaderFuzzing.h"
#include "datatools/TwoDABuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "resources/C2DA.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVRoomSurfaceMesh.h"

namespace {

constexpr const char* kTablesFolder = "{kApplicationSupportFolderType}\\fuzztables";

// The pointer is null until SetUp stores the table. Both rooms of each input are built with that
// one table, which is never deleted.
C2DA*& SurfaceMaterials()
{
    static C2DA* table = nullptr;
    return table;
}

// The order matters: the table's file is on disk before its folder becomes a resource source, and
// the source is there before LoadTable looks for the table.
void SetUp()
{
    FormatReaderFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias("FUZZTABLES", kTablesFolder);
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath(kTablesFolder);
    std::filesystem::create_directories(folder);
    const std::string table = DataTools::BuildTextTwoDA(DataTools::SurfaceMaterialTable());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is added as a source.
    std::ofstream(folder / "surfacemat.2da", std::ios::binary).write(table.data(), static_cast<std::streamsize>(table.size()));
    GetExoResourceManager()->AddDirectorySource("FUZZTABLES:");
    SurfaceMaterials() = new C2DA("surfacemat", false);
    SurfaceMaterials()->LoadTable();
}

void UseFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly(name, data, size);
    // The static's initialiser runs on the first call only, so the source is added once however
    // many inputs follow. The rebuild below runs on each call, since the folder's files have just
    // changed.
    static const bool added = GetExoResourceManager()->AddDirectorySource("FUZZ:");
    (void)added;
    GetExoResourceManager()->RebuildDirectorySource("FUZZ:");
}

void AskRoom(CQVRoomSurfaceMesh& room)
{
    room.MoveTo({1.0f, 2.0f, 0.0f});
    room.ComputeFacePlanes();
    Vector low;
    Vector high;
    // A room without a box gets a 4 by 4 one at the origin, so middle becomes (2, 2, 0) and the
    // questions below still have defined points.
    if (!room.GetBoundingBox(low, high)) {
        low = Vector();
        high = {4.0f, 4.0f, 0.0f};
    }
    const Vector middle = (low + high) * 0.5f;
    room.GetHeightAt(0, middle.x, middle.y, 0.0f);
    room.GetHeightAt(1, low.x + 0.25f, low.y + 0.25f, 0.0f);
    room.GetMaterialAt(middle.x, middle.y, middle.z);
    CQVSurfaceHit sight;
    room.TestLineOfSight(sight, low, high);
    Vector clipStart;
    Vector clipEnd;
    float lowest = 0.0f;
    float highest = 0.0f;
    std::int32_t edge = -1;
    room.WalkSurface(middle, high + Vector{1.0f, 0.5f, 0.0f}, clipStart, clipEnd, lowest, highest, edge);
    room.WalkSurface(low + Vector{0.1f, 0.1f, 0.0f}, middle, clipStart, clipEnd, lowest, highest, edge);
    room.ClipSegmentToPerimeter(middle, middle, clipStart, clipEnd, edge);
    // The loop starts one before the first record and ends one past the last: with 3 edges it asks
    // for -1, 0, 1, 2 and 3.
    for (std::int32_t record = -1; record <= room.GetEdgeCount(); ++record) {
        room.GetEdgeTransition(record);
    }
    CQVMoveContact contact;
    room.TestCylinderMove(low, high, &contact, low.z - 1.0f, high.z + 1.0f, 0.5f);
    room.TestCylinderMove(middle, high, nullptr, low.z, high.z, 0.3f);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseFile("input.wok", data, size);
    {
        // This block destroys both rooms before the second UseFile replaces the file they were
        // read from.
        CQVRoomSurfaceMesh room(SurfaceMaterials());
        room.SetWalkmeshResName(FormatReaderFuzzing::kInputName);
        room.LoadWalkmesh(0);
        AskRoom(room);
        // The same file makes the neighbour, but only the first room went through the MoveTo in
        // AskRoom.
        CQVRoomSurfaceMesh neighbour(SurfaceMaterials());
        neighbour.SetWalkmeshResName(FormatReaderFuzzing::kInputName);
        neighbour.LoadWalkmesh(0);
        neighbour.WeldPerimeterVertices(room, 0.01f);
        neighbour.LinkPerimeterEdges(room, 0, 1);
    }
    UseFile("input0.dwk", data, size);
    CQVDoorSurfaceMesh door(0);
    door.SetWalkmeshResName(FormatReaderFuzzing::kInputName);
    door.LoadWalkmesh(0);
    door.ComputeFacePlanes();
    door.SetObjectPosition({3.0f, 3.0f, 0.0f});
    CQVMoveContact contact;
    // The path from (0, 0) to (6, 6) has its midpoint at (3, 3), where the door was just placed.
    door.TestCylinderMove({0.0f, 0.0f, 0.0f}, {6.0f, 6.0f, 0.0f}, &contact, -1.0f, 2.0f, 0.4f);
    Vector corners[4];
    door.GetFootprintCorners(corners[0], corners[1], corners[2], corners[3]);
    return 0;
}
