// Effect bonus totals: what a creature's applied attack, damage, saving
// throw, ability and skill effects add up to in one situation. Effects that
// do not apply are passed over (another attack kind, another race or
// alignment of the opponent, another ability, skill or save); effects of one
// spell or one item keep only the strongest, effects of no source add up,
// and each side is capped. Every derived figure of the statistics reads its
// effect bonus here, on demand.
#include <algorithm>
#include <array>
#include <cstdint>

#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/Log_Base2.h"

namespace {

// The effect types and caps of each bonus kind.
struct BonusKindRule {
    std::uint16_t increaseType;
    std::uint16_t decreaseType;
    std::int32_t increaseCap;
    std::int32_t decreaseCap;
};

constexpr BonusKindRule kBonusKindRules[] = {
    {10, 11, 20, 20}, // attack
    {13, 14, 36, 36}, // damage
    {26, 27, 20, 20}, // saving throw
    {36, 37, 20, 30}, // ability
    {55, 56, 30, 30}, // skill
};

constexpr std::uint16_t kArmorClassIncrease = 48;
constexpr std::uint16_t kArmorClassDecrease = 49;

// Attack kinds of attack records and of attack and damage effects.
constexpr std::int32_t kAttackKindAny = 0;
constexpr std::int32_t kAttackOnHand = 1;
constexpr std::int32_t kAttackOffHand = 2;
constexpr std::int32_t kAttackCreatureWeapon = 3;
constexpr std::int32_t kAttackExtraWithWeapon = 6;
constexpr std::int32_t kAttackUnarmed = 7;
constexpr std::int32_t kAttackExtraUnarmed = 8;

// Alignment group 0 and the skill 255 stand for any.
constexpr std::int32_t kAnyAlignment = 0;
constexpr std::int32_t kAnySkill = 255;
constexpr std::int32_t kAnySave = 0;

// Damage bonus amounts from this up are rows of "IPRP_DAMAGECOST".
constexpr std::int32_t kFirstDamageCostRow = 6;
// The physical damage types (the first three buckets); elemental-only
// totals leave them out.
constexpr std::int32_t kPhysicalDamageFlags = 0x7;
constexpr std::int32_t kFirstElementalBucket = 3;

using BonusTable = CQVSCreature::EffectBonusTable;

// The opponent's race and alignment group; -1 without an opponent creature,
// so that only effects for any race and alignment pass.
struct Opponent {
    std::int32_t race = -1;
    std::int32_t alignmentGroup = -1;
    std::int32_t racialTypeCount = 0;
};

Opponent DescribeOpponent(CQVSObject* versus)
{
    Opponent opponent;
    const CQVRules* const rules = GetRules();
    opponent.racialTypeCount = rules != nullptr ? rules->GetRacialTypeCount() : 0;
    CQVSCreature* const creature = versus != nullptr ? versus->AsServerCreature() : nullptr;
    if (creature != nullptr) {
        opponent.race = creature->GetStatistics().Race;
        opponent.alignmentGroup = creature->GetStatistics().GetAlignmentGroup();
    }
    return opponent;
}

bool RacePasses(std::int32_t effectRace, const Opponent& opponent)
{
    return effectRace == opponent.race || effectRace == opponent.racialTypeCount;
}

bool AlignmentPasses(std::int32_t effectGroup, const Opponent& opponent)
{
    return effectGroup == kAnyAlignment || effectGroup == opponent.alignmentGroup;
}

// Extra attacks with a weapon take the bonuses of on-hand and creature
// weapons; extra unarmed attacks those of unarmed strikes.
bool IsExtraAttackOf(std::int32_t effectKind, std::int32_t attackKind)
{
    return (attackKind == kAttackExtraWithWeapon &&
            (effectKind == kAttackOnHand || effectKind == kAttackCreatureWeapon)) ||
           (attackKind == kAttackExtraUnarmed && effectKind == kAttackUnarmed);
}

bool AttackKindPasses(std::int32_t effectKind, std::int32_t attackKind)
{
    return effectKind == kAttackKindAny || effectKind == attackKind || IsExtraAttackOf(effectKind, attackKind);
}

void StoreInFreeEntry(BonusTable& table, std::int32_t amount, std::int32_t spellId, ObjectId itemId,
                      std::int32_t damageFlag)
{
    for (int entry = 0; entry < BonusTable::kEntryCount; ++entry) {
        if (table.value[entry] == BonusTable::kFree) {
            table.value[entry] = amount;
            table.spellId[entry] = spellId;
            table.itemId[entry] = itemId;
            table.damageFlag[entry] = damageFlag;
            return;
        }
    }
    // Every entry in use: the effect is dropped.
}

// Effect amounts come from saves and scripts as any int: totals are taken in
// 64 bits and held to an int's range.
std::int32_t HeldToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// How an amount meets an entry of the same source.
enum class SameSource { KeepHighest, AddUp };

// The keep-highest entry: an amount from an item (itemId valid) meets the
// entries of that item, one from a spell (spellId not -1) those of that
// spell; an amount from neither takes a new entry, so such amounts add up.
void EnterBySource(BonusTable& table, std::int32_t amount, std::int32_t spellId, ObjectId itemId, SameSource rule)
{
    const bool byItem = itemId != kInvalidObjectId;
    if (!byItem && spellId == -1) {
        StoreInFreeEntry(table, amount, -1, kInvalidObjectId, 0);
        return;
    }
    bool matched = false;
    for (int entry = 0; entry < BonusTable::kEntryCount; ++entry) {
        const bool same = table.value[entry] != BonusTable::kFree &&
                          (byItem ? table.itemId[entry] == itemId : table.spellId[entry] == spellId);
        if (!same) {
            continue;
        }
        if (rule == SameSource::AddUp) {
            table.value[entry] = HeldToInt32(std::int64_t{table.value[entry]} + amount);
            return;
        }
        if (table.value[entry] < amount) {
            table.value[entry] = amount;
            return;
        }
        matched = true;
    }
    if (!matched) {
        StoreInFreeEntry(table, amount, byItem ? -1 : spellId, byItem ? itemId : kInvalidObjectId, 0);
    }
}

std::int64_t SumOfEntries(const BonusTable& table)
{
    std::int64_t sum = 0;
    for (const std::int32_t value : table.value) {
        if (value != BonusTable::kFree) {
            sum += value;
        }
    }
    return sum;
}

// The item that created an effect, which then is its source; invalid when
// no item did.
ObjectId CreatorItem(const CGameEffectData& effect)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->FindItem(effect.creatorId) != nullptr ? effect.creatorId : kInvalidObjectId;
}

