// The client's side of chat: the server's own senders write each line, and
// the client shows it over its speaker (a placeable's, door's or trigger's
// prefixed by its name), plays a bark's voice, and says a creature's
// sound-set entry; nothing shows before the in-game interface is set up for
// the module.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSource.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCMessage.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TlkBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Runs the chat path from the server's senders to what the client shows and plays. The fixture
// puts a client app beside the base fixture's server, with a small talk table in place of the
// global one and client copies of the server's hero and lamp. A test sends through the server's
// CQVSMessage, Deliver takes what reached the player and hands it to the client's CQVCMessage, and
// the effect is read back from the copies. The director must be set up for the module before a
// line can show. Shown uses up the lines it returns, so each check starts from an empty list.
constexpr std::uint32_t kTideLine = 5;
constexpr std::uint32_t kHailLine = 6;

class ClientChatTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        DataTools::TlkFileSpec talk;
        // The table must reach the unnamed trigger's reference, the highest index written here;
        // the lines at 5 and 6 rely on it being above 6. Entries in between stay blank.
        talk.entries.resize(CClientExoApp::kUnnamedTriggerStrRef + 1);
        talk.entries[kTideLine] = {"The tide is out at <CUSTOM5>.", "vo_tide"};
        talk.entries[kHailLine] = {"Hail!", "vo_hail"};
        talk.entries[CClientExoApp::kUnnamedTriggerStrRef] = {"Steps", ""};
        Write("dialog.tlk", DataTools::BuildTlk(talk));
        ASSERT_TRUE(m_talkTable.OpenFile("ARC:dialog", 0));
        m_talkTable.StoreCustomToken(5, CExoText("Orrin Bay"));
        // The talk table is global and outlasts the test. The old one is kept so that TearDown can
        // put it back before m_talkTable is destroyed with the fixture.
        m_previousTable = GetTlkTable();
        SetTlkTable(&m_talkTable);

        m_app = std::make_unique<CClientExoApp>();
        m_message = std::make_unique<CQVCMessage>(*m_app);
        m_app->GetCore()->StartInGameGuiDirector();
        // Without this the dispatcher answers false to a talk line and shows nothing.
        Director().SetUpForModule();

        m_hero = &Hero();
        m_hero->GetStatistics().FirstName.SetString(0, CExoText("Tamsin"), 0);
        m_heroCopy = Copy<CQVCCreature>(m_hero->GetId());
        m_lamp = &Make<CQVSPlaceable>(2.0f);
        m_area->AttachObject(m_lamp->GetId(), 0);
        m_lampCopy = Copy<CQVCPlaceable>(m_lamp->GetId());
        m_lampCopy->SetName(CExoText("Signal lamp"));
        // Drops whatever the setup itself made the server send, so that the first Deliver of a
        // test returns only that test's messages.
        m_client.received.clear();
    }

    void TearDown() override
    {
        // The dispatcher was built on the app, so it goes first. The talk table is switched back
        // only after both are gone, and the base fixture comes down last.
        m_message.reset();
        m_app.reset();
        SetTlkTable(m_previousTable);
        ItemFixture::TearDown();
    }

    CQVGuiInGameDirector& Director() { return *m_app->GetInGameGuiDirector(); }

    // The client's copy of the server object, kept by the client's table.
    template <typename T>
    T* Copy(ObjectId serverId)
    {
        auto copy = std::make_unique<T>();
        // The client knows a server object by the same id with the client bit set; messages carry
        // the plain server id. The id has to be in place before the copy enters the table.
        copy->SetObjectId(serverId | kClientObjectIdBit);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(copy->AddToObjectTable(*m_app->GetObjectTable()));
        // Ownership passes to the app's object table, so the pointer returned is only borrowed and
        // must not be deleted by a test.
        return copy.release();
    }

    // Hands the chat messages the server sent since the last call to the
    // client; the result of each.
    std::vector<bool> Deliver(std::uint8_t major = CQVSMessage::kMajorChat)
    {
        std::vector<bool> results;
        for (const auto& message : m_client.Take(major)) {
            // The captured message holds major, minor and body apart; the dispatcher wants one
            // record, so the three header bytes are put back in front of the body.
            std::vector<std::uint8_t> record{'P', message.major, message.minor};
            record.insert(record.end(), message.body.begin(), message.body.end());
            results.push_back(
                m_message->HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size())));
        }
        return results;
    }

    // The lines shown over the object since the last call.
    static std::vector<std::string> Shown(CQVCObject& object)
    {
        std::vector<std::string> lines;
        for (const CQVCObject::FloatingText& line : object.GetFloatingTexts()) {
            lines.emplace_back(line.text.GetChars());
        }
        // The texts are copied out first, then 1000 seconds pass for the object, far longer than
        // the lines of these tests last. The list is then empty, and a second call returns only
        // newer lines.
        object.UpdateFloatingTexts(1000.0f);
        return lines;
    }

    // Hands the client a record with a handmade body, for shapes the server's senders would not
    // write. The body is a std::string, so zero bytes count when it is built with an explicit
    // length.
    bool Raw(std::uint8_t major, std::uint8_t minor, const std::string& body)
    {
        std::string record{'P', static_cast<char>(major), static_cast<char>(minor)};
        record += body;
        return m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                              static_cast<std::uint32_t>(record.size()));
    }

    CQVTlkTable m_talkTable;
    CTlkTable* m_previousTable = nullptr;
    std::unique_ptr<CClientExoApp> m_app;
    std::unique_ptr<CQVCMessage> m_message;
    CQVSCreature* m_hero = nullptr;
    // The two copies belong to the app's object table and are gone once TearDown resets the app.
    CQVCCreature* m_heroCopy = nullptr;
    CQVSPlaceable* m_lamp = nullptr;
    CQVCPlaceable* m_lampCopy = nullptr;
};

