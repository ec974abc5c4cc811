// Disease and poison: whether the creature catches one (immunity, one at a
// time, a Fortitude save against the row's DC) and the timing in the
// effect's integers that the object's effect update follows to run the
// creature's disease and poison ticks.
#include <algorithm>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"

using namespace EffectSupport;

namespace {

constexpr std::int32_t kFortitudeSave = 1;
constexpr std::uint8_t kSaveVersusDisease = 5;
constexpr std::uint8_t kSaveVersusPoison = 12;
constexpr std::int32_t kImmunityPoison = 2;
constexpr std::int32_t kImmunityDisease = 3;
constexpr std::int32_t kFeedbackPoisonImmune = 62;
constexpr std::int32_t kFeedbackDiseaseImmune = 125;
constexpr std::int32_t kPoisonDamageFlag = 8192;
constexpr std::int32_t kDiseaseVisual = 51;
constexpr std::int32_t kPoisonVisual = 1003;
constexpr std::uint8_t kPoisonedCue = 28;
// The poison tick state a poison starts from.
constexpr float kFirstPoisonPeriods = 2.0f;
constexpr float kMsPerSecond = 1000.0f;
constexpr std::uint64_t kMsPerMinute = 60000;

// The integers of a poison effect.
constexpr std::int32_t kPoisonRow = 0;
// ApplyPoison stamps ints 1 and 2 with the moment of application, and StartPoison copies them into
// ints 3 and 4 once the save has failed.
constexpr std::int32_t kPoisonStartDay = 1;
constexpr std::int32_t kPoisonStartTime = 2;
constexpr std::int32_t kPoisonTickDay = 3;
constexpr std::int32_t kPoisonTickTime = 4;
constexpr std::int32_t kPoisonDuration = 5;
constexpr std::int32_t kPoisonPeriod = 6;
constexpr std::int32_t kPoisonTickCount = 7;
// Of a disease effect: the end of its incubation.
constexpr std::int32_t kDiseaseRow = 0;
// A disease uses the same two integers that hold a poison's tick day and time, so what ints 3 and
// 4 mean depends on the effect's type.
constexpr std::int32_t kIncubationDay = 3;
constexpr std::int32_t kIncubationTime = 4;

// A null table reads as 0, which the caller cannot tell from a stored 0. For a disease without its
// table, both the save DC and the incubation hours become 0.
std::int32_t ReadCell(const C2DA* table, std::int32_t row, const char* column)
{
    std::int32_t value = 0;
    if (table != nullptr) {
        table->GetInt(row, CExoText(column), value);
    }
    return value;
}

// Clamping comes before the narrowing because a bare cast would wrap: 70000 becomes 65535 here
// instead of 4464, and -5 becomes 0 instead of 65531.
std::uint16_t SaveDc(std::int32_t value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

CQVWorldClock* ClockOf(const CQVSObject& object)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetClockForObject(&object) : nullptr;
}

// Both outputs are zeroed first, so an object without a clock gets day 0, time 0 and never
// uninitialised values.
void Now(const CQVSObject& object, std::uint32_t& day, std::uint32_t& time)
{
    day = 0;
    time = 0;
    if (CQVWorldClock* const clock = ClockOf(object)) {
        clock->CurrentDayAndTime(day, time);
    }
}

// The incubation ends the row's hours of game time from now; a game hour
// lasts the module's minutes per hour.
void StampIncubationEnd(const CQVSCreature& creature, CGameEffectData& disease, std::int32_t hours)
{
    CQVWorldClock* const clock = ClockOf(creature);
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetCurrentModule() : nullptr;
    // The day length is a divisor below, so a clock reporting 0 must stop here. Ints 3 and 4 then
    // keep whatever they held.
    if (clock == nullptr || clock->GetMsPerDay() == 0) {
        return;
    }
    // Without a current module an hour counts as 0 minutes, which makes the incubation end at the
    // present moment.
    const std::uint64_t minutesPerHour = module != nullptr ? module->GetMinutesPerHour() : 0;
    // Widened to 64 bits before multiplying, since the milliseconds can exceed 32 bits; negative
    // hours count as 0. For example, 36 hours at 2 minutes each give 4,320,000 ms, which with a
    // day of 2,880,000 ms splits into 1 day and 1,440,000 ms.
    const std::uint64_t wait = static_cast<std::uint64_t>(std::max(hours, 0)) * minutesPerHour * kMsPerMinute;
    const std::uint64_t days = std::min<std::uint64_t>(wait / clock->GetMsPerDay(), UINT32_MAX);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    std::uint32_t endDay = day;
    std::uint32_t endTime = time;
    clock->OffsetDayTime(day, time, static_cast<std::uint32_t>(days),
                         static_cast<std::uint32_t>(wait % clock->GetMsPerDay()), endDay, endTime);
    disease.SetInt(kIncubationDay, static_cast<std::int32_t>(endDay));
    disease.SetInt(kIncubationTime, static_cast<std::int32_t>(endTime));
}

// A poison that does not take hold stays only until the AI master takes
// it off again through the ordinary removal.
void ScheduleRemovalAtOnce(const CGameEffectData& effect, const CQVSCreature& creature)
{
    // The event has no delay and carries its own copy of the effect, not the caller's object.
    // Without an AI master nothing is queued.
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, 0, effect.creatorId, creature.GetId(), kEventRemoveEffect,
                                   new CGameEffectData(&effect));
    }
}

