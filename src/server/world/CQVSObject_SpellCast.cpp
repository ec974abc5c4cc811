// What players see and hear of a spell's release: the caster's player
// nearby is told of the cast, and the players near either end see its
// visual or its projectile.
#include <algorithm>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSObject.h"

namespace {

// A caster's player hears of the cast within 30 m; projectiles are seen
// within 250 m.
constexpr float kCastReportRangeSquared = 900.0f;
constexpr float kProjectileRangeSquared = 62500.0f;
// A spell's visual flies by the spell's own path kind, or by the path kind
// the cast names in its flags' low byte.
constexpr std::uint32_t kSpellPathKindMask = 0xFF;
constexpr std::uint8_t kProjectileKindSpell = 6;
constexpr std::uint8_t kProjectileKindExplicitPath = 7;

} // namespace

void CQVSObject::ReportCastToCaster(std::int32_t spellId, ObjectId target, ObjectId item)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    CQVSCreature* const caster = AsServerCreature();
    if (caster == nullptr || core == nullptr) {
        return;
    }
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    CQVSMessage* const messages = core->GetMessageObject();
    if (player == nullptr || messages == nullptr) {
        return;
    }
    const CQVSObject* const controlled = server->FindServerObject(player->GetControlledObject());
    if (controlled == nullptr || DistanceSquared(controlled->GetPosition(), GetPosition()) > kCastReportRangeSquared) {
        return;
    }
    CQVMessageData report;
    report.SetObjectId(0, GetId());
    report.SetObjectId(1, item);
    report.SetObjectId(2, target);
    report.SetInt(0, spellId);
    const std::uint8_t classLevel = castClass < CQVSCreatureStatistics::kClassSlots
                                        ? caster->GetStatistics().GetClassLevel(castClass, 1)
                                        : caster->GetStatistics().GetTotalLevel(1);
    report.SetInt(1, classLevel);
    report.SetInt(2, 0);
    report.SetInt(3, 0);
    messages->SendFeedbackMessage(player->GetPlayerId(), CQVSMessage::kFeedbackSpellCast, &report, 0);
}

void CQVSObject::BroadcastSpellProjectile(const Vector& origin, ObjectId target, const Vector& end, std::uint8_t kind,
                                          std::int32_t spellId, std::uint32_t flags)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    if (messages == nullptr) {
        return;
    }
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const spell =
        rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(spellId) : nullptr;
    const auto pathKind = static_cast<std::uint8_t>(spell != nullptr ? spell->ProjType : 0);
    for (const auto& player : core->GetPlayers()) {
        CQVSObject* const seer = server->FindServerObject(player->GetControlledObject());
        if (seer == nullptr || seer->AsServerCreature() == nullptr || seer->GetAreaId() != GetAreaId()) {
            continue;
        }
        if (DistanceSquared(seer->GetPosition(), origin) > kProjectileRangeSquared &&
            DistanceSquared(seer->GetPosition(), end) > kProjectileRangeSquared) {
            continue;
        }
        messages->SendSafeProjectile(player->GetPlayerId(), GetId(), target, origin, end,
                                     static_cast<std::uint32_t>(castDelayMs), kind, flags,
                                     static_cast<std::uint32_t>(spellId), pathKind);
    }
}

void CQVSObject::BroadcastSpellVisual(const Vector& origin, ObjectId target, const Vector& position,
                                      std::int32_t spellId, std::uint32_t flags)
{
    // The visual ends on the target object where it still stands, else at
    // the point the spell was aimed at; an explicit path kind in the flags'
    // low byte asks for its own kind of flight.
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const aimed = server != nullptr ? server->FindServerObject(target) : nullptr;
    const Vector end = aimed != nullptr ? aimed->GetPosition() : position;
    const std::uint8_t kind = (flags & kSpellPathKindMask) != 0 ? kProjectileKindExplicitPath : kProjectileKindSpell;
    BroadcastSpellProjectile(origin, target, end, kind, spellId, flags);
}

void CQVSObject::BroadcastProjectileVolley(const ProjectileShot& shot)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    if (messages == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        CQVSObject* const seer = server->FindServerObject(player->GetControlledObject());
        if (seer == nullptr || seer->AsServerCreature() == nullptr || seer->GetAreaId() != GetAreaId()) {
            continue;
        }
        if (DistanceSquared(seer->GetPosition(), shot.origin) > kProjectileRangeSquared &&
            DistanceSquared(seer->GetPosition(), shot.end) > kProjectileRangeSquared) {
            continue;
        }
        messages->SendSafeProjectileVolley(player->GetPlayerId(), shot);
    }
}
