// The client frame's per-frame services: the in-game interface's focus, the
// area's waiting sounds and the scene's focus point, the combat mode of the
// party's members, the timed states of recent combat targets, the delayed
// status-summary notice, the cursor's grace after the input locks, the
// pending tutorial pop-up and the end of a game whose session ended.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// A creature the server still has that has not died.
bool IsLiveCreature(const CServerExoApp& server, ObjectId id)
{
    // An unset id, an id the server does not find and a dead creature all give false, so callers
    // can pass a target field without checking it first.
    const CQVSCreature* const creature = id != kInvalidObjectId ? server.FindCreature(id) : nullptr;
    return creature != nullptr && creature->IsDead() == 0;
}

// The object is gone from the server, or is a creature that died.
bool IsGoneTarget(const CServerExoApp& server, ObjectId id)
{
    CGameObject* const object = server.FindGameObject(id);
    if (object == nullptr) {
        return true;
    }
    // Something that is not a creature gives null here and counts as present while the server
    // still finds it, so attacking such an object holds its attacker in combat mode.
    const CQVSCreature* const creature = object->AsServerCreature();
    return creature != nullptr && creature->IsDead() != 0;
}

// None of what the creature attacks, last attacked or fights now is left to
// fight; a target named twice is looked at once.
bool HasNoTargetLeft(const CServerExoApp& server, const CQVSCreature& creature)
{
    const ObjectId targets[] = {creature.attackTarget, creature.lastAttackTarget, creature.currentAttackTarget};
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        const ObjectId id = targets[i];
        // The search covers just the entries before i and returns targets + i when none matches.
        // With targets 7, 7, 9 the second 7 is found at index 0 and skipped, while 9 is looked up.
        if (id == kInvalidObjectId || std::find(targets, targets + i, id) != targets + i) {
            continue;
        }
        if (!IsGoneTarget(server, id)) {
            return false;
        }
    }
    // A creature with all three targets unset also ends here, so having no target counts as having
    // none left.
    return true;
}

// The creature sees a live creature that is hostile to it.
bool SeesHostile(const CServerExoApp& server, const CQVSCreature& creature)
{
    for (const CQVSPerceptionEntry& entry : creature.GetPerceptionList()) {
        if ((entry.flags & CQVSPerceptionEntry::kSeen) == 0 || (entry.flags & CQVSPerceptionEntry::kHidden) != 0) {
            continue;
        }
        // Liveness is tested first, so reputation is asked for live creatures alone. A reputation
        // equal to kHostileReputation already counts as hostile.
        if (IsLiveCreature(server, entry.objectId) &&
            creature.GetReputationToward(entry.objectId) <= CQVSObject::kHostileReputation) {
            return true;
        }
    }
    return false;
}

// What the server creature fights puts it into combat mode: its attack
// target, or its spell target when that is another creature.
bool HasLiveTarget(const CServerExoApp& server, const CQVSCreature& creature)
{
    if (IsLiveCreature(server, creature.attackTarget)) {
        return true;
    }
    const ObjectId second = creature.spellTarget;
    // An id equal to the attack target has just failed the same test, so it is not looked up
    // again. The creature's own id is excluded because a spell on itself is no fight.
    return second != creature.attackTarget && second != creature.GetId() && IsLiveCreature(server, second);
}

} // namespace

void CClientAppCore::ResetInGameFocus()
{
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->SetFocusObject(kInvalidObjectId);
        inGameGuiDirector->SetFocusPoint(Vector{0.0f, 0.0f, 0.0f});
    }
}

void CClientAppCore::StartWaitingAreaSounds()
{
    // While the count is not zero, a call just records that sounds are waiting. The first call
    // after it reaches zero passes the flag test below, clears the flag and does the work once.
    if (areaWaitCount != 0) {
        areaSoundWaiting = 1;
        return;
    }
    if (areaSoundWaiting == 0) {
        return;
    }
    areaSoundWaiting = 0;
    if (CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr) {
        area->ResumeSounds();
    }
    // The music stops even when there is no area to resume. StopTitleMusic waits out its fade when
    // title music exists and there is a sound system, so this frame can be a long one.
    StopTitleMusic();
    StopLoadMusic();
}

