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
#include "server/app/ServerTime.h"

namespace {

// Shutdown notices go out as the countdown crosses below these marks.
constexpr std::uint64_t kNoticeMarks[] = {60000000, 30000000};
constexpr std::uint64_t kQuickShutdown = 1000000;
constexpr std::size_t kMaxRecordedPlayers = 255;

} // namespace

bool CServerAppCore::IsRequestActive() const
{
    const CAppLoadRequest* request = GetAppLoadRequest();
    return request != nullptr && request->active == 1;
}

std::int32_t CServerAppCore::RunTick()
{
    const std::uint32_t nowMs = ServerMilliseconds();
    if (autoSaveDue != 0) {
        autoSaveLastMs = nowMs;
    } else {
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

    if (IsRequestActive()) {
        ServiceRequest();
    } else {
        AdvanceClocks();
        m_netLayer->DrainIncoming(true);
        m_netLayer->UpdateConnectionState(CNetLayer::kServerSide);
        RecoverDownedParty();
        if (!IsRequestActive() && gameState == kModuleRunning) {
            aiMaster->Update();
        }
        RevealMapAroundParty();
        if (saveCharactersRequested == 1) {
            saveCharactersRequested = 0;
        }
    }
    CountDownShutdown();
    return 0;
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
    if (CAppLoadRequest* const request = GetAppLoadRequest()) {
        RunLoadStage(*request);
    }
}

void CServerAppCore::AdvanceClocks()
{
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
    shutdownRemaining = noticesOn && notify && !m_shutdownNotified.empty() ? kShutdownDelay : kQuickShutdown;
    shutdownStamp = ServerMicroseconds();
}

void CServerAppCore::CountDownShutdown()
{
    if (shutdownRemaining == 0) {
        return;
    }
    const std::uint64_t now = ServerMicroseconds();
    // A countdown that reaches exactly 0 has run out too; left at 0 it
    // would end without stopping the server.
    if (shutdownRemaining <= now - shutdownStamp) {
        shutdownRemaining = 0;
        if (!m_shutdownNotified.empty()) {
            StartShutdown(false, false);
        } else {
            // The host deletes the server once the tick has returned.
            m_stopRequested = true;
        }
        return;
    }
    const std::uint64_t left = shutdownRemaining + shutdownStamp - now;
    const bool crossed = std::any_of(std::begin(kNoticeMarks), std::end(kNoticeMarks), [&](std::uint64_t mark) {
        return shutdownRemaining > mark && left < mark;
    });
    if (crossed && m_messageObject) {
        for (std::uint32_t playerId : m_shutdownNotified) {
            m_messageObject->SendShutDownServer(playerId, static_cast<std::uint32_t>(left / 1000000));
        }
    }
    shutdownRemaining = left;
    shutdownStamp = now;
}