// The rows of "IPRP_DAMAGECOST" that damage bonus amounts name, with the
// columns looked up once per total.
class DamageCostTable {
public:
    DamageCostTable()
    {
        m_table = GetRulesTable(CQVRulesTableSet::IPRP_DAMAGECOST);
        if (m_table != nullptr) {
            m_rank = m_table->FindColumn(CExoText("Rank"));
            m_numDice = m_table->FindColumn(CExoText("NumDice"));
            m_die = m_table->FindColumn(CExoText("Die"));
        }
    }

    // A missing row or column reads as the table's default.
    std::int32_t Rank(std::int32_t amount) const { return Cell(amount, m_rank); }
    std::int32_t NumDice(std::int32_t amount) const { return Cell(amount, m_numDice); }
    std::int32_t Die(std::int32_t amount) const { return Cell(amount, m_die); }

private:
    std::int32_t Cell(std::int32_t row, int column) const
    {
        std::int32_t value = 0;
        if (m_table != nullptr) {
            m_table->GetIntAt(row, column, value);
        }
        return value;
    }

    const C2DA* m_table = nullptr;
    int m_rank = -1;
    int m_numDice = -1;
    int m_die = -1;
};

// The state of one damage total: the attack being resolved and how its
// dice fall.
struct DamageRoll {
    CQVSCreature& creature;
    CQVSAttackRecord& record;
    const DamageCostTable& costs;
    std::int32_t maximise;
    std::int32_t offHand;
    std::int32_t* spread;

