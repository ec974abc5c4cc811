// Effects that put new objects into the world or move items between
// creatures: a summoned creature, a summoned party member, an area of
// effect carried by a creature, the creature's weapon thrown at up to three
// targets and back, and disarming.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/WinRuntime.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CQVSpellTable.h"
#include "server/rules/EffectHandlerSupport.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"

using namespace EffectSupport;

namespace {

constexpr std::int32_t kNoVisual = -1;
// A summoned creature looks this far for a place to stand; a summoned
// party member less far.
constexpr float kSummonStandingLimit = 20.0f;
constexpr float kPartySummonStandingLimit = 10.0f;
constexpr std::size_t kMaxPartyForSummon = 2;

// The spells whose cast time is a throw's flight time.
constexpr std::int32_t kThrowSpellAlternate = 4;
constexpr std::int32_t kThrowSpellDefault = 49;
constexpr std::int32_t kThrowBeam = 6000;
constexpr std::int32_t kThrowImpact = 6001;
constexpr std::uint32_t kThrowDamageFlag = 4096;
constexpr std::int32_t kDamageIntCount = 21;
constexpr std::int32_t kDamageEntryOfThrow = 12;
constexpr std::int32_t kDamageEntryTotal = 14;
constexpr std::int32_t kMaxThrowTargets = 3;
constexpr std::uint32_t kMaxFlightMs = 86400000;

// Where a disarmed weapon falls: up to 2.4 either way on each axis.
constexpr std::int32_t kDropScatterTenths = 25;
constexpr float kDropStandingLimit = 20.0f;
constexpr float kDropAboveCreator = 0.1f;
constexpr float kDropAboveFloor = 0.2f;

CQVSObject* FindObject(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindServerObject(id) : nullptr;
}

CQVSArea* FindArea(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindArea(id) : nullptr;
}

void QueueForObject(std::int32_t delayMs, ObjectId caller, ObjectId target, std::uint32_t kind, void* data)
{
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, delayMs, caller, target, kind, data);
    } else {
        CQVSAIMaster::FreeEventData(kind, data);
    }
}

// A visual effect of the row with integer 2 at 0.
CGameEffectData* NewVisual(std::int32_t durationType, ObjectId creator, std::int32_t row)
{
    CGameEffectData* const visual =
        NewEffect(CQVSEffectListHandler::kTypeVisualEffect, durationType, creator);
    visual->SetInt(0, row);
    visual->SetInt(2, 0);
    return visual;
}

// The summon's area and position: the effect's own, or, when it names no
// area, the summoner's written into it. Null when the area does not exist
// or the position is not a finite point.
CQVSArea* SummonPlace(const CQVSObject& summoner, CGameEffectData& effect, Vector& position)
{
    if (effect.GetObjectId(0) == kInvalidObjectId) {
        const Vector here = summoner.GetPosition();
        effect.SetObjectId(0, summoner.GetAreaId());
        effect.SetFloat(0, here.x);
        effect.SetFloat(1, here.y);
        effect.SetFloat(2, here.z);
    }
    position = Vector{effect.GetFloat(0), effect.GetFloat(1), effect.GetFloat(2)};
    return position.IsFinite() ? FindArea(effect.GetObjectId(0)) : nullptr;
}

// The nearest place the creature can stand near the position, at the
// walkmesh's height there; the position itself when there is none.
Vector SummonSpot(CQVSArea& area, CQVSCreature& creature, const Vector& position, float limit,
                  std::int32_t nearestFace)
{
    Vector spot;
    if (area.FindStandingSpotNear(position, &creature.GetPathSearch(), 0, spot, limit) == 0) {
        return position;
    }
    spot.z = area.GetHeightAt(spot, nearestFace);
    return spot;
}

// The milliseconds of a delay in seconds, whole seconds only; none for a
// delay that is not above 0 or not a number, a day at most.
std::int32_t WholeSecondsMs(float seconds)
{
    constexpr float kMaxSeconds = 86399.0f;
    if (!(seconds > 0.0f)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min(std::trunc(seconds), kMaxSeconds)) * 1000;
}

