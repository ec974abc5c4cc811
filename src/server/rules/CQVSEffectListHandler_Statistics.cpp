// The effects that change a number other code reads: attack, damage and
// saving-throw modifiers, ability and skill modifiers, armour class, damage
// immunity percentages, spell resistance, movement speed, extra attacks and
// the client display byte. Most of them refuse what the rules refuse and
// leave the totals to be summed from the effect list when they are asked
// for; the rest keep a value in the statistics, the creature or its round.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSObject.h"

namespace {

// Immunity kinds that refuse a penalty.
constexpr std::int32_t kImmunityAbilityDecrease = 19;
constexpr std::int32_t kImmunityAttackDecrease = 20;
constexpr std::int32_t kImmunityDamageDecrease = 21;
constexpr std::int32_t kImmunityDamageImmunityDecrease = 22;
constexpr std::int32_t kImmunityArmorClassDecrease = 23;
constexpr std::int32_t kImmunitySpeedDecrease = 24;
constexpr std::int32_t kImmunitySaveDecrease = 25;
constexpr std::int32_t kImmunitySpellResistanceDecrease = 26;
constexpr std::int32_t kImmunitySkillDecrease = 27;

// Armour class kinds and the feedback a second bonus of the kind sends.
constexpr std::int32_t kArmorClassDodge = 0;
// Indexed by armour class kind, so a second bonus of kind 2 sends 190. Entry 0 only fills the
// dodge slot: StoreArmorClass returns for dodge before it reads the table.
constexpr std::int32_t kArmorClassFeedback[] = {0, 189, 190, 191, 192};

// Amounts are cut to this before they are narrowed to the unsigned byte the statistics setters
// take, so the cast cannot wrap.
constexpr std::int32_t kMaxSpellResistance = 128;
constexpr std::int32_t kMaxExtraAttacks = 2;
// One bit for each damage type, counted from bit 0. With fifteen types this is 0x7FFF, and higher
// bits of an effect's flags are ignored.
constexpr std::int32_t kDamageTypeMask = (1 << CQVSObject::kDamageTypeCount) - 1;

// Gives null both for a null object and for an object that is not a creature, so handlers need
// only one test before they touch creature state.
CQVSCreature* CreatureOf(CQVSObject* object)
{
    return object != nullptr ? object->AsServerCreature() : nullptr;
}

// The creature the effect's creator names; null for any other creator.
CQVSCreature* CreatorCreature(const CGameEffectData& effect)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(effect.creatorId) : nullptr;
}

// The statistics get the creator along with the kind. That creator may be null, when the effect's
// creator is not a creature or there is no server.
bool IsImmune(CQVSCreature& creature, std::int32_t kind, const CGameEffectData& effect)
{
    return creature.GetStatistics().IsImmuneTo(kind, CreatorCreature(effect));
}

bool IsInvulnerable(const CQVSObject& object)
{
    return object.plot != 0;
}

// Only marks the creature. Nothing is summed here, so several effects applied in a row cost one
// flag write each.
void RequestStatisticsRefresh(CQVSCreature& creature)
{
    creature.statsDirty = 1;
}

// The other effects of the object's list of the type, in list order.
template <typename Visit>
void ForEachOtherOfType(const CQVSObject& object, const CGameEffectData& effect, std::uint16_t type, Visit visit)
{
    for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
        const CGameEffectData* const other = object.GetEffect(index);
        // Stopping at the first higher type relies on the list being sorted by ascending type. An
        // insertion that broke this order would make the walk miss effects without any sign.
        if (other->type > type) {
            return;
        }
        // The effect is left out by address, not by value, so a twin with equal numbers still
        // counts. Removers can therefore call this while the effect being removed is still in the
        // list.
        if (other->type == type && other != &effect) {
            visit(*other);
        }
    }
}

// Whether an armour class effect applies against every attacker, so that
// the statistics carry it.
bool AppliesAgainstEverything(const CGameEffectData& effect)
{
    const CQVRules* const rules = GetRules();
    const std::int32_t anyRace = rules != nullptr ? rules->GetRacialTypeCount() : 0;
    // Integer 2 equal to the racial type count stands for any race, since indexes of real races
    // lie below the count. Integers 3 and 4 must be zero, meaning no further restriction.
    return effect.GetInt(2) == anyRace && effect.GetInt(3) == 0 && effect.GetInt(4) == 0;
}

