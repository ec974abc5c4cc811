// The trap actions: the walk into reach, the animation, then the roll of
// the trap skill that disarms, recovers, flags or examines the trap of a
// door or placeable, or sets a new one from a trap item; the roll's record
// and the examination message the player receives; and the request that
// refuses to disarm a trap that cannot be disarmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "resources/CResGFF.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/EquipFixture.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"

namespace {

using P = CQVSActionParameter;

// Keeps the sound set entries the server would send to the client, so a test can count them after
// a failed roll.
class TrapClientLink : public ItemClientLink {
public:
    void PlayCreatureSoundSetEntry(ObjectId creature, std::uint8_t entry) override
    {
        sounds.emplace_back(creature, entry);
    }
    std::vector<std::pair<ObjectId, std::uint8_t>> sounds;
};

// The roll record as the player reads it.
struct Roll {
    ObjectId actor = kInvalidObjectId;
    ObjectId target = kInvalidObjectId;
    // The text depends on the action: 1529 for disarming, 1530 for setting, 1531 for recovering,
    // 1532 for examining, and 0 for flagging.
    std::uint32_t text = 0;
    std::int32_t d20 = 0;
    std::int32_t skill = 0;
    std::int32_t dc = 0;
    // Out of combat the roll counts as a 20, so the total is 20 plus the skill and the cases below
    // have fixed results.
    bool took20 = false;
    // 1 is a success, 3 a failure, 4 a trap that needs no roll because of who laid it, and 2 a
    // setting that failed so badly that the trap goes off.
    std::int32_t outcome = 0;
    std::uint32_t skillText = 0;
};

class TrapActionsTest : public EquipFixture {
protected:
    static constexpr std::int32_t kShockRow = 2;
    static constexpr std::int32_t kHardRow = 3;

    void SetUp() override
    {
        EquipFixture::SetUp();
        // Replaces the link of the base fixture before the creature is made, so its sounds reach
        // the recorder.
        SetServerClientLink(&m_trapLink);
        DataTools::GffStruct kit;
        kit.fields = {DataTools::GffField::Int32("BaseItem", kGrenade), DataTools::GffField::Text("Tag", "shock_kit")};
        WriteTemplate("tr_shock_kit", kit);
        Hero();
        // Making the creature can send messages of its own; they are dropped so that the tests
        // count only what the actions send.
        m_client.received.clear();
    }

    void AddRules(DataTools::RuleTableSet& set) override
    {
        EquipFixture::AddRules(set);
        // SetDC is what the roll for setting must meet. The two modifiers are added to the
        // setter's total: 27 gives a detect difficulty of 5 + 27 = 32 and a disarm difficulty of 3
        // + 27 = 30. ResRef names the kit that recovery hands back.
        DataTools::SetCells(set.tables["traps"].table, kShockRow,
                            {{"Label", "shock"},
                             {"ResRef", "tr_shock_kit"},
                             {"SetDC", "15"},
                             {"DetectDCMod", "5"},
                             {"DisarmDCMod", "3"},
                             {"TrapScript", "tr_shock"},
                             {"TrapName", "4100"}});
        // Trap triggers of a metre's radius, reached from their edge.
        DataTools::SetCells(set.tables["ranges"].table, 17, {{"PrimaryRange", "1.0"}});
        // At 40, a creature without ranks is at least 20 short even with a 20 on the die. This row
        // has no kit template.
        DataTools::SetCells(set.tables["traps"].table, kHardRow,
                            {{"Label", "plasma"}, {"SetDC", "40"}, {"TrapScript", "tr_plasma"}});
    }

    // A fresh case of a table: the rank, no events, traps or sounds yet.
    void NextCase(std::int8_t rank)
    {
        SetRank(rank);
        ClearEvents();
        // Objects of earlier cases stay in the world, but they leave the list, so a case can test
        // whether its own trap was removed by asking if the list is empty.
        m_area->GetTrappedObjects().clear();
        m_trapLink.sounds.clear();
    }

    // Has to return void, since a failing ASSERT leaves the function with a plain return.
    void SetRank(std::int8_t rank)
    {
        // Makes room so that index 1, the trap skill, exists.
        Stats().SkillRanks.resize(8);
        Stats().SkillRanks[1] = rank;
        // The rank read through the statistics must equal the one written. If an ability or effect
        // added to it, the totals worked out in the case tables would be wrong.
        ASSERT_EQ(Stats().GetSkillRank(1, nullptr, 0), rank);
    }

    // Makes an object with a live trap and lists it in the area, as the actions expect to find it.
    // The kind of object decides which fields hold the flag and the difficulty, so tests that
    // change them later must use the same ones.
    template <typename T>
    T& Trapped(float x, std::uint8_t disarmDC)
    {
        T& object = Make<T>(x);
        if constexpr (std::is_same_v<T, CQVSTrigger>) {
            // A trigger's trap is live by its own flag, its difficulty the
            // modifier it was given.
            object.isTrap = 1;
            object.disarmDCMod = disarmDC;
        } else {
            object.trap.trapFlag = 1;
            object.trap.disarmDC = disarmDC;
        }
        object.trap.trapType = kShockRow;
        m_area->GetTrappedObjects().push_back(object.GetId());
        return object;
    }

