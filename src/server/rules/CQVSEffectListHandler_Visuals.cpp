// Visual effects and status icons. A visual effect names a row of
// "visualeffects" and either stays on its object while the effect lasts (a
// glow, a shield, a held beam) or plays once for the player who can see it;
// nearly every other family applies visuals as companions. A status icon
// puts a row of "EffectIcon" on the player's interface while it lasts.
#include <algorithm>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSObject.h"

namespace {

// A beam of int 2 = 1 misses its target and ends at a point beside it.
constexpr std::int32_t kBeamMisses = 1;
// How far from the effect's object the local player still sees a one-shot
// visual: the visible range plus a margin.
constexpr float kOneShotVisualRange = 252.0f;

// Both visual rows go through ApplyOwnInstantVisual: this one from ApplyVisualAndAnimation
// together with kAnimationBeamImpact, the next one from ApplySecondVisual on its own.
constexpr std::int32_t kVisualBeamImpact = 4037;
constexpr std::int32_t kVisualSecond = 4036;
constexpr std::int32_t kAnimationBeamImpact = 10145;

// Damage resistance carried by an appearance visual: category 8 (bits 3-4
// of the sub-type).
constexpr std::uint16_t kAppearanceResistanceCategory = 8;
// The columns are named by appending this slot number to "_0", so they run from "_01" to "_04".
// The suffix holds for single digits only: a slot 10 would read "_010".
constexpr int kAppearanceColumnCount = 4;

// A missing table and an unreadable cell both come back as 0, so a caller cannot tell them from a
// cell that really holds 0.
std::int32_t ReadIntOrZero(const C2DA* table, int row, const char* column)
{
    std::int32_t value = 0;
    if (table == nullptr || !table->GetInt(row, CExoText(column), value)) {
        return 0;
    }
    return value;
}

// Whether "Type_FD" of the row reads "F" (fire and forget: plays once).
bool IsFireAndForget(std::int32_t row)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::visualeffects);
    CExoText value;
    // The row number is turned into text and looked up as a row label, not as an index. Without
    // the table or the cell the answer is false, so such a visual counts as lasting unless its
    // duration or a miss says otherwise.
    if (table == nullptr || !table->GetStringByLabels(CExoText(row), CExoText("Type_FD"), value)) {
        return false;
    }
    return value == "F";
}

// A companion of the effect: same id, duration and creator, its own type.
std::unique_ptr<CGameEffectData> Companion(const CGameEffectData& effect, std::uint16_t type)
{
    // The shared id ties the companion to its effect; ApplyAppearanceVisualEffect removes an
    // earlier effect by that id. The caller owns the companion until it releases it into
    // ApplyGameEffect.
    auto companion = std::make_unique<CGameEffectData>(&effect);
    companion->type = type;
    return companion;
}

// A new instant visual of the row made by the object itself.
void ApplyOwnInstantVisual(CQVSObject& object, std::int32_t row, ObjectId source, std::int32_t loading)
{
    // Unlike a companion this is a fresh effect that copies nothing from the one being applied.
    // With an invalid source, ApplyVisualEffect falls back to the creator, which is the object
    // itself. The instant duration makes the visual a one-shot, whatever "Type_FD" says.
    auto visual = std::make_unique<CGameEffectData>(1);
    visual->type = CQVSEffectListHandler::kTypeVisualEffect;
    visual->SetDurationType(kDurationInstant);
    visual->SetCreator(object.GetId());
    visual->SetInt(0, row);
    visual->SetObjectId(0, source);
    object.ApplyGameEffect(visual.release(), loading, 0);
}

} // namespace

// An apply handler returns 0 for an effect that stays on its object and 1 for one that is
// finished. The two types entered straight into m_apply get no remove handler here, since their
// apply handlers return 1 on every path.
void CQVSEffectListHandler::RegisterVisualEffects()
{
    SetHandlers(kTypeVisualEffect, &CQVSEffectListHandler::ApplyVisualEffect,
                &CQVSEffectListHandler::RemoveVisualEffect);
    SetHandlers(kTypeBeam, &CQVSEffectListHandler::ApplyBeam, &CQVSEffectListHandler::RemoveTakenOut);
    SetHandlers(kTypeCreatureVisualEffect, &CQVSEffectListHandler::ApplyCreatureVisualEffect,
                &CQVSEffectListHandler::RemoveTakenOut);
    SetHandlers(kTypeVisualPlaceholder, &CQVSEffectListHandler::ApplyVisualPlaceholder,
                &CQVSEffectListHandler::RemoveTakenOut);
    m_apply[kTypeVisualAndAnimation] = &CQVSEffectListHandler::ApplyVisualAndAnimation;
    m_apply[kTypeSecondVisual] = &CQVSEffectListHandler::ApplySecondVisual;
    SetHandlers(kTypeAppearanceVisualEffect, &CQVSEffectListHandler::ApplyAppearanceVisualEffect,
                &CQVSEffectListHandler::RemoveTakenOut);
    SetHandlers(kTypeStatusIcon, &CQVSEffectListHandler::ApplyStatusIcon, &CQVSEffectListHandler::RemoveStatusIcon);
}