    bool IsCritical() const { return record.attackResult == kAttackCritical; }

    // How many times a critical hit counts a bonus; never negative.
    std::int32_t CriticalRolls() const
    {
        return std::max<std::int32_t>(creature.GetStatistics().GetCriticalMultiplier(offHand), 0);
    }

    // The dice of a row: their maximum when maximising (the spread then
    // records how far short they could fall), else rolled, once per
    // critical multiple on a critical hit.
    std::int32_t DiceValue(std::int32_t row, bool trackSpread) const
    {
        const std::int32_t numDice = costs.NumDice(row);
        const std::int32_t die = costs.Die(row);
        if (maximise != 0) {
            if (trackSpread) {
                *spread += numDice - numDice * die;
            }
            return numDice * die;
        }
        const std::int32_t rolls = IsCritical() ? CriticalRolls() : 1;
        std::int32_t value = 0;
        for (std::int32_t roll = 0; roll < rolls; ++roll) {
            value += CQVRules::RollDice(static_cast<std::uint32_t>(std::max(numDice, 0)), die);
        }
        return value;
    }

    // A kept amount in the second phase: dice for a row; a flat amount
    // multiplied on a critical hit.
    std::int32_t EntryValue(std::int32_t amount) const
    {
        if (amount >= kFirstDamageCostRow) {
            return DiceValue(amount, false);
        }
        return IsCritical() ? amount * CriticalRolls() : amount;
    }

    // What the target's immunity and resistance leave of an amount.
    std::int32_t ReduceByTarget(CQVSObject* versus, std::int32_t value, std::int32_t flag) const
    {
        if (versus == nullptr) {
            return value;
        }
        value = versus->ReduceDamageByImmunity(&creature, value, static_cast<std::uint32_t>(flag), maximise, 1);
        return versus->ReduceDamageByResistance(&creature, value, static_cast<std::uint32_t>(flag), maximise, 1, 0);
    }
};

// The damage kind's keep-highest entry: the same spell and damage type meet,
// the higher "Rank" stays.
void EnterDamageBySpell(BonusTable& table, const DamageCostTable& costs, std::int32_t amount, std::int32_t spellId,
                        std::int32_t flag)
{
    if (spellId != -1) {
        bool matched = false;
        for (int entry = 0; entry < BonusTable::kEntryCount; ++entry) {
            if (table.value[entry] == BonusTable::kFree || table.spellId[entry] != spellId ||
                table.damageFlag[entry] != flag) {
                continue;
            }
            if (costs.Rank(amount) > costs.Rank(table.value[entry])) {
                table.value[entry] = amount;
                return;
            }
            matched = true;
        }
        if (matched) {
            return;
        }
    }
    StoreInFreeEntry(table, amount, spellId, kInvalidObjectId, flag);
}