// The cases share one fixture and run in order. Both speakers are read after each one, so a line
// over the wrong object is caught and none is carried into the next case.
TEST_F(ClientChatTest, EachLineShowsOverItsSpeakerAPlaceablesAfterItsName)
{
    CQVSMessage& server = *m_server->GetMessageObject();
    const std::uint32_t player = Player().GetPlayerId();
    struct Case {
        const char* what;
        std::function<bool()> send;
        // One entry for each message delivered: {true} with no lines means the client took the
        // message and showed nothing, {false} that it refused it.
        std::vector<bool> results;
        std::vector<std::string> overHero;
        std::vector<std::string> overLamp;
    };
    const Case cases[] = {
        {"talk", [&] { return server.SendTalk(player, m_hero->GetId(), CExoText("Ahoy")); }, {true}, {"Ahoy"}, {}},
        {"a placeable's talk", [&] { return server.SendTalk(player, m_lamp->GetId(), CExoText("Ahoy")); }, {true},
         {}, {"[Signal lamp]: Ahoy"}},
        {"a shout", [&] { return server.SendShout(player, m_hero->GetId(), CExoText("Ahoy")); }, {true}, {"Ahoy"},
         {}},
        {"a placeable's shout, from no creature", [&] { return server.SendShout(player, m_lamp->GetId(), CExoText("Ahoy")); },
         {true}, {}, {}},
        {"a whisper", [&] { return server.SendWhisper(player, m_hero->GetId(), CExoText("psst")); }, {true},
         {"psst"}, {}},
        {"a tell", [&] { return server.SendTell(player, m_hero->GetId(), CExoText("Ahoy")); }, {true}, {"Ahoy"}, {}},
        {"party", [&] { return server.SendPartyChat(player, m_hero->GetId(), CExoText("Ahoy")); }, {true}, {"Ahoy"},
         {}},
        {"by string reference", [&] { return server.SendStringRefChat(player, 8, m_lamp->GetId(), kHailLine); },
         {true}, {}, {"[Signal lamp]: Hail!"}},
        {"by no string reference", [&] { return server.SendStringRefChat(player, 9, m_hero->GetId(), 0xFFFFFFFF); },
         {true}, {}, {}},
        {"the server's text", [&] { return server.SendServerText(player, CExoText("Saved.")); }, {true}, {}, {}},
        {"a silent reference", [&] { return server.SendStringRefChat(player, 15, m_hero->GetId(), kHailLine); },
         {true}, {}, {}},
        {"from a speaker the client lacks", [&] { return server.SendTalk(player, 0x4242, CExoText("Ahoy")); },
         {false}, {}, {}},
        {"a heard-only minor", [&] { return server.SendStringRefChat(player, 13, m_hero->GetId(), kHailLine); },
         {false}, {}, {}},
    };
    for (const Case& c : cases) {
        // The send is asserted first, so that a message the server never sent is not mistaken for
        // one the client dropped.
        ASSERT_TRUE(c.send()) << c.what;
        EXPECT_EQ(Deliver(), c.results) << c.what;
        EXPECT_EQ(Shown(*m_heroCopy), c.overHero) << c.what;
        EXPECT_EQ(Shown(*m_lampCopy), c.overLamp) << c.what;
    }
    // A door's and a trigger's lines carry their names too; a creature's
    // has none.
    auto* const gate = Copy<CQVCDoor>(0x77);
    // The test makes no server object for 0x77 or 0x78; the client's copies are enough, because
    // the client finds the speaker by the id in the message.
    gate->SetName(CExoText("Ferry gate"));
    // Left without a name on purpose, so the prefix falls back to the talk table's entry for
    // unnamed triggers, "Steps".
    auto* const steps = Copy<CQVCTrigger>(0x78);
    ASSERT_TRUE(server.SendTalk(player, 0x77, CExoText("Creak")) && server.SendTalk(player, 0x78, CExoText("Tap")));
    EXPECT_EQ(Deliver(), (std::vector<bool>{true, true}));
    EXPECT_EQ(Shown(*gate), std::vector<std::string>{"[Ferry gate]: Creak"});
    EXPECT_EQ(Shown(*steps), std::vector<std::string>{"[Steps]: Tap"}) << "a trigger without a name";
    // Bodies cut short or with bytes over are refused.
    EXPECT_FALSE(Raw(9, 1, std::string(8, '\0')));
    // A length of 2 in four bytes, the text "ab", and one byte more, 7 in all. The explicit size
    // is needed because the literal would otherwise end at its first zero.
    EXPECT_FALSE(Raw(9, 5, std::string("\x02\0\0\0ab!", 7)));
    EXPECT_TRUE(Shown(*m_heroCopy).empty());
}

