// The creature's AI tick: how much game time passed, its script timers
// (spawn, heartbeat, state script, perception), its combat round, excited
// and combat states, timed effects and actions, ground contact,
// regeneration of the player's creatures, the player's action slots and the
// creature's AI level.
#include <algorithm>
#include <cmath>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "exobase/Prefetch.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/commands/CQVMessageData.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrapRecord.h"
#include "server/world/CQVSTrigger.h"
#include "server/rules/CQVRules.h"

namespace {

// Runs one AI step for a creature. RunAiTick drives it: the script timers go first, on stamps of
// their own, then elapsedMs is measured from the last action time, and the combat round, excited
// state, combat timeout, regeneration and stealth experience all count with that one value. The
// action time is set again once the action queue has run, so the next tick measures from this
// one's stamp. SetCombatState and SetExcitedState start the countdowns that later ticks run down,
// and leaving combat also clears the round and the targets.
constexpr std::int32_t kTopLevel = 4;

// Trap searches: every 3 s within 3 m, or every 0.1 s within 20 m with +10
// while searching.
constexpr std::uint32_t kTrapSearchMs = 3000;
constexpr std::uint32_t kDetectModeSearchMs = 100;
// Compared with squared distances, so these are 3 * 3 and 20 * 20.
constexpr float kTrapSearchRangeSquared = 9.0f;
constexpr float kDetectModeRangeSquared = 400.0f;
constexpr std::int32_t kSearchBonus = 10;
constexpr std::int32_t kRunningPenalty = 5;
constexpr std::int32_t kSearchAnimation = 10000;
constexpr std::uint8_t kSkillAwareness = 3;
// A trap that regards the creature above this never shows itself to it.
constexpr std::int32_t kTrapFriendReputation = 89;
constexpr std::int32_t kCombatLevel = 2;
constexpr std::int32_t kPlayersNearLevel = 1;
constexpr std::int32_t kIdleLevel = 0;

// The interval is drawn anew after each heartbeat, from 3000 to 4199 ms, so creatures that started
// together drift apart.
constexpr std::int32_t kHeartbeatBase = 3000;
constexpr std::int32_t kHeartbeatSpread = 1200;
constexpr std::int32_t kPartyPerceptionBase = 300;
constexpr std::int32_t kPartyPerceptionSpread = 400;
constexpr std::uint32_t kPlayerPerceptionMs = 200;
constexpr std::uint32_t kOtherPerceptionMs = 4000;
// At AI level 0 a perception pass runs once this many due passes were
// skipped; after a pass the count restarts below this.
constexpr std::int32_t kIdlePerceptionSkips = 148;
// The count restarts between 0 and 49. From 30, the due passes numbered 30 to 148 are skipped, 119
// in all, and the next one runs.
constexpr std::int32_t kPerceptionCountSpread = 50;
// At AI level 0 heartbeats run once the interval / 64 due ones were
// skipped.
constexpr std::int32_t kIdleHeartbeatShift = 6;

constexpr std::int32_t kCombatTimeoutMs = 8000;
constexpr std::uint8_t kEntryTargeted = 1;
constexpr std::int32_t kPeacefulFaction = 5;
constexpr std::int32_t kVoiceCueChanceIn10 = 3;
constexpr std::int32_t kVoiceCueCount = 5;
constexpr float kVoiceCueRange = 30.0f;
constexpr float kBattleMusicRange = 30.0f;

constexpr std::uint32_t kActionSlotRefreshMs = 300;
constexpr float kFormationSearchLimit = 5.0f;
constexpr std::int32_t kLiftedMoveFirst = 4;
constexpr std::int32_t kLiftedMoveLast = 5;

// A rate of regeneration never drops below this share of the maximum per
// second, so whole points come eventually.
constexpr double kLeastRegenerationRate = 0.0001;
constexpr int kRegenerationInCombat = 0;
constexpr int kRegenerationAtPeace = 1;

CQVWorldClock* ClockFor(const CQVSObject& object)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetClockForObject(&object) : nullptr;
}

// Without a server or a clock the stamp keeps its default value.
CQVSCreature::WorldStamp Now(const CQVSObject& object)
{
    CQVSCreature::WorldStamp now;
    if (CQVWorldClock* const clock = ClockFor(object)) {
        clock->CurrentDayAndTime(now.day, now.time);
    }
    return now;
}

