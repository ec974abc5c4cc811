// The selected target. Every second frame the target selection asks the
// party leader's server creature for the objects within reach and those it
// sees ahead, keeps a target that is still seen (one it no longer sees for a
// second of re-checks), else takes the first seen object, and clears the
// target when nothing is left. The same pass notices a hostile creature or
// a hostile mine coming into view and pauses the game when the matching
// auto-pause option is on; a sighting of a kind does not pause again until
// ten seconds after the last one. The target display, the player's own
// choice of target and the cycling through the nearby objects live here
// too.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCTrigger.h"
#include "client/CQVCameraOnAStick.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// A mine: a trap trigger (the server shows the client only the mines the
// party has found).
bool IsMine(CQVCObject& object)
{
    const CQVCTrigger* const trigger = object.AsClientTrigger();
    return trigger != nullptr && trigger->IsTrap();
}

bool IsHostileCreature(CQVCObject& object, const CQVCCreature& leader)
{
    const CQVCCreature* const creature = object.AsClientCreature();
    return creature != nullptr && leader.IsHostileTo(*creature);
}

// A creature hostile to the leader, or a hostile trigger.
bool IsHostileToLeader(CQVCObject& object, const CQVCCreature& leader)
{
    const CQVCTrigger* const trigger = object.AsClientTrigger();
    return trigger != nullptr ? trigger->IsHostile() : IsHostileCreature(object, leader);
}

// The target's server object is still there (alive: and, for a creature,
// not dead).
bool HasServerObject(ObjectId clientId, bool alive)
{
    const CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server != nullptr ? server->FindGameObject(ClientToServerObjectId(clientId)) : nullptr;
    if (object == nullptr) {
        return false;
    }
    const CQVSCreature* const creature = object->AsServerCreature();
    return !alive || creature == nullptr || creature->IsDead() == 0;
}

} // namespace

bool CClientAppCore::IsNearbyObjectSeen(NearbyObject& entry, CQVCCreature& leader)
{
    if (entry.seen == NearbyObject::kSeenUntested) {
        CGameObject* const found = GetGameObject(entry.id);
        CQVCObject* const object = found != nullptr ? found->AsClientObject() : nullptr;
        entry.seen = object != nullptr && leader.CanSeeObject(*object) ? 1 : 0;
    }
    return entry.seen != 0;
}

