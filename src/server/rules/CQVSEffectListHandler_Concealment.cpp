// Who sees whom: concealment and sanctuary hide a creature, and keep the
// module's list of hidden creatures; the vision effects set bits of the
// creature's vision flags, which the perception tests read; a sight
// impairment clouds the creature's own sight, with a miss chance and a
// visual as companions that true seeing and seeing all strip away.
#include <memory>
#include <vector>

#include "server/app/CQVSModule.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"
#include "server/world/CQVSArea.h"

using namespace EffectSupport;

namespace {

using Handler = CQVSEffectListHandler;

constexpr std::int32_t kWillSave = 3;
constexpr std::uint8_t kVisionSeeConcealed = 0x1;
constexpr std::uint8_t kVisionTrueSeeing = 0x2;
constexpr std::uint8_t kVisionSeeAll = 0x4;
// The two kinds of sight impairment, each its own bit of the flags.
constexpr std::int32_t kImpairedKind = 8;
constexpr std::int32_t kBlindedKind = 16;
// Both impairment kinds are their own flag bits, so the mask is 8 + 16 = 24. It keeps an effect's
// kind from touching bits 1, 2 and 4, which share the same byte and belong to the vision effects.
constexpr std::uint8_t kImpairmentBits = kImpairedKind | kBlindedKind;
constexpr std::int32_t kImmunityBlindness = 7;
constexpr std::int32_t kFeedbackBlindnessImmune = 139;
constexpr std::int32_t kImpairmentMissChance = 50;
constexpr std::int32_t kImpairmentPlaceholder = 4;
constexpr std::int32_t kImpairmentVisual = 5002;
constexpr std::int32_t kTrueSeeingPlaceholder = 3;
constexpr std::int32_t kObscuredConcealment = 2;
constexpr std::int32_t kSmallestPercentage = 1;
constexpr std::int32_t kLargestPercentage = 100;

// The default stands for seeing all, the third type that RegisterConcealmentEffects gives to the
// vision handlers. A further vision type registered there would need a case of its own here, or it
// would set the see-all bit.
std::uint8_t VisionBitOf(std::uint16_t type)
{
    switch (type) {
    case Handler::kTypeSeeConcealed: return kVisionSeeConcealed;
    case Handler::kTypeTrueSeeing: return kVisionTrueSeeing;
    default: return kVisionSeeAll;
    }
}

void SetVisionBit(CQVSCreature& creature, std::uint8_t bit, bool on)
{
    creature.visionFlags = static_cast<std::uint8_t>(on ? creature.visionFlags | bit : creature.visionFlags & ~bit);
}

CQVSModule* CurrentModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetCurrentModule() : nullptr;
}

void AddToHiddenCreatures(const CQVSCreature& creature)
{
    if (CQVSModule* const module = CurrentModule()) {
        module->AddHiddenCreature(creature.GetId());
    }
}

// Another concealment or sanctuary with an id of its own still hides the
// creature.
bool StillHidden(const CQVSCreature& creature, const CGameEffectData& going)
{
    bool hidden = false;
    for (std::int32_t index = 0; index < creature.GetEffectCount() && !hidden; ++index) {
        const CGameEffectData& other = *creature.GetEffect(index);
        // The ids are compared, not the pointers, so whatever carries the id of the departing
        // effect counts as departing with it. With a concealment of id 7 going, another of id 7 is
        // passed over, while a sanctuary of id 9 keeps the creature hidden.
        hidden = (other.type == Handler::kTypeConcealment || other.type == Handler::kTypeSanctuary) &&
                 other.id != going.id;
    }
    return hidden;
}

void LeaveHiddenCreaturesUnlessStillHidden(const CQVSCreature& creature, const CGameEffectData& going)
{
    CQVSModule* const module = CurrentModule();
    if (module != nullptr && !StillHidden(creature, going)) {
        module->RemoveHiddenCreature(creature.GetId());
    }
}

// Calls visit(watcher, entry) for every other creature of the area with a
// perception entry for the creature.
template <typename Visit>
void ForEachWatcher(const CQVSCreature& creature, const CQVSArea& area, Visit visit)
{
    // The visit may change the area's list (a save can run scripts).
    const std::vector<ObjectId> ids = area.GetObjectIds();
    for (const ObjectId id : ids) {
        // Each id is looked up at its turn and not before the loop, so a watcher that an earlier
        // visit made disappear gives null and is skipped. The creature's own id is ruled out
        // first, since a creature is no watcher of itself.
        CQVSCreature* const watcher = id != creature.GetId() ? FindServerCreature(id) : nullptr;
        CQVSPerceptionEntry* const entry = watcher != nullptr ? watcher->FindPerceptionEntry(creature.GetId()) : nullptr;
        if (entry != nullptr) {
            visit(*watcher, *entry);
        }
    }
}