// The millisecond part of now - then on the main clock; 0 when now lies
// before then.
std::uint32_t MsSince(const CQVSCreature::WorldStamp& now, std::uint32_t thenDay, std::uint32_t thenTime)
{
    // The main clock only does the subtraction here; the stamps may come from another clock, as
    // those of RefreshActionSlotsWhenDue do.
    CServerExoApp* const server = GetServerExoApp();
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    if (server == nullptr ||
        server->GetMainClock()->DiffDayTimes(now.day, now.time, thenDay, thenTime, days, ms) ==
            CQVWorldClock::kRefused) {
        return 0;
    }
    return ms;
}

std::uint32_t MsSince(const CQVSCreature::WorldStamp& now, const CQVSCreature::WorldStamp& then)
{
    return MsSince(now, then.day, then.time);
}

// As MsSince, whole days included.
std::uint64_t WholeMsSince(const CQVSCreature::WorldStamp& now, const CQVSCreature::WorldStamp& then)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetMainClock()->ElapsedMs(now.day, now.time, then.day, then.time) : 0;
}

void ChangeLevel(CQVSCreature& creature, std::int32_t level)
{
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ChangeObjectLevel(&creature, static_cast<std::uint32_t>(level));
    }
}

// An empty script name is normal and does nothing.
void RunScript(const CExoText& name, ObjectId self)
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr && !name.IsEmpty()) {
        machine->RunNamedScript(name, self, 1);
    }
}

// The "StateScripts" row a state selects; -1 for none.
int StateScriptRowFor(std::uint8_t state)
{
    switch (state) {
    case 1:
        return 3;
    case 11:
        return 1;
    case 2:
        return 2;
    default:
        return -1;
    }
}

// The whole points a rate (share of the maximum per second) gives over the
// elapsed time, the fraction kept in the remainder the statistics hold.
std::int32_t WholeRegeneration(float percent, std::int32_t maximum, std::uint32_t elapsedMs,
                               std::int32_t (CQVSCreatureStatistics::*take)(float), CQVSCreatureStatistics& statistics)
{
    // The floor applies to points per second, after the maximum is multiplied in. 2 percent of 50
    // gives 1 point per second; 0 percent still gives 0.0001, about one point in 10000 seconds.
    const double rate = std::max(static_cast<double>(percent) / 100.0 * maximum, kLeastRegenerationRate);
    // At 1 point per second a 33 ms tick brings only 0.033 points, so without the remainder kept
    // by the statistics short ticks would never add up to a whole point.
    const float amount = static_cast<float>(elapsedMs) / 1000.0f * static_cast<float>(rate);
    return (statistics.*take)(amount);
}

} // namespace

// The order matters: elapsedMs must be set before the steps that count with it, and the combat
// timeout must come before Regenerate and UpdateAiLevel, so that a fight ending in this tick
// already changes the regeneration row and the AI level.
void CQVSCreature::RunAiTick()
{
    CExoSystem* const system = GetExoSystem();
    // Read before any other work, so the start time handed to the action queue also covers the
    // script timers.
    const std::uint64_t tickStart = system != nullptr ? system->GetClock().GetMicroseconds() : 0;
    if ((statisticsIsPC == 1 || playerControlled != 0) && aiLevel != kTopLevel) {
        ChangeLevel(*this, kTopLevel);
    }
    UpdateScriptTimers(1);

    // This one stamp serves the elapsed time, the effects, the queue and the new last action time,
    // so time spent inside the tick is counted by the next one.
    const WorldStamp now = Now(*this);
    std::uint32_t lastDay = 0;
    std::uint32_t lastTime = 0;
    GetLastActionTime(lastDay, lastTime);
    elapsedMs = MsSince(now, lastDay, lastTime);
    if (const CServerExoApp* const server = GetServerExoApp(); server != nullptr && server->GetCore()->aiDebugSwitch == 1) {
        // The cap stops a long gap from taking off more than one full period.
        debugTimerMs -= static_cast<std::int32_t>(std::min<std::uint32_t>(elapsedMs, kDebugTimerMs));
        if (debugTimerMs <= 0) {
            debugTimerMs = kDebugTimerMs;
        }
    }

    UpdateCombatRound();
    UpdateExcitedTimer();
    UpdateTimedEffects(now.day, now.time);
    RunActionQueue(now.day, now.time, tickStart);
    SetLastActionTime(now.day, now.time);

    // Looked up after the action queue, because an action may have changed the creature's area.
    CQVSArea* const area = LookUpArea();
    if (area != nullptr) {
        KeepOnGround(*area);
    }
    RefreshActionPriority();
    if (area != nullptr) {
        DetectTraps();
    }
    UpdateCombatTimeout();
    Regenerate();
    if (IsPlayerCharacter()) {
        RefreshActionSlotsWhenDue();
    }
    // Recomputed at most once a tick, however many changes set the flag before this point.
    if (statsDirty == 1) {
        GetStatistics().UpdateCombatInformation();
        statsDirty = 0;
    }
    UpdateAiLevel(area);
    if (area != nullptr) {
        UpdateStealthExperience(*area);
    }
}