// The save failed: the creature is told, it cries out, the first period
// hurts and the timing starts.
void StartPoison(CQVSCreature& creature, CGameEffectData& poison, const C2DA& table)
{
    const std::int32_t row = poison.GetInt(kPoisonRow);
    CQVMessageData report;
    report.SetInt(0, ReadCell(&table, row, "Name"));
    report.SetObjectId(0, creature.GetId());
    creature.SendPoisonReportNearby(report);
    creature.PlaySoundCueNearby(kPoisonedCue);
    // Set before the damage call, because that call is handed this effect and must find its
    // starting state in place.
    poison.SetFloat(0, kFirstPoisonPeriods);
    creature.ApplyPoisonDamage(row, &poison, 0, 1.0f);
    // Ticks are timed from the stamp in ints 1 and 2, so the caller has to write those before
    // calling this method.
    poison.SetInt(kPoisonTickDay, poison.GetInt(kPoisonStartDay));
    poison.SetInt(kPoisonTickTime, poison.GetInt(kPoisonStartTime));
    const std::int32_t duration = ReadCell(&table, row, "DURATION");
    poison.SetInt(kPoisonDuration, duration);
    poison.SetDurationType(kDurationTemporary);
    // The table gives seconds, kept unchanged in int 5, while the effect's own duration is in
    // milliseconds: a cell of 20 becomes 20000. The type is forced to temporary whatever the
    // poison arrived with.
    poison.duration = static_cast<float>(duration) * kMsPerSecond;
    poison.SetInt(kPoisonPeriod, ReadCell(&table, row, "PERIOD"));
    // The damage dealt above is not counted as a tick.
    poison.SetInt(kPoisonTickCount, 0);
}

} // namespace

void CQVSEffectListHandler::RegisterAfflictionEffects()
{
    SetHandlers(kTypeDisease, &CQVSEffectListHandler::ApplyDisease, &CQVSEffectListHandler::RemoveDisease);
    SetHandlers(kTypePoison, &CQVSEffectListHandler::ApplyPoison, &CQVSEffectListHandler::RemovePoison);
}