// The result is a snapshot of pointers into the object's live effects, which lets callers add or
// remove effects while they go through it. A pointer is good only until its own effect is removed,
// so read what you need before that.
std::vector<CGameEffectData*> EffectsOfType(const CQVSObject& object, std::uint16_t type)
{
    std::vector<CGameEffectData*> found;
    ForEachOfType(object, type, nullptr, [&found](CGameEffectData& effect) {
        found.push_back(&effect);
        return true;
    });
    return found;
}

bool IsLesserImpairment(const CGameEffectData& effect)
{
    return effect.type == Handler::kTypeSightImpairment && effect.GetInt(0) == kImpairedKind;
}

// Takes away the companions of the lesser impairments (effects with their
// id up to the percentage type); the impairments stay.
void StripLesserImpairmentCompanions(CQVSCreature& creature)
{
    // The ids are gathered before anything is removed, because RemoveEffect changes the list that
    // the impairments are found in.
    std::vector<std::uint64_t> ids;
    for (const CGameEffectData* const impairment : EffectsOfType(creature, Handler::kTypeSightImpairment)) {
        if (IsLesserImpairment(*impairment)) {
            ids.push_back(impairment->id);
        }
    }
    for (const std::uint64_t id : ids) {
        // The walk goes backwards so that a removal does not shift the entries still to come. One
        // removal may shorten the list by more than one, hence the second bounds check: if the
        // count falls from 5 to 2 at index 4, indexes 3 and 2 are skipped and the walk goes on at
        // 1.
        for (std::int32_t index = creature.GetEffectCount(); index-- > 0;) {
            if (index >= creature.GetEffectCount()) {
                continue;
            }
            CGameEffectData* const other = creature.GetEffect(index);
            // The impairment has the same id as its companions, so it must be excluded by name. It
            // has to survive here because ReapplySightImpairments later uses it to bring the
            // companions back.
            if (other->id == id && other->type <= Handler::kTypePercentage && !IsLesserImpairment(*other)) {
                creature.RemoveEffect(other);
            }
        }
    }
}

// Tells an impairment at work from a dormant one. ApplySightImpairment leaves a lesser impairment
// without companions on a creature that sees through it, and such an effect shares its id with
// nothing up to the percentage type. The effect itself is left out by address, as its own id would
// match.
bool SharesIdWithCompanion(const CQVSObject& object, const CGameEffectData& effect)
{
    for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
        const CGameEffectData& other = *object.GetEffect(index);
        if (&other != &effect && other.id == effect.id && other.type <= Handler::kTypePercentage) {
            return true;
        }
    }
    return false;
}

// Every sight impairment goes and comes back as a full copy with its id,
// applied afresh so that it takes the companions the vision now allows.
void ReapplySightImpairments(CQVSCreature& creature)
{
    for (CGameEffectData* const impairment : EffectsOfType(creature, Handler::kTypeSightImpairment)) {
        // The copy is taken before the removal, since the original must not be read afterwards. It
        // stays owned here until release() hands it to ApplyGameEffect; when the removal did not
        // shorten the list, the copy is simply freed.
        auto copy = std::make_unique<CGameEffectData>(0);
        copy->CopyFrom(impairment, false);
        const std::int32_t before = creature.GetEffectCount();
        creature.RemoveEffect(impairment);
        // One already on its way out is not brought back.
        if (creature.GetEffectCount() < before) {
            creature.ApplyGameEffect(copy.release(), 0, 0);
        }
    }
}

} // namespace