// Only depths up to 1 fetch the creature's own parts; the base class is called at every depth.
void CQVSCreature::PrefetchAiReferences(std::int32_t depth) const
{
    if (depth <= 1) {
        PrefetchBytes(m_combatRound.get(), 1);
        PrefetchBytes(m_statistics.get(), 1);
    }
    CQVSObject::PrefetchAiReferences(depth);
}

// Takes z from the area's floor on each tick. A player-controlled creature standing in no room is
// moved to a free spot near its formation point, unless it is the player's current creature or a
// conversation or animated cutscene is on.
void CQVSCreature::KeepOnGround(CQVSArea& area)
{
    Vector position = GetPosition();
    CQVSRoom* room = nullptr;
    position.z = area.GetHeightAt(position, 1, &room);
    if (room == nullptr && playerControlled != 0) {
        CServerExoApp* const server = GetServerExoApp();
        const CServerClientLink* const link = GetServerClientLink();
        Vector follow{};
        if (server != nullptr && GetId() != server->GetPlayerCreatureId() && link != nullptr &&
            !link->IsConversationPending() && !link->IsAnimatedCutscene() &&
            link->GetFormationFollowPoint(GetId(), follow)) {
            Vector spot{};
            if (area.FindStandingSpotNear(follow, &GetPathSearch(), 1, spot, kFormationSearchLimit) != 0) {
                position = spot;
                position.z = area.GetHeightAt(spot, 1);
            }
        }
    }
    // Added after z was taken from the floor, so the offset does not pile up from tick to tick.
    if (moveState >= kLiftedMoveFirst && moveState <= kLiftedMoveLast) {
        position.z += heightOffset;
    }
    SetPosition(position, 1, 0);
}

// Combat ends on the tick after the linger timer falls below 1: with 100 ms left and 150 ms
// elapsed, this tick leaves -50 and the next one calls SetCombatState.
void CQVSCreature::UpdateCombatTimeout()
{
    if (inCombat != 1) {
        return;
    }
    // The delay after a use in combat runs only while the fight lasts.
    if (combatTimer > 0) {
        // Worked out in 64 bits and held at 0, so a long tick cannot drive the timer negative.
        combatTimer = static_cast<std::int32_t>(
            std::max<std::int64_t>(0, static_cast<std::int64_t>(combatTimer) - static_cast<std::int64_t>(elapsedMs)));
    }
    // Being targeted breaks stealth unless the stealth activity is locked. SetStealthMode is
    // called only if the flag was set, not on every tick of the fight.
    if (combatEngagement == kEntryTargeted && (activityLocks & kActivityStealth) == 0) {
        const bool wasHidden = (activityFlags & kActivityStealth) != 0;
        activityFlags &= ~kActivityStealth;
        if (wasHidden) {
            SetStealthMode(0, 0);
        }
    }
    if (combatLingerTimer >= 1) {
        combatLingerTimer -= static_cast<std::int32_t>(elapsedMs);
    } else {
        // The engagement goes along by value, so the client can still be told after SetCombatState
        // has cleared the field.
        SetCombatState(0, combatEngagement);
    }
}