// Returns a pointer into the statistics so that the caller can read and write the same byte.
// Penalties have bytes of their own and are held as positive amounts. A kind outside 0 to 4 gives
// null.
std::int8_t* BonusByteOfKind(CQVSCreatureStatistics& statistics, std::int32_t kind, bool bonus)
{
    switch (kind) {
    case 0:
        return bonus ? &statistics.ACDodgeBonus : &statistics.ACDodgePenalty;
    case 1:
        return bonus ? &statistics.ACNaturalBonus : &statistics.ACNaturalPenalty;
    case 2:
        return bonus ? &statistics.ACArmorBonus : &statistics.ACArmorPenalty;
    case 3:
        return bonus ? &statistics.ACShieldBonus : &statistics.ACShieldPenalty;
    case 4:
        return bonus ? &statistics.ACDeflectionBonus : &statistics.ACDeflectionPenalty;
    default:
        return nullptr;
    }
}

// Steps 3-6 of the armour class appliers: the statistics carry effects
// that apply against everything; dodge adds up, the other kinds keep the
// best single value.
std::int32_t StoreArmorClass(CQVSCreature& creature, const CGameEffectData& effect, bool bonus)
{
    // An effect limited to some attackers is still accepted, but it leaves the bytes alone.
    // RemoveArmorClass makes the same test, so it does not undo what was never stored.
    if (!AppliesAgainstEverything(effect)) {
        return 0;
    }
    const std::int32_t kind = effect.GetInt(0);
    std::int8_t* const value = BonusByteOfKind(creature.GetStatistics(), kind, bonus);
    // This test also bounds the feedback lookup below: past it, kind is between 0 and 4.
    if (value == nullptr) {
        return 0;
    }
    const std::int32_t amount = effect.GetInt(1);
    // Dodge amounts stack: 2 followed by 3 leaves 5 in the byte.
    if (kind == kArmorClassDodge) {
        *value = static_cast<std::int8_t>(*value + amount);
        return 0;
    }
    // The message depends only on a bonus of this kind being present, not on which one is larger.
    // With 4 stored, a new 2 sends it and the byte stays 4. Penalties send nothing.
    if (bonus && *value > 0) {
        creature.NotifyFeedback(kArmorClassFeedback[kind], nullptr);
    }
    *value = static_cast<std::int8_t>(std::max<std::int32_t>(*value, amount));
    return 0;
}

// The damage type flag a percentage is stored under: the lowest of the
// fifteen damage type bits, 0 when none of them is set.
std::uint32_t DamageFlagOf(const CGameEffectData& effect)
{
    const std::uint32_t flags = static_cast<std::uint32_t>(effect.GetInt(0)) & kDamageTypeMask;
    // Adding 1 to the complement negates the value, and the AND keeps just the lowest set bit: 12
    // (binary 1100) gives 4. The arithmetic is unsigned, so flags of 0 wrap cleanly to 0.
    return flags & (~flags + 1);
}

void ScaleMovementRate(CQVSCreature& creature, float factor)
{
    creature.SetMovementRateFactor(creature.GetMovementRateFactor() * factor);
}

} // namespace