// A refused disease returns 1 and is dropped on the spot. When loading, the checks and the
// incubation stamp are skipped, so a saved disease is not rolled for again and keeps its stored
// end time.
std::int32_t CQVSEffectListHandler::ApplyDisease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    if (loading == 0) {
        // Only an instant disease is changed, so that it can last; a temporary one keeps its
        // duration.
        if (effect->GetDurationType() == kDurationInstant) {
            effect->SetDurationType(kDurationPermanent);
        }
        const C2DA* const table = GetRulesTable(CQVRulesTableSet::disease);
        const std::int32_t row = effect->GetInt(kDiseaseRow);
        // The order matters: the save is rolled last, so an invulnerable, immune or already
        // diseased creature makes no roll. Any nonzero save result refuses the disease.
        if (IsInvulnerable(*creature) ||
            RefusedByImmunity(*creature, kImmunityDisease, kFeedbackDiseaseImmune, *effect) ||
            HasOtherOfType(*creature, kTypeDisease, effect) ||
            creature->MakeSavingThrow(kFortitudeSave, SaveDc(ReadCell(table, row, "First_Save")), kSaveVersusDisease,
                                      effect->creatorId, 0) != 0) {
            return 1;
        }
        creature->SendFeedbackValue(0);
        StampIncubationEnd(*creature, *effect, ReadCell(table, row, "Incu_Hours"));
    }
    ApplyCompanion(*creature, *effect, kTypeVisualEffect, {{0, kDiseaseVisual}}, loading);
    // Set outside the loading block so that a loaded disease marks its creature too.
    creature->diseased = 1;
    return 0;
}

// The marker is cleared without looking for another disease, which relies on ApplyDisease refusing
// a second one.
std::int32_t CQVSEffectListHandler::RemoveDisease(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        creature->diseased = 0;
    }
    return 1;
}

// Unlike ApplyDisease, this returns 0 even when the poison is refused; the refused effect is then
// taken off by the event from ScheduleRemovalAtOnce.
std::int32_t CQVSEffectListHandler::ApplyPoison(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // These checks also run on loading, unlike the immunity check and the save. The poisoned
    // marker is what limits a creature to one poison.
    if (IsInvulnerable(*creature) || creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0 ||
        creature->poisoned != 0) {
        ScheduleRemovalAtOnce(*effect, *creature);
        return 0;
    }
    if (loading == 0) {
        if (creature->GetStatistics().IsImmuneTo(kImmunityPoison, CreatorCreature(*effect))) {
            auto data = std::make_unique<CQVMessageData>();
            data->SetInt(0, 0);
            data->SetInt(1, 0);
            data->SetInt(2, kPoisonDamageFlag);
            SendFeedbackWithCopy(*creature, kFeedbackPoisonImmune, *effect, std::move(data));
            ScheduleRemovalAtOnce(*effect, *creature);
            return 0;
        }
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        Now(*creature, day, time);
        effect->SetInt(kPoisonStartDay, static_cast<std::int32_t>(day));
        effect->SetInt(kPoisonStartTime, static_cast<std::int32_t>(time));
        const C2DA* const table = GetRulesTable(CQVRulesTableSet::poison);
        const std::int32_t row = effect->GetInt(kPoisonRow);
        // A missing table refuses the poison before any roll, and StartPoison can therefore take
        // the table by reference.
        if (table == nullptr || creature->MakeSavingThrow(kFortitudeSave, SaveDc(ReadCell(table, row, "DC_SAVE")),
                                                          kSaveVersusPoison, effect->creatorId, 0) != 0) {
            ScheduleRemovalAtOnce(*effect, *creature);
            return 0;
        }
        StartPoison(*creature, *effect, *table);
    }
    // Also a loaded poison shows itself again and takes the marker back.
    CGameEffectData* const visual = NewEffect(kTypeVisualEffect, kDurationInstant, effect->creatorId);
    visual->SetInt(0, kPoisonVisual);
    visual->SetInt(2, 0);
    visual->SetObjectId(0, effect->creatorId);
    creature->ApplyGameEffect(visual, 0, 0);
    creature->poisoned = 1;
    // Remembers which poison took hold, so that RemovePoison can tell it from a refused one.
    creature->poisonEffectId = static_cast<std::int64_t>(effect->id);
    return 0;
}

// Only the poison that took hold clears the marker. If poison 7 is active and poison 9 was
// refused, removing 9 changes nothing on the creature, while removing 7 resets the marker and sets
// the id to -1. Both leave the list.
std::int32_t CQVSEffectListHandler::RemovePoison(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature != nullptr && creature->poisoned != 0 &&
        creature->poisonEffectId == static_cast<std::int64_t>(effect->id)) {
        creature->poisoned = 0;
        creature->poisonEffectId = -1;
    }
    return 1;
}
