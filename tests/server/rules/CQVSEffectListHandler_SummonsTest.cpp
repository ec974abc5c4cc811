// Summons, areas of effect, weapon throws and disarming: a summoned
// creature arrives with its summoner's event after whole seconds, a full
// party refuses another member, a throw flies its legs out and back, and a
// disarmed weapon goes to the creator, the ground or nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "EffectFixture.h"
#include "datatools/ItemBuilder.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSAreaOfEffectObject.h"

namespace {

using Handler = CQVSEffectListHandler;

// The tests let a caster at the area's origin summon, throw or disarm, and follow the work through
// the event queue. Summons, throws and the destruction of objects act at a later time, so a test
// first checks what is queued, then moves the clock where needed and calls RunDueEvents. The
// objects an effect makes are found again by the ids it writes into itself.
class SummonEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // The throws take their flight time from these rows: 1000 ms out and back for the first,
        // none for the second, whose cell is empty.
        SetCells("spells", 49, {{"Label", "Hurl"}, {"CastTime", "1000"}});
        SetCells("spells", 4, {{"Label", "LongHurl"}, {"CastTime", ""}});
        LoadRules();
        AddScript("tw_arrive");
        DataTools::CreatureItems drone;
        drone.tag = "tw_drone";
        // Names the script that the template runs on arrival, so that Started() can show whether
        // the creature was spawned as it should be.
        drone.scripts.push_back({"ScriptSpawn", "tw_arrive"});
        drone.statistics.isPC = 0;
        std::filesystem::create_directories(m_folder / "creatures");
        Write("creatures/tw_drone.utc", DataTools::BuildCreatureItemsTemplate(drone));
        // The template is written to the folder first; from here on the summons can find it by its
        // name, tw_drone.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:creatures"));
        MakeArea();
        m_caster = &Make<CQVSCreature>(0.0f);
        m_caster->GetStatistics().IsPC = 0;
        // Marked as already run, so that the caster's own spawn does not mix with that of the
        // summoned creature.
        m_caster->spawnScriptFired = 1;
    }

    // The names come in one string with a comma after each, so a single start reads "tw_arrive,".
    std::string Started() { return AIMaster().GetStartedScripts().GetChars(); }

    static CGameEffectData* Summon(std::uint16_t type, float delay)
    {
        // Text 0 names the template and float 3 is the delay in seconds. The area, object id 0, is
        // left for the handler to fill in.
        CGameEffectData* const summon = Effect(type, {-1}, kTemporary);
        summon->SetText(0, "tw_drone");
        summon->SetFloat(3, delay);
        summon->duration = 60.0f;
        return summon;
    }

    // Looks on the caster only and gives null when the id is not there. The tests use the result
    // at once, so they check first that Apply did not return 0.
    CGameEffectData* Kept(std::uint64_t id) const
    {
        for (std::int32_t index = 0; index < m_caster->GetEffectCount(); ++index) {
            if (m_caster->GetEffect(index)->id == id) {
                return m_caster->GetEffect(index);
            }
        }
        return nullptr;
    }

    // The queued events of the kind: target and milliseconds after now.
    std::vector<std::pair<ObjectId, std::uint32_t>> Queued(std::uint32_t kind)
    {
        std::vector<std::pair<ObjectId, std::uint32_t>> found;
        for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
            if (event->kind == kind) {
                // An unsigned difference that leaves the day out, so it is meant for events on the
                // test's own day and not before kTime; an event at kTime + 2000 gives 2000.
                found.emplace_back(event->target, event->time - kTime);
            }
        }
        return found;
    }

    static CQVSItem* Weapon(CQVSCreature& holder, bool droppable)
    {
        // The possessor and the equipment slot are both set by hand, since the tests check both
        // after a disarm.
        auto* const weapon = new CQVSItem();
        weapon->possessor = holder.GetId();
        weapon->flags = droppable ? CQVSItem::kFlagDropable : 0;
        holder.GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *weapon);
        return weapon;
    }

    CQVSCreature* m_caster = nullptr;
};