// Pairs each effect type with its applier and remover. Where types share a handler, the handler
// reads effect->type to tell them apart, so a type added to one of these loops also needs its
// rules added there.
void CQVSEffectListHandler::RegisterStatisticEffects()
{
    for (const std::uint16_t type : {kTypeAttackIncrease, kTypeAttackDecrease, kTypeDamageIncrease,
                                     kTypeDamageDecrease, kTypeSaveIncrease, kTypeSaveDecrease}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyRecompute, &CQVSEffectListHandler::RemoveRecompute);
    }
    // These appliers only accept or refuse and store nothing on the creature, which is why the
    // shared RemoveTakenOut is enough for them.
    for (const std::uint16_t type : {kTypeAbilityIncrease, kTypeAbilityDecrease}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyAbilityModifier, &CQVSEffectListHandler::RemoveTakenOut);
    }
    for (const std::uint16_t type : {kTypeSkillIncrease, kTypeSkillDecrease}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplySkillModifier, &CQVSEffectListHandler::RemoveTakenOut);
    }
    // Increase and decrease have separate appliers but one remover, which picks the bonus or
    // penalty byte from the effect's type.
    SetHandlers(kTypeArmorClassIncrease, &CQVSEffectListHandler::ApplyArmorClassIncrease,
                &CQVSEffectListHandler::RemoveArmorClass);
    SetHandlers(kTypeArmorClassDecrease, &CQVSEffectListHandler::ApplyArmorClassDecrease,
                &CQVSEffectListHandler::RemoveArmorClass);
    SetHandlers(kTypeDamageImmunityIncrease, &CQVSEffectListHandler::ApplyDamageImmunityIncrease,
                &CQVSEffectListHandler::RemoveDamageImmunity);
    SetHandlers(kTypeDamageImmunityDecrease, &CQVSEffectListHandler::ApplyDamageImmunityDecrease,
                &CQVSEffectListHandler::RemoveDamageImmunity);
    SetHandlers(kTypeSpellResistanceIncrease, &CQVSEffectListHandler::ApplySpellResistanceIncrease,
                &CQVSEffectListHandler::RemoveSpellResistanceIncrease);
    SetHandlers(kTypeSpellResistanceDecrease, &CQVSEffectListHandler::ApplySpellResistanceDecrease,
                &CQVSEffectListHandler::RemoveSpellResistanceDecrease);
    SetHandlers(kTypeSpeedIncrease, &CQVSEffectListHandler::ApplySpeedIncrease, &CQVSEffectListHandler::RemoveSpeed);
    SetHandlers(kTypeSpeedDecrease, &CQVSEffectListHandler::ApplySpeedDecrease, &CQVSEffectListHandler::RemoveSpeed);
    SetHandlers(kTypeExtraAttacks, &CQVSEffectListHandler::ApplyExtraAttacks,
                &CQVSEffectListHandler::RemoveExtraAttacks);
    SetHandlers(kTypeClientDisplayByte, &CQVSEffectListHandler::ApplyClientDisplayByte,
                &CQVSEffectListHandler::RemoveClientDisplayByte);
    SetHandlers(kTypeStatisticsBonus, &CQVSEffectListHandler::ApplyStatisticsBonus,
                &CQVSEffectListHandler::RemoveTakenOut);
    SetHandlers(kTypeSpellFailure, &CQVSEffectListHandler::ApplySpellFailure,
                &CQVSEffectListHandler::RemoveSpellFailure);
}

// Checks the amount, integer 0, and the target according to the type, then marks the statistics
// for a refresh. It returns 1 to refuse and 0 otherwise. An object that is not a creature gets 0
// with nothing done.
std::int32_t CQVSEffectListHandler::ApplyRecompute(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    const std::int32_t amount = effect->GetInt(0);
    bool refused = false;
    switch (effect->type) {
    case kTypeAttackIncrease:
    case kTypeSaveIncrease:
        refused = amount < 1;
        break;
    case kTypeAttackDecrease:
        // The cheap tests come first, so the immunity query, which has to look up the creator,
        // runs only for an effect that could otherwise apply.
        refused = amount < 1 || IsInvulnerable(*creature) || IsImmune(*creature, kImmunityAttackDecrease, *effect);
        break;
    case kTypeDamageDecrease:
        refused = IsImmune(*creature, kImmunityDamageDecrease, *effect);
        break;
    case kTypeSaveDecrease:
        refused = IsImmune(*creature, kImmunitySaveDecrease, *effect) || amount < 1 || IsInvulnerable(*creature);
        break;
    // Damage increases land here and are accepted whatever their amount.
    default:
        break;
    }
    if (refused) {
        return 1;
    }
    RequestStatisticsRefresh(*creature);
    return 0;
}

// No amount has to be taken back, because ApplyRecompute stored none; the refresh is enough. Like
// the other removers in these handlers, it returns 1 on every path.
std::int32_t CQVSEffectListHandler::RemoveRecompute(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        RequestStatisticsRefresh(*creature);
    }
    return 1;
}

// Decides only whether the effect may stay in the list, returning 1 to refuse it. The amount is
// integer 1 and must be at least 1, for increases and decreases alike, so a decrease is held as a
// positive number.
std::int32_t CQVSEffectListHandler::ApplyAbilityModifier(CQVSObject* object, CGameEffectData* effect,
                                                         std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (effect == nullptr || creature == nullptr) {
        return 1;
    }
    const bool decrease = effect->type == kTypeAbilityDecrease;
    if (decrease && IsImmune(*creature, kImmunityAbilityDecrease, *effect)) {
        return 1;
    }
    if (effect->GetInt(1) < 1) {
        return 1;
    }
    // Dead creatures and downed party members take no new ability effects. A non-zero loading
    // skips this test, so effects already on such a creature are not dropped while they are being
    // restored.
    if (loading == 0 && (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0)) {
        return 1;
    }
    return decrease && IsInvulnerable(*creature) ? 1 : 0;
}