// Only living, player-controlled creatures that are not downed regenerate. If the table is
// missing, both percentages stay 0 and the least rate applies.
void CQVSCreature::Regenerate()
{
    if (IsDead() != 0 || IsDownedPartyMember(this) != 0 || playerControlled == 0) {
        return;
    }
    // A fight with engagement 2 regenerates at the peaceful rate.
    const int row = inCombat == 0 || combatEngagement == 2 ? kRegenerationAtPeace : kRegenerationInCombat;
    float healthPercent = 0.0f;
    float forcePercent = 0.0f;
    if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Regeneration)) {
        table->GetFloatAt(row, GetRulesColumn(RulesColumn::Regeneration_HealthRegen), healthPercent);
        table->GetFloatAt(row, GetRulesColumn(RulesColumn::Regeneration_ForceRegen), forcePercent);
    }
    CQVSCreatureStatistics& statistics = GetStatistics();
    const std::int32_t maximum = GetHitPointsMax(1);
    const std::int32_t gained = WholeRegeneration(healthPercent, maximum, elapsedMs,
                                                  &CQVSCreatureStatistics::TakeWholeHitPointRegen, statistics);
    // Capped at the maximum; any whole points beyond it are lost, not saved for later.
    SetHitPointsLeft(std::min(GetHitPointsLeft(1) + gained, maximum));

    const std::int32_t forceMaximum = ComputeMaxForcePoints();
    if (forceMaximum >= 1) {
        const std::int32_t capacity = forceMaximum + statistics.ForcePointsBonus;
        const std::int32_t force = WholeRegeneration(forcePercent, capacity, elapsedMs,
                                                     &CQVSCreatureStatistics::TakeWholeForceRegen, statistics);
        statistics.CurrentForce = static_cast<std::int16_t>(
            std::min(capacity, force + statistics.CurrentForce + statistics.ForcePointsBonus));
    }
}

// Works on the core's third clock, not the creature's own, so actionSummaryStamp must only be
// compared with stamps of that clock. It moves only on a refresh, so the 300 ms run from one
// refresh to the next.
void CQVSCreature::RefreshActionSlotsWhenDue()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr && server->GetCore() != nullptr ? server->GetCore()->GetClock3()
                                                                                    : nullptr;
    if (clock == nullptr) {
        return;
    }
    WorldStamp now;
    clock->CurrentDayAndTime(now.day, now.time);
    if (MsSince(now, actionSummaryStamp) >= kActionSlotRefreshMs) {
        RefreshActionSlots();
        actionSummaryStamp = now;
    }
}

// Combat raises the level to 2 but never lowers a higher one. Out of combat only a level of
// exactly 2 drops, to 1 with players in the area or 0 without, so a player creature at 4 is left
// alone.
void CQVSCreature::UpdateAiLevel(const CQVSArea* area)
{
    if (inCombat == 1) {
        if (aiLevel < kCombatLevel) {
            ChangeLevel(*this, kCombatLevel);
        }
        return;
    }
    if (aiLevel == kCombatLevel && area != nullptr) {
        ChangeLevel(*this, area->GetPlayerCount() != 0 ? kPlayersNearLevel : kIdleLevel);
    }
}

// spottedPlayerCountdown is 0 when nothing is pending, a number of milliseconds while waiting, and
// -1 for a loss due at once.
void CQVSCreature::UpdateStealthExperience(CQVSArea& area)
{
    if (area.IsStealthXPEnabled() == 0) {
        spottedPlayerCountdown = 0;
        return;
    }
    if (spottedPlayerCountdown == 0) {
        return;
    }
    if (spottedPlayerCountdown != -1 && spottedPlayerCountdown > static_cast<std::int32_t>(elapsedMs)) {
        spottedPlayerCountdown -= static_cast<std::int32_t>(elapsedMs);
        return;
    }
    const std::uint32_t current = area.GetStealthXPCurrent();
    const std::uint32_t loss = area.GetStealthXPLoss();
    // The loss stops at 0 instead of wrapping the unsigned value: 30 with a loss of 50 gives 0.
    // Clearing the countdown afterwards makes each loss happen once.
    area.SetStealthXPCurrent(std::min(area.GetStealthXPMax(), loss > current ? 0u : current - loss));
    spottedPlayerCountdown = 0;
}

