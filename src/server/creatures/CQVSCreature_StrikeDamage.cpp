// The damage of a strike that hits, rolled into the current attack record's
// damage list; the killing-blow and coup-de-grace tests; the damage shields
// that strike back at an attacker; and the builders of linked effects the
// on-hit properties use.
#include <algorithm>

#include "resources/C2DA.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CombatEffects.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/Log_Base2.h"

namespace {

using CombatEffects::Make;

constexpr std::uint8_t kCueCriticalHit = 17;
constexpr std::int32_t kFeedbackWeaponUseless = 117;
constexpr std::uint8_t kFeedbackKindAttacker = 3;
constexpr float kCoupDeGraceRangeSquared = 100.0f;
constexpr std::uint16_t kEffectDamageShield = 61;
// Shield dice rows up to this one are fixed amounts.
constexpr std::int32_t kFixedShieldRows = 5;
constexpr std::int32_t kShieldReactionMs = 1000;
// The damage effect's integers: the untyped amount, the reaction delay and
// the flag that keeps the damage from waking the victim's own shields.
constexpr std::int32_t kDamageBaseSlot = 14;
constexpr std::int32_t kDamageReactionSlot = 16;
constexpr std::int32_t kDamageNoShieldsSlot = 20;
constexpr std::int32_t kShieldIntCount = 21;

bool IsPlot(const CQVSObject* object)
{
    return object != nullptr && object->plot != 0;
}

} // namespace

void CQVSCreature::RollStrikeDamage(CQVSObject* target, std::int32_t scripted, std::int32_t scriptedDamage)
{
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    const CServerClientLink* const link = GetServerClientLink();
    const bool talking = link != nullptr && link->IsConversationPending() && IsPlayerControlled();
    if (!talking && !IsPlot(target) && scripted == 0) {
        const std::int32_t damage =
            GetStatistics().GetDamageRoll(target, round.offHandStrike, record.attackResult == kAttackCritical ? 1 : 0,
                                          record.sneakAttack, 0, 1);
        record.AddBaseDamage(damage);
        if (CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr) {
            ApplyOnHitProperties(*victim);
        }
        AddDamageHitVisuals(target);
        if (record.attackResult == kAttackCritical) {
            PlaySoundCueNearby(kCueCriticalHit);
        }
        return;
    }
    const std::int32_t amount = scripted != 0 ? scriptedDamage : 0;
    record.AddBaseDamage(amount);
    const CQVSItem* const weapon = round.GetAttackWeapon(0);
    record.SetDamageOfType(weapon != nullptr ? GetCurrentWeaponDamageFlags() : 1u, amount);
}

void CQVSCreature::CheckMeleeKillingBlow(CQVSObject* target)
{
    if (target == nullptr) {
        return;
    }
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    if (record.GetTotalDamage() >= target->GetHitPointsLeft(0)) {
        record.killingBlow = 1;
    }
    if (target->AsServerCreature() != nullptr && record.coupDeGrace != 0) {
        record.effectsOnTarget.push_back(Make(CombatEffects::kTypeDeath, GetId(), {0, 1}));
    }
}

