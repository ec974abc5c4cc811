// The pointer in the world: the object under it each frame with its cursor,
// a press and release that select an object or perform its first action,
// and the actions the heads-up display offers for the target.
#include <algorithm>
#include <limits>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/SceneHitTest.h"
#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The camera mode of free look.
constexpr std::int32_t kCameraModeFreeLook = 5;

// The squared distance of two points on the ground plane.
float GroundDistanceSquared(const Vector& a, const Vector& b)
{
    // Height is left out, so two points on different floors can measure as close. The result stays
    // squared, which saves the root: limits are squared before comparing, as with kHoverRange *
    // kHoverRange.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The candidate lies ahead of the camera on the player's side: the ground
// directions from the camera to the player and to the candidate do not
// point apart.
bool AheadOfCamera(const Vector& camera, const Vector& player, const Vector& candidate)
{
    // This is the dot product of the two ground directions. With the camera at (0, 0) and the
    // player at (0, 5), a candidate at (3, -1) gives -5 and is refused, while one at (4, 0) gives
    // 0 and still passes. A camera straight above the player gives 0 for any candidate, so nothing
    // is refused then.
    return (player.x - camera.x) * (candidate.x - camera.x) + (player.y - camera.y) * (candidate.y - camera.y) >=
           0.0f;
}

// "IgnoreStaticHitcheck" of the placeable's appearance row: the pick's ray
// passes through it.
bool LetsThePickThrough(const CQVCPlaceable& placeable)
{
    // A missing table or an unreadable cell counts as no, so the placeable then stops the ray.
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables);
    std::int32_t value = 0;
    return table != nullptr &&
           table->GetIntAt(placeable.GetAppearance(), GetRulesColumn(RulesColumn::Placeables_IgnoreStaticHitcheck),
                           value) &&
           value != 0;
}

// The party's leader: member 0, or the player's creature while the party
// lists no one.
CQVCCreature* PartyLeaderOf(const CClientAppCore& core)
{
    // Both lookups can come back empty, so callers have to cope with a null leader.
    CQVCCreature* const leader = core.GetCreatureById(core.party.GetMemberId(0));
    return leader != nullptr ? leader : core.GetPlayerCreature();
}

} // namespace

// Only the bits under kActionMask choose the cursor, so an action id that carries further bits
// still finds its shape. Anything unlisted gets the same invalid cursor as no action.
std::int32_t CClientAppCore::CursorShapeOfAction(std::uint32_t action)
{
    switch (action & CQVCActionMenuEntry::kActionMask) {
    case kActionNone:
        return kCursorInvalid;
    case kActionTalk:
        return kCursorTalk;
    case kActionAttack:
        return kCursorKill;
    case kActionOpenDoor:
        return kCursorDoor;
    case kActionDisableMine:
        return kCursorDisableMine;
    case kActionBash:
        return kCursorBash;
    case kActionOpenOrUsePlaceable:
    case kActionUseObject:
        return kCursorUse;
    case kActionRecoverMine:
        return kCursorRecoverMine;
    default:
        return kCursorInvalid;
    }
}

