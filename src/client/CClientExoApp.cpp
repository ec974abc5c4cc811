/*
 * Gives the rest of the program one entry point to the client, while the state itself sits in the
 * core object that the methods read, write or forward to. The constructor registers the object and
 * its two server-facing links globally, and the destructor takes them back. Movies pass through a
 * queue that is emptied before its names are played, with input locked under one reason bit until
 * a frame finds the player idle. A module change starts in PrepareModuleChange, which stops the
 * game, and finishes in GiveControlBack, which fades in and sets it running again. A new game goes
 * through the network layer even when the server is local: connect first, then send the load
 * command as admin text.
 */
#include "client/CClientExoApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientGuiLink.h"
#include "client/CClientHostLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlayer.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/ClientMovieHost.h"
#include "client/ClientServerLink.h"
#include "client/ClientTalkTableHooks.h"
#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/FileUtilities.h"
#include "gui/CQVGuiInGameDirector.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVMiniGameScriptLink.h"
#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "net/MessageMajor.h"
#include "platform/EntryState.h"
#include "platform/StrConv.h"
#include "platform/win32/MessageQueue.h"
#include "render/CVorpen.h"
#include "render/device/CVorInternalGL.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CServerMiniGameLink.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Stages are numbered 0 to 4; the setter and getter below both check against this count before
// they index the shares.
constexpr std::int32_t kLoadBarStages = 5;
// Input stays locked for this reason while movies play.
constexpr std::uint32_t kMovieLockReason = 8;
// The name the local player connects to its own server with.
constexpr const char* kLocalPlayerName = "Player";
// Key codes the input object names; other codes read as an unknown key.
constexpr std::int32_t kFirstNamedKeyCode = 6;
// Inclusive: codes 6 and 109 are both looked up in the input object, while 5 and 110 get the
// fallback text.
constexpr std::int32_t kLastNamedKeyCode = 109;
// Talk table reference of the text shown for a key that has no name of its own.
constexpr std::uint32_t kUnknownKeyStringRef = 48144;

// A plain pointer that owns nothing. It is null before the first construction and after the
// registered object is destroyed, so callers of GetClientExoApp must expect null.
CClientExoApp* g_clientExoApp = nullptr;

} // namespace

// The mini-game link gets a callback rather than a pointer, so each use looks up the mini-game of
// the module loaded at that moment, which may be null. Both links refer back to this object and
// must not outlive it.
CClientExoApp::CClientExoApp()
    : m_core(std::make_unique<CClientAppCore>()), m_serverLink(std::make_unique<ClientServerLink>(*this)),
      m_miniGameLink(std::make_unique<CQVMiniGameScriptLink>([this] { return GetMiniGame(); }))
{
    // The global setters receive raw pointers while the unique pointers here keep ownership, which
    // is why the destructor has to withdraw them.
    SetServerClientLink(m_serverLink.get());
    SetServerMiniGameLink(m_miniGameLink.get());
    g_clientExoApp = this;
}

CClientExoApp::~CClientExoApp()
{
    // Each registration is withdrawn only if it is still this object's own. If a second instance
    // has registered itself since, clearing without the test would cut off the live one.
    if (GetServerClientLink() == m_serverLink.get())
        SetServerClientLink(nullptr);
    if (GetServerMiniGameLink() == m_miniGameLink.get())
        SetServerMiniGameLink(nullptr);
    if (g_clientExoApp == this)
        g_clientExoApp = nullptr;
}

CClientExoApp* GetClientExoApp()
{
    return g_clientExoApp;
}

// Connects to the server as an ordinary player with an empty second text. The network layer is
// created on the first call and reused afterwards, so a later connection goes through the same
// object.
bool CClientExoApp::ConnectLocalPlayer()
{
    if (!m_core->netLayer)
        m_core->netLayer = std::make_unique<CNetLayer>();
    // Attached before connecting, so that the layer already knows its client when the connection
    // is made.
    m_core->netLayer->Attach(this);
    return m_core->netLayer->Connect(CExoText(kLocalPlayerName), CExoText(), CNetLayer::kConnectionPlayer) == 1;
}