TEST_F(ClientChatTest, NothingShowsUntilTheInterfaceIsSetUpForTheModule)
{
    CQVSMessage& server = *m_server->GetMessageObject();
    Director().ReleaseModule();
    // The server sends as usual; it is the client that turns the line down.
    ASSERT_TRUE(server.SendTalk(Player().GetPlayerId(), m_hero->GetId(), CExoText("Ahoy")));
    EXPECT_EQ(Deliver(), std::vector<bool>{false});
    EXPECT_TRUE(Shown(*m_heroCopy).empty());
    Director().SetUpForModule();
    ASSERT_TRUE(server.SendTalk(Player().GetPlayerId(), m_hero->GetId(), CExoText("Ahoy")));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    // A single "Ahoy" shows that the line refused earlier was not held back and shown late.
    EXPECT_EQ(Shown(*m_heroCopy), std::vector<std::string>{"Ahoy"});
    // The module's unload releases it again.
    m_app->UnloadModule();
    EXPECT_FALSE(Director().IsSetUpForModule());
}

// One bark is changed from step to step, so each step depends on the fields and voices the earlier
// ones left behind.
TEST_F(ClientChatTest, BarksShowTheirLinePlayTheirVoiceAndASkippedEmptyOneChangesNothing)
{
    CQVSMessage& server = *m_server->GetMessageObject();
    const std::uint32_t player = Player().GetPlayerId();
    CQVSMessage::Bark bark;
    bark.speaker = m_lamp->GetId();
    bark.owner = m_lamp->GetId();
    // The bark names no sound yet, so its voice comes from the talk table's entry 5, "vo_tide".
    bark.line.SetStringRef(kTideLine);
    bark.soundObject = m_hero->GetId();

    // The line's own voice and its tokens, the owner's name before it.
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBark, bark, 0));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    const std::vector<CQVCObject::FloatingText> shown = m_lampCopy->GetFloatingTexts();
    EXPECT_EQ(Shown(*m_lampCopy), std::vector<std::string>{"[Signal lamp]: The tide is out at Orrin Bay."});
    // Shown has already aged the text away; the voice is held apart from the lines and is still
    // there.
    ASSERT_NE(m_lampCopy->GetVoice(), nullptr);
    EXPECT_EQ(m_lampCopy->GetVoice()->GetResName(), CResName("vo_tide"));
    EXPECT_EQ(m_lampCopy->GetVoice()->GetPriorityGroup(), CQVCObject::kOtherVoiceGroup);
    EXPECT_EQ(Director().GetLastSpeaker(), m_lamp->GetId() | kClientObjectIdBit);

    // A creature's bark is its line alone, in the voice of the player's
    // own creature.
    bark.speaker = m_hero->GetId();
    // The owner is still the lamp, yet no name stands before the hero's line: the owner alone does
    // not bring a prefix.
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBark, bark, 0));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    EXPECT_EQ(Shown(*m_heroCopy), std::vector<std::string>{"The tide is out at Orrin Bay."});
    // From here the hero counts as the player's creature, so the same bark moves to the player's
    // voice group. The id is the client's form, with the bit set.
    m_app->SetPlayerCreatureId(m_hero->GetId() | kClientObjectIdBit);
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBark, bark, 0));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    ASSERT_NE(m_heroCopy->GetVoice(), nullptr);
    EXPECT_EQ(m_heroCopy->GetVoice()->GetPriorityGroup(), CQVCObject::kPlayerVoiceGroup);
    // Uses up the line of the last bark, so that the empty list checked next speaks for the listed
    // bark alone.
    Shown(*m_heroCopy);

    // The listed player's bark only plays its sound, the one it names.
    bark.sound = CResName("vo_hail");
    bark.speaker = m_hero->GetId();
    // The line is still reference 5 with its own "vo_tide", but the sound named in the bark wins.
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBarkListed, bark, 0));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    EXPECT_TRUE(Shown(*m_heroCopy).empty());
    ASSERT_NE(m_heroCopy->GetVoice(), nullptr);
    EXPECT_EQ(m_heroCopy->GetVoice()->GetResName(), CResName("vo_hail"));

    // Skipped with an empty line: nothing said, nothing shown.
    bark.speaker = m_lamp->GetId();
    bark.line = CExoLocText();
    // Cleared beforehand, so that a skipped bark which still set the speaker would be noticed.
    Director().SetLastSpeaker(kInvalidObjectId);
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBark, bark, 1));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    EXPECT_TRUE(Shown(*m_lampCopy).empty());
    // The bark still names "vo_hail", so the lamp's old "vo_tide" proves that no new voice was
    // started.
    EXPECT_EQ(m_lampCopy->GetVoice()->GetResName(), CResName("vo_tide"));
    EXPECT_EQ(Director().GetLastSpeaker(), kInvalidObjectId);

    // A sound that is no plain resource name is not sent as one.
    bark.line.SetString(0, CExoText("Ahoy"), 0);
    // The line is now plain text without a reference, so no talk table sound can step in: the text
    // shows and the lamp keeps its earlier voice.
    bark.sound = CResName("../vo");
    ASSERT_TRUE(server.SendBark(player, CQVSMessage::kChatBark, bark, 0));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    EXPECT_EQ(Shown(*m_lampCopy), std::vector<std::string>{"[Signal lamp]: Ahoy"});
    EXPECT_EQ(m_lampCopy->GetVoice()->GetResName(), CResName("vo_tide"));
}