// Settles the hover in two passes. The ray through the pointer goes first, and an acceptable owner
// ends the search at once. If it yields nothing, the nearby objects are compared by their distance
// from the pointer on the screen. Both passes finish in SetHoverTarget, which stores the result
// and picks the cursor, while hudHoverId is set here because it follows stricter rules than
// hoverId.
void CClientAppCore::UpdateHoverPick(CClientExoApp& client)
{
    CQVCModule* const module = loadedModule;
    Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    // While the pointer is used for looking, the previous hover stays as it was; it is not
    // cleared.
    if (camera == nullptr || GetPointerLook() != 0)
        return;
    // Read once for the whole pick: while a control is captured, hudHoverId ends up invalid,
    // though hoverId is still updated.
    const bool captured = guiDirector != nullptr && guiDirector->HasCapturedControl();
    // Step 1: a control of the target's box holds the pointer.
    const std::int32_t kind = guiDirector != nullptr ? guiDirector->ClassifyCapturedControl() : 0;
    if (kind == 1) {
        // Passing the stored hoverPoint back keeps the last point in the world. The keep argument
        // of 1 makes the target's actions be rebuilt although the pointer is not over its model.
        SetHoverTarget(client, selectedTarget, hoverPoint, 1);
        hudHoverId = selectedTarget;
        return;
    }
    if (kind == 2) {
        // Here the world hover is dropped, so a click finds nothing to select, but the display
        // goes on showing the selected target.
        SetHoverTarget(client, kInvalidObjectId, Vector{}, 0);
        hudHoverId = selectedTarget;
        return;
    }

    // Steps 2-3: the ray through the pointer, past the player's own models.
    ClearFlaggedObjectIds();
    // The flagged ids are the ray's ignore list. It starts with the player's creature, which could
    // otherwise block the view of what lies behind it, and grows below with each placeable passed
    // through.
    AddFlaggedObjectId(playerCreatureId);
    std::int32_t px = 0;
    std::int32_t py = 0;
    std::int32_t screenHeight = 0;
    if (guiDirector != nullptr) {
        guiDirector->GetPointerPosition(px, py);
        screenHeight = guiDirector->GetScreenHeight();
    }
    CQVCCreature* const player = GetPlayerCreature();
    CQVCCreature* const standIn = player != nullptr ? player : GetCreatureById(party.GetMemberId(0));
    const Vector cameraPosition = camera->GetPosition();

    SceneHitTest test(0, SceneHitTest::kDefaultSurfaceMask, 0);
    Vector rayPoint;
    // Only a placeable that lets the ray through starts another round; each other outcome breaks
    // or returns. The bound is inclusive, so there are at most kMaxPassThroughPicks + 1 rays.
    for (std::int32_t pick = 0; pick <= kMaxPassThroughPicks; ++pick) {
        test.Reset(0, SceneHitTest::kDefaultSurfaceMask, 0);
        // Collected anew for each ray, since the round before may have flagged another placeable.
        // Without this the next ray would meet the same model again.
        CollectFlaggedModels(test.ignoreGobs);
        Vector point;
        // The vertical coordinate is flipped for the camera: on a screen 600 high, a pointer y of
        // 100 is passed as 500. The screen search below uses py unflipped.
        const std::int32_t result = camera->PickAt(static_cast<float>(px), static_cast<float>(screenHeight - py),
                                                   &test, &point);
        if (result == SceneHitTest::kNoHit)
            break;
        // Kept outside the loop because the point of the last hit is still wanted as the hover
        // point when the hit has no usable owner.
        rayPoint = point;
        Gob* const gob = dynamic_cast<Gob*>(test.hitGob.Get());
        CGameObject* const owner = gob != nullptr ? GetGameObject(CQVCObject::GetModelOwnerId(*gob)) : nullptr;
        if (owner == nullptr)
            break;
        // Step 5: what the owner stands for.
        CQVCObject* candidate = nullptr;
        // A break inside this switch leaves only the switch and goes on to the candidate checks;
        // the continue in the placeable case goes to the next ray. A case that leaves the
        // candidate null ends the ray pick and falls back to the screen search.
        switch (owner->GetObjectType()) {
        case kObjectTypePlaceable: {
            CQVCPlaceable* const placeable = owner->AsClientPlaceable();
            if (placeable == nullptr)
                break;
            const CQVSPlaceable* const server = placeable->GetServerPlaceable();
            // The server's static mark overrules the client's useable flag. With no server object
            // to ask, the flag alone decides.
            if (placeable->GetFlags().useable && (server == nullptr || server->isStatic == 0)) {
                candidate = placeable;
                break;
            }
            // A placeable that lets the ray through is passed over once; a
            // second meeting ends the pick.
            if (LetsThePickThrough(*placeable) && !IsFlaggedObjectId(placeable->GetId())) {
                AddFlaggedObjectId(placeable->GetId());
                continue;
            }
            break;
        }
        case kObjectTypeCreature:
            candidate = owner->AsClientCreature();
            break;
        case kObjectTypeItem:
            if (CQVCItem* const item = owner->AsClientItem()) {
                // An item in someone's possession stands for its holder, so pointing at a carried
                // weapon picks the creature. An item without a holder is picked itself.
                CQVCCreature* const holder = item->GetPossessor();
                candidate = holder != nullptr ? static_cast<CQVCObject*>(holder) : item;
            }
            break;
        case kObjectTypeTrigger:
            // A trigger with its state flag set counts only while it shows the pickable animation;
            // one without the flag always counts.
            if (CQVCTrigger* const trigger = owner->AsClientTrigger();
                trigger != nullptr &&
                (!trigger->HasStateFlag() || trigger->GetCurrentAnimation() == CQVCTrigger::kAnimationPickable))
                candidate = trigger;
            break;
        case kObjectTypeDoor:
            // An open door gives no candidate, and the ray is not sent on through it.
            if (CQVCDoor* const door = owner->AsClientDoor(); door != nullptr && !door->IsOpen())
                candidate = door;
            break;
        default:
            break;
        }
        // Step 6: the candidate checks.
        if (CQVCCreature* const creature = candidate != nullptr ? candidate->AsClientCreature() : nullptr) {
            // A creature with a master stands for that master. If the master can't be found the
            // candidate becomes null, and the screen search takes over.
            if (creature->GetMasterId() != kInvalidObjectId) {
                candidate = GetCreatureById(creature->GetMasterId());
            } else {
                const CQVSCreature* const server = creature->GetServerCreature();
                // A creature without a server side is treated as down. Being down is not enough to
                // drop it: the area must also list it as a recent body.
                const bool down = server == nullptr || server->IsDead() != 0 ||
                                  CQVSCreature::IsDownedPartyMember(server) != 0;
                const CQVCArea* const area = creature->GetArea();
                if (down && area != nullptr && area->IsRecentBody(creature->GetId()))
                    candidate = nullptr;
            }
        }
        // Step 7: the candidate is accepted near the player, ahead of the
        // camera.
        if (candidate == nullptr || standIn == nullptr)
            break;
        // Failing the range or direction test clears only hudHoverId. The candidate still becomes
        // the hover target, so a distant object can be selected by a click though the display does
        // not offer it as hovered.
        const Vector playerPosition = standIn->GetPosition();
        const Vector place = candidate->GetPosition();
        if (!AheadOfCamera(cameraPosition, playerPosition, place) ||
            GroundDistanceSquared(place, playerPosition) > kHoverRange * kHoverRange)
            hudHoverId = kInvalidObjectId;
        else
            hudHoverId = captured ? kInvalidObjectId : candidate->GetId();
        SetHoverTarget(client, candidate->GetId(), point, 0);
        return;
    }

    // Step 8: the nearby object nearest the pointer on the screen.
    CQVCArea* const area = module->GetArea();
    // The screen search measures from the player's creature and asks what it can see, so without
    // one, or in a mini-game's area, the hover is simply cleared.
    if ((area != nullptr && area->HasMiniGame()) || player == nullptr) {
        SetHoverTarget(client, kInvalidObjectId, Vector{}, 0);
        hudHoverId = kInvalidObjectId;
        return;
    }
    const Vector playerPosition = player->GetPosition();
    const float pointerX = static_cast<float>(px);
    const float pointerY = static_cast<float>(py);
    // Starting from the largest float lets the first entry that passes the tests win; after that
    // only a strictly smaller distance replaces it, so on a tie the earlier entry stays.
    float best = std::numeric_limits<float>::max();
    ObjectId winner = kInvalidObjectId;
    const CQVCScreenProjection projection(*camera, screenHeight);
    // The entries are taken by reference because the sight answer is written back into them.
    for (NearbyObject& entry : nearbyObjects) {
        CGameObject* const object = GetGameObject(entry.id);
        CQVCObject* const candidate = object != nullptr ? object->AsClientObject() : nullptr;
        if (candidate == nullptr)
            continue;
        // The sight test runs only for an entry still marked untested. Its answer is then reused
        // on later frames for as long as the entry keeps it.
        if (entry.seen == NearbyObject::kSeenUntested)
            entry.seen = player->CanSeeObject(*candidate) ? 1 : 0;
        if (entry.seen == 0)
            continue;
        Vector screen;
        if (candidate->GetScreenPosition(projection, screen) != CQVCObject::kScreenInFront)
            continue;
        const float radiusSquared = candidate->GetScreenPickRadiusSquared(projection);
        // Both sides of the comparison are squared. With the pointer at (100, 100) and the object
        // at (103, 104) with z 0, d is 9 + 16 = 25, which passes a squared radius of 25 but not
        // one of 24. The projected z adds to d as well.
        const float d = (screen.x - pointerX) * (screen.x - pointerX) + (screen.y - pointerY) * (screen.y - pointerY) +
                        screen.z * screen.z;
        const Vector place = candidate->GetPosition();
        if (d <= radiusSquared && GroundDistanceSquared(place, playerPosition) <= kHoverRange * kHoverRange &&
            d < best && AheadOfCamera(cameraPosition, playerPosition, place)) {
            best = d;
            winner = entry.id;
        }
    }

    // Step 9.
    if (winner == kInvalidObjectId) {
        hudHoverId = kInvalidObjectId;
        // The point of the ray's last hit is handed on even though no object was found, so
        // hoverPoint can still name a place in the world.
        SetHoverTarget(client, kInvalidObjectId, rayPoint, 0);
        return;
    }
    if (winner == selectedTarget) {
        // The target already selected is shown as hovered only if its column has actions to offer;
        // any other winner needs only that no control is captured.
        const bool offered = guiDirector != nullptr && guiDirector->HasTargetColumnActions();
        hudHoverId = offered && !captured ? winner : kInvalidObjectId;
    } else {
        hudHoverId = captured ? kInvalidObjectId : winner;
    }
    SetHoverTarget(client, winner, rayPoint, 0);
}