std::int32_t CClientExoApp::StartUp(std::int32_t loadMusic, const CExoText& loadMusicName, const CExoText&,
                                    const CExoText&)
{
    // The options are created before the core starts up, so the start-up code can read them.
    // Another call would replace the object, and pointers handed out earlier by GetOptions would
    // dangle.
    m_core->options = std::make_unique<CQVClientOptions>(this);
    return m_core->StartUp(*this, loadMusic, loadMusicName);
}

void CClientExoApp::Shutdown()
{
    m_core->Shutdown();
}

void CClientExoApp::CreateSessionObjects()
{
    m_core->CreateSessionObjects(*this);
}

std::int32_t CClientExoApp::ReleaseSession()
{
    return m_core->ReleaseSession(*this);
}

void CClientExoApp::PlayStartupMovies()
{
    m_core->PlayStartupMovies();
}

void CClientExoApp::QueueStartupMovie(const CExoText& name, std::int32_t flag)
{
    m_core->QueueMovieWithFlag(name, flag);
}

void CClientExoApp::PlayStartupMovieQueue(std::int32_t flag)
{
    m_core->PlayQueuedStartupMovies(flag);
}

void CClientExoApp::ShowMainMenu()
{
    m_core->ShowMainMenu();
}

void CClientExoApp::PlayTitleMusic(std::int32_t variant, std::int32_t volume, std::int32_t group)
{
    m_core->PlayTitleMusic(variant, volume, group);
}

void CClientExoApp::StopTitleMusic()
{
    m_core->StopTitleMusic();
}

void CClientExoApp::SetRestartTitleMusic(std::int32_t restart)
{
    m_core->titleMusicRestart = restart;
}

void CClientExoApp::StopLoadMusic()
{
    m_core->StopLoadMusic();
}

std::int32_t CClientExoApp::SetDisplayMode(std::int32_t modeIndex, std::int32_t type)
{
    return m_core->SetDisplayMode(modeIndex, type);
}

bool CClientExoApp::IsStandardResolution(std::int32_t width, std::int32_t height) const
{
    return CClientAppCore::IsStandardResolution(width, height);
}

CResName CClientExoApp::GetInventorySound(std::int32_t row) const
{
    return m_core->GetInventorySound(row);
}

std::uint32_t CClientExoApp::GetWalkableSurfaceMask() const
{
    return m_core->walkableSurfaceMask;
}

void CClientExoApp::SetLoadBarStageShare(std::int32_t stage, std::int32_t percent)
{
    // A stage outside 0 to 4 is ignored without a report. The percentage is stored as given,
    // neither clamped nor checked against the other shares.
    if (stage >= 0 && stage < kLoadBarStages)
        m_core->loadBarShares[stage] = percent;
}

std::int32_t CClientExoApp::GetLoadBarStageShare(std::int32_t stage) const
{
    return stage >= 0 && stage < kLoadBarStages ? m_core->loadBarShares[stage] : 0;
}

// Returns the player's non-zero state while a movie runs, else 0. The first idle call after load
// movies were started also gives the input back; later calls find the flag cleared and do nothing.
std::int32_t CClientExoApp::EndFrame()
{
    const CExoMoviePlayer* const player = m_core->GetMoviePlayer();
    if (player != nullptr && player->IsPlaying() != 0) {
        return player->IsPlaying();
    }
    if (m_core->loadMoviesStarted != 0) {
        // Cleared together with the unlock, so one start of the load movies leads to one release
        // of the movie lock.
        m_core->loadMoviesStarted = 0;
        UnlockInput(kMovieLockReason);
    }
    return 0;
}

// Only asks; unlike EndFrame it never releases the input lock, so it can be called at any point in
// a frame.
bool CClientExoApp::IsMoviePlaying() const
{
    const CExoMoviePlayer* const player = m_core->GetMoviePlayer();
    return player != nullptr && player->IsPlaying() != 0;
}

