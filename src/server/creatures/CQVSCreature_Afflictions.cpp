// Saving throws, and the two afflictions that call for them every so often:
// a disease checks once per game day whether it strikes again, a poison
// hurts once per period. Both turn rows of the rules' "disease" and
// "poison" tables into ordinary effects.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "exobase/FloatConversions.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

constexpr std::int32_t kSaveFortitude = 1;
constexpr std::int32_t kSaveReflex = 2;
constexpr std::int32_t kSaveWill = 3;
// Caps only the top: a sum of 25 counts as 20, while a penalty counts in full.
constexpr std::int32_t kMaxSaveEffectBonus = 20;
constexpr std::int32_t kSaveFailed = 0;
constexpr std::int32_t kSaveMade = 1;
// Reached only from a failed save, when the creature is immune to what the save was against.
constexpr std::int32_t kSaveImmune = 2;
constexpr std::uint8_t kReportKindSavingThrow = 1;
// A save against a disease.
constexpr std::uint8_t kSaveVersusDisease = 5;

constexpr std::uint16_t kTypeDisease = 5;
constexpr std::uint16_t kTypeVisualEffect = 30;
constexpr std::uint16_t kTypeAbilityDecrease = 37;
constexpr std::uint16_t kTypeDamage = 38;
constexpr std::uint16_t kTypeForceDamage = 95;
constexpr std::int32_t kDiseaseVisual = 84;
constexpr std::int32_t kFeedbackDisease = 93;
// The damage effect's bucket and flag of poison damage.
constexpr std::int32_t kPoisonDamageFlag = 8192;
// The flag above is the bit with this number: 1 shifted left by 13 is 8192. The two must change
// together.
constexpr std::int32_t kPoisonDamageBucket = 13;
// Makes room for ints 0 to 21; 21 is the highest index ApplyPoisonDamage writes.
constexpr std::int32_t kDamageIntCount = 22;

// The immunity kind a failed save of a kind may still be turned into.
std::int32_t ImmunityKindOfSave(std::uint8_t saveKind, std::int32_t castSpellId)
{
    // The result goes to IsImmuneTo, and -1 means no immunity can rescue the save. A disease save,
    // kind 5, gives 3.
    switch (saveKind) {
    // The one kind that depends on the spell being cast: it counts for spells of user type 1 or 2.
    // Missing rules, table or entry give -1.
    case 4: {
        const CQVRules* const rules = GetRules();
        const CQVSpellEntry* const spell =
            rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(castSpellId)
                                                                   : nullptr;
        return spell != nullptr && (spell->UserType == 1 || spell->UserType == 2) ? 32 : -1;
    }
    case 5:
        return 3;
    case 8:
        return 4;
    case 10:
        return 1;
    case 12:
        return 2;
    case 14:
        return 5;
    default:
        return -1;
    }
}

// The report to the player controlling the object, when one does.
void SendToController(ObjectId object, std::uint8_t minor, const CQVMessageData& data)
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    CQVSPlayer* const player = FindPlayerControlling(object);
    // The report is dropped quietly when no player controls the object or there is no message
    // object.
    if (messages != nullptr && player != nullptr) {
        messages->SendFeedbackMessage(player->GetPlayerId(), minor, &data, 0);
    }
}

} // namespace

