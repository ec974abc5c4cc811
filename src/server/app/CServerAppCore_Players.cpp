// A player's way into the game: its creature made and told its area, the
// module told that the player entered, and the creature set down at the
// next module's waypoint or where it was saved, with its party round it;
// and a saved game's party and global variables read before its module
// loads.
#include <array>
#include <iterator>
#include <string>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "resources/ReplacingDiskFile.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSWaypoint.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
// Where a loaded game's load bar starts, and that it turns the hints.
constexpr std::int32_t kLoadGameBarStart = 10;
constexpr std::int32_t kLoadBarTurnsHints = 1;
// Script events the module hears: a player entered, and a death.
constexpr std::uint16_t kScriptEventPlayerEnter = 14;
constexpr std::uint16_t kScriptEventDeath = 10;
// The "Login" kinds of ReceiveCharacter that name where the character is.
constexpr std::int32_t kLoginNamedCharacter = 2;
constexpr std::int32_t kLoginPlayerListEntry = 14;
constexpr std::int32_t kLoginCarriedCharacter = 15;
constexpr std::int32_t kLoginOwnVaultCharacter = 17;
// The most classes a saved module's entry shows its player.
constexpr std::uint8_t kSavedEntryClasses = 8;
constexpr const char* kTempFolder = "TEMP:";
constexpr const char* kUploadedCharacterFile = "TEMP:temp_char";
constexpr std::uint16_t kTypeBic = 2015;
// How far from its place a creature set down may stand.
constexpr float kPlacementRadius = 20.0f;
// A player the server cannot take into the game is told its load failed, so
// that its client leaves the load screen: the failed operation is a load,
// for a reason that is neither of the disk nor of a missing module.
constexpr std::uint8_t kOperationLoad = 1;
constexpr std::uint32_t kReasonCannotEnter = 4;

CQVSCreature* CreatureOf(CGameObjectTable& table, ObjectId id)
{
    CGameObject* object = nullptr;
    table.GetObject(id, object);
    return object != nullptr ? object->AsServerCreature() : nullptr;
}

} // namespace

bool CServerAppCore::LoadGame(std::int32_t number, const CExoText& saveName, const CExoText& moduleName,
                              CQVSPlayer* player)
{
    // The save's folder name comes from the client: it never leaves the
    // saves folder.
    if (!IsSafeGameName(saveName)) {
        return false;
    }
    // The load bar starts a tenth along, turning the hints, with each
    // loading stage's share as a game's load has them.
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetLoadBarPosition(kLoadGameBarStart, kLoadBarTurnsHints);
        for (std::size_t stage = 0; stage < std::size(CServerClientLink::kLoadBarStageShares); ++stage) {
            link->SetLoadBarStageShare(static_cast<std::int32_t>(stage), CServerClientLink::kLoadBarStageShares[stage]);
        }
    }
    const CExoText path = CExoText(kSavesFolder) + SaveFolderOf(number, saveName);
    if (CExoResourceManager* const manager = GetExoResourceManager(); manager != nullptr &&
                                                                       manager->AddDirectorySource(path)) {
        m_party.ReadPartyTable();
        globals.Load();
        manager->DeleteDirectorySource(path);
    }
    // The party comes back where the save left it, not round the player.
    m_party.SetKeepLoadedPositions(1);
    autoSaveElapsedMs = 0;
    autoSaveDue = 0;
    return LoadModule(moduleName, player);
}