TEST_F(SummonEffectsTest, ASummonArrivesWithItsEventAfterWholeSecondsAndGoesWithTheEffect)
{
    // 2.5 seconds become an event after 2000 ms: the fraction is dropped, not rounded up.
    const std::uint64_t id = Apply(*m_caster, Summon(Handler::kTypeSummonCreature, 2.5f));
    ASSERT_NE(id, 0u);
    // The creature exists as soon as the effect is applied, and its id is written into the effect.
    // It has no area until the event places it.
    const ObjectId drone = Kept(id)->GetObjectId(1);
    CQVSCreature* const summoned = m_server->FindCreature(drone);
    ASSERT_NE(summoned, nullptr);
    EXPECT_EQ(Kept(id)->GetObjectId(0), m_area->GetId()) << "the summoner's area is written in";
    EXPECT_EQ(Queued(kEventSummonCreature),
              (std::vector<std::pair<ObjectId, std::uint32_t>>{{m_caster->GetId(), 2000}}));
    EXPECT_EQ(summoned->GetAreaId(), kInvalidObjectId) << "not placed before the event";

    // The AI master delivers the event when it is due; the arrival runs the
    // spawn script as a summoned party member's does.
    SetWorldTime(kDay, kTime + 1999);
    RunDueEvents();
    EXPECT_EQ(summoned->GetAreaId(), kInvalidObjectId);
    SetWorldTime(kDay, kTime + 2000);
    RunDueEvents();
    EXPECT_EQ(summoned->GetAreaId(), m_area->GetId());
    EXPECT_EQ(summoned->spawnScriptFired, 1);

    m_caster->RemoveGameEffectById(id);
    // The removal alone does not destroy the creature; that takes the delivery of the queued
    // events.
    RunDueEvents();
    EXPECT_EQ(m_server->FindCreature(drone), nullptr) << "unsummoned and destroyed";
}

TEST_F(SummonEffectsTest, ASummonWithNoAreaOrAPositionThatIsNoPointMakesNothingAndIsKept)
{
    CQVSCreature& wanderer = Make<CQVSCreature>(0.0f);
    // Without an area there is no place to put the creature, so none is made, but the effect is
    // still kept.
    wanderer.AssignArea(nullptr);
    const std::uint64_t id = Apply(wanderer, Summon(Handler::kTypeSummonCreature, 0.0f));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(wanderer.GetEffect(0)->GetObjectId(1), kInvalidObjectId);

    CGameEffectData* const nowhere = Summon(Handler::kTypeSummonCreature, 0.0f);
    // The area is named this time, so the position is the only thing that can stop the summon.
    nowhere->SetObjectId(0, m_area->GetId());
    nowhere->SetFloat(0, std::numeric_limits<float>::quiet_NaN());
    const std::uint64_t kept = Apply(*m_caster, nowhere);
    EXPECT_NE(kept, 0u);
    EXPECT_EQ(Kept(kept)->GetObjectId(1), kInvalidObjectId);
    EXPECT_TRUE(Queued(kEventSummonCreature).empty());
}

TEST_F(SummonEffectsTest, APartySummonIsRefusedBesideThreeMembersAndOtherwisePlacedAtOnce)
{
    // Three members make the party full. The summon is refused outright and, unlike one without a
    // place, not kept.
    m_areaLink.party = {0x10, 0x11, 0x12};
    EXPECT_EQ(Apply(*m_caster, Summon(Handler::kTypeSummonPartyMember, 0.0f)), 0u);

    // With two left there is room for one more.
    m_areaLink.party.pop_back();
    const std::uint64_t id = Apply(*m_caster, Summon(Handler::kTypeSummonPartyMember, 0.0f));
    ASSERT_NE(id, 0u);
    const ObjectId member = Kept(id)->GetObjectId(1);
    CQVSCreature* const summoned = m_server->FindCreature(member);
    ASSERT_NE(summoned, nullptr);
    EXPECT_TRUE(summoned->IsPlayerControlled());
    // Read without running any events: a party member is placed by the effect itself, and its
    // spawn script starts then too.
    EXPECT_EQ(summoned->GetAreaId(), m_area->GetId());
    EXPECT_EQ(Started(), "tw_arrive,");

    m_caster->RemoveGameEffectById(id);
    RunDueEvents();
    EXPECT_EQ(m_server->FindCreature(member), nullptr) << "a summoned party member goes too";
}

