// The object update stream as the player's client receives it: the records
// of objects that appear, change, go out of sight and go, their order in a
// pass, the 2000-byte budget with its progress record, and what an
// unchanged world costs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "UpdatePassFixture.h"
#include "WrittenBody.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/ObjectUpdateState.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

using Bytes = RecordBytes;

// Tests place objects around the player's creature, run passes and look for expected records,
// built with Bytes, in the body the client received. A record opens with a letter ('A' added, 'U'
// updated, 'D' dropped, 'P' looks), the object's type and its id. The player keeps a record of
// each object it was sent, and later passes compare against it, so most tests run a first pass
// just to create those records. Where only the choice of groups matters, a test asks
// CompareSentObject for the flags or calls WriteObjectUpdate directly.
class UpdateBuilderTest : public UpdatePassFixture {
protected:
    // One pass's only body.
    std::vector<std::uint8_t> Body()
    {
        // The check is not fatal, so a pass that sent nothing marks the test failed and hands back
        // an empty vector instead of reading a missing front.
        const auto bodies = Pass();
        EXPECT_EQ(bodies.size(), 1u);
        return bodies.empty() ? std::vector<std::uint8_t>() : bodies.front();
    }

    // Enough to locate a record when its remaining bytes don't matter. The types used here are 5
    // creature, 6 item, 7 trigger, 9 placeable and 10 door.
    static std::vector<std::uint8_t> Head(std::uint8_t letter, std::uint8_t type, ObjectId id)
    {
        return Bytes().U8(letter).U8(type).Id(id).Take();
    }

    // For failure messages: two digits and a space for each byte, so 'W' (0x57) gives 5 from the
    // high half and 7 from the low.
    static std::string Hex(const std::vector<std::uint8_t>& bytes)
    {
        std::string text;
        for (const std::uint8_t byte : bytes) {
            static const char* const kDigits = "0123456789abcdef";
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
            text += ' ';
        }
        return text;
    }

    // A creature other than the player's own needs this entry to be in sight; placeables, doors
    // and triggers are sent without one.
    void Perceive(const CQVSObject& object) { Hero().AddPerceptionEntry(object.GetId(), 1, 1, 0, 0); }
};

TEST_F(UpdateBuilderTest, ACreaturesFirstPassIsItsAddItsWholeLooksAndItsFirstUpdate)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& guard = Place<CQVSCreature>(4.0f, 3.0f);
    guard.SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    Perceive(guard);
    // Values unlike each other, so that a field written in the wrong place shows up in the
    // expected bytes.
    guard.GetStatistics().Appearance_Type = 7;
    guard.GetStatistics().Gender = 1;
    guard.soundSetId = 12;
    // While this is 0 the pass ends with its progress record; completing the pass sets it to 1,
    // which is checked below.
    hero.pendingAreaDone = 0;

    const std::vector<std::uint8_t> body = Body();
    // The player's own creature first, then the guard.
    const std::ptrdiff_t own = Find(body, Head('A', 5, hero.GetId()));
    const std::ptrdiff_t add = Find(body, Head('A', 5, guard.GetId()));
    ASSERT_EQ(own, 0);
    // Find answers a negative number when nothing matches, so this also fails if the guard's
    // record is missing.
    ASSERT_GT(add, own);

    const std::vector<std::uint8_t> tail = Bytes()
                                               .U8('A')
                                               .U8(5)
                                               .Id(guard.GetId())
                                               .U8(0)
                                               .V(Vector{4.0f, 3.0f, 0.0f})
                                               .V(Vector{0.0f, 1.0f, 0.0f})
                                               .U16(static_cast<std::uint16_t>(guard.GetAnimation()))
                                               .Take();
    // The whole record must begin at the offset where its head was found, which ties position,
    // facing and animation to this very 'A'.
    ASSERT_EQ(Find(body, tail), add);
    // 'P' right after: all 16 flag bits, the names, the looks, and the
    // whole equipment list of four emptied slots.
    Bytes looks;
    looks.U8('P').U8(5).Id(guard.GetId()).U16(0xFFFF).NoText().NoText().U16(7);
    looks.U8(0).U8(1);            // body, gender
    looks.U8(0).B(0).U8(255);     // head, head flag, second head
    looks.U8(0).U8(0);            // textures
    looks.U8(0).U8(0).U8(0).U8(0); // further bytes
    looks.U16(12).U8(4);
    // Slots from 0x10 up carry one more flag: 0x20 and 0x10 get it, 2 and 1 don't.
    for (const std::uint32_t slot : {2u, 1u, 0x20u, 0x10u}) {
        looks.U8('D').Id(kInvalidObjectId).U32(slot);
        if (slot >= 0x10) {
            looks.B(0);
        }
    }
    const std::vector<std::uint8_t> appearance = looks.Take();
    const std::ptrdiff_t p = add + static_cast<std::ptrdiff_t>(tail.size());
    // Starting exactly at the end of the 'A' record means that nothing may come between the two.
    ASSERT_EQ(Find(body, appearance), p);
    // Then 'U' with the creature's first flags.
    const std::vector<std::uint8_t> update = Bytes().U8('U').U8(5).Id(guard.GetId()).U32(0x00103967u).Take();
    ASSERT_EQ(Find(body, update), p + static_cast<std::ptrdiff_t>(appearance.size()));
    // The pass completed: 'W' 14 14 closes it, once.
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(body.end() - 3, body.end()), (std::vector<std::uint8_t>{'W', 14, 14}));
    EXPECT_EQ(hero.pendingAreaDone, 1);

    // The next pass sends the player's creature's groups its first flags
    // leave out; after it, nothing changed: nothing is sent, and the pass
    // answers true.
    Pass();
    // Starts false so that a true afterwards must come from the pass; true means it ran to its
    // end, not that something was sent.
    bool result = false;
    EXPECT_TRUE(Pass(&result).empty());
    EXPECT_TRUE(result);
}

