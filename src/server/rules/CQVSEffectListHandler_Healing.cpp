// Effects that give or take hit points and force points outside of damage:
// healing, temporary hit points, hit point drift, bleeding, draining to the
// creator, the force point effects and level drain. Regeneration and
// resurrection live with the dispatch, which registers them here too.
#include <algorithm>
#include <cmath>

#include "resources/C2DA.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"

using namespace EffectSupport;

namespace {

constexpr std::int32_t kFeedbackHealed = 151;
constexpr std::int32_t kFeedbackForceHealed = 228;
constexpr std::int32_t kFeedbackLevelDrainImmune = 131;
constexpr std::int32_t kImmunityLevelDrain = 29;
// ApplyLevelDrain takes 100 levels in full but drops 101 altogether; it does not cut it down to
// the cap.
constexpr std::int32_t kMaxDrainedLevels = 100;
constexpr std::int32_t kTemporaryHitPointsPerDrainedLevel = 5;
constexpr std::int32_t kFloatingHeal = 1;
constexpr float kDriftPeriodSeconds = 6.0f;
// A drift below this rate starts no period. At the limit the period is its longest, 6 / 0.1 = 60
// seconds.
constexpr float kSmallestDrift = 0.1f;
constexpr float kBleedingPeriodSeconds = 6.0f;
constexpr std::int32_t kEverySkill = 255;
// Stands in int 1 of a level drain until a class slot is chosen. RemoveLevelDrain gives nothing
// back for a negative slot, so a drain that found no class to take from undoes nothing.
constexpr std::int32_t kNoSlotDrained = -1;

// The blood visual effect of the creature's appearance: "R" red, "G" green,
// "Y" yellow, anything else row 0.
std::int32_t BloodVisualRow(const CQVSCreature& creature)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    CExoText colour;
    // A missing table or an unreadable cell counts as an unknown colour, so the visual is still
    // shown with row 0.
    if (table == nullptr || !table->GetString(creature.GetStatistics().Appearance_Type, CExoText("BLOODCOLR"), colour)) {
        return 0;
    }
    if (colour == "R") {
        return 158;
    }
    if (colour == "G") {
        return 159;
    }
    return colour == "Y" ? 160 : 0;
}

void ApplyBloodVisual(CQVSCreature& creature, ObjectId creator)
{
    CGameEffectData* const visual = NewEffect(CQVSEffectListHandler::kTypeVisualEffect, kDurationInstant, creator);
    visual->SetInt(0, BloodVisualRow(creature));
    creature.ApplyGameEffect(visual, 0, 0);
}

// Kills through an instant death effect, so that the death carries its creator. Int 0 is the
// caller's choice: the hit point losses here pass 0, the level drain passes 1.
void KillBy(CQVSCreature& creature, ObjectId creator, std::int32_t dying)
{
    CGameEffectData* const death = NewEffect(CQVSEffectListHandler::kTypeDeath, kDurationInstant, creator);
    death->SetInt(0, dying);
    death->SetInt(1, 1);
    creature.ApplyGameEffect(death, 0, 0);
}

// Alive and not a downed party member: what a hit point loss can end.
struct Standing {
    // Has to be built before the hit points change, since FellSince compares this snapshot with
    // the creature's state afterwards.
    explicit Standing(const CQVSCreature& creature)
        : alive(creature.IsDead() == 0), up(CQVSCreature::IsDownedPartyMember(&creature) == 0)
    {
    }
    bool FellSince(const CQVSCreature& creature) const
    {
        // Only a change since the snapshot counts. A creature that was already dead and down gives
        // false, so it is not killed a second time, while a downed party member that now dies
        // gives true through the first half.
        return (alive && creature.IsDead() != 0) || (up && CQVSCreature::IsDownedPartyMember(&creature) != 0);
    }
    bool alive;
    bool up;
};

void ShowFloatingHeal(const CQVSCreature& creature, std::int32_t amount)
{
    CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr) {
        return;
    }
    const std::vector<ObjectId> party = link->GetPartyMemberIds();
    // The floating number is shown for party members only. The link expects the client's form of
    // the id, hence the conversion.
    if (std::find(party.begin(), party.end(), creature.GetId()) != party.end()) {
        link->ShowFloatingFeedback(ServerToClientObjectId(creature.GetId()), kFloatingHeal, amount);
    }
}

std::int32_t MaxForcePointsOf(const CQVSCreature& creature)
{
    return creature.ComputeMaxForcePoints();
}