void CClientAppCore::UpdateTargetSelection(CClientExoApp& client, float delta)
{
    const auto clientObject = [this](ObjectId id) -> CQVCObject* {
        CGameObject* const found = id != kInvalidObjectId ? GetGameObject(id) : nullptr;
        return found != nullptr ? found->AsClientObject() : nullptr;
    };
    const auto finish = [this]() {
        party.SetLeaderTarget(selectedTarget);
        frameFlags &= static_cast<std::uint8_t>(~kFramePlayerChoseTarget);
    };
    const auto dropTarget = [&]() {
        selectedTarget = kInvalidObjectId;
        targetRecheckTimer = 0.0f;
        SelectTarget(client, nullptr, 0, 0);
        finish();
    };

    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));
    CQVSCreature* const leaderServer = leader != nullptr ? leader->GetServerCreature() : nullptr;
    if (leaderServer == nullptr) {
        nearbyObjects.clear();
        hostilePresent = 0;
        dropTarget();
        return;
    }

    // The objects within reach, and those of them the leader sees ahead.
    nearbySeenIds.clear();
    leaderServer->CollectNearbyTargets(nearbySeenIds, nearbyCandidateIds, kNearbyRadius, kNearbyRadius);
    for (ObjectId& id : nearbySeenIds) {
        id = ServerToClientObjectId(id);
    }
    nearbyObjects.clear();
    for (const ObjectId serverId : nearbyCandidateIds) {
        NearbyObject entry;
        entry.id = ServerToClientObjectId(serverId);
        if (std::find(nearbySeenIds.begin(), nearbySeenIds.end(), entry.id) != nearbySeenIds.end()) {
            entry.flags = NearbyObject::kInSeenList;
        }
        nearbyObjects.push_back(entry);
    }
    const auto entryOf = [this](ObjectId id) -> NearbyObject* {
        const auto found = std::find_if(nearbyObjects.begin(), nearbyObjects.end(),
                                        [id](const NearbyObject& entry) { return entry.id == id; });
        return found != nearbyObjects.end() ? &*found : nullptr;
    };

    // What is about: a hostile creature, a hostile mine, and whether the
    // target is among the nearby objects.
    bool hostile = false;
    bool mine = false;
    for (const NearbyObject& entry : nearbyObjects) {
        if (hostile && mine) {
            break;
        }
        CQVCObject* const object = clientObject(entry.id);
        if (object == nullptr || !IsHostileToLeader(*object, *leader)) {
            continue;
        }
        if (object->AsClientCreature() != nullptr) {
            hostile = true;
        } else if (IsMine(*object)) {
            mine = true;
        }
    }
    hostilePresent = hostile ? 1 : 0;
    NearbyObject* targetEntry = selectedTarget != kInvalidObjectId ? entryOf(selectedTarget) : nullptr;

    // Under the combat camera a target out of reach is kept while the keep
    // timer runs (and again, once it has run out, while it lives).
    bool keep = false;
    if (hostile && targetEntry == nullptr && combatCameraOn != 0 && selectedTarget != kInvalidObjectId) {
        if (targetKeepTimer <= 0.0f) {
            keep = HasServerObject(selectedTarget, true);
            targetKeepTimer = keep ? kTargetKeepSeconds : 0.0f;
        } else {
            targetKeepTimer -= delta;
            keep = HasServerObject(selectedTarget, false);
        }
    } else {
        targetKeepTimer = 0.0f;
        keep = targetEntry != nullptr;
    }

    // Sightings: the first hostile seen of a kind not sighted lately becomes
    // the target, and pauses the game when its option is on.
    bool enemySeen = false;
    bool mineSeen = false;
    CQVCObject* chosen = nullptr;
    if (hostile || mine) {
        const bool serverPaused = IsServerPaused();
        const bool pauseWaits = pauseDeferralTimer > 0.0f;
        for (NearbyObject& entry : nearbyObjects) {
            CQVCObject* const object = clientObject(entry.id);
            if (object == nullptr || !IsHostileToLeader(*object, *leader) || !IsNearbyObjectSeen(entry, *leader)) {
                continue;
            }
            const bool isMine = IsMine(*object);
            (isMine ? mineSeen : enemySeen) = true;
            if (serverPaused || pauseWaits || (isMine ? mineSighted : enemySighted) != 0) {
                continue;
            }
            if (!isMine) {
                client.ShowTutorialPopup(kEnemySightedTutorial, entry.id);
            }
            chosen = object;
            const std::uint32_t option =
                isMine ? CQVClientOptions::kAutoPauseMineSightedBit : CQVClientOptions::kAutoPauseEnemySightedBit;
            if (options != nullptr && options->IsGameFlagOn(option) && combatCameraOn == 0) {
                SetPlayerPaused(1, isMine ? kMineSightedReason : kEnemySightedReason);
            }
            break;
        }
    }
    const auto countSighting = [delta](bool seen, std::int32_t& flag, float& timer) {
        if (seen) {
            flag = 1;
            timer = kSightingSeconds;
        } else if (flag != 0) {
            timer -= delta;
            if (timer < 0.0f) {
                flag = 0;
            }
        }
    };
    countSighting(enemySeen, enemySighted, hostileSightedTimer);
    countSighting(mineSeen, mineSighted, mineSightedTimer);

    // The target stays while seen; one no longer seen stays shown, without
    // turning, for a second of re-checks.
    CQVCObject* const target = chosen != nullptr ? chosen : keep ? clientObject(selectedTarget) : nullptr;
    if (target != nullptr) {
        NearbyObject* const entry = chosen != nullptr ? entryOf(chosen->GetId()) : targetEntry;
        const bool seen = entry != nullptr ? IsNearbyObjectSeen(*entry, *leader) : leader->CanSeeObject(*target);
        selectedTarget = target->GetId();
        if (seen) {
            const bool playerChose = (frameFlags & kFramePlayerChoseTarget) != 0;
            SelectTarget(client, target, chosen != nullptr || playerChose ? 1 : 0, chosen != nullptr ? 1 : 0);
            targetRecheckTimer = 0.0f;
            finish();
            return;
        }
        targetRecheckTimer += delta;
        if (targetRecheckTimer < kTargetRecheckSeconds) {
            SelectTarget(client, target, 0, 0);
            finish();
            return;
        }
    }

    // A new target: under the combat camera with a hostile about, the first
    // seen hostile (ahead first), else the first friendly object ahead;
    // otherwise the first object ahead the leader sees.
    targetRecheckTimer = 0.0f;
    CQVCObject* next = nullptr;
    const auto firstAhead = [&](auto&& accepts) -> CQVCObject* {
        for (const ObjectId id : nearbySeenIds) {
            NearbyObject* const entry = entryOf(id);
            CQVCObject* const object = clientObject(id);
            if (entry != nullptr && object != nullptr && accepts(*entry, *object)) {
                return object;
            }
        }
        return nullptr;
    };
    const auto seenHostile = [&](NearbyObject& entry, CQVCObject& object) {
        return IsHostileCreature(object, *leader) && IsNearbyObjectSeen(entry, *leader);
    };
    if (combatCameraOn != 0 && hostile) {
        next = firstAhead(seenHostile);
        for (std::size_t i = 0; next == nullptr && i < nearbyObjects.size(); ++i) {
            CQVCObject* const object = clientObject(nearbyObjects[i].id);
            if (object != nullptr && seenHostile(nearbyObjects[i], *object)) {
                next = object;
            }
        }
        if (next == nullptr) {
            next = firstAhead([&](NearbyObject&, CQVCObject& object) { return !IsHostileToLeader(object, *leader); });
        }
    } else {
        next = firstAhead([&](NearbyObject& entry, CQVCObject&) { return IsNearbyObjectSeen(entry, *leader); });
    }
    if (next == nullptr) {
        dropTarget();
        return;
    }
    selectedTarget = next->GetId();
    SelectTarget(client, next, 1, 0);
    finish();
}