// With fromTick other than 1 no interval counts as due, so only the work of a creature not yet
// spawned is done.
void CQVSCreature::UpdateScriptTimers(std::int32_t fromTick)
{
    const WorldStamp now = Now(*this);
    if (spawnScriptFired == 0) {
        RunScript(scriptSpawn, GetId());
        // An ordinary creature counts as spawned from here on. One from an encounter or under
        // player control stays unspawned until the end of this call, which forces a heartbeat and
        // both perception passes right away.
        if (encounterId == kInvalidObjectId && playerControlled == 0) {
            spawnScriptFired = 1;
        }
    }
    const bool spawned = spawnScriptFired != 0;

    // Heartbeat.
    // Whole days count too: a heartbeat a day and a moment late is due.
    const std::uint64_t sinceHeartbeat = WholeMsSince(now, lastHeartbeatStamp);
    if ((fromTick == 1 && sinceHeartbeat >= static_cast<std::uint64_t>(heartbeatInterval)) ||
        !spawned) {
        ++heartbeatCounter;
        bool run = true;
        bool reset = true;
        // With an interval of 3200 the limit is 3200 >> 6 = 50: 49 due heartbeats are skipped and
        // the 50th runs.
        if (aiLevel == kIdleLevel && heartbeatCounter < (heartbeatInterval >> kIdleHeartbeatShift)) {
            if (spawned) {
                run = false;
                reset = false;
            } else {
                heartbeatCounter = 0;
            }
        } else {
            heartbeatCounter = 0;
            // A heartbeat time of 0 was loaded from a save: only the timer
            // starts.
            run = !(spawned && lastHeartbeatStamp.time == 0);
        }
        if (run) {
            RunHeartbeat();
        }
        // A skipped heartbeat leaves the stamp alone, so it is due again on the very next tick;
        // the skips are therefore counted in ticks, not in intervals.
        if (reset) {
            lastHeartbeatStamp = now;
            heartbeatInterval = kHeartbeatBase + Zel::rand() % kHeartbeatSpread;
        }
    }

    // Perception against the party.
    const std::uint32_t sinceParty = MsSince(now, lastPartyPerceptionStamp);
    // The random interval matters only for a player character; other creatures wait the fixed 4000
    // ms.
    const bool partyDue =
        fromTick == 1 && (IsPlayerCharacter() ? sinceParty >= static_cast<std::uint32_t>(partyPerceptionInterval)
                                              : sinceParty >= kOtherPerceptionMs);
    // Player-controlled creatures normally leave this pass out, since their full pass below covers
    // everyone. For the rest the work is split: the party here, the others there.
    if (!spawned || (playerControlled == 0 && partyDue)) {
        UpdatePerceptionList(kPerceiveParty);
        partyPerceptionInterval = kPartyPerceptionBase + Zel::rand() % kPartyPerceptionSpread;
        lastPartyPerceptionStamp = now;
    }

    // Full perception.
    const std::uint32_t sincePerception = MsSince(now, lastPerceptionStamp);
    const bool perceptionDue =
        !spawned || (fromTick == 1 && sincePerception >= (IsPlayerCharacter() ? kPlayerPerceptionMs : kOtherPerceptionMs));
    if (perceptionDue) {
        const std::int32_t skipped = perceptionCounter++;
        // As with heartbeats, a skipped pass does not move its stamp, so the count goes up on each
        // following tick until the pass runs.
        if (!(spawned && skipped <= kIdlePerceptionSkips && aiLevel == kIdleLevel)) {
            perceptionCounter = Zel::rand() % kPerceptionCountSpread;
            // For a spawned creature a stamp time of 0 only starts the timer, and the first real
            // pass comes one interval later.
            if (lastPerceptionStamp.time != 0 || !spawned) {
                UpdatePerceptionList(playerControlled != 0 ? kPerceiveAll : kPerceiveOthers);
            }
            lastPerceptionStamp = now;
            const CQVSArea* const area = LookUpArea();
            // An area without players sends the creature to the idle level here, after the pass,
            // so it takes effect only as often as full passes run.
            if (area != nullptr && area->GetPlayerCount() == 0 && aiLevel != kIdleLevel) {
                ChangeLevel(*this, kIdleLevel);
            }
        }
    }
    if (!spawned) {
        spawnScriptFired = 1;
    }
}

// A dead or incapacitated creature loses only its own heartbeat script; the state script and the
// expiry of contacts and invitations still run.
void CQVSCreature::RunHeartbeat()
{
    if (IsDead() == 0 && IsIncapacitatedStub() == 0) {
        RunScript(scriptHeartbeat, GetId());
    }
    // stateScriptRow holds a state, not a table row: state 1 selects row 3, state 11 row 1.
    const int row = StateScriptRowFor(stateScriptRow);
    if (row >= 0) {
        CExoText script;
        if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::StateScripts)) {
            table->GetString(row, CExoText("SCRIPTNAME"), script);
        }
        RunScript(script, GetId());
        commandable = 0;
    }
    ExpireRecentContacts();
    ExpirePartyInvitations();
}