CExoArray<CExoText> CClientExoApp::TakeQueuedMovies()
{
    // The queue is taken first: a movie that queues another starts a new
    // list.
    CExoArray<CExoText> names = std::move(m_core->movieQueue);
    // Assigned explicitly so that the queue is certain to be empty, whatever state the move leaves
    // the source array in.
    m_core->movieQueue = CExoArray<CExoText>();
    return names;
}

void CClientExoApp::PlayQueuedMovies()
{
    // The queue is taken before the player is checked, so it ends up empty even when no player
    // exists or a movie is already running.
    CExoArray<CExoText> names = TakeQueuedMovies();
    const CExoMoviePlayer* const player = m_core->GetMoviePlayer();
    if (names.GetCount() > 0 && player != nullptr && player->IsPlaying() == 0) {
        m_core->PlayMovieList(*this, names, 1, 0, nullptr);
    }
}

std::int32_t CClientExoApp::QueueMovie(const CExoText& name)
{
    return m_core->LocateAndQueueMovie(name, m_core->movieQueue);
}

// Returns copies and leaves the queue as it is; TakeQueuedMovies is the call that empties it.
std::vector<CExoText> CClientExoApp::GetQueuedMovies() const
{
    std::vector<CExoText> names;
    for (int index = 0; index < m_core->movieQueue.GetCount(); ++index) {
        names.push_back(m_core->movieQueue[index]);
    }
    return names;
}

// Plays by way of the shared queue: the name is added, then the whole queue is taken, so movies
// queued earlier play in the same list. Returns 0 if movies are disabled or the name could not be
// queued.
std::int32_t CClientExoApp::PlayMovie(const CExoText& name)
{
    // The disabled test comes first, so with movies turned off the name never enters the queue and
    // cannot turn up in a later playback.
    if (m_core->moviesDisabled != 0 || QueueMovie(name) == 0) {
        return 0;
    }
    CExoArray<CExoText> names = TakeQueuedMovies();
    return m_core->PlayMovieList(*this, names, 1, 0, nullptr);
}

void CClientExoApp::SkipMovie()
{
    if (CExoMoviePlayer* const player = m_core->GetMoviePlayer()) {
        player->RequestStop(1, 0);
    }
}

void CClientExoApp::ExitImmediately()
{
    m_core->ExitImmediately();
}

std::int32_t CClientExoApp::GetInputMode() const
{
    return m_core->inputMode;
}

void CClientExoApp::SetInputMode(std::int32_t mode, std::int32_t flag)
{
    m_core->SetInputMode(*this, mode, flag);
}

void CClientExoApp::DisableInputDispatch()
{
    m_core->DisableInputDispatch();
}

void CClientExoApp::EnableInputDispatch()
{
    m_core->EnableInputDispatch();
}

std::int32_t CClientExoApp::CloseInGameMenuToGame()
{
    return m_core->CloseInGameMenuToGame(*this);
}

bool CClientExoApp::CyclePartyLeader(std::int32_t mode, std::int32_t voice, std::int32_t steps)
{
    return m_core->CycleLeader(mode, voice, steps);
}

ObjectId CClientExoApp::ServerToClientObjectId(ObjectId serverId)
{
    // The leading :: selects the free function. Without it the name would resolve to this member,
    // which would call itself without end.
    return ::ServerToClientObjectId(serverId);
}

CGameObjectTable* CClientExoApp::GetObjectTable() const
{
    return m_core->objectTable.get();
}

CQVCModule* CClientExoApp::CreateModule()
{
    return &m_core->CreateModule();
}

void CClientExoApp::UnloadModule()
{
    m_core->UnloadModule(*this);
}

void CClientExoApp::EndGame()
{
    m_core->EndGame(*this);
}

void CClientExoApp::StoreMessageBlock(std::uint32_t length, const std::uint8_t* bytes, std::uint32_t value)
{
    m_core->StoreMessageBlock(length, bytes, value);
}

std::int32_t CClientExoApp::SendLoadGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& module)
{
    return m_core->SendLoadGameRequest(slot, name, module);
}

std::int32_t CClientExoApp::SendSaveGameRequest(std::uint32_t slot, const CExoText& name,
                                                const CExoText& description)
{
    return m_core->SendSaveGameRequest(slot, name, description);
}