void CQVSEffectListHandler::RegisterConcealmentEffects()
{
    SetHandlers(kTypeConcealment, &CQVSEffectListHandler::ApplyConcealment,
                &CQVSEffectListHandler::RemoveConcealment);
    SetHandlers(kTypeSanctuary, &CQVSEffectListHandler::ApplySanctuary, &CQVSEffectListHandler::RemoveSanctuary);
    // One pair of handlers serves the three vision types; ApplyVision and RemoveVision tell them
    // apart by effect->type.
    for (const std::uint16_t type : {kTypeSeeConcealed, kTypeTrueSeeing, kTypeSeeAll}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyVision, &CQVSEffectListHandler::RemoveVision);
    }
    SetHandlers(kTypeSightImpairment, &CQVSEffectListHandler::ApplySightImpairment,
                &CQVSEffectListHandler::RemoveSightImpairment);
    // ApplyObscured changes no field of the creature directly and works through companions alone,
    // so it has no remove handler of its own to undo anything.
    SetHandlers(kTypeObscured, &CQVSEffectListHandler::ApplyObscured, &CQVSEffectListHandler::RemoveTakenOut);
    for (const std::uint16_t type : {kTypePercentage, kTypeSecondPercentage}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyPercentage, &CQVSEffectListHandler::RemoveTakenOut);
    }
}

