/*
 * Routes each game effect to the member functions that apply and remove it, through two tables
 * indexed by effect type. FillEffectTables empties both and has each family enter its handlers; it
 * must run before ApplyEffectByType and RemoveEffectByType can find them. A type without a handler
 * is answered with 1 and changes nothing. Of the handlers here, those for effects that stay on the
 * object return 0 when applied, while resurrection does its work at once and returns 1. A separate
 * constant table gives each type a name and a family and plays no part in the routing.
 */
#include "server/rules/CQVSEffectListHandler.h"

#include <vector>

#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

namespace {

using Family = CQVSEffectListHandler::Family;

// One row of kEffectTypes. The row's position is the type number: haste is 1, damage resistance 2.
// A row put in the middle would renumber all that follow, which is why even the unused type 85
// keeps its place.
struct EffectTypeInfo {
    const char* name;
    Family family;
};

// Every effect type by number, with the family whose handlers serve it.
constexpr EffectTypeInfo kEffectTypes[CQVSEffectListHandler::kEffectTypeCount] = {
    {"none", Family::None},
    {"haste", Family::Conditions},
    {"damage resistance", Family::Statistics},
    {"slow", Family::Conditions},
    {"resurrection", Family::Healing},
    {"disease", Family::Afflictions},
    {"summon creature", Family::Summons},
    {"regeneration", Family::Healing},
    {"condition", Family::Conditions},
    {"condition state", Family::Conditions},
    {"attack increase", Family::Statistics},
    {"attack decrease", Family::Statistics},
    {"damage reduction", Family::Statistics},
    {"damage increase", Family::Statistics},
    {"damage decrease", Family::Statistics},
    {"temporary hit points", Family::Healing},
    {"damage immunity increase", Family::Statistics},
    {"damage immunity decrease", Family::Statistics},
    {"entangle", Family::Conditions},
    {"death", Family::DamageAndDeath},
    {"knockdown", Family::Conditions},
    {"spell-failure hindrance", Family::Conditions},
    {"immunity", Family::Statistics},
    {"action mask", Family::Conditions},
    {"statistics bonus", Family::Statistics},
    {"spell failure", Family::Statistics},
    {"saving throw increase", Family::Statistics},
    {"saving throw decrease", Family::Statistics},
    {"movement speed increase", Family::Statistics},
    {"movement speed decrease", Family::Statistics},
    {"visual effect", Family::Visuals},
    {"area of effect", Family::Summons},
    {"beam", Family::Visuals},
    {"spell resistance increase", Family::Statistics},
    {"spell resistance decrease", Family::Statistics},
    {"poison", Family::Afflictions},
    {"ability increase", Family::Statistics},
    {"ability decrease", Family::Statistics},
    {"damage", Family::DamageAndDeath},
    {"heal", Family::Healing},
    {"link", Family::Special},
    {"haste state", Family::Conditions},
    {"slow state", Family::Conditions},
    {"marker", Family::Statistics},
    {"extra attacks", Family::Statistics},
    {"ability curse", Family::Conditions},
    {"silence", Family::Conditions},
    {"concealment", Family::Concealment},
    {"armour class increase", Family::Statistics},
    {"armour class decrease", Family::Statistics},
    {"spell immunity", Family::Statistics},
    {"dispel all", Family::Special},
    {"dispel one", Family::Special},
    {"dodge hampering", Family::Conditions},
    {"creature visual effect", Family::Visuals},
    {"skill increase", Family::Statistics},
    {"skill decrease", Family::Statistics},
    {"hit point drift", Family::Healing},
    {"client display byte", Family::Statistics},
    {"walk-only", Family::Conditions},
    {"push back", Family::Conditions},
    {"damage shield", Family::Statistics},
    {"disguise", Family::Special},
    {"sanctuary", Family::Concealment},
    {"world pause", Family::Special},
    {"marker", Family::Statistics},
    {"marker", Family::Statistics},
    {"status icon", Family::Visuals},
    {"racial-type marker", Family::Special},
    {"visual placeholder", Family::Visuals},
    {"vision bit 0", Family::Concealment},
    {"true seeing", Family::Concealment},
    {"vision bit 2", Family::Concealment},
    {"sight impairment", Family::Concealment},
    {"obscured", Family::Concealment},
    {"percentage effect", Family::Concealment},
    {"second percentage effect", Family::Concealment},
    {"non-player marker", Family::Statistics},
    {"marker", Family::Statistics},
    {"relocation", Family::Conditions},
    {"vanish for good", Family::Conditions},
    {"reappear", Family::Conditions},
    {"level drain", Family::Healing},
    {"bonus feat", Family::Special},
    {"bleeding", Family::Healing},
    {"none", Family::None},
    {"drain to creator", Family::Healing},
    {"disarm", Family::Summons},
    {"non-player marker", Family::Statistics},
    {"summon party member", Family::Summons},
    {"force point drain", Family::Healing},
    {"force point bonus", Family::Healing},
    {"marker", Family::Statistics},
    {"marker", Family::Statistics},
    {"marker", Family::Statistics},
    {"force point damage", Family::Healing},
    {"force point restore", Family::Healing},
    {"marker", Family::Statistics},
    {"refill force", Family::Special},
    {"marker", Family::Statistics},
    {"weapon throw", Family::Summons},
    {"assured hit", Family::Special},
    {"pull", Family::Conditions},
    {"pulled", Family::Conditions},
    {"special attack", Family::Special},
    {"visual and animation", Family::Visuals},
    {"visual", Family::Visuals},
    {"appearance visual effect", Family::Visuals},
    {"class bonus, first bundle", Family::Special},
    {"class bonus, second bundle", Family::Special},
};

// Marker types: kept for the code that looks for them, taken out when they
// go.
constexpr std::uint16_t kMarkerTypes[] = {22, 43, 50, 61, 65, 66, 78, 92, 93, 94, 97, 99};

// Guards every lookup by type that comes from outside: negative numbers and those from
// kEffectTypeCount upwards are unknown.
bool IsKnownType(std::int32_t type)
{
    return type >= 0 && type < CQVSEffectListHandler::kEffectTypeCount;
}

} // namespace