void CQVSCreature::CheckRangedKillingBlow(CQVSObject* target)
{
    if (target == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    const std::int32_t total = record.GetTotalDamage();
    if (target->AsServerCreature() != nullptr) {
        if (total >= target->GetHitPointsLeft(0) || record.coupDeGrace != 0) {
            record.killingBlow = 1;
        }
        const Vector between = target->GetPosition() - GetPosition();
        if (record.coupDeGrace != 0 &&
            between.x * between.x + between.y * between.y + between.z * between.z <= kCoupDeGraceRangeSquared) {
            record.effectsOnTarget.push_back(Make(CombatEffects::kTypeDeath, GetId(), {0, 1}));
        }
    } else if (total >= target->GetHitPointsLeft(0)) {
        record.killingBlow = 1;
    }
    if (total > 0 || round.weaponSucks != 0) {
        return;
    }
    bool useless = IsPlot(target);
    if (!useless) {
        // The largest roll the weapon could make, tried without keeping its
        // figures in the record.
        const DamageList kept = record.damage;
        const CQVSStrikeDetails keptDetails = record.strikeDetails;
        const std::int32_t most = GetStatistics().GetDamageRoll(target, round.offHandStrike, 0, 0, 1, 0);
        record.damage = kept;
        record.strikeDetails = keptDetails;
        useless = most + GetEffectDamageBonus(target) <= 0;
    }
    if (useless) {
        record.pendingMessages.push_back(CombatEffects::Feedback(kFeedbackKindAttacker, target->GetId(),
                                                                 kFeedbackWeaponUseless));
        round.weaponSucks = 1;
    }
}

std::int32_t CQVSCreature::GetEffectDamageBonus(CQVSObject* target)
{
    if (target == nullptr || IsPlot(target)) {
        return 0;
    }
    return SumEffectBonuses(kBonusDamage, target, nullptr, 0, 0, 0, 0, 0xFF, 0xFF, 0);
}

void CQVSCreature::ApplyDamageShields(CQVSCreature* attacker)
{
    if (attacker == nullptr) {
        return;
    }
    const C2DA* const costs = GetRulesTable(CQVRulesTableSet::IPRP_DAMAGECOST);
    // The effects they make go to the attacker and may change this list:
    // gather the shields first.
    struct Shield {
        std::int32_t amount;
        std::int32_t row;
        std::int32_t flag;
    };
    std::vector<Shield> shields;
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        const CGameEffectData* const effect = GetEffect(index);
        if (effect->type == kEffectDamageShield) {
            shields.push_back({effect->GetInt(0), effect->GetInt(1), effect->GetInt(2)});
        }
    }
    for (const Shield& shield : shields) {
        std::int32_t dice = shield.row;
        if (shield.row > kFixedShieldRows) {
            std::int32_t count = 0;
            std::int32_t sides = 0;
            if (costs != nullptr) {
                costs->GetInt(shield.row, CExoText("NumDice"), count);
                costs->GetInt(shield.row, CExoText("Die"), sides);
            }
            dice = count > 0 && sides > 0 ? CQVRules::RollDice(static_cast<std::uint32_t>(std::min(count, 100)), sides)
                                          : 0;
        }
        // A flag outside the damage types (0 among them) names no entry:
        // that shield strikes as physical damage (flag 8), as other bad
        // flags do.
        std::int32_t bucket = Log_Base2(shield.flag);
        if (bucket < 0 || bucket >= kDamageBaseSlot) {
            bucket = 3;
        }
        auto damage = Make(CombatEffects::kTypeDamage, GetId(), {});
        damage->SetIntCount(kShieldIntCount);
        for (std::int32_t entry = 0; entry <= kDamageBaseSlot; ++entry) {
            damage->SetInt(entry, -1);
        }
        damage->SetInt(bucket, std::clamp(shield.amount + dice, 0, 0x7FFF));
        damage->SetInt(kDamageReactionSlot, kShieldReactionMs);
        // The blow back does not wake the attacker's own shields: two
        // shielded creatures would strike each other without end.
        damage->SetInt(kDamageNoShieldsSlot, 1);
        attacker->ApplyGameEffect(damage.release(), 0, 0);
        attacker->ApplyGameEffect(Make(CombatEffects::kTypeVisual, GetId(), {0}).release(), 0, 0);
    }
}

CGameEffectData* CQVSCreature::MakeLinkedEffectPair(std::uint16_t typeA, std::int32_t intA, std::uint16_t typeB,
                                                    std::int32_t intB)
{
    return LinkEffect(Make(typeA, GetId(), {intA}).release(), typeB, intB);
}

CGameEffectData* CQVSCreature::LinkEffect(CGameEffectData* effect, std::uint16_t typeB, std::int32_t intB)
{
    auto link = Make(CombatEffects::kTypeLink, GetId(), {});
    link->SetLinkedEffects(effect, Make(typeB, GetId(), {intB}).release());
    return link.release();
}
