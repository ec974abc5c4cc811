// Speech, conversation, animation, doors and placeables: what the commands
// queue on the caller, send to the players as chat, and ask of the client.
#include <gtest/gtest.h>

#include <string>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace ScriptVm;

// The client's side as the speech commands see it.
class SpeechClientLink : public ItemClientLink {
public:
    // The pending state is one plain field: the tests set it to stage a running conversation, and
    // the commands read and change it through these two methods.
    bool IsConversationPending() const override { return pending; }
    void SetConversationPending(bool value) override { pending = value; }
    void AddConversationName(const CExoText& name) override { names.emplace_back(name.GetChars()); }
    void SetConversationFlag(std::int32_t value) override { flag = value; }
    void HaltClientObject(ObjectId clientId) override { halted.push_back(clientId); }
    void SetOverheadText(ObjectId clientId, const CExoText& text) override
    {
        overhead.emplace_back(clientId, text.GetChars());
    }
    // Keeps the speaker alone; the text and the sound are dropped, so a test can tell who barked
    // but not what.
    void ShowBarkWithSound(ObjectId speaker, const CExoText&, const CResName&) override { barks.push_back(speaker); }
    void IdlePendingConversationObject(ObjectId clientId) override { idled.push_back(clientId); }

    bool pending = false;
    std::vector<std::string> names;
    // Starts at -1 so that a flag that was never sent differs from the 2 the conversation test
    // expects.
    std::int32_t flag = -1;
    std::vector<ObjectId> halted;
    std::vector<std::pair<ObjectId, std::string>> overhead;
    std::vector<ObjectId> barks;
    std::vector<ObjectId> idled;
};

class ScriptCommandsSpeechTest : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        CommandCasesFixture::SetUp();
        // Comes after the base's own set-up, so that this link is the one in place when the test
        // body starts.
        SetServerClientLink(&m_speech);
    }

    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Row 0 points at string 0 and row 1 at string 12. The feedback test uses row 0 and a
        // number beyond the table to get the fallback text, and row 1 to get another one.
        set.tables["feedbacktext"].table = {.columns = {"Label", "StrRef"},
                                            .rows = {{"0", {"none", "0"}}, {"1", {"hit", "12"}}}};
    }

    // The one queued action of the object, its type and first int.
    static std::pair<std::int32_t, std::int32_t> OnlyAction(const CQVSObject& object)
    {
        // A wrong count is reported here and answered with a pair of -1, because reading the front
        // of an empty queue would be undefined.
        EXPECT_EQ(object.GetQueuedActionCount(), 1);
        if (object.GetQueuedActionCount() != 1) {
            return {-1, -1};
        }
        const CQVSQueuedAction& action = object.GetActionQueue().front();
        std::int32_t value = -1;
        ObjectId target = kInvalidObjectId;
        // The first parameter is tried as an int and then as an object id, cast to the same type
        // so that one pair serves both. With neither, the value stays -1, as for the resumed
        // conversation.
        if (!action.GetInt(0, value) && action.GetObjectId(0, target)) {
            value = static_cast<std::int32_t>(target);
        }
        return {action.type, value};
    }

    // GoogleTest builds a new fixture for every test, so the lists and the pending state never
    // carry over from one test to the next.
    SpeechClientLink m_speech;
};

TEST_F(ScriptCommandsSpeechTest, EveryCommandGivesItsDefaultForTheWrongKindOfObject)
{
    const CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    // The module serves both as the caller and as the object named in the arguments, so a command
    // that checks either one has the wrong kind in hand.
    const CommandArgument wrong = ObjectArg(ModuleId());
    using R = CommandResult;
    // The full call has twelve arguments: the object, the conversation's name, three ints, the six
    // names added by the loop, and a last int.
    std::vector<CommandArgument> conversation = {wrong, TextArg("d_talk"), IntArg(0), IntArg(1), IntArg(0)};
    for (int name = 0; name < 6; ++name) {
        conversation.push_back(TextArg(""));
    }
    conversation.push_back(IntArg(0));
    ExpectCases({{39, {TextArg("hello"), IntArg(0)}, 2, R::None()},
                   {40, {IntArg(19), FloatArg(1.0f), FloatArg(2.0f)}, 3, R::None()},
                   {43, {wrong}, 1, R::None()},
                   {44, {wrong}, 1, R::None()},
                   {204, conversation, 1, R::None()},
                   {205, {}, 0, R::None()},
                   {206, {}, 0, R::None()},
                   {221, {TextArg("hello"), IntArg(0)}, 2, R::None()},
                   {240, {IntArg(3), IntArg(1)}, 2, R::None()},
                   {255, {TextArg("d_talk"), wrong}, 0, R::Int(0)},
                   {300, {IntArg(19), FloatArg(1.0f), FloatArg(2.0f)}, 3, R::None()},
                   {329, {wrong}, 1, R::None()},
                   {366, {wrong, IntArg(1)}, 2, R::None()},
                   {483, {wrong}, 1, R::None()},
                   {484, {wrong}, 1, R::None()},
                   {671, {wrong, IntArg(12)}, 2, R::None()},
                   {700, {IntArg(12)}, 1, R::None()}},
                  ModuleId(), 1);
    // Nothing was queued on the placeable, which was never the caller.
    EXPECT_EQ(crate.GetQueuedActionCount(), 0);
}