    // A carried trap item of the "Traps" row.
    CQVSItem* Mine(std::int32_t row, std::int32_t stack)
    {
        CQVSItem* const mine = Carried(kGrenade, stack);
        CQVItemPropertyEntry use = UseProperty(1);
        // The subtype of the use property names the row of the "Traps" table, and so the
        // difficulty, script and name of the trap the item sets.
        use.subtype = static_cast<std::uint16_t>(row);
        mine->useProperties.push_back(use);
        return mine;
    }

    // The actions on an existing trap take a single parameter, the object that carries it.
    static std::unique_ptr<CQVSQueuedAction> On(std::int32_t type, const CQVSObject& trap)
    {
        return Entry(type, ActionParameters(P::Object(trap.GetId())));
    }

    // Parameter order matters: item, target, then the point as three floats. With a target the
    // tests pass a zero point; with no target the point says where the trap goes.
    std::unique_ptr<CQVSQueuedAction> SetTrap(const CQVSItem& item, ObjectId target, const Vector& point)
    {
        return Entry(kActionSetTrap, ActionParameters(P::Object(item.GetId()), P::Object(target), P::Float(point.x),
                                                      P::Float(point.y), P::Float(point.z)));
    }

    std::int32_t Run(CQVSQueuedAction& entry)
    {
        // Calls the handler straight from the table, past the creature's queue, so a test decides
        // when the action runs. What the handler queues stays in the queue for inspection.
        return GetActionHandlerTable().Get(entry.type).handler(Hero(), entry);
    }

    // Runs the action twice in reach: the animation (when given, that one)
    // is queued, then the roll is made. The queue the first run left is
    // dropped.
    std::int32_t RunToRoll(CQVSQueuedAction& entry, std::int32_t animation = 0)
    {
        // The same entry is run twice. trapActionPhase on the creature carries the state between
        // the runs: at 0 the first run queues the animation and sets it to 1, and at 1 the second
        // run rolls.
        EXPECT_EQ(Run(entry), kActionDone);
        EXPECT_EQ(Hero().trapActionPhase, 1);
        if (animation != 0) {
            // Passing 0 skips this check, for tests about the roll alone.
            EXPECT_EQ(QueuedAnimation(), animation);
        }
        Hero().RemoveAllActions();
        // Removes the progress message of the first run, so what is left to read comes from the
        // roll.
        m_client.received.clear();
        return Run(entry);
    }

    // Gives type and group of the queued actions in order. The group shows that the steps queued
    // for one action belong together.
    std::vector<std::pair<std::int32_t, std::uint16_t>> Queue() const
    {
        std::vector<std::pair<std::int32_t, std::uint16_t>> queue;
        for (const CQVSQueuedAction& entry : m_hero->GetActionQueue()) {
            queue.emplace_back(entry.type, entry.groupId);
        }
        return queue;
    }

    std::vector<Roll> Rolls()
    {
        std::vector<Roll> rolls;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            // The same major number carries other feedback too, so messages that are not skill
            // checks are passed over.
            if (message.minor != CQVSMessage::kFeedbackSkillCheck) {
                continue;
            }
            // The reads follow the layout of the message field by field. One read of the wrong
            // width would shift all those after it, so this has to change together with the
            // writer.
            BodyReader body(message);
            Roll roll;
            roll.actor = static_cast<ObjectId>(body->ReadUInt64());
            roll.target = static_cast<ObjectId>(body->ReadUInt64());
            roll.text = body->ReadUInt32(32);
            roll.d20 = body->ReadUInt8(8);
            // Read as signed, unlike the die and the difficulty, because a skill can be below
            // zero.
            roll.skill = body->ReadInt8(8);
            roll.dc = body->ReadUInt8(8);
            roll.took20 = body->ReadBool() != 0;
            roll.outcome = body->ReadUInt8(8);
            roll.skillText = body->ReadUInt32(32);
            rolls.push_back(roll);
        }
        return rolls;
    }

    Roll OnlyRoll()
    {
        const std::vector<Roll> rolls = Rolls();
        EXPECT_EQ(rolls.size(), 1u);
        // EXPECT does not stop the test, so an empty list gives a default record instead of a
        // front() that does not exist.
        return rolls.empty() ? Roll{} : rolls.front();
    }

    // Messages carry client ids while script events carry server ids, so message fields are
    // compared through this and events are not.
    static ObjectId ClientId(const CQVSObject& object) { return ServerToClientObjectId(object.GetId()); }

    // Builds the expected event with the creature as its sender. Type 24 reports a trap disarmed
    // or recovered, 26 a door or placeable trap going off, and 12 a trigger going off with the
    // creature as object0. An int0 of 1 goes with a trap that its own setter set off.
    PostedEvent Event(const CQVSObject& target, std::uint16_t type, ObjectId object0 = kInvalidObjectId,
                      std::int32_t int0 = 0) const
    {
        return {m_hero->GetId(), target.GetId(), type, object0, kInvalidObjectId, int0};
    }

    // The script events queued for the object.
    std::vector<PostedEvent> EventsFor(const CQVSObject& target) const
    {
        std::vector<PostedEvent> posted;
        for (const PostedEvent& event : ScriptEvents()) {
            if (event.target == target.GetId()) {
                posted.push_back(event);
            }
        }
        return posted;
    }

