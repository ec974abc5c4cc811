// The heads-up display's own columns as the client world fills them: the
// leader's items by the "Category" of their powers (column 1 area attacks,
// 2 healing, 3 attacks on one), each used on the leader through the
// player's command.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "net/CNetLayer.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemFixture.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// Power rows and their categories.
constexpr std::int32_t kBlastPower = 0;
// The power ids double as row numbers in "spells" and as the subtype of the item property that
// casts them.
constexpr std::int32_t kHealPower = 1;
constexpr std::int32_t kDartPower = 2;

// The client's leader stands for the server's hero: both share one object in two id forms, and a
// real net layer joins them so that a command given on the client can reach the hero's queue.
class ColumnActionsTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Category numbers are not column numbers: category 1 fills column 1, category 4 column 2
        // and category 2 column 3.
        DataTools::TwoDATable& spells = set.tables["spells"].table;
        DataTools::SetCells(spells, kBlastPower, {{"Category", "1"}});
        // This row also has a friendly group, a priority and a cost, so that the same power can be
        // known by the leader and listed in column 0.
        DataTools::SetCells(spells, kHealPower,
                            {{"Category", "4"},
                             {"Range", "T"},
                             {"FORCEFRIENDLY", "2"},
                             {"FORCEPRIORITY", "1"},
                             {"UserType", "1"},
                             {"ForcePoints", "1"}});
        DataTools::SetCells(spells, kDartPower, {{"Category", "2"}});
    }

    void SetUp() override
    {
        // The base set-up comes first because the hero's id is read below.
        ItemFixture::SetUp();
        m_app.GetCore()->netLayer = std::make_unique<CNetLayer>();
        m_app.GetCore()->netLayer->Attach(&m_app);
        // The leader takes the client form of the hero's id. GetColumnActions puts that id in the
        // entries as their target.
        m_leader.SetObjectId(CClientExoApp::ServerToClientObjectId(Hero().GetId()));
        m_leader.SetServerObject(&Hero());
    }

    void TearDown() override
    {
        // The leader's pointer to the hero is cleared first, while the hero still exists. The
        // message and net layer go next, and the base fixture is taken down last.
        m_leader.SetServerObject(nullptr);
        m_app.GetCore()->message.reset();
        m_app.GetCore()->netLayer.reset();
        ItemFixture::TearDown();
    }

    // An item the hero carries whose one use casts the power.
    CQVSItem& CarriedWithPower(std::int32_t baseItem, std::int32_t power, std::int32_t stack)
    {
        CQVSItem* const made = NewItem(baseItem, stack);
        CQVItemPropertyEntry use = UseProperty(1);
        // The property's subtype names the row in "spells" that the item casts, and that row's
        // category decides the column.
        use.subtype = static_cast<std::uint16_t>(power);
        made->useProperties.push_back(use);
        // A second pointer is handed over, so that the returned reference still names this item
        // whatever ReceiveItem does with its argument.
        CQVSItem* item = made;
        Hero().ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 0);
        return *made;
    }

    // Returns the item ids in list order, and checks on the way that every entry aims at the
    // leader and has a callback to run.
    std::vector<ObjectId> Column(std::int32_t column)
    {
        std::vector<CQVCActionMenuEntry> list;
        m_leader.GetColumnActions(m_app, column, list);
        std::vector<ObjectId> items;
        for (const CQVCActionMenuEntry& entry : list) {
            items.push_back(entry.actionId);
            EXPECT_EQ(entry.target, m_leader.GetId());
            EXPECT_TRUE(entry.callback != nullptr);
        }
        return items;
    }

    CClientExoApp m_app;
    CQVCCreature m_leader;
};