TEST_F(UpdateBuilderTest, DoorsPlaceablesTriggersAndAreasOfEffectCarryTheirTypesTails)
{
    CQVSDoor& plain = Place<CQVSDoor>(2.0f);
    // Appearance 0 is the case that adds the generic type to the record; the styled door below has
    // appearance 3 and goes without.
    plain.appearance = 0;
    plain.genericType = 5;
    CQVSDoor& styled = Place<CQVSDoor>(3.0f);
    styled.appearance = 3;
    CQVSPlaceable& chest = Place<CQVSPlaceable>(5.0f);
    chest.appearance = 9;
    chest.useable = 1;
    chest.lock.locked = 1;
    // The farthest of the four, at 6, yet its record must come before that of the door at 2: the
    // class decides first, and distance only within a class.
    CQVSTrigger& gate = Place<CQVSTrigger>(6.0f);
    gate.isTransition = 1;
    gate.cursor = 1;
    gate.points = {Vector{6.0f, 0.0f, 0.0f}, Vector{7.0f, 0.0f, 0.0f}, Vector{7.0f, 1.0f, 0.0f}};
    const std::vector<std::uint8_t> body = Body();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::uint16_t doorAnimation = static_cast<std::uint16_t>(plain.GetAnimation());
    const Case cases[] = {
        {"door type 0 adds its generic byte",
         Bytes().U8('A').U8(10).Id(plain.GetId()).B(0).U8(0).U8(5).NoText().B(0).U16(doorAnimation)
             .B(0).B(0).B(0).B(0).NoText().Take()},
        {"door type 3 has none",
         Bytes().U8('A').U8(10).Id(styled.GetId()).B(0).U8(3).NoText().B(0)
             .U16(static_cast<std::uint16_t>(styled.GetAnimation())).B(0).B(0).B(0).B(0).NoText().Take()},
        {"placeable",
         Bytes().U8('A').U8(9).Id(chest.GetId()).NoText().B(0).U8(9)
             .U16(static_cast<std::uint16_t>(chest.GetAnimation())).B(0).B(1).B(1).B(0).B(1).B(0).B(0)
             .Take()},
        {"transition trigger",
         Bytes().U8('A').U8(7).Id(gate.GetId()).NoText().B(0).B(1).U8(1).F(gate.highlightHeight).NoText()
             .U8(3).V(gate.points[0]).V(gate.points[1]).V(gate.points[2]).Take()},
    };
    // Offsets are not compared here, only presence; a failure prints both the wanted bytes and the
    // whole body.
    for (const Case& entry : cases) {
        EXPECT_GE(Find(body, entry.bytes), 0) << entry.name << "\n" << Hex(entry.bytes) << "\n" << Hex(body);
    }
    // Doors come before placeables (classes 6 and 8), triggers first (5).
    EXPECT_LT(Find(body, Head('A', 7, gate.GetId())), Find(body, Head('A', 10, plain.GetId())));
    EXPECT_LT(Find(body, Head('A', 10, styled.GetId())), Find(body, Head('A', 9, chest.GetId())));
    // Their first updates: doors and placeables every bit but 0x8, triggers
    // every bit but 0x4 and 0x8.
    EXPECT_GE(Find(body, Bytes().U8('U').U8(10).Id(plain.GetId()).U32(0xFFFFFFF7u).Take()), 0);
    EXPECT_GE(Find(body, Bytes().U8('U').U8(7).Id(gate.GetId()).U32(0xFFFFFFF3u).Take()), 0);
}