    const std::vector<ObjectId>& TrappedList() const { return m_area->GetTrappedObjects(); }

    TrapClientLink m_trapLink;
};

TEST_F(TrapActionsTest, EveryTrapActionRunsOnCreaturesOnly)
{
    // Relies on the trap action constants being consecutive, with disarming first and setting
    // last.
    for (std::int32_t type = kActionDisarmTrap; type <= kActionSetTrap; ++type) {
        const CQVSActionHandlerTable::Entry& entry = GetActionHandlerTable().Get(type);
        EXPECT_EQ(entry.actors, CQVSActionHandlerTable::Actors::kCreatures) << type;
        EXPECT_NE(entry.handler, nullptr) << type;
    }
}

TEST_F(TrapActionsTest, WalksIntoReachThenTurnsAndAnimatesBeforeTheRoll)
{
    CQVSPlaceable& crate = Trapped<CQVSPlaceable>(20.0f, 10);
    auto disarm = On(kActionDisarmTrap, crate);
    // At 20 m the creature is out of reach, so the handler queues the walk, the turn and the
    // action itself again. The phase stays 0 because nothing has been animated yet.
    EXPECT_EQ(Run(*disarm), kActionDone);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::int32_t, std::uint16_t>>{
                           {kActionMoveToPoint, 7}, {kActionFaceObject, 7}, {kActionDisarmTrap, 7}}));
    EXPECT_EQ(Hero().trapActionPhase, 0);

    Hero().RemoveAllActions();
    // One metre from the crate. The same entry now turns and animates, and queues itself once more
    // for the roll.
    Hero().SetPosition(Vector{19.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(Run(*disarm), kActionDone);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::int32_t, std::uint16_t>>{
                           {kActionFaceObject, 7}, {kActionPlayAnimation, 7}, {kActionDisarmTrap, 7}}));
    EXPECT_EQ(QueuedAnimation(), 10135);
    EXPECT_EQ(Hero().trapActionPhase, 1);
    const auto progress = m_client.Take(CQVSMessage::kMajorActionProgress);
    // One progress message, sent as the animation starts; its first flag is true for a start and
    // false for an end, as the failure test below shows.
    ASSERT_EQ(progress.size(), 1u);
    BodyReader body(progress.front());
    EXPECT_TRUE(body->ReadBool());
    EXPECT_EQ(body->ReadUInt32(32), 4500u);
    EXPECT_EQ(body->ReadUInt8(8), 3);

    // Each action has its own animation on a door.
    const std::pair<std::int32_t, std::int32_t> doorAnimations[] = {
        {kActionDisarmTrap, 10134}, {kActionRecoverTrap, 10060}, {kActionFlagTrap, 10060},
        {kActionExamineTrap, 10060}};
    CQVSDoor& door = Trapped<CQVSDoor>(1.5f, 10);
    Hero().SetPosition(Vector{1.0f, 0.0f, 0.0f}, 0, 1);
    for (const auto& [type, animation] : doorAnimations) {
        Hero().RemoveAllActions();
        // Without this reset the next action would find phase 1 and roll instead of animating.
        Hero().trapActionPhase = 0;
        auto entry = On(type, door);
        EXPECT_EQ(Run(*entry), kActionDone);
        EXPECT_EQ(QueuedAnimation(), animation) << type;
    }
}

TEST_F(TrapActionsTest, AMissingTrapOrABadEntryFailsAndEndsThePhase)
{
    Hero().trapActionPhase = 1;
    // An id that belongs to no object. The phase is put to 1 beforehand, as if the trap had
    // vanished during the animation.
    auto missing = Entry(kActionDisarmTrap, ActionParameters(P::Object(0x7F0000AA)));
    EXPECT_EQ(Run(*missing), kActionFailed);
    EXPECT_EQ(Hero().trapActionPhase, 0);
    const auto progress = m_client.Take(CQVSMessage::kMajorActionProgress);
    ASSERT_EQ(progress.size(), 1u);
    BodyReader body(progress.front());
    // The failure also tells the client to end the progress display; otherwise the one begun with
    // the animation would stay up.
    EXPECT_FALSE(body->ReadBool());

    Hero().trapActionPhase = 1;
    // An integer where the handler expects an object id must fail in the same way and not leave
    // the phase at 1.
    auto wrongType = Entry(kActionExamineTrap, ActionParameters(P::Int(3)));
    EXPECT_EQ(Run(*wrongType), kActionFailed);
    EXPECT_EQ(Hero().trapActionPhase, 0);
}