// Int 0 is the row, int 1 a value passed along with it, int 2 the miss flag and object id 0 the
// source, with the creator standing in for an invalid source. A lasting visual is added to the
// object and the effect is kept; any other is sent once and the effect is finished.
std::int32_t CQVSEffectListHandler::ApplyVisualEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    if (object == nullptr || effect == nullptr) {
        return 1;
    }
    const std::int32_t row = effect->GetInt(0);
    ObjectId target = object->GetId();
    const ObjectId source = effect->GetObjectId(0) == kInvalidObjectId ? effect->creatorId : effect->GetObjectId(0);
    const bool misses = effect->GetInt(2) == kBeamMisses;
    Vector point{0.0f, 0.0f, 0.0f};
    std::uint8_t missIndicator = 1;
    if (misses) {
        // Every point the object computes lies at the target's height plus
        // the lift; (0, 0, 0) when the creator or the target is gone.
        point = CQVSObject::GetVisualImpactPoint(effect->creatorId, object->GetId());
        // A miss ends at a point instead of on an object, so the message carries no target. The
        // height tells a computed point from the (0, 0, 0) fallback: for a target at height 3, a
        // computed point lies at 3 plus the lift and gives 2, while a fallback height of 0 gives
        // 1.
        target = kInvalidObjectId;
        missIndicator = point.z == object->GetPosition().z + CQVSObject::kVisualImpactLift ? 2 : 1;
    }
    // All three conditions must hold. A row that is not fire and forget still plays just once when
    // the beam misses or the effect is instant.
    const bool lasting = !IsFireAndForget(row) && !misses && effect->GetDurationType() != kDurationInstant;
    if (lasting) {
        // The row is cut to 16 bits here and in RemoveVisualEffect alike; both casts must stay the
        // same, or the removal would look for another row than the one added.
        object->AddVisualEffect(static_cast<std::uint16_t>(row), source,
                                static_cast<std::uint8_t>(effect->GetInt(1)));
        return 0;
    }
    SendOneShotVisual(*object, *effect, target, missIndicator, point);
    return 1;
}

// Sends the visual to the local player, or drops it silently when a condition fails.
// ApplyVisualEffect reports the effect as finished in either case, so a dropped visual is not
// tried again.
void CQVSEffectListHandler::SendOneShotVisual(CQVSObject& object, const CGameEffectData& effect, ObjectId target,
                                              std::uint8_t missIndicator, const Vector& point)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || object.LookUpArea() == nullptr) {
        return;
    }
    const std::int32_t row = effect.GetInt(0);
    const ObjectId source = effect.GetObjectId(0) == kInvalidObjectId ? effect.creatorId : effect.GetObjectId(0);
    // A beam needs an existing object to start from. Other visuals are sent even when their source
    // is gone.
    if (IsBeamVisualEffect(static_cast<std::uint32_t>(row)) != 0 && server->FindServerObject(source) == nullptr) {
        return;
    }
    // Without a player the watcher is null too, so the check below also guards the use of player
    // in the send. Distance is measured from the object the player controls at this moment.
    CQVSPlayer* const player = server->GetCore()->FindLocalPlayer();
    const CQVSObject* const watcher = player != nullptr ? server->FindServerObject(player->GetControlledObject())
                                                        : nullptr;
    CQVSMessage* const messages = server->GetCore()->GetMessageObject();
    if (watcher == nullptr || messages == nullptr) {
        return;
    }
    const Vector offset = watcher->GetPosition() - object.GetPosition();
    // Squared lengths are compared, which spares a square root; the limit is 252 * 252 = 63504. An
    // offset of (200, 150, 0) gives 62500 and is sent, (200, 160, 0) gives 65600 and is dropped.
    // Exactly at the limit the visual is still sent.
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > kOneShotVisualRange * kOneShotVisualRange) {
        return;
    }
    messages->SendVisualEffect(player->GetPlayerId(), static_cast<std::uint16_t>(row), target, source,
                               effect.GetObjectId(1), static_cast<std::uint8_t>(effect.GetInt(1)), missIndicator, point,
                               effect.duration);
}

