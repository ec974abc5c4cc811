/*
 * Finds display names for objects, records screenshot requests and builds the client's area from a
 * server message. A name comes from the object itself, with the player list, the talk table or a
 * rules table filling in where it has none. An area load drops the old area, reads the new one,
 * links it with the server's copy and hands it to the module. The camera, the entry view and the
 * sounds come last because they reach the area through the module.
 */
#include <memory>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCItem.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCPlayer.h"
#include "client/CQVCTrigger.h"
#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVRulesTableSet.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "net/CQVMessage.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/textures/Screenshots.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

bool CClientExoApp::GetObjectDisplayName(ObjectId clientId, CExoText& name) const
{
    name = CExoText();
    CGameObject* const object = GetGameObject(clientId);
    if (object == nullptr) {
        // A creature without an object on this client can still be named through the player it
        // belongs to.
        const CQVCPlayer* const player = FindPlayerByCreatureId(clientId);
        if (player == nullptr) {
            return false;
        }
        name = player->playerName;
        return true;
    }
    if (const CQVCCreature* const creature = object->AsClientCreature()) {
        name = creature->GetStats().GetFullName();
    } else if (const CQVCItem* const item = object->AsClientItem()) {
        name = item->GetDisplayName();
    } else if (const CQVCTrigger* const trigger = object->AsClientTrigger()) {
        name = trigger->GetName().IsEmpty() ? GetTalkTableText(kUnnamedTriggerStrRef) : trigger->GetName();
    } else if (const CQVCPlaceable* const placeable = object->AsClientPlaceable()) {
        name = placeable->GetName();
        const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables);
        std::int32_t stringRef = 0;
        // The appearance is the table row. Without a table or a readable cell the name stays empty
        // and the method still returns true, so true means a kind of object handled here, not a
        // name with text in it.
        if (name.IsEmpty() && table != nullptr && table->GetInt(placeable->GetAppearance(), CExoText("StrRef"), stringRef)) {
            name = GetTalkTableText(static_cast<std::uint32_t>(stringRef));
        }
    } else if (const CQVCDoor* const door = object->AsClientDoor()) {
        name = door->GetName();
    } else {
        // Other kinds of object give false, with the name left empty by the reset at the top.
        return false;
    }
    return true;
}

CQVCObjectUpdateList* CClientExoApp::GetObjectUpdateList() const
{
    return m_core->updateList.get();
}

void CClientExoApp::RequestScreenshot(const CExoText& name)
{
    // One request is held at a time: a second one made before the first is served replaces its
    // name.
    m_core->screenshotRequested = true;
    m_core->screenshotName = name;
}

bool CClientExoApp::LoadClientArea(CQVMessage& message, const Vector& facing)
{
    if (m_core->clientModule == nullptr) {
        return false;
    }
    CQVCModule& clientModule = *m_core->clientModule;
    // The old area's objects and scene go before the new area is built.
    clientModule.SetArea(nullptr);
    auto clientArea = std::make_unique<CQVCArea>();
    clientArea->SetObjectTable(m_core->objectTable.get());
    // On failure the half-read area is deleted on return and the module is left without one, since
    // the old area has already gone.
    if (!clientArea->LoadFromMessage(message)) {
        return false;
    }
    clientArea->SetEntryFacing(facing);
    // The server's area of the same id in this process knows its copy.
    CServerExoApp* const server = GetServerExoApp();
    // The server knows the area under its own id, so the client's id is converted first. With no
    // server in this process, or no such area, both links are skipped.
    if (CQVSArea* const area = server != nullptr ? server->FindArea(ClientToServerObjectId(clientArea->GetId()))
                                                 : nullptr) {
        clientArea->SetServerArea(area);
        // The raw pointer outlives the std::move below, which passes on ownership while the area
        // stays at the same address.
        area->SetClientArea(clientArea.get());
    }
    clientModule.SetArea(std::move(clientArea));
    // The camera has to exist before it is given the scene, and the area has to be in the module
    // before its scene can be asked for. clientArea is empty after the move, so it can't be used
    // from here on.
    clientModule.CreateCamera();
    clientModule.GetCamera()->SetScene(clientModule.GetArea()->GetScene());
    // Until the player's creature is in the area, the camera stands behind
    // the entry point along its facing.
    const CQVCAreaDescription& description = clientModule.GetArea()->GetDescription();
    clientModule.SetEntryView(Vector{static_cast<float>(description.entry[0]), static_cast<float>(description.entry[1]),
                                     static_cast<float>(description.entry[2])},
                              description.entryFacing);
    m_core->areaBuilt = true;
    // The area is in place: its sounds start.
    clientModule.GetArea()->GetAmbientSound().Start();
    return true;
}
