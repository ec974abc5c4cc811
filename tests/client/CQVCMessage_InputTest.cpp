// The player's commands as the client sends them ('p' 6): the bytes each
// sender writes, the optional fields it leaves out, the talk it holds back
// while a conversation is on its way, and each command read by the
// server's handler into what the player's creature does.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreatureStats.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CNetLayer.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"
#include "support/CapturingServer.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// The id the client senders take for "no object". The item and power senders leave the target out
// when they get it, while the lock sender writes it in full as the tool.
constexpr std::uint32_t kInvalid = 0x7F000000u;

// A client id as the client writes it: 8 bytes.
std::string ClientId(std::uint32_t id)
{
    // The second four bytes are zero in every id these tests expect, so a record that holds one id
    // and nothing else is 3 + 8 = 11 bytes long.
    return U32(id) + U32(0);
}

std::string Record(std::uint8_t minor, const std::string& body)
{
    // The braces choose the constructor that takes a list of characters, so each value becomes one
    // byte, a zero included. An empty body still leaves the three header bytes, which is the whole
    // of the stop command.
    return std::string{'p', static_cast<char>(6), static_cast<char>(minor)} + body;
}

// Joins a client core to a server that only keeps what it receives. A test calls a sender on
// m_message, the bytes leave through the core's transport, and Sent() hands them back for
// comparison. No server rules run here, so the ids in the tests need no objects behind them.
class ClientInputSendersTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.net.Attach(&m_server);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(&m_app);
    }

    void TearDown() override
    {
        // The tests that set a director point the core at a local of their own body. That local is
        // gone by the time TearDown runs, so the pointer is dropped here, before m_app is
        // destroyed.
        Core().inGameGuiDirector = nullptr;
        Core().netLayer.reset();
        m_server.net.Detach();
    }

    // The records the server received since the last call.
    std::vector<std::string> Sent()
    {
        // Records are copied into strings by their byte range, not as C strings, so zero bytes
        // inside ids and numbers survive and a mismatch in length shows up in the comparison.
        std::vector<std::string> records;
        for (const auto& record : m_server.Take()) {
            records.emplace_back(record.begin(), record.end());
        }
        return records;
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }

    // The order of these members matters: m_message is built from m_app, so m_app has to be
    // declared before it, and it is also destroyed after it.
    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
    CapturingServer m_server;
};