TEST_F(SummonEffectsTest, AnAreaOfEffectTravelsWithItsCreatureUntilTheEffectGoes)
{
    CGameEffectData* const aura = Effect(Handler::kTypeAreaOfEffect, {0x105});
    aura->SetText(1, "tw_pulse");
    aura->spellId = 7;
    const std::uint64_t id = Apply(*m_caster, aura);
    ASSERT_NE(id, 0u);
    CQVSAreaOfEffectObject* const made = m_server->FindAreaOfEffect(Kept(id)->GetObjectId(0));
    ASSERT_NE(made, nullptr);
    // 0x105 is 0x100 + 5, and only the 5 is taken as the id.
    EXPECT_EQ(made->GetAreaEffectId(), 5);
    EXPECT_STREQ(made->heartbeatScript.GetChars(), "tw_pulse");
    EXPECT_EQ(made->GetCastSpellId(), 7);
    EXPECT_EQ(made->linkedToObject, m_caster->GetId());
    EXPECT_EQ(made->GetAreaId(), m_area->GetId());

    // Noted while the object still exists, since it is gone after the events have run.
    const ObjectId madeId = made->GetId();
    m_caster->RemoveGameEffectById(id);
    // Due at once, but still an event, so the object is there until the queue is run.
    EXPECT_EQ(Queued(kEventDestroyObject), (std::vector<std::pair<ObjectId, std::uint32_t>>{{madeId, 0}}));
    RunDueEvents();
    EXPECT_EQ(m_server->FindAreaOfEffect(madeId), nullptr);

    // Any holder that is not a creature will do for this check; the effect must be refused, not
    // kept without an object.
    auto& placeable = Make<CQVSAreaOfEffectObject>(1.0f);
    EXPECT_EQ(Apply(placeable, Effect(Handler::kTypeAreaOfEffect, {1})), 0u) << "creatures only";
}

TEST_F(SummonEffectsTest, AThrowAtOneTargetFliesOutWithDamageAndBack)
{
    CQVSCreature& target = Make<CQVSCreature>(5.0f);
    m_caster->GetStatistics().Classes[0].ClassLevel = 4;
    CGameEffectData* const bare = Effect(Handler::kTypeWeaponThrow, {0});
    bare->SetObjectId(0, target.GetId());
    // A throw with empty hands is kept and marks the caster as throwing, but sends out no legs.
    const std::uint64_t unarmed = Apply(*m_caster, bare);
    EXPECT_NE(unarmed, 0u);
    EXPECT_EQ(m_caster->throwing, 1);
    EXPECT_TRUE(Queued(kEventApplyEffect).empty()) << "nothing to throw";
    // Ends the first throw, so that the armed one below begins with the flag down and the queue
    // empty.
    m_caster->RemoveGameEffectById(unarmed);
    EXPECT_EQ(m_caster->throwing, 0);

    Weapon(*m_caster, true);
    CGameEffectData* const thrown = Effect(Handler::kTypeWeaponThrow, {0});
    thrown->SetObjectId(0, target.GetId());
    thrown->SetObjectId(1, 0x7E000001);
    ASSERT_NE(Apply(*m_caster, thrown), 0u);
    // 10 m in 1000 ms: 500 ms out, 500 ms back.
    EXPECT_FLOAT_EQ(m_caster->throwSpeed, 20.0f);
    const auto events = AIMaster().GetQueuedEvents();
    std::vector<std::tuple<ObjectId, std::uint32_t, std::uint16_t, std::int32_t>> legs;
    for (const CQVSEvent* event : events) {
        // The cast holds because the queue contains nothing but apply-effect events here, and
        // those carry an effect as their data.
        const auto* effect = static_cast<const CGameEffectData*>(event->GetData());
        legs.emplace_back(event->target, event->time - kTime, effect->type, effect->GetInt(0));
    }
    // Four events in order: the flight out starts at 0 ms, damage and impact follow at 500 ms, and
    // the flight back starts on the caster at that same moment.
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_EQ(legs[0], std::make_tuple(target.GetId(), 0u, Handler::kTypeVisualEffect, 6000));
    EXPECT_EQ(std::get<0>(legs[1]), target.GetId());
    EXPECT_EQ(std::get<1>(legs[1]), 500u);
    EXPECT_EQ(std::get<2>(legs[1]), Handler::kTypeDamage);
    // The amount is rolled when the throw is applied, not when it lands, so it can only be checked
    // by its range. It stands at index 12 and again at index 14, while index 0 keeps -1.
    const auto* damage = static_cast<const CGameEffectData*>(events[1]->GetData());
    EXPECT_GE(damage->GetInt(12), 2) << "two six-sided dice";
    EXPECT_LE(damage->GetInt(12), 12);
    EXPECT_EQ(damage->GetInt(14), damage->GetInt(12));
    EXPECT_EQ(damage->GetInt(0), -1);
    EXPECT_EQ(legs[2], std::make_tuple(target.GetId(), 500u, Handler::kTypeVisualEffect, 6001));
    EXPECT_EQ(legs[3], std::make_tuple(m_caster->GetId(), 500u, Handler::kTypeVisualEffect, 6000))
        << "the way back starts when the weapon lands";
}

