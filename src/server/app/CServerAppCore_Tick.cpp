// The server frame: one stage of a load or save request, or the world's
// clocks, the client's records and the AI; the shutdown countdown always.
#include <algorithm>

#include "net/CNetLayer.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "game/CGameObjectTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAreaMap.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerTime.h"
#include "resources/CExoResourceManager.h"

namespace {

// Shutdown notices go out as the countdown crosses below these marks.
constexpr std::uint64_t kNoticeMarks[] = {60000000, 30000000};
// One second in microseconds, used when no player was given notice and for the short second
// countdown that follows a recorded one.
constexpr std::uint64_t kQuickShutdown = 1000000;
// Players past this count still get the first shutdown message but not the later ones, which go
// only to recorded ids.
constexpr std::size_t kMaxRecordedPlayers = 255;
// A requested autosave needs 1,601 blocks of 16 KiB free where saves go.
constexpr std::uint64_t kAutoSaveSpaceNeeded = 26230784;
constexpr std::uint32_t kAutoSaveNumber = 1;
constexpr const char* kAutoSaveName = "AUTOSAVE";
constexpr const char* kSavesFolder = "SAVES:";
// A player's object updates go out at most this often unless forced.
constexpr std::uint64_t kPlayerUpdateIntervalMicroseconds = 200000;
// Player states.
constexpr std::uint8_t kPlayerEntering = 1;
constexpr std::uint8_t kPlayerInGame = 2;

} // namespace

// Without a request object the answer is false, so the tick then takes the ordinary path.
bool CServerAppCore::IsRequestActive() const
{
    const CAppLoadRequest* request = GetAppLoadRequest();
    return request != nullptr && request->active == 1;
}

// Each call takes exactly one of two paths, chosen by IsRequestActive: the request alone, or the
// running world. The autosave timer before them and the shutdown countdown after them run either
// way.
std::int32_t CServerAppCore::RunTick()
{
    const std::uint32_t nowMs = ServerMilliseconds();
    // While an autosave is due only the stamp moves on, so the waiting time is not counted towards
    // the next interval.
    if (autoSaveDue != 0) {
        autoSaveLastMs = nowMs;
    } else {
        // A stamp of 0 means no tick has been timed yet; starting from now makes the first
        // difference 0 instead of the whole clock reading.
        if (autoSaveLastMs == 0) {
            autoSaveLastMs = nowMs;
        }
        autoSaveElapsedMs += nowMs - autoSaveLastMs;
        autoSaveLastMs = nowMs;
        if (autoSaveElapsedMs > kAutoSaveIntervalMs) {
            autoSaveElapsedMs = 0;
            autoSaveDue = 1;
        }
    }

    // With a request active, the clocks, AI, player updates and module change all stand still, so
    // a stage never meets a world that moves on in the same tick.
    if (IsRequestActive()) {
        ServiceRequest();
    } else {
        AdvanceClocks();
        m_netLayer->DrainIncoming(true);
        m_netLayer->UpdateConnectionState(CNetLayer::kServerSide);
        RecoverDownedParty();
        // The request is tested again because one may have become active since the branch was
        // chosen; AI and player updates then wait.
        if (!IsRequestActive() && gameState == kModuleRunning) {
            aiMaster->Update();
            // One reading serves the whole loop, so all players are measured against the same
            // moment.
            const std::uint64_t now = ServerMicroseconds();
            for (const auto& player : m_players) {
                UpdatePlayer(*player, 0, now);
            }
        }
        RevealMapAroundParty();
        ChangeModuleWhenPending();
        AutoSaveWhenRequested();
        if (saveCharactersRequested == 1) {
            SavePlayerCharacters();
            saveCharactersRequested = 0;
        }
    }
    CountDownShutdown();
    return 0;
}