TEST_F(TrapActionsTest, DisarmingADoorOrPlaceableTrap)
{
    struct Case {
        const char* name;
        std::int8_t rank;
        std::uint8_t disarmDC;
        // The difficulty as the record reports it, which differs from disarmDC when that is 0.
        std::int32_t dc;
        std::int32_t outcome;
        bool disarmed;
        bool goesOff;
    };
    // Totals are 20 plus the rank. 5 + 20 = 25 meets 25, so equality succeeds. 0 + 20 misses 35 by
    // 15, more than 10, and the trap goes off. 30 + 20 = 50 would beat 36, but above 35 the
    // attempt fails whatever the total, and without setting the trap off.
    const Case cases[] = {
        {"rank 5 beats 25 taking 20", 5, 25, 25, 1, true, false},
        {"rank 0 falls short of 35 by more than 10", 0, 35, 35, 3, false, true},
        {"above 35 cannot be beaten", 30, 36, 36, 3, false, false},
        {"no difficulty counts as 1", 0, 0, 1, 1, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NextCase(test.rank);
        CQVSDoor& door = Trapped<CQVSDoor>(1.5f, test.disarmDC);
        auto disarm = On(kActionDisarmTrap, door);
        EXPECT_EQ(RunToRoll(*disarm), kActionDone);
        EXPECT_EQ(Hero().trapActionPhase, 0);

        const Roll roll = OnlyRoll();
        EXPECT_EQ(roll.actor, ClientId(Hero()));
        EXPECT_EQ(roll.target, ClientId(door));
        EXPECT_EQ(roll.text, 1529u);
        EXPECT_EQ(roll.d20, 20);
        EXPECT_EQ(roll.skill, test.rank);
        EXPECT_EQ(roll.dc, test.dc);
        EXPECT_TRUE(roll.took20);
        EXPECT_EQ(roll.outcome, test.outcome);
        EXPECT_EQ(roll.skillText, 324u);

        std::vector<PostedEvent> expected;
        if (test.disarmed) {
            expected.push_back(Event(door, 24));
        }
        if (test.goesOff) {
            expected.push_back(Event(door, 26));
        }
        EXPECT_EQ(EventsFor(door), expected);
        // A disarmed trap leaves the area's list; a failed attempt keeps it there even when the
        // trap goes off.
        EXPECT_EQ(TrappedList().empty(), test.disarmed);
        // A failure plays one sound of the creature, a success none.
        EXPECT_EQ(m_trapLink.sounds.size(), test.disarmed ? 0u : 1u);
    }
}

TEST_F(TrapActionsTest, TrapTriggersAreDisarmedRecoveredAndFlaggedUnlessTheyAreOwn)
{
    // Who laid the trigger: nobody known, the acting creature, a creature of the player's side, or
    // one that is not. The first leaves creatorId as it was made.
    enum class Layer { kNone, kHero, kAlly, kStranger };
    struct Case {
        const char* name;
        std::int32_t type;
        Layer layer;
        std::int8_t rank;
        std::uint8_t disarmDC;
        std::int32_t dc;
        std::int32_t outcome;
        bool ends;
        bool goesOff;
        bool flagged;
    };
    // Disarming, recovering and flagging a trigger play their own animations.
    constexpr std::int32_t kTriggerAnimations[] = {10132, 10141, 10059};
    // Rank 0 gives a total of 20. Against the stranger's 30 that is exactly 10 short, so the
    // disarming fails but the trap does not go off; against 35 it does. Flagging is 5 easier, so
    // 30 becomes 25 and still fails. Traps that need no roll report difficulty 0 and outcome 4. An
    // ally's trap is free to recover but not to flag.
    const Case cases[] = {
        {"rank 5 disarms DC 25 taking 20", kActionDisarmTrap, Layer::kNone, 5, 25, 25, 1, true, false, false},
        {"rank 0 falls short of 35 and sets it off", kActionDisarmTrap, Layer::kNone, 0, 35, 35, 3, false, true,
         false},
        {"a trap of the player's side is recovered without a roll", kActionRecoverTrap, Layer::kAlly, 0, 30, 0, 4,
         true, false, false},
        {"the creature's own trap is disarmed whatever its difficulty", kActionDisarmTrap, Layer::kHero, 0, 40, 0,
         4, true, false, false},
        {"a stranger's trap takes a roll", kActionDisarmTrap, Layer::kStranger, 0, 30, 30, 3, false, false, false},
        {"flagging an ally's trap takes a roll", kActionFlagTrap, Layer::kAlly, 0, 30, 25, 3, false, false, false},
        {"flagging the creature's own trap needs none", kActionFlagTrap, Layer::kHero, 0, 30, 0, 4, false, false,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NextCase(test.rank);
        // Counted for each case, because a kit recovered in an earlier one is still carried.
        const std::int32_t carried = Hero().GetItemRepository(1).GetCount();
        CQVSTrigger& mine = Trapped<CQVSTrigger>(1.5f, test.disarmDC);
        if (test.layer == Layer::kHero) {
            mine.creatorId = Hero().GetId();
        } else if (test.layer != Layer::kNone) {
            CQVSCreature& layer = Make<CQVSCreature>(30.0f);
            // The IsPC flag alone makes the difference here between an ally and a stranger.
            layer.GetStatistics().IsPC = test.layer == Layer::kAlly ? 1 : 0;
            mine.creatorId = layer.GetId();
        }
        auto entry = On(test.type, mine);
        // The animations are indexed by the distance from the disarm action, so their order must
        // follow that of the action constants.
        EXPECT_EQ(RunToRoll(*entry, kTriggerAnimations[test.type - kActionDisarmTrap]), kActionDone);

        const Roll roll = OnlyRoll();
        EXPECT_EQ(roll.dc, test.dc);
        EXPECT_EQ(roll.outcome, test.outcome);
        // The record says 20 was taken even where no roll was needed.
        EXPECT_TRUE(roll.took20);
        std::vector<PostedEvent> expected;
        if (test.ends) {
            expected.push_back(Event(mine, 24));
        }
        if (test.goesOff) {
            // A trigger goes off by event 12 with the creature that set it off as object0, where a
            // door or placeable gets event 26 without one.
            expected.push_back(Event(mine, 12, Hero().GetId()));
        }
        EXPECT_EQ(EventsFor(mine), expected);
        // A disarmed or recovered trigger fades fast and is destroyed.
        const std::vector<std::uint32_t> kinds = EventKindsFor(mine.GetId());
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kEventDestroyObject), test.ends ? 1 : 0);
        if (test.ends) {
            EXPECT_EQ(mine.GetFadeDelay(), 2);
        }
        EXPECT_EQ(TrappedList().empty(), test.ends);
        EXPECT_EQ(mine.trap.trapFlagged, test.flagged ? 1 : 0);
        const bool recovered = test.ends && test.type == kActionRecoverTrap;
        EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), carried + (recovered ? 1 : 0));
    }
}