void CClientExoApp::CollectObjectModels(ObjectId clientId, std::vector<Gob*>& models) const
{
    m_core->CollectObjectModels(clientId, models);
}

CGameObject* CClientExoApp::GetGameObject(ObjectId clientId) const
{
    return m_core->GetGameObject(clientId);
}

CQVCArea* CClientExoApp::GetAreaById(ObjectId clientId) const
{
    return m_core->GetAreaById(clientId);
}

CQVCCreature* CClientExoApp::GetCreatureById(ObjectId clientId) const
{
    return m_core->GetCreatureById(clientId);
}

CQVCItem* CClientExoApp::GetItemById(ObjectId clientId) const
{
    return m_core->GetItemById(clientId);
}

CQVCTrigger* CClientExoApp::GetTriggerById(ObjectId clientId) const
{
    return m_core->GetTriggerById(clientId);
}

CQVCProjectile* CClientExoApp::GetProjectileById(ObjectId clientId) const
{
    return m_core->GetProjectileById(clientId);
}

CQVCPlaceable* CClientExoApp::GetPlaceableById(ObjectId clientId) const
{
    return m_core->GetPlaceableById(clientId);
}

CQVCDoor* CClientExoApp::GetDoorById(ObjectId clientId) const
{
    return m_core->GetDoorById(clientId);
}

CQVCAreaOfEffectObject* CClientExoApp::GetAreaOfEffectById(ObjectId clientId) const
{
    return m_core->GetAreaOfEffectById(clientId);
}

CQVCSoundObject* CClientExoApp::GetSoundObjectById(ObjectId clientId) const
{
    return m_core->GetSoundObjectById(clientId);
}

ObjectId CClientExoApp::GetPlayerCreatureId() const
{
    return m_core->playerCreatureId;
}

CQVCCreature* CClientExoApp::GetPlayerCreature() const
{
    return m_core->GetPlayerCreature();
}

void CClientExoApp::SetPlayerCreatureId(ObjectId clientId)
{
    m_core->SetPlayerCreatureId(clientId);
}

void CClientExoApp::ForgetCreature(const CQVCCreature* creature)
{
    m_core->ForgetCreature(creature);
}

void CClientExoApp::SetLeaderChangePending(bool pending)
{
    m_core->leaderChangePending = pending;
}

CQVCPlayer* CClientExoApp::FindPlayerById(std::uint32_t playerId) const
{
    return m_core->FindPlayerById(playerId);
}

CQVCPlayer* CClientExoApp::FindPlayerByCreatureId(ObjectId clientId) const
{
    return m_core->FindPlayerByCreatureId(clientId);
}

void CClientExoApp::AddFlaggedObjectId(ObjectId clientId)
{
    m_core->AddFlaggedObjectId(clientId);
}

void CClientExoApp::RemoveFlaggedObjectId(ObjectId clientId)
{
    m_core->RemoveFlaggedObjectId(clientId);
}

void CClientExoApp::ClearFlaggedObjectIds()
{
    m_core->ClearFlaggedObjectIds();
}

bool CClientExoApp::IsFlaggedObjectId(ObjectId clientId) const
{
    return m_core->IsFlaggedObjectId(clientId);
}

void CClientExoApp::LockInput(std::uint32_t reasons)
{
    m_core->LockInput(reasons);
}

void CClientExoApp::SetSoftwareCursor(bool software)
{
    m_core->SetSoftwareCursor(software);
}

void CClientExoApp::UnlockInput(std::uint32_t reasons)
{
    m_core->UnlockInput(reasons);
}

std::uint32_t CClientExoApp::GetInputLockReasons() const
{
    return m_core->inputLockReasons;
}

// Returns the bits themselves, not a yes or no: with pause bits 0x05 a mask of 0x04 gives 0x04, a
// mask of 0x02 gives 0, and 0xFF gives the full set.
std::uint8_t CClientExoApp::GetPauseBits(std::uint8_t mask) const
{
    return m_core->pauseBits & mask;
}

