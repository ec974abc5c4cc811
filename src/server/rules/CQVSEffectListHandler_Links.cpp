// The link that carries two effects, the two dispels, the world pause, the
// bonus feat, the creature flags of refilled force, assured hits and special
// attacks, and the class bonus bundles of a player's creature.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"

using namespace EffectSupport;

namespace {

constexpr std::int32_t kCategoryMagical = 8;
constexpr std::int32_t kFeedbackDispelled = 15;
constexpr std::int32_t kDispelDifficulty = 11;
constexpr std::int32_t kNoSpell = -1;
constexpr std::uint8_t kWorldPauseBit = 1;
// The pause handlers read this bit to choose their course, but change only the world bit.
constexpr std::uint8_t kPlayerPauseBit = 2;

// The class bonus bundles by class id.
constexpr std::uint16_t kClassStrong = 3;
constexpr std::uint16_t kClassForceful = 4;
constexpr std::uint16_t kClassHardy = 5;
constexpr std::int32_t kBundleAbilityBonus = 3;
constexpr std::int32_t kBundleDamageBonus = 3;
constexpr std::int32_t kBundleForcePoints = 50;
constexpr std::int32_t kBundleDamageFlags = 8;
constexpr std::int32_t kImmunityPoison = 2;
constexpr std::int32_t kFirstBundleIcon = 60;
constexpr std::int32_t kSecondBundleIcon = 61;

// A creature that cannot be found counts as level 0, so in ApplyDispelAll an effect whose caster
// is gone is tested against the bare difficulty.
std::int32_t TotalLevelOf(const CQVSCreature* creature)
{
    return creature != nullptr ? creature->GetStatistics().GetTotalLevel(0) : 0;
}

std::int32_t RollD20()
{
    return CQVRules::RollDice(1, 20);
}

// Instant entries are left out even when they are magical; only temporary and permanent effects
// can be dispelled.
bool IsDispellable(const CGameEffectData& effect)
{
    const std::int32_t duration = effect.GetDurationType();
    return effect.GetCategory() == kCategoryMagical &&
           (duration == kDurationTemporary || duration == kDurationPermanent);
}

// Queues the removal with no delay instead of doing it on the spot, because the dispels walk the
// target's effect list by index and hold references into it. Without an AI master nothing is
// queued.
void ScheduleRemoval(ObjectId caller, CQVSObject& target, const CGameEffectData& effect)
{
    CQVSAIMaster* const master = GetServerAIMaster();
    if (master != nullptr) {
        // The event carries a copy of the effect, so it does not depend on the list's entry still
        // being there when the event is handled.
        master->ScheduleEventAfter(0, 0, caller, target.GetId(), kEventRemoveEffect, new CGameEffectData(&effect));
    }
}

// Feedback 15 with the dispelled spells to the target's player and, when
// another object dispelled them, to the dispeller's.
void ReportDispelled(CQVSObject& target, CQVSCreature& dispeller, const std::vector<std::int32_t>& spells,
                     bool toDispeller)
{
    if (spells.empty()) {
        return;
    }
    CQVMessageData data;
    data.SetObjectId(0, target.GetId());
    // Int 0 holds the count and the spells follow from int 1: spells 7 and 9 are sent as 2, 7, 9.
    data.SetInt(0, static_cast<std::int32_t>(spells.size()));
    for (std::size_t index = 0; index < spells.size(); ++index) {
        data.SetInt(static_cast<std::int32_t>(index) + 1, spells[index]);
    }
    // NotifyFeedback takes over the message it is given, so each receiver needs a copy of its own.
    const auto send = [&data](CQVSCreature& creature) {
        auto copy = std::make_unique<CQVMessageData>();
        data.CopyTo(copy.get());
        creature.NotifyFeedback(kFeedbackDispelled, std::move(copy));
    };
    if (CQVSCreature* const creature = target.AsServerCreature()) {
        send(*creature);
    }
    // A creature that dispels its own effects has already been told as the target, and must not be
    // told twice.
    if (toDispeller && &dispeller != &target) {
        send(dispeller);
    }
}

bool IsPlayersCreature(const CQVSCreature& creature)
{
    // Without a server no creature counts as a player's.
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->FindPlayerByObjectId(creature.GetId()) != nullptr;
}

} // namespace

