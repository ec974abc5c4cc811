/*
 * Keeps the client's side of a running game: the object table with its update list, the loaded
 * module, the in-game director and the player's creature, and finds objects in them by id.
 * CreateModule makes the module and UnloadModule takes it down, replacing the table and the list
 * together because the list is built on the table; EndGame stops the server first and then
 * unloads. While a conversation runs, the director on the client and the dialog on the server's
 * object are kept in step here. Incoming messages are handed to their handlers by their first
 * byte.
 */
#include "client/CClientAppCore.h"

#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CClientHostLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaOfEffectObject.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCProjectile.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVCTrigger.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/CExoMovieHost.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoText.h"
#include "game/CGameObjectTable.h"
#include "resources/CQVSoundSetTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CNetLayer.h"
#include "render/gles1/GLEntryPoints.h"
#include "platform/DeviceServices.h"
#include "platform/StrConv.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "resources/C2DA.h"
#include "server/world/CQVSObject.h"
#include "server/app/CQVSDialog.h"

#include <algorithm>

namespace {

// Every client core alive, so that a client creature that goes is forgotten
// by the core that keeps it as the player's creature.
std::vector<CClientAppCore*>& LiveCores()
{
    // Built at its first use, so a core constructed during static initialisation still finds the
    // list ready.
    static std::vector<CClientAppCore*> cores;
    return cores;
}

} // namespace

// The update list is built on the table, so the table has to be initialised first. Members are
// initialised in the order of their declaration in the class, not in the order written here, so
// that declaration order must be kept.
CClientAppCore::CClientAppCore()
    : objectTable(std::make_unique<CGameObjectTable>(1)),
      updateList(std::make_unique<CQVCObjectUpdateList>(*objectTable))
{
    LiveCores().push_back(this);
}

// A core deleted without its shutdown still takes its objects off the
// program-wide pointers, so that nothing is left pointing at them.
CClientAppCore::~CClientAppCore()
{
    // The core leaves the list before the teardown, so a creature that goes during it no longer
    // reaches this core through ForgetCreatureEverywhere.
    std::vector<CClientAppCore*>& cores = LiveCores();
    cores.erase(std::remove(cores.begin(), cores.end(), this), cores.end());
    // Cleared before the owner deletes the module, so code that runs during the deletion reads
    // null and not a half-destroyed module.
    loadedModule = nullptr;
    clientModule.reset();
    DestroyMainMenus();
    DeleteInGameGuiDirector();
    DeleteGuiDirector();
    DeleteMoviePlayer();
    // The music is released before DeleteSoundSystem, so that a sound system it plays through is
    // still there while it goes.
    titleMusic.reset();
    loadMusic.reset();
    endingMusic.reset();
    DeleteSoundSystem();
    DeleteTalkTable();
    DeleteRules();
}

// ownInGameGuiDirector owns the director, while inGameGuiDirector is the pointer the other methods
// use. The two clocks differ on purpose in what stops them, so they are not interchangeable.
void CClientAppCore::StartInGameGuiDirector()
{
    ownInGameGuiDirector = std::make_unique<CQVGuiInGameDirector>();
    inGameGuiDirector = ownInGameGuiDirector.get();
    // Fades run by the frame timer, so that a time freeze does not hold
    // the screen dark.
    inGameGuiDirector->SetFadeClock(&frameTimer);
    // The director's timers run on the game's clock.
    inGameGuiDirector->SetTimerClock(&worldTimer);
}

// inGameGuiDirector may point at a director the core does not own; such a pointer is left as it is
// and only the core's own director is deleted.
void CClientAppCore::DeleteInGameGuiDirector()
{
    if (inGameGuiDirector == ownInGameGuiDirector.get()) {
        inGameGuiDirector = nullptr;
    }
    ownInGameGuiDirector.reset();
}

// Runs one step of the conversation the director shows: hands over a chosen reply, starts pending
// lip sync, advances the owner's dialog and closes both sides once it is over. The dialog hangs on
// a server object and may go during these calls, so it is fetched anew each time and not kept in a
// local.
void CClientAppCore::UpdateConversation()
{
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    CServerExoApp* const server = GetServerExoApp();
    if (director == nullptr || server == nullptr || director->GetConversationOwner() == kInvalidObjectId) {
        return;
    }
    CQVSObject* const owner = server->FindServerObject(director->GetConversationOwner());
    if (owner != nullptr && owner->GetDialog() != nullptr) {
        // A choice the director made itself (a lone empty reply) is handed
        // over here; the panels hand the player's over as it is made.
        director->ProcessSelectedReply();
        director->StartPendingLipSync();
        // Handling the reply above may already have removed the dialog.
        if (owner->GetDialog() != nullptr) {
            owner->UpdateConversation();
        }
        if (owner->conversation.ended != 0) {
            owner->DeleteDialog();
        }
    }
    // A fresh test and not an else: it catches an owner that is gone as well as a dialog deleted
    // just above, so the director closes in the same call.
    if (owner == nullptr || owner->GetDialog() == nullptr) {
        director->EndConversation();
    }
}