std::int32_t CQVSEffectListHandler::ApplySkillModifier(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    // Unlike ability modifiers, an amount of 0 is accepted here; only negative amounts are
    // refused.
    if (effect == nullptr || effect->GetInt(1) < 0) {
        return 1;
    }
    const bool decrease = effect->type == kTypeSkillDecrease;
    // Only decreases are stopped by invulnerability and by immunity. Increases need just a
    // creature target and a valid amount.
    if (decrease && object != nullptr && IsInvulnerable(*object)) {
        return 1;
    }
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    return decrease && IsImmune(*creature, kImmunitySkillDecrease, *effect) ? 1 : 0;
}

std::int32_t CQVSEffectListHandler::ApplyArmorClassIncrease(CQVSObject* object, CGameEffectData* effect,
                                                            std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || effect == nullptr) {
        return 0;
    }
    // Zero and negative amounts are refused, so a bonus can never act as a hidden penalty; a
    // penalty has to come as the decrease type.
    if (effect->GetInt(1) < 1) {
        return 1;
    }
    return StoreArmorClass(*creature, *effect, true);
}

// Refuses on immunity, on an amount below 1 or on an invulnerable target. What passes goes into
// the penalty bytes as a positive amount, so the largest penalty of a kind wins just as the
// largest bonus does.
std::int32_t CQVSEffectListHandler::ApplyArmorClassDecrease(CQVSObject* object, CGameEffectData* effect,
                                                            std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr || effect == nullptr) {
        return 0;
    }
    if (IsImmune(*creature, kImmunityArmorClassDecrease, *effect) || effect->GetInt(1) < 1 ||
        IsInvulnerable(*creature)) {
        return 1;
    }
    return StoreArmorClass(*creature, *effect, false);
}

std::int32_t CQVSEffectListHandler::RemoveArmorClass(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    // Must stay the same condition StoreArmorClass uses. If the two differed, removal would alter
    // a byte this effect never contributed to.
    if (creature == nullptr || effect == nullptr || !AppliesAgainstEverything(*effect)) {
        return 1;
    }
    const bool bonus = effect->type == kTypeArmorClassIncrease;
    const std::int32_t kind = effect->GetInt(0);
    std::int8_t* const value = BonusByteOfKind(creature->GetStatistics(), kind, bonus);
    if (value == nullptr) {
        return 1;
    }
    // Dodge is a running sum, so this effect's share is simply subtracted.
    if (kind == kArmorClassDodge) {
        *value = static_cast<std::int8_t>(*value - effect->GetInt(1));
        return 1;
    }
    // The other kinds keep only the best value, so the byte cannot tell what comes next and the
    // list is searched again. With bonuses of 5 and 3, removing the 5 leaves 3 and removing the 3
    // leaves 5. With none left it is 0.
    std::int32_t best = 0;
    ForEachOtherOfType(*creature, *effect, effect->type, [&](const CGameEffectData& other) {
        if (other.GetInt(0) == kind && AppliesAgainstEverything(other)) {
            best = std::max(best, other.GetInt(1));
        }
    });
    *value = static_cast<std::int8_t>(best);
    return 1;
}

