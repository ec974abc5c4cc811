// The messages of the running game the server takes from its client: the
// area built (4/3), credits given or dropped (8/1), a conversation's reply
// (20/3) and the death of the player's creature (37/1).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

using namespace DataTools;

// Names the archive under modules/ and the module asked for in LoadModule; both are built from
// this one constant, so the load looks for the file just written.
constexpr const char* kModule = "tst_quay";
// The base item row the credits are made of.
constexpr std::int32_t kCreditsBaseItem = 5;
constexpr std::uint16_t kItemType = 2025;

// A body of little-endian fields.
class Body {
public:
    Body& U8(std::uint8_t value) { return Bytes(&value, 1); }
    // The value's memory is copied as it stands, so the little-endian order the message needs
    // comes from the machine running the test.
    Body& U32(std::uint32_t value) { return Bytes(&value, 4); }
    // Copies the raw bits, which lets NaN and infinity reach the server unchanged.
    Body& Float(float value) { return Bytes(&value, 4); }
    // An id travels as the eight-byte number the client knows the object by, so the server's own
    // id is translated first. A body of one id and one U32 is 12 bytes long.
    Body& Id(ObjectId serverId)
    {
        const std::uint64_t clientId = ServerToClientObjectId(serverId);
        return Bytes(&clientId, 8);
    }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    // Appends and hands the body back, so a message is written as one chain whose order is the
    // order of the fields in the record.
    Body& Bytes(const void* value, std::size_t size)
    {
        const auto* const bytes = static_cast<const std::uint8_t*>(value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

// The helpers build on each other: LoadModule stops short of running, EnterRunningModule goes on
// to a creature without an area, and Dispatch then speaks as that player's client. A test picks
// the stage it needs.
class AreaMessagesTest : public PlayerInModuleFixture {
protected:
    void AdjustRuleTables(RuleTableSet& tables) override
    {
        // The template stored in LoadModule points at this row, so the row has to be in the tables
        // before credits are made. The stack size lies far above the 100 credits the tests handle.
        SetCells(tables.tables["baseitems"].table, kCreditsBaseItem,
                 {{"label", "credits"}, {"Stacking", "50000"}, {"ItemType", "23"}});
    }

    // The quay module, loaded over its ticks and not yet running.
    void LoadModule()
    {
        ModuleDescription description;
        description.name = kModule;
        description.areas.push_back(ModuleArea{"tst_quay", "Quay", {}, {}, {}, {}});
        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = BuildModuleFiles(description);
        // The credits a creature gives or drops are made from this template.
        archive.entries.push_back(
            {"g_i_credits001", kItemType, BuildGff("UTI ", {0, {GffField::Int32("BaseItem", kCreditsBaseItem)}})});
        Write(std::string("modules/") + kModule + ".mod", BuildErf(archive));
        // This call begins the load and the ticks below carry it through, so the request's result
        // is read after them. A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_EQ(m_request.result, 0);
    }

    // The module running with the player's creature made and told its
    // area; what the server sent so far is dropped.
    CQVSCreature& EnterRunningModule()
    {
        LoadModule();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't stand in
        // a function that returns a reference.
        EXPECT_TRUE(Core().RunModule());
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        // What is still under way is taken in first and then thrown away with the rest; clearing
        // alone would leave late messages to turn up in a test's checks.
        m_client.net.DrainIncoming(true);
        m_client.received.clear();
        return *m_server->FindCreature(Player().GetControlledObject());
    }

    // Puts the record together as 'p', major, minor and body, and passes it in under the player's
    // id. The result is the handler's own answer; the empty default body serves messages without
    // fields.
    bool Dispatch(std::uint8_t major, std::uint8_t minor, const Body& body = Body())
    {
        std::vector<std::uint8_t> record{'p', major, minor};
        record.insert(record.end(), body.Get().begin(), body.Get().end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }
};

TEST_F(AreaMessagesTest, TheAreaBuiltSetsThePlayerDownOnlyInARunningModule)
{
    LoadModule();
    // Starting from 1 makes the step to 2 visible, and shows that the refused minor above the
    // accepted one leaves the state alone.
    Player().playerState = 1;
    EXPECT_FALSE(Dispatch(CQVSMessage::kMajorArea, 1)) << "the server's own minor";
    EXPECT_EQ(Player().playerState, 1);
    // A module loaded but not running: the player is in the game, and no
    // more happens.
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorArea, CQVSMessage::kAreaLoaded));
    EXPECT_EQ(Player().playerState, 2);
    EXPECT_TRUE(m_link.notices.empty());

    // Loads the module a second time, now to run it, and makes the creature. The creature exists
    // from here on but stands in no area until the client reports the area built.
    CQVSCreature& hero = EnterRunningModule();
    EXPECT_EQ(hero.GetAreaId(), kInvalidObjectId) << "waiting for its client";
    // The pause is set before the client reports, and its own notice is cleared. The single notice
    // counted below therefore comes from the area message.
    m_server->ChangePauseBit(CServerAppCore::kPlayerPause, true);
    m_link.notices.clear();
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorArea, CQVSMessage::kAreaLoaded));
    EXPECT_EQ(hero.GetAreaId(), Core().module->GetCurrentArea()->GetId());
    ASSERT_EQ(m_link.notices.size(), 1u) << "the pause in force is mirrored";
    EXPECT_EQ(m_link.notices[0].bit, CServerAppCore::kPlayerPause);
    EXPECT_TRUE(m_link.notices[0].on);
}