// Tells whether a conversation may start. It refuses during a pause, answers at once when
// readiness was reached before, and otherwise looks at the models, at most once per
// kConversationReadyRecheckMs of the world clock. The call that first succeeds also sends the
// stunts; the ready flag keeps later calls from sending them again.
bool CClientAppCore::CheckConversationReady(ObjectId speaker, ObjectId listener, CQVSDialog& conversation)
{
    const CServerExoApp* const server = GetServerExoApp();
    if ((server != nullptr && server->IsPaused(CClientExoApp::kPlayerPauseBit)) || (frameFlags & kFramePauseNotification) != 0 ||
        deferredPauseReason != kNoDeferredPause) {
        return false;
    }
    CQVSDialog::ClientReadiness& readiness = conversation.clientReadiness;
    if (readiness.ready) {
        return true;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    worldTimer.CurrentDayAndTime(day, time);
    if (readiness.checked) {
        std::uint32_t days = 0;
        std::uint32_t ms = 0;
        // The milliseconds count only within the same day: a gap of one day and 5 ms is long
        // enough although its ms part is small. A difference the clock refuses counts as too
        // early.
        if (worldTimer.DiffDayTimes(day, time, readiness.day, readiness.time, days, ms) == CQVWorldClock::kRefused ||
            (days == 0 && ms < kConversationReadyRecheckMs)) {
            return false;
        }
    }
    // The time is noted before the models are looked at, so a check that fails starts the wait
    // again too.
    readiness.checked = true;
    readiness.day = day;
    readiness.time = time;
    // A copy without its model is still being made.
    const auto copy = [this](ObjectId id) {
        CGameObject* const object = GetGameObject(id);
        return object != nullptr ? object->AsClientObject() : nullptr;
    };
    const auto shown = [&copy](ObjectId id) {
        const CQVCObject* const object = copy(id);
        return object != nullptr && object->GetModelPart(CQVCAnimBase::kPartModel) != nullptr;
    };
    for (const ObjectId id : {speaker, listener}) {
        // An invalid id means there is nobody to wait for, but a valid id without a client copy
        // holds the conversation back.
        if (id != kInvalidObjectId && !shown(id)) {
            return false;
        }
    }
    for (std::size_t index = 0; index < conversation.stunts.size(); ++index) {
        std::int32_t listed = 0;
        const ObjectId id = conversation.GetStuntParticipant(static_cast<std::int32_t>(index), listed);
        // Stunt participants are treated more loosely than the speaker and listener: one without a
        // client copy is passed over, and only a copy still lacking its model makes the start
        // wait.
        if (id != kInvalidObjectId && copy(id) != nullptr && !shown(id)) {
            return false;
        }
    }
    if (party.GetMemberCount() <= 0 || party.GetMemberId(0) == kInvalidObjectId) {
        return false;
    }
    // The key falls back to 0 without participants, as front() may not be called on an empty
    // vector.
    const std::int32_t playerKey =
        conversation.participants.empty() ? 0 : conversation.participants.front().playerKey;
    conversation.SendStunts(conversation.owner, playerKey);
    readiness.ready = true;
    return true;
}

// False without a director. TakeLineStart is asked at each call and IsVoiceOverPlaying only when
// it answers false; swapping the two would skip TakeLineStart while a voice plays.
bool CClientAppCore::IsConversationVoiceReady()
{
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    if (director == nullptr) {
        return false;
    }
    return director->TakeLineStart() || director->IsVoiceOverPlaying();
}

void CClientAppCore::StopConversationVoice()
{
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->StopVoiceOver();
    }
}

// Returns the module already there, so repeated calls share one, and the options and core are set
// only on a new one.
CQVCModule& CClientAppCore::CreateModule()
{
    if (clientModule == nullptr) {
        clientModule = std::make_unique<CQVCModule>();
        clientModule->SetOptions(options.get());
        clientModule->SetCore(this);
        loadedModule = clientModule.get();
    }
    return *clientModule;
}

// Removes the module alone; the objects stay in the table until UnloadModule replaces it.
void CClientAppCore::DeleteModule()
{
    loadedModule = nullptr;
    clientModule.reset();
}