TEST_F(ClientInputSendersTest, EachSenderWritesItsFields)
{
    // Captured by reference in the bare item case below, so it has to outlive the table and the
    // loop that runs it.
    const Vector none{};
    struct Case {
        const char* what;
        std::function<bool(CQVCMessage&)> send;
        std::string record;
    };
    // A Bool takes four bytes on the wire, so the whole item use is 8 + 1 + (4 + 1) + (4 + 8) + (4
    // + 12) = 42 bytes after its header. The two point cases sit on either side of the power's
    // limit: 0.002 squared is 0.000004, below 0.00001, and 0.004 squared is 0.000016, above it.
    const std::vector<Case> cases = {
        {"attack", [](CQVCMessage& m) { return m.SendInputAttack(0x80000012u, 0); },
         Record(2, ClientId(0x80000012u) + U16(0))},
        {"door", [](CQVCMessage& m) { return m.SendInputDoor(0x80000013u, 10021); },
         Record(3, ClientId(0x80000013u) + U16(10021))},
        {"skill", [](CQVCMessage& m) { return m.SendInputUseSkill(1, 101, 0x80000014u); },
         Record(7, U8(1) + U8(101) + ClientId(0x80000014u) + F32(0) + F32(0) + F32(0))},
        {"talk", [](CQVCMessage& m) { return m.SendInputTalkTo(0x80000015u); }, Record(8, ClientId(0x80000015u))},
        // Sub-code 255, no target and the point (0, 0, 0): three false Bools
        // and nothing of the optional fields, 21 bytes.
        {"item, bare", [&](CQVCMessage& m) { return m.SendInputUseItem(0x80000016u, 2, 255, kInvalid, none); },
         Record(9, ClientId(0x80000016u) + U8(2) + Bool(false) + Bool(false) + Bool(false))},
        {"item, whole",
         [](CQVCMessage& m) { return m.SendInputUseItem(0x80000016u, 1, 4, 0x80000017u, Vector{1, 2, 3}); },
         Record(9, ClientId(0x80000016u) + U8(1) + Bool(true) + U8(4) + Bool(true) + ClientId(0x80000017u) +
                       Bool(true) + F32(1) + F32(2) + F32(3))},
        {"placeable", [](CQVCMessage& m) { return m.SendInputUsePlaceable(0x80000018u); },
         Record(11, ClientId(0x80000018u))},
        {"lock", [](CQVCMessage& m) { return m.SendInputOpenLock(0x80000019u); },
         Record(12, ClientId(0x80000019u) + ClientId(kInvalid))},
        // A power on a target at a point: bits 0 and 1, the point 0.3 higher.
        {"power",
         [](CQVCMessage& m) { return m.SendInputCastSpell(40, 1, 2, 3, 0x8000001Au, Vector{4, 5, 6}, false); },
         Record(18, U32(40) + U8(1) + U8(2) + U8(3) + U8(3) + ClientId(0x8000001Au) + F32(4) + F32(5) +
                        F32(6.0f + 0.3f))},
        // A point nearer the origin than 1e-5 squared is no point; bit 2
        // goes with the caller's flag.
        {"power, no point",
         [](CQVCMessage& m) { return m.SendInputCastSpell(40, 0, 0, 0, kInvalid, Vector{0.002f, 0, 0}, true); },
         Record(18, U32(40) + U8(0) + U8(0) + U8(0) + U8(4))},
        {"power, a point just far enough",
         [](CQVCMessage& m) { return m.SendInputCastSpell(40, 0, 0, 0, kInvalid, Vector{0.004f, 0, 0}, false); },
         Record(18, U32(40) + U8(0) + U8(0) + U8(0) + U8(2) + F32(0.004f) + F32(0) + F32(0.3f))},
        {"stop", [](CQVCMessage& m) { return m.SendInputStopMoving(); }, Record(33, "")},
        {"transfer", [](CQVCMessage& m) { return m.SendInputTransferItem(0x80000001u, 0x80000002u, 0x80000003u, 7); },
         Record(36, ClientId(0x80000001u) + ClientId(0x80000002u) + ClientId(0x80000003u) + U32(7))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.send(m_message)) << c.what;
        // Comparing with a list of exactly one record also catches a sender that writes twice, and
        // Sent() empties the capture so the next case starts from nothing.
        EXPECT_EQ(Sent(), std::vector<std::string>{c.record}) << c.what;
    }
    // Index 4 is the bare item use, three header bytes and 21 of body. A case put in ahead of it
    // shifts the index and this check with it.
    EXPECT_EQ(cases[4].record.size(), 3u + 21u);
}

TEST_F(ClientInputSendersTest, ATalkWhileAConversationIsPendingIsTakenAsSentAndNotSent)
{
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    director.SetConversationPending(true);
    // The sender answers true although nothing leaves, so a caller can't learn from the result
    // whether the talk went out. Only the empty capture shows it.
    EXPECT_TRUE(m_message.SendInputTalkTo(0x80000015u));
    EXPECT_TRUE(Sent().empty());
    director.SetConversationPending(false);
    EXPECT_TRUE(m_message.SendInputTalkTo(0x80000015u));
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ClientInputSendersTest, WithoutATransportNothingIsSent)
{
    // Only the client's end goes; the server stays attached. One sender with fields and one with
    // an empty body are tried, and both must report the failure through their result.
    Core().netLayer.reset();
    EXPECT_FALSE(m_message.SendInputDoor(0x80000013u, 10021));
    EXPECT_FALSE(m_message.SendInputStopMoving());
}

// A client that keeps the server's answers unread: the major and minor
// of each.
class AnswersKeptClient : public CClientExoApp {
public:
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t flag) override
    {
        // The length is checked before any byte is read: three bytes are needed for major and
        // minor, five for the feedback number behind them. Messages with a nonzero flag are passed
        // over.
        if (flag == 0 && length >= 3) {
            answers.emplace_back(payload[1], payload[2]);
            if (payload[1] == CQVSMessage::kMajorClientSideMessage && length >= 5) {
                // The number is put together low byte first, so the bytes 23 and 0 give 23 | 0 <<
                // 8 = 23. The shift binds tighter than the or, and no further parentheses are
                // needed.
                feedback.push_back(static_cast<std::uint16_t>(payload[3] | payload[4] << 8));
            }
        }
        // Everything is reported as handled, and the base class's handler is not called, so no
        // answer changes the client while a test looks at the server's creature.
        return 1;
    }
    std::vector<std::pair<std::uint8_t, std::uint8_t>> answers;
    std::vector<std::uint16_t> feedback;
};