// The sign of the duration picks the path. Script animation 19 for 2 seconds queues 10001 and
// leaves the guard at 10000, while 5 with a duration of -1 queues nothing and sets 10038 at once.
TEST_F(ScriptCommandsSpeechTest, AnimationsAreTranslatedByTheCallersKind)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
    CQVSDoor& door = Make<CQVSDoor>(3.0f);
    struct Case {
        CQVSObject* caller;
        std::int32_t script;
        float duration;
        std::int32_t queued;   // -1: nothing queued
        std::int32_t animation; // the object's animation afterwards
    };
    // The same number differs by kind: 19 becomes 10001 for a creature and 10000 for a placeable,
    // and a door queues it as 19. A creature given 77 falls back to 10000.
    const Case cases[] = {
        {&guard, 19, 2.0f, 10001, 10000}, {&guard, 20, 2.0f, 10118, 10000}, {&guard, 5, -1.0f, -1, 10038},
        {&guard, 100, -1.0f, -1, 10000},  {&guard, 77, 1.0f, 10000, 10000}, {&crate, 200, 1.0f, 10073, 10000},
        {&crate, 19, 1.0f, 10000, 10000}, {&door, 19, 1.0f, 19, 10000},
    };
    for (const Case& c : cases) {
        // The braces turn the type into an int, so the trace shows a number even if the type is
        // stored in a single character.
        SCOPED_TRACE(testing::Message() << c.script << " for type " << int{c.caller->GetObjectType()});
        // Callers appear in several rows, so the queue and the animation are reset first; a
        // leftover action would make OnlyAction count two.
        c.caller->RemoveAllActions();
        c.caller->ChangeAnimation(10000);
        ASSERT_EQ(Call(40, {IntArg(c.script), FloatArg(1.0f), FloatArg(c.duration)}, c.caller->GetId(), 1), 0);
        if (c.queued < 0) {
            EXPECT_EQ(c.caller->GetQueuedActionCount(), 0);
        } else {
            EXPECT_EQ(OnlyAction(*c.caller), std::make_pair(std::int32_t{kActionPlayAnimation}, c.queued));
        }
        EXPECT_EQ(c.caller->GetAnimation(), c.animation);
    }
    // PlayAnimation clears the queue and plays at the front; while a
    // conversation is pending its objects stand idle first.
    m_speech.pending = true;
    // Gives the queue something to lose: OnlyAction below finds the animation alone just if this
    // wait has been cleared.
    guard.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
    ASSERT_EQ(Call(300, {IntArg(20), FloatArg(1.0f), FloatArg(2.0f)}, guard.GetId(), 1), 0);
    EXPECT_EQ(OnlyAction(guard), std::make_pair(std::int32_t{kActionPlayAnimation}, 10118));
    // The client knows objects by its own ids, so the guard's id has to be converted before the
    // comparison.
    EXPECT_EQ(m_speech.idled, std::vector<ObjectId>{ServerToClientObjectId(guard.GetId())});
    // Without the caller's flag nothing plays.
    ASSERT_EQ(Call(40, {IntArg(5), FloatArg(1.0f), FloatArg(-1.0f)}, crate.GetId(), 0), 0);
    EXPECT_EQ(crate.GetAnimation(), 10000);
}