// Keeps a copy of the bytes with a zero after them, so the buffer is one longer than the data:
// three bytes are stored as four, and a null pointer, whatever its count, as a single zero.
void CClientAppCore::SetDownloadedCharacter(const std::uint8_t* bytes, std::uint32_t count, std::int32_t flag)
{
    downloadedCharacter.assign(bytes, bytes + (bytes != nullptr ? count : 0));
    downloadedCharacter.push_back(0);
    downloadedCharacterFlag = flag;
}

// The pointer starts as null, so a lookup that does not write to it gives null.
CGameObject* CClientAppCore::GetGameObject(ObjectId clientId) const
{
    CGameObject* object = nullptr;
    objectTable->GetObject(clientId, object);
    return object;
}

// Looks in the table first and then at the area the loaded module shows, so that area is found
// even when it is not filed in the table.
CQVCArea* CClientAppCore::GetAreaById(ObjectId clientId) const
{
    if (CQVCArea* const filed = objectTable->GetObjectOfKind<CQVCArea, kObjectTypeArea>(clientId))
        return filed;
    // The module keeps the area it shows.
    CQVCArea* const shown = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    // The test for an invalid id keeps a shown area that carries kInvalidObjectId from answering a
    // lookup for no object.
    return shown != nullptr && clientId != kInvalidObjectId && shown->GetId() == clientId ? shown : nullptr;
}

// The class and the type constant have to belong together, here and in the lookups below; a new
// kind of object needs its own pair.
CQVCCreature* CClientAppCore::GetCreatureById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCCreature, kObjectTypeCreature>(clientId);
}

CQVCItem* CClientAppCore::GetItemById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCItem, kObjectTypeItem>(clientId);
}

CQVCTrigger* CClientAppCore::GetTriggerById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCTrigger, kObjectTypeTrigger>(clientId);
}

CQVCProjectile* CClientAppCore::GetProjectileById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCProjectile, kObjectTypeProjectile>(clientId);
}

CQVCPlaceable* CClientAppCore::GetPlaceableById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCPlaceable, kObjectTypePlaceable>(clientId);
}

CQVCDoor* CClientAppCore::GetDoorById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCDoor, kObjectTypeDoor>(clientId);
}

CQVCAreaOfEffectObject* CClientAppCore::GetAreaOfEffectById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCAreaOfEffectObject, kObjectTypeAreaOfEffect>(clientId);
}

CQVCSoundObject* CClientAppCore::GetSoundObjectById(ObjectId clientId) const
{
    return objectTable->GetObjectOfKind<CQVCSoundObject, kObjectTypeSoundObject>(clientId);
}

// Saves the table lookup while the id stays the same. A filled cache is not checked against the
// table, so ForgetCreature has to clear it before the creature is gone.
CQVCCreature* CClientAppCore::GetPlayerCreature() const
{
    // A miss is not kept: the creature's copy may come after its id.
    if (cachedPlayerCreature == nullptr || cachedPlayerCreatureId != playerCreatureId) {
        cachedPlayerCreature = GetCreatureById(playerCreatureId);
        cachedPlayerCreatureId = playerCreatureId;
    }
    return cachedPlayerCreature;
}

// Passes the id on to the party, the player control and the camera. The cached creature needs no
// reset here, since GetPlayerCreature compares the ids and looks it up again.
void CClientAppCore::SetPlayerCreatureId(ObjectId clientId)
{
    // Compared before the id is overwritten. Setting the same id again repeats the binding but
    // leaves the camera where it is.
    const bool changed = clientId != playerCreatureId;
    playerCreatureId = clientId;
    party.SetPlayerCreatureId(clientId);
    if (playerControl != nullptr) {
        playerControl->Bind(clientId);
    }
    // The camera leaves the entry view, or the creature the player had, for
    // the player's creature.
    if (changed && loadedModule != nullptr) {
        loadedModule->SetCameraTarget(clientId, 1);
    }
}

// Compares the pointer and never reads through it, so it may be called for a creature already
// being destroyed.
void CClientAppCore::ForgetCreature(const CQVCCreature* creature)
{
    if (creature != nullptr && cachedPlayerCreature == creature) {
        cachedPlayerCreatureId = kInvalidObjectId;
        cachedPlayerCreature = nullptr;
    }
}

// The caller names no core, so each live one is asked; a core that keeps another creature ignores
// the call.
void CClientAppCore::ForgetCreatureEverywhere(const CQVCCreature* creature)
{
    for (CClientAppCore* const core : LiveCores())
        core->ForgetCreature(creature);
}

CQVCPlayer* CClientAppCore::FindPlayerById(std::uint32_t playerId) const
{
    for (const std::unique_ptr<CQVCPlayer>& player : players) {
        if (player->playerId == playerId)
            return player.get();
    }
    return nullptr;
}