// Stores the hover and derives the cursor from it. The three fields of state used by a later
// click, hoverId, selectedTarget and targetActions, are brought into step here: whenever the
// pointer rests on the selected target its actions are rebuilt, so the cursor shows the very
// action a click would perform.
void CClientAppCore::SetHoverTarget(CClientExoApp& client, ObjectId id, const Vector& point, std::int32_t keep)
{
    // Stored before the early return below, so the hover stays current even while the interface, a
    // conversation or free look forces the default cursor. ClickHoverTarget tests the same three
    // states itself for that reason.
    hoverPoint = point;
    hoverId = id;
    const bool captured = guiDirector != nullptr && guiDirector->HasCapturedControl();
    const bool conversationPending = inGameGuiDirector != nullptr && inGameGuiDirector->IsConversationPending();
    const bool guiActive = inGameGuiDirector != nullptr && inGameGuiDirector->IsGuiActive();
    const bool freeLook = loadedModule != nullptr && loadedModule->GetCameraMode() == kCameraModeFreeLook;
    if (guiActive || conversationPending || freeLook) {
        SetCursorShape(kCursorDefault, false, false);
        return;
    }
    std::int32_t shape = kCursorDefault;
    bool pressed = false;
    // The player's own creature never counts as being on the target, even when it is the one
    // selected.
    const bool onTarget = selectedTarget != kInvalidObjectId && !captured && id != playerCreatureId &&
                          id == selectedTarget;
    if (keep != 0 || onTarget) {
        BuildTargetActions(client);
        if (id == kInvalidObjectId || id == selectedTarget) {
            // The first entry decides the cursor because it is also the one ClickHoverTarget runs.
            // The list can be empty, so front() must stay behind the test.
            shape = targetActions.empty() ? kCursorDefault : CursorShapeOfAction(targetActions.front().actionId);
            pressed = pointerDown != 0;
        } else {
            shape = kCursorSelect;
        }
    } else if (id != kInvalidObjectId && !captured &&
               std::any_of(nearbyObjects.begin(), nearbyObjects.end(),
                           [id](const NearbyObject& entry) { return entry.id == id; })) {
        // Only an object among the nearby ones earns the select cursor. A ray can pick something
        // outside that list; it is then still the hover target, but the cursor stays the default.
        shape = kCursorSelect;
    } else {
        const CExoInput* const input = GetExoInput();
        pressed = input != nullptr && input->GetCursorPressed();
    }
    SetCursorShape(shape, false, pressed);
}