TEST_F(UpdateBuilderTest, AnItemOnTheGroundIsAddedWithItsBlocksForThePlayersCreature)
{
    CQVSItem* const flare = NewItem(kGrenade);
    flare->PlaceInArea(m_area.get(), 1, Vector{3.0f, 0.0f, 0.0f});
    CQVSItem* const stray = NewItem(400);
    stray->PlaceInArea(m_area.get(), 1, Vector{4.0f, 0.0f, 0.0f});
    const std::vector<std::uint8_t> body = Body();

    // The blocks come from the item writers themselves, judged for the player's creature. What is
    // tested is that the record is the head followed directly by these blocks.
    const auto added = [this](const CQVSItem& item) {
        const std::string blocks = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
            m.WriteItemHead(item);
            m.WriteItemDetail(item, &Hero());
        });
        std::vector<std::uint8_t> bytes = Head('A', 6, item.GetId());
        bytes.insert(bytes.end(), blocks.begin(), blocks.end());
        return bytes;
    };
    EXPECT_GE(Find(body, added(*flare)), 0) << Hex(body);
    // A base item the rules lack: the head is its number alone.
    EXPECT_GE(Find(body, Bytes().U8('A').U8(6).Id(stray->GetId()).U32(400).NoText().Take()), 0) << Hex(body);
    // An item leaves out the same bits as a trigger: 0x4 and 0x8 together are 0xC, and 0xF less
    // 0xC is the final 3.
    EXPECT_GE(Find(body, Bytes().U8('U').U8(6).Id(flare->GetId()).U32(0xFFFFFFF3u).Take()), 0);
}

TEST_F(UpdateBuilderTest, TheAnimationGroupCarriesTheTalentAndForSomeItsTarget)
{
    CQVSCreature& caster = Place<CQVSCreature>(3.0f);
    caster.castSpellId = 21;
    caster.usedItemId = kInvalidObjectId;
    caster.spellTargetId = Hero().GetId();
    // A record of its own, so that writing the update leaves the player's stored state untouched.
    CQVSLastUpdateObject record(caster.GetId());
    for (const std::int32_t animation : {10016, 10017}) {
        caster.ChangeAnimation(animation);
        // Skipping returns from the whole test, so a refused first animation also leaves the
        // second untried.
        if (caster.GetAnimation() != animation) {
            GTEST_SKIP() << "the creature does not take the animation";
        }
        CQVSMessage& message = *Core().GetMessageObject();
        message.BeginWrite(64, static_cast<std::int32_t>(Player().GetPlayerId()), 0);
        // Flag 0x4 alone is passed in, so neither sight nor comparison with a sent state plays a
        // part; it brings the animation group and the movement group after it.
        message.WriteObjectUpdate(Player(), caster, &record, 0x4, 0);
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        ASSERT_TRUE(message.FinishWrite(buffer, length));
        Bytes expected;
        expected.U8('U').U8(5).Id(caster.GetId()).U32(0x4).F(caster.animationParameter)
            .U16(static_cast<std::uint16_t>(animation)).U32(21).Id(kInvalidObjectId);
        // Only 10017 is followed by the target: a 1, the id from spellTargetId and a zero. 10016
        // stops after the used item's id.
        if (animation == 10017) {
            expected.U8(1).Id(Hero().GetId()).U32(0);
        }
        // The movement group: no kind, no path.
        expected.U8(0).U16(0);
        // The length counts the header too, so the body runs from the header's size to the length.
        EXPECT_EQ(std::vector<std::uint8_t>(buffer + CQVMessage::kHeaderSize, buffer + length), expected.Take())
            << animation;
    }
}