// Returns the first match in list order, or null when no player has that creature.
CQVCPlayer* CClientAppCore::FindPlayerByCreatureId(ObjectId clientId) const
{
    for (const std::unique_ptr<CQVCPlayer>& player : players) {
        if (player->creatureId == clientId)
            return player.get();
    }
    return nullptr;
}

// Chooses the handler by the first byte and passes it the whole buffer, that byte included. Other
// first bytes, or a handler not yet set, drop the message. The result is 1 in every case, so a
// caller cannot tell a dropped message from a handled one.
std::int32_t CClientAppCore::HandleMessage(std::uint32_t, const std::uint8_t* data, std::uint32_t size,
                                           std::int32_t flag)
{
    // A message with a flag is dropped unread; the other two tests guard the read of data[0]
    // below.
    if (flag != 0 || data == nullptr || size == 0)
        return 1;
    if (data[0] == CQVMessage::kServerToClient && message)
        message->HandleServerMessage(data, size);
    else if (data[0] == 'S' && textMessage)
        textMessage->HandleTextMessage(data, size);
    return 1;
}

// Keeps the ids unique, so that RemoveFlaggedObjectId may stop at the first match and
// CollectFlaggedModels visits an object once.
void CClientAppCore::AddFlaggedObjectId(ObjectId clientId)
{
    if (!IsFlaggedObjectId(clientId))
        flaggedObjectIds.push_back(clientId);
}

void CClientAppCore::RemoveFlaggedObjectId(ObjectId clientId)
{
    const auto found = std::find(flaggedObjectIds.begin(), flaggedObjectIds.end(), clientId);
    if (found != flaggedObjectIds.end())
        flaggedObjectIds.erase(found);
}

bool CClientAppCore::IsFlaggedObjectId(ObjectId clientId) const
{
    return std::find(flaggedObjectIds.begin(), flaggedObjectIds.end(), clientId) != flaggedObjectIds.end();
}

// Takes the game down to a state from which another module can load. The pause, freeze, director
// and journal steps run even without a module; the rest is skipped then, so the existing table and
// update list are kept.
void CClientAppCore::UnloadModule(CClientExoApp& client)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    client.SetPlayerCreatureId(kInvalidObjectId);
    // The player's own pause does not carry into the next module.
    ReleaseServerPause();
    partyDeathStarted = false;
    // Time runs again for the next module, the deeper freeze lifted first.
    SetTimeFreeze(kFreezeBit2, false, {});
    SetTimeFreeze(kFreezeBit1, false, {});
    ReleaseTimeFreezeExemptions();
    if (inGameGuiDirector != nullptr) {
        // The director lets go of the module while it still exists; DeleteModule destroys it
        // further down.
        inGameGuiDirector->ReleaseModule();
        inGameGuiDirector->DestroyInGamePanels();
    }
    // A loaded game's journal is rebuilt from the server's messages.
    journal.Clear();
    journalNotes.Clear();
    queuedJournalNotices.clear();
    if (clientModule == nullptr)
        return;
    DeleteModule();
    if (CClientHostLink* const host = GetClientHostLink())
        host->ReleaseClientSlot(0);
    // The objects go while the update list they leave is still there; the
    // new list files the new table's objects.
    objectTable.reset();
    // The update list still refers to the deleted table until the next line replaces it, so no
    // step that uses the list may come in between.
    objectTable = std::make_unique<CGameObjectTable>(1);
    updateList = std::make_unique<CQVCObjectUpdateList>(*objectTable);
    client.ResetPlayerControl();
    // Clears the player's bit and leaves the other pause reasons set. The cast is needed because
    // the complement is computed as an int.
    pauseBits &= static_cast<std::uint8_t>(~CClientExoApp::kPlayerPauseBit);
    ResetPauseForUnload();
    ResetTargetSelection();
    // The next module's start hands control to the player again.
    loadingModule = 1;
}

// Ends the session in a fixed order: server, module, then menu. With quitAfterEnding set it
// records endReached and returns before the menu is restored.
void CClientAppCore::EndGame(CClientExoApp& client)
{
    if (quitAfterEnding != 0)
        endReached = 1;
    // The server stops first, so it is no longer running while the client's objects are torn down.
    if (CClientHostLink* const host = GetClientHostLink())
        host->StopServer();
    if (clientModule != nullptr)
        UnloadModule(client);
    if (quitAfterEnding != 0)
        return;
    RestoreMainMenu(client);
    // A game that ended with its session leaves the host's session over.
    if (gameEnded != 0) {
        if (CAppLoadRequest* const session = GetAppLoadRequest())
            session->active = 0;
        gameEnded = 0;
    }
}

