// Chat on the server: who each type of line reaches, what the messages
// carry, the lines a player's client says, quick chat and the lines by
// string reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// Each test makes the server send a line and then looks at two separate traces: the messages that
// reached the player's client, read through Minors or Take, and the events posted to listening
// creatures, read through Heard. A line may leave one trace without the other.
class ChatMessagesTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The factions must be loaded before the hero is enrolled further down, where the faction
        // found is used at once without a check for null.
        m_server->GetFactionRegistry()->LoadForModule();
        CQVSCreature& hero = Hero();
        m_area->AttachObject(hero.GetId(), 0);
        // These names come back in the tests: shouts and tells carry both, and a client's tell
        // finds its player by the first one.
        hero.GetStatistics().FirstName.SetString(0, CExoText("Tamsin"), 0);
        hero.GetStatistics().LastName.SetString(0, CExoText("Vale"), 0);
        m_server->GetFactionRegistry()->GetFactionById(0)->EnrollMember(hero.GetId(), 1);
        // Drops the events that setting up the hero posted, so a test starts counting from
        // nothing.
        ClearEvents();
    }

    CQVSMessage& Messages() { return *m_server->GetMessageObject(); }

    // The minors of the chat messages the player received since the last
    // call.
    std::vector<std::uint8_t> Minors(std::uint8_t major = CQVSMessage::kMajorChat)
    {
        // The minors keep the order of arrival, so comparing the lists checks which messages came,
        // how many and in what order. An empty list means the player was sent nothing of that
        // family.
        std::vector<std::uint8_t> minors;
        for (const auto& message : m_client.Take(major)) {
            minors.push_back(message.minor);
        }
        return minors;
    }

    // A listening creature at x that has heard the hero and reacts to the
    // line "all aboard".
    CQVSCreature& Listener(float x)
    {
        CQVSCreature& listener = Make<CQVSCreature>(x);
        m_area->AttachObject(listener.GetId(), 0);
        listener.listening = 1;
        // Its ears reach as far as any line carries.
        listener.perceptionRanges[1] = 2000.0f;
        // The table of types sends these very words, so when a listener stays silent the reason is
        // the type, the speaker or the distance and not the wording.
        EXPECT_GE(listener.AddListenExpression(CExoText("all aboard"), 9), 0);
        // The entry has to be added before the next line looks it up and sets the flag through the
        // pointer it gets.
        listener.AddPerceptionEntry(Hero().GetId(), 0, 1, 0, 0);
        listener.FindPerceptionEntry(Hero().GetId())->flags |= CQVSPerceptionEntry::kSeen;
        return listener;
    }

    // How many times the listener heard a line since the last call.
    std::int32_t Heard(ObjectId listener)
    {
        // Counting leaves the events in place: for talk the near listener is counted first and the
        // far one still finds its own event. ClearEvents is what starts a new count, and the table
        // loop calls it after each row.
        std::int32_t count = 0;
        for (const PostedEvent& event : ScriptEvents()) {
            count += event.target == listener && event.type == 7 ? 1 : 0;
        }
        return count;
    }

    // Speaks as the player's client: the bytes follow 'p', major and minor, and the answer is the
    // handler's. Nothing here adds a speaker, so the server has to find that out from the player's
    // id.
    bool Say(std::uint8_t major, std::uint8_t minor, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> record{'p', major, minor};
        record.insert(record.end(), bytes.begin(), bytes.end());
        return Messages().HandleClientMessage(Player().GetPlayerId(), record.data(),
                                              static_cast<std::uint32_t>(record.size()));
    }
};