// The damage kind. Phase 1 sorts the effects: bonuses for every attack kind
// go into the spell-keyed tables with their damage type; those for one
// attack kind add up per damage type (increases) or keep the strongest
// (decreases). Phase 2 turns them into points, recording typed damage on the
// attack being resolved where the caller does not only estimate it.
std::int32_t SumDamageBonuses(CQVSCreature& creature, std::int32_t first, CQVSObject* versus, std::int32_t& spread,
                              std::int32_t elementalOnly, std::int32_t maximise, std::int32_t offHand,
                              std::int32_t attackKind, const Opponent& opponent)
{
    constexpr std::uint16_t kIncrease = 13;
    constexpr std::uint16_t kDecrease = 14;
    constexpr std::int32_t kCap = 36;
    const DamageCostTable costs;
    CQVSCombatRound& round = creature.GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    const DamageRoll roll{creature, record, costs, maximise, offHand, &spread};
    BonusTable& increases = creature.effectIncrease;
    BonusTable& decreases = creature.effectDecrease;
    std::array<std::int64_t, kDamageBucketCount> increaseSums{};
    std::array<std::int32_t, kDamageBucketCount> decreaseBests{};
    // Against an item, only the item's own bonuses for its attack count.
    const bool versusItem = versus != nullptr && versus->GetObjectType() == kObjectTypeItem;

    for (std::int32_t index = first; index < creature.GetEffectCount(); ++index) {
        const CGameEffectData& effect = *creature.GetEffect(index);
        if (effect.type > kDecrease) {
            break;
        }
        const std::int32_t flag = effect.GetInt(1);
        if ((effect.type != kIncrease && effect.type != kDecrease) || flag == 0) {
            continue;
        }
        const std::int32_t effectKind = effect.GetInt(5);
        const bool kindPasses = effectKind == kAttackKindAny || effectKind == attackKind
                                    ? !versusItem || effect.creatorId == versus->GetId()
                                    : IsExtraAttackOf(effectKind, attackKind);
        const bool counts = kindPasses && RacePasses(effect.GetInt(2), opponent) &&
                            AlignmentPasses(effect.GetInt(4), opponent) && (elementalOnly == 0 || flag > 7);
        if (!counts && !(elementalOnly == 1 && (flag & kPhysicalDamageFlags) == 0)) {
            continue;
        }
        const std::int32_t bucket = Log_Base2(flag);
        if (bucket < 0) {
            continue;
        }
        const std::int32_t amount = effect.GetInt(0);
        const bool increase = effect.type == kIncrease;
        if (effectKind == kAttackKindAny) {
            EnterDamageBySpell(increase ? increases : decreases, costs, amount, effect.spellId, flag);
        } else if (increase) {
            increaseSums[bucket] += amount >= kFirstDamageCostRow ? roll.DiceValue(amount, true) : amount;
        } else if (decreaseBests[bucket] < 1 || costs.Rank(amount) > costs.Rank(decreaseBests[bucket])) {
            decreaseBests[bucket] = amount;
        }
    }

    std::int64_t increaseTotal = 0;
    std::int64_t decreaseTotal = 0;
    for (std::int32_t bucket = 0; bucket < kDamageBucketCount; ++bucket) {
        const std::int32_t flag = 1 << bucket;
        if (increaseSums[bucket] >= 1) {
            const std::int32_t value = roll.ReduceByTarget(versus, HeldToInt32(increaseSums[bucket]), flag);
            if (maximise == 0) {
                record.AddDamage(flag, value, 1);
            }
            increaseTotal += value;
        }
        if (decreaseBests[bucket] >= 1) {
            record.AddDamage(flag, -decreaseBests[bucket], 1);
            decreaseTotal += decreaseBests[bucket];
        }
    }

    for (int entry = 0; entry < BonusTable::kEntryCount; ++entry) {
        if (increases.value[entry] == BonusTable::kFree) {
            continue;
        }
        const std::int32_t flag = increases.damageFlag[entry];
        std::int32_t value = roll.EntryValue(increases.value[entry]);
        if (elementalOnly != 1) {
            increaseTotal += value;
        } else if (Log_Base2(flag) >= kFirstElementalBucket) {
            value = roll.ReduceByTarget(versus, value, flag);
            if (maximise == 0) {
                record.AddDamage(flag, value, 1);
            } else {
                increaseTotal += value;
            }
        }
    }
    for (int entry = 0; entry < BonusTable::kEntryCount; ++entry) {
        if (decreases.value[entry] == BonusTable::kFree) {
            continue;
        }
        const std::int32_t flag = decreases.damageFlag[entry];
        const std::int32_t value = roll.EntryValue(decreases.value[entry]);
        if (elementalOnly != 1) {
            decreaseTotal += value;
        } else if (Log_Base2(flag) >= kFirstElementalBucket) {
            record.AddDamage(flag, -value, 1);
        }
    }
    return HeldToInt32(std::min<std::int64_t>(increaseTotal, kCap) - std::min<std::int64_t>(decreaseTotal, kCap));
}

} // namespace