TEST_F(UpdateBuilderTest, AWalkersMovementGroupCarriesThePointsItHasNotReached)
{
    CQVSCreature& walker = Place<CQVSCreature>(1.0f, 1.0f);
    CQVSPathSearch& path = walker.GetPathSearch();
    // A flat list of x and y: the points (1, 1), (2, 3), (4, 5) and (6, 5.5). The cursor counts
    // numbers, not points, so 2 means the second point.
    path.smoothedPath = {1.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 5.5f};
    // The movement group follows the animation group's speed and number.
    const auto movementGroup = [&] {
        // A fresh record for each call keeps one case from affecting the next.
        CQVSLastUpdateObject record(walker.GetId());
        const std::string written = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
            m.WriteObjectUpdate(Player(), walker, &record, 0x4, 0);
        });
        // The bytes before the movement group: letter, type, id, flags, speed and animation
        // number. It has to be adjusted if any of them changes size or the animation gains further
        // fields.
        constexpr std::size_t kAnimationGroupEnd = 20;
        // A body too short to hold the group gives an empty vector, which fails the comparison
        // instead of building a range past the end.
        return written.size() < kAnimationGroupEnd
                   ? std::vector<std::uint8_t>()
                   : std::vector<std::uint8_t>(written.begin() + kAnimationGroupEnd, written.end());
    };
    // Expected bytes of a path: kind 0, the number of points, a flag, then each point with a
    // height of 0, as the path itself stores none.
    const auto points = [](std::initializer_list<Vector> list) {
        Bytes bytes;
        bytes.U8(0).U16(static_cast<std::uint16_t>(list.size())).B(0);
        for (const Vector& point : list) {
            bytes.F(point.x).F(point.y).F(0.0f);
        }
        return bytes.Take();
    };
    const std::vector<std::uint8_t> none = Bytes().U8(0).U16(0).Take();

    walker.ChangeAnimation(10000);
    ASSERT_EQ(walker.GetAnimation(), 10000);
    EXPECT_EQ(movementGroup(), none) << "a creature standing keeps its path to itself";

    walker.ChangeAnimation(10084);
    ASSERT_EQ(CQVSObject::IsActiveAnimation(walker.GetAnimation()), 0);
    struct Case {
        std::uint32_t cursor;
        std::vector<std::uint8_t> sent;
    };
    // Of the 8 numbers, cursor 2 leaves 6, or three points, and cursor 6 leaves one. 8 is the end
    // of the path, 5 falls in the middle of a point and 40 lies past the end; these three send no
    // path at all.
    const Case cases[] = {
        {2, points({{2.0f, 3.0f, 0.0f}, {4.0f, 5.0f, 0.0f}, {6.0f, 5.5f, 0.0f}})},
        {6, points({{6.0f, 5.5f, 0.0f}})},
        {8, none},
        {5, none},
        {40, none},
    };
    for (const Case& c : cases) {
        path.pathCursor = c.cursor;
        EXPECT_EQ(movementGroup(), c.sent) << "cursor " << c.cursor;
    }
}

TEST_F(UpdateBuilderTest, AWalkersPathIsSentAgainOnlyWhenItsEndMoves)
{
    CQVSCreature& walker = Place<CQVSCreature>(1.0f, 1.0f);
    Perceive(walker);
    CQVSPathSearch& path = walker.GetPathSearch();
    path.smoothedPath = {1.0f, 1.0f, 3.0f, 1.0f, 3.0f, 6.0f};
    // The walker is at (1, 1), so the points still ahead are (3, 1) and (3, 6).
    path.pathCursor = 2;
    walker.ChangeAnimation(10084);
    const std::vector<std::uint8_t> first = Body();
    // Its first update walks the whole remaining path.
    const std::vector<std::uint8_t> sent =
        Bytes().U8(0).U16(2).B(0).F(3.0f).F(1.0f).F(0.0f).F(3.0f).F(6.0f).F(0.0f).Take();
    EXPECT_GE(Find(first, sent), 0) << Hex(first);

    CQVSLastUpdateObject* const record = Player().FindSentObjectState(walker.GetId());
    ASSERT_NE(record, nullptr);
    // The record keeps just the end of the path that was sent; the later comparisons are made
    // against this point.
    EXPECT_EQ(record->GetCreatureValues().lastPathPoint, (Vector{3.0f, 6.0f, 0.0f}));
    // Asks which groups the next pass would send without running one, so it can be repeated while
    // the path is varied.
    const auto flags = [&] { return ObjectUpdate::CompareSentObject(Player(), walker, *record, false); };
    // The walk along the same path sends nothing: the client walks it.
    walker.SetPosition(Vector{3.0f, 2.0f, 0.0f}, 0, 1);
    path.pathCursor = 4;
    EXPECT_EQ(flags(), 0u) << "a walker along the path it was sent";
    path.smoothedPath.back() = 6.05f;
    EXPECT_EQ(flags(), 0u) << "an end 0.05 from the one sent";
    path.smoothedPath.back() = 6.2f;
    // 0x7 is the move's 0x3 together with 0x4, the animation and movement group.
    EXPECT_EQ(flags(), 0x7u) << "an end 0.2 from it";

    // A new step's path goes out with the place it starts from, once.
    const std::vector<std::uint8_t> moved = Body();
    EXPECT_GE(Find(moved, Bytes().U8('U').U8(5).Id(walker.GetId()).Take()), 0) << Hex(moved);
    EXPECT_GE(Find(moved, Bytes().V(Vector{3.0f, 2.0f, 0.0f}).Take()), 0) << Hex(moved);
    // With the cursor at 4 a single point is left, the new end at 6.2.
    EXPECT_GE(Find(moved, Bytes().U8(0).U16(1).B(0).F(3.0f).F(6.2f).F(0.0f).Take()), 0) << Hex(moved);
    // Sending has stored the new end, so the same path counts as known again.
    EXPECT_EQ(flags(), 0u);
    EXPECT_TRUE(Pass().empty());

    // At the end of its walk it stands where the server has it.
    walker.SetPosition(Vector{3.0f, 6.2f, 0.0f}, 0, 1);
    walker.ChangeAnimation(10000);
    // Still at the end of the path it was sent, but no longer walking, so its distance from the
    // last sent place counts again. The mask leaves other groups out of the check.
    EXPECT_EQ(flags() & 0x7u, 0x7u);
}

