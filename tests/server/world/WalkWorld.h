// The walk and sight tests' world: the rules with a crate placeable, a
// solid door type and two see-through generic doors, their walkmeshes, and
// the yard, an area of two rooms side by side:
//
//   room 0 "tw_pillar", [0, 4] x [0, 4], a wall pillar over [2, 3] x [2, 3]
//   room 1 "tw_floor",  [4, 8] x [0, 4], open floor
//
// the hall, three pillar rooms in a row (pillars over [2, 3], [6, 7] and
// [10, 11] in x, [2, 3] in y), and the void, a binary unit-square room
// whose every edge leads into a layout room without a model; and the lane,
// an L of floor three metres wide: [0, 10] x [0, 3] and [0, 3] x [3, 10].
// Doors stand across the y axis: their closed
// leaf spans x -1 to 1 at y 0, their first open leaf lies along x = -1.1,
// and they are used from (0, -1) and (0, 1).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "datatools/RuleTableSet.h"
#include "datatools/WalkmeshBuilder.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CResDZN.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"

class WalkWorldFixture : public Zel::Test::TestWorldFixture {
protected:
    // Rows of the rule tables.
    static constexpr std::uint8_t kCrateRow = 1;
    // A seat with use points 1.5 m along its local x either way, and a stool
    // with only the first.
    static constexpr std::uint8_t kSeatRow = 2;
    static constexpr std::uint8_t kStoolRow = 3;
    static constexpr std::uint8_t kSolidDoorType = 1;
    static constexpr std::uint8_t kGrilleRow = 1;
    // Appearance rows: every size set, and only the personal space.
    static constexpr std::int32_t kFullAppearance = 1;
    static constexpr std::int32_t kSparseAppearance = 2;
    static constexpr std::int32_t kFormationRow = 1;