// The client's commands through the transport into the server's handler,
// on the player's creature.
class ClientInputRoundTripTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        Hero();
        // The client's transport takes the stand-in client's place beside
        // the server's.
        m_app.GetCore()->netLayer = std::make_unique<CNetLayer>();
        m_app.GetCore()->netLayer->Attach(&m_app);
    }

    void TearDown() override
    {
        // The client's transport is attached to m_app, a member of this class, and goes before the
        // base fixture takes down the server's side.
        m_app.GetCore()->netLayer.reset();
        ItemFixture::TearDown();
    }

    // What the client sent, handled by the server as it reads its
    // transport, and the server's answers taken by the client.
    void Deliver()
    {
        // The server goes first because its answers come into being while it handles the commands.
        // With the two calls swapped, the client would find those answers only at the next
        // Deliver().
        m_server->GetNetLayer()->DrainIncoming(true);
        m_app.GetCore()->netLayer->DrainIncoming(true);
    }

    static ObjectId ToClient(const CGameObject& object)
    {
        return CClientExoApp::ServerToClientObjectId(object.GetId());
    }

    // The type and first object of the queue's head, after a fresh start.
    std::pair<std::int32_t, ObjectId> Head()
    {
        // front() on an empty queue is undefined, so an empty queue gets a pair of its own. The
        // type -1 makes a command that queued nothing fail as a plain mismatch.
        if (Hero().GetQueuedActionCount() == 0) {
            return {-1, kInvalidObjectId};
        }
        const CQVSQueuedAction& head = Hero().GetActionQueue().front();
        ObjectId object = kInvalidObjectId;
        // The result is not looked at. object is set beforehand, so the pair holds a defined value
        // whatever the head's first parameter is.
        head.GetObjectId(0, object);
        return {head.type, object};
    }

    AnswersKeptClient m_app;
    CQVCMessage m_message{m_app};
};

TEST_F(ClientInputRoundTripTest, EachCommandReachesThePlayersCreature)
{
    CQVSCreature& hero = Hero();
    CQVSDoor& gate = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    crate.hasInventory = 1;
    CQVSCreature& pilot = Make<CQVSCreature>(4.0f);
    CQVSTrigger& plate = Make<CQVSTrigger>(1.5f);
    plate.isTrap = 1;
    // The ranks are made eight long first, since writing to element 1 of a shorter list would be
    // out of bounds. Indexes 0 to 7 then cover both skills set here.
    hero.GetStatistics().SkillRanks.resize(8);
    hero.GetStatistics().SkillRanks[1] = 2;
    hero.GetStatistics().SetSkillRank(6, 4);
    struct Case {
        const char* what;
        std::function<bool()> send;
        std::pair<std::int32_t, ObjectId> head;
    };
    // The expected ids are the server's own, taken when the table is built, while the lambdas turn
    // them into client ids at the moment of sending. A match therefore shows that the id came
    // through the conversion and back again.
    const std::vector<Case> cases = {
        // The code the client sends for a closed door opens it; the one for
        // an open door uses it, which closes it.
        {"a closed door", [&] { return m_message.SendInputDoor(ToClient(gate), 10021); },
         {kActionOpenDoor, gate.GetId()}},
        {"an open door", [&] { return m_message.SendInputDoor(ToClient(gate), 10022); },
         {kActionUseObject, gate.GetId()}},
        {"a talk", [&] { return m_message.SendInputTalkTo(ToClient(pilot)); },
         {kActionStartConversation, pilot.GetId()}},
        {"the placeable used", [&] { return m_message.SendInputUsePlaceable(ToClient(crate)); },
         {kActionUsePlaceable, crate.GetId()}},
        {"the trap examined", [&] { return m_message.SendInputUseSkill(1, 102, ToClient(plate)); },
         {kActionExamineTrap, plate.GetId()}},
    };
    for (const Case& c : cases) {
        // Without this the head would still be the action of the case before, and a command that
        // queued nothing could be judged by it.
        hero.RemoveAllActions();
        ASSERT_TRUE(c.send()) << c.what;
        Deliver();
        EXPECT_EQ(Head(), c.head) << c.what;
    }

    // A locked gate's lock is worked with no tool of the creature's.
    hero.RemoveAllActions();
    // Set only now, since the door cases above need the same gate unlocked.
    gate.lock.locked = 1;
    ASSERT_TRUE(m_message.SendInputOpenLock(ToClient(gate)));
    Deliver();
    // An assertion and not an expectation, because the lines after it take front() and would have
    // no head to read from an empty queue.
    ASSERT_EQ(Head(), (std::pair<std::int32_t, ObjectId>{kActionOpenLock, gate.GetId()}));
    ObjectId tool = 0;
    ASSERT_TRUE(hero.GetActionQueue().front().GetObjectId(1, tool));
    EXPECT_EQ(tool, kInvalidObjectId);

    // The attack is scheduled in the creature's combat round.
    ASSERT_TRUE(m_message.SendInputAttack(ToClient(pilot), 0));
    Deliver();
    // An attack leaves its mark in the round's own list, so Head() is no use for it.
    EXPECT_FALSE(hero.GetCombatRound().scheduledActions.empty());

    // An item given to the crate goes on the current group; an item use,
    // whatever optional fields it carries, is read whole (the unknown item
    // answers with its feedback).
    hero.RemoveAllActions();
    CQVSItem* flares = NewItem(kGrenade, 3);
    hero.ReceiveItem(flares, kInvalidObjectId, kInvalidObjectId, 0);
    // The arguments are giver, item, receiver and count: two of the three flares. The head's first
    // object is then the item, not the crate.
    ASSERT_TRUE(m_message.SendInputTransferItem(ToClient(hero), ToClient(*flares), ToClient(crate), 2));
    Deliver();
    ASSERT_EQ(Head(), (std::pair<std::int32_t, ObjectId>{kActionGiveItem, flares->GetId()}));
    // Earlier commands may have left feedback behind, and the comparison below is with the entire
    // list.
    m_app.feedback.clear();
    ASSERT_TRUE(m_message.SendInputUseItem(0x80000FF0u, 0, 255, kInvalidObjectId, Vector{}));
    ASSERT_TRUE(m_message.SendInputUseItem(0x80000FF0u, 0, 3, ToClient(pilot), Vector{1, 2, 3}));
    Deliver();
    // One answer for each of the two uses, the bare one and the one with sub-code, target and
    // point. Both were waiting when the single Deliver() ran.
    EXPECT_EQ(m_app.feedback, (std::vector<std::uint16_t>{23, 23}));
}