TEST_F(UpdateBuilderTest, ChangesOfAKnownCreatureAreSentFromTheirThresholds)
{
    CQVSCreature& guard = Place<CQVSCreature>(0.5f, 2.0f);
    // A walk rate of 2 is kept in the sent record as a speed of 2000, the figure the speed checks
    // below vary around.
    guard.GetStatistics().WalkRate = 2.0f;
    Perceive(guard);
    Body();
    CQVSLastUpdateObject* const record = Player().FindSentObjectState(guard.GetId());
    ASSERT_NE(record, nullptr);
    const auto flags = [&] { return ObjectUpdate::CompareSentObject(Player(), guard, *record, false); };
    EXPECT_EQ(flags(), 0u) << "an unchanged creature";
    guard.SetPosition(Vector{0.59f, 2.0f, 0.0f}, 0, 1);
    EXPECT_EQ(flags(), 0u) << "a move of 0.09";
    // The limit is inclusive: a move of exactly 0.1 is sent. Starting from 0.5 keeps the float
    // difference from falling just under 0.1.
    guard.SetPosition(Vector{0.6f, 2.0f, 0.0f}, 0, 1);
    EXPECT_EQ(flags(), 0x3u) << "a move of 0.1";
    // Back at the sent place, so that the speed is the only difference left.
    guard.SetPosition(Vector{0.5f, 2.0f, 0.0f}, 0, 1);
    // The record is changed rather than the creature: 1990 against 2000 is exactly 10 and stays
    // unsent, 1989.5 is 10.5 and goes.
    record->CreatureValues().walkSpeed = 1990.0f;
    EXPECT_EQ(flags(), 0u) << "a walking speed 10 from the one sent";
    record->CreatureValues().walkSpeed = 1989.5f;
    EXPECT_EQ(flags(), 0x100u) << "10.5 from it";
    record->CreatureValues().walkSpeed = 2000.0f;
    // Masked with 0x400 because only the hit point group is in question; a party member's loss
    // does set this bit.
    guard.hitPoints -= 1;
    EXPECT_EQ(flags() & 0x400u, 0u) << "hit points of a creature outside the player's faction";
}

