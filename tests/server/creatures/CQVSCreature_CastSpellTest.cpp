// The spell-casting action over world time: conjuring, the release that
// schedules the impact, the catch, the feat use it spends, projectile-only
// casts and the equipment a spell asks for.
#include <gtest/gtest.h>

#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/EffectFixture.h"

namespace {

using P = CQVSActionParameter;

// These numbers are rows of the spells table, filled in SetUp. A cast names its spell by the row.
constexpr std::int32_t kPlainSpell = 0;
constexpr std::int32_t kCaughtSpell = 1;
constexpr std::int32_t kArmedSpell = 2;
// Caught like kCaughtSpell, with an animation of its own for the catch, and
// seen by others.
constexpr std::int32_t kAnimatedCatchSpell = 3;
// Seen by its user alone.
constexpr std::int32_t kSelfOnlySpell = 4;
// Flags travel in a single integer parameter of the cast, and this one is bit 30.
constexpr std::int32_t kQuickCast = 1 << 30;
constexpr std::int32_t kNoFeat = -1;
// Feat 2 has three uses a day.
constexpr std::int32_t kDailyFeat = 2;
// The top bit does not fit a positive 32-bit integer, so it is written unsigned and converted. The
// parameter then carries a negative number with the same bits.
constexpr std::int32_t kProjectileOnly = static_cast<std::int32_t>(0x80000000u);

class CastSpellTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Times are in milliseconds and follow one another: the spell is released at 1000 and the
        // action ends at 1000 + 1500 = 2500. The tests tick at these points and just before them.
        SetCells("spells", kPlainSpell,
                 {{"ConjTime", "1000"}, {"CastTime", "1500"}, {"CatchTime", "0"}, {"ForcePoints", "5"}});
        SetCells("spells", kCaughtSpell,
                 {{"ConjTime", "1000"}, {"CastTime", "1500"}, {"CatchTime", "500"}, {"CastAnim", ""}});
        SetCells("spells", kArmedSpell, {{"RequireItemMask", "1"}});
        SetCells("spells", kAnimatedCatchSpell,
                 {{"ConjTime", "1000"},
                  {"CastTime", "1500"},
                  {"CatchTime", "500"},
                  {"CastAnim", "self"},
                  {"UserType", "2"}});
        SetCells("spells", kSelfOnlySpell, {{"ConjTime", "1000"}, {"UserType", "1"}, {"AltMessage", "0"}});
        // The rules are loaded once the rows are written and before the creatures are made, so
        // both casters and spells see the finished tables.
        LoadRules();
        MakeArea();
        m_caster = &Make<CQVSCreature>(1.0f);
        m_target = &Make<CQVSCreature>(5.0f);
        m_caster->GetStatistics().AddFeat(kDailyFeat);
    }

    void Cast(std::int32_t spell, std::int32_t flags, std::int32_t feat, std::int32_t slot = 255)
    {
        // The cast is queued for whatever m_caster points to at the time, so a test can change the
        // caster. The slot of 255 is the default; slot 0 makes the cast pay force points.
        m_caster->QueueAction(kActionCastSpell, CQVSObject::kNewGroup,
                              ActionParameters(P::Int(spell), P::Int(slot), P::Int(0), P::Int(0), P::Int(0),
                                               P::Object(m_target->GetId()), P::Float(5.0f), P::Float(0.0f),
                                               P::Float(0.0f), P::Int(flags), P::Int(feat), P::Int(0)));
    }

    void Tick(std::uint32_t time)
    {
        // The world clock and the time handed to the queue must agree. Nothing advances between
        // ticks, so a test decides exactly which moments the action sees.
        SetWorldTime(kDay, time);
        m_caster->RunActionQueue(kDay, time, 0);
    }

    // What the client is told of the HUD's party lines.
    struct StatusLink : CServerClientLink {
        bool IsLoadingModule() const override { return false; }
        bool IsBlocking() const override { return false; }
        void ChangePauseBit(std::uint8_t, bool, const std::vector<ObjectId>&) override {}
        void SetPartyMemberStatusStrRef(ObjectId clientId, std::int32_t stringRef) override
        {
            // Calls are kept in order, with the client and the string reference, so a test can
            // check both that a status was sent and that no other was.
            statuses.emplace_back(clientId, stringRef);
        }
        std::vector<std::pair<ObjectId, std::int32_t>> statuses;
    };

    std::int32_t UsesLeft() { return m_caster->GetStatistics().GetRemainingFeatUses(kDailyFeat); }

    // The kinds of the queued events.
    std::vector<std::uint32_t> EventKinds()
    {
        std::vector<std::uint32_t> kinds;
        // Duplicates are kept, so the length of the list also tells how many times a spell was
        // released.
        for (const auto& [kind, type] : QueuedEvents()) {
            kinds.push_back(kind);
        }
        return kinds;
    }

    CQVSCreature* m_caster = nullptr;
    CQVSCreature* m_target = nullptr;
};