std::int32_t CQVSEffectListHandler::RemoveVisualEffect(CQVSObject* object, CGameEffectData* effect)
{
    if (object != nullptr && effect != nullptr) {
        object->RemoveVisualEffect(static_cast<std::uint16_t>(effect->GetInt(0)));
    }
    return 1;
}

// The beam effect shows nothing itself: it stays on the object and applies a visual effect
// companion that does the showing. On an object of another kind it is kept without a companion.
std::int32_t CQVSEffectListHandler::ApplyBeam(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    if (object == nullptr || effect == nullptr) {
        return 0;
    }
    const std::uint8_t kind = object->GetObjectType();
    if (kind == kObjectTypeCreature || kind == kObjectTypePlaceable || kind == kObjectTypeDoor) {
        std::unique_ptr<CGameEffectData> visual = Companion(*effect, kTypeVisualEffect);
        visual->SetObjectId(0, effect->GetObjectId(0));
        // These are the row, the value passed along with it and the miss flag that
        // ApplyVisualEffect reads, so a missing beam stays a miss in its companion.
        for (std::int32_t index = 0; index < 3; ++index) {
            visual->SetInt(index, effect->GetInt(index));
        }
        object->ApplyGameEffect(visual.release(), loading, 0);
    }
    return 0;
}