bool CServerAppCore::ReceiveCharacter(std::int32_t kind, CQVSPlayer& player, const CExoText& resName,
                                      const std::uint8_t* data, std::uint32_t length)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    const bool controlsNothing = CreatureOf(*objectTable, player.GetControlledObject()) == nullptr;
    switch (kind) {
    case kLoginNamedCharacter:
        if (controlsNothing) {
            player.LoadVaultCharacter(resName);
        }
        break;
    case kLoginPlayerListEntry: {
        // The entry's number comes from outside: only plain digits name one,
        // and the list itself refuses an entry past its end.
        std::int32_t index = 0;
        if (controlsNothing && ParsePlayerListIndex(resName, index)) {
            player.LoadCharacterFromPlayerList(index, 0, 1);
        }
        EnterPlayerIntoGame(player, 0);
        return true;
    }
    case kLoginCarriedCharacter:
        player.LoadCharacterFromPlayerList(-1, 0, 1);
        m_party.RestorePartyAfterLoad();
        EnterPlayerIntoGame(player, 0);
        return true;
    case kLoginOwnVaultCharacter: {
        // The folder is the player's own, named by its connection's letters
        // and digits only.
        const CExoText folder = player.GetVaultFolder();
        if (controlsNothing && manager != nullptr && !folder.IsEmpty() && manager->AddDirectorySource(folder)) {
            if (player.LoadVaultCharacter(resName) == 0) {
                player.characterKind = CQVSPlayer::kCharacterOwnVault;
            }
            manager->DeleteDirectorySource(folder);
        }
        break;
    }
    default:
        if (controlsNothing) {
            if (!KeepUploadedCharacter(data, length)) {
                ReportExoWarning(__LINE__, __FILE_NAME__, "The uploaded character cannot be kept as TEMP:temp_char");
                if (m_messageObject) {
                    m_messageObject->SendSaveLoadError(player.GetPlayerId(), kOperationLoad, kReasonCannotEnter);
                }
                return false;
            }
            // A character the server cannot read (a race or class its tables
            // lack, a broken file) enters nobody: the player is told the load
            // failed.
            bool loaded = false;
            if (manager != nullptr && manager->AddDirectorySource(CExoText(kTempFolder))) {
                loaded = player.LoadUploadedCharacter() == 0;
                manager->DeleteDirectorySource(CExoText(kTempFolder));
            }
            manager->EmptyDirectory(CExoText(kTempFolder), false, false);
            if (!loaded) {
                ReportExoWarning(__LINE__, __FILE_NAME__, "The uploaded character cannot be read");
                if (m_messageObject) {
                    m_messageObject->SendSaveLoadError(player.GetPlayerId(), kOperationLoad, kReasonCannotEnter);
                }
                return false;
            }
            m_party.RestorePartyAfterLoad();
        }
        break;
    }
    const std::int32_t slot = module && module->IsSaveGame() != 0 ? module->FindSavedEntryFor(player) : -1;
    if (slot < 0) {
        EnterPlayerIntoGame(player, 0);
        return true;
    }
    // The saved module keeps a character for the player: its client is
    // shown the entry and enters the player with it.
    player.savedListIndex = slot;
    std::uint8_t count = 0;
    std::array<std::int32_t, kSavedEntryClasses> classes{};
    std::array<std::uint8_t, kSavedEntryClasses> levels{};
    std::uint32_t experience = 0;
    if (m_messageObject &&
        player.GetSavedClassInfo(kSavedEntryClasses, count, classes.data(), levels.data(), experience) != 0) {
        m_messageObject->SendPlayerListEntry(player.GetPlayerId(), count, classes.data(), levels.data(), experience);
    }
    return true;
}

bool CServerAppCore::KeepUploadedCharacter(const std::uint8_t* data, std::uint32_t length)
{
    ReplacingDiskFile file(CExoText(kUploadedCharacterFile), kTypeBic);
    const bool written = file.IsOpen() && data != nullptr && length > 0 &&
                         file.GetFile().Write(data, 1, length) == length;
    return file.Commit(written);
}

std::uint32_t CServerAppCore::FindPlayerIdByName(const CExoText& name) const
{
    for (const auto& player : m_players) {
        const CQVSCreature* const creature = CreatureOf(*objectTable, player->GetControlledObject());
        CExoText first;
        if (creature != nullptr && creature->GetStatistics().FirstName.GetString(player->GetLanguage(), first, 0) &&
            first == name) {
            return player->GetPlayerId();
        }
    }
    return static_cast<std::uint32_t>(kInvalidObjectId);
}

bool CServerAppCore::EnterArea(CQVSPlayer& player)
{
    player.enteredArea = 1;
    if (!module) {
        return false;
    }
    CQVSCreature* creature = CreatureOf(*objectTable, player.GetControlledObject());
    if (creature == nullptr) {
        // A module change carries the player's creature over in "pifo"; a
        // saved module brings it back from its player list.
        player.restoredPlacement = 0;
        std::int32_t loaded = 0;
        if (transitionNoticePending == 1 && player.playerListIndex >= 0) {
            loaded = player.LoadCharacterFromPlayerList(-1, 0, 1);
        } else if (module->IsSaveGame() != 0) {
            const std::int32_t index = module->FindSavedEntryFor(player);
            loaded = index >= 0 ? player.LoadCharacterFromPlayerList(index, 1, 1) : 0;
        }
        creature = loaded != 0 ? CreatureOf(*objectTable, player.GetControlledObject()) : nullptr;
    }
    if (creature == nullptr) {
        // The table takes the new creature.
        creature = new CQVSCreature();
        player.SetControlledCreature(creature->GetId());
    }
    CQVSArea* area = module->GetCurrentArea();
    if (player.restoredPlacement == 1) {
        // Set down where it was saved, facing as it did: where it stands
        // now, or else in the area it was saved in, which must still be
        // there.
        playerPlacementFlag = 1;
        if (creature->GetAreaId() != kInvalidObjectId) {
            creature->savedAreaId = creature->GetAreaId();
            creature->savedPosition = creature->GetPosition();
        }
        area = FindArea(creature->savedAreaId);
        if (area == nullptr) {
            return false;
        }
    } else {
        // The module's entry: its point and facing.
        const CQVSModule::Entry& entry = module->GetEntry();
        creature->savedPosition = Vector{entry.x, entry.y, entry.z};
        creature->savedFacing = Vector{entry.directionX, entry.directionY, 0.0f};
        creature->savedAreaId = area != nullptr ? area->GetId() : kInvalidObjectId;
    }
    // Out of any area until the placement sets it down; one that stands in
    // an area leaves it properly.
    if (creature->GetAreaId() != kInvalidObjectId) {
        creature->RemoveFromArea(0);
    }
    creature->AssignArea(nullptr);
    if (!m_messageObject) {
        return false;
    }
    if (area != nullptr) {
        // The client is told the area; once it has it, the placement sets
        // the creature down there.
        creature->pendingAreaId = area->GetId();
        creature->pendingAreaPosition = creature->savedPosition;
        creature->pendingAreaDone = 0;
        player.SetAreaTransitionScreen(area->GetLoadScreenId(), CExoText());
        if (!m_messageObject->SendAreaDescription(player.GetPlayerId(), area->GetId(), creature->savedFacing,
                                                  creature->savedPosition, player.restoredPlacement != 1)) {
            ReportExoWarning(__LINE__, __FILE_NAME__, "The area message cannot be sent to the player");
            m_messageObject->SendSaveLoadError(player.GetPlayerId(), kOperationLoad, kReasonCannotEnter);
        }
    }
    if (const CTlkTable* const talkTable = GetTlkTable()) {
        m_messageObject->SendCustomTokens(player.GetPlayerId(), talkTable->GetCustomTokens());
    }
    return true;
}