TEST_F(UpdateBuilderTest, ObjectsOutOfSightAndGoneAreDroppedWithTheirEndState)
{
    CQVSPlaceable& crate = Place<CQVSPlaceable>(5.0f);
    CQVSTrigger& mat = Place<CQVSTrigger>(6.0f);
    CQVSPlaceable& mine = Place<CQVSPlaceable>(7.0f);
    mine.trap.trapFlag = 1;
    const std::vector<std::uint8_t> first = Body();
    EXPECT_GE(Find(first, Head('A', 9, crate.GetId())), 0);
    EXPECT_LT(Find(first, Head('A', 9, mine.GetId())), 0) << "a trapped placeable is never sent";

    // Puts 35 and 36 between the creature and the two objects, which stay in the area: they are
    // out of sight, not gone.
    Hero().SetPosition(Vector{-30.0f, 0.0f, 0.0f}, 0, 1);
    const std::vector<std::uint8_t> away = Body();
    // The first flag tells the two endings apart: 0 for out of sight here, 1 for the object that
    // has left the area further down.
    EXPECT_GE(Find(away, Bytes().U8('D').U8(9).Id(crate.GetId()).B(0).B(0).U32(0).Take()), 0);
    // A trigger's record has a single byte in place of flags and delay; 3 is its value for going
    // out of sight.
    EXPECT_GE(Find(away, Bytes().U8('D').U8(7).Id(mat.GetId()).U8(3).Take()), 0);
    // Without its record the crate counts as unknown, so coming back into range adds it anew.
    EXPECT_EQ(Player().FindSentObjectState(crate.GetId()), nullptr);

    Hero().SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0, 1);
    Body();
    ASSERT_NE(Player().FindSentObjectState(crate.GetId()), nullptr);
    const ObjectId gone = crate.GetId();
    m_area->DetachObject(gone);
    // The crate still exists but belongs to no area, and that is enough for the pass to treat it
    // as gone.
    crate.AssignArea(nullptr);
    const std::vector<std::uint8_t> removed = Body();
    EXPECT_EQ(Find(removed, Bytes().U8('D').U8(9).Id(gone).B(1).B(0).U32(0).Take()), 0) << "removals go first";
}

TEST_F(UpdateBuilderTest, APassStopsPastItsBudgetAndTheNextResumes)
{
    // Placeables (class 8) enough for several passes, at one distance.
    for (int n = 0; n < 60; ++n) {
        CQVSPlaceable& crate = Place<CQVSPlaceable>(3.0f, 0.0f);
        crate.name = CExoLocText();
    }
    CQVSCreature& hero = Hero();
    hero.pendingAreaDone = 0;
    std::vector<std::uint8_t> stages;
    // The limit keeps a stream that never finishes from looping forever; the normal way out is the
    // empty pass once everything was sent.
    for (int pass = 0; pass < 10; ++pass) {
        const auto bodies = Pass();
        if (bodies.empty()) {
            break;
        }
        const std::vector<std::uint8_t>& body = bodies.front();
        ASSERT_GE(body.size(), 3u);
        // The progress record is the last three bytes: 'W', the stage reached and a closing 14.
        if (body[body.size() - 3] == 'W') {
            stages.push_back(body[body.size() - 2]);
            EXPECT_EQ(body.back(), 14);
        }
        // A stage other than 14 means the pass was cut short. The budget is checked after an
        // object is written, so with 2000 bytes such a body has at least 2000 and fewer than 2200.
        if (body[body.size() - 2] != 14) {
            EXPECT_GE(body.size(), CQVSMessage::kUpdateBudget) << "a pass cut short is at its budget";
            EXPECT_LT(body.size(), CQVSMessage::kUpdateBudget + 200u) << "it ends after one more object";
        }
    }
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages.front(), 12) << "cut short among the placeables";
    EXPECT_EQ(stages.back(), 14);
    // Completion is reported once; later passes must not repeat it.
    EXPECT_EQ(std::count(stages.begin(), stages.end(), 14), 1);
    EXPECT_EQ(hero.pendingAreaDone, 1);
    // The 60 crates and the player's own creature, so no object was lost or recorded twice where
    // one pass ended and the next began.
    EXPECT_EQ(Player().GetSentObjects().size(), 61u);
}

TEST_F(UpdateBuilderTest, EqualDistancesKeepTheAreasOrderAndNearerGoFirst)
{
    // Around the player's creature at x = 1.
    CQVSPlaceable& far = Place<CQVSPlaceable>(10.0f);
    CQVSPlaceable& west = Place<CQVSPlaceable>(-4.0f);
    CQVSPlaceable& east = Place<CQVSPlaceable>(6.0f);
    const std::vector<std::uint8_t> body = Body();
    const std::ptrdiff_t w = Find(body, Head('A', 9, west.GetId()));
    const std::ptrdiff_t e = Find(body, Head('A', 9, east.GetId()));
    const std::ptrdiff_t f = Find(body, Head('A', 9, far.GetId()));
    ASSERT_GE(w, 0);
    ASSERT_GE(e, 0);
    const std::vector<ObjectId>& listed = m_area->GetObjectIds();
    // The order is read from the area's own list instead of being assumed from the order of
    // placement.
    const bool westListedFirst = std::find(listed.begin(), listed.end(), west.GetId()) <
                                 std::find(listed.begin(), listed.end(), east.GetId());
    EXPECT_EQ(w < e, westListedFirst) << "equal distances in the area's order";
    EXPECT_LT(std::max(w, e), f) << "the nearer first";
}