// Keeps the pause bits and the time freeze in step, so a pause should be changed here rather than
// in the bits alone. Other bits stay as they were: clearing 0x02 from 0x03 ands with 0xFD and
// leaves 0x01.
void CClientExoApp::SetPauseBit(std::uint8_t bit, std::int32_t on, const std::vector<ObjectId>* exemptClientIds)
{
    if (on)
        m_core->pauseBits |= bit;
    else
        m_core->pauseBits &= static_cast<std::uint8_t>(~bit);
    // Runs even if the bit already had the wanted value, which lets a repeated call pass a new
    // exemption list. A null list means that no object is exempt.
    m_core->SetTimeFreeze(bit, on != 0, exemptClientIds != nullptr ? *exemptClientIds : std::vector<ObjectId>());
}

// Acts directly on the server object in this process instead of sending a message, so the client
// id is converted to a server id first. Returns 0 when there is no server or the item could not be
// given.
std::int32_t CClientExoApp::GiveItemToCreature(ObjectId clientId, const CResName& templateName)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr &&
                   server->GiveItemFromTemplate(CServerExoApp::ServerIdFromClientId(clientId), templateName)
               ? 1
               : 0;
}

void CClientExoApp::ToggleSoloMode()
{
    m_core->ToggleSoloMode();
}

bool CClientExoApp::IsTextEntryActive() const
{
    return m_core->textEntryActive;
}

bool CClientExoApp::AreInputMappingsLoaded() const
{
    return m_core->inputMappingsLoaded;
}

void CClientExoApp::LoadKeyMapping()
{
    m_core->LoadKeyMapping();
}

void CClientExoApp::RegisterInputMappings()
{
    m_core->LoadKeyMapping();
}

// Looks the text up in a cache sorted by reference, falls back to the talk table, and expands the
// tokens in a copy. The cache holds unexpanded text, so a token whose value changes is current on
// each call. Without a talk table the result is empty.
CExoText CClientExoApp::GetTlkString(std::uint32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    if (table == nullptr) {
        return CExoText();
    }
    auto& cache = m_core->tlkStringCache;
    // Finds the first entry whose reference is not below the wanted one, which serves both as the
    // match and as the insertion point. With 10 and 30 cached, asking for 20 stops at 30;
    // inserting there gives 10, 20, 30 and keeps the order the search relies on.
    auto entry = std::lower_bound(
        cache.begin(), cache.end(), stringRef,
        [](const auto& cached, std::uint32_t ref) { return cached.first < ref; });
    CExoText text;
    if (entry != cache.end() && entry->first == stringRef) {
        text = entry->second;
    } else {
        // Only the table's own references are kept: references from files
        // and messages that name no text would otherwise grow the cache
        // without bound.
        CTlkEntry fetched;
        if (table->FetchVariant(stringRef, fetched, CTlkTable::kVariantMain)) {
            cache.insert(entry, {stringRef, fetched.text});
        }
        // Taken even when the fetch failed, so the caller gets whatever text the table left in the
        // entry; only the caching depends on success.
        text = fetched.text;
    }
    // The expansion may fetch and cache further texts, which moves the
    // entries: the text is copied out first.
    table->ExpandTokens(text);
    return text;
}

// Codes 6 to 109 are named by the input object. Other codes, or a missing input object, give the
// unknown-key text, and that is empty if there is no talk table either.
CExoText CClientExoApp::GetKeyName(std::int32_t keyCode)
{
    CExoInput* const input = GetExoInput();
    if (input != nullptr && keyCode >= kFirstNamedKeyCode && keyCode <= kLastNamedKeyCode) {
        return input->GetControlName(keyCode);
    }
    CTlkTable* const table = GetTlkTable();
    return table != nullptr ? table->GetText(kUnknownKeyStringRef) : CExoText();
}

// A result of 0 also stands for a talk table that is not there, so it does not prove which
// language is loaded.
std::uint32_t CClientExoApp::GetLanguage() const
{
    const CTlkTable* const table = m_core->GetTalkTable();
    return table != nullptr ? table->GetLanguageId() : 0;
}