Vector CClientAppCore::GetSceneFocusPoint(const CQVCCreature& leader) const
{
    if (inGameGuiDirector != nullptr && inGameGuiDirector->IsConversationRunning() &&
        inGameGuiDirector->HasConversationFocusPoint()) {
        return inGameGuiDirector->GetConversationFocusPoint();
    }
    return leader.GetPosition();
}

void CClientAppCore::UpdateInGameFocus()
{
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    if (director == nullptr) {
        return;
    }
    if (const CServerExoApp* const server = GetServerExoApp();
        server != nullptr && director->GetConversationOwner() != kInvalidObjectId) {
        if (const CQVSObject* const owner = server->FindServerObject(director->GetConversationOwner())) {
            director->UpdateConversationCamera(owner->GetPosition());
        }
    }
    director->UpdateHudFocus();
}

// Entering and leaving use different tests. A live attack or spell target brings a member in, but
// it leaves only when it sees no live hostile and its attack targets are all gone. Seeing a
// hostile therefore keeps the mode without starting it.
void CClientAppCore::UpdatePartyCombatFlags(CClientExoApp& client)
{
    const CServerExoApp* const server = GetServerExoApp();
    for (std::int32_t i = 0; i < party.GetMemberCount(); ++i) {
        CQVCCreature* const member = GetCreatureById(party.GetMemberId(i));
        if (member == nullptr) {
            continue;
        }
        CGameObject* const serverObject = member->GetServerObject();
        const CQVSCreature* const fighter = serverObject != nullptr ? serverObject->AsServerCreature() : nullptr;
        if (member->GetCombatMode() != 0) {
            // The first party slot stays in combat mode while targetKeepTimer runs, whatever its
            // targets are.
            if (i == 0 && targetKeepTimer > 0.0f) {
                continue;
            }
            // A missing server or server creature ends the mode. These tests must stay first, as
            // they guard the dereferences after them.
            const bool leaves = fighter == nullptr || server == nullptr ||
                                (!SeesHostile(*server, *fighter) && HasNoTargetLeft(*server, *fighter));
            if (leaves) {
                member->SetCombatMode(0);
                hostileSightedTimer = -1.0f;
            }
        } else if (fighter != nullptr && server != nullptr && HasLiveTarget(*server, *fighter)) {
            member->SetCombatMode(1);
        }
    }
    const CQVCCreature* const player = client.GetPlayerCreature();
    // The combat camera follows the player's creature into and out of
    // combat mode.
    const std::int32_t playerCombat = player != nullptr ? player->GetCombatMode() : 0;
    // Only a change is passed on, because SetCombatCamera(0) expires the combat target timers on
    // each call, even when the camera is already off. No player creature counts as out of combat.
    if (playerCombat != playerCombatModeSeen) {
        playerCombatModeSeen = playerCombat;
        SetCombatCamera(playerCombat);
    }
    const std::int32_t slot = player != nullptr ? party.IndexOfMember(player->GetId()) : -1;
    if (player == nullptr || player->GetCombatMode() == 0 || slot < 0 || inGameGuiDirector == nullptr) {
        return;
    }
    const std::int32_t action = party.GetMemberStatusStrRef(slot);
    // Zero and the plain attacking status leave the action shown before as it is.
    if (action != 0 && action != kAttackingStatus) {
        inGameGuiDirector->SetCombatAction(action);
    }
}

void CClientAppCore::SetCombatCamera(std::int32_t on)
{
    const std::int32_t flag = on != 0 ? 1 : 0;
    if (flag == 0) {
        // The recent combat targets end at once.
        UpdateCreatureTimers(kCombatTargetSeconds);
    }
    // Without this return, a repeated on would push a second combat camera.
    if (flag == combatCameraOn) {
        return;
    }
    combatCameraOn = flag;
    if (guiDirector != nullptr) {
        guiDirector->UpdateHudActionLists();
    }
    if (loadedModule != nullptr) {
        if (flag != 0) {
            loadedModule->PushCombatCamera();
        } else {
            loadedModule->RestoreSavedCamera();
        }
    }
}