// Advances either the round timer or its pause, never both for the same milliseconds. While the
// player has paused the game, neither moves.
void CQVSCreature::UpdateCombatRound()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->IsPaused(CServerAppCore::kPlayerPause)) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    const std::int32_t elapsed = static_cast<std::int32_t>(elapsedMs);
    if (round.roundPaused == 0) {
        round.IncrementTimer(elapsed);
        return;
    }
    // An endless pause counts down but is never ended from here, and no strikes are played.
    if (round.infinitePause != 0) {
        round.DecrementPauseTimer(elapsed);
        return;
    }
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    if (round.pauseTimer - elapsed >= 1) {
        round.DecrementPauseTimer(elapsed);
        // At most one strike a tick, once its moment has come.
        if (record.HasStrikes() && record.IsStrikeDue(round.pauseTimer)) {
            PlayNextStrike();
        }
        return;
    }
    // The pause is over: whatever is still queued plays now.
    while (record.HasStrikes()) {
        // Each call must take a strike off this record, or the loop would not end.
        PlayNextStrike();
    }
    // Time beyond the end of the pause goes to the round: 20 ms of pause and a 50 ms tick leave
    // 30.
    const std::int32_t overflow = elapsed - round.pauseTimer;
    ContinueCombatRound(overflow);
    // The master resumes its slave's round with the same overflow, which keeps the pair in step.
    if (round.master != 0) {
        if (CQVSCreature* const slave = server->FindCreature(round.slaveId)) {
            slave->ContinueCombatRound(overflow);
        }
    }
    CQVSObject* const target = server->FindServerObject(round.roundTarget);
    if (target != nullptr && (target->IsDead() != 0 || IsDownedPartyMember(target) != 0)) {
        round.EndCombatRound(1);
    }
}

// The pause is lifted and zeroed before the overflow is added to the round timer. This happens for
// a dead or disabled creature too; only the change of animation is held back.
void CQVSCreature::ContinueCombatRound(std::int32_t overflow)
{
    CQVSCombatRound& round = GetCombatRound();
    round.SetPaused(0, kInvalidObjectId);
    round.AddPauseTime(0, 0);
    round.IncrementTimer(overflow);
    round.SetCurrentActionType(0);
    if (IsDead() != 0 || IsIncapacitatedStub() != 0 || IsDownedPartyMember(this) != 0) {
        return;
    }
    if (IsActiveAnimation(GetAnimation()) != 0 && IsDisabled(this) == 0 && round.scriptedAttackRound == 0) {
        ChangeAnimation(GetReadyAnimation());
    }
}

void CQVSCreature::UpdateExcitedTimer()
{
    if (excitedTime == 0) {
        return;
    }
    if (excitedTime > static_cast<std::int32_t>(elapsedMs)) {
        excitedTime -= static_cast<std::int32_t>(elapsedMs);
        return;
    }
    // The battle music is stopped only when a player controls this creature; for others the state
    // simply ends.
    excitedTime = 0;
    CQVSArea* const area = LookUpArea();
    if (FindPlayerControlling(GetId()) != nullptr && area != nullptr) {
        area->GetAmbientSound().PlayBattleMusic(0);
    }
}

void CQVSCreature::SetExcitedState(std::int32_t row)
{
    std::int32_t duration = 0;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::ExcitedDuration);
    // A new state can only lengthen the time left: with 4000 ms remaining, a row of 3000 ms
    // changes nothing. A missing table or value is ignored the same way.
    if (table == nullptr || !table->GetInt(row, CExoText("DURATION"), duration) || duration <= excitedTime) {
        return;
    }
    excitedTime = duration;
    CQVSArea* const area = LookUpArea();
    if (FindPlayerControlling(GetId()) != nullptr && area != nullptr &&
        GetNearestSeenEnemy(kInvalidObjectId, kInvalidObjectId, kBattleMusicRange) != kInvalidObjectId) {
        area->GetAmbientSound().PlayBattleMusic(1);
    }
}