// The cast time of the throw's spell in milliseconds; 0 without the entry.
std::uint32_t ThrowFlightTime(std::int32_t alternate)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const entry =
        spells != nullptr ? spells->GetEntry(alternate != 0 ? kThrowSpellAlternate : kThrowSpellDefault) : nullptr;
    return entry != nullptr ? entry->CastTime : 0;
}

// The damage one leg of a throw deals to its target: half the thrower's
// levels in six-sided dice, through a creature's resistances and
// immunities.
std::int32_t ThrowDamage(CQVSCreature& thrower, CQVSObject& target)
{
    const std::uint32_t dice = thrower.GetStatistics().GetTotalLevel(0) / 2u;
    std::int32_t damage = CQVRules::RollDice(dice, 6);
    if (target.AsServerCreature() != nullptr) {
        damage = target.ReduceDamageByResistance(&thrower, damage, kThrowDamageFlag, 0, 0, 0);
        damage = target.ReduceDamageByImmunity(&thrower, damage, kThrowDamageFlag, 0, 0);
    }
    return damage;
}

CGameEffectData* NewThrowDamage(ObjectId thrower, std::int32_t damage)
{
    CGameEffectData* const hurt = NewEffect(CQVSEffectListHandler::kTypeDamage, kDurationTemporary, thrower);
    hurt->SetIntCount(kDamageIntCount);
    for (std::int32_t index = 0; index < CQVSEffectListHandler::kDamageTypeTableSize; ++index) {
        hurt->SetInt(index, -1);
    }
    hurt->SetInt(kDamageEntryOfThrow, damage);
    hurt->SetInt(kDamageEntryTotal, damage);
    hurt->SetInt(16, 0);
    hurt->SetInt(19, 1);
    hurt->SetInt(20, 1);
    return hurt;
}

// A weapon that leaves its holder and is not droppable is destroyed,
// unless a script has kept it from that.
void DestroyUndroppable(CQVSItem& weapon, ObjectId creator)
{
    if (weapon.destroyable == 1) {
        QueueForObject(0, creator, weapon.GetId(), kEventDestroyObject, nullptr);
    }
}

bool IsDroppable(const CQVSItem& weapon)
{
    return (weapon.flags & CQVSItem::kFlagDropable) != 0;
}

// The unarmed creator takes the target's weapon: into its (or its party's)
// items, or at its feet when they cannot take it.
void HandWeaponTo(CQVSCreature& creator, CQVSCreature& target, CQVSItem* weapon)
{
    const bool droppable = IsDroppable(*weapon);
    if (target.ReleaseItem(weapon, droppable ? 1 : 0, 0, nullptr) == 0) {
        return;
    }
    if (!droppable) {
        DestroyUndroppable(*weapon, creator.GetId());
        return;
    }
    CQVSItem* stored = weapon;
    if (creator.GetItemRepository(1).StoreItem(stored, 1, 0, 1) == 0) {
        Vector place = creator.GetPosition();
        place.z += kDropAboveCreator;
        weapon->PlaceInArea(creator.LookUpArea(), 1, place);
    }
    if (stored != nullptr) {
        stored->ChangePossessor(creator.GetId(), 1, 1, target.GetId());
    }
}

// The weapon falls to the ground near the target; a weapon that cannot be
// dropped is destroyed instead.
void DropWeaponNear(CQVSCreature& target, CQVSItem* weapon, ObjectId creator)
{
    if (target.ReleaseItem(weapon, 0, 0, nullptr) == 0) {
        return;
    }
    if (!IsDroppable(*weapon)) {
        DestroyUndroppable(*weapon, creator);
        return;
    }
    CQVSArea* const area = target.LookUpArea();
    if (area == nullptr) {
        return;
    }
    Vector point = target.GetPosition();
    for (float* const axis : {&point.x, &point.y}) {
        const float offset = static_cast<float>(Zel::rand() % kDropScatterTenths) / 10.0f;
        *axis += Zel::rand() % 2 == 0 ? offset : -offset;
    }
    Vector spot = point;
    if (area->FindStandingSpotNear(point, &target.GetPathSearch(), 0, spot, kDropStandingLimit) != 0) {
        spot.z = area->GetHeightAt(spot, 0);
    }
    spot.z += kDropAboveFloor;
    weapon->PlaceInArea(area, 1, spot);
}

} // namespace