// Volumes are not the chat kinds themselves: 1 goes out as 3, and 2 stays 2. An unknown volume
// such as 9 is spoken like 0.
TEST_F(ScriptCommandsSpeechTest, SpokenLinesReachThePlayersByVolume)
{
    Hero();
    CQVSCreature& guard = Make<CQVSCreature>(3.0f);
    struct Case {
        std::int32_t volume;
        std::vector<std::uint8_t> minors;
    };
    // The player's creature stands 2 m away: a whisper reaches it, the two
    // heard-only volumes reach nobody.
    for (const Case& c : {Case{0, {1}}, Case{1, {3}}, Case{2, {2}}, Case{3, {}}, Case{4, {}}, Case{9, {1}}}) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(Call(221, {TextArg("Halt!"), IntArg(c.volume)}, guard.GetId(), 1), 0);
        std::vector<std::uint8_t> minors;
        // Take also removes the messages it returns; otherwise the second row would find the first
        // row's line beside its own.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorChat)) {
            minors.push_back(message.minor);
        }
        EXPECT_EQ(minors, c.minors);
    }
    // Moves the guard from 3 to 10 along x, beyond the reach of a whisper. The command still
    // succeeds; the line just arrives nowhere.
    guard.SetPosition({10.0f, 0.0f, 0.0f}, 0, 1);
    ASSERT_EQ(Call(221, {TextArg("psst"), IntArg(1)}, guard.GetId(), 1), 0);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
    // The queued form carries the chat type for the speaking action.
    ASSERT_EQ(Call(39, {TextArg("Halt!"), IntArg(1)}, guard.GetId(), 1), 0);
    ASSERT_EQ(guard.GetQueuedActionCount(), 1);
    std::int32_t type = 0;
    // The volume is translated when the action is queued: volume 1 is already stored as chat type
    // 3, so the speaking action needs no translation of its own.
    EXPECT_TRUE(guard.GetActionQueue().front().GetInt(1, type));
    EXPECT_EQ(type, 3);
    // The speaking action whispers it, out of the player's reach.
    CQVSQueuedAction speak;
    // A separate action with copied parameters, so it can be run twice from different places while
    // the queued one stays where it is.
    speak.SetParameters(ObjectActions::CopyParameters(guard.GetActionQueue().front()));
    EXPECT_EQ(ObjectActions::SpeakString(guard, speak), kActionDone);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
    // Reach is judged when the line is spoken, not when it was queued: the same action that
    // reached nobody now reaches the player. It reports being done in both cases.
    guard.SetPosition({3.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(ObjectActions::SpeakString(guard, speak), kActionDone);
    const auto whispered = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(whispered.size(), 1u);
    EXPECT_EQ(whispered.front().minor, CQVSMessage::kChatWhisper);
}

TEST_F(ScriptCommandsSpeechTest, ObjectActionsAreQueuedForTheCaller)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    // OnlyAction returns object ids cast to a signed int, so the expected ids are cast the same
    // way.
    const std::int32_t doorId = static_cast<std::int32_t>(door.GetId());
    const std::int32_t crateId = static_cast<std::int32_t>(crate.GetId());
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::pair<std::int32_t, std::int32_t> queued;
    };
    // The value beside each action type is its first int or object id. Command 206 queues an
    // action with neither, which reads as -1.
    const Case cases[] = {
        {43, {ObjectArg(door.GetId())}, {kActionOpenDoor, doorId}},
        {44, {ObjectArg(door.GetId())}, {21, doorId}},
        {206, {}, {kActionResumeConversation, -1}},
        {240, {IntArg(4), IntArg(2)}, {kActionSendChannelCode, 4}},
        {329, {ObjectArg(crate.GetId())}, {kActionUsePlaceable, crateId}},
        {700, {IntArg(12)}, {kActionBarkStrRef, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        guard.RemoveAllActions();
        ASSERT_EQ(Call(c.command, c.arguments, guard.GetId(), 1), 0);
        EXPECT_EQ(OnlyAction(guard), c.queued);
    }
    std::int32_t rangeType = 0;
    guard.RemoveAllActions();
    ASSERT_EQ(Call(240, {IntArg(4), IntArg(2)}, guard.GetId(), 1), 0);
    // The second argument is translated before it is stored, so the 2 of the call must appear as 9
    // in the action.
    ASSERT_TRUE(guard.GetActionQueue().front().GetInt(1, rangeType));
    EXPECT_EQ(rangeType, 9);

    // Using a placeable needs one; the lock commands find their caller by
    // its id alone.
    guard.RemoveAllActions();
    ASSERT_EQ(Call(329, {ObjectArg(door.GetId())}, guard.GetId(), 0), 0);
    EXPECT_EQ(guard.GetQueuedActionCount(), 0);
    for (const std::int32_t command : {483, 484}) {
        guard.RemoveAllActions();
        ASSERT_EQ(Call(command, {ObjectArg(door.GetId())}, guard.GetId(), 0), 0);
        EXPECT_EQ(OnlyAction(guard).first, command == 483 ? kActionOpenLock : kActionLockObject);
    }

    // A pending conversation holds barks back; the pause stops the talk.
    m_speech.pending = true;
    guard.RemoveAllActions();
    // The command still returns 0 while the conversation is pending; the empty queue is the one
    // sign that the bark was held back.
    ASSERT_EQ(Call(700, {IntArg(12)}, guard.GetId(), 1), 0);
    EXPECT_EQ(guard.GetQueuedActionCount(), 0);
    // Pausing works although a conversation is pending. It takes effect at once, by setting the
    // guard's paused field and the 0x4 bit of its locks, and not through a queued action.
    ASSERT_EQ(Call(205, {}, guard.GetId(), 1), 0);
    EXPECT_EQ(guard.conversationPaused, 1);
    EXPECT_NE(guard.activityLocks & 0x4u, 0u);
}

TEST_F(ScriptCommandsSpeechTest, AQueuedConversationListsItsNamesAndHaltsTheLeader)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& leader = Make<CQVSCreature>(2.0f);
    CQVSCreature& speaker = Make<CQVSCreature>(3.0f);
    // The sole party member is the leader, a creature other than the caller and the speaker, so
    // the halted list shows which of the three was stopped.
    m_speech.party = {leader.GetId()};
    // Starts at 0 so that the rise to 1 caused by the command can be seen.
    guard.aiLevel = 0;
    // Six names are passed, three of them empty. The empty ones are skipped, and the rest keep
    // their order and their duplicate, giving Sentry, Sentry, Pilot.
    std::vector<CommandArgument> arguments = {ObjectArg(speaker.GetId()), TextArg("d_gate"), IntArg(7), IntArg(0),
                                              IntArg(0),  TextArg("Sentry"),  TextArg(""), TextArg("Sentry"),
                                              TextArg(""), TextArg(""),       TextArg("Pilot"), IntArg(2)};
    ASSERT_EQ(Call(204, arguments, guard.GetId(), 1), 0);
    EXPECT_EQ(m_speech.names, (std::vector<std::string>{"Sentry", "Sentry", "Pilot"}));
    EXPECT_EQ(m_speech.flag, 2);
    EXPECT_EQ(m_speech.halted, std::vector<ObjectId>{ServerToClientObjectId(leader.GetId())});
    EXPECT_TRUE(m_speech.pending);
    EXPECT_EQ(guard.aiLevel, 1);
    ASSERT_EQ(guard.GetQueuedActionCount(), 1);
    // Refers into the guard's queue and must not be used once the actions are removed below, which
    // is why the later checks fetch the front again.
    const CQVSQueuedAction& talk = guard.GetActionQueue().front();
    CExoText name;
    std::int32_t third = 0;
    std::int32_t fifth = 0;
    EXPECT_EQ(talk.type, kActionStartConversation);
    EXPECT_TRUE(talk.GetText(1, name));
    EXPECT_STREQ(name.GetChars(), "d_gate");
    EXPECT_TRUE(talk.GetInt(2, third));
    EXPECT_TRUE(talk.GetInt(4, fifth));
    EXPECT_EQ(third, 7);
    // The ints that follow the 7 in the call are both 0, yet the action's fifth parameter is 1, so
    // the parameters are not a plain copy of the arguments.
    EXPECT_EQ(fifth, 1);

    // With a conversation pending nothing more is queued; a call with the
    // speaker alone queues an empty name and 0.
    ASSERT_EQ(Call(204, {ObjectArg(speaker.GetId())}, guard.GetId(), 1), 0);
    EXPECT_EQ(guard.GetQueuedActionCount(), 1);
    // The first call left the conversation pending, so the state has to be cleared by hand before
    // a new one can be queued.
    m_speech.pending = false;
    guard.RemoveAllActions();
    ASSERT_EQ(Call(204, {ObjectArg(speaker.GetId())}, guard.GetId(), 1), 0);
    ASSERT_EQ(guard.GetQueuedActionCount(), 1);
    EXPECT_TRUE(guard.GetActionQueue().front().GetText(1, name));
    // The variables still hold d_gate and 7 from the first action, so an empty name and 0 prove
    // that the short call stored its own defaults.
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(guard.GetActionQueue().front().GetInt(2, third));
    EXPECT_EQ(third, 0);
}