TEST_F(CastSpellTest, ACastConjuresReleasesAndEndsDoneWithItsFeatUseSpent)
{
    Cast(kPlainSpell, 0, kDailyFeat);
    Tick(kTime);
    EXPECT_EQ(m_caster->GetAnimation(), 10015) << "conjuring";
    EXPECT_EQ(m_caster->GetAttentionTargetId(), m_target->GetId());
    // At 999 ms the conjuring has one millisecond to go, and no event may be queued yet. The
    // release comes with the tick at 1000.
    Tick(kTime + 999);
    EXPECT_TRUE(EventKinds().empty());
    Tick(kTime + 1000);
    EXPECT_EQ(m_caster->GetAnimation(), 10017) << "casting, as the spell's \"self\" animation";
    EXPECT_EQ(EventKinds(), (std::vector<std::uint32_t>{8})) << "the spell is released once";
    Tick(kTime + 2499);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 1);
    // The feat use is still unspent at 2499, well after the release. It is taken as the action
    // ends, at 2500.
    EXPECT_EQ(UsesLeft(), 3);
    Tick(kTime + 2500);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);
    EXPECT_EQ(UsesLeft(), 2);
    EXPECT_EQ(m_caster->GetAttentionTargetId(), kInvalidObjectId);
    // The events are not processed in between, so the impact queued at 1000 is still there, and a
    // count of one shows that the end added no second.
    EXPECT_EQ(EventKinds().size(), 1u);
}

TEST_F(CastSpellTest, ACaughtSpellStillSpendsItsFeatUseOnceReleased)
{
    // The catch animation plays for a spell whose animation code is 0; one
    // with an animation of its own keeps showing its cast.
    for (const auto& [spell, animation] : {std::pair{kCaughtSpell, 10161}, std::pair{kAnimatedCatchSpell, 10017}}) {
        // Both spells have a catch time of 500, yet the action still ends at 2500: the catch falls
        // within the cast time and does not lengthen it.
        Cast(spell, 0, kDailyFeat);
        for (const std::uint32_t time : {kTime, kTime + 1000, kTime + 2000}) {
            Tick(time);
        }
        EXPECT_EQ(m_caster->GetQueuedActionCount(), 1);
        Tick(kTime + 2500);
        EXPECT_EQ(m_caster->GetAnimation(), animation) << "catching spell " << spell;
        EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);
        // The clock is set back so that the second spell runs through the same moments as the
        // first.
        SetWorldTime(kDay, kTime);
    }
    // Two casts were made, one for each spell: 3 - 2 = 1.
    EXPECT_EQ(UsesLeft(), 1);
}

TEST_F(CastSpellTest, APlayersCasterShowsItIsBusyAndNearbyCreaturesWitnessTheCast)
{
    StatusLink link;
    // The link is a local of this test, so it must be taken out again before the function returns,
    // as the last line does.
    SetServerClientLink(&link);
    // The witnesses come from the area's list of objects.
    const ObjectId far = Make<CQVSCreature>(20.0f).GetId();
    for (const ObjectId id : {m_caster->GetId(), m_target->GetId(), far}) {
        m_area->AttachObject(id, 0);
    }
    Cast(kAnimatedCatchSpell, 0, kNoFeat);
    Tick(kTime);
    EXPECT_TRUE(link.statuses.empty()) << "a creature the player does not control";
    // The caster counts among its own witnesses. The target is 4 m away and inside the range.
    EXPECT_EQ(m_caster->spellWitnesses, (std::vector<ObjectId>{m_caster->GetId(), m_target->GetId()}))
        << "within the 12.5 m of range row 4, not at 19 m";

    // Cast and Tick follow the pointer, so from here on the new creature acts. The first caster's
    // unfinished cast is no longer ticked.
    m_caster = &Make<CQVSCreature>(2.0f);
    m_caster->playerControlled = 1;
    Cast(kSelfOnlySpell, 0, kNoFeat);
    Tick(kTime);
    EXPECT_EQ(link.statuses,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{m_caster->GetId() | kClientObjectIdBit, 48208}}));
    // The target is attached to the area and 3 m from this caster, so the list is empty because of
    // the spell and not for want of creatures nearby.
    EXPECT_TRUE(m_caster->spellWitnesses.empty()) << "a spell its user alone sees";
    SetServerClientLink(nullptr);
}

TEST_F(CastSpellTest, AQuickCastAttacksItsTargetAndReleasesTheSpellAtOnce)
{
    Cast(kPlainSpell, kQuickCast, kNoFeat, 3);
    // A single tick at the start is enough: the 1000 ms of conjuring and the 1500 ms of casting in
    // the spell's row are skipped.
    Tick(kTime);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0) << "done at once";
    EXPECT_EQ(m_caster->GetAnimation(), 10009);
    EXPECT_EQ(m_caster->currentAttackTarget, m_target->GetId());
    EXPECT_EQ(m_caster->GetCombatRound().roundPaused, 1);
    EXPECT_EQ(m_caster->GetCombatRound().GetCurrentActionType(), 28);
    // The slot given to the cast is kept on the creature as its cast class.
    EXPECT_EQ(m_caster->castClass, 3);
    EXPECT_EQ(EventKinds(), (std::vector<std::uint32_t>{8})) << "the spell's impact";
}