const char* CQVSEffectListHandler::GetEffectTypeName(std::int32_t type)
{
    return IsKnownType(type) ? kEffectTypes[type].name : "unknown";
}

CQVSEffectListHandler::Family CQVSEffectListHandler::GetEffectTypeFamily(std::int32_t type)
{
    return IsKnownType(type) ? kEffectTypes[type].family : Family::None;
}

// The tables are emptied first, so that calling this again leaves no old entries and a type nobody
// registers stays null. Where two families enter the same type, the later call wins; the markers
// come first, so any family can replace a marker's handlers.
void CQVSEffectListHandler::FillEffectTables()
{
    m_apply.fill(nullptr);
    m_remove.fill(nullptr);
    RegisterMarkers();
    RegisterStatisticEffects();
    RegisterVisualEffects();
    RegisterDamageAndDeathEffects();
    RegisterHealingEffects();
    RegisterSpecialEffects();
    RegisterSummonEffects();
    RegisterConditionEffects();
    RegisterConcealmentEffects();
    RegisterAfflictionEffects();
}

// Replaces both entries of the type, so a null argument takes a handler away. The type is not
// checked and must be below kEffectTypeCount.
void CQVSEffectListHandler::SetHandlers(std::uint16_t type, ApplyHandler apply, RemoveHandler remove)
{
    m_apply[type] = apply;
    m_remove[type] = remove;
}

// The handler's own result is passed on. A null effect, type 0 and a type without an apply handler
// give 1, and the object is not touched.
std::int32_t CQVSEffectListHandler::ApplyEffectByType(CQVSObject* object, CGameEffectData* effect,
                                                      std::int32_t loading)
{
    if (effect == nullptr || effect->type == 0 || !HasApplyHandler(effect->type)) {
        return 1;
    }
    return (this->*m_apply[effect->type])(object, effect, loading);
}

// Apply and remove are looked up separately, so a type can have one without the other, as damage
// resistance does after RegisterMarkers.
std::int32_t CQVSEffectListHandler::RemoveEffectByType(CQVSObject* object, CGameEffectData* effect)
{
    if (effect == nullptr || !HasRemoveHandler(effect->type)) {
        return 1;
    }
    return (this->*m_remove[effect->type])(object, effect);
}

bool CQVSEffectListHandler::HasApplyHandler(std::int32_t type) const
{
    // The range test must stand first, because it keeps the index within the table.
    return IsKnownType(type) && m_apply[static_cast<std::size_t>(type)] != nullptr;
}