std::int32_t CServerAppCore::EnterPlayerIntoGame(CQVSPlayer& player, std::int32_t recreate)
{
    if (player.playerState != 1) {
        player.playerState = 1;
        if (m_messageObject) {
            m_messageObject->SendLoginAccepted(player.GetPlayerId());
            if (module) {
                m_messageObject->SendModuleDescription(player.GetPlayerId(), *module);
            }
        }
    }
    // Made again, the player's creature is the one its entry of the saved
    // module holds, to be set down where it was saved.
    if (recreate == 1 && player.savedListIndex >= 0 && module) {
        delete CreatureOf(*objectTable, player.GetControlledObject());
        player.SetControlledCreature(kInvalidObjectId);
        player.playerCreature = kInvalidObjectId;
        player.LoadCharacterFromPlayerList(player.savedListIndex, 1, 1);
    }
    const CQVSCreature* const creature = CreatureOf(*objectTable, player.GetControlledObject());
    const ObjectId creatureId = creature != nullptr ? creature->GetId() : kInvalidObjectId;
    if (m_messageObject) {
        for (const auto& listener : m_players) {
            if (listener->wantsCharacterList != 0) {
                m_messageObject->SendCharacterSummary(listener->GetPlayerId(), creatureId, creature);
            }
        }
    }
    if (!module) {
        return 1;
    }
    auto* const entered = new CScriptEventData();
    entered->eventType = kScriptEventPlayerEnter;
    entered->SetObjectId(0, creatureId);
    aiMaster->ScheduleEventAfter(0, 0, creatureId, module->GetId(), kEventSignalEvent, entered);
    if (creature != nullptr && (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0)) {
        auto* const death = new CScriptEventData();
        death->eventType = kScriptEventDeath;
        death->SetObjectId(0, creatureId);
        aiMaster->ScheduleEventAfter(0, 0, creatureId, module->GetId(), kEventSignalEvent, death);
    }
    // The clients show the entering creature's head afresh on every
    // creature of the area that wears the same.
    std::int32_t head = 0;
    CQVSArea* const area = module->GetCurrentArea();
    if (creature != nullptr && area != nullptr &&
        CQVSArea::GetAppearanceHead(creature->GetStatistics().Appearance_Type, head)) {
        area->MarkCreaturesWithHead(head);
    }
    return 1;
}

void CServerAppCore::PlacePlayer(CQVSPlayer& player)
{
    CQVSCreature* const creature = CreatureOf(*objectTable, player.GetControlledObject());
    if (creature == nullptr) {
        return;
    }
    if (!nextModuleWaypoint.IsEmpty() && module) {
        CGameObject* object = nullptr;
        objectTable->GetObject(module->FindWaypointByTag(nextModuleWaypoint), object);
        if (const CQVSWaypoint* const waypoint = object != nullptr ? object->AsServerWaypoint() : nullptr) {
            creature->savedPosition = waypoint->GetPosition();
            creature->savedFacing = waypoint->GetOrientation();
        }
        nextModuleWaypoint = CExoText();
    }
    CQVSArea* const area = module ? module->GetCurrentArea() : nullptr;
    if (area != nullptr) {
        Vector spot = creature->savedPosition;
        if (area->FindStandingSpotNear(creature->savedPosition, &creature->GetPathSearch(), 0, spot,
                                       kPlacementRadius) == 0) {
            spot = creature->savedPosition;
        }
        // Without the placement flag the module's entry facing applies.
        if (playerPlacementFlag == 0) {
            const CQVSModule::Entry& entry = module->GetEntry();
            creature->SetOrientation(Vector{entry.directionX, entry.directionY, 0.0f});
        } else {
            creature->SetOrientation(creature->savedFacing);
        }
        creature->PlaceInArea(area, 0, 1, spot.x, spot.y, spot.z);
        creature->UpdatePerceptionList(0);
        m_party.PlacePartyAroundPlayer();
    }
    playerPlacementFlag = 0;
}