TEST_F(ClientInputRoundTripTest, AStopEndsAWalkInADirectionAndASkippedPowerDoesNothing)
{
    CQVSCreature& hero = Hero();
    // The parameter to watch is the one at index 5, counted from 0. It starts as 1, and the stop
    // has to turn it to 0.
    hero.QueueAction(kActionMoveInDirection, CQVSObject::kNewGroup,
                     ActionParameters(CQVSActionParameter::Float(1.0f), CQVSActionParameter::Float(0.0f),
                                      CQVSActionParameter::Int(0), CQVSActionParameter::Int(0),
                                      CQVSActionParameter::Int(2), CQVSActionParameter::Int(1),
                                      CQVSActionParameter::Int(1)));
    ASSERT_TRUE(m_message.SendInputStopMoving());
    Deliver();
    // Starts at a value that is neither 0 nor 1, so a pass shows that it was read. The walk itself
    // stays at the head of the queue; the stop changes its parameter and does not remove it.
    std::int32_t keepGoing = -1;
    ASSERT_TRUE(hero.GetActionQueue().front().GetInt(5, keepGoing));
    EXPECT_EQ(keepGoing, 0);

    hero.RemoveAllActions();
    hero.freeCasting = 1;
    // The target is the hero, the zero vector counts as no point and the last argument is true, so
    // the flags byte is 1 + 4 = 5.
    ASSERT_TRUE(m_message.SendInputCastSpell(0, 0, 0, 0, ToClient(hero), Vector{}, true));
    Deliver();
    EXPECT_EQ(hero.GetQueuedActionCount(), 0) << "the power is skipped";
}

} // namespace

