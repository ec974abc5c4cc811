// Immunities to kinds of effects, the immunity test of a whole effect, and
// the class part of the saving throws.
#include "server/rules/CQVSCreatureStatistics.h"

#include <memory>
#include <utility>

#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Answers whether a creature is immune to a kind of effect, decides whether a whole effect is
// blocked, and adds up the class saves. CheckEffectImmunity turns an effect's type into a
// "GameEffects" row through GetImmunityRow and asks IsImmuneTo about each kind that row marks. The
// first match is reported by SendImmunityFeedback and ends the test; otherwise the linked effects
// are tested the same way. The saves are a separate path: three getters hand a CQVClass method to
// ClassSave, which starts from SaveFeatBonus.
constexpr std::uint16_t kTypeImmunity = 22;
constexpr std::uint16_t kTypeCondition = 8;
constexpr std::uint16_t kTypeVisualEffect = 30;
constexpr std::uint16_t kTypeLink = 40;
// Immunity kinds 0 to 32 have columns 1 to 33 of "GameEffects".
constexpr std::int32_t kImmunityKinds = 33;
// An immunity effect that stores kind 0 matches whatever kind is asked for, not only kind 0.
constexpr std::int32_t kEveryKind = 0;
constexpr std::int32_t kEveryAlignment = 0;

// The save feats: the best one held counts.
struct SaveFeat {
    std::uint16_t feat;
    std::int32_t bonus;
};
// SaveFeatBonus stops at the first feat held, so the largest bonus must stay in front. Holding 22
// and 13 gives 3, not 4.
constexpr SaveFeat kSaveFeats[] = {{22, 3}, {21, 2}, {13, 1}};

// The "GameEffects" row of a condition kind (1 to 8).
constexpr std::int32_t kConditionRows[] = {22, 24, 21, 19, 18, 23, 15, 13};

struct TypeRow {
    std::int32_t type;
    std::int32_t row;
};
// A type without an entry gets row 0, which CheckEffectImmunity takes as "nothing can block this
// effect itself".
constexpr TypeRow kTypeRows[] = {
    {11, 4}, {14, 5},  {17, 6},  {18, 1},  {19, 20}, {27, 9},  {29, 8},  {34, 10}, {35, 2},
    {37, 3}, {49, 7},  {56, 11}, {93, 12}, {94, 13}, {95, 14}, {97, 15}, {99, 16}, {100, 17},
};

struct KindFeedback {
    std::int32_t kind;
    std::int32_t feedback;
};
// A kind without an entry, such as 5, still blocks the effect, but no message is sent for it.
constexpr KindFeedback kImmunityFeedback[] = {
    {1, 132},  {2, 133},  {3, 125},  {4, 128},  {6, 130},  {7, 139},  {8, 140},
    {9, 146},  {10, 144}, {11, 145}, {12, 138}, {13, 135}, {16, 137}, {17, 141},
    {18, 136}, {28, 129}, {29, 131}, {31, 126}, {32, 127},
};

std::int32_t FeedbackOfKind(std::int32_t kind)
{
    for (const KindFeedback& entry : kImmunityFeedback) {
        if (entry.kind == kind) {
            return entry.feedback;
        }
    }
    return -1;
}

} // namespace

bool CQVSCreatureStatistics::IsImmuneTo(std::int32_t kind, const CQVSCreature* versus) const
{
    if (Creature == nullptr) {
        return false;
    }
    const CQVRules* rules = GetRules();
    // The number of racial types doubles as the race value that stands for every race in an
    // immunity effect.
    const std::int32_t anyRace = rules != nullptr ? rules->GetRacialTypeCount() : 0;
    // Without a versus object only immunities against every race and group
    // count.
    std::int32_t race = anyRace;
    std::int32_t group = -1;
    if (versus != nullptr) {
        race = versus->GetStatistics().Race;
        group = versus->GetStatistics().GetAlignmentGroup();
    }
    // The early exit relies on the effect list being ordered by type: a type 22 effect behind a
    // higher type would not be found.
    for (std::int32_t index = GetEffectListStart(kTypeImmunity); index < Creature->GetEffectCount(); ++index) {
        const CGameEffectData& effect = *Creature->GetEffect(index);
        if (effect.type > kTypeImmunity) {
            break;
        }
        if (effect.type != kTypeImmunity) {
            continue;
        }
        const std::int32_t effectKind = effect.GetInt(0);
        const std::int32_t effectRace = effect.GetInt(1);
        const std::int32_t effectGroup = effect.GetInt(2);
        // All three parts must match. An effect with kind 5, every race and group 2 stops kind 5
        // from a creature of group 2, but does not count when versus is null, because the group is
        // then -1.
        if ((effectKind == kind || effectKind == kEveryKind) && (effectRace == race || effectRace == anyRace) &&
            (effectGroup == kEveryAlignment || effectGroup == group)) {
            return true;
        }
    }
    return false;
}