TEST_F(ClientChatTest, ALineStaysAtLeastItsReadingTimeAndASixthPushesOutTheOldest)
{
    m_heroCopy->ShowFloatingText(CExoText("0123456789"), 1.0f, 0.5f);
    ASSERT_EQ(m_heroCopy->GetFloatingTexts().size(), 1u);
    // Ten characters give 1 + 10 * 0.11 = 2.1 seconds, which beats the voice's 0.5.
    EXPECT_FLOAT_EQ(m_heroCopy->GetFloatingTexts()[0].duration, 2.1f) << "1 s and 0.11 s a character";
    m_heroCopy->ShowFloatingText(CExoText("long voice"), 1.0f, 4.0f);
    // This text has ten characters as well, so its reading time is again 2.1 and the 4 second
    // voice wins.
    EXPECT_FLOAT_EQ(m_heroCopy->GetFloatingTexts()[1].duration, 4.0f) << "the voice's length";
    // 2.2 seconds is past the first line's 2.1 but short of the second's 4, so just one line is
    // left.
    m_heroCopy->Update(2.2f);
    ASSERT_EQ(m_heroCopy->GetFloatingTexts().size(), 1u);
    EXPECT_TRUE(m_heroCopy->IsSpeaking());
    for (const char* line : {"a", "b", "c", "d", "e"})
        m_heroCopy->ShowFloatingText(CExoText(line), 1.0f, 0.0f);
    ASSERT_EQ(m_heroCopy->GetFloatingTexts().size(), CQVCObject::kMaxFloatingTexts);
    // The line left over and five more make six, one above the limit. "long voice" is dropped
    // although its time is not up, and "a" becomes the oldest.
    EXPECT_EQ(m_heroCopy->GetFloatingTexts().front().text, CExoText("a"));
    m_heroCopy->ShowFloatingText(CExoText(""), 1.0f, 9.0f);
    EXPECT_EQ(m_heroCopy->GetFloatingTexts().size(), CQVCObject::kMaxFloatingTexts) << "an empty line shows nothing";
}