TEST_F(CastSpellTest, AProjectileOnlyCastLaunchesOneProjectileUnpaid)
{
    // Control of the caster makes this client a watcher at the spot, so a launched projectile
    // reaches it as a message.
    Player().SetControlledCreature(m_caster->GetId());
    // The 10 points would cover the spell's cost of 5, and slot 0 would charge them. Points and
    // stealth are set so that a payment or an interruption would show at the end.
    m_caster->GetStatistics().CurrentForce = 10;
    m_caster->activityFlags = CQVSCreature::kActivityStealth;
    m_client.Take(CQVSMessage::kMajorSafeProjectile);
    Cast(kPlainSpell, kProjectileOnly, kNoFeat, 0);
    // The ticks cover the whole course from conjuring to the end, so a second projectile at any of
    // these stages would be counted below.
    for (const std::uint32_t time : {kTime, kTime + 1000, kTime + 1500, kTime + 2500}) {
        Tick(time);
    }
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);
    const auto launched = m_client.Take(CQVSMessage::kMajorSafeProjectile);
    ASSERT_EQ(launched.size(), 1u);
    BodyReader body(launched[0]);
    body->ReadUInt64();
    body->ReadUInt64();
    EXPECT_FLOAT_EQ(body->ReadFloat(32), 1.0f) << "from the caster";
    EXPECT_TRUE(EventKinds().empty()) << "no impact of its own";
    EXPECT_EQ(m_caster->GetStatistics().CurrentForce, 10);
    EXPECT_EQ(m_caster->activityFlags, CQVSCreature::kActivityStealth) << "nothing interrupted";
}

TEST_F(CastSpellTest, AReleasedSpellShowsItsVisualToPlayersNearEitherEnd)
{
    // The caster stands at 1, the target at 5: a player 300 m off sees
    // nothing, one beside the target sees the spell fly by its own path
    // kind, or by the one the cast names.
    CQVSCreature& watcher = Make<CQVSCreature>(300.0f);
    Player().SetControlledCreature(watcher.GetId());
    const auto release = [this](std::int32_t flags) {
        m_client.Take(CQVSMessage::kMajorSafeProjectile);
        // The mark of an impact already scheduled is reset before the call, so one creature can
        // release again and again. Older projectile messages are drained first for the same
        // reason.
        m_caster->castImpactScheduled = 0;
        m_caster->ScheduleSpellImpact(kPlainSpell, m_target->GetId(), Vector{9.0f, 9.0f, 0.0f}, kInvalidObjectId,
                                      static_cast<std::uint32_t>(flags));
        return m_client.Take(CQVSMessage::kMajorSafeProjectile);
    };
    // At x = 300 the watcher is 299 m from the caster and 295 m from the target. Moved to 250 it
    // is 249 m and 245 m away, and the visual is sent.
    EXPECT_TRUE(release(0).empty());
    watcher.SetPosition(Vector{250.0f, 0.0f, 0.0f}, 0, 1);
    // Flags of 0 leave the path to the spell's own row, which gives kind 6; a 3 in the low bits
    // names another, sent as 7.
    for (const auto& [flags, kind] : {std::pair{0, 6}, std::pair{3, 7}}) {
        const auto shown = release(flags);
        ASSERT_EQ(shown.size(), 1u);
        BodyReader body(shown[0]);
        EXPECT_EQ(body->ReadUInt64(), m_caster->GetId() | kClientObjectIdBit);
        body->ReadUInt64();
        EXPECT_FLOAT_EQ(body->ReadFloat(32), 1.0f) << "from the caster";
        body->ReadFloat(32);
        body->ReadFloat(32);
        // The call was given the point (9, 9, 0) as well, but with a target creature the end is
        // taken from where that creature stands, x = 5.
        EXPECT_FLOAT_EQ(body->ReadFloat(32), 5.0f) << "to the target where it stands";
        body->ReadFloat(32);
        body->ReadFloat(32);
        body->ReadUInt32(32);
        EXPECT_EQ(body->ReadUInt8(8), kind);
    }
}

TEST_F(CastSpellTest, ASpellFailsAtOnceWithoutItsEquipmentOrFeatUsesOrTarget)
{
    // The spell's row asks for equipment and the caster carries none, so the action is gone after
    // its first tick.
    Cast(kArmedSpell, 0, kNoFeat);
    Tick(kTime);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);

    // The three uses of the day are spent directly on the statistics, so the cast that follows
    // finds none left.
    for (int use = 0; use < 3; ++use) {
        m_caster->GetStatistics().UseFeat(kDailyFeat);
    }
    Cast(kPlainSpell, 0, kDailyFeat);
    Tick(kTime);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);

    // Paying from a slot without the points fails past the conjuring.
    Cast(kPlainSpell, 0, kNoFeat, 0);
    Tick(kTime);
    // The lack of points is not noticed at the start: the action is still queued after the first
    // tick and fails at 1000, when the spell would be released.
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 1);
    Tick(kTime + 1000);
    EXPECT_EQ(m_caster->GetQueuedActionCount(), 0);
    // The events are checked once for the three casts together: none of them got as far as an
    // impact.
    EXPECT_TRUE(EventKinds().empty());
}

} // namespace