void CQVSEffectListHandler::RegisterSpecialEffects()
{
    m_apply[kTypeLink] = &CQVSEffectListHandler::ApplyLink;
    m_apply[kTypeDispelAll] = &CQVSEffectListHandler::ApplyDispelAll;
    m_apply[kTypeDispelOne] = &CQVSEffectListHandler::ApplyDispelOne;
    SetHandlers(kTypeDisguise, &CQVSEffectListHandler::ApplyDisguise, &CQVSEffectListHandler::RemoveDisguise);
    SetHandlers(kTypeWorldPause, &CQVSEffectListHandler::ApplyWorldPause, &CQVSEffectListHandler::RemoveWorldPause);
    SetHandlers(kTypeBonusFeat, &CQVSEffectListHandler::ApplyBonusFeat, &CQVSEffectListHandler::RemoveBonusFeat);
    // One pair of handlers serves all three types and tells them apart by the effect's type. A
    // type added here without a case of its own would be treated as the special attack.
    for (const std::uint16_t type : {kTypeRefillForce, kTypeAssuredHit, kTypeSpecialAttack}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyCreatureFlag, &CQVSEffectListHandler::RemoveCreatureFlag);
    }
    for (const std::uint16_t type : {kTypeFirstClassBundle, kTypeSecondClassBundle}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyClassBundle, &CQVSEffectListHandler::RemoveTakenOut);
    }
}

// Hands its two children to the object and returns 1, so the link itself does not stay; from then
// on the children run and end on their own.
std::int32_t CQVSEffectListHandler::ApplyLink(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    if (object == nullptr) {
        return 1;
    }
    // Has to run while the children still hang on the link, since afterwards there is nothing left
    // to pass its values to.
    effect->PropagateToLinked();
    // Both pointers are read before the link lets go of them. Either may be null, and the other is
    // then applied alone.
    CGameEffectData* const first = effect->GetLinkedEffect(0);
    CGameEffectData* const second = effect->GetLinkedEffect(1);
    // The object owns each child from here on, kept or destroyed.
    effect->SetLinkedEffects(nullptr, nullptr);
    if (first != nullptr) {
        object->ApplyGameEffect(first, loading, 0);
    }
    if (second != nullptr) {
        object->ApplyGameEffect(second, loading, 0);
    }
    return 1;
}

// Gives each dispellable effect one roll and queues the removal of all that fail against it.
// Without a living link to the creator there is no level to roll with, so nothing is dispelled.
std::int32_t CQVSEffectListHandler::ApplyDispelAll(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const dispeller = CreatorCreature(*effect);
    if (object == nullptr || dispeller == nullptr) {
        return 1;
    }
    const std::int32_t level = TotalLevelOf(dispeller);
    std::set<std::uint64_t> tried;
    std::vector<std::int32_t> spells;
    for (std::int32_t index = 0; index < object->GetEffectCount(); ++index) {
        const CGameEffectData& candidate = *object->GetEffect(index);
        // Entries can share an id, and the set lets only the first dispellable one roll. The order
        // of the tests matters: an entry that cannot be dispelled does not use up the roll of a
        // later one with the same id.
        if (!IsDispellable(candidate) || !tried.insert(candidate.id).second) {
            continue;
        }
        const std::int32_t casterLevel = TotalLevelOf(FindServerCreature(candidate.creatorId));
        // The total must exceed the difficulty, not just meet it. A dispeller of level 10 against
        // a caster of level 8 needs more than 19, so a roll of 10 or higher.
        if (RollD20() + level > kDispelDifficulty + casterLevel) {
            ScheduleRemoval(dispeller->GetId(), *object, candidate);
            // An effect that comes from no spell is still removed, but has nothing to name in the
            // report.
            if (candidate.spellId != kNoSpell) {
                spells.push_back(candidate.spellId);
            }
        }
    }
    ReportDispelled(*object, *dispeller, spells, true);
    return 1;
}

