// Room walkmeshes: adjacency and perimeters, rooms joined at a doorway, and
// the questions a room answers (heights, probes, perimeter crossings,
// straight walks, cylinder moves).
#include <gtest/gtest.h>

#include <cmath>

#include "WalkmeshFixture.h"
#include "server/world/CQVPlaceableSurfaceMesh.h"
#include "support/ScopedRules.h"
#include "server/world/CQVSRoom.h"

namespace {

using DataTools::WalkmeshGeometry;

class RoomWalkmeshTest : public WalkmeshFixture {
protected:
    // A room of the layout at the position, loaded and placed.
    std::unique_ptr<CQVSRoom> LayoutRoom(const char* model, const Vector& position)
    {
        auto room = std::make_unique<CQVSRoom>(m_surfaceMaterials.get());
        room->BindLayoutRoom(model, position);
        room->LoadWalkmesh(0);
        room->PlaceWalkmesh();
        return room;
    }
};

TEST_F(RoomWalkmeshTest, PerimeterLoopsOfAPatchAndOfAPatchWithAHole)
{
    auto square = TextRoom(DataTools::FlatSquare(3), "square");
    ASSERT_EQ(square->GetPerimeterCount(), 1);
    EXPECT_EQ(square->GetPerimeters()[0], 12);
    EXPECT_EQ(square->GetEdgeCount(), 12);

    auto holed = TextRoom(DataTools::PatchWithHole(), "holed");
    ASSERT_EQ(holed->GetPerimeterCount(), 2);
    EXPECT_EQ(holed->GetPerimeters()[0], 12);
    EXPECT_EQ(holed->GetPerimeters()[1], 16);
    // Each loop runs in walking order: every edge ends where the next starts.
    const CQVPerimeterEdge* edges = holed->GetEdges();
    std::int32_t loopStart = 0;
    for (std::int32_t loop = 0; loop < holed->GetPerimeterCount(); ++loop) {
        const std::int32_t loopEnd = holed->GetPerimeters()[loop];
        for (std::int32_t record = loopStart; record < loopEnd; ++record) {
            const std::int32_t next = record + 1 < loopEnd ? record + 1 : loopStart;
            const CQVMeshFace& face = holed->GetFaces()[edges[record].edge / 3];
            const CQVMeshFace& nextFace = holed->GetFaces()[edges[next].edge / 3];
            EXPECT_EQ(face.vertices[(edges[record].edge % 3 + 1) % 3], nextFace.vertices[edges[next].edge % 3]);
            EXPECT_EQ(edges[record].transition, -1);
        }
        loopStart = loopEnd;
    }
}

TEST_F(RoomWalkmeshTest, AdjacencyPairsSharedEdgesAndAThirdFaceChangesThePair)
{
    // Faces 0 and 1 share the edge between vertices 0 and 2.
    WalkmeshGeometry pair = DataTools::FlatSquare(1);
    auto two = TextRoom(pair, "two");
    const std::int32_t* adjacency = two->GetAdjacency();
    EXPECT_EQ(adjacency[2], 3);
    EXPECT_EQ(adjacency[3], 2);
    for (const int unshared : {0, 1, 4, 5}) {
        EXPECT_EQ(adjacency[unshared], -1);
    }

    // A third face on the same edge: the pairs match in turn, and every
    // second match links.
    pair.vertices.push_back({0.5f, 0.5f, 1.0f});
    pair.faces.push_back({{0, 2, 4}, DataTools::kSurfaceWalkable});
    auto three = TextRoom(pair, "three");
    adjacency = three->GetAdjacency();
    EXPECT_EQ(adjacency[2], 6);
    EXPECT_EQ(adjacency[3], 6);
    EXPECT_EQ(adjacency[6], 3);
}

TEST_F(RoomWalkmeshTest, TextRoomsMeetingAtADoorwayLinkAndBinaryRoomsStayAsTheyAre)
{
    // A 4 x 4 hall and a 2 x 2 side room whose left side lies on the hall's
    // right side from y 1 to 3, off by less than the welding distance.
    WriteResource("hall.wok", DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(4), "hall"));
    WriteResource("side.wok", DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(2), "side"));
    auto hall = LayoutRoom("hall", {0.0f, 0.0f, 0.0f});
    auto side = LayoutRoom("side", {4.05f, 1.0f, 0.0f});
    auto none = LayoutRoom("****", {0.0f, 0.0f, 0.0f});
    CQVSRoom* rooms[] = {hall.get(), none.get(), side.get()};
    CQVSRoom::JoinRooms(rooms);

    const auto transitions = [](const CQVSRoom& room, std::int32_t target) {
        int count = 0;
        for (std::int32_t record = 0; record < room.GetWalkmesh()->GetEdgeCount(); ++record) {
            count += room.GetEdgeTransition(record) == target ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(transitions(*hall, 2), 2);
    EXPECT_EQ(transitions(*side, 0), 2);
    EXPECT_EQ(transitions(*hall, -1), 14);
    // The side room's doorway vertices were welded onto the hall's.
    Vector corner;
    side->GetWalkmesh()->GetWorldVertex(0, corner);
    EXPECT_EQ(corner, (Vector{4.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(hall->GetHeightAt(0, 1.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(none->GetWalkmesh()->GetFaceCount(), 0);

    // The same hall from a binary file is left alone, and so is its partner.
    hall->GetWalkmesh()->WriteBinaryWalkmesh(AliasedPath("vault.wok").c_str());
    ASSERT_TRUE(Manager().RebuildDirectorySource("ARC:walk"));
    auto vault = LayoutRoom("vault", {0.0f, 0.0f, 0.0f});
    auto fresh = LayoutRoom("side", {4.05f, 1.0f, 0.0f});
    ASSERT_TRUE(vault->GetWalkmesh()->IsResourceBacked());
    EXPECT_EQ(vault->WeldPerimeterVertices(*fresh, CQVSRoom::kWeldSquaredDistance), 0);
    EXPECT_EQ(vault->LinkPerimeterEdges(*fresh, 0, 1), 0);
    EXPECT_EQ(fresh->WeldPerimeterVertices(*vault, CQVSRoom::kWeldSquaredDistance), 0);
    EXPECT_EQ(transitions(*fresh, -1), fresh->GetWalkmesh()->GetEdgeCount());
}

TEST_F(RoomWalkmeshTest, WeldingRunsPairInOrderBeforeLinking)
{
    // Each room is one cell, the next a cell higher and nudged along x:
    // room 1 snaps onto room 0, then room 2 onto room 1 as it then stands.
    WriteResource("cell.wok", DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(1), "cell"));
    Vector v;
    auto base = LayoutRoom("cell", {0.0f, 0.0f, 0.0f});
    auto near = LayoutRoom("cell", {0.05f, 1.0f, 0.0f});
    auto far = LayoutRoom("cell", {0.12f, 2.0f, 0.0f});
    CQVSRoom* row[] = {base.get(), near.get(), far.get()};
    CQVSRoom::JoinRooms(row);
    near->GetWalkmesh()->GetWorldVertex(0, v);
    EXPECT_EQ(v, (Vector{0.0f, 1.0f, 0.0f}));
    // Room 2 is welded to room 1's corners as they were after room 0's weld.
    far->GetWalkmesh()->GetWorldVertex(0, v);
    EXPECT_EQ(v, (Vector{0.05f, 2.0f, 0.0f}));
}

TEST_F(RoomWalkmeshTest, HeightsUnderPoints)
{
    WalkmeshGeometry slope = DataTools::CellPatch({{5, 0}});
    for (auto& vertex : slope.vertices) {
        vertex[2] = vertex[0] - 5.0f;
    }
    WalkmeshGeometry geometry = DataTools::PatchWithHole();
    DataTools::AppendGeometry(geometry, slope);
    auto room = TextRoom(geometry);
    struct Case {
        float x;
        float y;
        float height;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.0f}, {2.9f, 2.9f, 0.0f}, {1.5f, 1.5f, CQVRoomSurfaceMesh::kNoHeight},
                          {5.25f, 0.5f, 0.25f}, {7.0f, 7.0f, CQVRoomSurfaceMesh::kNoHeight}};
    for (const Case& c : cases) {
        EXPECT_NEAR(room->GetHeightAt(0, c.x, c.y, 0.0f), c.height, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(room->GetHeightAt(1, c.x, c.y, 0.0f), c.height, 1e-5f) << c.x << ", " << c.y;
    }
    EXPECT_EQ(room->GetMaterialAt(0.5f, 0.5f, 0.0f), DataTools::kSurfaceWalkable);
    EXPECT_EQ(room->GetMaterialAt(1.5f, 1.5f, 0.0f), 0);
}

TEST_F(RoomWalkmeshTest, LineOfSightAndProbesThroughAPillar)
{
    WriteResource("pillar.wok", DataTools::BuildRoomWalkmeshText(DataTools::FloorWithPillar(2.0f), "pillar"));
    auto room = LayoutRoom("pillar", {0.0f, 0.0f, 0.0f});
    room->ComputeFacePlanes();
    Vector hit;
    EXPECT_EQ(room->TestLineOfSight(&hit, {0.5f, 2.5f, 1.0f}, {3.5f, 2.5f, 1.0f}), 0);
    EXPECT_NEAR(hit.x, 2.0f, 1e-5f);
    EXPECT_EQ(room->TestLineOfSight(&hit, {0.5f, 0.5f, 1.0f}, {3.5f, 0.5f, 1.0f}), 1);
    // Walk checks see the pillar's top; any-surface probes see the floor
    // beside it.
    EXPECT_FLOAT_EQ(room->GetHeightAt(1, 2.5f, 2.5f, 0.0f), 2.0f);
    CQVSurfaceHit query;
    EXPECT_EQ(room->ProbeAnySurface(query, {0.5f, 0.5f, 5.0f}, {0.5f, 0.5f, -5.0f}), 1);
    EXPECT_FLOAT_EQ(query.hitPoint.z, 0.0f);
    EXPECT_EQ(room->GetFaceNormal(query.face), kUnitZ);
    EXPECT_EQ(room->GetFaceNormal(-1), kUnitZ);

    auto empty = LayoutRoom("****", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(empty->TestLineOfSight(&hit, {0.5f, 2.5f, 1.0f}, {3.5f, 2.5f, 1.0f}), 1);
    CQVSurfaceHit none;
    EXPECT_EQ(empty->ProbeWalkCheck(none, {0.5f, 0.5f, 5.0f}, {0.5f, 0.5f, -5.0f}), 0);
    EXPECT_EQ(empty->ProbeAnySurface(none, {0.5f, 0.5f, 5.0f}, {0.5f, 0.5f, -5.0f}), 0);
}

TEST_F(RoomWalkmeshTest, ClippingToThePerimeter)
{
    auto room = TextRoom(DataTools::FlatSquare(2));
    room->MoveTo({0.0f, 0.0f, 0.0f});
    Vector clipStart;
    Vector clipEnd;
    std::int32_t edge = -1;
    ASSERT_EQ(room->ClipSegmentToPerimeter({0.5f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f}, clipStart, clipEnd, edge), 1);
    EXPECT_EQ(clipStart, (Vector{0.5f, 1.0f, 0.0f}));
    EXPECT_NEAR(clipEnd.x, 2.0f, 1e-6f);
    EXPECT_NEAR(clipEnd.y, 1.0f, 1e-6f);
    ASSERT_GE(edge, 0);
    const CQVPerimeterEdge& crossed = room->GetEdges()[edge];
    Vector a;
    room->GetWorldVertex(room->GetFaces()[crossed.edge / 3].vertices[crossed.edge % 3], a);
    EXPECT_EQ(a.x, 2.0f);

    // From outside through the room: from the entry to the exit.
    EXPECT_EQ(room->ClipSegmentToPerimeter({-1.0f, 0.5f, 0.0f}, {5.0f, 0.5f, 0.0f}, clipStart, clipEnd, edge), 1);
    EXPECT_NEAR(clipStart.x, 0.0f, 1e-6f);
    EXPECT_NEAR(clipEnd.x, 2.0f, 1e-6f);
    // Outside and short of the room, and entirely outside.
    EXPECT_EQ(room->ClipSegmentToPerimeter({-3.0f, 0.5f, 0.0f}, {-2.0f, 0.5f, 0.0f}, clipStart, clipEnd, edge), 0);
    EXPECT_EQ(room->ClipSegmentToPerimeter({-3.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, clipStart, clipEnd, edge), 0);
    // A point: inside or not. A ray through a vertex counts it once.
    EXPECT_EQ(room->ClipSegmentToPerimeter({0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, clipStart, clipEnd, edge), 1);
    EXPECT_EQ(room->ClipSegmentToPerimeter({1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, clipStart, clipEnd, edge), 0);
    EXPECT_EQ(room->ClipSegmentToPerimeter({1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}, clipStart, clipEnd, edge), 1);
}

TEST_F(RoomWalkmeshTest, WalkingTheSurface)
{
    auto square = TextRoom(DataTools::FlatSquare(1), "square");
    square->MoveTo({0.0f, 0.0f, 2.0f});
    Vector clipStart;
    Vector clipEnd;
    float low = 0.0f;
    float high = 0.0f;
    std::int32_t edge = -1;
    // Within one face: low and high are the ground's height.
    ASSERT_EQ(square->WalkSurface({0.6f, 0.2f, 0.0f}, {0.8f, 0.3f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    EXPECT_FLOAT_EQ(low, 2.0f);
    EXPECT_FLOAT_EQ(high, 2.0f);
    EXPECT_FLOAT_EQ(clipEnd.z, 2.0f);

    // Along either arm of the L.
    auto corridor = TextRoom(DataTools::LCorridor(), "corridor");
    corridor->MoveTo({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(corridor->WalkSurface({0.5f, 0.5f, 0.0f}, {2.5f, 0.5f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    EXPECT_EQ(corridor->WalkSurface({0.5f, 0.2f, 0.0f}, {0.5f, 2.8f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    // Cutting the corner leaves the surface where the clip ends.
    EXPECT_EQ(corridor->WalkSurface({2.5f, 0.5f, 0.0f}, {0.5f, 2.5f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    EXPECT_NEAR(clipEnd.x, 2.0f, 1e-5f);
    EXPECT_NEAR(clipEnd.y, 1.0f, 1e-5f);
    // A start off the surface walks nowhere.
    EXPECT_EQ(corridor->WalkSurface({2.5f, 2.5f, 0.0f}, {0.5f, 2.5f, 0.0f}, clipStart, clipEnd, low, high, edge), 0);

    // Climbing a ramp records the lowest and highest ground.
    WalkmeshGeometry ramp = DataTools::CellPatch({{0, 0}, {1, 0}, {2, 0}});
    for (auto& vertex : ramp.vertices) {
        vertex[2] = vertex[0] * 0.5f;
    }
    auto climb = TextRoom(ramp, "ramp");
    climb->MoveTo({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(climb->WalkSurface({0.2f, 0.5f, 0.0f}, {2.8f, 0.5f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    // Heights come from probes 1000 above and below: a little float noise.
    EXPECT_NEAR(low, 0.1f, 1e-3f);
    EXPECT_NEAR(high, 1.4f, 1e-3f);
}

TEST_F(RoomWalkmeshTest, WalksStopAt512Faces)
{
    std::vector<std::array<int, 2>> cells;
    for (int x = 0; x < 300; ++x) {
        cells.push_back({x, 0});
    }
    auto strip = TextRoom(DataTools::CellPatch(cells), "strip");
    strip->MoveTo({0.0f, 0.0f, 0.0f});
    Vector clipStart;
    Vector clipEnd;
    float low = 0.0f;
    float high = 0.0f;
    std::int32_t edge = -1;
    // Each cell is two faces: 200 cells stay within the limit, 280 do not.
    EXPECT_EQ(strip->WalkSurface({0.5f, 0.3f, 0.0f}, {200.5f, 0.4f, 0.0f}, clipStart, clipEnd, low, high, edge), 1);
    EXPECT_EQ(strip->WalkSurface({0.5f, 0.3f, 0.0f}, {280.5f, 0.4f, 0.0f}, clipStart, clipEnd, low, high, edge), 0);
}

class CylinderMoveTest : public WalkmeshFixture {
protected:
    // A room of floor (walkable) with a wall quad facing -x at x = 5 from
    // y -10 to 10, height 0 to 2.
    std::unique_ptr<CQVRoomSurfaceMesh> WalledRoom()
    {
        WalkmeshGeometry geometry = DataTools::CellPatch({{0, -1}, {1, -1}, {0, 0}, {1, 0}});
        const auto first = static_cast<std::int32_t>(geometry.vertices.size());
        geometry.vertices.insert(geometry.vertices.end(), {{5, 10, 0}, {5, -10, 0}, {5, -10, 2}, {5, 10, 2}});
        geometry.faces.push_back({{first, first + 1, first + 2}, DataTools::kSurfaceWall});
        geometry.faces.push_back({{first, first + 2, first + 3}, DataTools::kSurfaceWall});
        auto room = TextRoom(geometry, "walled");
        room->MoveTo({0.0f, 0.0f, 0.0f});
        room->ComputeFacePlanes();
        return room;
    }
};

TEST_F(CylinderMoveTest, VerticalMovesAndWalkableFacesNeverBlock)
{
    auto room = WalledRoom();
    EXPECT_EQ(room->TestCylinderMove({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, nullptr, 0.0f, 2.0f, 0.5f), 1);
    // Across the floor faces, short of the wall.
    CQVMoveContact contact;
    EXPECT_EQ(room->TestCylinderMove({0.5f, 0.0f, 0.0f}, {3.0f, 0.5f, 0.0f}, &contact, 0.0f, 2.0f, 0.5f), 1);
    EXPECT_EQ(contact.kind, 0);
    // Above the wall's top nothing is hit.
    EXPECT_EQ(room->TestCylinderMove({0.0f, 0.0f, 3.0f}, {10.0f, 0.0f, 3.0f}, nullptr, 3.0f, 4.0f, 0.5f), 1);
    EXPECT_EQ(room->TestCylinderMove({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, nullptr, 2.0f, 1.0f, 0.5f), 1);
}

TEST_F(CylinderMoveTest, WallStopsTheMoverBackByRadiusOverSine)
{
    auto room = WalledRoom();
    EXPECT_EQ(room->TestCylinderMove({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, nullptr, 0.0f, 2.0f, 0.5f), 0);

    struct Case {
        Vector end;
        float sine;
        float meetY;
    };
    const Case cases[] = {{{10.0f, 0.0f, 0.0f}, 1.0f, 0.0f}, {{10.0f, 5.0f, 0.0f}, 2.0f / std::sqrt(5.0f), 2.5f}};
    for (const Case& c : cases) {
        CQVMoveContact contact;
        ASSERT_EQ(room->TestCylinderMove({0.0f, 0.0f, 0.0f}, c.end, &contact, 0.0f, 1.8f, 0.5f), 0);
        EXPECT_EQ(contact.kind, CQVMoveContact::kKindContact);
        EXPECT_EQ(contact.contactClass, CQVMoveContact::kClassEdge);
        const Vector u = c.end.Normalized();
        const Vector expected = Vector{5.0f, c.meetY, 0.0f} - u * (0.5f / c.sine + 0.03f);
        EXPECT_NEAR(contact.stopPoint.x, expected.x, 1e-4f);
        EXPECT_NEAR(contact.stopPoint.y, expected.y, 1e-4f);
        EXPECT_EQ(contact.contactNormal, (Vector{-1.0f, 0.0f, 0.0f}));
        EXPECT_NEAR(contact.faceNormal.x, -1.0f, 1e-6f);
    }
}

TEST_F(CylinderMoveTest, CornerIsAVertexContact)
{
    auto room = TextRoom(DataTools::FloorWithPillar(2.0f), "pillar");
    room->MoveTo({0.0f, 0.0f, 0.0f});
    room->ComputeFacePlanes();
    CQVMoveContact contact;
    ASSERT_EQ(room->TestCylinderMove({0.0f, 3.3f, 0.0f}, {5.0f, 3.3f, 0.0f}, &contact, 0.0f, 1.0f, 0.5f), 0);
    EXPECT_EQ(contact.kind, CQVMoveContact::kKindContact);
    EXPECT_EQ(contact.contactClass, CQVMoveContact::kClassVertex);
    EXPECT_NEAR(contact.stopPoint.x, 2.0f + 0.001f - 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(contact.stopPoint.y, 3.3f);
    EXPECT_EQ(contact.contactStart, (Vector{2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(contact.contactEnd, contact.contactStart);
}

TEST_F(CylinderMoveTest, StartInsideABlockingFace)
{
    // A blocking placeable slab, placed by its object position.
    WriteResource("slab.pwk", DataTools::BuildTrimeshBlock(DataTools::FlatSquare(2, DataTools::kSurfaceWall), "slab"));
    CQVPlaceableSurfaceMesh slab;
    slab.SetWalkmeshResName("slab");
    ASSERT_EQ(slab.LoadWalkmesh(0), 1);
    slab.ComputeFacePlanes();
    slab.SetObjectPosition({10.0f, 10.0f, 1.0f});
    CQVMoveContact contact;
    ASSERT_EQ(slab.TestCylinderMove({10.5f, 10.2f, 1.0f}, {20.0f, 10.2f, 1.0f}, &contact, 0.5f, 1.5f, 0.3f), 0);
    EXPECT_EQ(contact.kind, CQVMoveContact::kKindStartInside);
    EXPECT_EQ(contact.contactClass, CQVMoveContact::kClassStartInside);
    // Moving clear of it, well away.
    EXPECT_EQ(slab.TestCylinderMove({0.0f, 0.0f, 1.0f}, {0.0f, 5.0f, 1.0f}, &contact, 0.5f, 1.5f, 0.3f), 1);
}

} // namespace

namespace {

TEST_F(RoomWalkmeshTest, MaterialMasksFromTheSurfaceTable)
{
    const CQVSurfaceMaterialMasks masks = CQVSurfaceMaterialMasks::FromTable(m_surfaceMaterials.get());
    EXPECT_EQ(masks.walk & (1 << DataTools::kSurfaceWalkable), 1 << DataTools::kSurfaceWalkable);
    EXPECT_EQ(masks.walk & (1 << DataTools::kSurfaceWall), 0);
    EXPECT_NE(masks.walkCheck & (1 << DataTools::kSurfaceWall), 0);
    EXPECT_NE(masks.lineOfSight & (1 << DataTools::kSurfaceScreen), 0);
    EXPECT_EQ(masks.walkCheck & (1 << DataTools::kSurfaceScreen), 0);
    EXPECT_EQ(masks.allMaterials, -1);

    // Rows the table lacks read as its default; no table, no bits.
    const DataTools::TwoDATable shortTable = {.columns = {"Label", "Walk", "WalkCheck", "LineOfSight"},
                                              .rows = {{"0", {"Unset", "0", "0", "0"}}},
                                              .defaultText = "1"};
    WriteResource("shortmat.2da", DataTools::BuildTextTwoDA(shortTable));
    C2DA table("shortmat", false);
    ASSERT_TRUE(table.LoadTable());
    EXPECT_EQ(CQVSurfaceMaterialMasks::FromTable(&table).walk, static_cast<std::int32_t>(0xFFFFFFFEu));
    const CQVSurfaceMaterialMasks none = CQVSurfaceMaterialMasks::FromTable(nullptr);
    EXPECT_EQ(none.walk | none.walkCheck | none.lineOfSight, 0);
    EXPECT_EQ(none.allMaterials, -1);
}

TEST_F(RoomWalkmeshTest, RoomsTakeTheirMaterialsFromThePublishedRules)
{
    Zel::Test::WriteRuleTables(m_folder / "walk");
    WriteResource("plain.wok", DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(2), "plain"));
    {
        CQVSRoom withoutRules;
        withoutRules.BindLayoutRoom("plain", {0.0f, 0.0f, 0.0f});
        withoutRules.LoadWalkmesh(0);
        EXPECT_EQ(withoutRules.GetWalkmesh()->GetWalkableFaceCount(), 0);
    }
    const Zel::Test::ScopedRules rules;
    CQVSRoom room;
    room.BindLayoutRoom("plain", {0.0f, 0.0f, 0.0f});
    room.LoadWalkmesh(0);
    EXPECT_EQ(room.GetWalkmesh()->GetWalkableFaceCount(), 8);
    EXPECT_EQ(room.GetWalkmesh()->GetPerimeterCount(), 1);
}

} // namespace