// Clamps in 64 bits before narrowing, so that a sum outside the 16-bit range cannot wrap: 40000
// becomes 32767 and -5 becomes 0.
std::int16_t ClampForce(std::int64_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, INT16_MAX));
}

// Compares the day first and the time only when the days are equal; reaching the exact expiry
// counts as run out. Without a clock the answer is false, which makes RemoveBleeding end the
// bleeding without a tick.
bool HasRunOut(const CQVSObject& object, const CGameEffectData& effect)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(&object) : nullptr;
    if (clock == nullptr) {
        return false;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint32_t expireDay = 0;
    std::uint32_t expireTime = 0;
    clock->CurrentDayAndTime(day, time);
    effect.GetExpiry(expireDay, expireTime);
    return day > expireDay || (day == expireDay && time >= expireTime);
}

// A bleeding period is an effect of its own, which runs out alone without
// taking the bleeding with it; ints 0 and 1 hold the low and high halves
// of its bleeding's id.
void ApplyBleedingPeriod(CQVSCreature& creature, ObjectId creator, std::uint64_t bleedingId, std::int32_t loading)
{
    CGameEffectData* const period = NewEffect(CQVSEffectListHandler::kTypeBleeding, kDurationTemporary, creator);
    period->duration = kBleedingPeriodSeconds;
    // An int holds 32 bits, so the id is split in two: 0x100000002 is stored as 2 in int 0 and 1
    // in int 1. BleedingIdOf puts it together again and must keep to the same order.
    period->SetInt(0, static_cast<std::int32_t>(bleedingId & 0xFFFFFFFFu));
    period->SetInt(1, static_cast<std::int32_t>(bleedingId >> 32));
    creature.ApplyGameEffect(period, loading, 0);
}

std::uint64_t BleedingIdOf(const CGameEffectData& period)
{
    // Each half passes through an unsigned 32-bit type first. A low half with its top bit set
    // would otherwise be sign-extended and overwrite the high half with ones.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(period.GetInt(1))) << 32) |
           static_cast<std::uint32_t>(period.GetInt(0));
}

} // namespace

void CQVSEffectListHandler::RegisterHealingEffects()
{
    m_apply[kTypeRegeneration] = &CQVSEffectListHandler::ApplyRegeneration;
    m_apply[kTypeResurrection] = &CQVSEffectListHandler::ApplyResurrection;
    m_apply[kTypeHeal] = &CQVSEffectListHandler::ApplyHeal;
    m_apply[kTypeDrainToCreator] = &CQVSEffectListHandler::ApplyDrainToCreator;
    SetHandlers(kTypeTemporaryHitPoints, &CQVSEffectListHandler::ApplyTemporaryHitPoints,
                &CQVSEffectListHandler::RemoveTemporaryHitPoints);
    SetHandlers(kTypeHitPointDrift, &CQVSEffectListHandler::ApplyHitPointDrift,
                &CQVSEffectListHandler::RemoveHitPointDrift);
    SetHandlers(kTypeBleeding, &CQVSEffectListHandler::ApplyBleeding, &CQVSEffectListHandler::RemoveBleeding);
    // These three change the pool once and are not kept, so they get no removal handler. The bonus
    // shares their apply handler but is kept, and needs one to take it back.
    for (const std::uint16_t type : {kTypeForcePointDrain, kTypeForcePointDamage, kTypeForcePointRestore}) {
        m_apply[type] = &CQVSEffectListHandler::ApplyForcePoints;
    }
    SetHandlers(kTypeForcePointBonus, &CQVSEffectListHandler::ApplyForcePoints,
                &CQVSEffectListHandler::RemoveForcePointBonus);
    SetHandlers(kTypeLevelDrain, &CQVSEffectListHandler::ApplyLevelDrain, &CQVSEffectListHandler::RemoveLevelDrain);
}