// Remembers which object was selected when the button went down. The release compares against it,
// so an object's action runs only if it was already the target before the press.
void CClientAppCore::OnPointerPress(CClientExoApp&, bool touch)
{
    pointerOverWorld = guiDirector != nullptr && !guiDirector->HasModalPanel() ? 1 : 0;
    pointerDown = 1;
    if (CExoInput* const input = GetExoInput())
        input->ShowCursor(true);
    if (guiDirector != nullptr)
        guiDirector->SetCursor(guiDirector->GetCursorIndex(), false, true);
    const std::int32_t look = GetPointerLook();
    // The GUI gets the press when the pointer is free outside free look, or when look is on but
    // the input belongs to the GUI or a dialogue. OnPointerRelease returns early on the opposite
    // pairs for looks 0 and 1; the two conditions must change together.
    if ((look == 0 && inputMode != kInputModeFreeLook) ||
        (look == 1 && (inputMode == kInputModeGui || inputMode == kInputModeDialogue))) {
        // A touch never arms the click on the target: lifting the finger
        // selects the object again.
        if (!touch)
            pressedTarget = selectedTarget;
        if (guiDirector != nullptr)
            guiDirector->HandlePointerPress(touch);
    }
}

// Undoes the press state first, before any early return, so the pointer can't stay marked as down
// when the release turns out to belong to the camera.
void CClientAppCore::OnPointerRelease(CClientExoApp& client)
{
    pointerOverWorld = 0;
    pointerDown = 0;
    if (CExoInput* const input = GetExoInput())
        input->ShowCursor(false);
    if (guiDirector != nullptr)
        guiDirector->SetCursor(guiDirector->GetCursorIndex(), false, false);
    const std::int32_t look = GetPointerLook();
    if ((look == 1 && inputMode != kInputModeGui && inputMode != kInputModeDialogue) ||
        (look == 0 && inputMode == kInputModeFreeLook))
        return;
    // The GUI always has the release (the title's menus run before any
    // server); the classification is read before the release lets the
    // control go. Only a game clicks in the world.
    const bool targetControl = guiDirector != nullptr && guiDirector->ClassifyCapturedControl() != 0;
    // The release is handed over even when a target control was captured; folding this call into
    // the condition below would let short-circuiting skip it.
    const bool taken = guiDirector != nullptr && guiDirector->HandlePointerRelease() != 0;
    // A release on one of the target's controls clicks through to the hover target even if the GUI
    // took it. Elsewhere, a release the GUI took goes no further.
    if (GetServerExoApp() != nullptr && (targetControl || !taken))
        ClickHoverTarget(client);
}