// Works like ApplyBeam but for creatures only, and sets just the row on the companion. The effect
// is kept even when no companion was made.
std::int32_t CQVSEffectListHandler::ApplyCreatureVisualEffect(CQVSObject* object, CGameEffectData* effect,
                                                              std::int32_t loading)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    if (creature != nullptr && effect != nullptr) {
        std::unique_ptr<CGameEffectData> visual = Companion(*effect, kTypeVisualEffect);
        visual->SetInt(0, effect->GetInt(0));
        creature->ApplyGameEffect(visual.release(), loading, 0);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyVisualPlaceholder(CQVSObject*, CGameEffectData*, std::int32_t)
{
    // The visual this type once carried is no longer shown; nothing is kept.
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyVisualAndAnimation(CQVSObject* object, CGameEffectData* effect,
                                                            std::int32_t loading)
{
    if (object == nullptr || effect == nullptr) {
        return 1;
    }
    // The effect's object id 0 becomes the visual's source; if it is invalid, the object counts as
    // its own source.
    ApplyOwnInstantVisual(*object, kVisualBeamImpact, effect->GetObjectId(0), loading);
    object->ChangeAnimation(kAnimationBeamImpact);
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplySecondVisual(CQVSObject* object, CGameEffectData*, std::int32_t loading)
{
    if (object != nullptr) {
        ApplyOwnInstantVisual(*object, kVisualSecond, kInvalidObjectId, loading);
    }
    return 1;
}

// Gives the creature two companions read from one row of ForceShields, a visual that fits its
// appearance and a damage resistance. The effect itself is kept, and both companions carry its id.
std::int32_t CQVSEffectListHandler::ApplyAppearanceVisualEffect(CQVSObject* object, CGameEffectData* effect,
                                                                std::int32_t)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    if (creature == nullptr || effect == nullptr) {
        return 0;
    }
    // An earlier appearance visual that the client shows gives way.
    if (creature->GetClientObject() != nullptr) {
        for (std::int32_t index = 0; index < creature->GetEffectCount(); ++index) {
            const CGameEffectData* const other = creature->GetEffect(index);
            // The effect being applied may already be in the list, so it is skipped by address.
            // The search ends at the first other one, removed or not: a removal changes the list,
            // so neither the index nor the pointer may be used afterwards. One with row 0 is left
            // in place.
            if (other->type == kTypeAppearanceVisualEffect && other != effect) {
                if (other->GetInt(0) != 0) {
                    creature->RemoveGameEffectById(other->id);
                }
                break;
            }
        }
    }
    const C2DA* const shields = GetRulesTable(CQVRulesTableSet::ForceShields);
    const int row = effect->GetInt(0);
    CExoText column("VisualEffectDef");
    const std::int32_t appearance = creature->GetStatistics().Appearance_Type;
    for (int slot = 1; slot <= kAppearanceColumnCount; ++slot) {
        std::int32_t value = 0;
        const CExoText suffix = CExoText("_0") + CExoText(slot);
        // The first matching slot wins. With appearance 7, "Appearance_01" = 3 and "Appearance_02"
        // = 7, the visual comes from "VisualEffect_02"; with no match it comes from
        // "VisualEffectDef". The read must succeed before the comparison, or the initial 0 of an
        // unread cell would match appearance 0.
        if (shields != nullptr && shields->GetInt(row, CExoText("Appearance") + suffix, value) && value == appearance) {
            column = CExoText("VisualEffect") + suffix;
            break;
        }
    }
    const std::int32_t visualRow = ReadIntOrZero(shields, row, column.GetChars());

    std::unique_ptr<CGameEffectData> visual = Companion(*effect, kTypeVisualEffect);
    // The creature replaces the original creator on both companions, so a visual without a source
    // of its own starts from the creature.
    visual->SetCreator(creature->GetId());
    visual->SetInt(0, visualRow);
    creature->ApplyGameEffect(visual.release(), 0, 0);

    std::unique_ptr<CGameEffectData> resistance = Companion(*effect, kTypeDamageResistance);
    resistance->SetCreator(creature->GetId());
    resistance->SetCategory(kAppearanceResistanceCategory);
    // Cells that cannot be read become 0, and the resistance is applied even then.
    resistance->SetInt(0, ReadIntOrZero(shields, row, "DamageFlags"));
    resistance->SetInt(1, ReadIntOrZero(shields, row, "Resistance"));
    resistance->SetInt(2, ReadIntOrZero(shields, row, "Amount"));
    resistance->SetInt(3, ReadIntOrZero(shields, row, "VulnerFlags"));
    creature->ApplyGameEffect(resistance.release(), 0, 0);
    return 0;
}

// Keeps one icon per row however many effects ask for it, in a list sorted by rising priority.
// Instant effects have no time to show an icon and are finished at once.
std::int32_t CQVSEffectListHandler::ApplyStatusIcon(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    if (creature == nullptr || effect == nullptr || effect->GetDurationType() == kDurationInstant) {
        return 1;
    }
    const std::int32_t row = effect->GetInt(0);
    std::vector<CQVSStatusIcon>& icons = creature->statusIcons;
    if (std::any_of(icons.begin(), icons.end(), [row](const CQVSStatusIcon& icon) { return icon.row == row; })) {
        // The icon is already there, but the effect is still kept: RemoveStatusIcon looks for such
        // effects before it takes the icon away.
        return 0;
    }
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::EffectIcon);
    CExoText icon;
    std::int32_t priority = 0;
    std::int32_t good = 0;
    // An icon needs both its name and its priority. "Good" is optional: its read is not checked,
    // and good stays 0 if it fails.
    if (table == nullptr || !table->GetString(row, CExoText("IconResRef"), icon) ||
        !table->GetInt(row, CExoText("Priority"), priority)) {
        return 1;
    }
    table->GetInt(row, CExoText("Good"), good);
    // Finds the first icon with a higher priority, so equal ones keep their order of arrival. With
    // priorities 1, 3, 3, 5 a new 3 goes in just before the 5.
    const auto place = std::upper_bound(icons.begin(), icons.end(), priority,
                                        [](std::int32_t value, const CQVSStatusIcon& other) {
                                            return value < other.priority;
                                        });
    // The row is stored in 16 bits but compared with the full int on later lookups, so only rows
    // from 0 to 65535 can be found again.
    icons.insert(place, CQVSStatusIcon{static_cast<std::uint16_t>(row), CResName(icon), good != 0 ? 1 : 0, priority});
    return 0;
}

// Takes the icon away only with the last effect that wants it. If two effects share a row,
// removing the first finds the second and leaves the icon; removing the second finds no other and
// erases it.
std::int32_t CQVSEffectListHandler::RemoveStatusIcon(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    if (creature == nullptr || effect == nullptr) {
        return 1;
    }
    const std::int32_t row = effect->GetInt(0);
    for (std::int32_t index = 0; index < creature->GetEffectCount(); ++index) {
        const CGameEffectData* const other = creature->GetEffect(index);
        // The effect being removed may still be in the creature's list; without the address check
        // it would count as another holder and the icon would stay.
        if (other->type == kTypeStatusIcon && other != effect && other->GetInt(0) == row) {
            return 1;
        }
    }
    std::vector<CQVSStatusIcon>& icons = creature->statusIcons;
    const auto found =
        std::find_if(icons.begin(), icons.end(), [row](const CQVSStatusIcon& icon) { return icon.row == row; });
    if (found != icons.end()) {
        icons.erase(found);
    }
    return 1;
}