TEST_F(UpdateBuilderTest, WithoutAControlledObjectOnlyRemovalsAreSent)
{
    CQVSPlaceable& crate = Place<CQVSPlaceable>(5.0f);
    Body();
    ASSERT_NE(Player().FindSentObjectState(crate.GetId()), nullptr);
    const ObjectId hero = Hero().GetId();
    // Both values go into the expected bytes, so they are read before the player loses its
    // creature.
    const std::uint32_t fade = static_cast<std::uint32_t>(Hero().GetFadeDelay());
    Player().SetControlledCreature(kInvalidObjectId);
    const std::vector<std::uint8_t> body = Body();
    // The crate never left the area, yet its first flag is 1: without a controlled object it is
    // dropped as gone, not as out of sight. A creature's record has one more flag after the delay.
    const std::vector<std::uint8_t> expected =
        Bytes().U8('D').U8(9).Id(crate.GetId()).B(1).B(0).U32(0).U8('D').U8(5).Id(hero).B(1).B(0).U32(fade).B(0)
            .Take();
    EXPECT_EQ(body, expected) << "the removals alone, newest record first, and no progress\n"
                              << Hex(body) << "\n"
                              << Hex(expected);
}

TEST_F(UpdateBuilderTest, DuringAnAreaChangeThePendingAreasObjectsStayAndCandidatesSurroundThePendingPlace)
{
    CQVSPlaceable& near = Place<CQVSPlaceable>(40.0f);
    // Close to the creature's old place but 38 from the pending one at 39, while the other crate
    // is just 1 from it.
    CQVSPlaceable& origin = Place<CQVSPlaceable>(1.0f);
    Core().module->SetCurrentArea(m_area.get());
    CQVSCreature& hero = Hero();
    Body();
    ASSERT_NE(Player().FindSentObjectState(origin.GetId()), nullptr);
    // The creature leaves its area for the same area's far end.
    m_area->DetachObject(hero.GetId());
    hero.AssignArea(nullptr);
    hero.pendingAreaId = m_area->GetId();
    hero.pendingAreaPosition = Vector{39.0f, 0.0f, 0.0f};
    hero.pendingAreaDone = 0;
    const std::vector<std::uint8_t> body = Body();
    const std::ptrdiff_t added = Find(body, Head('A', 9, near.GetId()));
    EXPECT_GE(added, 0) << "near the pending place";
    // Removals are written before additions, so a 'D' behind the 'A' shows that the first step
    // spared the object and the later sight check dropped it.
    EXPECT_GT(Find(body, Head('D', 9, origin.GetId())), added)
        << "kept by the removals, then out of sight of the pending place";
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[body.size() - 3], 'W') << "each pass of the change reports";
}

TEST_F(UpdateBuilderTest, AnEnteringPlayerWithAPendingAreaTakesPasses)
{
    CQVSCreature& hero = Hero();
    m_area->DetachObject(hero.GetId());
    hero.AssignArea(nullptr);
    Player().playerState = 1;
    Player().enteredArea = 1;
    Core().module->SetCurrentArea(m_area.get());
    hero.pendingAreaDone = 0;
    // The creature is in no area and has none pending, so there is no place to build a pass
    // around.
    Core().UpdatePlayer(Player(), 1, 0);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorGameObject).empty()) << "no pending area yet";
    hero.pendingAreaId = m_area->GetId();
    // The same call again; the pending area's id is the only thing that has changed.
    Core().UpdatePlayer(Player(), 1, 0);
    const auto messages = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().body, (std::vector<std::uint8_t>{'W', 14, 14}))
        << "the pending area's pass runs to its end";
}