namespace {

TEST_F(ClientInputSendersTest, ALevelUpCarriesTheAbilityAtEveryFourthLevelAndItsListsLengths)
{
    CQVCCreatureStats before;
    CQVCCreatureStats after;
    // Both records start out the same, so whatever the message lists can only come from the
    // changes made to "after" further down.
    for (CQVCCreatureStats* stats : {&before, &after}) {
        stats->Classes[0].ClassId = 2;
        stats->Classes[0].ClassLevel = 7;
        stats->FeatList = {4};
        stats->Classes[0].KnownSpells[0] = {10, 11};
    }
    after.FeatList = {4, 9, 12};
    // Against {10, 11} this gains 13 and loses 10. Power 11 is in both and must not be sent.
    after.Classes[0].KnownSpells[0] = {11, 13};
    after.SkillPoints = 3;
    // To level 7: no ability byte.
    ASSERT_TRUE(m_message.SendLevelUp(before, after));
    // Three skill points, two new feats (9 and 12, with 4 known before), one power gained and one
    // given up, each list led by its length. That makes 17 bytes, and the whole record to level 7
    // is 3 + 1 + 4 + 17 = 25.
    const std::string lists = U16(3) + U8(2) + U16(9) + U16(12) + U8(1) + U32(13) + U8(1) + U32(10);
    EXPECT_EQ(Sent(), (std::vector<std::string>{std::string{'p', 29, 0} + U8(2) + U32(0) + lists}));
    // To level 8: the byte, 6 with no ability raised, then Dexterity.
    after.Classes[0].ClassLevel = 8;
    // The two level 8 records are left in the capture and compared together below, in the order of
    // sending. Each is one byte longer than the level 7 record.
    ASSERT_TRUE(m_message.SendLevelUp(before, after));
    after.Dex = static_cast<std::uint8_t>(before.Dex + 1);
    ASSERT_TRUE(m_message.SendLevelUp(before, after));
    EXPECT_EQ(Sent(), (std::vector<std::string>{std::string{'p', 29, 0} + U8(2) + U8(6) + U32(0) + lists,
                                               std::string{'p', 29, 0} + U8(2) + U8(1) + U32(0) + lists}));
}

} // namespace

namespace {

TEST_F(ClientInputSendersTest, TheLevelUpVerdictQuickBarAndContainerReadersKeepToTheirBodies)
{
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    // The readers are reached through the full dispatcher, header included. The record is a local,
    // so its bytes live just as long as the call.
    const auto handle = [this](std::uint8_t major, std::uint8_t minor, const std::string& body) {
        const std::string record = std::string{'P', static_cast<char>(major), static_cast<char>(minor)} + body;
        return m_message.HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                             static_cast<std::uint32_t>(record.size()));
    };
    // The flag is raised first because only its fall tells the two verdicts apart: both return
    // true, but the refusal leaves it up.
    director.SetLevelUpAvailable(true);
    EXPECT_TRUE(handle(29, 2, ""));
    EXPECT_TRUE(director.IsLevelUpAvailable()) << "refused";
    EXPECT_FALSE(handle(29, 1, U8(0))) << "a byte over";
    EXPECT_TRUE(handle(29, 1, ""));
    EXPECT_FALSE(director.IsLevelUpAvailable());

    EXPECT_TRUE(handle(30, 2, U8(255))) << "slot 255 carries no entry";
    EXPECT_TRUE(handle(30, 2, U8(4) + U8(18) + Text("a") + Text("b")));
    // The body ends one byte after the entry's kind, and the reader reports failure where the
    // complete entry above it succeeded.
    EXPECT_FALSE(handle(30, 2, U8(4) + U8(2) + U8(1)));
    EXPECT_TRUE(handle(48, 1, Bool(true) + U32(4500) + U8(4)));
    // Only the first four of the nine bytes that the record above carries.
    EXPECT_FALSE(handle(48, 1, Bool(true)));
    EXPECT_TRUE(handle(36, 1, Bool(true) + Bool(false) + U32(7) + Text("A word.")));
    EXPECT_TRUE(handle(21, 2, ClientId(0x80000012)));
}

} // namespace

namespace {

TEST_F(ClientInputSendersTest, APickUpMeantForAHandSendsItsEquip)
{
    constexpr std::uint32_t kItem = 0x80000040u;
    auto made = std::make_unique<CQVCItem>(CQVItem::kDefaultBaseItem);
    made->SetObjectId(kItem);
    ASSERT_TRUE(made->AddToObjectTable(*m_app.GetObjectTable()));
    // Ownership is let go only after the table has taken the item. Had the assertion failed, the
    // unique_ptr would still have freed it.
    CQVCItem* const item = made.release();
    item->SetRequestPending(true);
    item->SetSlotToEquip(0x10);
    const std::string answer = std::string{'P', 12, 5} + ClientId(kItem);
    ASSERT_TRUE(m_message.HandleServerMessage(reinterpret_cast<const std::uint8_t*>(answer.data()),
                                              static_cast<std::uint32_t>(answer.size())));
    EXPECT_EQ(Sent(), (std::vector<std::string>{std::string{'p', 12, 1} + ClientId(kItem) + U32(0x10)}));
    // The pick-up is answered, but the equip it set off is now under way, so the item goes on
    // waiting. The slot, in contrast, is used up by the one request.
    EXPECT_TRUE(item->IsRequestPending());
    EXPECT_EQ(item->GetSlotToEquip(), CQVCItem::kNoSlot);
}

} // namespace
