// Small pieces the strike code shares: a new effect of a type with its
// first integers, made by a creator, a feedback record naming a message for
// an object, and the classes of attack results.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "server/combat/CQVSAttackRecord.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CGameEffectData.h"

namespace CombatEffects {

// Duration types of an effect.
inline constexpr std::int32_t kInstant = 0;
inline constexpr std::int32_t kTemporary = 1;
inline constexpr std::int32_t kPermanent = 2;
// The type of a visual effect, whose integer 0 names the visual.
inline constexpr std::uint16_t kTypeVisual = 30;
inline constexpr std::uint16_t kTypeLink = 40;
inline constexpr std::uint16_t kTypeDeath = 19;
inline constexpr std::uint16_t kTypeDamage = 38;

inline std::unique_ptr<CGameEffectData> Make(std::uint16_t type, ObjectId creator,
                                             std::initializer_list<std::int32_t> ints,
                                             std::int32_t durationType = kInstant, float seconds = 0.0f)
{
    auto effect = std::make_unique<CGameEffectData>(1);
    effect->type = type;
    effect->creatorId = creator;
    effect->SetDurationType(durationType);
    effect->duration = seconds;
    std::int32_t index = 0;
    for (const std::int32_t value : ints) {
        effect->SetInt(index++, value);
    }
    return effect;
}

// A hit is any of results 1 to 3, a deflection any of 8 to 10.
inline bool IsHit(std::int32_t result)
{
    return result >= kAttackHit && result <= kAttackAutomaticHit;
}

inline bool IsDeflected(std::int32_t result)
{
    return result >= kAttackDeflected && result <= kAttackDeflectedByShield;
}

// A feedback record of the kind: object 0 the subject, integer 0 the
// message.
inline std::unique_ptr<CQVMessageData> Feedback(std::uint8_t kind, ObjectId subject, std::int32_t message)
{
    auto data = std::make_unique<CQVMessageData>();
    data->type = kind;
    data->SetObjectId(0, subject);
    data->SetInt(0, message);
    return data;
}

} // namespace CombatEffects