// Works on objects of every sort, not just creatures. Integer 0 holds the damage type flags and
// integer 1 the percentage, which must not be negative.
std::int32_t CQVSEffectListHandler::ApplyDamageImmunityIncrease(CQVSObject* object, CGameEffectData* effect,
                                                                std::int32_t)
{
    if (effect == nullptr || object == nullptr) {
        return 0;
    }
    const std::int32_t amount = effect->GetInt(1);
    if (amount < 0) {
        return 1;
    }
    // A flag with none of the fifteen damage type bits names no percentage.
    if (const std::uint32_t flag = DamageFlagOf(*effect); flag != 0) {
        // The total is held between -100 and 100, so 80 plus 50 is stored as 100.
        object->SetImmunityPercentForFlag(flag, std::clamp(object->GetImmunityPercentForFlags(flag) + amount, -100, 100));
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyDamageImmunityDecrease(CQVSObject* object, CGameEffectData* effect,
                                                                std::int32_t)
{
    if (effect == nullptr || object == nullptr) {
        return 0;
    }
    const std::int32_t amount = effect->GetInt(1);
    if (amount < 0 || IsInvulnerable(*object)) {
        return 1;
    }
    // Only creatures have statistics to ask about immunity. For other objects the plot test above
    // is the one that can refuse.
    CQVSCreature* const creature = CreatureOf(object);
    if (creature != nullptr && IsImmune(*creature, kImmunityDamageImmunityDecrease, *effect)) {
        return 1;
    }
    if (const std::uint32_t flag = DamageFlagOf(*effect); flag != 0) {
        // The stored percentage may go below zero: 10 less 30 gives -20.
        object->SetImmunityPercentForFlag(flag, std::clamp(object->GetImmunityPercentForFlags(flag) - amount, -100, 100));
    }
    return 0;
}

// Sums the remaining effects afresh instead of subtracting this one, because clamping loses
// information. With 80 and 50 the stored value is 100; taking 50 off would leave 50, while the sum
// over what stays gives the right 80.
std::int32_t CQVSEffectListHandler::RemoveDamageImmunity(CQVSObject* object, CGameEffectData* effect)
{
    if (effect == nullptr || object == nullptr) {
        return 1;
    }
    const std::uint32_t flag = DamageFlagOf(*effect);
    if (flag == 0) {
        return 1;
    }
    const std::int32_t flags = effect->GetInt(0);
    std::int32_t percent = 0;
    ForEachOtherOfType(*object, *effect, kTypeDamageImmunityIncrease, [&](const CGameEffectData& other) {
        percent += other.GetInt(0) == flags ? other.GetInt(1) : 0;
    });
    ForEachOtherOfType(*object, *effect, kTypeDamageImmunityDecrease, [&](const CGameEffectData& other) {
        percent -= other.GetInt(0) == flags ? other.GetInt(1) : 0;
    });
    // Clamped only after increases and decreases are both summed, so a total that passes 100 on
    // the way is still reduced by the full decreases: 80 plus 50 less 40 gives 90.
    object->SetImmunityPercentForFlag(flag, std::clamp(percent, -100, 100));
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplySpellResistanceIncrease(CQVSObject* object, CGameEffectData* effect,
                                                                 std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // A request for 300 counts as 128. Negative amounts pass through std::min unchanged and are
    // refused by the next test.
    const std::int32_t amount = std::min(effect->GetInt(0), kMaxSpellResistance);
    if (amount < 0) {
        return 1;
    }
    RequestStatisticsRefresh(*creature);
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // Resistance does not stack. An amount of 20 changes nothing when the creature already reports
    // 24, yet the effect is accepted and can take over later, when RemoveSpellResistanceIncrease
    // searches the list.
    if (statistics.GetForceResistance() < amount) {
        statistics.SetForceResistanceBonus(static_cast<std::uint8_t>(amount));
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplySpellResistanceDecrease(CQVSObject* object, CGameEffectData* effect,
                                                                 std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // The raw amount is tested before it is capped, so a negative one never reaches the cast to an
    // unsigned byte.
    if (IsImmune(*creature, kImmunitySpellResistanceDecrease, *effect) || effect->GetInt(0) < 0 ||
        IsInvulnerable(*creature)) {
        return 1;
    }
    RequestStatisticsRefresh(*creature);
    const std::int32_t amount = std::min(effect->GetInt(0), kMaxSpellResistance);
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // The largest single penalty counts; penalties do not add up. With 10 stored, a new 6 leaves
    // 10 and a new 15 replaces it.
    if (amount >= statistics.ForceResistancePenalty) {
        statistics.SetForceResistancePenalty(static_cast<std::uint8_t>(amount));
    }
    return 0;
}

// Finds the highest increase that remains and writes it even if it is lower than the current
// bonus, falling back to 0 when there is none.
std::int32_t CQVSEffectListHandler::RemoveSpellResistanceIncrease(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    RequestStatisticsRefresh(*creature);
    // Effects made together with this one (same id) go with it.
    std::int32_t best = 0;
    ForEachOtherOfType(*creature, *effect, kTypeSpellResistanceIncrease, [&](const CGameEffectData& other) {
        if (other.id != effect->id) {
            best = std::max(best, other.GetInt(0));
        }
    });
    // Capped as they were when applied: cut to a byte, 300 would read 44.
    creature->GetStatistics().SetForceResistanceBonus(
        static_cast<std::uint8_t>(std::min(best, kMaxSpellResistance)));
    return 1;
}

std::int32_t CQVSEffectListHandler::RemoveSpellResistanceDecrease(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    RequestStatisticsRefresh(*creature);
    // Starting from 0 clears the penalty when no other decrease is left.
    std::int32_t best = 0;
    ForEachOtherOfType(*creature, *effect, kTypeSpellResistanceDecrease,
                       [&](const CGameEffectData& other) { best = std::max(best, other.GetInt(0)); });
    creature->GetStatistics().SetForceResistancePenalty(
        static_cast<std::uint8_t>(std::min(best, kMaxSpellResistance)));
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplySpeedIncrease(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // Amounts below 100 are taken as a rise over normal speed and kept as
    // the percentage of normal speed.
    if (effect->GetInt(0) < 100) {
        effect->SetInt(0, effect->GetInt(0) + 100);
    }
    ScaleMovementRate(*creature, static_cast<float>(effect->GetInt(0)) / 100.0f);
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplySpeedDecrease(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // A decrease of 100 or more is refused, as it would bring the factor to zero or below and stop
    // the creature or turn its rate negative. The largest accepted, 99, multiplies by 0.01.
    if (IsImmune(*creature, kImmunitySpeedDecrease, *effect) || effect->GetInt(0) > 99 ||
        IsInvulnerable(*creature)) {
        return 1;
    }
    ScaleMovementRate(*creature, 1.0f - static_cast<float>(effect->GetInt(0)) / 100.0f);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveSpeed(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // Rebuilt from normal speed over the effects that stay: each increase
    // multiplies by its percentage of normal speed, as it did when it was
    // applied, and each decrease takes its share off. Without either the
    // factor is 1.0 again.
    float factor = 1.0f;
    for (const std::uint16_t type : {kTypeSpeedIncrease, kTypeSpeedDecrease}) {
        ForEachOtherOfType(*creature, *effect, type, [&](const CGameEffectData& other) {
            // Effects with the same id leave together with this one, so they must not count among
            // those that stay.
            if (other.id == effect->id) {
                return;
            }
            if (type == kTypeSpeedIncrease) {
                // The floor of 100 means an increase can never lower the factor.
                factor *= static_cast<float>(std::max(other.GetInt(0), 100)) / 100.0f;
            } else {
                factor -= static_cast<float>(other.GetInt(0)) / 100.0f;
            }
        });
    }
    creature->SetMovementRateFactor(factor);
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyExtraAttacks(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    CQVSCombatRound& round = creature->GetCombatRound();
    if (round.effectAttacks > kMaxExtraAttacks) {
        return 1;
    }
    // Kept in the combat round rather than in the statistics, and held between 0 and 2: one attack
    // plus an effect of 2 is stored as 2.
    round.effectAttacks = std::clamp(round.effectAttacks + effect->GetInt(0), 0, kMaxExtraAttacks);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveExtraAttacks(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        CQVSCombatRound& round = creature->GetCombatRound();
        round.effectAttacks = std::clamp(round.effectAttacks - effect->GetInt(0), 0, kMaxExtraAttacks);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyClientDisplayByte(CQVSObject* object, CGameEffectData* effect,
                                                           std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // The newest effect overwrites the byte, and only the low eight bits of its integer are kept.
    // Earlier effects stay in the list for RemoveClientDisplayByte to fall back on.
    creature->clientDisplayByte = static_cast<std::uint8_t>(effect->GetInt(0));
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveClientDisplayByte(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    std::uint8_t value = 0;
    // A separate marker is needed because 0 is a valid display value and cannot mean that nothing
    // was found yet.
    bool found = false;
    ForEachOtherOfType(*creature, *effect, kTypeClientDisplayByte, [&](const CGameEffectData& other) {
        // The visitor cannot end the walk, so later matches are skipped here and the first one in
        // list order supplies the byte. With no match the byte returns to 0.
        if (!found) {
            value = static_cast<std::uint8_t>(other.GetInt(0));
            found = true;
        }
    });
    creature->clientDisplayByte = value;
    return 1;
}

// Refuses only an invulnerable creature. It stores nothing and marks nothing, so it needs no
// remover of its own.
std::int32_t CQVSEffectListHandler::ApplyStatisticsBonus(CQVSObject* object, CGameEffectData*, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    return creature != nullptr && IsInvulnerable(*creature) ? 1 : 0;
}

// Refuses nothing and does not read the amount. Its one action is to mark the creature, and
// RemoveSpellFailure marks it again when the effect goes.
std::int32_t CQVSEffectListHandler::ApplySpellFailure(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature != nullptr && effect != nullptr) {
        RequestStatisticsRefresh(*creature);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveSpellFailure(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        RequestStatisticsRefresh(*creature);
    }
    return 1;
}