std::int32_t CQVSCreatureStatistics::GetImmunityRow(std::int32_t effectType, std::int32_t parameter)
{
    if (effectType == kTypeCondition) {
        // Condition kinds count from 1 and the array from 0: kind 3 reads index 2 and gives row
        // 21, while 0 or 9 gives row 0.
        const bool known = parameter >= 1 && parameter <= static_cast<std::int32_t>(std::size(kConditionRows));
        return known ? kConditionRows[parameter - 1] : 0;
    }
    for (const TypeRow& entry : kTypeRows) {
        if (entry.type == effectType) {
            return entry.row;
        }
    }
    return 0;
}

bool CQVSCreatureStatistics::CheckEffectImmunity(CGameEffectData* effect) const
{
    if (effect == nullptr) {
        return false;
    }
    // Links and visual effects are not tested themselves, but what is linked to them still is,
    // further down.
    if (effect->type != kTypeLink && effect->type != kTypeVisualEffect) {
        const std::int32_t row = GetImmunityRow(effect->type, effect->GetInt(0));
        const C2DA* table = GetRulesTable(CQVRulesTableSet::GameEffects);
        for (std::int32_t kind = 0; row != 0 && table != nullptr && kind < kImmunityKinds; ++kind) {
            std::int32_t blocks = 0;
            // The table is read first, so the effect list is searched only for kinds that the row
            // marks with a nonzero cell.
            if (!table->GetIntAt(row, kind + 1, blocks) || blocks == 0 || !IsImmuneTo(kind, nullptr)) {
                continue;
            }
            SendImmunityFeedback(*effect, kind);
            return true;
        }
    }
    // One blocked part blocks the whole effect, at whatever depth it hangs. A null link ends the
    // recursion with false.
    for (std::int32_t which = 0; which < 2; ++which) {
        if (CheckEffectImmunity(effect->GetLinkedEffect(which))) {
            return true;
        }
    }
    return false;
}

void CQVSCreatureStatistics::SendImmunityFeedback(const CGameEffectData& effect, std::int32_t kind) const
{
    const std::int32_t feedback = FeedbackOfKind(kind);
    if (feedback < 0 || Creature == nullptr) {
        return;
    }
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, Creature->GetId());
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const creator = server != nullptr ? server->FindCreature(effect.creatorId) : nullptr;
    if (creator != nullptr) {
        // The creator gets its own copy, which must be made before the original is moved into the
        // creature's notification.
        auto copy = std::make_unique<CQVMessageData>();
        data->CopyTo(copy.get());
        creator->NotifyFeedback(feedback, std::move(copy));
    }
    Creature->NotifyFeedback(feedback, std::move(data));
}

std::int32_t CQVSCreatureStatistics::SaveFeatBonus() const
{
    for (const SaveFeat& entry : kSaveFeats) {
        if (HasFeat(entry.feat)) {
            return entry.bonus;
        }
    }
    return 0;
}

// Adds the save of each class at that class's own level, while the feat bonus counts once and not
// per class. With feat 21 and class saves of 4 and 2 the result is 8. Without rules only the feat
// bonus remains.
std::int8_t CQVSCreatureStatistics::ClassSave(std::uint8_t (CQVClass::*save)(int) const) const
{
    const CQVRules* rules = GetRules();
    std::int32_t total = SaveFeatBonus();
    for (std::int32_t slot = 0; rules != nullptr && slot < ClassCount && slot < kClassSlots; ++slot) {
        const CQVSClassSlot& used = Classes[static_cast<std::size_t>(slot)];
        if (const CQVClass* entry = rules->GetClass(used.ClassId)) {
            total += (entry->*save)(used.ClassLevel);
        }
    }
    return static_cast<std::int8_t>(total);
}

std::int8_t CQVSCreatureStatistics::GetClassFortitudeSave() const
{
    return ClassSave(&CQVClass::GetFortitudeSave);
}

std::int8_t CQVSCreatureStatistics::GetClassWillSave() const
{
    return ClassSave(&CQVClass::GetWillSave);
}

std::int8_t CQVSCreatureStatistics::GetClassReflexSave() const
{
    return ClassSave(&CQVClass::GetReflexSave);
}