void CClientAppCore::ResetTargetSelection()
{
    selectedTarget = kInvalidObjectId;
    nearbyObjects.clear();
    targetKeepTimer = 0.0f;
    targetRecheckTimer = 0.0f;
    targetSelectionElapsed = 0.0f;
    targetChanged = 0;
    party.SetLeaderTarget(kInvalidObjectId);
}

void CClientAppCore::SetCurrentTarget(CClientExoApp&, ObjectId id, std::int32_t flag)
{
    targetChanged = flag != 0 && id != selectedTarget ? 1 : 0;
    selectedTarget = id;
    frameFlags |= kFramePlayerChoseTarget;
}

void CClientAppCore::ClearHudTarget(CClientExoApp&, CQVCObject* object)
{
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->SetHudTarget(object != nullptr ? object->GetId() : kInvalidObjectId);
    }
}

void CClientAppCore::SelectTarget(CClientExoApp& client, CQVCObject* object, std::int32_t turn, std::int32_t camera)
{
    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));
    CQVCameraOnAStick* const stick = loadedModule != nullptr ? loadedModule->GetStickCamera() : nullptr;
    ClearHudTarget(client, object);
    if (object == nullptr) {
        if (leader != nullptr) {
            leader->TurnHeadTowards(kInvalidObjectId, 0.0f);
        }
        if (stick != nullptr) {
            stick->SetLookAtObject(nullptr);
        }
        return;
    }
    if (turn != 0 && leader != nullptr) {
        leader->TurnHeadTowards(object->GetId(), kNearbyRadius);
    }
    if (stick != nullptr) {
        Gob* const model = object->GetModelPart(CQVCAnimBase::kPartModel);
        if (camera != 0 || combatCameraOn != 0) {
            stick->SetLookAtObject(model);
        } else if (stick->GetLookAtObject() != model) {
            stick->SetLookAtObject(nullptr);
        }
    }
    const CQVCCreature* const creature = object->AsClientCreature();
    if (combatCameraOn != 0 && creature != nullptr && creature->GetCombatMode() != 0) {
        MarkCombatTarget(object->GetId());
    }
}