void CClientAppCore::MarkCombatTarget(ObjectId clientId)
{
    CQVCCreature* const creature = GetCreatureById(clientId);
    if (creature == nullptr) {
        return;
    }
    creature->ShowCombatMarker();
    // Each creature has one entry, so marking it again renews its time instead of adding a second
    // countdown.
    const auto found = std::find_if(creatureTimers.begin(), creatureTimers.end(),
                                    [clientId](const CreatureTimer& entry) { return entry.id == clientId; });
    if (found != creatureTimers.end()) {
        found->seconds = kCombatTargetSeconds;
    } else {
        creatureTimers.push_back(CreatureTimer{clientId, kCombatTargetSeconds});
    }
}

void CClientAppCore::UpdateCreatureTimers(float seconds)
{
    // Going backwards keeps the erase below harmless: only entries already visited move down. With
    // three entries i takes 2, 1, 0, and an empty list ends at once.
    for (std::size_t i = creatureTimers.size(); i-- > 0;) {
        creatureTimers[i].seconds -= seconds;
        if (creatureTimers[i].seconds > 0.0f) {
            continue;
        }
        // The creature may be gone by now; its entry is erased all the same.
        if (CQVCCreature* const creature = GetCreatureById(creatureTimers[i].id)) {
            creature->EndTimedState();
        }
        creatureTimers.erase(creatureTimers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CClientAppCore::UpdateStatusSummaryDelay()
{
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    const bool due = director != nullptr && director->IsStatusSummaryPending() && inputMode == 0 &&
                     loadingModule == 0 && !director->IsConversationRunning() && !IsFadeRunning();
    // Any condition failing throws away the time already waited, so the delay must pass in one
    // unbroken stretch.
    if (!due) {
        statusSummaryDelay = 0.0f;
        return;
    }
    // Zero means no wait has begun. The first due frame only starts it and takes nothing off.
    if (statusSummaryDelay <= 0.0f) {
        statusSummaryDelay = kStatusSummaryDelay;
        return;
    }
    // A long frame (a load, a hitch) does not count toward the wait.
    if (frameDelta < kStatusSummaryDelay) {
        statusSummaryDelay -= frameDelta;
    }
    if (statusSummaryDelay <= 0.0f) {
        statusSummaryDelay = 0.0f;
        if (guiDirector != nullptr) {
            guiDirector->UpdateStatusSummary();
        }
    }
}

void CClientAppCore::UpdateUnlockGrace(CClientExoApp& client, float seconds)
{
    if (unlockGraceTimer <= 0.0f) {
        return;
    }
    unlockGraceTimer -= seconds;
    if (unlockGraceTimer <= 0.0f) {
        // Any value of zero or less is idle, so the unlock happens once per grace. A timer of 0.05
        // with frames of 0.03 goes to 0.02, then below zero, and unlocks on the second frame.
        unlockGraceTimer = -1.0f;
        client.UnlockInput(0);
    }
}

bool CClientAppCore::ShowTutorialPopup(std::int32_t tutorial, ObjectId first, ObjectId second, std::int32_t value)
{
    // PrepareTutorial stands last so that it runs only for a tutorial that has passed every other
    // test.
    if (inGameGuiDirector == nullptr || options == nullptr ||
        !options->IsGameFlagOn(CQVClientOptions::kTutorialPopupsBit) || !inGameGuiDirector->CanShowTutorial(tutorial) ||
        !inGameGuiDirector->PrepareTutorial(tutorial)) {
        return false;
    }
    // There is a single slot: a tutorial still waiting in it is replaced.
    pendingTutorial = PendingTutorial{tutorial, first, second, value};
    return true;
}

void CClientAppCore::ShowPendingTutorial()
{
    if (pendingTutorial.tutorial == kNoTutorial) {
        return;
    }
    const PendingTutorial tutorial = pendingTutorial;
    // The slot is emptied before the call, so a tutorial queued while this one is being shown is
    // not wiped afterwards. Without a director the request is dropped.
    pendingTutorial = PendingTutorial{};
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->ShowTutorial(tutorial.tutorial, tutorial.first, tutorial.second, tutorial.value);
    }
}

bool CClientAppCore::IsFadeRunning() const
{
    return inGameGuiDirector != nullptr && inGameGuiDirector->IsFading();
}