TEST_F(TrapActionsTest, RecoveringAPlaceableTrapGivesItsKit)
{
    // Recovery is 10 harder than disarming: 20 becomes 30, which 10 + 20 just meets.
    SetRank(10);
    CQVSPlaceable& crate = Trapped<CQVSPlaceable>(1.5f, 20);
    auto recover = On(kActionRecoverTrap, crate);
    EXPECT_EQ(RunToRoll(*recover), kActionDone);
    Roll roll = OnlyRoll();
    EXPECT_EQ(roll.text, 1531u);
    EXPECT_EQ(roll.dc, 30);
    EXPECT_EQ(roll.outcome, 1);
    EXPECT_EQ(EventsFor(crate), (std::vector<PostedEvent>{Event(crate, 24)}));
    EXPECT_TRUE(TrappedList().empty());
    const CQVItemRepository& carried = Hero().GetItemRepository(1);
    ASSERT_EQ(carried.GetCount(), 1);
    CQVSItem* const kit = carried.GetItemAt(0);
    EXPECT_EQ(kit->baseItem, kGrenade);
    EXPECT_EQ(kit->possessor, Hero().GetId());
    // A trap whose row names no kit is recovered all the same.
    crate.trap.trapType = 0;
    crate.trap.trapFlag = 1;
    ClearEvents();
    EXPECT_EQ(RunToRoll(*recover), kActionDone);
    EXPECT_EQ(OnlyRoll().outcome, 1);
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 1);

    // Missing by more than 5 sets it off.
    SetRank(0);
    ClearEvents();
    // 0 + 20 against 30 misses by 10. For a disarming that margin is still harmless, but recovery
    // allows no more than 5.
    EXPECT_EQ(RunToRoll(*recover), kActionDone);
    roll = OnlyRoll();
    EXPECT_EQ(roll.outcome, 3);
    EXPECT_EQ(EventsFor(crate), (std::vector<PostedEvent>{Event(crate, 26)}));
}

TEST_F(TrapActionsTest, FlaggingShowsTheTrapToEveryone)
{
    SetRank(0);
    CQVSDoor& door = Trapped<CQVSDoor>(1.5f, 25);
    auto flag = On(kActionFlagTrap, door);
    EXPECT_EQ(RunToRoll(*flag), kActionDone);
    Roll roll = OnlyRoll();
    EXPECT_EQ(roll.text, 0u);
    // 25 - 5 = 20, which a creature without ranks just meets by taking 20.
    EXPECT_EQ(roll.dc, 20);
    EXPECT_EQ(roll.outcome, 1);
    EXPECT_EQ(roll.target, ServerToClientObjectId(kInvalidObjectId)) << "only disarming and recovery name the trap";
    EXPECT_EQ(door.trap.trapFlagged, 1);

    // A failure changes nothing; an object without a trap has DC 0.
    door.trap.trapFlagged = 0;
    door.trap.disarmDC = 30;
    // The entry can be used again because the roll put the phase back to 0. The difficulty is now
    // 30 - 5 = 25, and 20 is not enough.
    EXPECT_EQ(RunToRoll(*flag), kActionDone);
    EXPECT_EQ(OnlyRoll().outcome, 3);
    EXPECT_EQ(door.trap.trapFlagged, 0);
    CQVSCreature& bystander = Make<CQVSCreature>(1.5f);
    auto flagCreature = On(kActionFlagTrap, bystander);
    EXPECT_EQ(RunToRoll(*flagCreature), kActionDone);
    roll = OnlyRoll();
    // A creature carries no trap record, so the difficulty is 0. The attempt must still not count
    // as a success, although 20 is above 0.
    EXPECT_EQ(roll.dc, 0);
    EXPECT_NE(roll.outcome, 1);
    // Neither a success nor a failure of flagging runs a script.
    EXPECT_TRUE(ScriptEvents().empty());
}