// Rolls a twenty-sided die and adds the capped effect bonus and the base save; reaching the
// difficulty is enough. A roll of 8 with bonus 3 and base 4 totals 15, which makes a save against
// 15 and fails one against 16. A roll of 1 or 20 has no special meaning. A nonzero record holds
// the report back on the opponent's attack record.
std::int32_t CQVSCreature::MakeSavingThrow(std::int32_t saveType, std::uint16_t dc, std::uint8_t saveKind,
                                           ObjectId opponent, std::int32_t record)
{
    // The statistics' save without its effect part: the effects count
    // once, below, where the opponent can limit them.
    std::int32_t baseSave = 0;
    if (saveType == kSaveFortitude) {
        baseSave = m_statistics->GetFortitudeSave(1);
    } else if (saveType == kSaveReflex) {
        baseSave = m_statistics->GetReflexSave(1);
    } else if (saveType == kSaveWill) {
        baseSave = m_statistics->GetWillSave(1);
    } else {
        // An unknown save type fails at once, with no roll and no report.
        return kSaveFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const versus = server != nullptr ? server->FindServerObject(opponent) : nullptr;
    // Stays null when the opponent is gone or is no creature. The immunity test still runs then,
    // but no attack record is filled in.
    CQVSCreature* const versusCreature = versus != nullptr ? versus->AsServerCreature() : nullptr;
    const std::int32_t effectBonus =
        std::min(SumEffectBonuses(kBonusSavingThrow, versus, nullptr, 0, 0, saveType, saveKind, 255, 255, 0),
                 kMaxSaveEffectBonus);
    const std::int32_t roll = Zel::rand() % 20 + 1;
    const std::int32_t total = roll + effectBonus + baseSave;

    std::int32_t result = total >= dc ? kSaveMade : kSaveFailed;
    if (result == kSaveFailed) {
        // Immunity is looked up only after a failure, so an immune creature that makes its roll
        // reports a made save, not immunity.
        const std::int32_t immunity = ImmunityKindOfSave(saveKind, GetCastSpellId());
        if (immunity >= 0 && m_statistics->IsImmuneTo(immunity, versusCreature)) {
            result = kSaveImmune;
        }
    }

    auto report = std::make_unique<CQVMessageData>();
    report->type = kReportKindSavingThrow;
    // The position in this array is the int index in the report, so the order is part of the
    // message's layout.
    const std::array<std::int32_t, 7> values{saveType, saveKind,  roll, effectBonus, baseSave, dc,
                                             static_cast<std::int32_t>(GetId())};
    for (std::size_t index = 0; index < values.size(); ++index) {
        report->SetInt(static_cast<std::int32_t>(index), values[index]);
    }
    // The opponent's current attack gets the save's details whether or not the report is to wait
    // there.
    if (versusCreature != nullptr) {
        CQVSCombatRound& round = versusCreature->GetCombatRound();
        CQVSAttackRecord& attack = round.GetAttackRecord(round.currentAttack);
        CQVSStrikeDetails& details = attack.strikeDetails;
        details.saveType = static_cast<std::uint8_t>(saveType);
        details.saveKind = saveKind;
        details.saveRoll = static_cast<std::uint8_t>(roll);
        details.saveEffectBonus = static_cast<std::uint8_t>(effectBonus);
        details.baseSave = static_cast<std::uint8_t>(baseSave);
        details.saveTotal = static_cast<std::uint8_t>(total);
        details.saveDifficulty = static_cast<std::uint8_t>(dc);
        details.saveResult = static_cast<std::int8_t>(result);
        if (record != 0) {
            // The report is moved away here, so the method has to return before the sends below,
            // which would read an empty pointer.
            attack.pendingMessages.push_back(std::move(report));
            return result;
        }
    }
    SendToController(GetId(), CQVSMessage::kFeedbackSavingThrow, *report);
    // A creature saving against its own effect gets the report once, not twice.
    if (versus != nullptr && versus != this) {
        SendToController(opponent, CQVSMessage::kFeedbackSavingThrow, *report);
    }
    return result;
}

// Despite the general name, the feedback code is fixed to the disease one; RunDiseaseCheck uses
// this for both outcomes.
void CQVSCreature::SendFeedbackValue(std::int32_t value)
{
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, GetId());
    data->SetInt(0, value);
    NotifyFeedback(kFeedbackDisease, std::move(data));
}