// Rolls for one eligible effect after another and stops at the first success, so at most one is
// dispelled. Each failure puts the id into the set, which is what makes the loop end.
std::int32_t CQVSEffectListHandler::ApplyDispelOne(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const dispeller = CreatorCreature(*effect);
    if (object == nullptr || dispeller == nullptr) {
        return 1;
    }
    const std::int32_t level = TotalLevelOf(dispeller);
    std::set<std::uint64_t> tried;
    for (;;) {
        const CGameEffectData* candidate = nullptr;
        // The search starts again from the front each time and takes the first effect not yet
        // tried.
        for (std::int32_t index = 0; index < object->GetEffectCount() && candidate == nullptr; ++index) {
            const CGameEffectData& other = *object->GetEffect(index);
            const CQVSCreature* const caster = FindServerCreature(other.creatorId);
            // An effect whose caster is gone can be dispelled, but one whose caster is present
            // with a total level of 0 cannot.
            const bool eligible = caster == nullptr || TotalLevelOf(caster) > 0;
            if (IsDispellable(other) && eligible && tried.count(other.id) == 0) {
                candidate = &other;
            }
        }
        if (candidate == nullptr) {
            return 1;
        }
        // The caster's level does not count here, unlike in ApplyDispelAll. A dispeller of level 5
        // needs a roll of 7 or more, and from level 11 on even a roll of 1 succeeds.
        if (RollD20() + level > kDispelDifficulty) {
            if (candidate->spellId != kNoSpell) {
                // Only the target's side is told; the dispeller gets no report of its own.
                ReportDispelled(*object, *dispeller, {candidate->spellId}, false);
            }
            ScheduleRemoval(dispeller->GetId(), *object, *candidate);
            return 1;
        }
        tried.insert(candidate->id);
    }
}

