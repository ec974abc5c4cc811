// The demo's pier guard notices a traveller sneaking up the quay of the
// built demo data, and the traveller passing the sailor's sea chest finds
// its trap.
#include <gtest/gtest.h>

#include <memory>

#include "platform/WinRuntime.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/creatures/DemoServerFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::uint32_t kDay = 450400;
// Where new arrivals start, and a step from the sea chest at (18, 3).
const Vector kStart{4.0f, 6.0f, 0.0f};
const Vector kBesideTheChest{16.5f, 4.0f, 0.0f};
constexpr std::size_t kSkillAwareness = 3;
constexpr std::int32_t kWalkAnimation = 10002;

class DemoPerceptionTest : public DemoServerFixture {
protected:
    void SetUp() override
    {
        DemoServerFixture::SetUp();
        Zel::srand(5);
        m_server->GetMainClock()->Freeze();
        m_quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
        ASSERT_EQ(m_quay->LoadArea(0), 1);
        m_server->GetCore()->module->SetCurrentArea(m_quay.get());
    }

    void TearDown() override
    {
        if (m_server != nullptr && m_server->GetCore()->module != nullptr) {
            m_server->GetCore()->module->SetCurrentArea(nullptr);
        }
        m_traveller.reset();
        m_quay.reset();
        DemoServerFixture::TearDown();
    }

    CQVSObject* FindByTag(const char* tag)
    {
        return m_server->FindServerObject(m_server->GetModule()->GetObjectByTag(CExoText(tag), 0));
    }

    // A traveller as a new game makes one, sneaking, at the point.
    CQVSCreature& Traveller(const Vector& at)
    {
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->PlaceInArea(m_quay.get(), 0, 0, at.x, at.y, at.z);
        m_traveller->SetStealthMode(1, 0);
        return *m_traveller;
    }

    void MoveTo(CQVSCreature& creature, const Vector& at) { creature.SetPosition(at, 0, 1); }

    void SetTime(std::uint32_t time) { m_server->GetMainClock()->SetFrozenDayAndTime(kDay, time); }

    std::unique_ptr<CQVSArea> m_quay;
    std::unique_ptr<CQVSCreature> m_traveller;
};

TEST_F(DemoPerceptionTest, ThePierGuardNoticesTheSneakingTraveller)
{
    SetTime(60000);
    CQVSObject* const found = FindByTag("tw_pier_guard");
    ASSERT_NE(found, nullptr);
    CQVSCreature* const guard = found->AsServerCreature();
    ASSERT_NE(guard, nullptr);
    CQVSCreature& traveller = Traveller(kStart);
    ASSERT_EQ(traveller.stealthMode, 1);

    guard->PerceiveObject(traveller);
    EXPECT_EQ(guard->FindPerceptionEntry(traveller.GetId()), nullptr) << "too far off at the start";
    MoveTo(traveller, kBesideTheChest);
    guard->PerceiveObject(traveller);
    const CQVSPerceptionEntry* const entry = guard->FindPerceptionEntry(traveller.GetId());
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->flags & CQVSPerceptionEntry::kSeen, 0) << "seen beside the chest";
}

TEST_F(DemoPerceptionTest, PassingTheSeaChestFindsItsTrap)
{
    CQVSObject* const found = FindByTag("tw_sea_chest");
    ASSERT_NE(found, nullptr);
    CQVSPlaceable* const chest = found->AsServerPlaceable();
    ASSERT_NE(chest, nullptr);
    // A watchful traveller walking up the quay out of detect mode, looking
    // about every three seconds as anyone does: nothing 3.5 m from the
    // chest, the trap at 2.5 m.
    CQVSCreature& traveller = Traveller(Vector{18.0f, 6.5f, 0.0f});
    traveller.SetStealthMode(0, 0);
    traveller.SetDetectMode(0);
    traveller.GetStatistics().SkillRanks[kSkillAwareness] = 8;
    traveller.ChangeAnimation(kWalkAnimation);
    ASSERT_EQ(traveller.GetEffectiveDetectMode(), 0) << "walking, not searching";
    std::uint32_t time = 60000;
    for (int search = 0; search < 20; ++search) {
        SetTime(time += 3000);
        traveller.DetectTraps();
    }
    EXPECT_FALSE(chest->trap.HasDetected(traveller.GetId()));
    MoveTo(traveller, Vector{18.0f, 5.5f, 0.0f});
    for (int search = 0; search < 20 && !chest->trap.HasDetected(traveller.GetId()); ++search) {
        SetTime(time += 3000);
        traveller.DetectTraps();
    }
    EXPECT_TRUE(chest->trap.HasDetected(traveller.GetId()));
}

} // namespace
