// World clocks and pause: while a pause bit is set the world runs on the
// frozen main clock, except the objects exempt from that pause, which run on
// a clock of their own; the end of a pause puts everyone back on the main
// time line where it stopped.
#include <algorithm>

#include "game/CGameObjectTable.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CQVSMessage.h"

namespace {

bool Holds(const std::vector<ObjectId>& list, ObjectId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// Every value other than kPlayerPause, 0 included, selects the effect pause's list, so callers
// that take a bit from outside turn 0 away first. The reference is to the member itself, so edits
// through it last.
std::vector<ObjectId>& CServerAppCore::ExemptList(std::uint8_t bit)
{
    return bit == kPlayerPause ? m_pause2Exempt : m_pause1Exempt;
}

// The player's pause outranks the effect pause. With both bits set, an object listed only in
// m_pause1Exempt gets the main clock, not clock 2. The pointer is borrowed, as the clocks stay
// owned here.
CQVWorldClock* CServerAppCore::GetClockForObject(ObjectId id) const
{
    if (id == kInvalidObjectId) {
        return mainClock.get();
    }
    if ((pauseBits & kPlayerPause) != 0) {
        return Holds(m_pause2Exempt, id) ? m_clock3.get() : mainClock.get();
    }
    if ((pauseBits & kEffectPause) != 0) {
        return Holds(m_pause1Exempt, id) ? m_clock2.get() : mainClock.get();
    }
    return mainClock.get();
}

std::int32_t CServerAppCore::GetPauseMode() const
{
    if ((pauseBits & kPlayerPause) != 0) {
        return 2;
    }
    return (pauseBits & kEffectPause) != 0 ? 1 : 0;
}

void CServerAppCore::AddPauseExemptObject(ObjectId id, std::uint8_t bit)
{
    if (bit == 0) {
        return;
    }
    std::vector<ObjectId>& list = ExemptList(bit);
    // One entry per id lets RemovePauseExemptObject erase a single match and be done.
    if (!Holds(list, id)) {
        list.push_back(id);
    }
}

void CServerAppCore::RemovePauseExemptObject(ObjectId id, std::uint8_t bit)
{
    if (bit == 0) {
        return;
    }
    std::vector<ObjectId>& list = ExemptList(bit);
    const auto found = std::find(list.begin(), list.end(), id);
    if (found != list.end()) {
        list.erase(found);
    }
}

// Null means that no pause is on, while an empty list means a pause that exempts nobody.
const std::vector<ObjectId>* CServerAppCore::GetActivePauseExemptList() const
{
    if ((pauseBits & kPlayerPause) != 0) {
        return &m_pause2Exempt;
    }
    return (pauseBits & kEffectPause) != 0 ? &m_pause1Exempt : nullptr;
}

// Callers clear the pause bit first, so GetClockForObject picks the clock each object runs on from
// now on, not the one it is leaving.
void CServerAppCore::ResyncPausedObjects(std::uint8_t bit)
{
    for (ObjectId id : ExemptList(bit)) {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        GetClockForObject(id)->CurrentDayAndTime(day, time);
        CGameObject* object = nullptr;
        if (objectTable) {
            objectTable->GetObject(id, object);
        }
        // An id whose object is gone is passed over and stays in the list.
        if (object != nullptr) {
            object->SetWorldTime(static_cast<std::int32_t>(day), static_cast<std::int32_t>(time));
        }
    }
}

void CServerAppCore::TogglePause(std::uint8_t bit)
{
    ChangePauseBit(bit, (pauseBits & bit) == 0);
}

void CServerAppCore::ChangePauseBit(std::uint8_t bit, bool on)
{
    // A repeated request ends here, so the clocks are not frozen or thawed a second time and the
    // client gets no second notice.
    if (on == ((pauseBits & bit) != 0)) {
        return;
    }
    if (on) {
        pauseBits |= bit;
        mainClock->Freeze();
        // Clock 2 drives objects exempt from the effect pause only, so it must stand still too
        // under the player's pause.
        if ((pauseBits & kPlayerPause) != 0) {
            m_clock2->Freeze();
        }
    } else if (bit == kEffectPause) {
        // Under the player's pause the main clock and clock 2 stay frozen
        // (only clock 3 runs): the end of that pause thaws them, once.
        const bool playerPaused = (pauseBits & kPlayerPause) != 0;
        pauseBits &= static_cast<std::uint8_t>(~kEffectPause);
        m_clock2->Freeze();
        m_clock3->Freeze();
        ResyncPausedObjects(kEffectPause);
        m_clock2->CopyFrom(*mainClock);
        m_clock3->CopyFrom(*mainClock);
        for (CQVWorldClock* clock : {mainClock.get(), m_clock2.get(), m_clock3.get()}) {
            clock->Advance();
        }
        for (CQVWorldClock* clock : {m_clock3.get(), m_clock2.get(), mainClock.get()}) {
            clock->ResetStep();
        }
        for (CQVWorldClock* clock : {mainClock.get(), m_clock2.get(), m_clock3.get()}) {
            if (!playerPaused || clock == m_clock3.get()) {
                clock->Thaw();
            }
        }
    } else if (bit == kPlayerPause) {
        pauseBits &= static_cast<std::uint8_t>(~kPlayerPause);
        m_clock3->Freeze();
        ResyncPausedObjects(kPlayerPause);
        // Clock 2 stood frozen while clock 3 ran on, so this copy drops the time clock 3 gained
        // during the pause.
        m_clock3->CopyFrom(*m_clock2);
        m_clock3->Advance();
        m_clock2->Advance();
        m_clock3->ResetStep();
        m_clock2->ResetStep();
        // If the effect pause is still on, the main clock stays frozen and only clocks 2 and 3 run
        // again.
        if ((pauseBits & kEffectPause) == 0) {
            mainClock->Advance();
            mainClock->ResetStep();
            mainClock->Thaw();
        }
        m_clock2->Thaw();
        m_clock3->Thaw();
    }
    if (m_messageObject) {
        m_messageObject->NotifyClientPause(bit, on);
    }
}

