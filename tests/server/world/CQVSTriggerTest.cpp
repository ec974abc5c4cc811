// Triggers: their outline tests, the heartbeat and the trap's look for the
// player, the enter, exit and click events, the two-pass transition and a
// trap going off.
#include "server/world/CQVSTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "datatools/GffBuilder.h"
#include "datatools/TriggerBuilder.h"
#include "resources/CResGFF.h"
#include "server/world/CQVSFactionRegistry.h"
#include "AreaFixture.h"

namespace {

// The types Signal() writes into the event data. HandleEvent() itself is given kEventSignalEvent
// for both, and the trigger tells them apart by this inner type.
constexpr std::uint16_t kEntered = 12;
constexpr std::uint16_t kExited = 13;

// The outline of a square of side `side` with its corner at the origin, in
// the order (0, 0), (0, s), (s, s), (s, 0).
std::vector<Vector> Square(float side)
{
    // The first corner is not repeated at the end; the closing edge from (s, 0) back to the origin
    // is implied. The bottom-edge point (0.5, 0) tested below lies on that edge.
    return {{0.0f, 0.0f, 0.0f}, {0.0f, side, 0.0f}, {side, side, 0.0f}, {side, 0.0f, 0.0f}};
}

TEST(CQVSTriggerShapeTest, PointsOnTheOutlineFollowTheCrossingRules)
{
    CQVSTrigger trigger;
    trigger.points = Square(1.0f);
    // Points on the outline are not treated alike. On this square the bottom edge and the origin
    // corner count as inside, while the left, right and top edges do not. Changing a < to a <= in
    // the crossing test would move points from one list to the other.
    for (const Vector& inside : {Vector{0.5f, 0.5f, 0.0f}, Vector{0.5f, 0.0f, 0.0f}, Vector{0.0f, 0.0f, 0.0f}}) {
        EXPECT_EQ(trigger.ContainsPoint(inside), 1) << inside.x << ", " << inside.y;
    }
    for (const Vector& outside : {Vector{0.0f, 0.5f, 0.0f}, Vector{1.0f, 0.5f, 0.0f}, Vector{0.5f, 1.0f, 0.0f},
                                  Vector{1.0f, 1.0f, 0.0f}}) {
        EXPECT_EQ(trigger.ContainsPoint(outside), 0) << outside.x << ", " << outside.y;
    }
    // With no corners there is nothing to cross, so no point is inside.
    CQVSTrigger empty;
    EXPECT_EQ(empty.ContainsPoint(Vector{0.0f, 0.0f, 0.0f}), 0);
}

TEST(CQVSTriggerShapeTest, TheInsidePointIsAGridPointAndZeroWidthEnds)
{
    CQVSTrigger trigger;
    trigger.points = Square(10.0f);
    Vector inside;
    // The grid step is a fifth of the outline's extent, here 10 / 5 = 2 m. For x = 3.3 the line at
    // 4 is nearer than the one at 2, and for y = 4.9 the line at 4 is nearer than the one at 6,
    // giving (4, 4).
    ASSERT_EQ(trigger.FindPointInside(Vector{3.3f, 4.9f, 0.0f}, inside), 1);
    EXPECT_EQ(inside, (Vector{4.0f, 4.0f, 0.0f})) << "the nearest inside point of the 2 m grid";

    // A flat outline has no width: its one line of the grid is tested once
    // and the search ends. By the crossing rules the points of the upright
    // line strictly between its ends count as inside; the nearest is taken.
    CQVSTrigger upright;
    // A height of 5 m gives steps of 1 m, so the candidates lie at whole values of y. From 3.4 the
    // nearest is 3.
    upright.points = {{0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // Overwrites the last result with a point no search here can return, so a call that wrote
    // nothing could not pass on the old value.
    inside = Vector{9.0f, 9.0f, 9.0f};
    ASSERT_EQ(upright.FindPointInside(Vector{3.0f, 3.4f, 0.0f}, inside), 1);
    EXPECT_EQ(inside, (Vector{0.0f, 3.0f, 0.0f}));
    // The top end at y = 5 would be nearer to 9, but it counts as outside, so the search settles
    // for 4.
    EXPECT_EQ(upright.FindPointInside(Vector{0.0f, 9.0f, 0.0f}, inside), 1);
    EXPECT_EQ(inside, (Vector{0.0f, 4.0f, 0.0f})) << "the top end itself is outside";
    // A line of no height holds no inside point at all: the search ends
    // without one and leaves the point alone.
    CQVSTrigger level;
    // The same four-corner shape laid along x. The point set to (9, 9, 9) must come back
    // untouched, so a caller may rely on its own value when the result is 0.
    level.points = {{0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    inside = Vector{9.0f, 9.0f, 9.0f};
    EXPECT_EQ(level.FindPointInside(Vector{2.0f, 1.0f, 0.0f}, inside), 0);
    EXPECT_EQ(inside, (Vector{9.0f, 9.0f, 9.0f}));
    CQVSTrigger none;
    EXPECT_EQ(none.FindPointInside(Vector{0.0f, 1.0f, 0.0f}, inside), 0);

    // Far from the origin, an outline narrower than half the distance
    // between two floats there: a fifth of its width moves no coordinate.
    CQVSTrigger sliver;
    const float far = 1.0e6f;
    // Neighbouring floats at 1,000,000 are 0.0625 apart, so this is 1,000,000.0625. A fifth of
    // that width is 0.0125, less than half the spacing, and adding it to a coordinate rounds back
    // to the same number.
    const float next = std::nextafter(far, 2.0e6f);
    sliver.points = {{far, far, 0.0f}, {far, next, 0.0f}, {next, next, 0.0f}, {next, far, 0.0f}};
    // The result is not checked. What matters is that the call returns: a loop that waits for its
    // coordinate to pass the far edge would never end here.
    sliver.FindPointInside(Vector{far, far, 0.0f}, inside);
}

class TriggerTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        MakeArea("tw_yard");
        for (const char* script : {"tw_enter", "tw_exit", "tw_trap", "tw_disarm", "tw_beat", "zb_g0_transition",
                                   "k_trg_transfail"}) {
            AddScript(script);
        }
        // Factions 0, 1 and 2 are hostile to each other.
        CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
        // The table is sized before the pairs are filled in. The loops cover factions 0 to 2 in
        // both directions and skip a faction's standing with itself; faction 3 exists but is left
        // as it was.
        factions.SetFactionCount(4);
        for (std::int32_t source = 0; source < 3; ++source) {
            for (std::int32_t target = 0; target < 3; ++target) {
                if (source != target) {
                    factions.SetReputation(source, target, 5);
                }
            }
        }
    }

    // Makes a trigger with a 2 m square outline centred on (x, y). `points` holds area coordinates
    // and not offsets from the trigger's position, which is why x and y are added to each corner.
    CQVSTrigger& MakeTrigger(float x, float y)
    {
        auto trigger = std::make_unique<CQVSTrigger>();
        CQVSTrigger& made = *trigger;
        made.points = {{x - 1.0f, y - 1.0f, 0.0f}, {x - 1.0f, y + 1.0f, 0.0f}, {x + 1.0f, y + 1.0f, 0.0f},
                       {x + 1.0f, y - 1.0f, 0.0f}};
        made.scriptOnEnter = "tw_enter";
        made.scriptOnExit = "tw_exit";
        made.trap.trapScript = "tw_trap";
        made.trap.disarmScript = "tw_disarm";
        made.AddToArea(m_area.get(), 0, x, y, 0.0f);
        // The fixture owns the trigger from here on. The reference stays good because moving the
        // unique_ptr does not move the object. A trigger that deletes itself must not be made this
        // way, or it would be deleted twice.
        m_objects.push_back(std::move(trigger));
        return made;
    }

    CQVSCreature& MakeCreature(float x, std::int32_t faction)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.GetStatistics().FactionID = faction;
        return creature;
    }

    // Delivers the event directly, without the queue. Object 0 is the creature, integer 0 the
    // force flag and integer 1 the number of the transition pass, where 0 stands for a first
    // entry.
    static void Signal(CQVSTrigger& trigger, std::uint16_t type, ObjectId creature, std::int32_t force = 0,
                       std::int32_t transition = 0)
    {
        auto* const event = new CScriptEventData();
        event->eventType = type;
        event->SetObjectId(0, creature);
        event->SetInt(0, force);
        event->SetInt(1, transition);
        trigger.HandleEvent(kEventSignalEvent, creature, event, kDay, kTime);
    }

    // The names gather up until ClearStartedScripts() is called. A name found here may therefore
    // stem from an earlier step, and a test for absence has to clear the list first.
    std::string Started() { return std::string(AIMaster().GetStartedScripts().GetChars()); }
};

TEST_F(TriggerTest, EnterAndExitRunTheirScriptsAndTheHeartbeatComesEverySixSeconds)
{
    CQVSTrigger& trigger = MakeTrigger(5.0f, 5.0f);
    trigger.scriptHeartbeat = "tw_beat";
    CQVSCreature& walker = MakeCreature(5.0f, 1);
    EXPECT_EQ(m_area->GetRegionObjects(), std::vector<ObjectId>{trigger.GetId()});

    Signal(trigger, kEntered, walker.GetId());
    Signal(trigger, kExited, walker.GetId());
    EXPECT_NE(Started().find("tw_enter"), std::string::npos);
    EXPECT_NE(Started().find("tw_exit"), std::string::npos);
    EXPECT_EQ(trigger.lastEnteredBy, walker.GetId());
    EXPECT_EQ(trigger.lastExitedBy, walker.GetId());
    EXPECT_EQ(trigger.GetFadeDelay(), 1);

    // The first tick runs the heartbeat at once and starts the six seconds from kTime.
    trigger.RunAiTick();
    EXPECT_NE(Started().find("tw_beat"), std::string::npos) << "no first-tick skip";
    AIMaster().ClearStartedScripts();
    // One millisecond short, so nothing runs. This early tick must not restart the count either,
    // or the one at 6000 would find just 1 ms gone by.
    SetWorldTime(kDay, kTime + 5999);
    trigger.RunAiTick();
    EXPECT_EQ(Started().find("tw_beat"), std::string::npos);
    SetWorldTime(kDay, kTime + 6000);
    trigger.RunAiTick();
    EXPECT_NE(Started().find("tw_beat"), std::string::npos);

    // Leaving the area also takes the trigger off the area's region list. The object itself lives
    // on in the fixture.
    trigger.RemoveFromArea();
    EXPECT_TRUE(m_area->GetRegionObjects().empty());
}

TEST_F(TriggerTest, ATrapShowsToItsOwnSideAndHidesFromOthersUntilFound)
{
    CQVSCreature& hero = MakeCreature(1.0f, 1);
    // The traps are shown or hidden for the creature the player controls, so it has to be set
    // before the ticks.
    Player().SetControlledCreature(hero.GetId());
    CQVSTrigger& friendly = MakeTrigger(5.0f, 5.0f);
    friendly.isTrap = 1;
    friendly.faction = 1;
    CQVSTrigger& hostile = MakeTrigger(9.0f, 5.0f);
    hostile.isTrap = 1;
    hostile.faction = 2;
    friendly.RunAiTick();
    hostile.RunAiTick();
    EXPECT_EQ(friendly.GetAnimation(), CQVSTrigger::kAnimationTrapShown);
    EXPECT_EQ(hostile.GetAnimation(), CQVSTrigger::kAnimationTrapHidden);
    // Finding the trap changes nothing visible by itself. The animation is worked out in
    // RunAiTick(), so another tick is needed before it turns to shown.
    hostile.trap.AddDetector(hero.GetId());
    hostile.RunAiTick();
    EXPECT_EQ(hostile.GetAnimation(), CQVSTrigger::kAnimationTrapShown);
}

TEST_F(TriggerTest, ATrapGoesOffForStrangersAndItsKeyDisarmsIt)
{
    CQVSCreature& stranger = MakeCreature(5.0f, 2);
    // A trap that goes off more than once stays.
    CQVSTrigger& lasting = MakeTrigger(5.0f, 5.0f);
    lasting.isTrap = 1;
    lasting.faction = 1;
    // With one-shot off, going off must not queue the trigger's removal. RunDueEvents() below
    // would carry out such a removal, so finding the trigger afterwards proves there was none.
    lasting.trap.trapOneShot = 0;
    Signal(lasting, kEntered, stranger.GetId());
    EXPECT_NE(Started().find("tw_trap"), std::string::npos);
    EXPECT_NE(Started().find("tw_enter"), std::string::npos);
    RunDueEvents();
    EXPECT_EQ(m_server->FindTrigger(lasting.GetId()), &lasting);

    // Its own side passes unharmed unless forced.
    CQVSCreature& ally = MakeCreature(5.0f, 1);
    // The second argument is the force flag. The ally shares the trap's faction 1 and is spared
    // without it, but not with it. An id that names no creature counts as a stranger.
    EXPECT_EQ(lasting.TrapFiresFor(ally.GetId(), 0), 0);
    EXPECT_EQ(lasting.TrapFiresFor(ally.GetId(), 1), 1);
    EXPECT_EQ(lasting.TrapFiresFor(kInvalidObjectId, 0), 1);

    // A creature carrying the key disarms a trap and the trap goes.
    auto trap = std::make_unique<CQVSTrigger>();
    trap->isTrap = 1;
    trap->faction = 1;
    trap->keyName = "tw_key";
    trap->autoRemoveKey = 1;
    trap->trap.disarmScript = "tw_disarm";
    trap->AddToArea(m_area.get(), 0, 8.0f, 8.0f, 0.0f);
    // Listed by hand, so that the last check can show the removal also clears the area's list of
    // trapped objects.
    m_area->GetTrappedObjects().push_back(trap->GetId());
    auto* const key = new CQVSItem();
    key->tag = "tw_key";
    // StoreItem() is given a second pointer, so `key` still names the item afterwards, whatever
    // the call does with its argument.
    CQVSItem* stored = key;
    stranger.GetItemRepository(1).StoreItem(stored, 0, 0, 0);
    // Both ids are copied before the signal, since the key goes during it and the trap soon after.
    // They are then looked up by id, not through the old pointers.
    const ObjectId keyId = key->GetId();
    const ObjectId trapId = trap->GetId();
    Signal(*trap, kEntered, stranger.GetId());
    EXPECT_NE(Started().find("tw_disarm"), std::string::npos);
    EXPECT_EQ(trap->lastDisarmedBy, stranger.GetId());
    EXPECT_EQ(m_server->FindItem(keyId), nullptr) << "the key is taken";
    // The trap outlives the signal, which is why lastDisarmedBy could still be read, and is
    // deleted when its queued event runs. Ownership has to be given up first, or the unique_ptr
    // would delete it a second time.
    trap.release();
    RunDueEvents();
    EXPECT_EQ(m_server->FindTrigger(trapId), nullptr);
    EXPECT_TRUE(m_area->GetTrappedObjects().empty());
}

TEST_F(TriggerTest, ATransitionTakesTwoPassesHalfASecondApart)
{
    CQVSCreature& hero = MakeCreature(1.0f, 1);
    hero.SetPlayerCharacter(1);
    Player().SetControlledCreature(hero.GetId());
    CQVSTrigger& exit = MakeTrigger(5.0f, 5.0f);
    exit.isTransition = 1;
    exit.linkedToModule = "tw_upriver";
    exit.linkedTo = "wp_landing";

    // The first pass marks the area as pending and starts a fade of 0.5 s. The module's name is
    // not set until the second pass, which is queued for 500 ms later.
    Signal(exit, kEntered, hero.GetId());
    EXPECT_EQ(m_area->IsTransitionPending(), 1);
    ASSERT_EQ(m_areaLink.fades.size(), 1u);
    EXPECT_EQ(m_areaLink.fades[0], 0.5f);
    EXPECT_EQ(m_server->GetNextModuleName(), CExoText());
    // The clock still stands at kTime, so the queued second pass is not due and stays in the
    // queue. At 499 ms it still waits, and at exactly 500 ms it runs.
    RunDueEvents();
    EXPECT_EQ(m_server->GetNextModuleName(), CExoText()) << "not before 500 ms";
    SetWorldTime(kDay, kTime + 499);
    RunDueEvents();
    EXPECT_EQ(m_server->GetNextModuleName(), CExoText());
    SetWorldTime(kDay, kTime + 500);
    RunDueEvents();
    EXPECT_EQ(m_server->GetNextModuleName(), CExoText("tw_upriver"));
    EXPECT_EQ(m_server->GetNextModuleWaypoint(), CExoText("wp_landing"));
    EXPECT_EQ(m_area->IsTransitionPending(), 0);

    // A second pass of another number changes nothing; a transition leading
    // to no module does nothing.
    m_area->SetTransitionPending(1, 3);
    Signal(exit, kEntered, hero.GetId(), 0, 4);
    EXPECT_EQ(m_area->IsTransitionPending(), 1);
    // Cleared by hand, so that the 0 at the end means the entry started no transition. The
    // waypoint name is still set, so the empty module name alone is what stops it.
    m_area->SetTransitionPending(0, 0);
    exit.linkedToModule = CExoText();
    Signal(exit, kEntered, hero.GetId());
    EXPECT_EQ(m_area->IsTransitionPending(), 0);
}

TEST_F(TriggerTest, ATemplateReadsSavesAndReadsBackWithItsOutline)
{
    DataTools::TriggerTemplate exit;
    exit.tag = "TW_Exit";
    exit.name = "Way Upriver";
    exit.type = 1;
    exit.linkedToModule = "tw_upriver";
    exit.linkedTo = "wp_landing";
    exit.scripts = {{"ScriptOnEnter", "tw_enter"}, {"OnDisarm", "tw_disarm"}};
    exit.faction = 2;
    exit.hasPosition = true;
    exit.position[0] = 10.0f;
    exit.position[1] = 20.0f;
    // Offsets from the position (10, 20, 0). The third corner becomes (10 + 1, 20 + 1, 0 + 0.5) =
    // (11, 21, 0.5) once read.
    exit.geometry = {{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.5f}};
    Write("templates/tw_exit.utt", DataTools::BuildTriggerTemplate(exit));
    // Names that would reach outside the data as file names are dropped.
    DataTools::TriggerTemplate stray = exit;
    stray.linkedToModule = "../saves";
    stray.linkedTo = "wp/landing";
    Write("templates/tw_stray.utt", DataTools::BuildTriggerTemplate(stray));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:templates"));

    CQVSTrigger read;
    // A failed read leaves the object usable: the same trigger reads the real template next.
    EXPECT_EQ(read.ReadTemplate(CResName("tw_missing")), 0);
    ASSERT_EQ(read.ReadTemplate(CResName("tw_exit")), 1);
    EXPECT_EQ(read.tag, CExoText("tw_exit"));
    // Both this flag and the cursor below follow from the template's type of 1.
    EXPECT_EQ(read.isTransition, 1);
    EXPECT_EQ(read.cursor, CQVSTrigger::kCursorTransition);
    EXPECT_EQ(read.linkedToModule, CExoText("tw_upriver"));
    EXPECT_EQ(read.scriptOnEnter, CExoText("tw_enter"));
    EXPECT_EQ(read.trap.disarmScript, CExoText("tw_disarm"));
    EXPECT_EQ(read.faction, 2u);
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points[2], (Vector{11.0f, 21.0f, 0.5f})) << "corners are relative to the position";

    CResGFF saved;
    CResGFFStruct root;
    ASSERT_TRUE(saved.CreateEmpty(root, "UTT "));
    ASSERT_EQ(read.SaveToGff(saved, root), 1);
    CQVSTrigger reread;
    // Reads straight from the structure in memory, with no file in between.
    ASSERT_EQ(reread.ReadFields(saved, root), 1);
    // The saver has to turn the corners back into offsets. If it wrote area coordinates, the
    // reader would add the position again and the third corner would land at (21, 41) instead of
    // (11, 21).
    EXPECT_EQ(reread.points, read.points);
    EXPECT_EQ(reread.GetPosition(), read.GetPosition());
    EXPECT_EQ(reread.linkedTo, CExoText("wp_landing"));
    EXPECT_EQ(reread.isTransition, 1);
    EXPECT_EQ(reread.tag, read.tag);

    CQVSTrigger strayRead;
    // Dropping the two names does not fail the read: the result is still 1 and the links are left
    // empty.
    ASSERT_EQ(strayRead.ReadTemplate(CResName("tw_stray")), 1);
    EXPECT_EQ(strayRead.linkedToModule, CExoText());
    EXPECT_EQ(strayRead.linkedTo, CExoText());
}

} // namespace