TEST_F(TrapActionsTest, ExaminingADoorTrapGradesItsDifficulty)
{
    SetRank(3);
    CQVSDoor& door = Trapped<CQVSDoor>(1.5f, 7);
    auto examine = On(kActionExamineTrap, door);
    EXPECT_EQ(RunToRoll(*examine), kActionDone);
    const Roll roll = OnlyRoll();
    EXPECT_EQ(roll.text, 1532u);
    EXPECT_EQ(roll.dc, 1) << "a disarm difficulty below 8 is beaten by any total above 0";
    EXPECT_EQ(roll.outcome, 1);
    const auto popups = m_client.Take(CQVSMessage::kMajorGuiInfoPopup);
    // The examination opens one popup with the object, a flag, the trap's row and its grade. Grade
    // 0 follows from a difficulty of 7 against rank 3.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front().minor, CQVSMessage::kGuiInfoTrap);
    BodyReader body(popups.front());
    EXPECT_EQ(static_cast<ObjectId>(body->ReadUInt64()), ClientId(door));
    EXPECT_TRUE(body->ReadBool());
    EXPECT_EQ(body->ReadUInt8(8), kShockRow);
    EXPECT_EQ(body->ReadUInt8(8), 0);

    struct Grade {
        std::int32_t rank;
        std::int32_t dc;
        std::int32_t disarmable;
        std::uint8_t grade;
    };
    // The grade follows the gap between difficulty and rank: up to 5 gives 0 (8 - 3), up to 10
    // gives 1, up to 15 gives 2, up to 20 gives 3 and 21 gives 4. Two cases skip the gap: a
    // difficulty of 36 is graded 4 although rank 30 is close, and so is a trap that cannot be
    // disarmed.
    const Grade grades[] = {{3, 8, 1, 0},  {3, 9, 1, 1},  {3, 13, 1, 1}, {3, 18, 1, 2},
                            {3, 23, 1, 3}, {3, 24, 1, 4}, {30, 36, 1, 4}, {30, 10, 0, 4}};
    for (const Grade& grade : grades) {
        EXPECT_EQ(CQVSCreature::GetTrapDifficultyGrade(grade.rank, grade.dc, grade.disarmable), grade.grade)
            << grade.rank << " against " << grade.dc;
    }
}

TEST_F(TrapActionsTest, SettingATrapOnAPlaceable)
{
    SetRank(5);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(1.5f);
    CQVSItem* const mine = Mine(kShockRow, 2);
    auto set = SetTrap(*mine, crate.GetId(), Vector{});
    // Both runs are made by hand, not with RunToRoll, so that the queue can be read between them.
    // At this distance there is neither a walk nor a turn in it.
    EXPECT_EQ(Run(*set), kActionDone);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::int32_t, std::uint16_t>>{{kActionPlayAnimation, 7},
                                                                            {kActionSetTrap, 7}}));
    EXPECT_EQ(QueuedAnimation(), 10060);
    Hero().RemoveAllActions();
    m_client.received.clear();
    EXPECT_EQ(Run(*set), kActionDone);

    const Roll roll = OnlyRoll();
    EXPECT_EQ(roll.text, 1530u);
    EXPECT_EQ(roll.skill, 7) << "five base ranks add 2";
    EXPECT_EQ(roll.dc, 15);
    EXPECT_EQ(roll.outcome, 1);
    EXPECT_EQ(crate.trap.trapFlag, 1);
    EXPECT_EQ(crate.trap.trapType, kShockRow);
    // The total is 20 + 7 = 27, and it is added to both modifiers of the row, so a better setter
    // leaves a trap that is harder to find and to disarm.
    EXPECT_EQ(crate.trap.trapDetectDC, 5 + 27);
    EXPECT_EQ(crate.trap.disarmDC, 3 + 27);
    EXPECT_EQ(crate.trap.trapScript, CExoText("tr_shock"));
    EXPECT_EQ(crate.trap.trapOneShot, 1);
    EXPECT_EQ(TrappedList(), (std::vector<ObjectId>{crate.GetId()}));
    // One item of the stack is used up.
    EXPECT_EQ(mine->stackSize, 1);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorVoiceChat).size(), 1u);
    EXPECT_EQ(Hero().trapActionPhase, 0);
}