void CClientAppCore::RestoreMainMenu(CClientExoApp& client)
{
    client.ShowMainMenu();
    // Mode 0 pops one mode off the stack, such as the fade pushed before a load, and does so
    // before the title music is started.
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(0);
    titleMusicRestart = 1;
    PlayTitleMusic(1, CExoSoundStream::kMaxVolume, 2);
}

// Keeps a copy with a zero after it; the stored length leaves that zero out, so 10 bytes give a
// block of 11 and a length of 10. Null bytes give an empty block, but the length is kept as
// passed, so readers have to look at the block itself.
void CClientAppCore::StoreMessageBlock(std::uint32_t length, const std::uint8_t* bytes, std::uint32_t value)
{
    storedMessageBlock.clear();
    if (bytes != nullptr) {
        storedMessageBlock.assign(bytes, bytes + length);
        storedMessageBlock.push_back(0);
    }
    storedMessageLength = length;
    storedMessageValue = value;
}

// endGameStarted is cleared even when nothing can be sent. The result is 0 without a message
// handler or when it reports failure, else 1.
std::int32_t CClientAppCore::SendLoadGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& module)
{
    endGameStarted = 0;
    return message != nullptr && message->SendLoadGameRequest(slot, name, module) ? 1 : 0;
}

std::int32_t CClientAppCore::SendSaveGameRequest(std::uint32_t slot, const CExoText& name,
                                                 const CExoText& description)
{
    return message != nullptr && message->SendSaveGameRequest(slot, name, description) ? 1 : 0;
}

namespace {

constexpr std::uint8_t kMainModelPart = 255;
constexpr std::uint8_t kSecondModelPart = 254;
constexpr std::uint8_t kLastItemModelPart = 251;
constexpr std::uint32_t kHeadSlot = 1;
constexpr std::uint32_t kHandSlots[] = {16, 32};

// Accepts a null object, so callers can pass an empty equipment slot or a failed lookup straight
// in. A missing part adds nothing, which keeps null out of the list.
void AddPart(const CQVCObject* object, std::uint8_t part, std::vector<Gob*>& models)
{
    if (Gob* const gob = object != nullptr ? object->GetModelPart(part) : nullptr)
        models.push_back(gob);
}

// Tries the parts 255, 254, 253, 252 and 251 in that order and adds those the item has.
void AddItemParts(const CQVCObject* item, std::vector<Gob*>& models)
{
    for (std::int32_t part = kMainModelPart; part >= kLastItemModelPart; --part)
        AddPart(item, static_cast<std::uint8_t>(part), models);
}

} // namespace

// Appends to the list without clearing it. A creature adds its second part and the main part of
// what it holds in its hands; an id whose object is gone is skipped but stays flagged.
void CClientAppCore::CollectFlaggedModels(std::vector<Gob*>& models) const
{
    for (const ObjectId id : flaggedObjectIds) {
        CGameObject* const object = GetGameObject(id);
        const CQVCObject* const client = object != nullptr ? object->AsClientObject() : nullptr;
        if (client == nullptr)
            continue;
        AddPart(client, kMainModelPart, models);
        if (const CQVCCreature* const creature = GetCreatureById(id)) {
            AddPart(creature, kSecondModelPart, models);
            for (const std::uint32_t slot : kHandSlots)
                AddPart(creature->GetEquippedItem(slot), kMainModelPart, models);
        }
    }
}

// Collects more than CollectFlaggedModels does for one object: an item gives all its parts, and a
// creature adds its head item and every part of the items in its hands. Each kind returns on its
// own, so the general case at the end does not add the main part twice.
void CClientAppCore::CollectObjectModels(ObjectId clientId, std::vector<Gob*>& models) const
{
    if (const CQVCItem* const item = GetItemById(clientId)) {
        AddItemParts(item, models);
        return;
    }
    if (const CQVCCreature* const creature = GetCreatureById(clientId)) {
        AddPart(creature, kMainModelPart, models);
        AddPart(creature, kSecondModelPart, models);
        AddPart(creature->GetEquippedItem(kHeadSlot), kMainModelPart, models);
        for (const std::uint32_t slot : kHandSlots)
            AddItemParts(creature->GetEquippedItem(slot), models);
        return;
    }
    // Any other kind of object gives its main part; for an unknown id AddPart receives null and
    // the list stays as it was.
    CGameObject* const object = GetGameObject(clientId);
    AddPart(object != nullptr ? object->AsClientObject() : nullptr, kMainModelPart, models);
}