// Sends one player its object updates, and tells the client which object it controls whenever that
// changes. A force of 1 skips only the interval; the state test and the need for a message object
// still apply.
void CServerAppCore::UpdatePlayer(CQVSPlayer& player, std::int32_t force, std::uint64_t now)
{
    // A forced caller may pass 0 for the time; without this reading, 0 would be stored as the time
    // of the last update.
    if (force == 1 && now == 0) {
        now = ServerMicroseconds();
    }
    CGameObject* object = nullptr;
    objectTable->GetObject(player.GetControlledObject(), object);
    const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    const bool standsInArea = creature != nullptr && creature->GetAreaId() != kInvalidObjectId;
    // An entering player's passes start with its area's message, so that
    // the area can complete before the client reports it built.
    const bool inGame = player.playerState == kPlayerInGame ||
                        (player.playerState == kPlayerEntering && player.enteredArea != 0 && creature != nullptr &&
                         creature->pendingAreaId != kInvalidObjectId);
    if (!inGame || !m_messageObject) {
        return;
    }
    // With the last update at 1,000,000, a tick at 1,150,000 sends nothing (150,000 is under
    // 200,000) and one at 1,200,000 sends.
    if (force == 1 || now - player.lastUpdateMicroseconds >= kPlayerUpdateIntervalMicroseconds) {
        m_messageObject->SendGameObjUpdate(player);
        // The control message follows the object update and goes out only when the id differs from
        // the one last announced.
        if (standsInArea && player.GetControlledObject() != player.announcedObject) {
            m_messageObject->SendControlledObject(player.GetPlayerId(), player.GetControlledObject());
            player.announcedObject = player.GetControlledObject();
        }
        player.lastUpdateMicroseconds = now;
    }
    // A client must not go on steering a creature that left every area.
    if (!standsInArea && player.announcedObject != kInvalidObjectId) {
        // This is outside the interval test, so it goes out at once. Resetting announcedObject
        // keeps it from repeating each tick, and makes the creature be announced again when it
        // next stands in an area.
        m_messageObject->SendControlledObject(player.GetPlayerId(), kInvalidObjectId);
        player.announcedObject = kInvalidObjectId;
        player.lastUpdateMicroseconds = now;
    }
}

void CServerAppCore::UpdateAllPlayers(std::int32_t force)
{
    const std::uint64_t now = ServerMicroseconds();
    for (const auto& player : m_players) {
        UpdatePlayer(*player, force, now);
    }
}

void CServerAppCore::RevealMapAroundParty()
{
    if (!module) {
        return;
    }
    // The party as the client forms it; without one, the player's creature.
    CServerClientLink* const link = GetServerClientLink();
    std::vector<ObjectId> members = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>();
    if (members.empty() && GetPlayerCreatureId() != kInvalidObjectId) {
        members.push_back(GetPlayerCreatureId());
    }
    CQVSAreaMap& map = module->GetAreaMap();
    // The index is also the marker number. A member without a creature is skipped but keeps its
    // number, so with the second of three missing, markers 0 and 2 are still set.
    for (std::size_t index = 0; index < members.size(); ++index) {
        CGameObject* object = nullptr;
        objectTable->GetObject(members[index], object);
        const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        if (creature == nullptr) {
            continue;
        }
        const Vector& position = creature->GetPosition();
        const Vector& facing = creature->GetOrientation();
        map.Reveal(1, position.x, position.y);
        map.SetMarkerPosition(static_cast<std::int32_t>(index), position.x, position.y);
        map.SetMarkerHeading(static_cast<std::int32_t>(index), facing.x, facing.y);
    }
}

void CServerAppCore::ServiceRequest()
{
    // While a request runs the client's records wait in the ring.
    m_netLayer->DrainIncoming(false);
    m_netLayer->UpdateConnectionState(CNetLayer::kServerSide);
    CAppLoadRequest* const request = GetAppLoadRequest();
    // Once the result is nonzero no further stage runs, though the tick keeps coming here while
    // the request stays active.
    if (request == nullptr || request->result != 0) {
        return;
    }
    if (request->kind == CAppLoadRequest::kSaveGame) {
        PerformSave(*request);
    } else {
        RunLoadStage(*request);
    }
}

void CServerAppCore::ChangeModuleWhenPending()
{
    if (moduleChangePending != 1) {
        return;
    }
    // A screen the client must finish first holds the change back.
    const CServerClientLink* const link = GetServerClientLink();
    // The pending flag stays at 1 on this return, so the change is tried again on the next tick.
    if (link != nullptr && link->IsBlocking()) {
        return;
    }
    // The next module goes on from this moment of the calendar.
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    mainClock->CurrentDayAndTime(day, time);
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t millisecond = 0;
    mainClock->SplitTimeOfDay(time, hour, minute, second, millisecond);
    // The date and hour come from the module, while the minute and smaller parts come from the
    // split clock time. Without a module the date fields and hour keep their earlier values.
    if (module) {
        nextModuleDate.year = module->GetYear();
        nextModuleDate.month = static_cast<std::uint8_t>(module->GetMonth());
        nextModuleDate.day = static_cast<std::uint8_t>(module->GetDay());
        nextModuleDate.hour = static_cast<std::uint8_t>(module->GetHour());
    }
    nextModuleDate.minute = static_cast<std::uint16_t>(minute);
    nextModuleDate.second = static_cast<std::uint16_t>(second);
    nextModuleDate.millisecond = static_cast<std::uint16_t>(millisecond);
    nextModuleTimeOfDay = time;
    nextModuleDay = day;
    m_party.SaveAvailableNPCs(0);
    ChangeModule(nextModuleName);
    moduleChangePending = 0;
}