// Int 0 is the amount, and int 1 chooses force points instead of hit points. Each path returns 1,
// because the healing is done at once and nothing has to stay in the effect list.
std::int32_t CQVSEffectListHandler::ApplyHeal(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || effect == nullptr) {
        return 1;
    }
    // A negative amount becomes 0, so a heal cannot take points away.
    const std::int32_t amount = std::max(0, effect->GetInt(0));
    if (effect->GetInt(1) == kForcePointsKind) {
        CQVSCreatureStatistics& statistics = creature->GetStatistics();
        const std::int32_t current = statistics.CurrentForce + statistics.ForcePointsBonus;
        // A pool already at or above its maximum gives a heal of 0, not a negative one.
        const std::int32_t heal = std::max(0, std::min(amount, MaxForcePointsOf(*creature) - current));
        statistics.CurrentForce = ClampForce(static_cast<std::int64_t>(current) + heal);
        auto data = std::make_unique<CQVMessageData>();
        data->SetInt(0, heal);
        data->SetObjectId(0, creature->GetId());
        creature->NotifyFeedback(kFeedbackForceHealed, std::move(data));
        return 1;
    }
    // The dead and the downed get no hit points back from a heal. The force point branch above has
    // already returned by now, so this test does not hold for it.
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        return 1;
    }
    const std::int32_t current = creature->GetHitPointsLeft(1);
    const std::int64_t room = static_cast<std::int64_t>(creature->GetHitPointsMax(0)) - current;
    // Heals no more than the room left: at 30 of 40 hit points a heal of 25 gives 10. A creature
    // above its maximum has negative room and gets 0, so it loses nothing.
    const auto heal = static_cast<std::int32_t>(std::clamp<std::int64_t>(room, 0, amount));
    ShowFloatingHeal(*creature, heal);
    creature->SetHitPointsLeft(current + heal);
    auto data = std::make_unique<CQVMessageData>();
    data->SetInt(0, heal);
    SendFeedbackWithCopy(*creature, kFeedbackHealed, *effect, std::move(data));
    // Takes off only the running periods, which are the temporary entries. RemoveBleeding then
    // sees a period that has not run out and starts no other, which stops the ticking even when
    // the heal itself came to 0.
    RemoveAllOfType(*creature, kTypeBleeding, [](const CGameEffectData& bleeding) {
        return bleeding.GetDurationType() == kDurationTemporary;
    });
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyTemporaryHitPoints(CQVSObject* object, CGameEffectData* effect,
                                                            std::int32_t)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        // The sum is made in 64 bits and held to the 16-bit range, so 32760 + 20 ends at 32767.
        // The effect is kept so that its amount can be taken off again when it goes.
        creature->temporaryHitPoints = std::clamp<std::int64_t>(
            static_cast<std::int64_t>(creature->temporaryHitPoints) + effect->GetInt(0), INT16_MIN, INT16_MAX);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveTemporaryHitPoints(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // Taken before the points go, because losing temporary hit points can be what ends the
    // creature.
    const Standing before(*creature);
    const std::int32_t amount = effect->GetInt(0);
    // Points already used up are not charged twice: a grant of 10 with 4 left goes to 0, not -6,
    // while with 15 left from several grants it goes to 5.
    creature->temporaryHitPoints = amount >= creature->temporaryHitPoints ? 0 : creature->temporaryHitPoints - amount;
    if (before.FellSince(*creature)) {
        // The blood and the death carry no creator here, as it is the end of a bonus that kills.
        ApplyBloodVisual(*creature, kInvalidObjectId);
        KillBy(*creature, kInvalidObjectId, 0);
    }
    return 1;
}

// The instant effect carries the rate and starts a temporary period of the same type. That period
// comes through here again, fails the duration test and is simply kept; the point itself moves
// when RemoveHitPointDrift runs.
std::int32_t CQVSEffectListHandler::ApplyHitPointDrift(CQVSObject* object, CGameEffectData* effect,
                                                       std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || creature->GetStatistics().IsPC == 0) {
        return 1;
    }
    const float rate = effect->GetFloat(0);
    // The tests protect the division below: a rate of 0 would give an endless period, and an
    // infinite or undefined rate no usable one. A rate of 2 gives a period of 3 seconds.
    if (effect->GetDurationType() == kDurationInstant && std::isfinite(rate) && rate >= kSmallestDrift) {
        CGameEffectData* const period = NewEffect(kTypeHitPointDrift, kDurationTemporary, effect->creatorId);
        period->SetFloat(0, rate);
        period->duration = std::fabs(kDriftPeriodSeconds / rate);
        creature->ApplyGameEffect(period, loading, 0);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveHitPointDrift(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || creature->GetStatistics().IsPC == 0) {
        return 1;
    }
    const std::int32_t current = creature->GetHitPointsLeft(1);
    // The sign of the rate decides the direction, and the step is one point whatever its size; the
    // size only sets how long the period lasts.
    creature->SetHitPointsLeft(effect->GetFloat(0) > 0.0f ? current + 1 : current - 1);
    ApplyBloodVisual(*creature, effect->creatorId);
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        KillBy(*creature, effect->creatorId, 0);
    }
    return 1;
}

