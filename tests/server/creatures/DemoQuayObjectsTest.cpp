// The built demo data's quay holds its gulls as a sound object, the
// chandler's store and a placeable of each kind the pointer treats apart,
// each loaded from its template with the place the quay gives it.
#include <gtest/gtest.h>

#include "server/creatures/DemoServerFixture.h"

#include <memory>

#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "resources/C2DA.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CQVSStore.h"

namespace {

class DemoQuayObjectsTest : public DemoServerFixture {
protected:
    void SetUp() override
    {
        DemoServerFixture::SetUp();
        m_server->StartUp();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        m_quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
        ASSERT_EQ(m_quay->LoadArea(0), 1);
    }

    void TearDown() override
    {
        m_quay.reset();
        m_server->TearDown();
        DemoServerFixture::TearDown();
    }

    CGameObject* FindByTag(const char* tag)
    {
        return m_server->FindGameObject(m_server->GetModule()->GetObjectByTag(CExoText(tag), 0));
    }

    std::unique_ptr<CQVSArea> m_quay;
};

TEST_F(DemoQuayObjectsTest, TheGullsCallOverTheQuay)
{
    CGameObject* const object = FindByTag("tw_gulls");
    ASSERT_NE(object, nullptr);
    const CQVSSoundObject* const gulls = object->AsServerSoundObject();
    ASSERT_NE(gulls, nullptr);
    EXPECT_EQ(gulls->GetAreaId(), m_quay->GetId());
    EXPECT_EQ(gulls->GetPosition(), (Vector{5.0f, 5.0f, 2.0f}));
    EXPECT_EQ(gulls->random, 1);
    EXPECT_EQ(gulls->interval, 8000u);
    EXPECT_FLOAT_EQ(gulls->maxDistance, 30.0f);
    ASSERT_EQ(gulls->sounds.size(), 2u);
    EXPECT_EQ(gulls->sounds[0], CResName("tw_gull_call1"));
}

TEST_F(DemoQuayObjectsTest, TheChandlerSellsStimsWithoutEnd)
{
    CGameObject* const object = FindByTag("tw_chandler");
    ASSERT_NE(object, nullptr);
    CQVSStore* const chandler = object->AsServerStore();
    ASSERT_NE(chandler, nullptr);
    EXPECT_EQ(chandler->GetAreaId(), m_quay->GetId());
    EXPECT_EQ(chandler->GetPosition(), (Vector{3.0f, 9.0f, 0.0f}));
    EXPECT_EQ(chandler->markUp, 120);
    EXPECT_EQ(chandler->markDown, 50);
    ASSERT_EQ(chandler->GetItemRepository().GetCount(), 2);
    const CQVSItem* stim = nullptr;
    for (std::int32_t index = 0; index < 2; ++index) {
        const CQVSItem* const good = chandler->GetItemRepository().GetItemAt(index);
        if (good->tag == CExoText("tw_stim")) {
            stim = good;
        }
    }
    ASSERT_NE(stim, nullptr);
    EXPECT_TRUE(stim->HasFlag(CQVSItem::kFlagInfinite));
    EXPECT_EQ(stim->possessor, chandler->GetId());
}

// The quay's placeables by what the pointer offers on them: the locked
// strongbox and the open basket are containers, the bell a usable
// placeable that holds nothing, the drowned boatman a corpse to search, and
// the drying net scenery whose "Placeables" row lets the pointer pass through
// it; the venom needle is a mine, a trap of a faction hostile to all.
TEST_F(DemoQuayObjectsTest, TheQuayHoldsAPlaceableOfEachKindThePointerTellsApart)
{
    struct Case {
        const char* tag;
        Vector at;
        std::int32_t useable;
        std::int32_t inventory;
        std::int32_t locked;
        std::int32_t corpse;
        std::int32_t seenThrough;
    };
    const C2DA* const rows = GetRules()->GetTableSet()->GetTable(CQVRulesTableSet::Placeables);
    ASSERT_NE(rows, nullptr);
    for (const Case& test : {Case{"tw_chest", {12.0f, 4.0f, 0.0f}, 1, 1, 1, 0, 0},
                             Case{"tw_basket", {8.5f, 8.5f, 0.0f}, 1, 1, 0, 0, 0},
                             Case{"tw_bell", {8.5f, 1.5f, 0.0f}, 1, 0, 0, 0, 0},
                             Case{"tw_remains", {13.2f, 8.0f, 0.0f}, 1, 1, 0, 1, 0},
                             Case{"tw_net_rack", {6.5f, 8.1f, 0.0f}, 0, 0, 0, 0, 1}}) {
        SCOPED_TRACE(test.tag);
        CGameObject* const object = FindByTag(test.tag);
        ASSERT_NE(object, nullptr);
        const CQVSPlaceable* const placeable = object->AsServerPlaceable();
        ASSERT_NE(placeable, nullptr);
        EXPECT_EQ(placeable->GetPosition(), test.at);
        EXPECT_EQ(placeable->useable, test.useable);
        EXPECT_EQ(placeable->hasInventory, test.inventory);
        EXPECT_EQ(placeable->lock.locked, test.locked);
        EXPECT_EQ(placeable->isCorpse, test.corpse);
        std::int32_t seenThrough = -1;
        EXPECT_TRUE(rows->GetInt(placeable->appearance, CExoText("IgnoreStaticHitcheck"), seenThrough));
        EXPECT_EQ(seenThrough, test.seenThrough);
        CExoText model;
        EXPECT_TRUE(rows->GetString(placeable->appearance, CExoText("ModelName"), model));
        EXPECT_FALSE(model.IsEmpty());
    }
    CGameObject* const object = FindByTag("tw_venom_needle");
    ASSERT_NE(object, nullptr);
    const CQVSTrigger* const needle = object->AsServerTrigger();
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->isTrap, 1);
    EXPECT_EQ(needle->faction, 6u);
}

} // namespace