TEST_F(TrapActionsTest, AGroundTrapBecomesATrapTriggerOfTheSetterUntilTheAreaHoldsFifteen)
{
    SetRank(5);
    CQVSItem* const kit = Mine(kShockRow, 3);
    const Vector point{2.0f, 0.0f, 0.0f};
    auto set = SetTrap(*kit, kInvalidObjectId, point);
    // A trap on the ground has its own animation, 10140, where the placeable above used 10060.
    EXPECT_EQ(RunToRoll(*set, 10140), kActionDone);
    EXPECT_EQ(OnlyRoll().outcome, 1);

    ASSERT_EQ(TrappedList().size(), 1u);
    CQVSObject* const laid = m_server->FindServerObject(TrappedList().front());
    ASSERT_NE(laid, nullptr);
    CQVSTrigger* const mine = laid->AsServerTrigger();
    ASSERT_NE(mine, nullptr);
    // The action made this trigger and not Make, so it has to be added to the fixture's objects by
    // hand.
    m_objects.emplace_back(mine);
    EXPECT_EQ(mine->LookUpArea(), m_area.get());
    EXPECT_EQ(mine->GetPosition().x, 2.0f);
    EXPECT_EQ(mine->isTrap, 1);
    EXPECT_EQ(mine->creatorId, Hero().GetId());
    // This mark, and not creatorId, decides whether the trap counts towards the area's limit, as
    // the end of the test shows.
    EXPECT_EQ(mine->setByPlayerParty, 1);
    EXPECT_EQ(mine->faction, static_cast<std::uint32_t>(Hero().GetFactionId()));
    EXPECT_EQ(mine->trap.trapType, kShockRow);
    EXPECT_EQ(mine->trap.trapScript, CExoText("tr_shock"));
    EXPECT_EQ(mine->trap.trapDetectable, 1);
    EXPECT_EQ(mine->trap.trapDisarmable, 1);
    EXPECT_EQ(mine->trap.trapOneShot, 1);
    // On a trigger the results go to the modifier fields, not to trapDetectDC and disarmDC as on a
    // placeable.
    EXPECT_EQ(mine->detectDCMod, 5 + 27);
    EXPECT_EQ(mine->disarmDCMod, 3 + 27);
    EXPECT_EQ(mine->name.GetStringRef(), 4100u);
    // Besides the list of traps, the trigger must be among the area's regions.
    const std::vector<ObjectId>& regions = m_area->GetRegionObjects();
    EXPECT_NE(std::find(regions.begin(), regions.end(), mine->GetId()), regions.end());
    // A square of 2 m round the trap point.
    ASSERT_EQ(mine->points.size(), 4u);
    EXPECT_EQ(mine->points[0].x, 1.0f);
    EXPECT_EQ(mine->points[0].y, 1.0f);
    EXPECT_EQ(mine->points[2].x, 3.0f);
    EXPECT_EQ(mine->points[2].y, -1.0f);
    EXPECT_EQ(kit->stackSize, 2);
    // Saved and read back, it keeps the difficulties of the setter's roll.
    CResGFF saved;
    CResGFFStruct root;
    ASSERT_TRUE(saved.CreateEmpty(root, "UTT "));
    ASSERT_EQ(mine->SaveToGff(saved, root), 1);
    CQVSTrigger reread;
    // Read into a second trigger, so the values must come from the saved fields and not from
    // memory.
    ASSERT_EQ(reread.ReadFields(saved, root), 1);
    EXPECT_EQ(reread.isTrap, 1);
    EXPECT_EQ(reread.disarmDCMod, 3 + 27);
    EXPECT_EQ(reread.detectDCMod, 5 + 27);
    EXPECT_EQ(reread.creatorId, Hero().GetId());

    // Fifteen traps the party laid fill the area: a sixteenth is refused.
    for (int laidMore = 1; laidMore < 15; ++laidMore) {
        CQVSTrigger& more = Trapped<CQVSTrigger>(5.0f, 10);
        more.setByPlayerParty = 1;
    }
    // Goes straight to the second run. The limit must hold there too, since the area could have
    // filled up during the animation, and the refusal has to reset the phase.
    Hero().trapActionPhase = 1;
    EXPECT_EQ(Run(*set), kActionFailed);
    EXPECT_EQ(Hero().trapActionPhase, 0);
    EXPECT_EQ(TrappedList().size(), 15u);
    // The request checks the same limit, so the action is not even queued. For setting, the first
    // argument is the item and the target comes third.
    EXPECT_EQ(Hero().RequestTrapAction(kit->GetId(), kActionSetTrap, kInvalidObjectId, point), 0);
    // Traps others laid do not count.
    mine->setByPlayerParty = 0;
    // The list still holds 15 traps, but 14 of them are the party's, so there is room again.
    EXPECT_EQ(m_area->CanPlaceMoreTraps(), 1);
}

TEST_F(TrapActionsTest, ASetTrapFailingBadlyInCombatGoesOffAtOnce)
{
    SetRank(0);
    CQVSDoor& door = Make<CQVSDoor>(1.5f);
    CQVSItem* const mine = Mine(kHardRow, 3);
    // Whatever the d20, no ranks stay more than 10 short of 40.
    auto set = SetTrap(*mine, door.GetId(), Vector{});
    EXPECT_EQ(Run(*set), kActionDone);
    Hero().RemoveAllActions();
    m_client.received.clear();
    // Set between the two runs, before the roll. In combat the creature cannot take 20, so the die
    // is random and the test depends on a difficulty no throw can come near.
    Hero().inCombat = 1;
    EXPECT_EQ(Run(*set), kActionDone);
    const Roll roll = OnlyRoll();
    EXPECT_FALSE(roll.took20);
    EXPECT_EQ(roll.outcome, 2);
    // The trap is placed first and then goes off, so the door ends up with a live trap despite the
    // failure.
    EXPECT_EQ(door.trap.trapFlag, 1) << "a bad miss sets the trap too";
    EXPECT_EQ(EventsFor(door), (std::vector<PostedEvent>{Event(door, 26, kInvalidObjectId, 1)}));
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorVoiceChat).size(), 1u);

    // A trigger aimed at becomes a trap and goes off on the setter; the
    // trap set lies on its point.
    CQVSTrigger& plate = Make<CQVSTrigger>(1.5f);
    // The door's trap was listed by the first half of the test and would spoil the count below.
    m_area->GetTrappedObjects().clear();
    ClearEvents();
    // The creature is still in combat. The point passed is zero, so the position of 1.5 checked at
    // the end has to come from the trigger aimed at.
    auto onPlate = SetTrap(*mine, plate.GetId(), Vector{});
    EXPECT_EQ(RunToRoll(*onPlate, 10140), kActionDone);
    EXPECT_EQ(OnlyRoll().outcome, 2);
    EXPECT_EQ(plate.isTrap, 1);
    EXPECT_EQ(EventsFor(plate), (std::vector<PostedEvent>{Event(plate, 12, Hero().GetId(), 1)}));
    ASSERT_EQ(TrappedList().size(), 1u);
    CQVSObject* const laid = m_server->FindServerObject(TrappedList().front());
    ASSERT_NE(laid, nullptr);
    // Added by hand for the same reason as in the ground trap test.
    m_objects.emplace_back(laid);
    ASSERT_NE(laid->AsServerTrigger(), nullptr);
    EXPECT_EQ(laid->GetPosition().x, 1.5f);
}