void CQVSCreature::SetCombatState(std::int32_t state, std::uint8_t kind)
{
    // For this faction a request to enter combat becomes a full exit, with targets and round
    // cleared.
    if (GetFactionId() == kPeacefulFaction) {
        state = 0;
    }
    if (state != 0) {
        // Must be tested before inCombat is set, so the cue can come only on entering a fight, not
        // on each renewal. Rolls 0 to 2 of 0 to 9 play it.
        if (kind == kEntryTargeted && inCombat == 0 && playerControlled == 0 && !IsPlayerCharacter() &&
            Zel::rand() % 10 < kVoiceCueChanceIn10) {
            PlayCombatVoiceCue();
        }
        inCombat = 1;
        // Each further call with a nonzero state refills the full 8000 ms.
        combatLingerTimer = kCombatTimeoutMs;
        // Once the creature was targeted, a later call of another kind does not weaken that; only
        // leaving combat resets it.
        if (combatEngagement != kEntryTargeted) {
            combatEngagement = kind;
        }
        ShowCombatStateOnClient(state, kind);
        return;
    }
    inCombat = 0;
    combatLingerTimer = 0;
    combatEngagement = 0;
    RecordLastAttacker(kInvalidObjectId, 1);
    attackTarget = kInvalidObjectId;
    currentAttackTarget = kInvalidObjectId;
    spellTarget = kInvalidObjectId;
    spellTargetId = kInvalidObjectId;
    CQVSCombatRound& round = GetCombatRound();
    // Records and queued actions are emptied before the round is ended, so EndCombatRound finds
    // neither left over.
    round.ClearAttackRecords();
    round.scheduledActions.clear();
    round.roundTarget = kInvalidObjectId;
    if (round.roundStarted != 0) {
        round.EndCombatRound(0);
    }
    ShowCombatStateOnClient(state, kind);
}

void CQVSCreature::ShowCombatStateOnClient(std::int32_t state, std::uint8_t kind)
{
    // Only a hostile act against the creature itself changes how its
    // client copy stands at once.
    if (kind != kEntryTargeted) {
        return;
    }
    // The creature may have no client copy, or one that is not a creature; then nothing is shown.
    if (CGameObject* const client = GetClientObject(); client != nullptr && client->AsClientCreature() != nullptr) {
        client->ClientSetCombatMode(state);
    }
}

// Picks a cue from 1 to 5 before looking for a listener, so a draw of rand is used even when
// nobody hears it.
void CQVSCreature::PlayCombatVoiceCue()
{
    const std::uint8_t cue = static_cast<std::uint8_t>(Zel::rand() % kVoiceCueCount + 1);
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSPlayer* const player = core != nullptr ? core->FindLocalPlayer() : nullptr;
    const CQVSObject* const listener = player != nullptr ? server->FindServerObject(player->GetControlledObject())
                                                         : nullptr;
    // The listener is what the local player controls; it must be in the same area and within 30 m.
    if (listener == nullptr || listener->GetAreaId() != GetAreaId() || core->GetMessageObject() == nullptr ||
        DistanceSquared(listener->GetPosition(), GetPosition()) > kVoiceCueRange * kVoiceCueRange) {
        return;
    }
    core->GetMessageObject()->SendVoiceChat(player->GetPlayerId(), GetId(), cue);
}