CQVWorldClock* CClientExoApp::GetWorldTimer() const
{
    return &m_core->worldTimer;
}

bool CClientExoApp::IsKeyRecording() const
{
    return m_core->keyRecording;
}

// The core keeps ownership of the file; callers may write to it but must not close it. Null when
// no recorder is open.
std::FILE* CClientExoApp::GetConsoleKeyRecorder() const
{
    return m_core->keyRecorder.get();
}

void CClientExoApp::ClearMouseLook()
{
    m_core->lookHeld = 0;
}

// Drops held input and freezes the world timer, so keys or a mouse look from the old module do not
// carry over. ResumeWorldTimer is the matching call that lets the clock run again.
void CClientExoApp::ResetForModuleChange()
{
    if (CExoInput* const input = GetExoInput()) {
        input->ClearState();
    }
    ResetPlayerControl();
    // Advance comes after Freeze here and before Thaw in ResumeWorldTimer, so both ends of the
    // change advance the clock on its frozen side. Keep the two orders matched.
    m_core->worldTimer.Freeze();
    m_core->worldTimer.Advance();
}

void CClientExoApp::ResetPlayerControl()
{
    // Done before the null test, since the look state lives in the core and must be cleared even
    // when no player control is attached.
    ClearMouseLook();
    if (m_core->playerControl != nullptr) {
        m_core->playerControl->Reset();
    }
}

void CClientExoApp::AttachPlayerControl()
{
    m_core->AttachPlayerControl(*this);
}

CQVPlayerControlCamRelative* CClientExoApp::GetPlayerControl() const
{
    return m_core->playerControl.get();
}

// The leaving half of a module change: picks the hint for the coming module, stops the game, ends
// any conversation and hands the queued movies over to the load. GiveControlBack is the returning
// half.
void CClientExoApp::PrepareModuleChange(const CExoText& module)
{
    SetLoadScreenHint(GetNextLoadScreenHint(module, 0));
    m_core->loadScreen.hintElapsed = 0;
    m_core->gameRunning = false;
    CQVGuiInGameDirector* const director = GetInGameGuiDirector();
    // Either sign is enough: a conversation may be pending, or one may already have an owner. Both
    // have to end before the old module's objects go.
    if (director != nullptr &&
        (director->IsConversationPending() || director->GetConversationOwner() != kInvalidObjectId)) {
        director->EndConversation();
    }
    // They play once the new module has loaded behind them.
    m_core->PlayQueuedMoviesForLoad(*this, TakeQueuedMovies());
}

// Fades the screen in, sets the game running, lowers the director's busy count and resumes the
// area's sounds. With consultBlocking set, a blocking director skips the fade only; the other
// steps still run.
void CClientExoApp::GiveControlBack(bool consultBlocking)
{
    constexpr std::int32_t kFadeIn = 1;
    constexpr float kFadeDelaySeconds = 0.5f;
    constexpr float kFadeSeconds = 1.0f;
    CQVGuiInGameDirector* const director = GetInGameGuiDirector();
    if (director != nullptr && !(consultBlocking && director->IsBlocking())) {
        if (director->IsConversationPending()) {
            // The conversation fades the screen in as it starts.
            director->SetFadePending(true);
        } else {
            // Fades from black after a wait of 0.5 seconds and over 1 second, so the picture is
            // fully back 1.5 seconds after the start.
            director->StartFade(kFadeIn, Vector{0.0f, 0.0f, 0.0f}, kFadeDelaySeconds, kFadeSeconds);
        }
    }
    m_core->gameRunning = true;
    if (director != nullptr) {
        // Lowered once per call, whether or not a fade was started, so each call has to answer
        // exactly one raise of the count.
        director->LowerBusyCount();
    }
    // Both the module and its area may be absent, in which case there are no sounds to resume.
    if (CQVCArea* const area = m_core->loadedModule != nullptr ? m_core->loadedModule->GetArea() : nullptr) {
        area->ResumeSounds();
    }
}

void CClientExoApp::SetGameRunning(bool running)
{
    m_core->gameRunning = running;
}

bool CClientExoApp::IsGameRunning() const
{
    return m_core->gameRunning;
}