void CQVSEffectListHandler::RegisterSummonEffects()
{
    SetHandlers(kTypeSummonCreature, &CQVSEffectListHandler::ApplySummonCreature,
                &CQVSEffectListHandler::RemoveSummon);
    SetHandlers(kTypeSummonPartyMember, &CQVSEffectListHandler::ApplySummonPartyMember,
                &CQVSEffectListHandler::RemoveSummon);
    SetHandlers(kTypeAreaOfEffect, &CQVSEffectListHandler::ApplyAreaOfEffect,
                &CQVSEffectListHandler::RemoveAreaOfEffect);
    SetHandlers(kTypeWeaponThrow, &CQVSEffectListHandler::ApplyWeaponThrow,
                &CQVSEffectListHandler::RemoveWeaponThrow);
    m_apply[kTypeDisarm] = &CQVSEffectListHandler::ApplyDisarm;
}

std::int32_t CQVSEffectListHandler::ApplySummonCreature(CQVSObject* object, CGameEffectData* effect,
                                                        std::int32_t loading)
{
    // A loaded summon's creature was saved with its area.
    CQVSCreature* const summoner = CreatureOf(object);
    if (loading != 0 || summoner == nullptr || effect == nullptr) {
        return 0;
    }
    auto* const summoned = new CQVSCreature(kInvalidObjectId);
    Vector position;
    CQVSArea* const area = SummonPlace(*summoner, *effect, position);
    if (area == nullptr || summoned->ReadTemplate(CResName(effect->GetText(0).GetChars()), 1) == 0) {
        delete summoned;
        return 0;
    }
    const Vector spot = SummonSpot(*area, *summoned, position, kSummonStandingLimit, 0);
    if (effect->GetInt(0) != kNoVisual) {
        area->ApplyEffectAtPosition(NewVisual(kDurationInstant, effect->creatorId, effect->GetInt(0)), spot,
                                    summoner->GetOrientation());
    }
    // The creature arrives with the summoner's event 24; the record also
    // names the area, which the summoner may have left by then.
    auto* const arrival = new CScriptEventData();
    arrival->SetFloat(0, spot.x);
    arrival->SetFloat(1, spot.y);
    arrival->SetFloat(2, spot.z);
    arrival->SetObjectId(0, summoned->GetId());
    arrival->SetObjectId(1, area->GetId());
    QueueForObject(WholeSecondsMs(effect->GetFloat(3)), summoner->GetId(), summoner->GetId(),
                   kEventSummonCreature, arrival);
    effect->SetObjectId(1, summoned->GetId());
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplySummonPartyMember(CQVSObject* object, CGameEffectData* effect,
                                                           std::int32_t)
{
    const CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && link->GetPartyMemberIds().size() > kMaxPartyForSummon) {
        return 1;
    }
    CQVSCreature* const summoner = CreatureOf(object);
    if (summoner == nullptr || effect == nullptr) {
        return 0;
    }
    auto* const summoned = new CQVSCreature(kInvalidObjectId);
    summoned->SetPlayerControlled(1, 1);
    Vector position;
    CQVSArea* const area = SummonPlace(*summoner, *effect, position);
    if (area == nullptr || summoned->ReadTemplate(CResName(effect->GetText(0).GetChars()), 1) == 0) {
        delete summoned;
        return 0;
    }
    summoned->ArriveAsSummoned(area, SummonSpot(*area, *summoned, position, kPartySummonStandingLimit, 1));
    effect->SetObjectId(1, summoned->GetId());
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveSummon(CQVSObject*, CGameEffectData* effect)
{
    if (CQVSCreature* const summoned = effect != nullptr ? FindServerCreature(effect->GetObjectId(1)) : nullptr) {
        summoned->Unsummon();
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyAreaOfEffect(CQVSObject* object, CGameEffectData* effect,
                                                      std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || effect == nullptr) {
        return 1;
    }
    // A loaded creature's area of effect was saved with its area, linked.
    if (loading != 0) {
        return 0;
    }
    auto* const area = new CQVSAreaOfEffectObject(kInvalidObjectId);
    area->SetCreator(effect->creatorId);
    area->SetAreaEffectId(effect->GetInt(0) & 0xFF);
    area->TakeScriptsOf(*effect);
    area->SetCastSpellId(effect->spellId);
    area->SetLinkedToObject(creature->GetId());
    area->AddToArea(creature->LookUpArea(), 1, creature->GetPosition());
    effect->SetObjectId(0, area->GetId());
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveAreaOfEffect(CQVSObject* object, CGameEffectData* effect)
{
    if (CreatureOf(object) == nullptr || effect == nullptr) {
        return 1;
    }
    if (const CQVSObject* const area = FindObject(effect->GetObjectId(0))) {
        QueueForObject(0, area->GetId(), area->GetId(), kEventDestroyObject, nullptr);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyWeaponThrow(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const thrower = CreatureOf(object);
    if (thrower == nullptr || effect == nullptr) {
        return 0;
    }
    thrower->throwing = 1;
    if (thrower->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) == nullptr) {
        return 0;
    }
    // The chain: the thrower, each target there is, the thrower again.
    std::vector<CQVSObject*> chain{thrower};
    for (std::int32_t index = 0; index < kMaxThrowTargets; ++index) {
        if (CQVSObject* const target = FindObject(effect->GetObjectId(index))) {
            chain.push_back(target);
        }
    }
    chain.push_back(thrower);
    std::vector<float> legs;
    float path = 0.0f;
    for (std::size_t index = 1; index < chain.size(); ++index) {
        const float length = Distance(chain[index - 1]->GetPosition(), chain[index]->GetPosition());
        legs.push_back(std::isfinite(length) ? length : 0.0f);
        path += legs.back();
    }
    // A table's cast time beyond a day is held to a day: no leg can be
    // queued later than that anyway.
    const std::uint32_t flight = std::min(ThrowFlightTime(effect->GetInt(0)), kMaxFlightMs);
    // Without a path or a flight time every leg lands at once.
    const bool timed = std::isfinite(path) && path > 0.0f && flight != 0;
    thrower->throwSpeed = timed ? path / static_cast<float>(flight) * 2000.0f : 0.0f;
    const ObjectId throwerId = thrower->GetId();
    std::int32_t delay = 0;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        const std::int32_t legTime =
            timed ? static_cast<std::int32_t>(static_cast<float>(flight) * legs[leg] / path) : 0;
        CGameEffectData* const beam = NewVisual(kDurationTemporary, throwerId, kThrowBeam);
        beam->SetObjectId(0, chain[leg]->GetId());
        beam->SetObjectId(1, throwerId);
        CQVSObject& end = *chain[leg + 1];
        QueueForObject(delay, throwerId, end.GetId(), kEventApplyEffect, beam);
        if (&end != thrower) {
            const std::int32_t damage = ThrowDamage(*thrower, end);
            QueueForObject(delay + legTime, throwerId, end.GetId(), kEventApplyEffect,
                           NewThrowDamage(throwerId, damage));
            CGameEffectData* const impact = NewVisual(kDurationInstant, throwerId, kThrowImpact);
            impact->SetObjectId(0, throwerId);
            QueueForObject(delay + legTime, throwerId, end.GetId(), kEventApplyEffect, impact);
        }
        delay += legTime;
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveWeaponThrow(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const thrower = CreatureOf(object)) {
        thrower->throwing = 0;
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyDisarm(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const target = CreatureOf(object);
    if (target == nullptr || effect == nullptr || target->disarmable == 0) {
        return 1;
    }
    CQVSItem* const weapon = target->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    if (weapon == nullptr) {
        return 1;
    }
    CQVSCreature* const creator = CreatorCreature(*effect);
    if (effect->GetInt(0) == 1 && creator != nullptr && creator != target &&
        creator->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) == nullptr) {
        HandWeaponTo(*creator, *target, weapon);
    } else {
        DropWeaponNear(*target, weapon, effect->creatorId);
    }
    return 1;
}