// The list is touched on loading only; with loading at 0 this handler adds nothing to it.
// RemoveConcealment, in contrast, may take the creature off the list however the effect came to
// be.
std::int32_t CQVSEffectListHandler::ApplyConcealment(CQVSObject* object, CGameEffectData*, std::int32_t loading)
{
    // A loaded concealment puts its creature back on the list it was on.
    CQVSCreature* const creature = CreatureOf(object);
    if (creature != nullptr && loading != 0) {
        AddToHiddenCreatures(*creature);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveConcealment(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        LeaveHiddenCreaturesUnlessStillHidden(*creature, *effect);
    }
    return 1;
}

// Every creature of the area that has a perception entry for this one rolls a will save. Success
// marks the entry as seen through; failure drops the watcher's targeting of the creature and marks
// the entry as lost. RemoveSanctuary later reads these two states to know what to undo for whom.
std::int32_t CQVSEffectListHandler::ApplySanctuary(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (area == nullptr) {
        return 0;
    }
    // Only the low byte of the stored difficulty counts: 20 stays 20, while 300 becomes 44.
    const auto dc = static_cast<std::uint16_t>(effect->GetInt(4) & 0xFF);
    ForEachWatcher(*creature, *area, [&](CQVSCreature& watcher, CQVSPerceptionEntry&) {
        const bool saved = watcher.MakeSavingThrow(kWillSave, dc, 0, creature->GetId(), 0) != 0;
        if (!saved) {
            creature->ClearTargetingBy(watcher);
        }
        // The save may have changed the watcher's list: find the entry again.
        if (CQVSPerceptionEntry* const entry = watcher.FindPerceptionEntry(creature->GetId())) {
            entry->SetSanctuaryState(saved ? CQVSPerceptionEntry::kSanctuarySeenThrough
                                           : CQVSPerceptionEntry::kSanctuaryLost);
        }
    });
    AddToHiddenCreatures(*creature);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveSanctuary(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (area == nullptr) {
        return 1;
    }
    // Ids are kept, not watchers or entries, because the entries of these watchers are dropped
    // only after the walk. Removing them inside the visit would pull the entry away from under the
    // code that is using it.
    std::vector<ObjectId> heldBack;
    ForEachWatcher(*creature, *area, [&](CQVSCreature& watcher, CQVSPerceptionEntry& entry) {
        const std::int32_t state = entry.GetSanctuaryState();
        if (state == CQVSPerceptionEntry::kSanctuarySeenThrough) {
            entry.SetSanctuaryState(CQVSPerceptionEntry::kSanctuaryNone);
        } else if (state == CQVSPerceptionEntry::kSanctuaryLost) {
            heldBack.push_back(watcher.GetId());
        }
    });
    LeaveHiddenCreaturesUnlessStillHidden(*creature, *effect);
    // While another sanctuary remains, the watchers held back keep their lost entries, so they do
    // not notice the creature just because one of two sanctuaries ended.
    if (HasOtherOfType(*creature, kTypeSanctuary, effect)) {
        return 1;
    }
    // The watchers the sanctuary held back perceive the creature afresh.
    for (const ObjectId id : heldBack) {
        if (CQVSCreature* const watcher = FindServerCreature(id)) {
            watcher->RemovePerceptionEntries(creature->GetId());
        }
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyVision(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    if (effect->type == kTypeTrueSeeing) {
        ApplyCompanion(*creature, *effect, kTypeVisualPlaceholder, {{0, kTrueSeeingPlaceholder}}, loading);
    }
    // The bit is set before the impairments are dealt with, so an impairment applied from here on
    // already finds the creature seeing through it.
    SetVisionBit(*creature, VisionBitOf(effect->type), true);
    if (effect->type == kTypeSeeConcealed) {
        return 0;
    }
    // True seeing leaves a lesser impairment without its companions; seeing
    // all takes away the impairment itself where it has companions.
    if (effect->type == kTypeTrueSeeing) {
        StripLesserImpairmentCompanions(*creature);
        return 0;
    }
    for (CGameEffectData* const impairment : EffectsOfType(*creature, kTypeSightImpairment)) {
        // Only a lesser impairment with companions is removed. One that was stripped by true
        // seeing, or applied while the creature saw through it, has none and stays on the
        // creature. The blinded kind is not affected by any vision effect.
        if (IsLesserImpairment(*impairment) && SharesIdWithCompanion(*creature, *impairment)) {
            creature->RemoveEffect(impairment);
        }
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveVision(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // The bit is worked out anew instead of just cleared, so with two true seeing effects the
    // first to go leaves it set. This must come before the impairments are reapplied, because
    // ApplySightImpairment reads the flags to decide on the companions.
    SetVisionBit(*creature, VisionBitOf(effect->type), HasOtherOfType(*creature, effect->type, effect));
    // Seeing the concealed has no say in whether an impairment gets companions, so its end needs
    // no reapplying.
    if (effect->type != kTypeSeeConcealed) {
        ReapplySightImpairments(*creature);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplySightImpairment(CQVSObject* object, CGameEffectData* effect,
                                                         std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    const std::int32_t kind = effect->GetInt(0);
    // The kind is later written into the vision flags as a bit, so any value but 8 and 16 is
    // refused here; a kind of 2 would otherwise grant true seeing.
    if (kind != kImpairedKind && kind != kBlindedKind) {
        return 1;
    }
    if (kind == kBlindedKind && RefusedByImmunity(*creature, kImmunityBlindness, kFeedbackBlindnessImmune, *effect)) {
        return 1;
    }
    if (IsInvulnerable(*creature)) {
        return 1;
    }
    const bool seesThrough = (creature->visionFlags & (kVisionTrueSeeing | kVisionSeeAll)) != 0;
    // Returning 0 and not 1 keeps the impairment on the creature, dormant. With flags 0x2 and kind
    // 8 nothing is added now; when the true seeing goes, RemoveVision clears the bit and reapplies
    // the effect, which then gets its companions and sets 0x8.
    if (kind == kImpairedKind && seesThrough) {
        return 0;
    }
    ApplyCompanion(*creature, *effect, kTypePercentage,
                   {{0, kImpairmentMissChance}, {1, kind == kImpairedKind ? 1 : 0}}, loading);
    ApplyCompanion(*creature, *effect, kTypeVisualPlaceholder, {{0, kImpairmentPlaceholder}}, loading);
    ApplyCompanion(*creature, *effect, kTypeVisualEffect, {{0, kImpairmentVisual}}, loading);
    creature->visionFlags = static_cast<std::uint8_t>(creature->visionFlags | kind);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveSightImpairment(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // Clears the departing kind, then sets the kinds of the impairments that remain. With flags
    // 0x12 and two blinded effects, one going gives 0x02, and the other restores 0x12. Masking
    // both sides leaves the vision bits as they were.
    auto flags = static_cast<std::uint8_t>(creature->visionFlags & ~(effect->GetInt(0) & kImpairmentBits));
    ForEachOfType(*creature, kTypeSightImpairment, effect, [&flags](const CGameEffectData& other) {
        flags = static_cast<std::uint8_t>(flags | (other.GetInt(0) & kImpairmentBits));
        return true;
    });
    creature->visionFlags = flags;
    return 1;
}

// The impairment made here is itself an effect with a handler, so it goes through
// ApplySightImpairment and can be refused, lie dormant or bring companions of its own.
std::int32_t CQVSEffectListHandler::ApplyObscured(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature != nullptr) {
        ApplyCompanion(*creature, *effect, kTypeConcealment, {{0, kObscuredConcealment}, {1, AnyRace()}}, loading);
        ApplyCompanion(*creature, *effect, kTypeSightImpairment, {{0, kImpairedKind}}, loading);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyPercentage(CQVSObject*, CGameEffectData* effect, std::int32_t)
{
    const std::int32_t percentage = effect->GetInt(0);
    // Both bounds are allowed: 1 and 100 pass, 0 and 101 are refused with 1. The miss chance of 50
    // that a sight impairment brings passes this same test.
    return percentage < kSmallestPercentage || percentage > kLargestPercentage ? 1 : 0;
}
