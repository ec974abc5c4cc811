// The player's character record as the client reads it: the server's own
// records, read to their last byte into the client's creature and
// statistics for every group; the reset, the feat, perception and status
// list changes; and records the client must read without applying them or
// refuse without trusting their counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/RecordBytes.h"
#include "server/app/UpdatePassFixture.h"
#include "server/app/WrittenBody.h"

namespace {

// Fixture that runs both ends in one process: the server's own writer produces the record for the
// hero, and the client's reader applies it to m_copy. The test can then compare the client's
// values with the server's objects directly.
class ClientCharacterRecordTest : public UpdatePassFixture {
protected:
    void SetUp() override
    {
        UpdatePassFixture::SetUp();
        // The 20 points are the base of later sums, such as 24 with the 4 temporary points.
        Hero().maxHitPoints = Hero().hitPoints = 20;
        m_app.GetCore()->inGameGuiDirector = &m_director;
        m_copy = new CQVCCreature();
        // The copy carries the hero's id in its client form, and it needs that id before it goes
        // into the table, where the reader has to find it.
        m_copy->SetObjectId(ServerToClientObjectId(Hero().GetId()));
        ASSERT_TRUE(m_copy->AddToObjectTable(*m_app.GetObjectTable()));
        Player().AddSentObjectState(Hero().GetId());
    }

    void TearDown() override
    {
        m_app.GetCore()->inGameGuiDirector = nullptr;
        // The fixture deletes the copy itself, although it is entered in the app's table, and does
        // so while m_app is still alive. The director pointer is cleared first because it refers
        // to a member that is destroyed before m_app.
        delete m_copy;
        UpdatePassFixture::TearDown();
    }

    CQVCCreatureStats& Copy() { return m_copy->GetStats(); }

    // The server's character record of this pass; empty when none goes.
    std::string ServerRecord()
    {
        return WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) { m.WritePlayerRecords(Player()); });
    }

    // Reads the record after its letter; false when the reader refused
    // it. A record read whole leaves nothing over.
    bool Read(const std::string& record, bool* whole = nullptr)
    {
        EXPECT_FALSE(record.empty());
        m_message.BeginRead(reinterpret_cast<const std::uint8_t*>(record.data()),
                            static_cast<std::uint32_t>(record.size()), 0, 0);
        // The letter has to be consumed here, since the handler starts reading at the creature id.
        EXPECT_EQ(m_message.ReadUInt8(8), 'I');
        const bool read = m_message.HandlePlayerCharacterInfo();
        // Being accepted does not mean that everything was read, so the position is reported
        // separately. A group read with the wrong width can succeed and still leave bytes over.
        if (whole != nullptr) {
            *whole = m_message.GetReadPosition() == record.size();
        }
        return read;
    }

    // The server's record for the change, read to its last byte.
    void RoundTrip(const char* what)
    {
        bool whole = false;
        const std::string record = ServerRecord();
        // A failed assertion leaves only this helper. The calling test goes on, so the checks
        // after it still run.
        ASSERT_FALSE(record.empty()) << what;
        EXPECT_TRUE(Read(record, &whole)) << what;
        EXPECT_TRUE(whole) << what;
    }

    static std::string Hand(RecordBytes& bytes)
    {
        const std::vector<std::uint8_t> body = bytes.Take();
        return std::string(body.begin(), body.end());
    }

    // Starts a hand-made record with the letter, the creature id and 32 bits of flags that say
    // which groups follow. It returns the builder, so a case can chain its groups onto it.
    RecordBytes& Head(RecordBytes& bytes, ObjectId creature, std::uint32_t flags)
    {
        return bytes.U8('I').Id(creature).U32(flags);
    }

    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
    CQVGuiInGameDirector m_director;
    CQVCCreature* m_copy = nullptr;
};

