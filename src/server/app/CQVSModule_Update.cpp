// The module's part of each server tick: its heartbeat, its calendar with
// the day and night states, and its area's update, taking turns.
#include <algorithm>
#include <limits>

#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// The pause that lasts while forced actions play out.
constexpr std::int32_t kForcedActionPause = 1;
constexpr std::uint8_t kForcedActionPauseBit = 1;

// A plain cast would keep the low 32 bits and turn a gap of 4294967301 into 5; capped, it stays
// 4294967295.
std::uint32_t ClampToUInt32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

// Each call does one half of the work, the area's update or the clock, so the heartbeat and the
// calendar are looked at on every second call.
void CQVSModule::RunAiUpdate()
{
    if (m_updateAlternation == 1) {
        m_updateAlternation = 0;
        UpdateClock();
        return;
    }
    if (m_currentArea != nullptr) {
        m_currentArea->Update();
    }
    // Set even when there is no current area, since otherwise the clock would never get its turn.
    m_updateAlternation = 1;
}

// A heartbeat pass returns 1 and leaves the calendar and its stamps alone, so the next pass's
// elapsed time covers the skipped one as well.
std::int32_t CQVSModule::UpdateClock()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr) {
        return 0;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    // Whole days count too, as the area's heartbeat counts them: a gap of a
    // day and a moment is long, not a moment.
    if (clock->ElapsedMs(day, time, m_lastHeartbeatDay, m_lastHeartbeatTime) >= kHeartbeatIntervalMs) {
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        // A stored time of 0 counts as no earlier heartbeat, so the script is skipped and only the
        // stamps move.
        if (m_lastHeartbeatTime != 0 && machine != nullptr && !m_scripts[kOnHeartbeat].IsEmpty()) {
            machine->RunNamedScript(m_scripts[kOnHeartbeat], GetId(), 1);
        }
        // The stamps move whether or not a script ran; otherwise the interval would stay exceeded
        // and later passes would return here before reaching the calendar.
        m_lastHeartbeatDay = day;
        m_lastHeartbeatTime = time;
        return 1;
    }
    const std::uint32_t elapsed = ClampToUInt32(clock->ElapsedMs(day, time, m_lastCalendarDay, m_lastCalendarTime));
    UpdateCalendar(day, time, elapsed);
    m_lastCalendarDay = day;
    m_lastCalendarTime = time;
    if (server->GetActivePauseKind() == kForcedActionPause) {
        CheckPauseKind1();
    }
    return 0;
}

void CQVSModule::UpdateCalendar(std::uint32_t day, std::uint32_t time, std::uint32_t elapsed)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr) {
        return;
    }
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t dayOfMonth = 0;
    CQVWorldClock::SplitDayNumber(day, year, month, dayOfMonth);
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t millisecond = 0;
    clock->SplitTimeOfDay(time, hour, minute, second, millisecond);
    const std::uint8_t state = DayNightStateAt(m_dawnHour, m_duskHour, static_cast<std::uint8_t>(hour));

    // A dawn or dusk counts its time until the update after it ends; a
    // saved count stops at the largest the field holds.
    if (m_dayNightState == kDawn || m_dayNightState == kDusk) {
        // Added in 64 bits, as the sum can pass the 32-bit limit: 2147483000 plus 1000 is stored
        // as 2147483647.
        const std::int64_t total = static_cast<std::int64_t>(m_transition) + elapsed;
        m_transition =
            static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    } else {
        // The test above reads the state of the previous update, as the new one is stored further
        // down. The update that enters dawn sets 0 here; the one that leaves it still adds its
        // elapsed time.
        m_transition = 0;
    }

    std::uint8_t flags = 0;
    const auto change = [&flags](auto& stored, auto value, std::uint8_t flag) {
        if (stored != value) {
            stored = value;
            flags |= flag;
        }
    };
    change(m_dayNightState, state, kCalendarState);
    change(m_hour, hour, kCalendarHour);
    change(m_day, dayOfMonth, kCalendarDay);
    change(m_month, month, kCalendarMonth);
    change(m_year, year, kCalendarYear);
    if (flags == 0) {
        return;
    }
    // The fields are already stored by now, so a change met without a message object is not sent
    // by a later update.
    CQVSMessage* const message = server->GetMessageObject();
    if (message == nullptr) {
        return;
    }
    for (const auto& player : server->GetPlayers()) {
        message->SendWorldTime(player->GetPlayerId(), flags, m_year, m_month, m_day, m_hour, m_dayNightState,
                               static_cast<std::uint32_t>(m_transition));
    }
}

// Takes over a new time without counting the jump: a running dawn or dusk gains nothing, and the
// next UpdateClock measures its calendar time from here. The heartbeat's stamps stay as they were.
void CQVSModule::UpdateTimeOfDay(std::uint32_t day, std::uint32_t time)
{
    UpdateCalendar(day, time, 0);
    m_lastCalendarDay = day;
    m_lastCalendarTime = time;
}

// One listed creature with the move action still queued keeps the pause. Ids that find no creature
// do not hold it, nor does a null or empty list.
void CQVSModule::CheckPauseKind1()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    if (const std::vector<ObjectId>* const list = server->GetActivePauseList()) {
        for (const ObjectId id : *list) {
            const CQVSCreature* const creature = server->FindCreature(id);
            if (creature != nullptr && creature->FindQueuedAction(kActionMoveNearLocation) != nullptr) {
                return;
            }
        }
    }
    server->TogglePause(kForcedActionPauseBit);
}