void CQVSCreature::EffectBonusTable::Reset()
{
    value.fill(kFree);
    spellId.fill(-1);
    itemId.fill(kInvalidObjectId);
    damageFlag.fill(0);
}

std::int32_t CQVSCreature::SumEffectBonuses(std::int32_t kind, CQVSObject* versus, std::int32_t* spread,
                                            std::int32_t elementalOnly, std::int32_t maximise, std::int32_t saveType,
                                            std::int32_t saveVersusType, std::uint8_t skill, std::uint8_t ability,
                                            std::int32_t offHand)
{
    std::int32_t ignoredSpread = 0;
    if (spread == nullptr) {
        spread = &ignoredSpread;
    }
    *spread = 0;
    if (kind < kBonusAttack || kind > kBonusSkill) {
        return 0;
    }
    const BonusKindRule& rule = kBonusKindRules[kind - kBonusAttack];
    // The effects of the kind: from the first of the increase type up to
    // the last of the decrease type, which follows it.
    const std::int32_t count = GetEffectCount();
    const std::int32_t first = GetStatistics().GetEffectListStart(rule.increaseType);
    // Most creatures have no effect of most kinds, and a character record
    // asks for every ability and save at once: without one, the sum is 0.
    if (kind != kBonusDamage && (first >= count || GetEffect(first)->type > rule.decreaseType)) {
        return 0;
    }

    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    std::int32_t attackKind = record.weaponAttackType;
    if (attackKind == kAttackKindAny || maximise != 0) {
        attackKind = offHand != 0 ? kAttackOffHand : kAttackOnHand;
    }
    const Opponent opponent = DescribeOpponent(versus);
    effectIncrease.Reset();
    effectDecrease.Reset();
    auto forEachEffect = [&](auto&& visit) {
        for (std::int32_t index = first; index < count; ++index) {
            const CGameEffectData& effect = *GetEffect(index);
            if (effect.type > rule.decreaseType) {
                break;
            }
            if (effect.type == rule.increaseType || effect.type == rule.decreaseType) {
                visit(effect, effect.type == rule.increaseType);
            }
        }
    };
    auto capped = [&](std::int64_t increases, std::int64_t decreases) {
        return HeldToInt32(std::min<std::int64_t>(increases, rule.increaseCap) -
                           std::min<std::int64_t>(decreases, rule.decreaseCap));
    };

    switch (kind) {
    case kBonusAttack: {
        // Bonuses for one attack kind add up as they are; those for every
        // attack kind stack by spell.
        std::int64_t plainIncreases = 0;
        std::int64_t plainDecreases = 0;
        forEachEffect([&](const CGameEffectData& effect, bool increase) {
            const std::int32_t effectKind = effect.GetInt(1);
            if (!AttackKindPasses(effectKind, attackKind) || !RacePasses(effect.GetInt(2), opponent) ||
                !AlignmentPasses(effect.GetInt(4), opponent)) {
                return;
            }
            if (effectKind == kAttackKindAny) {
                EnterBySource(increase ? effectIncrease : effectDecrease, effect.GetInt(0), effect.spellId,
                              kInvalidObjectId, SameSource::KeepHighest);
            } else {
                (increase ? plainIncreases : plainDecreases) += effect.GetInt(0);
            }
        });
        return capped(plainIncreases + SumOfEntries(effectIncrease), plainDecreases + SumOfEntries(effectDecrease));
    }
    case kBonusDamage:
        return SumDamageBonuses(*this, first, versus, *spread, elementalOnly, maximise, offHand, attackKind, opponent);
    case kBonusSavingThrow:
        forEachEffect([&](const CGameEffectData& effect, bool increase) {
            const std::int32_t save = effect.GetInt(1);
            const std::int32_t versusType = effect.GetInt(2);
            if ((save != kAnySave && save != saveType) || (versusType != 0 && versusType != saveVersusType) ||
                !RacePasses(effect.GetInt(3), opponent) || !AlignmentPasses(effect.GetInt(5), opponent)) {
                return;
            }
            EnterBySource(increase ? effectIncrease : effectDecrease, effect.GetInt(0), effect.spellId,
                          CreatorItem(effect), SameSource::KeepHighest);
        });
        break;
    case kBonusAbility:
        // Penalties of one source accumulate; bonuses keep the strongest.
        forEachEffect([&](const CGameEffectData& effect, bool increase) {
            if (effect.GetInt(0) != ability) {
                return;
            }
            EnterBySource(increase ? effectIncrease : effectDecrease, effect.GetInt(1), effect.spellId,
                          CreatorItem(effect), increase ? SameSource::KeepHighest : SameSource::AddUp);
        });
        break;
    case kBonusSkill:
        forEachEffect([&](const CGameEffectData& effect, bool increase) {
            const std::int32_t effectSkill = effect.GetInt(0);
            if ((effectSkill != kAnySkill && effectSkill != skill) || !RacePasses(effect.GetInt(2), opponent) ||
                !AlignmentPasses(effect.GetInt(4), opponent)) {
                return;
            }
            EnterBySource(increase ? effectIncrease : effectDecrease, effect.GetInt(1), effect.spellId,
                          CreatorItem(effect), SameSource::KeepHighest);
        });
        break;
    default:
        break;
    }
    return capped(SumOfEntries(effectIncrease), SumOfEntries(effectDecrease));
}