// Two kinds of entry share this type. The instant one is the bleeding itself and stays in the list
// as a marker; the temporary one is a period whose end makes the tick. Any other duration is
// refused.
std::int32_t CQVSEffectListHandler::ApplyBleeding(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    switch (effect->GetDurationType()) {
    case kDurationInstant:
        // A loaded bleeding finds its saved period in the list.
        if (loading == 0) {
            // The period is given the bleeding's own id, by which RemoveBleeding later checks that
            // the bleeding is still there.
            ApplyBleedingPeriod(*creature, effect->creatorId, effect->id, loading);
        }
        return 0;
    case kDurationTemporary:
        // A period is kept so that it ticks as it runs out.
        return 0;
    default:
        return 1;
    }
}

std::int32_t CQVSEffectListHandler::RemoveBleeding(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    // Taking off the bleeding itself costs no hit points. Its period stays behind, but finds no
    // bleeding when it runs out and ends without a tick.
    if (creature == nullptr || effect->GetDurationType() != kDurationTemporary) {
        return 1;
    }
    // A period ticks as it runs out while its bleeding lasts: taking it off
    // earlier (a heal) ends the bleeding quietly, and so does a bleeding
    // taken off before its period ran out.
    if (!HasRunOut(*creature, *effect)) {
        return 1;
    }
    const std::uint64_t id = BleedingIdOf(*effect);
    bool bleeding = false;
    // Looks for the instant entry with the stored id. The flag is overwritten at each visit, so
    // the walk has to stop at the match; going on would let a later entry reset it to false.
    ForEachOfType(*creature, kTypeBleeding, effect, [&](const CGameEffectData& other) {
        bleeding = other.id == id && other.GetDurationType() == kDurationInstant;
        return !bleeding;
    });
    if (!bleeding) {
        return 1;
    }
    const Standing before(*creature);
    // One point per period. The snapshot above must come first, or the fall could not be told from
    // an earlier one.
    creature->SetHitPointsLeft(creature->GetHitPointsLeft(1) - 1);
    ApplyBloodVisual(*creature, effect->creatorId);
    if (before.FellSince(*creature)) {
        KillBy(*creature, effect->creatorId, 0);
    } else {
        // Each period lays the next, so a bleeding costs one point every six seconds until a heal,
        // its removal or the creature's fall breaks the chain. The original id is handed on, not
        // that of the period just ended.
        ApplyBleedingPeriod(*creature, effect->creatorId, id, 0);
    }
    return 1;
}

// The object drained plays no part here; only the creator gains, and if it cannot be found nothing
// happens.
std::int32_t CQVSEffectListHandler::ApplyDrainToCreator(CQVSObject*, CGameEffectData* effect, std::int32_t loading)
{
    if (CQVSCreature* const creator = CreatorCreature(*effect)) {
        CGameEffectData* const heal = NewEffect(kTypeHeal, kDurationInstant, creator->GetId());
        // The smaller of the two ints is healed, so 12 and 5 give 5. A negative result is turned
        // into 0 by ApplyHeal.
        heal->SetInt(0, std::min(effect->GetInt(0), effect->GetInt(1)));
        creator->ApplyGameEffect(heal, loading, 0);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyForcePoints(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    // Only the bonus is kept in the effect list, since only it is taken back later. This also
    // decides the return value when there is no creature.
    const bool kept = effect->type == kTypeForcePointBonus;
    if (creature == nullptr) {
        return kept ? 0 : 1;
    }
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    const std::int64_t pool = static_cast<std::int64_t>(statistics.CurrentForce) + statistics.ForcePointsBonus;
    const std::int32_t amount = effect->GetInt(0);
    switch (effect->type) {
    case kTypeForcePointDrain:
    case kTypeForcePointDamage:
        statistics.CurrentForce = ClampForce(pool - amount);
        break;
    case kTypeForcePointRestore:
        statistics.CurrentForce = ClampForce(std::min<std::int64_t>(MaxForcePointsOf(*creature), pool + amount));
        break;
    default:
        // Unlike the current force points, the bonus may fall below zero, so it is held to the
        // whole 16-bit range and not passed through ClampForce.
        statistics.ForcePointsBonus = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(statistics.ForcePointsBonus) + amount, INT16_MIN, INT16_MAX));
        break;
    }
    return kept ? 0 : 1;
}