// Aims at the position held by the server's creature, not the client's copy. Does nothing without
// a server, a loaded module or a creature that matches the player's id.
void CClientExoApp::UpdateFollowCamera()
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const creature =
        server != nullptr ? server->FindCreature(ClientToServerObjectId(GetPlayerCreatureId())) : nullptr;
    if (m_core->loadedModule != nullptr && creature != nullptr) {
        m_core->loadedModule->AimCamera(creature->GetPosition());
    }
}

// Undoes the freeze from ResetForModuleChange; the clock is advanced while still frozen and only
// then thawed.
void CClientExoApp::ResumeWorldTimer()
{
    m_core->worldTimer.Advance();
    m_core->worldTimer.Thaw();
}

std::int32_t CClientExoApp::SaveOptions()
{
    return m_core->options != nullptr ? m_core->options->Save() : 0;
}

std::int32_t CClientExoApp::SetTexturePack(std::int32_t index)
{
    return m_core->SetTexturePack(index);
}

CQVClientOptions* CClientExoApp::GetOptions() const
{
    return m_core->options.get();
}

bool CClientExoApp::IsFreeLookCameraActive() const
{
    const CQVClientOptions* options = m_core->options.get();
    return options != nullptr && options->cameraMode == CQVClientOptions::kCameraFreeLook;
}

void CClientExoApp::SetCombatCamera(std::int32_t on)
{
    m_core->SetCombatCamera(on);
}

// Reads the combat camera switch, so the answer follows SetCombatCamera and not the combat state
// of any single creature.
bool CClientExoApp::IsInCombat() const
{
    return m_core->combatCameraOn != 0;
}

CQVCModule* CClientExoApp::GetModule() const
{
    return m_core->loadedModule;
}

// The core holds the director through another type, hence the conversion; null until one exists.
// The in-game director below is a separate pointer and is tested separately.
CQVGuiDirector* CClientExoApp::GetGuiDirector() const
{
    return m_core->guiDirector ? m_core->guiDirector->AsGuiDirector() : nullptr;
}

CQVGuiInGameDirector* CClientExoApp::GetInGameGuiDirector() const
{
    return m_core->inGameGuiDirector;
}

std::int32_t CClientExoApp::CreateInGamePanels()
{
    return m_core->guiDirector != nullptr ? m_core->guiDirector->CreateInGamePanels() : 0;
}

CNetLayer* CClientExoApp::GetNetLayer() const
{
    return m_core->netLayer.get();
}

std::int32_t CClientExoApp::HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                                          std::int32_t sessionFlag)
{
    return m_core->HandleMessage(playerId, payload, length, sessionFlag);
}

// Posts the invalid id instead of leaving the object out, because every event needs an entry in
// both lists.
void CClientExoApp::PostClientEvent(std::int32_t event)
{
    PostClientEvent(event, kInvalidObjectId);
}

void CClientExoApp::PostClientEvent(std::int32_t event, ObjectId object)
{
    // The two lists run in parallel: entry i of one belongs to entry i of the other. Adding to or
    // removing from just one would pair all later events with the wrong objects.
    m_core->postedEvents.push_back(event);
    m_core->postedEventObjects.push_back(object);
}

bool CClientExoApp::ShowTutorialPopup(std::int32_t tutorial, ObjectId first, ObjectId second, std::int32_t value)
{
    return m_core->ShowTutorialPopup(tutorial, first, second, value);
}

void CClientExoApp::EnterCombatMode()
{
    m_core->DrawLeaderWeapons();
}

// May be called more than once: only the first call after a load became pending hides the load
// screen.
void CClientExoApp::EndPendingLoad()
{
    if (m_core->loadPending) {
        // Cleared before the screen is hidden, so a call that comes back here in the meantime
        // finds nothing pending.
        m_core->loadPending = false;
        HideLoadScreen(0, 0);
    }
}

CQVCMessage* CClientExoApp::GetMessage() const
{
    return m_core->message.get();
}