TEST_F(ColumnActionsTest, ItemsGoToTheColumnOfTheirPowersCategoryAndAreUsedOnTheLeader)
{
    CQVSItem& flash = CarriedWithPower(kGrenade, kBlastPower, 3);
    CQVSItem& medpack = CarriedWithPower(kMedpack, kHealPower, 2);
    // This has the same base item as the first grenade but another power, so it lands in column 3
    // instead of 1: the power decides, not the kind of item.
    CQVSItem& dart = CarriedWithPower(kGrenade, kDartPower, 1);
    // A vest has no power to use.
    CQVSItem* vest = NewItem(kVest);
    Hero().ReceiveItem(vest, kInvalidObjectId, kInvalidObjectId, 0);

    EXPECT_EQ(Column(1), (std::vector<ObjectId>{flash.GetId()}));
    EXPECT_EQ(Column(2), (std::vector<ObjectId>{medpack.GetId()}));
    EXPECT_EQ(Column(3), (std::vector<ObjectId>{dart.GetId()}));
    // Columns outside the known ones, a negative one included, give an empty list.
    for (const std::int32_t none : {4, 5, 6, -1})
        EXPECT_TRUE(Column(none).empty()) << none;

    std::vector<CQVCActionMenuEntry> healing;
    m_leader.GetColumnActions(m_app, 2, healing);
    ASSERT_EQ(healing.size(), 1u);
    // The count is the size of the stack, 2 medpacks in one entry.
    EXPECT_EQ(healing[0].count, 2u);
    EXPECT_EQ(healing[0].flags & CQVCActionMenuEntry::kUsable, CQVCActionMenuEntry::kUsable);

    // The entry's action: the leader uses the medpack on itself, as the
    // player's command reaches the server.
    m_app.GetCore()->message = std::make_unique<CQVCMessage>(m_app);
    // The queue is emptied so that whatever is found in it below comes from this command alone.
    Hero().RemoveAllActions();
    (m_leader.*healing[0].callback)(m_app, healing[0].actionId, &m_leader);
    // The command is only waiting in the net layer until this call. Without it the hero's queue
    // would still be empty.
    m_server->GetNetLayer()->DrainIncoming(true);
    // The creature goes up to the target, itself, and uses the item.
    ASSERT_GT(Hero().GetQueuedActionCount(), 0);
    // The approach may be queued ahead of the use, so the use is taken from the back of the queue.
    const CQVSQueuedAction& use = Hero().GetActionQueue().back();
    ObjectId item = kInvalidObjectId;
    ObjectId target = kInvalidObjectId;
    // Parameter 0 of the queued action is the item and parameter 3 the target. Both are server ids
    // by now, which is why they are compared with the medpack and the hero and not with the
    // leader.
    ASSERT_TRUE(use.GetObjectId(0, item));
    ASSERT_TRUE(use.GetObjectId(3, target));
    EXPECT_EQ(item, medpack.GetId());
    EXPECT_EQ(target, Hero().GetId());
}

TEST_F(ColumnActionsTest, TheFirstColumnHoldsTheLeadersOwnPowersCastOnItself)
{
    CQVCCreatureStats& stats = m_leader.GetStats();
    stats.ClassCount = 1;
    stats.Classes[0].ClassId = 3;
    stats.AddKnownSpell(0, kHealPower);
    // The power costs 1, so 10 points leave it usable, and a touch power reaches its own caster.
    stats.CurrentForcePoints = 10;
    std::vector<CQVCActionMenuEntry> powers;
    m_leader.GetColumnActions(m_app, 0, powers);
    ASSERT_EQ(powers.size(), 1u);
    // The action id also carries bits outside the power's number, so it is masked before the
    // comparison.
    EXPECT_EQ(powers[0].actionId & CQVCActionMenuEntry::kActionMask, static_cast<std::uint32_t>(kHealPower));
    EXPECT_EQ(powers[0].target, m_leader.GetId());
    // The cast turns the base class's member pointer into the entry's callback type, so that the
    // two can be compared.
    EXPECT_TRUE(powers[0].callback == static_cast<CQVCActionMenuEntry::Callback>(&CQVCObject::ActionCastPower));
    EXPECT_EQ(powers[0].flags & CQVCActionMenuEntry::kUsable, CQVCActionMenuEntry::kUsable);
}

} // namespace