TEST_F(ScriptCommandsSpeechTest, ABegunConversationNeedsTheEventFlagWhileOneIsPending)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    m_speech.pending = true;
    // With the flag at 0 the pending conversation stops the command: it gives 0 and ends the
    // pending state, so a later attempt is not blocked by it.
    m_server->SetDialogEventFlag(0);
    ASSERT_EQ(Call(255, {}, guard.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 0);
    EXPECT_FALSE(m_speech.pending);

    // The event's flag lets the command go on, and counts once; without a
    // partner nothing starts.
    m_speech.pending = true;
    m_server->SetDialogEventFlag(1);
    guard.lastSpeaker = kInvalidObjectId;
    ASSERT_EQ(Call(255, {TextArg("d_gate")}, guard.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 0);
    // The flag is used up by the call, going from 1 to 0, so one event cannot let two
    // conversations through.
    EXPECT_EQ(m_server->GetDialogEventFlag(), 0);
    EXPECT_FALSE(m_speech.pending);
    // One argument was passed and one result popped, so an empty stack shows that the command took
    // just what the call gave it.
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsSpeechTest, FeedbackTextAndBarksReachTheClient)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    const ObjectId client = ServerToClientObjectId(guard.GetId());
    // Row 0 exists but has string 0, and 40 has no row. Both give the same fallback text, which is
    // still shown over the object instead of being dropped.
    ASSERT_EQ(Call(366, {ObjectArg(guard.GetId()), IntArg(0)}), 0);
    ASSERT_EQ(Call(366, {ObjectArg(guard.GetId()), IntArg(40)}), 0);
    ASSERT_EQ(m_speech.overhead.size(), 2u);
    EXPECT_EQ(m_speech.overhead[0], std::make_pair(client, std::string("BAD STRREF")));
    EXPECT_EQ(m_speech.overhead[1].second, "BAD STRREF");
    ASSERT_EQ(Call(366, {ObjectArg(guard.GetId()), IntArg(1)}), 0);
    // Row 1 leads to string 12; what matters here is that the fallback is gone, not the exact
    // wording.
    EXPECT_NE(m_speech.overhead.back().second, "BAD STRREF");

    ASSERT_EQ(Call(671, {ObjectArg(guard.GetId()), IntArg(12)}), 0);
    // Barks need no valid speaker: an invalid id is passed to the client as it is. The third call,
    // made while a conversation is pending, adds nothing, so the list ends with two.
    ASSERT_EQ(Call(671, {ObjectArg(kInvalidObjectId), IntArg(12)}), 0);
    m_speech.pending = true;
    ASSERT_EQ(Call(671, {ObjectArg(guard.GetId()), IntArg(12)}), 0);
    EXPECT_EQ(m_speech.barks, (std::vector<ObjectId>{client, kInvalidObjectId}));
}

TEST_F(ScriptCommandsSpeechTest, AScriptQueuesAnAnimationAndWhispers)
{
    Hero();
    CQVSCreature& guard = Make<CQVSCreature>(2.0f);
    // Arguments are pushed last first, so the 2.0 at the top of the script is the duration and 19
    // the animation. For the spoken line, the volume 1 goes under the text.
    AddScriptText("k_speak", R"(
        CONSTANT float 2.0
        CONSTANT float 1.0
        CONSTANT int 19
        CALL_COMMAND 40 3
        CONSTANT int 1
        CONSTANT string "Over here."
        CALL_COMMAND 221 2
        RETURN
    )");
    ASSERT_EQ(Machine().RunNamedScript("k_speak", guard.GetId(), 1), 1);
    // The result matches a direct call with the same arguments: 19 becomes 10001 for a creature,
    // and the positive duration queues it.
    EXPECT_EQ(OnlyAction(guard), std::make_pair(std::int32_t{kActionPlayAnimation}, 10001));
    const auto chat = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat.front().minor, CQVSMessage::kChatWhisper);
}

} // namespace
