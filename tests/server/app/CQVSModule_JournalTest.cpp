// The module's journal notes go to every player that controls an object;
// its limbo creatures stay unique; its script events leave their values
// for the module's scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The module is built directly here, not loaded from an archive, so each test calls its methods
// straight away and no server tick runs in between. The server and one joined client exist beside
// it so that messages sent to players can be read back.
class ModuleJournalTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
        JoinClient();
        // Discards the administration texts gathered so far, so that a test starts with none left
        // over.
        m_client.TakeAdminTexts();
        m_module = std::make_unique<CQVSModule>();
    }

    void TearDown() override
    {
        // Reverses SetUp: the module was made last and goes first, before the base fixture takes
        // down what it built.
        m_module.reset();
        ServerCoreFixture::TearDown();
    }

    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }

    // Despite its name this lists number notes too. A text note gives its id, a colon and its
    // first text, as in "2:toll"; a number note gives its id and "#", with an empty first text, as
    // in "3#".
    std::vector<std::string> TextNotes() const
    {
        std::vector<std::string> notes;
        for (const auto& note : m_module->GetJournalNotes()) {
            notes.push_back(std::to_string(note.id) + (note.isNumber ? "#" : ":") + note.first.GetChars());
        }
        return notes;
    }

    // Stamps the type on the event and hands it over as signalled by the caller at day 3, time
    // 4000. The tests pass a newly allocated event and do not touch the pointer again after this
    // call.
    void Signal(std::uint16_t type, ObjectId caller, CScriptEventData* event)
    {
        event->eventType = type;
        m_module->HandleEvent(kEventSignalEvent, caller, event, 3, 4000);
    }

    std::unique_ptr<CQVSModule> m_module;
};

TEST_F(ModuleJournalTest, NotesChangeInPlaceAndEveryControllingPlayerHearsOfIt)
{
    m_module->AddJournalTextNote(1, CExoText("ferry"), CExoText(), 2, 100);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorJournal).empty()) << "a player controlling nothing hears nothing";

    CQVSCreature creature;
    // From here on the player controls an object, so each later change to the notes sends a
    // message.
    Player().SetControlledCreature(creature.GetId());
    m_module->AddJournalTextNote(2, CExoText("toll"), CExoText("paid"), 2, 200);
    m_module->AddJournalTextNote(4, CExoText("bell"), CExoText(), 2, 300);
    m_module->AddJournalNumberNote(3, 77, 2, 400);
    // Text notes hold 1, 2 and 4, so 3 is the lowest free id although a number note already uses
    // it.
    EXPECT_EQ(m_module->GetFreeJournalNoteId(), 3) << "number notes leave their ids free";

    auto sent = m_client.Take(CQVSMessage::kMajorJournal);
    // Notes 2, 4 and 3 were sent in the order they were added; note 1 came too early and is not
    // sent afterwards.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kJournalTextNoteAdded);
    // Reads must follow the written order: id, both texts, then the two 32-bit values passed to
    // the call. A number note has its id and number in their place.
    BodyReader text(sent[0]);
    EXPECT_EQ(text->ReadInt32(32), 2);
    EXPECT_EQ(std::string(text->ReadText(32).GetChars()), "toll");
    EXPECT_EQ(std::string(text->ReadText(32).GetChars()), "paid");
    EXPECT_EQ(text->ReadUInt32(32), 2u);
    EXPECT_EQ(text->ReadUInt32(32), 200u);
    EXPECT_EQ(sent[2].minor, CQVSMessage::kJournalNumberNoteAdded);
    BodyReader number(sent[2]);
    EXPECT_EQ(number->ReadUInt32(32), 3u);
    EXPECT_EQ(number->ReadUInt32(32), 77u);

    // Two text notes of one id: the later goes; the order of the rest stays.
    m_module->AddJournalTextNote(2, CExoText("later"), CExoText(), 2, 500);
    m_module->RemoveJournalTextNote(2);
    m_module->RemoveJournalNumberNote(9);
    // "2:later" stood last and is gone, while "2:toll" keeps its place; removing number note 9
    // left "3#" alone.
    EXPECT_EQ(TextNotes(), (std::vector<std::string>{"1:ferry", "2:toll", "4:bell", "3#"}));
    m_module->RemoveJournalNumberNote(3);
    EXPECT_EQ(TextNotes(), (std::vector<std::string>{"1:ferry", "2:toll", "4:bell"}));
    sent = m_client.Take(CQVSMessage::kMajorJournal);
    // The three are the added "later", the removed text note 2 and the removed number note 3.
    ASSERT_EQ(sent.size(), 3u) << "an absent note's removal changes nothing and tells nobody";
    EXPECT_EQ(sent[1].minor, CQVSMessage::kJournalTextNoteRemoved);
    EXPECT_EQ(sent[2].minor, CQVSMessage::kJournalNumberNoteRemoved);

    m_module->ClearJournalNotes();
    EXPECT_TRUE(m_module->GetJournalNotes().empty());
    EXPECT_EQ(m_module->GetFreeJournalNoteId(), 1);
    sent = m_client.Take(CQVSMessage::kMajorJournal);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kJournalNotesCleared);
    // The creature is a local, so the player must let go of its id before it is destroyed at the
    // end of the test.
    Player().SetControlledCreature(kInvalidObjectId);
}