void CServerAppCore::AutoSaveWhenRequested()
{
    // Returning here or at the creature test below leaves autoSaveRequested set, so the request
    // waits for a later tick.
    if (IsRequestActive()) {
        return;
    }
    // Only while the player's creature stands in the world and the client
    // shows it.
    CGameObject* object = nullptr;
    objectTable->GetObject(GetPlayerCreatureId(), object);
    const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    const CServerClientLink* const link = GetServerClientLink();
    if (creature == nullptr || creature->GetAreaId() == kInvalidObjectId || (link != nullptr && link->IsLoadingModule())) {
        return;
    }
    if (autoSaveRequested == 1) {
        std::uint64_t freeSpace = 0;
        const CExoResourceManager* const manager = GetExoResourceManager();
        // A missing resource manager or a failed query counts as no room.
        const bool room = manager != nullptr && manager->QueryFreeDiskSpace(CExoText(kSavesFolder), freeSpace) &&
                          freeSpace >= kAutoSaveSpaceNeeded;
        if (room && gameState == kModuleRunning) {
            SaveGame(kAutoSaveNumber, CExoText(kAutoSaveName), nullptr);
        } else {
            ReportServerWarning(__LINE__, __FILE__, CExoText("CServerAppCore: no room for the autosave"));
            // The interface comes back as after a save, whatever the
            // in-game director holds.
            if (CServerClientLink* const client = GetServerClientLink()) {
                client->GiveControlBack(false);
            }
        }
    }
    // Cleared whether or not the save was made, so a refused autosave is not retried, and its
    // warning not repeated, every tick.
    autoSaveRequested = 0;
}

void CServerAppCore::AdvanceClocks()
{
    // The player's pause is tested first and wins when both bits are set: only m_clock3 runs. The
    // effect pause alone stops just mainClock.
    if ((pauseBits & kPlayerPause) != 0) {
        m_clock3->Advance();
        return;
    }
    if ((pauseBits & kEffectPause) == 0) {
        mainClock->Advance();
    }
    m_clock2->Advance();
    m_clock3->Advance();
}

void CServerAppCore::RecordNotifiedPlayer(std::uint32_t playerId)
{
    if (m_shutdownNotified.size() < kMaxRecordedPlayers) {
        m_shutdownNotified.push_back(playerId);
    }
}

// Starts or restarts the countdown. The list of recorded players decides what happens when it runs
// out: CountDownShutdown begins a second, short round if the list has entries, and stops the
// server if it is empty.
void CServerAppCore::StartShutdown(bool notify, bool recordAll)
{
    const bool noticesOn = m_serverInfo && m_serverInfo->shutdownNotice != 0;
    m_shutdownNotified.clear();
    if (noticesOn && notify) {
        for (const auto& player : m_players) {
            if (m_messageObject) {
                m_messageObject->SendShutDownServer(player->GetPlayerId(),
                                                    static_cast<std::uint32_t>(shutdownDelay / 1000000));
            }
            RecordNotifiedPlayer(player->GetPlayerId());
        }
    } else if (recordAll) {
        for (const auto& player : m_players) {
            RecordNotifiedPlayer(player->GetPlayerId());
        }
    }
    // The long delay needs notices switched on, notify set and at least one recorded player;
    // otherwise one second is enough.
    shutdownRemaining = noticesOn && notify && !m_shutdownNotified.empty() ? kShutdownDelay : kQuickShutdown;
    shutdownStamp = ServerMicroseconds();
}

void CServerAppCore::CountDownShutdown()
{
    // Zero means that no countdown is running.
    if (shutdownRemaining == 0) {
        return;
    }
    const std::uint64_t now = ServerMicroseconds();
    // A countdown that reaches exactly 0 has run out too; left at 0 it
    // would end without stopping the server.
    if (shutdownRemaining <= now - shutdownStamp) {
        shutdownRemaining = 0;
        // StartShutdown(false, false) empties the list and sets one more second, so the next
        // expiry takes the other branch and stops the server.
        if (!m_shutdownNotified.empty()) {
            StartShutdown(false, false);
        } else {
            // The host deletes the server once the tick has returned.
            m_stopRequested = true;
        }
        return;
    }
    // The test above guarantees that more remains than has elapsed, so this unsigned result cannot
    // wrap below zero.
    const std::uint64_t left = shutdownRemaining + shutdownStamp - now;
    // A slow tick that passes both marks, say from 61,000,000 to 29,000,000, still sends a single
    // notice, which reads 29 seconds.
    const bool crossed = std::any_of(std::begin(kNoticeMarks), std::end(kNoticeMarks), [&](std::uint64_t mark) {
        return shutdownRemaining > mark && left < mark;
    });
    if (crossed && m_messageObject) {
        for (std::uint32_t playerId : m_shutdownNotified) {
            m_messageObject->SendShutDownServer(playerId, static_cast<std::uint32_t>(left / 1000000));
        }
    }
    // The remainder and its stamp must change together, since the next tick subtracts only the
    // time since this stamp.
    shutdownRemaining = left;
    shutdownStamp = now;
}