bool CQVSEffectListHandler::HasRemoveHandler(std::int32_t type) const
{
    return IsKnownType(type) && m_remove[static_cast<std::size_t>(type)] != nullptr;
}

void CQVSEffectListHandler::RegisterMarkers()
{
    // The list holds more than the types named "marker": 22, 50 and 61 (immunity, spell immunity
    // and damage shield) also need no work when they come or go.
    for (const std::uint16_t type : kMarkerTypes) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyKeptAsIs, &CQVSEffectListHandler::RemoveTakenOut);
    }
    // Damage resistance and reduction are read as damage is taken; nothing
    // is undone when they go.
    m_apply[kTypeDamageResistance] = &CQVSEffectListHandler::ApplyKeptAsIs;
    // Only the apply table is set for these two. Their remove entry stays null unless a later
    // family fills it, and RemoveEffectByType then answers 1, just as RemoveTakenOut would.
    m_apply[kTypeDamageReduction] = &CQVSEffectListHandler::ApplyKeptAsIs;
    // Both non-player markers share one handler.
    SetHandlers(kTypeNonPlayerMarker, &CQVSEffectListHandler::ApplyNonPlayerMarker,
                &CQVSEffectListHandler::RemoveTakenOut);
    SetHandlers(kTypeSecondNonPlayerMarker, &CQVSEffectListHandler::ApplyNonPlayerMarker,
                &CQVSEffectListHandler::RemoveTakenOut);
}

std::int32_t CQVSEffectListHandler::ApplyKeptAsIs(CQVSObject*, CGameEffectData*, std::int32_t)
{
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveTakenOut(CQVSObject*, CGameEffectData*)
{
    return 1;
}

// Gives 0 only for a creature whose IsPC is 0. A null object, an object that is no creature and a
// player's creature all give 1.
std::int32_t CQVSEffectListHandler::ApplyNonPlayerMarker(CQVSObject* object, CGameEffectData*, std::int32_t)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    return creature != nullptr && creature->GetStatistics().IsPC == 0 ? 0 : 1;
}

// Stamps the effect with the current day and time in its integers 2 and 3, as the starting point
// for its ticks. Nothing is healed here.
std::int32_t CQVSEffectListHandler::ApplyRegeneration(CQVSObject* object, CGameEffectData* effect,
                                                      std::int32_t loading)
{
    // A loaded regeneration keeps the last tick it was saved with.
    if (loading == 0) {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        CServerExoApp* const server = GetServerExoApp();
        // Without a server or a clock for the object, day and time stay 0 and are stored that way.
        if (CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(object) : nullptr) {
            clock->CurrentDayAndTime(day, time);
        }
        effect->SetInt(2, static_cast<std::int32_t>(day));
        effect->SetInt(3, static_cast<std::int32_t>(time));
    }
    return 0;
}

// Brings a raisable creature back and returns 1 in every case, whether it acted or not.
std::int32_t CQVSEffectListHandler::ApplyResurrection(CQVSObject* object, CGameEffectData*, std::int32_t)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    if (object == nullptr || object->raisable == 0 || creature == nullptr) {
        return 1;
    }
    // Only lifts a creature that is below 1 hit point; one with 5 left keeps its 5.
    if (creature->GetHitPointsLeft(0) < 1) {
        creature->SetHitPointsLeft(1);
    }
    // Undoes the state of being down: old actions are dropped, the action mask is opened again,
    // and the creature listens and takes commands. The animation is refreshed after these fields
    // are set.
    creature->ClearActionQueue(1);
    creature->listening = 1;
    creature->actionMask = CQVSCreature::kActionMaskFree;
    creature->commandable = 1;
    creature->UpdateAmbientAnimState();
    // The drift that was bleeding the creature out stops with its death.
    std::vector<std::uint64_t> drifts;
    // The ids are gathered first and the effects removed afterwards, since a removal during the
    // walk could shift the list under the index and skip an entry.
    for (std::int32_t index = 0; index < creature->GetEffectCount(); ++index) {
        const CGameEffectData* const other = creature->GetEffect(index);
        // Only drifts of temporary duration are taken away; a drift with another duration type
        // stays on the creature.
        if (other->type == kTypeHitPointDrift && other->GetDurationType() == kDurationTemporary) {
            drifts.push_back(other->id);
        }
    }
    for (const std::uint64_t id : drifts) {
        creature->RemoveGameEffectById(id);
    }
    return 1;
}