TEST_F(SummonEffectsTest, AThrowWithoutAFlightTimeOrAPathLandsAtOnce)
{
    Weapon(*m_caster, true);
    CQVSCreature& target = Make<CQVSCreature>(5.0f);
    CQVSCreature& beside = Make<CQVSCreature>(0.0f);
    struct Case {
        std::int32_t alternate;
        ObjectId target;
        const char* what;
    };
    // Two ways to have no flight: no time to fly in, or no distance to cover.
    const Case cases[] = {{1, target.GetId(), "a spell without a cast time"},
                          {0, beside.GetId(), "a target where the thrower stands"}};
    for (const Case& c : cases) {
        // The first throw's events would otherwise be counted with those of the second. The first
        // effect itself stays on the caster, and the second throw is still carried out.
        AIMaster().ClearEventQueue();
        CGameEffectData* const thrown = Effect(Handler::kTypeWeaponThrow, {c.alternate});
        thrown->SetObjectId(0, c.target);
        Apply(*m_caster, thrown);
        const auto legs = Queued(kEventApplyEffect);
        EXPECT_EQ(legs.size(), 4u) << c.what;
        // All four legs are still sent, damage included; only the waiting falls away.
        EXPECT_TRUE(std::all_of(legs.begin(), legs.end(), [](const auto& leg) { return leg.second == 0; }))
            << c.what;
        EXPECT_EQ(m_caster->throwSpeed, 0.0f) << c.what;
    }
}

TEST_F(SummonEffectsTest, ADisarmHandsDropsOrDestroysTheWeaponAndSparesTheUndisarmable)
{
    CQVSCreature& target = Make<CQVSCreature>(3.0f);
    auto disarm = [&](std::int32_t take) {
        // The integer says whether the creator may take the weapon: 1 lets it, 0 does not.
        CGameEffectData* const effect = Effect(Handler::kTypeDisarm, {take}, kInstant);
        effect->SetCreator(m_caster->GetId());
        return Apply(target, effect);
    };

    // Checked before the weapon is touched, so it has to be in the same hand afterwards.
    target.disarmable = 0;
    CQVSItem* const kept = Weapon(target, true);
    EXPECT_EQ(disarm(1), 0u);
    EXPECT_EQ(target.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), kept);

    target.disarmable = 1;
    // The caster's hand is empty here, and that is the condition for taking the weapon. It goes
    // into the pack, not into the hand.
    EXPECT_EQ(disarm(1), 0u);
    EXPECT_EQ(target.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
    EXPECT_EQ(kept->possessor, m_caster->GetId()) << "the unarmed creator takes it";
    EXPECT_NE(m_caster->GetItemRepository(1).ContainsItem(kept, 0), 0);

    // Armed now, the creator knocks the next weapon to the ground.
    m_caster->GetItemRepository(1).ExtractItem(kept);
    m_caster->GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *kept);
    CQVSItem* const dropped = Weapon(target, true);
    // The creator may take it, but has its hand full, so the weapon falls near the target, which
    // stands at x = 3 and y = 0, at most 2.4 away on either axis.
    disarm(1);
    EXPECT_EQ(dropped->possessor, kInvalidObjectId);
    EXPECT_EQ(dropped->GetAreaId(), m_area->GetId());
    EXPECT_LE(std::fabs(dropped->GetPosition().x - 3.0f), 2.4f);
    EXPECT_LE(std::fabs(dropped->GetPosition().y), 2.4f);

    CQVSItem* const bound = Weapon(target, false);
    // Noted first, because the weapon is destroyed when the events run.
    const ObjectId boundId = bound->GetId();
    disarm(0);
    RunDueEvents();
    EXPECT_EQ(m_server->FindItem(boundId), nullptr) << "not droppable: destroyed";

    CQVSItem* const kept2 = Weapon(target, false);
    // Neither droppable nor destroyable: the weapon still leaves the hand and has no possessor,
    // but it goes on existing, so the pointer may be used after the events.
    kept2->destroyable = 0;
    disarm(0);
    RunDueEvents();
    EXPECT_EQ(m_server->FindItem(kept2->GetId()), kept2) << "a script kept it from destruction";
    EXPECT_EQ(kept2->possessor, kInvalidObjectId);
    EXPECT_EQ(target.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
}

} // namespace