TEST_F(AreaMessagesTest, CreditsGoOnlyInAPositiveAmountToAFinitePlace)
{
    CQVSCreature& hero = EnterRunningModule();
    // Sets the creature down in the area first, as the test above shows, so the cases run on a
    // creature that is in the world.
    Dispatch(CQVSMessage::kMajorArea, CQVSMessage::kAreaLoaded);
    hero.SetGoldHeld(100);
    auto* const friendly = new CQVSCreature();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        bool drop;
        std::int32_t amount;
        float x;
        bool extra;
        std::int32_t left;
        std::int32_t queued;
    };
    // The rows run in order on one creature, and the last two columns are running totals. The
    // accepted drop leaves 100 held and one action queued; giving 30 then leaves 70, and asking
    // for 500 hands over those 70 and leaves 0. Moving a row changes what the later ones must
    // expect.
    const Case cases[] = {
        {true, 0, 1.0f, false, 100, 0},
        {true, -20, 1.0f, false, 100, 0},
        {true, 30, nan, false, 100, 0},
        {true, 30, inf, false, 100, 0},
        {true, 30, 1.0f, true, 100, 0},    // a byte too many
        {true, 30, 1.0f, false, 100, 1},   // the drop is an action of its own
        {false, -20, 0.0f, false, 100, 1},
        {false, 30, 0.0f, false, 70, 1},
        {false, 500, 0.0f, false, 0, 1},   // no more than it holds
    };
    for (const Case& c : cases) {
        Body body;
        // The invalid id as receiver means a drop, and a place of three floats follows it: 24
        // bytes against 12 for a gift. A negative amount travels as its unsigned bits, so -20 goes
        // out as 0xFFFFFFEC and has to be read as signed again.
        body.Id(c.drop ? kInvalidObjectId : friendly->GetId()).U32(static_cast<std::uint32_t>(c.amount));
        if (c.drop) {
            body.Float(c.x).Float(2.0f).Float(0.0f);
        }
        if (c.extra) {
            body.U8(0);
        }
        // The handler answers false even for the rows that move credits, so the answer can't tell
        // success from refusal. The creature's credits and its queue are what show it.
        EXPECT_FALSE(Dispatch(CQVSMessage::kMajorGold, CQVSMessage::kGoldGive, body)) << c.amount;
        EXPECT_EQ(hero.GetGoldHeld(), c.left) << c.amount << " at " << c.x;
        EXPECT_EQ(hero.GetQueuedActionCount(), c.queued) << c.amount << " at " << c.x;
    }
}

TEST_F(AreaMessagesTest, ARepliesObjectMustHoldAConversationOfferingIt)
{
    CQVSCreature& hero = EnterRunningModule();
    // Writes a well-formed reply of 17 bytes, the last two fields zero, so each refusal below
    // comes from the object named or, with the extra byte, from the length as well.
    const auto reply = [&](ObjectId owner, std::uint32_t index, bool extra = false) {
        Body body;
        body.Id(owner).U32(index).U8(0).U32(0);
        if (extra) {
            body.U8(0);
        }
        return Dispatch(CQVSMessage::kMajorDialog, CQVSMessage::kDialogReply, body);
    };
    EXPECT_FALSE(reply(0x00001234, 0)) << "no such object";
    EXPECT_FALSE(reply(hero.GetId(), 0)) << "no conversation";
    EXPECT_FALSE(reply(hero.GetId(), 0, true));
    EXPECT_FALSE(Dispatch(CQVSMessage::kMajorDialog, 1));
}

TEST_F(AreaMessagesTest, TheModuleHearsOfADeathOnlyWhileTheCreatureIsDead)
{
    CQVSCreature& hero = EnterRunningModule();
    // Events may already be queued by the time the creature is in the module, so the checks
    // compare with this count and not with zero.
    const std::size_t before = Core().aiMaster->GetEventCount();
    // The report is answered with success although the creature lives; the missing event is the
    // sole sign that it was not believed.
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorDeath, CQVSMessage::kDeathReported));
    EXPECT_EQ(Core().aiMaster->GetEventCount(), before) << "alive";
    // Brings the creature far enough below zero to count as dead. The next message has another
    // minor and still posts nothing, so the death alone is not enough: state and minor must both
    // fit.
    hero.SetHitPointsLeft(-20);
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorDeath, 2));
    EXPECT_EQ(Core().aiMaster->GetEventCount(), before);
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorDeath, CQVSMessage::kDeathReported));
    // One report posts exactly one event.
    EXPECT_EQ(Core().aiMaster->GetEventCount(), before + 1);
}

} // namespace