// The effect carries its own state in its ints: 0 is the table row, 1 tells that a save was made
// before, 2 that a check has taken place, 3 and 4 the day and time of the next check. Returns 1
// when the disease struck, else 0, also for a null or different effect.
std::int32_t CQVSCreature::RunDiseaseCheck(CGameEffectData* disease, std::uint32_t day, std::uint32_t time)
{
    if (disease == nullptr || disease->type != kTypeDisease) {
        return 0;
    }
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::disease);
    const std::int32_t row = disease->GetInt(0);
    std::int32_t saveDc = 0;
    if (table != nullptr) {
        table->GetInt(row, "Subs_Save", saveDc);
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
    // The daily check comes from no attack: its report goes out at once
    // rather than waiting on the creator's attack record.
    const std::int32_t saved =
        MakeSavingThrow(kSaveFortitude, static_cast<std::uint16_t>(saveDc), kSaveVersusDisease, disease->creatorId, 0);

    std::int32_t struck = 0;
    if (saved == kSaveMade) {
        SendFeedbackValue(0);
        // The strike branch leaves int 1 alone, so the two saves that cure need not come in a row.
        if (disease->GetInt(1) == 1) {
            // The second save cures: the disease leaves through the event
            // queue like any removed effect.
            if (aiMaster != nullptr) {
                // The event gets a copy, because this method goes on writing to the disease after
                // the call.
                aiMaster->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventRemoveEffect,
                                             new CGameEffectData(disease));
            }
        } else {
            disease->SetInt(1, 1);
        }
        disease->SetInt(2, 1);
    } else {
        // Each table row has up to three ability losses. A triple with an unreadable cell is
        // skipped and the others still count.
        for (int triple = 1; triple <= 3; ++triple) {
            const std::string digit = std::to_string(triple);
            std::int32_t sides = 0;
            std::int32_t dice = 0;
            std::int32_t ability = 0;
            // The column names mislead: Dice_ holds the sides and Dam_ the number of dice. Dice_1
            // of 6 with Dam_1 of 2 rolls two six-sided dice.
            if (table == nullptr || !table->GetInt(row, ("Dice_" + digit).c_str(), sides) ||
                !table->GetInt(row, ("Dam_" + digit).c_str(), dice) ||
                !table->GetInt(row, ("Type_" + digit).c_str(), ability)) {
                continue;
            }
            auto* decrease = new CGameEffectData(1);
            decrease->type = kTypeAbilityDecrease;
            decrease->SetInt(0, ability);
            // A negative count is raised to 0 first; cast to unsigned as it is, it would become a
            // huge number of dice.
            decrease->SetInt(1, CQVRules::RollDice(static_cast<std::uint32_t>(std::max(dice, 0)), sides));
            decrease->SetCreator(disease->creatorId);
            // The loss takes its duration, category and spell from the disease, so it lasts on the
            // same terms.
            decrease->duration = disease->duration;
            decrease->SetDurationType(disease->GetDurationType());
            decrease->SetCategory(disease->GetCategory());
            decrease->spellId = disease->spellId;
            if (aiMaster != nullptr) {
                aiMaster->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventApplyEffect, decrease);
            } else {
                // With no AI master there is no queue to hand the effect to, so it is freed here.
                delete decrease;
            }
        }
        // A copy of the disease turned into a visual effect keeps the other fields; the disease
        // itself must stay as it is.
        auto* visual = new CGameEffectData(disease);
        visual->type = kTypeVisualEffect;
        visual->SetInt(0, kDiseaseVisual);
        ApplyGameEffect(visual, 0, 0);
        if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr && table != nullptr) {
            CExoText script;
            // Int 2 is still 0 at the first check, which picks the incubation script; later
            // strikes run the daily one. A made save sets it too, so a first strike after one
            // already runs the daily script. Int 2 must therefore be read before it is set below.
            table->GetString(row, disease->GetInt(2) == 0 ? "End_Incu_Script" : "24_Hour_Script", script);
            machine->RunNamedScript(script, GetId(), 1);
        }
        disease->SetInt(2, 1);
        SendFeedbackValue(0);
        struck = 1;
    }

    // The next check: one game day on. The day is added as a day: its
    // length in milliseconds is no valid time of day to add.
    if (CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(this) : nullptr) {
        std::uint32_t nextDay = day;
        std::uint32_t nextTime = time;
        clock->OffsetDayTime(day, time, 1, 0, nextDay, nextTime);
        // Both outcomes get here, so a creature that saved is checked again as well. Without a
        // clock the old day and time stay.
        disease->SetInt(3, static_cast<std::int32_t>(nextDay));
        disease->SetInt(4, static_cast<std::int32_t>(nextTime));
    }
    return struck;
}

