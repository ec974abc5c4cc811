// What the feedback reports ask of the client application: the names the
// player reads for the objects a report is about, and the general reports
// by feedback id.
#include <memory>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCPlayer.h"
#include "client/CQVCTrigger.h"
#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// What a trigger without a name of its own is called.
constexpr std::uint32_t kUnnamedTriggerStringRef = 1421;

CExoText MainText(std::uint32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    return table != nullptr ? table->GetText(stringRef) : CExoText();
}

CExoText PlaceableRowName(const CQVCPlaceable& placeable)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables);
    std::int32_t stringRef = 0;
    if (table == nullptr || !table->GetInt(placeable.GetAppearance(), CExoText("StrRef"), stringRef)) {
        return CExoText();
    }
    return MainText(static_cast<std::uint32_t>(stringRef));
}

} // namespace

bool CClientExoApp::GetObjectDisplayName(ObjectId clientId, CExoText& name) const
{
    name = CExoText();
    CGameObject* const object = GetGameObject(clientId);
    if (object == nullptr) {
        const CQVCPlayer* const player = FindPlayerByCreatureId(clientId);
        if (player == nullptr) {
            return false;
        }
        name = player->playerName;
        return true;
    }
    if (CQVCCreature* const creature = object->AsClientCreature()) {
        name = creature->GetStats().GetFullName();
    } else if (CQVCItem* const item = object->AsClientItem()) {
        name = item->GetDisplayName();
    } else if (CQVCTrigger* const trigger = object->AsClientTrigger()) {
        name = trigger->GetName().IsEmpty() ? MainText(kUnnamedTriggerStringRef) : trigger->GetName();
    } else if (CQVCPlaceable* const placeable = object->AsClientPlaceable()) {
        name = placeable->GetName().IsEmpty() ? PlaceableRowName(*placeable) : placeable->GetName();
    } else if (CQVCDoor* const door = object->AsClientDoor()) {
        name = door->GetName();
    } else {
        return false;
    }
    return true;
}

// The lines of the feedback ids are the feedback display's; until it comes,
// the report is read whole and its bundle let go.
void CClientExoApp::ShowFeedbackMessage(std::int32_t, std::unique_ptr<CQVMessageData>, const CExoText&) {}