CQVCObject* CClientAppCore::CycleTarget(CClientExoApp& client, std::int32_t direction, std::int32_t filter)
{
    ShowTutorialPopup(kCycleTargetTutorial, kInvalidObjectId, kInvalidObjectId, 0);
    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));
    if (nearbyObjects.empty() || leader == nullptr) {
        return nullptr;
    }
    const auto clientObject = [this](ObjectId id) -> CQVCObject* {
        CGameObject* const found = GetGameObject(id);
        return found != nullptr ? found->AsClientObject() : nullptr;
    };
    const auto selectable = [&](NearbyObject& entry) {
        return clientObject(entry.id) != nullptr && IsNearbyObjectSeen(entry, *leader);
    };
    const auto passes = [&](const NearbyObject& entry) {
        CQVCObject* const object = clientObject(entry.id);
        return object != nullptr && (filter != kHostileOnlyFilter || IsHostileCreature(*object, *leader));
    };
    // With a filter, the gone and unselectable entries at the end go
    // first; a filter that nothing left passes is dropped.
    if (filter != 0) {
        while (!nearbyObjects.empty() && !selectable(nearbyObjects.back())) {
            nearbyObjects.pop_back();
        }
        if (std::none_of(nearbyObjects.begin(), nearbyObjects.end(), passes)) {
            filter = 0;
        }
    }

    const bool backwards = direction < 0;
    std::size_t count = nearbyObjects.size();
    const auto current = std::find_if(nearbyObjects.begin(), nearbyObjects.end(),
                                      [this](const NearbyObject& entry) { return entry.id == selectedTarget; });
    std::size_t at = 0;
    if (count == 0) {
        at = 0;
    } else if (current != nearbyObjects.end()) {
        const auto index = static_cast<std::size_t>(current - nearbyObjects.begin());
        at = backwards ? (index + count - 1) % count : (index + 1) % count;
    } else {
        at = backwards ? count - 1 : 0;
    }
    for (std::size_t steps = count; steps > 0 && !nearbyObjects.empty(); --steps) {
        NearbyObject& entry = nearbyObjects[at];
        CQVCObject* const object = clientObject(entry.id);
        if (object == nullptr) {
            // The object is gone: its entry goes, and the walk goes on from
            // the entry that took its place (or the one before it).
            nearbyObjects.erase(nearbyObjects.begin() + static_cast<std::ptrdiff_t>(at));
            count = nearbyObjects.size();
            if (count == 0) {
                break;
            }
            if (backwards) {
                at = (at + count - 1) % count;
            } else if (at >= count) {
                at = 0;
            }
            continue;
        }
        if (passes(entry) && IsNearbyObjectSeen(entry, *leader)) {
            SetCurrentTarget(client, entry.id, 1);
            SelectTarget(client, object, 1, 1);
            return object;
        }
        at = backwards ? (at + count - 1) % count : (at + 1) % count;
    }
    if (nearbyObjects.empty()) {
        selectedTarget = kInvalidObjectId;
        SelectTarget(client, nullptr, 0, 0);
    }
    return nullptr;
}

ObjectId CClientExoApp::GetSelectedTargetId() const
{
    return m_core->selectedTarget;
}
