// Small helpers the effect handler families share: finding the creature an
// effect acts on or comes from, making companion and follow-up effects,
// refusing an effect by immunity with its feedback, and walking an object's
// effects of one type.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

namespace EffectSupport {

inline CQVSCreature* CreatureOf(CQVSObject* object)
{
    return object != nullptr ? object->AsServerCreature() : nullptr;
}

// The creature the effect's creator names; null for any other creator.
inline CQVSCreature* CreatorCreature(const CGameEffectData& effect)
{
    return FindServerCreature(effect.creatorId);
}

inline bool IsInvulnerable(const CQVSObject& object)
{
    return object.plot != 0;
}

// A new exposed effect with its own id.
inline CGameEffectData* NewEffect(std::uint16_t type, std::int32_t durationType, ObjectId creator)
{
    auto* effect = new CGameEffectData(1);
    effect->type = type;
    effect->SetDurationType(durationType);
    effect->SetCreator(creator);
    return effect;
}

// A companion of the parent: its id, duration, expiry, creator and spell.
inline CGameEffectData* NewCompanion(const CGameEffectData& parent, std::uint16_t type)
{
    auto* companion = new CGameEffectData(&parent);
    companion->type = type;
    return companion;
}

// Applies a companion of the parent with the integers given as (index,
// value) pairs, with the loading flag.
inline void ApplyCompanion(CQVSObject& object, const CGameEffectData& parent, std::uint16_t type,
                           std::initializer_list<std::pair<std::int32_t, std::int32_t>> ints,
                           std::int32_t loading = 0)
{
    CGameEffectData* const companion = NewCompanion(parent, type);
    for (const auto& [index, value] : ints) {
        companion->SetInt(index, value);
    }
    object.ApplyGameEffect(companion, loading, 0);
}

// The number of racial types: a versus-race parameter holding it applies
// against every race.
inline std::int32_t AnyRace()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetRacialTypeCount() : 0;
}

// The feedback with object 0 = the creature to the creature, and a copy to
// the creator when that is another creature.
inline void SendFeedbackWithCopy(CQVSCreature& creature, std::int32_t feedback, const CGameEffectData& effect,
                                 std::unique_ptr<CQVMessageData> data = nullptr)
{
    if (data == nullptr) {
        data = std::make_unique<CQVMessageData>();
    }
    data->SetObjectId(0, creature.GetId());
    CQVSCreature* const creator = CreatorCreature(effect);
    if (creator != nullptr && creator != &creature) {
        auto copy = std::make_unique<CQVMessageData>();
        data->CopyTo(copy.get());
        creator->NotifyFeedback(feedback, std::move(copy));
    }
    creature.NotifyFeedback(feedback, std::move(data));
}

// Whether the creature is immune to the kind versus the effect's creator;
// a refusal sends the feedback (none when it is negative).
inline bool RefusedByImmunity(CQVSCreature& creature, std::int32_t kind, std::int32_t feedback,
                              const CGameEffectData& effect)
{
    if (!creature.GetStatistics().IsImmuneTo(kind, CreatorCreature(effect))) {
        return false;
    }
    if (feedback >= 0) {
        SendFeedbackWithCopy(creature, feedback, effect);
    }
    return true;
}

// Calls visit on each effect of the type in list order but the given one;
// visit returns false to stop.
template <typename Visit>
void ForEachOfType(const CQVSObject& object, std::uint16_t type, const CGameEffectData* except, Visit visit)
{
    for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
        CGameEffectData* const other = object.GetEffect(index);
        if (other->type > type) {
            return;
        }
        if (other->type == type && other != except && !visit(*other)) {
            return;
        }
    }
}

inline bool HasOtherOfType(const CQVSObject& object, std::uint16_t type, const CGameEffectData* except)
{
    bool found = false;
    ForEachOfType(object, type, except, [&](const CGameEffectData&) {
        found = true;
        return false;
    });
    return found;
}

// The id of the first effect of the type that passes the test; 0 for none.
template <typename Test>
std::uint64_t FindIdOfType(const CQVSObject& object, std::uint16_t type, Test test)
{
    std::uint64_t id = 0;
    ForEachOfType(object, type, nullptr, [&](const CGameEffectData& other) {
        if (test(other)) {
            id = other.id;
            return false;
        }
        return true;
    });
    return id;
}

// Removes, by id, every effect of the type that passes the test, walking
// the list afresh after each removal since removals change it.
template <typename Test>
void RemoveAllOfType(CQVSObject& object, std::uint16_t type, Test test)
{
    constexpr std::int32_t kMaxRemovals = 1000;
    for (std::int32_t removal = 0; removal < kMaxRemovals; ++removal) {
        const std::uint64_t id = FindIdOfType(object, type, test);
        if (id == 0 || !object.RemoveGameEffectById(id)) {
            return;
        }
    }
}

} // namespace EffectSupport