TEST_F(TrapActionsTest, SettingFailsWithoutAPlaceOrAnItem)
{
    CQVSItem* const mine = Carried(kGrenade, 1);
    Hero().trapActionPhase = 1;
    // No target and a point of zero together mean that there is no place, and the action fails at
    // once.
    auto nowhere = SetTrap(*mine, kInvalidObjectId, Vector{});
    EXPECT_EQ(Run(*nowhere), kActionFailed);
    EXPECT_EQ(Hero().trapActionPhase, 0);
    // Here the point is good but the item id belongs to nothing.
    auto noItem = Entry(kActionSetTrap, ActionParameters(P::Object(0x7F0000AA), P::Object(kInvalidObjectId),
                                                         P::Float(3.0f), P::Float(0.0f), P::Float(0.0f)));
    EXPECT_EQ(Run(*noItem), kActionFailed);
}

TEST_F(TrapActionsTest, AGroundTrapIsSetFromAMetreAway)
{
    CQVSItem* const mine = Carried(kGrenade, 1);
    auto far = SetTrap(*mine, kInvalidObjectId, Vector{5.0f, 0.0f, 0.0f});
    EXPECT_EQ(Run(*far), kActionDone);
    // The walk ends with a turn towards a point, since there is no object to face.
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::int32_t, std::uint16_t>>{
                           {kActionMoveToPoint, 7}, {kActionFacePoint, 7}, {kActionSetTrap, 7}}));
    float x = 0.0f;
    ASSERT_TRUE(Hero().GetActionQueue().front().GetFloat(0, x));
    // The goal of the walk is one metre short of the trap, 5 - 1 = 4, so the creature does not
    // stand on it.
    EXPECT_FLOAT_EQ(x, 4.0f);
    Hero().RemoveAllActions();
    // From 1.4 m of the stand point the creature sets it where it stands.
    auto near = SetTrap(*mine, kInvalidObjectId, Vector{3.4f, 0.0f, 0.0f});
    EXPECT_EQ(Run(*near), kActionDone);
    EXPECT_EQ(QueuedAnimation(), 10140);
}

TEST_F(TrapActionsTest, AnUndisarmableTrapRefusesDisarmingAndRecovery)
{
    SetRank(4);
    CQVSDoor& door = Trapped<CQVSDoor>(1.5f, 10);
    door.trap.trapDisarmable = 0;
    // RequestTrapAction returns 0 for a refusal and 1 when the action is accepted. Examining is
    // still allowed, as it leaves the trap in place.
    EXPECT_EQ(Hero().RequestTrapAction(door.GetId(), kActionDisarmTrap, kInvalidObjectId, Vector{}), 0);
    EXPECT_EQ(Hero().RequestTrapAction(door.GetId(), kActionRecoverTrap, kInvalidObjectId, Vector{}), 0);
    EXPECT_EQ(Hero().RequestTrapAction(door.GetId(), kActionExamineTrap, kInvalidObjectId, Vector{}), 1);
    door.trap.trapDisarmable = 1;
    EXPECT_EQ(Hero().RequestTrapAction(door.GetId(), kActionDisarmTrap, kInvalidObjectId, Vector{}), 1);
    // A door whose trap is gone is no undisarmable trap.
    door.trap.trapDisarmable = 0;
    // The refusal needs a live trap: with the flag cleared, trapDisarmable no longer matters.
    door.trap.trapFlag = 0;
    EXPECT_EQ(Hero().RequestTrapAction(door.GetId(), kActionRecoverTrap, kInvalidObjectId, Vector{}), 1);

    // A trap trigger's record is read the same way.
    CQVSTrigger& mine = Trapped<CQVSTrigger>(2.5f, 10);
    mine.trap.trapDisarmable = 0;
    EXPECT_EQ(Hero().RequestTrapAction(mine.GetId(), kActionDisarmTrap, kInvalidObjectId, Vector{}), 0);
    mine.trap.trapDisarmable = 1;
    EXPECT_EQ(Hero().RequestTrapAction(mine.GetId(), kActionDisarmTrap, kInvalidObjectId, Vector{}), 1);
    // A trigger that is no trap is no undisarmable one.
    mine.trap.trapDisarmable = 0;
    // For a trigger, isTrap takes the part that trapFlag has for a door, so clearing it lifts the
    // refusal.
    mine.isTrap = 0;
    EXPECT_EQ(Hero().RequestTrapAction(mine.GetId(), kActionDisarmTrap, kInvalidObjectId, Vector{}), 1);
}

} // namespace