// Takes off the same int 0 that ApplyForcePoints added and leaves CurrentForce alone.
std::int32_t CQVSEffectListHandler::RemoveForcePointBonus(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        CQVSCreatureStatistics& statistics = creature->GetStatistics();
        statistics.ForcePointsBonus = static_cast<std::int16_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(statistics.ForcePointsBonus) - effect->GetInt(0), INT16_MIN, INT16_MAX));
    }
    return 1;
}

// Drains in three parts: penalties to attack, saves and skills as companion effects, lost levels
// in one class, and temporary hit points for the creator. The effect is kept, with the chosen
// class slot in int 1 for RemoveLevelDrain.
std::int32_t CQVSEffectListHandler::ApplyLevelDrain(CQVSObject* object, CGameEffectData* effect,
                                                    std::int32_t loading)
{
    const std::int32_t levels = effect->GetInt(0);
    // A drain of no level or of more than the cap drains nothing.
    if (levels < 1 || levels > kMaxDrainedLevels) {
        return 1;
    }
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // Must come before the companions are applied, or an immune creature would still get the
    // penalties.
    if (RefusedByImmunity(*creature, kImmunityLevelDrain, kFeedbackLevelDrainImmune, *effect)) {
        return 1;
    }
    const std::int32_t anyRace = AnyRace();
    CGameEffectData* const attack = NewCompanion(*effect, kTypeAttackDecrease);
    attack->SetInt(0, levels);
    attack->SetInt(2, anyRace);
    creature->ApplyGameEffect(attack, loading, 0);
    CGameEffectData* const save = NewCompanion(*effect, kTypeSaveDecrease);
    save->SetInt(0, levels);
    // The place of the race differs by type: int 3 for the save penalty, int 2 for the attack and
    // skill penalties.
    save->SetInt(3, anyRace);
    creature->ApplyGameEffect(save, loading, 0);
    CGameEffectData* const skill = NewCompanion(*effect, kTypeSkillDecrease);
    skill->SetInt(0, kEverySkill);
    skill->SetInt(1, levels);
    skill->SetInt(2, anyRace);
    creature->ApplyGameEffect(skill, loading, 0);

    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // Set before the search, so that a creature without a class level to lose leaves a slot that
    // removal ignores.
    effect->SetInt(1, kNoSlotDrained);
    std::int32_t drained = 0;
    for (std::int32_t slot = 1; slot < statistics.ClassCount; ++slot) {
        // Picks the class with the highest level. The strict comparison leaves a tie to the lower
        // slot: levels 5, 8 and 8 choose slot 1.
        if (statistics.GetClassLevel(slot, 0) > statistics.GetClassLevel(drained, 0)) {
            drained = slot;
        }
    }
    if (statistics.GetClassLevel(drained, 0) >= 1) {
        // Lost levels are stored in a byte, so the sum stops at 255; 250 + 10 would otherwise wrap
        // to 4.
        const std::int32_t lost = std::min(255, statistics.GetLostLevels(drained) + levels);
        statistics.SetLostLevels(drained, static_cast<std::uint8_t>(lost));
        effect->SetInt(1, drained);
        // A creature left with no level at all dies, and the death is put to the drain's creator.
        if (statistics.GetTotalLevel(1) == 0) {
            KillBy(*creature, effect->creatorId, 1);
        }
    }
    // The creator's bonus is an effect of its own, saved with the creator.
    CQVSCreature* const creator = loading == 0 ? CreatorCreature(*effect) : nullptr;
    if (creator != nullptr) {
        // Permanent and separate from the drain, so RemoveLevelDrain does not take it back. It
        // follows the levels asked for: a drain of 4 gives 20 points.
        CGameEffectData* const bonus = NewEffect(kTypeTemporaryHitPoints, kDurationPermanent, creator->GetId());
        bonus->SetInt(0, levels * kTemporaryHitPointsPerDrainedLevel);
        creator->ApplyGameEffect(bonus, 0, 0);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveLevelDrain(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // Uses the slot noted when the drain was applied. Searching again for the highest class could
    // find another one, as the drain itself changes the levels.
    const std::int32_t slot = effect->GetInt(1);
    if (slot < 0 || slot >= statistics.ClassCount) {
        return 1;
    }
    // Stops at 0 before the cast to a byte: 2 lost levels less 5 would otherwise wrap to 253.
    const std::int32_t lost = std::max(0, statistics.GetLostLevels(slot) - effect->GetInt(0));
    statistics.SetLostLevels(slot, static_cast<std::uint8_t>(lost));
    return 1;
}