std::int32_t CQVSEffectListHandler::ApplyDisguise(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    // A dead creature takes no new disguise, but one being loaded gets back the disguise it was
    // saved with.
    if (creature == nullptr || (loading == 0 && creature->IsDead() != 0)) {
        return 1;
    }
    // The disguise already worn makes way: its removal sees it replaced.
    const std::uint64_t replaced = FindIdOfType(*creature, kTypeDisguise, [effect](const CGameEffectData& other) {
        return other.id != effect->id;
    });
    if (replaced != 0) {
        ForEachOfType(*creature, kTypeDisguise, effect, [replaced](CGameEffectData& other) {
            if (other.id == replaced) {
                // The mark has to be set before the removal below, because RemoveDisguise reads it
                // there to know that the entry has already been dealt with.
                other.SetInt(1, 1);
            }
            return true;
        });
        // The old disguise must be gone before the new one is put on. In the other order its
        // removal handler would take off the new look.
        creature->RemoveGameEffectById(replaced);
    }
    creature->ApplyDisguise(static_cast<std::uint16_t>(effect->GetInt(0)), loading);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveDisguise(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // A corpse about to go keeps the look it died in.
    if (creature->IsDead() != 0 && creature->GetStatistics().IsPC == 0 && creature->destroyable != 0) {
        return 1;
    }
    // An unmarked disguise is marked and turned into a temporary one of no length. One replaced by
    // ApplyDisguise comes here marked and skips this.
    if (effect->GetInt(1) == 0) {
        effect->SetInt(1, 1);
        effect->SetDurationType(kDurationTemporary);
        effect->duration = 0.0f;
    }
    creature->RemoveDisguise();
    return 1;
}

// With no pause running, sets the world bit and lists the object. With the world already paused,
// it renews the object's own pause or adds the object to the list. While the player's pause is on,
// the effect is kept but changes nothing.
std::int32_t CQVSEffectListHandler::ApplyWorldPause(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    if (object == nullptr || server == nullptr) {
        return 0;
    }
    const bool worldPaused = server->IsPaused(kWorldPauseBit);
    const bool playerPaused = server->IsPaused(kPlayerPauseBit);
    if (!worldPaused && !playerPaused) {
        server->AddToPauseList(object->GetId(), kWorldPauseBit);
        server->ChangePauseBit(kWorldPauseBit, true);
        return 0;
    }
    if (worldPaused && !playerPaused) {
        // A second pause on the object lengthens the one that runs.
        CGameEffectData* running = nullptr;
        // Takes the first other pause found on this object; returning false ends the walk.
        ForEachOfType(*object, kTypeWorldPause, effect, [&running](CGameEffectData& other) {
            running = &other;
            return false;
        });
        CQVWorldClock* const clock = server->GetClockForObject(object);
        // A negative, infinite or undefined duration cannot be turned into a day and time, so such
        // a pause is not merged and is kept as an effect of its own.
        if (running != nullptr && clock != nullptr && std::isfinite(effect->duration) && effect->duration >= 0.0f) {
            std::uint32_t day = 0;
            std::uint32_t time = 0;
            clock->CurrentDayAndTime(day, time);
            std::uint32_t expireDay = 0;
            std::uint32_t expireTime = 0;
            // The new expiry counts from now and replaces the old one; the times are not added.
            // With 2 seconds left, a new pause of 10 seconds ends 10 seconds from now.
            clock->OffsetDayTime(day, time, clock->SecondsToDays(effect->duration),
                                 clock->SecondsToDayMs(effect->duration), expireDay, expireTime);
            running->SetExpiry(expireDay, expireTime);
            // The running pause has taken over the new time, so the new effect is not kept.
            return 1;
        }
        // The world bit is already set, so the object only joins the list that RemoveWorldPause
        // looks at before clearing it.
        server->AddToPauseList(object->GetId(), kWorldPauseBit);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveWorldPause(CQVSObject* object, CGameEffectData* effect)
{
    CServerExoApp* const server = GetServerExoApp();
    if (object == nullptr || server == nullptr) {
        return 1;
    }
    // The first pause set the bit; the last one to go clears it, so that
    // pauses ending one after the other never leave the world paused.
    if (!HasOtherOfType(*object, kTypeWorldPause, effect)) {
        server->RemoveFromPauseList(object->GetId(), kWorldPauseBit);
    }
    // Read after the object has been taken off, so an empty list means that no other object holds
    // a pause.
    const std::vector<ObjectId>* const exempt = server->GetActivePauseList();
    const bool lastPause = server->IsPaused(kPlayerPauseBit) || exempt == nullptr || exempt->empty();
    // The object's other pauses are checked again, because a player pause or a missing list makes
    // lastPause true without saying anything about them.
    if (lastPause && server->IsPaused(kWorldPauseBit) && !HasOtherOfType(*object, kTypeWorldPause, effect)) {
        server->ChangePauseBit(kWorldPauseBit, false);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyBonusFeat(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // Added without a search for duplicates, so two effects granting the same feat give two
    // entries.
    creature->GetStatistics().BonusFeatList.push_back(static_cast<std::uint16_t>(effect->GetInt(0)));
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveBonusFeat(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        std::vector<std::uint16_t>& feats = creature->GetStatistics().BonusFeatList;
        const auto found = std::find(feats.begin(), feats.end(), static_cast<std::uint16_t>(effect->GetInt(0)));
        if (found != feats.end()) {
            // Erases one entry only. With two grants of the same feat, the end of one leaves the
            // other in force.
            feats.erase(found);
        }
    }
    return 1;
}

// The markers are flags, not counters. An assured hit or special attack is therefore refused while
// one is pending; if two were kept, the end of the first would clear the marker of the second. The
// force refill is not refused and just sets its marker again.
std::int32_t CQVSEffectListHandler::ApplyCreatureFlag(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    switch (effect->type) {
    case kTypeRefillForce:
        if (creature != nullptr) {
            creature->forcePointsMarker = 1;
        }
        return 0;
    case kTypeAssuredHit:
        if (creature == nullptr || creature->autoHitMarker != 0) {
            return 1;
        }
        creature->autoHitMarker = 1;
        return 0;
    default:
        // Both fields must be free, as the two are set and cleared together.
        if (creature == nullptr || creature->forcedDeflection != 0 || creature->forcedDeflectionResult != 0) {
            return 1;
        }
        creature->forcedDeflection = 1;
        // Any int 0 other than 0 is stored as 1.
        creature->forcedDeflectionResult = effect->GetInt(0) != 0 ? 1 : 0;
        return 0;
    }
}

std::int32_t CQVSEffectListHandler::RemoveCreatureFlag(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        switch (effect->type) {
        case kTypeRefillForce:
            creature->forcePointsMarker = 0;
            break;
        case kTypeAssuredHit:
            creature->autoHitMarker = 0;
            break;
        default:
            creature->forcedDeflection = 0;
            creature->forcedDeflectionResult = 0;
            break;
        }
    }
    return 1;
}

// Goes through all class slots of the creature, so one with several of these classes gets the
// bonus of each. Most bonuses are companion effects; the force points of the second bundle are
// added directly.
std::int32_t CQVSEffectListHandler::ApplyClassBundle(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    const bool first = effect->type == kTypeFirstClassBundle;
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    const std::int32_t anyRace = AnyRace();
    // The player test is part of the loop condition, so another creature gets no class bonus but
    // still goes on to the icon below.
    for (std::int32_t slot = 0; IsPlayersCreature(*creature) && slot < statistics.ClassCount; ++slot) {
        switch (statistics.GetClassId(slot)) {
        case kClassStrong:
            if (first) {
                ApplyCompanion(*creature, *effect, kTypeAbilityIncrease, {{0, 0}, {1, kBundleAbilityBonus}});
            } else {
                // Two damage bonuses that differ only in int 5, which takes 1 and then 2.
                for (const std::int32_t kind : {1, 2}) {
                    ApplyCompanion(*creature, *effect, kTypeDamageIncrease,
                                   {{0, kBundleDamageFlags}, {1, kBundleDamageBonus}, {2, anyRace}, {5, kind}});
                }
            }
            break;
        case kClassForceful:
            if (first) {
                // The creature's ability refresh raises its force points by
                // the rise of their maximum; raising them here as well would
                // count the rise twice.
                ApplyCompanion(*creature, *effect, kTypeAbilityIncrease, {{0, 5}, {1, kBundleAbilityBonus}});
            } else {
                // Stops at the 16-bit limit: 32750 + 50 gives 32767 instead of wrapping to a
                // negative number.
                statistics.CurrentForce = static_cast<std::int16_t>(
                    std::min<std::int32_t>(statistics.CurrentForce + kBundleForcePoints, INT16_MAX));
            }
            break;
        case kClassHardy:
            if (first) {
                // Likewise the refresh raises the hit points by the rise of
                // their maximum.
                ApplyCompanion(*creature, *effect, kTypeAbilityIncrease, {{0, 2}, {1, kBundleAbilityBonus}});
            } else {
                ApplyCompanion(*creature, *effect, kTypeImmunity, {{0, kImmunityPoison}, {1, anyRace}});
            }
            break;
        default:
            break;
        }
    }
    // Outside the loop, so each bundle shows one icon however many classes matched, even none.
    ApplyCompanion(*creature, *effect, kTypeStatusIcon, {{0, first ? kFirstBundleIcon : kSecondBundleIcon}});
    return 0;
}
