// What a creature keeps in step with its effect list: the start positions
// of the indexed effect types that the bonus totals walk from, and the
// figures an ability effect changes (modifiers, hit points with a possible
// death, force points, powers per day). Also its maximum force points, the
// end of concealment when it acts aggressively, and whether an object is a
// downed member of the player's party.
#include <algorithm>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// Effect types lie below this.
constexpr std::uint16_t kEffectTypeCount = 110;
constexpr std::uint16_t kAbilityIncrease = 36;
constexpr std::uint16_t kAbilityDecrease = 37;
constexpr std::uint16_t kDeath = 19;
constexpr std::uint16_t kConcealment = 47;
constexpr std::uint16_t kSanctuary = 63;
// The evil alignment's bonus (the alignment bonus effect at GoodEvil 0).
constexpr std::uint16_t kEvilAlignmentBonus = 109;

// A concealment effect whose integer 0 is this ends when the creature acts.
constexpr std::int32_t kConcealmentBrokenByAction = 1;

// Creatures of this race have no force.
constexpr std::uint16_t kRaceWithoutForce = 5;
// The force-using classes, and the one whose evil alignment bonus adds
// force points.
constexpr std::uint8_t kForceClasses[] = {3, 4, 5};
constexpr std::uint8_t kEvilBonusClass = 4;
constexpr std::uint16_t kFeatForcePoints = 116;
constexpr std::int32_t kFeatForcePointsBonus = 40;
constexpr std::int32_t kEvilBonusForcePoints = 50;

bool IsForceClass(std::uint8_t classId)
{
    return std::find(std::begin(kForceClasses), std::end(kForceClasses), classId) != std::end(kForceClasses);
}

bool HasClass(const CQVSCreatureStatistics& stats, std::uint8_t classId)
{
    for (std::int32_t slot = 0; slot < stats.ClassCount; ++slot) {
        if (stats.GetClassId(slot) == classId) {
            return true;
        }
    }
    return false;
}

// "PT_CONTROLLED_NPC": the party slot the player steers, -1 while it steers
// its own character (and without a running server).
std::int32_t ControlledPartyNPC()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetPartyState().GetControlledNPC() : -1;
}

} // namespace

void CQVSCreature::RebuildEffectIndex()
{
    // Every indexed type gets the position where effects of that type or a
    // higher one begin, also when it has none: a walk from a stale position
    // could pass over effects of its own type or of the next ones.
    CQVSCreatureStatistics& stats = GetStatistics();
    const std::int32_t count = GetEffectCount();
    std::int32_t position = 0;
    for (std::uint16_t type = 0; type < kEffectTypeCount; ++type) {
        while (position < count && GetEffect(position)->type < type) {
            ++position;
        }
        if (CQVSCreatureStatistics::GetEffectIndexEntry(type) != 0) {
            stats.SetEffectListStart(type, static_cast<std::uint16_t>(std::min<std::int32_t>(position, UINT16_MAX)));
        }
    }
}

void CQVSCreature::RefreshForEffect(CGameEffectData* effect)
{
    if (effect == nullptr || (effect->type != kAbilityIncrease && effect->type != kAbilityDecrease)) {
        return;
    }
    CQVSCreatureStatistics& stats = GetStatistics();
    const auto ability = static_cast<std::uint8_t>(effect->GetInt(0));
    switch (ability) {
    case CQVSCreatureStatistics::kStrength:
    case CQVSCreatureStatistics::kDexterity:
        stats.RefreshAbilityModifier(ability);
        statsDirty = 1;
        break;
    case CQVSCreatureStatistics::kConstitution: {
        const bool wasDead = IsDead() != 0;
        const bool wasDowned = IsDownedPartyMember(this) != 0;
        const std::int32_t oldMaximum = GetHitPointsMax(1);
        stats.RefreshAbilityModifier(ability);
        SetHitPointsLeft(GetHitPointsLeft(1) + GetHitPointsMax(1) - oldMaximum);
        if ((!wasDead && IsDead() != 0) || (!wasDowned && IsDownedPartyMember(this) != 0)) {
            QueueDeathFrom(effect->creatorId);
        }
        break;
    }
    case CQVSCreatureStatistics::kIntelligence:
        stats.RefreshAbilityModifier(ability);
        stats.RecomputeSpellsPerDay();
        break;
    case CQVSCreatureStatistics::kWisdom:
    case CQVSCreatureStatistics::kCharisma: {
        const std::int32_t oldMaximum = ComputeMaxForcePoints();
        stats.RefreshAbilityModifier(ability);
        stats.CurrentForce = static_cast<std::int16_t>(stats.CurrentForce + ComputeMaxForcePoints() - oldMaximum);
        stats.RecomputeSpellsPerDay();
        break;
    }
    default:
        break;
    }
}