TEST_F(ModuleJournalTest, LimboCreaturesAreKeptOnceInTheirOrder)
{
    m_module->AddLimboCreature(7);
    m_module->AddLimboCreature(5);
    m_module->AddLimboCreature(7);
    // The second 7 is neither appended nor moved to the end.
    EXPECT_EQ(m_module->GetLimboCreatures(), (std::vector<ObjectId>{7, 5}));
    EXPECT_TRUE(m_module->IsLimboCreature(5));
    m_module->RemoveFromLimbo(7);
    EXPECT_FALSE(m_module->IsLimboCreature(7));
    EXPECT_EQ(m_module->GetLimboCreatures(), (std::vector<ObjectId>{5}));
}

TEST_F(ModuleJournalTest, ScriptEventsLeaveTheirValuesForTheModuleScripts)
{
    auto* activation = new CScriptEventData;
    for (std::int32_t index = 0; index < 4; ++index) {
        activation->SetObjectId(index, 100 + index);
    }
    // Index 1 is skipped on purpose: the middle float must read as 0 between 1.5 and -2.
    activation->SetFloat(0, 1.5f);
    activation->SetFloat(2, -2.0f);
    Signal(18, 9, activation);

    auto* rest = new CScriptEventData;
    rest->SetInt(0, 3);
    // For this type the caller, 21, becomes the resting object and integer 0 gives the rest value,
    // 3.
    Signal(35, 21, rest);

    auto* lose = new CScriptEventData;
    lose->SetObjectId(0, 44);
    // The item comes from the event's object 0, here 44, and its loser is the caller, 22.
    Signal(20, 22, lose);

    // Missing parameters read as 0 and the invalid object.
    Signal(38, 23, new CScriptEventData);
    Signal(11, 24, new CScriptEventData);

    const CQVSModule::EventValues& values = m_module->GetEventValues();
    EXPECT_EQ(values.activationObjects, (std::array<ObjectId, 4>{100, 101, 102, 103}));
    EXPECT_EQ(values.activationFloats, (std::array<float, 3>{1.5f, 0.0f, -2.0f}));
    EXPECT_EQ(values.restingObject, 21u);
    EXPECT_EQ(values.restValue, 3);
    EXPECT_EQ(values.lostItem, 44u);
    EXPECT_EQ(values.itemLoser, 22u);
    EXPECT_EQ(values.equippedItem, kInvalidObjectId);
    EXPECT_EQ(values.userDefinedNumber, 0);

    // A heartbeat signalled at (3, 4000) counts as the last heartbeat.
    Signal(0, kInvalidObjectId, new CScriptEventData);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_module->GetLastHeartbeat(day, time);
    EXPECT_EQ(day, 3u);
    EXPECT_EQ(time, 4000u);

    // The player creature's destruction takes it out of the object table
    // without deleting it.
    CQVSCreature creature;
    Signal(36, creature.GetId(), new CScriptEventData);
    // The creature is a local that still exists here, so a handler that deleted it would destroy
    // it twice.
    EXPECT_EQ(m_server->FindCreature(creature.GetId()), nullptr);
}

} // namespace