// Each type from the player's creature (1 m from the origin) and from a
// placeable: the messages the player gets, the result, and whether the
// listeners 30 m and 300 m away hear the line.
TEST_F(ChatMessagesTest, EachTypeReachesItsPlayersAndItsListeners)
{
    const ObjectId hero = Hero().GetId();
    // The crate stands 1 m from the hero, well within a whisper's 3 m. When its whisper is refused
    // below, distance is not the reason.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
    m_area->AttachObject(crate.GetId(), 0);
    // The hero is at x = 1, so 31 and 301 put the listeners the round 30 m and 300 m away from it.
    const CQVSCreature& near = Listener(31.0f);
    const CQVSCreature& far = Listener(301.0f);
    ClearEvents();
    struct Case {
        const char* what;
        std::uint8_t type;
        ObjectId speaker;
        bool result;
        std::vector<std::uint8_t> minors;
        std::int32_t nearHeard;
        std::int32_t farHeard;
    };
    // The last two columns separate the reaches: at 30 m a shout and type 13 are heard, at 300 m
    // talk and type 14 still are. Types 13 and 14 send the player no message although they
    // succeed, while a shout from nobody reaches the player but no listener.
    const Case cases[] = {
        {"talk", 1, hero, true, {1}, 1, 1},
        {"a placeable's talk", 1, crate.GetId(), true, {1}, 1, 1},
        {"talk from nobody", 1, kInvalidObjectId, false, {}, 0, 0},
        {"shout", 2, hero, true, {2}, 1, 0},
        {"a shout from nobody", 2, kInvalidObjectId, true, {2}, 0, 0},
        {"whisper", 3, hero, true, {3}, 0, 0},
        {"a placeable's whisper reaches nobody", 3, crate.GetId(), false, {}, 0, 0},
        {"a tell to oneself goes once", 4, hero, true, {4}, 0, 0},
        {"server text", 5, hero, true, {5}, 0, 0},
        {"party", 6, hero, true, {6}, 0, 0},
        {"heard nearby", 13, hero, true, {}, 1, 0},
        {"heard far", 14, hero, true, {}, 1, 1},
        {"a sound is no type", 7, hero, false, {}, 0, 0},
        {"past the types", 15, hero, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The player's own id goes in with each type; for the tell it makes speaker and receiver
        // the same player, who must get the line once and not twice.
        EXPECT_EQ(Messages().SendChatMessageByType(c.type, c.speaker, CExoText("all aboard"),
                                                   static_cast<std::int32_t>(Player().GetPlayerId()), CExoText()),
                  c.result)
            << c.what;
        EXPECT_EQ(Minors(), c.minors) << c.what;
        EXPECT_EQ(Heard(near.GetId()), c.nearHeard) << c.what;
        EXPECT_EQ(Heard(far.GetId()), c.farHeard) << c.what;
        // Without this the next row's counts would include this row's events.
        ClearEvents();
    }
    // A whisper carries 3 m, talk 1000.
    Hero().SetPosition(Vector{5.0f, 0.0f, 0.0f}, 0, 1);
    // With the hero at 5 and the crate at 1006 they are 1001 m apart, one metre more than talk
    // carries.
    crate.SetPosition(Vector{1006.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_TRUE(Messages().SendChatMessageByType(3, hero, CExoText("psst"), -1, CExoText()));
    // A line that reaches no player is still a success; the list of minors below shows that
    // nothing was sent.
    EXPECT_TRUE(Messages().SendChatMessageByType(1, crate.GetId(), CExoText("ahoy"), -1, CExoText()));
    EXPECT_EQ(Minors(), (std::vector<std::uint8_t>{3})) << "the whisper from itself only";
}

TEST_F(ChatMessagesTest, ShoutsTellsAndServerTextCarryTheirFields)
{
    const ObjectId hero = Hero().GetId();
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
    m_area->AttachObject(crate.GetId(), 0);

    // A shout from what is no creature: the invalid id, no place, and the
    // first name of string 67458.
    ASSERT_TRUE(Messages().SendChatMessageByType(2, crate.GetId(), CExoText("Fire!"), -1, CExoText()));
    auto shouts = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(shouts.size(), 1u);
    // The eight-byte id is written as the invalid id followed by a zero upper half. The flag
    // before the first name tells its form: 1 for a string reference, as here, and 0 for the text
    // itself, as in the creature's lines below. The last name is left empty.
    EXPECT_EQ(shouts[0].body, RecordBytes()
                                  .U32(kInvalidObjectId)
                                  .U32(0)
                                  .Text(CExoText("Fire!"))
                                  .V(Vector{})
                                  .B(1)
                                  .U8(0)
                                  .U32(CQVSMessage::kUnknownShouterStringRef)
                                  .NoText()
                                  .Take());

    // A creature's shout and tell: its id, place and names.
    const std::vector<std::uint8_t> named = RecordBytes()
                                                .Id(hero)
                                                .Text(CExoText("Fire!"))
                                                .V(Hero().GetPosition())
                                                .B(0)
                                                .Text(CExoText("Tamsin"))
                                                .B(0)
                                                .Text(CExoText("Vale"))
                                                .Take();
    // Shout and tell share one layout and differ in the minor alone, so a single expected body
    // serves both. A change to one layout shows up here.
    for (const std::uint8_t type : {CQVSMessage::kChatShout, CQVSMessage::kChatTell}) {
        ASSERT_TRUE(Messages().SendChatMessageByType(type, hero, CExoText("Fire!"), 0, CExoText()));
        const auto lines = m_client.Take(CQVSMessage::kMajorChat);
        // The braces turn the type into an int, because a std::uint8_t would be printed as a
        // character.
        ASSERT_EQ(lines.size(), 1u) << int{type};
        EXPECT_EQ(lines[0].minor, type);
        EXPECT_EQ(lines[0].body, named) << int{type};
    }
    // Only a creature tells.
    EXPECT_FALSE(Messages().SendChatMessageByType(4, crate.GetId(), CExoText("Fire!"), 0, CExoText()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());

    // The server's text is the line alone.
    ASSERT_TRUE(Messages().SendChatMessageByType(5, kInvalidObjectId, CExoText("Saved."), 0, CExoText()));
    const auto texts = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].body, RecordBytes().Text(CExoText("Saved.")).Take());
}

// The lines the player's client says: which types it may use, how a tell
// names its player, and the lines refused.
TEST_F(ChatMessagesTest, TheClientsLinesAreSaidByThePlayersCreature)
{
    // Exactly as long as a client's line may be. This one is accepted and the same line with one
    // more letter is refused, which pins the limit from both sides.
    const std::string longest(CQVSMessage::kMaxClientChatLength, 'a');
    struct Case {
        const char* what;
        std::uint8_t minor;
        std::vector<std::uint8_t> body;
        bool answer;
        std::vector<std::uint8_t> minors;
    };
    // A tell's body starts with a flag: 0 is followed by the player's number, 1 by a name, and
    // then comes the line. The row cut short announces ten characters and brings none, so the
    // length read from a client must be checked against what is left. Among the types, 14 may come
    // from a client and 13 may not.
    const Case cases[] = {
        {"talk", 1, RecordBytes().Text(CExoText("ahoy")).Take(), true, {1}},
        {"shout", 2, RecordBytes().Text(CExoText("ahoy")).Take(), true, {2}},
        {"whisper", 3, RecordBytes().Text(CExoText("ahoy")).Take(), true, {3}},
        {"a tell by id", 4, RecordBytes().B(0).U32(Player().GetPlayerId()).Text(CExoText("ahoy")).Take(), true, {4}},
        {"a tell by name", 4, RecordBytes().B(1).Text(CExoText("Tamsin")).Text(CExoText("ahoy")).Take(), true, {4}},
        {"a tell to no one", 4, RecordBytes().B(1).Text(CExoText("Nobody")).Text(CExoText("ahoy")).Take(), false,
         {}},
        {"party", 6, RecordBytes().Text(CExoText("ahoy")).Take(), true, {6}},
        {"heard only", 14, RecordBytes().Text(CExoText("ahoy")).Take(), true, {}},
        {"server text is not the client's", 5, RecordBytes().Text(CExoText("ahoy")).Take(), false, {}},
        {"nor heard nearby", 13, RecordBytes().Text(CExoText("ahoy")).Take(), false, {}},
        {"nor a bark", 11, RecordBytes().Text(CExoText("ahoy")).Take(), false, {}},
        {"the longest line", 1, RecordBytes().Text(CExoText(longest.c_str())).Take(), true, {1}},
        {"a line too long", 1, RecordBytes().Text(CExoText((longest + "a").c_str())).Take(), false, {}},
        {"a line break", 1, RecordBytes().Text(CExoText("ahoy\nthere")).Take(), false, {}},
        {"an escape", 1, RecordBytes().Text(CExoText("\x1b[2J")).Take(), false, {}},
        {"a byte too many", 1, RecordBytes().Text(CExoText("ahoy")).U8(0).Take(), false, {}},
        {"cut short", 1, RecordBytes().U32(10).Take(), false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Say(CQVSMessage::kMajorChat, c.minor, c.body), c.answer) << c.what;
        // The refused rows expect an empty list too: besides the answer, it matters that nothing
        // went out before the fault in the body was found.
        EXPECT_EQ(Minors(), c.minors) << c.what;
    }
    // The line goes out as the player's creature says it.
    ASSERT_TRUE(Say(CQVSMessage::kMajorChat, 1, RecordBytes().Text(CExoText("ahoy")).Take()));
    const auto talk = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(talk.size(), 1u);
    EXPECT_EQ(talk[0].body, RecordBytes().Id(Hero().GetId()).Text(CExoText("ahoy")).Take());
    // Without an object of its own the player says nothing.
    Player().SetControlledCreature(kInvalidObjectId);
    EXPECT_FALSE(Say(CQVSMessage::kMajorChat, 1, RecordBytes().Text(CExoText("ahoy")).Take()));
    EXPECT_FALSE(Say(CQVSMessage::kMajorQuickChat, 0, RecordBytes().U16(3).Take()));
    EXPECT_TRUE(Minors().empty());
}

TEST_F(ChatMessagesTest, QuickChatGoesToThePlayersNearThePlayersCreature)
{
    // The client sends minor 7 and the message goes out with minor 0, so the incoming minor is
    // neither held against the line nor passed on.
    EXPECT_TRUE(Say(CQVSMessage::kMajorQuickChat, 7, RecordBytes().U16(3).Take()));
    const auto quick = m_client.Take(CQVSMessage::kMajorQuickChat);
    ASSERT_EQ(quick.size(), 1u);
    EXPECT_EQ(quick[0].minor, 0);
    EXPECT_EQ(quick[0].body, RecordBytes().Id(Hero().GetId()).U16(3).Take());
    // The body must be exactly two bytes: the first try has three and the second has one, and
    // neither sends anything.
    EXPECT_FALSE(Say(CQVSMessage::kMajorQuickChat, 0, RecordBytes().U16(3).U8(0).Take()));
    EXPECT_FALSE(Say(CQVSMessage::kMajorQuickChat, 0, RecordBytes().U8(3).Take()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorQuickChat).empty());
}

// Lines by string reference go by volume; a sound at the speaker goes only
// as a plain resource name.
TEST_F(ChatMessagesTest, StringReferencesGoByVolumeAndSoundsOnlyByPlainNames)
{
    CQVSPlaceable& bell = Make<CQVSPlaceable>(3.0f);
    m_area->AttachObject(bell.GetId(), 0);
    struct Case {
        std::uint8_t volume;
        float x;
        bool result;
        std::vector<std::uint8_t> minors;
    };
    // The hero is at x = 1, so the bell is 2 m off at 3, 4 m off at 5 and 1001 m off at 1002.
    // Volume 8 is lost at 1001 m where 9 still arrives, and volume 10 arrives at 2 m but not at 4
    // m. A line nobody is near enough to hear still returns true; volume 7 is refused outright.
    for (const Case& c : {Case{8, 3.0f, true, {8}}, Case{8, 1002.0f, true, {}}, Case{9, 1002.0f, true, {9}},
                          Case{10, 3.0f, true, {10}}, Case{10, 5.0f, true, {}}, Case{7, 3.0f, false, {}}}) {
        bell.SetPosition(Vector{c.x, 0.0f, 0.0f}, 0, 1);
        // The braces again keep the number from being printed as a character.
        EXPECT_EQ(Messages().SendStringRefChatByVolume(c.volume, bell.GetId(), 4242), c.result) << int{c.volume};
        EXPECT_EQ(Minors(), c.minors) << int{c.volume} << " at " << c.x;
    }
    // Places the bell 2 m from the hero whatever the last row of the table was, so rows can be
    // added without upsetting the checks below.
    bell.SetPosition(Vector{3.0f, 0.0f, 0.0f}, 0, 1);
    ASSERT_TRUE(Messages().SendStringRefChatByVolume(8, bell.GetId(), 4242));
    auto lines = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(lines.size(), 1u);
    // The reference travels as a number after the speaker's id; the text behind it is not sent.
    EXPECT_EQ(lines[0].body, RecordBytes().Id(bell.GetId()).U32(4242).Take());

    EXPECT_TRUE(Messages().SendSoundAtSpeakerNearby(bell.GetId(), CExoText("tw_bell_toll")));
    lines = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].minor, CQVSMessage::kChatSoundAtSpeaker);
    EXPECT_EQ(lines[0].body, RecordBytes().Id(bell.GetId()).Text(CExoText("tw_bell_toll")).Take());
    // The path is just 14 characters long, so length alone would let it pass and the characters
    // themselves must be checked. The last name has 26 plain characters and is stopped by its
    // length. What the call returns is left open; the rule is that no message goes out.
    for (const char* name : {"../../etc/bell", "", "a_name_longer_than_sixteen"}) {
        Messages().SendSoundAtSpeakerNearby(bell.GetId(), CExoText(name));
        EXPECT_TRUE(Minors().empty()) << name;
    }
}

} // namespace