void CQVSCreature::DetectTraps()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSArea* const area = LookUpArea();
    if (server == nullptr || area == nullptr) {
        return;
    }
    const WorldStamp now = Now(*this);
    const bool searching = GetEffectiveDetectMode() != 0;
    // An early return leaves the stamp as it is, so the wait is not prolonged by ticks that search
    // nothing.
    if (MsSince(now, trapSearchStamp) < (searching ? kDetectModeSearchMs : kTrapSearchMs)) {
        return;
    }
    const float rangeSquared = searching ? kDetectModeRangeSquared : kTrapSearchRangeSquared;
    // The bonus depends on detectMode or the search animation, while range and interval follow the
    // effective detect mode, so one can apply without the other.
    const bool bonus = detectMode == 1 || detectMode == 2 || GetAnimation() == kSearchAnimation;
    const bool running = IsRunningNow();
    const ObjectId self = GetId();
    const std::int32_t faction = GetFactionId();
    const Vector position = GetPosition();

    // The finder's party finds it with a player-controlled finder.
    const auto markFound = [this, self](CQVSTrapRecord& trap) {
        const CServerClientLink* const link = GetServerClientLink();
        // Under player control the whole party list is marked, so members who never rolled know
        // the trap too.
        if (playerControlled != 0 && link != nullptr) {
            for (const ObjectId member : link->GetPartyMemberIds()) {
                trap.AddDetector(member);
            }
        } else {
            trap.AddDetector(self);
        }
    };
    // Every object of the list rolls its die in list order, so the dice the
    // traps get are those of the whole walk. Only triggers, doors and
    // placeables can hold a trap: they are taken first, in list order, each
    // with the number of other objects before it (what a find sets off may
    // change the list), and the dice of the others are skipped unthrown.
    struct Holder {
        ObjectId id;
        std::size_t othersBefore;
    };
    std::vector<Holder> holders;
    std::size_t others = area->GetObjectIds().size();
    {
        std::vector<std::pair<std::int32_t, ObjectId>> placed;
        for (const ObjectId id : area->GetTrapHolders()) {
            const std::int32_t index = area->FindObjectIndex(id);
            // A holder that is not in the area's object list takes no part.
            if (index >= 0) {
                placed.emplace_back(index, id);
            }
        }
        std::sort(placed.begin(), placed.end());
        std::int32_t next = 0;
        for (const auto& [index, id] : placed) {
            // Holders at indices 2 and 5 in a list of 8 get 2 others each, and 8 - 6 = 2 remain
            // for the end, which makes 8 dice in all.
            holders.push_back({id, static_cast<std::size_t>(index - next)});
            next = index + 1;
        }
        others -= static_cast<std::size_t>(next);
    }
    // A die of the other objects is one draw of rand, thrown away.
    const auto rollForOthers = [](std::size_t count) { Zel::SkipRand(count); };
    for (const Holder& holder : holders) {
        rollForOthers(holder.othersBefore);
        CGameObject* const object = server->FindGameObject(holder.id);
        if (object == nullptr) {
            continue;
        }
        // Thrown before any check on the trap, because an untrapped trigger, door or placeable
        // uses up its die as well. Bonus and penalty together shift 1 to 10 to 6 to 15.
        std::int32_t roll = CQVRules::RollDice(1, 10);
        roll += bonus ? kSearchBonus : 0;
        roll -= running ? kRunningPenalty : 0;

        CQVSTrapRecord* trap = nullptr;
        const CQVSObject* owner = nullptr;
        Vector spot;
        std::uint32_t trapFaction = 0;
        std::int32_t dc = 0;
        CQVSTrigger* const trigger = object->AsServerTrigger();
        if (trigger != nullptr) {
            if (trigger->isTrap == 0) {
                continue;
            }
            trap = &trigger->trap;
            // A trigger is measured to its nearest edge, so a large one is found from its border;
            // doors and placeables are measured to their position.
            trigger->GetNearestEdgePoint(position, spot);
            trapFaction = trigger->faction;
            dc = trigger->detectDCMod;
            owner = trigger;
        } else if (CQVSDoor* const door = object->AsServerDoor()) {
            trap = &door->trap;
            spot = door->GetPosition();
            trapFaction = door->faction;
            dc = door->trap.trapDetectDC;
            owner = door;
        } else if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
            trap = &placeable->trap;
            spot = placeable->GetPosition();
            trapFaction = placeable->faction;
            dc = placeable->trap.trapDetectDC;
            owner = placeable;
        }
        // Doors and placeables without a live trap hold nothing to find.
        if (trap == nullptr || (trigger == nullptr && trap->trapFlag == 0) || trap->HasDetected(self) ||
            trap->trapDetectable != 1 || DistanceSquared(position, spot) > rangeSquared ||
            owner->GetReputationToward(self) > kTrapFriendReputation ||
            static_cast<std::int32_t>(trapFaction) == faction) {
            continue;
        }
        const std::int32_t rank = GetStatistics().GetSkillRank(kSkillAwareness, nullptr, 0);
        // Meeting the difficulty is enough: a roll of 12 with rank 4 finds a trap of 16 but not
        // one of 17.
        if (roll + rank >= dc) {
            // Feedback is sent only for a trigger that is not flagged yet, and it carries the roll
            // with bonus and penalty already included.
            if (trigger != nullptr && trap->trapFlagged == 0) {
                CQVMessageData found;
                found.SetObjectId(0, self);
                found.SetObjectId(1, trigger->GetId());
                found.SetInt(0, roll);
                found.SetInt(1, rank);
                found.SetInt(2, dc);
                SendFeedbackToFactionInArea(found);
            }
            markFound(*trap);
        } else if (trap->trapFlagged != 0) {
            markFound(*trap);
        }
    }
    // Uses up the dice of the objects after the last holder, so rand continues as it would after
    // the whole walk.
    rollForOthers(others);
    trapSearchStamp = now;
}