TEST_F(ClientChatTest, VoiceChatPlaysTheCreaturesSoundSetEntry)
{
    std::array<std::uint32_t, DataTools::kSoundSetSituations> references{};
    references.fill(DataTools::kSoundSetNoSound);
    references[3] = kHailLine;
    Write("ssf/c_docker.ssf", DataTools::BuildSoundSet(references));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));
    m_heroCopy->SetSoundSet(4, CResName("c_docker"));

    CQVSMessage& server = *m_server->GetMessageObject();
    ASSERT_TRUE(server.SendVoiceChat(Player().GetPlayerId(), m_hero->GetId(), 3));
    EXPECT_EQ(Deliver(CQVSMessage::kMajorVoiceChat), std::vector<bool>{true});
    ASSERT_NE(m_heroCopy->GetSoundSetSource(), nullptr);
    EXPECT_EQ(m_heroCopy->GetSoundSetSource()->GetResName(), CResName("vo_hail"));

    // An entry without a sound, a creature the client lacks: taken, nothing
    // said.
    ASSERT_TRUE(server.SendVoiceChat(Player().GetPlayerId(), m_hero->GetId(), 4));
    ASSERT_TRUE(server.SendVoiceChat(Player().GetPlayerId(), 0x4242, 3));
    // Two messages were sent before this one call, so it returns two results, in sending order.
    EXPECT_EQ(Deliver(CQVSMessage::kMajorVoiceChat), (std::vector<bool>{true, true}));
    EXPECT_FALSE(m_heroCopy->PlaySoundSetEntry(4, true));
    // Other minors are taken unread; minor 1's body must be whole.
    EXPECT_TRUE(Raw(26, 2, "anything"));
    // A whole body is nine bytes, an eight-byte id and the entry's byte; one less and one more are
    // both refused.
    EXPECT_FALSE(Raw(26, 1, std::string(8, '\0')));
    EXPECT_FALSE(Raw(26, 1, std::string(10, '\0')));
}

} // namespace
