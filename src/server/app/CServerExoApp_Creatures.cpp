// What the client, the GUI and the conversation panel ask of the server's
// creatures: their health, stopping them and their combat round, items
// given from templates, the conversation mark, finding a player's creature
// by its name, and whether the game in progress keeps a module's state.
#include "server/app/CServerExoApp.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

// Saved module states in the game in progress: "rsv" and "sav".
constexpr std::uint16_t kTypeSavedModule[] = {3009, 2057};

} // namespace

bool CServerExoApp::IsCreatureHealthLow(ObjectId clientId) const
{
    // Creature look-ups take server ids, so bit 31 is cleared first: 0x80000012 becomes 0x12, and
    // an id without the bit passes unchanged.
    const CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    return creature != nullptr && creature->IsInjured() != 0;
}

// Takes a server id as it stands, unlike IsCreatureHealthLow, so a caller holding a client id must
// convert it first. An id that names no creature is ignored.
void CServerExoApp::HaltCreature(ObjectId id)
{
    CQVSCreature* const creature = FindCreature(id);
    if (creature == nullptr) {
        return;
    }
    creature->ClearActionQueue(0);
    CQVSCombatRound& round = creature->GetCombatRound();
    round.scheduledActions.clear();
    // Targets are kept both in the round and on the creature. Both sets are reset together, since
    // clearing one would leave the other still naming the old target.
    round.newAttackTarget = kInvalidObjectId;
    round.roundTarget = kInvalidObjectId;
    round.dodgeTarget = kInvalidObjectId;
    creature->attackTarget = kInvalidObjectId;
    creature->currentAttackTarget = kInvalidObjectId;
    creature->requestedAttackTarget = kInvalidObjectId;
    creature->spellTarget = kInvalidObjectId;
}

// Narrower than HaltCreature: the action queue and the attack targets stay as they are.
void CServerExoApp::FlushCreatureCombatActions(ObjectId id)
{
    if (CQVSCreature* const creature = FindCreature(id)) {
        creature->GetCombatRound().scheduledActions.clear();
    }
}

bool CServerExoApp::GiveItemFromTemplate(ObjectId id, const CResName& templateName)
{
    CQVSCreature* const creature = FindCreature(id);
    if (creature == nullptr) {
        return false;
    }
    // The unique_ptr owns the item until the creature has taken it, so both early returns below
    // delete it.
    auto item = std::make_unique<CQVSItem>();
    if (item->ReadTemplate(templateName) == 0) {
        return false;
    }
    // A new item lies nowhere: no one gives it.
    CQVSItem* given = item.get();
    if (creature->ReceiveItem(given, kInvalidObjectId, kInvalidObjectId, 1) != 1) {
        return false;
    }
    // Ownership is given up only after ReceiveItem answered 1; without this the item would be
    // deleted on return while the creature holds it.
    item.release();
    return true;
}

void CServerExoApp::UpdateCreatureCrossings(ObjectId clientCreatureId, const Vector& from, const Vector& to)
{
    CQVSCreature* const creature = FindCreature(ClientToServerObjectId(clientCreatureId));
    // A missing creature also yields a null area, so the one check below covers both cases.
    CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr;
    if (area == nullptr) {
        return;
    }
    std::vector<ObjectId> crossed;
    // The volumes the step crosses are gathered first because the contact update takes the
    // finished list along with the same two points.
    area->CollectVolumesCrossedBySegment(from, to, crossed);
    creature->UpdateTriggerContacts(from, to, 1, &crossed, 1);
}

void CServerExoApp::SetObjectSkipFlag(ObjectId id)
{
    if (CQVSObject* const object = FindServerObject(id)) {
        object->conversation.skipRequested = 1;
    }
}

ObjectId CServerExoApp::FindPlayerCreatureByName(const CExoText& name) const
{
    for (const auto& player : m_core->GetPlayers()) {
        // The match is made on the object the player controls at the moment; a player whose object
        // is no creature is skipped, and the first match in list order wins.
        const ObjectId id = player->GetControlledObject();
        const CQVSCreature* const creature = FindCreature(id);
        if (creature == nullptr) {
            continue;
        }
        const CQVSCreatureStatistics& stats = creature->GetStatistics();
        CExoText fullName;
        ComposeFullName(-1, stats.FirstName, stats.LastName, fullName, 0);
        if (fullName == name) {
            return id;
        }
    }
    return kInvalidObjectId;
}

std::int32_t CServerExoApp::HasSavedModuleState(const CExoText& name) const
{
    if (name.IsEmpty()) {
        return 1;
    }
    // Asked before the disk is searched: a module left out of saves answers 0 even if a file of
    // its name exists.
    if (!m_core->IsModuleIncludedInSave(name)) {
        return 0;
    }
    const CExoSystem* const system = GetExoSystem();
    if (system == nullptr) {
        return 0;
    }
    // Type 3009 is tried before 2057, and either file alone is enough for 1.
    for (const std::uint16_t type : kTypeSavedModule) {
        const CExoText path =
            system->GetPathAliases().ResolveFileName(CExoText(CQVSPartyState::kGameInProgress) + name, type);
        char device[Zel::kMaxPathBuffer];
        std::error_code error;
        // The order matters: device is filled by the translation, so the file test must come last.
        // Passing the error code makes a file system failure count as no file instead of throwing.
        if (!path.IsEmpty() && Zel::TranslateWindowsPathChecked(path.GetChars(), device, sizeof(device)) &&
            std::filesystem::is_regular_file(device, error)) {
            return 1;
        }
    }
    return 0;
}