TEST_F(ClientCharacterRecordTest, EveryGroupOfTheServersRecordsIsReadToTheLastByte)
{
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& stats = hero.GetStatistics();
    CQVSCreature& guard = Make<CQVSCreature>(3.0f);
    hero.SetGoldHeld(250);
    // Enough experience for a level to be gained, which the assertion below confirms. The skill
    // block goes into the record only in that state.
    stats.Experience = 1000000;
    stats.SkillPoints = 3;
    stats.StartingPackage = 2;
    stats.FeatList = {300, 301};
    stats.BonusFeatList = {302};
    stats.Classes[0].ClassId = 3;
    stats.Classes[0].ClassLevel = 2;
    stats.Classes[0].KnownSpells[0] = {0, 2};
    stats.Str = 14;
    hero.detectMode = 1;
    hero.isDisguised = 1;
    hero.temporaryHitPoints = 4;
    stats.ForcePointsBase = 12;
    stats.CurrentForce = 9;
    stats.ForcePointsBonus = 2;
    // With 0xFFFE as the number the portrait goes by name, and the client's copy must show
    // "po_lamplight". A later case switches to a plain number.
    hero.SetPortraitId(0xFFFE);
    hero.SetPortraitResName(CResName("po_lamplight"));
    hero.statusIcons.push_back({4, CResName("ic_burn"), 1, 20});
    // Of the four values only the second is set, and the client is expected to show the guard as
    // heard but not seen.
    hero.AddPerceptionEntry(guard.GetId(), 0, 1, 0, 0);
    hero.actionSummary[0].kind = 19;
    hero.actionSummary[0].groupId = 7;
    ASSERT_TRUE(stats.CanLevelUp());

    RoundTrip("the first record");
    EXPECT_EQ(m_copy->GetGold(), 250);
    EXPECT_EQ(Copy().Experience, 1000000u);
    EXPECT_EQ(Copy().ArmorClass, hero.ComputeArmorClass());
    EXPECT_EQ(Copy().SkillPoints, 3);
    EXPECT_EQ(Copy().StartingPackage, 2);
    // The last argument of GetSkillRank picks the base rank (1) or the adjusted one (0). Both are
    // cut to a byte for the comparison, the size of the client's fields.
    for (std::uint8_t skill = 0; skill < Copy().BaseSkillRanks.size(); ++skill) {
        EXPECT_EQ(Copy().BaseSkillRanks[skill], static_cast<std::uint8_t>(stats.GetSkillRank(skill, nullptr, 1)));
        EXPECT_EQ(Copy().SkillRanks[skill], static_cast<std::uint8_t>(stats.GetSkillRank(skill, nullptr, 0)));
    }
    EXPECT_TRUE(m_director.IsLevelUpAvailable());
    EXPECT_EQ(Copy().FeatList, (std::vector<std::uint16_t>{300, 301}));
    EXPECT_EQ(Copy().BonusFeatList, (std::vector<std::uint16_t>{302}));
    EXPECT_EQ(Copy().Classes[0].KnownSpells[0], (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(m_copy->GetModeFlag(0)) << "detecting";
    EXPECT_TRUE(m_copy->GetStateFlag(CQVCCreature::kStateDisguised));
    // Detect mode going on posts 83 and nothing else is posted by the first record; when the mode
    // goes off in a later case, 84 follows.
    EXPECT_EQ(m_app.GetCore()->postedEvents, (std::vector<std::int32_t>{83}));
    ASSERT_NE(m_copy->FindPerceptionEntry(ServerToClientObjectId(guard.GetId())), nullptr);
    EXPECT_EQ(m_copy->FindPerceptionEntry(ServerToClientObjectId(guard.GetId()))->flags,
              CQVCCreature::kPerceptionHeard);
    EXPECT_EQ(Copy().Str, 14);
    EXPECT_EQ(Copy().AdjustedStr, stats.GetStrength());
    EXPECT_EQ(Copy().Will, stats.GetWillSave(0));
    EXPECT_EQ(m_copy->GetPortrait(), CExoText("po_lamplight"));
    EXPECT_EQ(Copy().MaxHitPoints, hero.GetHitPointsMax(1));
    EXPECT_EQ(Copy().CurrentHitPoints, 24) << "with the temporary points";
    EXPECT_EQ(Copy().BaseCurrentHitPoints, 20);
    // The current points are sent with the bonus included: 9 and 2 make 11. When the server's
    // value later drops to 4, the client shows 6.
    EXPECT_EQ(Copy().CurrentForcePoints, 11) << "with the bonus";
    EXPECT_EQ(Copy().BonusForcePoints, 2);
    ASSERT_NE(m_copy->GetStatusList(), nullptr);
    ASSERT_EQ(m_copy->GetStatusList()->size(), 1u);
    EXPECT_EQ((*m_copy->GetStatusList())[0].value1, 4);
    EXPECT_EQ((*m_copy->GetStatusList())[0].value3, 20);

    // Then one group at a time, each read whole and applied.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> applied;
    };
    // The cases build on each other and must keep their order: the guard has to be known before it
    // can be seen or removed, and the second icon has to be added before the list is shortened.
    // Where applied simply returns true, the case only proves that the record is read to its end.
    const Case cases[] = {
        {"gold", [&] { hero.SetGoldHeld(300); }, [&] { return m_copy->GetGold() == 300; }},
        {"no level to gain: no skill block",
         [&] {
             // With no experience there is no level to gain, so the new 9 skill points are not
             // sent and the client keeps the 3 of the first record.
             stats.Experience = 0;
             stats.SkillPoints = 9;
         },
         [&] { return !m_director.IsLevelUpAvailable() && Copy().SkillPoints == 3; }},
        {"state: detecting no longer", [&] { hero.detectMode = 0; },
         [&] { return !m_copy->GetModeFlag(0) && m_app.GetCore()->postedEvents.back() == 84; }},
        {"a power forgotten, another learned", [&] { stats.Classes[0].KnownSpells[0] = {2, 1}; },
         [&] { return Copy().Classes[0].KnownSpells[0] == std::vector<std::int32_t>{2, 1}; }},
        {"a class slot's level", [&] { stats.Classes[0].ClassLevel = 3; }, [] { return true; }},
        {"a bonus feat lost", [&] { stats.BonusFeatList.clear(); }, [&] { return Copy().BonusFeatList.empty(); }},
        {"an action slot", [&] { hero.actionSummary[0].kind = 4; }, [] { return true; }},
        {"the guard seen", [&] { hero.FindPerceptionEntry(guard.GetId())->flags = 1; },
         [&] {
             // The change overwrites the flags of the server's entry with 1; on the client the
             // guard must then count as both seen and heard.
             return m_copy->FindPerceptionEntry(ServerToClientObjectId(guard.GetId()))->flags ==
                    (CQVCCreature::kPerceptionSeen | CQVCCreature::kPerceptionHeard);
         }},
        {"the guard gone", [&] { hero.RemovePerceptionEntries(guard.GetId()); },
         [&] { return m_copy->FindPerceptionEntry(ServerToClientObjectId(guard.GetId())) == nullptr; }},
        {"a base ability", [&] { stats.Wis = 16; }, [&] { return Copy().Wis == 16; }},
        {"a portrait by number", [&] { hero.SetPortraitId(3); }, [] { return true; }},
        {"hit points", [&] { hero.hitPoints = 15; }, [&] { return Copy().BaseCurrentHitPoints == 15; }},
        {"force points", [&] { stats.CurrentForce = 4; }, [&] { return Copy().CurrentForcePoints == 6; }},
        {"a status icon added", [&] { hero.statusIcons.push_back({9, CResName("ic_calm"), 0, 3}); },
         [&] { return m_copy->GetStatusList()->size() == 2u && (*m_copy->GetStatusList())[1].value1 == 9; }},
        {"the list shortened keeps its first entry", [&] { hero.statusIcons.pop_back(); },
         [&] { return m_copy->GetStatusList()->size() == 1u && (*m_copy->GetStatusList())[0].value1 == 4; }},
    };
    for (const Case& entry : cases) {
        entry.change();
        RoundTrip(entry.what);
        EXPECT_TRUE(entry.applied()) << entry.what;
    }
}

TEST_F(ClientCharacterRecordTest, TheResetEmptiesFeatsPowersStatusListAndPerception)
{
    // The lists are filled directly on the client's copy, so the reset is tested without relying
    // on any other group. The power sits in the second class, which shows that the reset goes
    // beyond the first.
    Copy().FeatList = {300};
    Copy().BonusFeatList = {302};
    Copy().Classes[1].KnownSpells[0] = {1};
    // Gives the copy a list of three entries. The reset has to remove the list itself, so a null
    // pointer is expected and not an empty list.
    m_copy->ResizeStatusList(3);
    m_copy->GetPerceptionEntries().push_back({ServerToClientObjectId(Hero().GetId()), 3});
    RecordBytes bytes;
    // Flag 0x1000 stands alone and has no body, so the record ends after the flags.
    EXPECT_TRUE(Read(Hand(Head(bytes, Hero().GetId(), 0x1000))));
    EXPECT_TRUE(Copy().FeatList.empty());
    EXPECT_TRUE(Copy().BonusFeatList.empty());
    EXPECT_TRUE(Copy().Classes[1].KnownSpells[0].empty());
    EXPECT_EQ(m_copy->GetStatusList(), nullptr);
    EXPECT_TRUE(m_copy->GetPerceptionEntries().empty());
}

TEST_F(ClientCharacterRecordTest, HandMadeRecordsReadWithoutHarm)
{
    // Records carry the server's id for the hero, while the copy is registered under the converted
    // one.
    const ObjectId hero = Hero().GetId();
    // The feat 300 is what two cases rely on: adding it again must not double it, and dropping it
    // for another creature must not touch it.
    Copy().FeatList = {300};
    struct Case {
        const char* what;
        std::function<void(RecordBytes&)> fill;
        bool read;
        std::function<bool()> unchanged;
    };
    // Flag 0x4 brings feat changes, 0x2000 perception and 0x4000 the status list. In the status
    // group 'S' sets the list's length and 'U' fills the entry at an index.
    const Case cases[] = {
        {"a held feat added again", [&](RecordBytes& b) { Head(b, hero, 0x4).U16(1).I8('A').U16(300).U16(0); },
         true, [&] { return Copy().FeatList == std::vector<std::uint16_t>{300}; }},
        {"a status entry before the list has a length",
         [&](RecordBytes& b) { Head(b, hero, 0x4000).U16(1).U8('U').U16(0).B(1).U8(2).U16(3); }, true,
         [&] { return m_copy->GetStatusList() == nullptr; }},
        {"a status entry past the list's end",
         [&](RecordBytes& b) {
             // Two changes: the list gets length 1, then entry 5 is filled. That entry does not
             // exist, so its bytes are read and dropped, and the list stays at one entry.
             Head(b, hero, 0x4000).U16(2).U8('S').U16(1).U8('U').U16(5).B(1).U8(2).U16(3);
         },
         true,
         [&] { return m_copy->GetStatusList() != nullptr && m_copy->GetStatusList()->size() == 1u; }},
        {"perception counts far past the body",
         [&](RecordBytes& b) { Head(b, hero, 0x2000).U32(0xFFFFFFFFu); }, false,
         [&] { return m_copy->GetPerceptionEntries().empty(); }},
        {"a change count past the body", [&](RecordBytes& b) { Head(b, hero, 0x4000).U16(0xFFFF).U8('S'); },
         false, [] { return true; }},
        {"a record for a creature the client lacks",
         [&](RecordBytes& b) { Head(b, 0x1234, 0x4).U16(1).I8('D').U16(300).U16(0); }, true,
         [&] { return Copy().FeatList == std::vector<std::uint16_t>{300}; }},
    };
    // The copy is not reset between rounds. The case that expects no status list has to run before
    // the one that creates it.
    for (const Case& entry : cases) {
        RecordBytes bytes;
        entry.fill(bytes);
        bool whole = false;
        EXPECT_EQ(Read(Hand(bytes), &whole), entry.read) << entry.what;
        // Only accepted records must be read to the end; a refused one may stop at any point.
        if (entry.read) {
            EXPECT_TRUE(whole) << entry.what;
        }
        EXPECT_TRUE(entry.unchanged()) << entry.what;
    }
}

} // namespace