void CQVSCreature::QueueDeathFrom(ObjectId killer)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    auto death = std::make_unique<CGameEffectData>(1);
    death->type = kDeath;
    death->SetDurationType(0);
    death->SetCreator(killer);
    death->SetInt(1, 1);
    server->GetAIMaster()->AddEvent(0, 0, killer, GetId(), kEventApplyEffect, death.release());
}

std::int32_t CQVSCreature::ComputeMaxForcePoints() const
{
    const CQVSCreatureStatistics& stats = GetStatistics();
    if (stats.Race == kRaceWithoutForce) {
        return 0;
    }
    const std::int32_t level = stats.GetTotalLevel(0);
    std::int32_t total = 0;
    const bool playerSteersCharacter = stats.IsPC != 0 && ControlledPartyNPC() == -1;
    if (playerSteersCharacter) {
        // A player's character counts the force it rolled at each level, as
        // long as its latest class uses the force.
        if (stats.ClassCount == 0 || !IsForceClass(stats.GetClassId(stats.ClassCount - 1))) {
            return 0;
        }
        for (std::int32_t index = 0; index < level; ++index) {
            const CQVSLevelStats* const record = stats.GetLevelStats(index);
            if (record != nullptr && record->forceDie >= 1) {
                total += std::max(1, record->forceDie + stats.WisMod + stats.ChaMod);
            }
        }
    } else {
        total = stats.WisMod * level + stats.ForcePointsBase + stats.ChaMod * level;
    }
    if (stats.HasFeat(kFeatForcePoints)) {
        total += kFeatForcePointsBonus;
    }
    if (HasClass(stats, kEvilBonusClass) && HasEffectOfType(kEvilAlignmentBonus)) {
        total += kEvilBonusForcePoints;
    }
    if (!playerSteersCharacter) {
        if (!stats.HasSpellcasterClass()) {
            return 0;
        }
        total = std::max(total, level);
    }
    return static_cast<std::int16_t>(total);
}

bool CQVSCreature::HasEffectOfType(std::uint16_t type) const
{
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        if (GetEffect(index)->type == type) {
            return true;
        }
    }
    return false;
}

void CQVSCreature::BreakConcealment()
{
    // Each removal rebuilds the index, so the walk starts over from it: a
    // removal by id may also take effects before the current position.
    std::int32_t index = GetStatistics().GetEffectListStart(kConcealment);
    while (index < GetEffectCount()) {
        CGameEffectData* const effect = GetEffect(index);
        if (effect->type > kSanctuary) {
            break;
        }
        const bool breaks = effect->type == kSanctuary ||
                            (effect->type == kConcealment && effect->GetInt(0) == kConcealmentBrokenByAction);
        if (!breaks) {
            ++index;
            continue;
        }
        // Effects without an id share id 0: those are taken one by one.
        const std::int32_t countBefore = GetEffectCount();
        if (effect->id != 0) {
            RemoveGameEffectById(effect->id);
        } else {
            RemoveEffect(effect);
        }
        index = GetEffectCount() < countBefore ? GetStatistics().GetEffectListStart(kConcealment) : index + 1;
    }
}

CQVCCreature* CQVSCreature::GetClientCreature() const
{
    CGameObject* const clientObject = GetClientObject();
    return clientObject != nullptr ? clientObject->AsClientCreature() : nullptr;
}

std::int32_t CQVSCreature::IsDownedPartyMember(const CQVSObject* object)
{
    if (object == nullptr || object->GetHitPointsLeft(0) > 0) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->IsPartyMember(object->GetId()) ? 1 : 0;
}