void CClientExoApp::SetPendingCharacter(const CExoText& name)
{
    m_core->pendingCharacter = name;
    // An empty name withdraws an earlier one: the text is cleared and nothing is marked for
    // sending.
    m_core->sendPendingCharacter = !name.IsEmpty();
}

void CClientExoApp::SetSkipCharacterUpload(bool skip)
{
    m_core->skipCharacterUpload = skip;
}

void CClientExoApp::StartServer()
{
    if (CClientHostLink* const host = GetClientHostLink())
        host->StartServer();
}

// Stops the client's timer and the server's main clock together, so neither side's time runs ahead
// of the other. A missing server or clock is skipped.
void CClientExoApp::FreezeWorldClocks()
{
    if (CQVWorldClock* const timer = GetWorldTimer())
        timer->Freeze();
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVWorldClock* const clock = server->GetMainClock())
            clock->Freeze();
    }
}

// Connects, asks for the server's status, sends the load command and notes the character to send.
// If the connection fails nothing else is touched, so the end-game flag and the pending character
// keep their values.
bool CClientExoApp::StartNewGame(const CExoText& module, const CExoText& character)
{
    if (!ConnectLocalPlayer())
        return false;
    m_core->endGameStarted = 0;
    CQVCMessage* const message = GetMessage();
    // Kept in a variable rather than joined to the next call with &&, so the load command goes out
    // even if the status request failed. The result is true only if both succeeded.
    const bool asked = message != nullptr && message->SendServerStatusRequest();
    // "%c%s.%s %s" of 's', "Module", "Load" and the name, without a zero.
    const bool sent = SendAdminText(CExoText("Module.Load ") + module);
    // Stored even when a send failed, so a false result can still leave a character pending.
    SetPendingCharacter(character);
    return asked && sent;
}

// Only queues the quit message and returns; the program ends when the message loop reads it, so
// code after this call still runs. ExitImmediately is the separate way out.
void CClientExoApp::ExitProgram(std::int32_t code)
{
    PostQuitMessage(code);
}

// The record is the letter 's' followed by the characters, without a closing zero, so the receiver
// depends on the length. "Module.Load abc" has 15 characters and goes out as 16 bytes. Returns
// false without a network layer or if the send does not report 1.
bool CClientExoApp::SendAdminText(const CExoText& text)
{
    CNetLayer* net = m_core->netLayer.get();
    if (!net)
        return false;
    std::vector<std::uint8_t> record;
    record.push_back('s');
    record.insert(record.end(), text.GetChars(), text.GetChars() + text.Length());
    return net->SendMessageToPlayer(PLAYERID_SERVER, record.data(),
                                    static_cast<std::uint32_t>(record.size())) == 1;
}

// Connection changes need no action on the client; the empty body is there to satisfy the
// callback.
void CClientExoApp::HandlePlayerConnection(std::uint32_t, std::int32_t) {}

std::uint32_t CClientExoApp::GetStartTicks() const
{
    const CClientHostLink* const host = GetClientHostLink();
    return host != nullptr ? host->GetStartTicks() : 0;
}

void CClientExoApp::SetClientFlag(std::uint32_t flag)
{
    m_core->clientFlag = flag;
}

std::uint32_t CClientExoApp::GetClientFlag() const
{
    return m_core->clientFlag;
}

CQVMiniGame* CClientExoApp::GetMiniGame() const
{
    const CQVCModule* const module = GetModule();
    return module != nullptr ? module->GetMiniGame() : nullptr;
}

CQVMiniGameObjectTable& CClientExoApp::GetMiniGameObjectTable() const
{
    // As with the id conversion above, the :: reaches the free function and keeps the member from
    // calling itself.
    return ::GetMiniGameObjectTable();
}

std::int32_t GetMiniGameKind()
{
    const CClientExoApp* const client = GetClientExoApp();
    const CQVMiniGame* const miniGame = client != nullptr ? client->GetMiniGame() : nullptr;
    // Shifted by one so that 0 can mean no mini-game: type 0 gives 1 and type 1 gives 2. Subtract
    // one before comparing the result with a value from GetType.
    return miniGame != nullptr ? miniGame->GetType() + 1 : 0;
}