TEST_F(UpdateBuilderTest, AGoneObjectsDeleteRecordCarriesTheDestroySettingsSetAfterItWasSent)
{
    CQVSTrigger& fired = Place<CQVSTrigger>(2.0f);
    CQVSTrigger& disarmed = Place<CQVSTrigger>(3.0f);
    CQVSPlaceable& crate = Place<CQVSPlaceable>(4.0f);
    // The records are made before the settings below, so the values in the 'D' must be read from
    // the objects when they are dropped, not taken from what was sent.
    Body();
    // The trap code's end states, and a destruction without fade.
    fired.SetFadeDelay(1);
    disarmed.SetFadeDelay(2);
    crate.SetDestroyFadeFlag(1);
    crate.SetFadeDelay(1500);
    // A trigger's delay becomes its single closing byte, 1 or 2. For the placeable the flags are
    // gone and fade flag, followed by the delay of 1500.
    const struct {
        CQVSObject* object;
        std::vector<std::uint8_t> removal;
    } cases[] = {
        {&fired, Bytes().U8('D').U8(7).Id(fired.GetId()).U8(1).Take()},
        {&disarmed, Bytes().U8('D').U8(7).Id(disarmed.GetId()).U8(2).Take()},
        {&crate, Bytes().U8('D').U8(9).Id(crate.GetId()).B(1).B(1).U32(1500).Take()},
    };
    for (const auto& entry : cases) {
        m_area->DetachObject(entry.object->GetId());
        entry.object->AssignArea(nullptr);
    }
    // One pass drops all three; the order among them is left open.
    const std::vector<std::uint8_t> body = Body();
    for (const auto& entry : cases) {
        EXPECT_GE(Find(body, entry.removal), 0) << Hex(entry.removal) << "\n" << Hex(body);
    }
}

TEST_F(UpdateBuilderTest, PartyMembersAreKeptInStepInSightOrNot)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    factions.SetFactionCount(3);
    CQVSFaction& party = *factions.GetFactionById(2);
    CQVSCreature& hero = Hero();
    // Neither member is perceived: they are out of sight.
    CQVSCreature& scout = Place<CQVSCreature>(5.0f);
    CQVSCreature& medic = Place<CQVSCreature>(-5.0f);
    for (const CQVSCreature* member : {&hero, &scout, &medic}) {
        party.EnrollMember(member->GetId(), 1);
    }
    CQVSCreature& stranger = Place<CQVSCreature>(3.0f);
    Perceive(stranger);
    CQVSTrigger& mat = Place<CQVSTrigger>(4.0f);
    // Stops at the flags, so a match shows which groups were sent but not their contents.
    const auto update = [](const CQVSCreature& member, std::uint32_t flags) {
        return Bytes().U8('U').U8(5).Id(member.GetId()).U32(flags).Take();
    };

    // First records, after the other creatures and before the triggers.
    std::vector<std::uint8_t> body = Body();
    const std::ptrdiff_t first = Find(body, update(scout, ObjectUpdate::kNewPartyMemberFlags));
    EXPECT_GT(first, Find(body, Head('U', 5, stranger.GetId())));
    EXPECT_GT(Find(body, update(medic, ObjectUpdate::kNewPartyMemberFlags)), first) << "in the faction's order";
    EXPECT_LT(Find(body, update(medic, ObjectUpdate::kNewPartyMemberFlags)), Find(body, Head('A', 7, mat.GetId())));
    // The first pass leaves groups of the player's creature for a second one, so quiet can be
    // expected only after this.
    Pass();
    EXPECT_TRUE(Pass().empty()) << "nothing changed";

    // The map place goes after a move of 2 within the player's area, or a
    // move to another area.
    scout.SetPosition(Vector{6.9f, 0.0f, 0.0f}, 0, 1);
    EXPECT_TRUE(Pass().empty()) << "a move of 1.9";
    // Measured from the last place sent, x = 5, not from the 6.9 just tried: 7 less 5 is the 2
    // that counts.
    scout.SetPosition(Vector{7.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(Body(), Bytes().U8('U').U8(5).Id(scout.GetId()).U32(0x200).I32(7).I32(0).Take());
    CQVSArea elsewhere(CResName(""), 0, kInvalidObjectId);
    medic.AssignArea(&elsewhere);
    // 0x40200 is the map place, 0x200, joined by 0x40000 for the area, whose id goes ahead of the
    // coordinates.
    EXPECT_EQ(Body(), Bytes().U8('U').U8(5).Id(medic.GetId()).U32(0x40200).Id(elsewhere.GetId()).I32(-5).I32(0).Take());
    medic.AssignArea(m_area.get());
    // Sends the return to the player's area, so that the next body holds nothing of the medic.
    Pass();

    scout.hitPoints -= 1;
    body = Body();
    // Members are told of a single lost hit point, unlike a creature outside the player's faction.
    EXPECT_EQ(Find(body, update(scout, 0x400)), 0) << Hex(body);

    // A member that left has its record dropped: it comes back as new.
    party.RemoveMember(scout.GetId());
    // Leaving sends no record to the client; just the stored state goes, which leaves the medic's
    // as the one counted below.
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(Player().partyMemberStates.size(), 1u);
    party.EnrollMember(scout.GetId(), 1);
    EXPECT_EQ(Find(Body(), update(scout, ObjectUpdate::kNewPartyMemberFlags)), 0);
}

} // namespace