// Hit point damage goes through the event queue, while the force drain and ability losses are
// applied directly. Ability loss is rebuilt from the total number of periods rather than added to.
// Returns 0 only when the table or the poison is missing, and 1 even if the row does no damage.
std::int32_t CQVSCreature::ApplyPoisonDamage(std::int32_t row, CGameEffectData* poison, std::int32_t loading,
                                             float periods)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::poison);
    if (table == nullptr || poison == nullptr) {
        return 0;
    }
    // The period count is read from a save: past an int it saturates, and
    // not a number or below zero it counts no period. Its products are
    // taken in 64 bits and held to an int's range.
    const std::int64_t whole = std::max(SaturatingInt32(periods), 0);
    // Two 32-bit factors cannot overflow the 64-bit product; this then clamps it, where a plain
    // cast could turn a large loss into a negative one.
    const auto held = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    const auto read = [&](const char* column) {
        std::int32_t value = 0;
        table->GetInt(row, column, value);
        return value;
    };
    const std::int32_t hitPoints = read("DAM_HP");
    const std::int32_t forcePoints = read("DAM_FP");
    // The position is the ability number written to the decrease effect and used to remove the
    // older one, so the order must not change.
    static constexpr const char* kAbilityColumns[] = {"DAM_STR", "DAM_DEX", "DAM_CON",
                                                      "DAM_INT", "DAM_WIS", "DAM_CHR"};
    std::array<std::int32_t, 6> abilityDamage{};
    bool anyAbility = false;
    for (std::size_t ability = 0; ability < abilityDamage.size(); ++ability) {
        abilityDamage[ability] = read(kAbilityColumns[ability]);
        anyAbility = anyAbility || abilityDamage[ability] > 0;
    }
    std::int32_t duration = 0;
    if (anyAbility) {
        // The time left, counted from the first period. With DURATION 60, PERIOD 6 and three
        // periods, two have passed and 60 - 6 * 2 = 48 remain.
        duration = held(read("DURATION") - std::int64_t{read("PERIOD")} * (whole - 1));
    }

    if (hitPoints > 0) {
        auto* damage = new CGameEffectData(poison);
        damage->type = kTypeDamage;
        damage->SetDurationType(kDurationInstant);
        // The copy has the poison's ints; the count is set before the writes below, which go up to
        // index 21.
        damage->SetIntCount(kDamageIntCount);
        // Clears the buckets first, because 13 and 14 lie in this range and get their real values
        // right after.
        for (std::int32_t bucket = 0; bucket <= 14; ++bucket) {
            damage->SetInt(bucket, -1);
        }
        damage->SetInt(kPoisonDamageBucket, hitPoints);
        damage->SetInt(14, hitPoints);
        damage->SetInt(16, 1000);
        damage->SetInt(17, kPoisonDamageFlag);
        damage->SetInt(18, 0);
        damage->SetInt(21, 1);
        CServerExoApp* const server = GetServerExoApp();
        CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
        if (aiMaster != nullptr) {
            aiMaster->ScheduleEventAfter(0, 0, poison->creatorId, GetId(), kEventApplyEffect, damage);
        } else {
            delete damage;
        }
    }
    if (forcePoints > 0) {
        auto* drain = new CGameEffectData(poison);
        drain->type = kTypeForceDamage;
        drain->SetDurationType(kDurationInstant);
        drain->SetInt(0, forcePoints);
        ApplyGameEffect(drain, loading, 0);
    }
    for (std::size_t ability = 0; ability < abilityDamage.size(); ++ability) {
        // Once the time is used up no new loss is applied, and the older one is left to itself.
        if (abilityDamage[ability] <= 0 || duration <= 0) {
            continue;
        }
        // The whole periods' damage replaces what this poison took before.
        RemoveEffectsOfSpell(poison->spellId, kTypeAbilityDecrease, static_cast<std::int32_t>(ability));
        auto* decrease = new CGameEffectData(poison);
        decrease->type = kTypeAbilityDecrease;
        decrease->SetInt(0, static_cast<std::int32_t>(ability));
        // The total so far: a DAM_STR of 2 gives a loss of 6 at the third period. This is right
        // only because the previous loss was removed above.
        decrease->SetInt(1, held(abilityDamage[ability] * whole));
        decrease->SetDurationType(kDurationTemporary);
        decrease->duration = static_cast<float>(duration);
        decrease->isExposed = 0;
        ApplyGameEffect(decrease, loading, 0);
    }
    return 1;
}