std::int8_t CQVSCreature::GetEffectAttackBonus(CQVSObject* opponent)
{
    return static_cast<std::int8_t>(
        SumEffectBonuses(kBonusAttack, opponent, nullptr, 0, 0, 0, 0, kAnySkill, kAnySkill, 0));
}

std::vector<CGameEffectData*> CQVSCreature::CollectBonusEffects(std::int32_t kind) const
{
    std::vector<CGameEffectData*> collected;
    if (kind != kBonusAttack && kind != kBonusDamage) {
        return collected;
    }
    const BonusKindRule& rule = kBonusKindRules[kind - kBonusAttack];
    // The integers that tell one group of alike effects from another.
    const std::int32_t lastFilter = kind == kBonusAttack ? 4 : 5;
    // Damage effects compare by the "Rank" of their amounts.
    const bool byRank = kind == kBonusDamage;
    const DamageCostTable costs;
    auto alike = [&](const CGameEffectData& kept, const CGameEffectData& effect) {
        if (kept.type != effect.type || (kept.spellId != -1 && effect.spellId != -1 && kept.spellId != effect.spellId)) {
            return false;
        }
        for (std::int32_t parameter = 1; parameter <= lastFilter; ++parameter) {
            if (kept.GetInt(parameter) != effect.GetInt(parameter)) {
                return false;
            }
        }
        return true;
    };
    auto stronger = [&](const CGameEffectData& effect, const CGameEffectData& kept) {
        return byRank ? costs.Rank(effect.GetInt(0)) > costs.Rank(kept.GetInt(0)) : effect.GetInt(0) > kept.GetInt(0);
    };
    for (std::int32_t index = GetStatistics().GetEffectListStart(rule.increaseType); index < GetEffectCount();
         ++index) {
        CGameEffectData* const effect = GetEffect(index);
        if (effect->type > rule.decreaseType) {
            break;
        }
        if (effect->type != rule.increaseType && effect->type != rule.decreaseType) {
            continue;
        }
        const auto match = std::find_if(collected.begin(), collected.end(),
                                        [&](const CGameEffectData* kept) { return alike(*kept, *effect); });
        if (match == collected.end()) {
            collected.push_back(effect);
        } else if (stronger(*effect, **match)) {
            *match = effect;
        }
    }
    return collected;
}

std::int32_t CQVSCreature::GetNetArmorClassEffect() const
{
    std::int64_t net = 0;
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        const CGameEffectData& effect = *GetEffect(index);
        if (effect.type == kArmorClassIncrease) {
            net += effect.GetInt(1);
        } else if (effect.type == kArmorClassDecrease) {
            net -= effect.GetInt(1);
        }
    }
    return HeldToInt32(net);
}