    void SetUp() override
    {
        TestWorldFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetCells(set.tables.at("placeables").table, kCrateRow,
                            {{"ModelName", "TW_Crate"}, {"PreciseUse", "1"}});
        DataTools::SetCells(set.tables.at("placeables").table, kSeatRow, {{"ModelName", "TW_Seat"}});
        DataTools::SetCells(set.tables.at("placeables").table, kStoolRow, {{"ModelName", "TW_Stool"}});
        DataTools::SetCells(set.tables.at("doortypes").table, kSolidDoorType,
                            {{"Model", "tw_gate"}, {"BlockSight", "1"}});
        DataTools::SetCells(set.tables.at("genericdoors").table, kGrilleRow,
                            {{"ModelName", "tw_gate"}, {"BlockSight", "0"}, {"PreciseUse", "1"}});
        DataTools::TwoDATable& appearance = set.tables.at("appearance").table;
        DataTools::SetCells(appearance, kFullAppearance,
                            {{"PERSPACE", "0.4"}, {"CREPERSPACE", "0.3"}, {"CAMERASPACE", "0.9"},
                             {"hitdist", "0.7"}, {"HEIGHT", "2.1"}});
        DataTools::SetCells(appearance, kSparseAppearance, {{"PERSPACE", "0.8"}});
        // A formation row: point 0 two metres to the object's left, point 1
        // without a distance.
        DataTools::SetCells(set.tables.at("formations").table, kFormationRow,
                            {{"ANGLE_0", "90"}, {"DISTANCE_0", "2"}, {"ANGLE_1", "180"}});
        Zel::Test::WriteRuleTables(Folder(), set);

        WriteWalkmeshes();
        BuildModule(Zel::Test::Module("tw_walk")
                        .Area("tw_yard")
                        .Room("tw_pillar", 0.0f, 0.0f, 0.0f)
                        .Room("tw_floor", 4.0f, 0.0f, 0.0f)
                        .Area("tw_hall")
                        .Room("tw_pillar", 0.0f, 0.0f, 0.0f)
                        .Room("tw_pillar", 4.0f, 0.0f, 0.0f)
                        .Room("tw_pillar", 8.0f, 0.0f, 0.0f)
                        .Area("tw_lane")
                        .Room("tw_ell", 0.0f, 0.0f, 0.0f)
                        .Area("tw_void")
                        .Room("tw_cell", 0.0f, 0.0f, 0.0f)
                        .Room("****", 1.0f, 0.0f, 0.0f));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        // The rules' tables let go of their resources before the resource
        // manager goes.
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    CQVSArea& Yard() { return LoadArea("tw_yard"); }

    // A creature of the area with both radii r, its walker the area's
    // current one.
    CQVSCreature& Walker(CQVSArea& area, const Vector& position, float radius = 0.6f)
    {
        CQVSCreature& creature = Creature(area, position, radius);
        area.SetCurrentWalker(&creature.GetPathSearch());
        return creature;
    }

    CQVSCreature& Creature(CQVSArea& area, const Vector& position, float radius = 0.6f)
    {
        CQVSCreature& creature = Place<CQVSCreature>(area, position);
        creature.GetPathSearch().personalSpace = radius;
        creature.GetPathSearch().creaturePersonalSpace = radius;
        return creature;
    }

    // A placeable of the row, facing the way given.
    CQVSPlaceable& Crate(CQVSArea& area, const Vector& position, std::uint8_t row = kCrateRow,
                         const Vector& facing = kUnitX)
    {
        CQVSPlaceable& crate = Place<CQVSPlaceable>(area, position);
        crate.appearance = row;
        crate.SetOrientation(facing);
        crate.AddToArea(&area, position);
        return crate;
    }

    // A generic see-through door, or a door of the solid type, turned by
    // the quaternion.
    CQVSDoor& Door(CQVSArea& area, const Vector& position, bool seeThrough, std::uint8_t state = 0,
                   const Quaternion& turn = Quaternion())
    {
        CQVSDoor& door = Place<CQVSDoor>(area, position);
        door.SetOrientationQuaternion(turn);
        door.appearance = seeThrough ? 0 : kSolidDoorType;
        door.genericType = seeThrough ? kGrilleRow : 0;
        door.LoadWalkmeshes();
        door.SetOpenState(state, 0);
        door.AddToArea(&area, position, 0);
        return door;
    }

private:
    void WriteWalkmeshes()
    {
        using namespace DataTools;
        AddFile("tw_pillar", CResDZN::kRoomType, BuildRoomWalkmeshText(FloorWithPillar(2.0f), "tw_pillar"));
        AddFile("tw_floor", CResDZN::kRoomType, BuildRoomWalkmeshText(FlatSquare(4), "tw_floor"));
        std::vector<std::array<int, 2>> ell;
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                if (y < 3 || x < 3) {
                    ell.push_back({x, y});
                }
            }
        }
        AddFile("tw_ell", CResDZN::kRoomType, BuildRoomWalkmeshText(CellPatch(ell), "tw_ell"));
        BinaryWalkmesh cell = BinaryUnitSquareRoom();
        for (WalkmeshEdgeRecord& edge : cell.edges) {
            edge.transition = 1;
        }
        AddFile("tw_cell", CResDZN::kRoomType, BuildBinaryWalkmesh(cell));
        AddFile("tw_crate", CResDZN::kPlaceableType,
                BuildTrimeshBlock(WallBlock(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f), "tw_crate_wg"));
        // Use-point markers are named from their fifth character on.
        const std::string seat = BuildTrimeshBlock(WallBlock(-0.5f, -0.2f, 0.5f, 0.2f, 0.5f), "tw_seat_wg") +
                                 BuildDummyBlock("seatpwk_use01", {1.5f, 0.0f, 0.0f});
        AddFile("tw_stool", CResDZN::kPlaceableType, seat);
        AddFile("tw_seat", CResDZN::kPlaceableType, seat + BuildDummyBlock("seatpwk_use02", {-1.5f, 0.0f, 0.0f}));
        const std::string door = BuildDoorWalkmeshText(1.0f, 2.0f);
        for (const char* state : {"tw_gate0", "tw_gate1", "tw_gate2"}) {
            AddFile(state, CResDZN::kDoorType, door);
        }
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};
