// The built demo data's quay holds its gulls as a sound object and the
// chandler's store, each loaded from its template with the place the quay
// gives it.
#include <gtest/gtest.h>

#include "server/creatures/DemoServerFixture.h"

#include <memory>

#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/combat/CQVSItem.h"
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

} // namespace