// A click works in two stages: the first on an object selects it, and a later one on the same
// object performs its first action.
void CClientAppCore::ClickHoverTarget(CClientExoApp& client)
{
    const bool conversationPending = inGameGuiDirector != nullptr && inGameGuiDirector->IsConversationPending();
    const bool guiActive = inGameGuiDirector != nullptr && inGameGuiDirector->IsGuiActive();
    const bool freeLook = loadedModule != nullptr && loadedModule->GetCameraMode() == kCameraModeFreeLook;
    if (conversationPending || guiActive || freeLook)
        return;
    // All three ids must agree. Press with A selected, slide to B and release: hoverId is B, so B
    // is selected below and A's action does not run.
    if (pressedTarget != kInvalidObjectId && pressedTarget == selectedTarget && pressedTarget == hoverId) {
        pressedTarget = kInvalidObjectId;
        CGameObject* const object = GetGameObject(selectedTarget);
        CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
        if (!targetActions.empty() && target != nullptr) {
            // Copied rather than referenced, so that the entry stays valid if the callback
            // rebuilds or clears targetActions.
            const CQVCActionMenuEntry entry = targetActions.front();
            if (guiDirector != nullptr)
                guiDirector->PlayGuiSound(6);
            // The entry must have been built for this very object, since the callback is a member
            // function called on it and the list may date from an earlier target.
            if (entry.callback != nullptr && entry.target == target->GetId())
                (target->*entry.callback)(client, entry.actionId, PartyLeaderOf(*this));
        }
        return;
    }
    if (hoverId != kInvalidObjectId) {
        SetCurrentTarget(client, hoverId, 0);
        if (guiDirector != nullptr)
            guiDirector->UpdateHudActionLists();
    }
}

// Rebuilds the list from nothing for the current selection. The leader and the target may each be
// null and are passed on as they are.
void CClientAppCore::BuildTargetActions(CClientExoApp& client)
{
    CQVCCreature* const leader = PartyLeaderOf(*this);
    CGameObject* const object = GetGameObject(selectedTarget);
    CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
    for (CQVCActionMenuEntry& entry : targetActions)
        entry.Clear();
    targetActions.clear();
    CQVCObject::GetTargetActions(client, leader, target, 0, targetActions);
}

void CClientAppCore::SetCursorShape(std::int32_t shape, bool centred, bool pressed)
{
    // The input may answer with another shape than the one asked for, and the GUI is given that
    // answer so that both show the same cursor. Without an input the requested shape is used
    // unchanged.
    std::int32_t shown = shape;
    if (CExoInput* const input = GetExoInput())
        shown = input->SetCursorShape(shape, 0, pressed);
    if (guiDirector != nullptr)
        guiDirector->SetCursor(shown, centred, pressed);
}
