/*
 * Carries the server's requests and questions to the client: each method passes its call to the
 * client application, its core, the party kept in the core, the in-game GUI director or the sound
 * system. The director, options, module and sound system may be missing; a request is then
 * dropped, not kept for later, and a question gets a neutral answer such as false, 0 or an empty
 * list. The core is used without a null test, so it must exist first. Client and server object ids
 * differ, and methods convert them where the two sides meet, so mind which kind a parameter's name
 * announces.
 */
#include "client/ClientServerLink.h"

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientGuiLink.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

bool ClientServerLink::IsLoadingModule() const
{
    return m_app.IsLoadingModule();
}

bool ClientServerLink::IsBlocking() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // Without a director nothing can block, so the server is not held up while the GUI is absent.
    return director != nullptr && director->IsBlocking();
}

void ClientServerLink::ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>& exemptClientIds)
{
    // The exempt list is handed on by address and belongs to the caller, so the pointer is good
    // only while the caller's vector lives.
    m_app.SetPauseBit(bit, on ? 1 : 0, &exemptClientIds);
}

void ClientServerLink::SetInputActive(std::int32_t on, std::int32_t flush)
{
    m_app.SetInputActive(on, flush);
}

void ClientServerLink::QueueMovie(const CExoText& name)
{
    m_app.QueueMovie(name);
}

void ClientServerLink::SetSoundMode(std::int32_t mode)
{
    // A mode set while there is no sound system is lost; the caller has to set it again once there
    // is one.
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(mode);
    }
}

std::vector<CExoText> ClientServerLink::GetQueuedMovies() const
{
    return m_app.GetQueuedMovies();
}

void ClientServerLink::PrepareModuleChange(const CExoText& module)
{
    m_app.PrepareModuleChange(module);
}

void ClientServerLink::ResetForModuleChange()
{
    m_app.ResetForModuleChange();
}

void ClientServerLink::ResumeAfterModuleLoad()
{
    m_app.ResumeWorldTimer();
}

std::vector<CServerClientLink::FeedbackLine> ClientServerLink::GetFeedbackLog() const
{
    // The director's entries are rebuilt as the link's own line type, in the director's order, so
    // the server side needs no GUI type.
    std::vector<FeedbackLine> lines;
    if (const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        for (const CQVGuiInGameDirector::FeedbackLogEntry& entry : director->GetFeedbackLog()) {
            lines.push_back({entry.text, entry.category, entry.flag});
        }
    }
    return lines;
}

void ClientServerLink::AddFeedbackMessage(const CExoText& text, std::uint32_t category, std::uint8_t flag)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->AddFeedbackMessage(text, category, flag);
    }
}

std::vector<CServerClientLink::ConversationLine> ClientServerLink::GetConversationLog() const
{
    std::vector<ConversationLine> lines;
    if (const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        for (const CQVGuiInGameDirector::ConversationLogEntry& entry : director->GetConversationLog()) {
            // The speaker comes first in this record, whereas AddConversationLogLine takes the
            // line first and the speaker second; code that writes a read log back must swap them.
            lines.push_back({entry.speaker, entry.text});
        }
    }
    return lines;
}

void ClientServerLink::AddConversationLogLine(const CExoText& line, const CExoText& speaker)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->AddConversationLogEntry(line, speaker);
    }
}

CServerClientLink::TutorialRecord ClientServerLink::GetTutorialWindowsShown() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // Without a director the answer is a default-built record, which looks the same to the caller
    // as one a director returned with those values.
    return director != nullptr ? director->GetTutorialsShown() : TutorialRecord{};
}

void ClientServerLink::SetTutorialWindowsShown(const TutorialRecord& record)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetTutorialsShown(record);
    }
}

std::int32_t ClientServerLink::GetLastGuiPanel() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr ? director->GetCurrentMenuPage() : 0;
}

void ClientServerLink::SetLastGuiPanel(std::int32_t page)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        // A page outside 0 to kMenuPageCount - 1 becomes page 0, so -1 and kMenuPageCount itself
        // both select the first page and the director never gets an index out of range.
        director->SetCurrentMenuPage(page >= 0 && page < CQVGuiInGameDirector::kMenuPageCount ? page : 0);
    }
}

CQVStatusSummary ClientServerLink::GetStatusSummary() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // A default-built summary stands in when there is no director.
    return director != nullptr ? director->GetStatusSummaryState() : CQVStatusSummary{};
}

void ClientServerLink::GiveControlBack(bool consultBlocking)
{
    m_app.GiveControlBack(consultBlocking);
}

void ClientServerLink::UpdateFollowCamera()
{
    m_app.UpdateFollowCamera();
}

void ClientServerLink::SetLoadScreenImage(const CExoText& module)
{
    m_app.SetLoadScreenImage(module);
}

std::uint32_t ClientServerLink::GetNextLoadScreenHint(const CExoText& module, std::int32_t kind)
{
    return m_app.GetNextLoadScreenHint(module, kind);
}

void ClientServerLink::SetLoadScreenHint(std::uint32_t stringRef)
{
    m_app.SetLoadScreenHint(stringRef);
}

void ClientServerLink::ShowLoadScreen(std::int32_t fade, std::int32_t music, std::int32_t saving)
{
    m_app.ShowLoadScreen(fade, music, saving);
}

void ClientServerLink::ShowPartySelection(const CExoText& script, std::int32_t first, std::int32_t second)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->ShowPartySelection(script, 1, first, second);
    }
}

void ClientServerLink::HideLoadScreen(std::int32_t fadeIn, std::int32_t pump)
{
    m_app.HideLoadScreen(fadeIn, pump);
}

void ClientServerLink::SetLoadBarPosition(std::int32_t position, std::int32_t turnHints)
{
    m_app.SetLoadBarPosition(position, turnHints);
}

void ClientServerLink::SetLoadBarStageShare(std::int32_t stage, std::int32_t percent)
{
    m_app.SetLoadBarStageShare(stage, percent);
}

std::int32_t ClientServerLink::GetLoadBarStageShare(std::int32_t stage) const
{
    return m_app.GetLoadBarStageShare(stage);
}

std::uint8_t ClientServerLink::GetGameplayHintIndex() const
{
    // This is the position in the hint table kept with the load screen; reading it does not move
    // it on.
    return m_app.GetLoadScreen().gameplayHintIndex;
}

std::uint8_t ClientServerLink::GetStoryHintIndex() const
{
    return m_app.GetLoadScreen().storyHintIndex;
}

CExoText ClientServerLink::GetLoadScreenMusic(const CExoText& module) const
{
    return m_app.GetLoadScreenMusic(module);
}

std::vector<ObjectId> ClientServerLink::GetPartyMemberIds() const
{
    const CQVParty& party = m_app.GetCore()->party;
    std::vector<ObjectId> ids;
    for (std::int32_t index = 0; index < party.GetMemberCount(); ++index) {
        // The party keeps client ids, and the server knows its creatures by server ids, so each is
        // converted. The order of the party is kept, which puts the leader first.
        ids.push_back(ClientToServerObjectId(party.GetMemberId(index)));
    }
    return ids;
}

CExoText ClientServerLink::GetFirstActiveQuestName() const
{
    const CQVJournalEntry* const first = m_app.GetJournal()->GetActiveEntry(0);
    CExoText name;
    // Without an active quest the name is returned as it was built, empty; otherwise the entry's
    // localized name is resolved in the client's language.
    if (first != nullptr)
        CExoLocText(first->name).GetString(static_cast<int>(m_app.GetLanguage()), name, 0);
    return name;
}

void ClientServerLink::SetPartyMember(ObjectId clientId, std::int32_t flag)
{
    CQVParty& party = m_app.GetCore()->party;
    if (flag != 0) {
        // Whether the party is empty has to be noted before the member is added, since afterwards
        // the count no longer tells. The first member of an empty party becomes its leader and is
        // announced; a second one joins without the notice.
        const bool leaderless = party.GetMemberCount() == 0;
        party.AddMember(clientId);
        if (leaderless)
            m_app.NotifyPartyLeaderSet();
    } else {
        party.RemoveMember(clientId);
    }
}

void ClientServerLink::ResetPartyFollowModes()
{
    m_app.GetCore()->party.ResetFollowModes();
}

void ClientServerLink::RestartPartyFollowing(const Vector& position, const Vector& facing)
{
    m_app.GetCore()->party.RestartFollowing(position, facing);
}

CQVParty* ClientServerLink::GetClientParty()
{
    // The caller gets the core's own party, not a copy: changes through the pointer are changes to
    // the client's party, and the caller must not delete it.
    return &m_app.GetCore()->party;
}

void ClientServerLink::SetFormationSpot(ObjectId clientId, const Vector& spot)
{
    CQVParty& party = m_app.GetCore()->party;
    // The party works by place, not by id, so the member's place is looked up on each call and the
    // caller need not know the order of the formation.
    party.SetFormationSpot(party.IndexOfMember(clientId), spot);
}

bool ClientServerLink::GetFormationSpot(ObjectId clientId, Vector& spot) const
{
    const CQVParty& party = m_app.GetCore()->party;
    return party.GetFormationSpot(party.IndexOfMember(clientId), spot);
}

bool ClientServerLink::GetFormationFollowPoint(ObjectId serverId, Vector& point) const
{
    const CQVParty& party = m_app.GetCore()->party;
    // Unlike the two spot methods above, this one is given a server id, which must be converted
    // before the party can find the member.
    return party.GetFormationPoint(party.IndexOfMember(ServerToClientObjectId(serverId)), point);
}

bool ClientServerLink::IsGamePaused() const
{
    return m_app.IsGamePaused();
}

bool ClientServerLink::IsAutoPauseOptionOn(std::uint32_t mask) const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    // Without options no automatic pause is on.
    return options != nullptr && options->IsGameFlagOn(mask);
}

bool ClientServerLink::IsPartyLeaderInCombat() const
{
    // The leader holds the formation's first place; its client creature
    // shows the stance the server last gave it.
    CServerExoApp* const server = GetServerExoApp();
    const CQVParty& party = m_app.GetCore()->party;
    if (server == nullptr || party.GetMemberCount() == 0) {
        return false;
    }
    // The way leads from the client's party to the server's creature and back to its client copy,
    // converting the id once. A missing creature or copy, or a copy that is no creature, counts as
    // not in combat.
    const CQVSCreature* const leader = server->FindCreature(ClientToServerObjectId(party.GetMemberId(0)));
    CGameObject* const copy = leader != nullptr ? leader->GetClientObject() : nullptr;
    const CQVCCreature* const creature = copy != nullptr ? copy->AsClientCreature() : nullptr;
    return creature != nullptr && creature->GetCombatMode() != 0;
}

void ClientServerLink::AutoPauseGame(std::int32_t reason)
{
    // The 1 asks for the pause to be set; this method has no way to lift it again.
    m_app.SetPlayerPaused(1, reason);
}

bool ClientServerLink::IsAutoLevelUpOn() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    return options != nullptr && options->IsAutoLevelUpOn();
}

bool ClientServerLink::IsAutoSaveOptionOn() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    return options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kAutoSaveBit);
}

void ClientServerLink::StartPartyDeath()
{
    m_app.GetCore()->OnPlayerDeath();
}

void ClientServerLink::EndPartyDeath()
{
    m_app.GetCore()->OnPartyRecovered();
}

void ClientServerLink::ChangePartyLeader(std::int32_t selector, std::int32_t voice)
{
    m_app.GetCore()->ChangePartyLeader(selector, voice);
}

void ClientServerLink::NoteFallenPartyMember(ObjectId clientId)
{
    // The id is converted because the core's death camera target is given as a server id, although
    // the caller names the member by client id.
    m_app.GetCore()->SetDeathCameraTarget(ClientToServerObjectId(clientId));
}

void ClientServerLink::CyclePartyLeader()
{
    m_app.GetCore()->CycleLeader(0, 1, 1);
}

void ClientServerLink::ShowBarkString(ObjectId clientId, const CExoText& text)
{
    // This bark carries no sound name and goes through the core; ShowBarkWithSound gives its sound
    // straight to the director.
    m_app.GetCore()->ShowBarkString(clientId, text, CResName());
}

void ClientServerLink::PlayCreatureSoundSetEntry(ObjectId serverId, std::uint8_t entry)
{
    // The creature comes by server id and is looked up among the client's by client id; one the
    // client does not have stays silent.
    if (CQVCCreature* const creature = m_app.GetCreatureById(ServerToClientObjectId(serverId))) {
        creature->PlaySoundSetEntry(entry, true);
    }
}

void ClientServerLink::AddStatusSummaryEvent(std::int32_t type, std::int32_t value)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->AddStatusSummaryEvent(type, value);
    }
}

bool ClientServerLink::IsInfiniteUsesOn() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    return options != nullptr && options->infiniteUses != 0;
}

std::uint32_t ClientServerLink::GetLanguage() const
{
    return m_app.GetLanguage();
}

bool ClientServerLink::GetTlkString(std::uint32_t stringRef, CExoText& text)
{
    text = m_app.GetTlkString(stringRef);
    // The result is true for any reference, and the text is whatever the application's lookup
    // returned.
    return true;
}

void ClientServerLink::ClearParty()
{
    m_app.GetCore()->party.Clear();
}

bool ClientServerLink::IsConversationPending() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->IsConversationPending();
}

std::int32_t ClientServerLink::GetShownPartyMember() const
{
    const CClientGuiLink* const gui = m_app.GetCore()->guiDirector;
    // The slot comes from the core's GUI link, not from the in-game director used elsewhere here;
    // -1 says that no link exists, as 0 could be a real slot.
    return gui != nullptr ? gui->GetEquipmentPartySlot() : -1;
}

void ClientServerLink::SetConversationPending(bool pending)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetConversationPending(pending);
    }
}

bool ClientServerLink::IsAnimatedCutscene() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->IsAnimatedCut();
}

bool ClientServerLink::IsPartyGatheredAroundPlayer() const
{
    // The formation's members stand where their server creatures stand.
    constexpr float kGatheredDistanceSquared = 30.0f * 30.0f;
    CServerExoApp* const server = GetServerExoApp();
    // With no server or no player creature there is nothing to measure from, and the party counts
    // as gathered.
    if (server == nullptr) {
        return true;
    }
    const CQVSCreature* const player = server->FindCreature(server->GetPlayerCreatureId());
    if (player == nullptr) {
        return true;
    }
    for (const ObjectId member : GetPartyMemberIds()) {
        const CQVSCreature* const creature = server->FindCreature(member);
        // A member without a server creature is passed over and cannot keep the party from
        // counting as gathered.
        if (creature == nullptr) {
            continue;
        }
        const Vector offset = creature->GetPosition() - player->GetPosition();
        // Squared lengths are compared, which spares a square root. An offset of (18, 24, 0) gives
        // 324 + 576 = 900, exactly the limit, and still counts as near; (20, 24, 0) gives 976 and
        // ends the search with false. Height counts as much as the other two axes.
        if (DotProduct(offset, offset) > kGatheredDistanceSquared) {
            return false;
        }
    }
    return true;
}

void ClientServerLink::SetStaticCameraCount(std::int32_t count)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetStaticCameraCount(count);
    }
}

void ClientServerLink::SetStaticCamera(std::int32_t index, const StaticCamera& camera)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetStaticCamera(index, camera);
    }
}

std::int32_t ClientServerLink::GetStaticCameraCount() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr ? director->GetStaticCameraCount() : 0;
}

StaticCamera ClientServerLink::GetStaticCamera(std::int32_t index) const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // The director may have no camera for the index, so its pointer is tested as well as the
    // director.
    const StaticCamera* const camera = director != nullptr ? director->GetStaticCamera(index) : nullptr;
    // The camera is returned by value, so the caller may keep it whatever the director does with
    // its own later.
    return camera != nullptr ? *camera : StaticCamera{};
}

ObjectId ClientServerLink::GetPlayerCreatureClientId() const
{
    return m_app.GetPlayerCreatureId();
}

std::uint8_t ClientServerLink::GetCameraMode() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    // Mode 0 is also the answer without options; RestoreLeaderCamera relies on this method for its
    // test of the free look.
    return options != nullptr ? options->cameraMode : 0;
}

std::int32_t ClientServerLink::GetDifficultyOption() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    // Here the answer without options is -1 and not 0, so that the caller can tell a missing
    // setting from level 0.
    return options != nullptr ? options->difficultyLevel : -1;
}

void ClientServerLink::ShowFloatingFeedback(ObjectId clientId, std::int32_t kind, std::int32_t number)
{
    m_app.ShowFloatingFeedback(clientId, kind, number);
}

void ClientServerLink::RestoreLeaderCamera(ObjectId clientId)
{
    CClientAppCore& core = *m_app.GetCore();
    // The camera is restored only for the creature in the party's first place and only in free
    // look. The invalid id is refused first, so it cannot match a first place that holds no valid
    // member.
    if (clientId == kInvalidObjectId || core.party.GetMemberId(0) != clientId ||
        GetCameraMode() != CQVClientOptions::kCameraFreeLook) {
        return;
    }
    m_app.SetCombatCamera(1);
    // A missing module skips only the saved camera; the combat camera before it and the input mode
    // after it are set either way.
    if (CQVCModule* const module = m_app.GetModule()) {
        module->RestoreSavedCamera();
    }
    m_app.SetInputMode(0, 1);
}

void ClientServerLink::ClearPartyMemberTarget(ObjectId clientId)
{
    CQVParty& party = m_app.GetCore()->party;
    party.ClearMemberTarget(party.IndexOfMember(clientId));
}

void ClientServerLink::ResetPartyMemberFollowState(ObjectId clientId)
{
    // Only the places of the formation follow.
    CQVParty& party = m_app.GetCore()->party;
    const std::int32_t index = party.IndexOfMember(clientId);
    // A negative index and one from kFormationPlaces up are both left alone, so the party is not
    // asked to reset a place that does not exist.
    if (index >= 0 && index < CQVParty::kFormationPlaces) {
        party.ResetFollowState(index);
    }
}

void ClientServerLink::SetPartyMemberStatusStrRef(ObjectId clientId, std::int32_t stringRef)
{
    CQVParty& party = m_app.GetCore()->party;
    // The status is stored for the member whether or not it is also shown as a message below.
    party.SetMemberStatusStrRef(party.IndexOfMember(clientId), stringRef);
    // The controlled creature's status is the heads-up display's message.
    CQVGuiInGameDirector* const inGame = m_app.GetInGameGuiDirector();
    // Without the test for the invalid id, a call with that id would match a player creature id
    // that is itself invalid, and a message would appear for no creature.
    if (inGame != nullptr && clientId != kInvalidObjectId && clientId == m_app.GetPlayerCreatureId())
        inGame->ShowHudMessage(static_cast<std::uint32_t>(stringRef));
}

void ClientServerLink::SetOverheadText(ObjectId clientId, const CExoText& text)
{
    CGameObject* const object = m_app.GetGameObject(clientId);
    // Two things can fail here: the id may be unknown, or the object may be of a kind that is no
    // CQVCObject. Either way the text is dropped.
    if (CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr) {
        copy->SetOverheadText(text);
    }
}

// More than a lookup: the client copy found is also given its server object, and
// UnlinkClientObject takes that link away again. An object that is no CQVCObject is returned all
// the same, but without a link.
CGameObject* ClientServerLink::FindClientObject(ObjectId clientId, CGameObject* serverObject)
{
    CGameObject* const object = m_app.GetGameObject(clientId);
    if (CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr) {
        copy->SetServerObject(serverObject);
    }
    return object;
}

void ClientServerLink::UnlinkClientObject(CGameObject* clientObject)
{
    if (clientObject == nullptr) {
        return;
    }
    // An area is tried first because it keeps its server side through calls of its own,
    // ClearServerArea here and SetServerArea in FindClientArea, rather than through
    // SetServerObject.
    if (CQVCArea* const area = clientObject->AsClientArea()) {
        area->ClearServerArea();
        return;
    }
    // The copy stays until the server's delete record ends it.
    if (CQVCObject* const copy = clientObject->AsClientObject()) {
        copy->SetServerObject(nullptr);
    }
}

CGameObject* ClientServerLink::FindClientArea(ObjectId clientId, CGameObject* serverArea)
{
    CQVCModule* const module = m_app.GetModule();
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    // Only the area of the client's current module can be linked, and only if its id is the one
    // asked for; a server area the client has not loaded yet, or has left, gets null and no link.
    if (area == nullptr || area->GetId() != clientId) {
        return nullptr;
    }
    area->SetServerArea(serverArea);
    return area;
}

void ClientServerLink::WithdrawClientObject(ObjectId clientId)
{
    CGameObject* const object = m_app.GetGameObject(clientId);
    if (CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr) {
        // A null scene takes the copy out of view; this method does not delete it or break its
        // link to the server object.
        copy->AttachToScene(nullptr);
    }
}

bool ClientServerLink::GetClientCreatureWalkRate(ObjectId clientId, float& rate) const
{
    const CQVCCreature* const creature = m_app.GetCreatureById(clientId);
    // A rate of 0 or below is treated as not known: the caller gets false and its variable keeps
    // the value it had.
    if (creature == nullptr || creature->GetWalkRate() <= 0.0f) {
        return false;
    }
    rate = creature->GetWalkRate();
    return true;
}

void ClientServerLink::ShowConversationEntry(const ConversationEntryView& entry)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->ShowConversationLine(entry);
    }
}

bool ClientServerLink::CanTakeConversationLine(ObjectId, ObjectId speaker, ObjectId listener, CQVSDialog& dialog)
{
    // The first id is not used; readiness is judged from the speaker, the listener and the dialog
    // alone.
    return m_app.GetCore()->CheckConversationReady(speaker, listener, dialog);
}

bool ClientServerLink::IsSpeechPlaying() const
{
    return m_app.GetCore()->IsConversationVoiceReady();
}

void ClientServerLink::StopConversationLine()
{
    m_app.GetCore()->StopConversationVoice();
}

void ClientServerLink::PlayConversationVoiceOver(ObjectId speaker, const CResName& sound)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->PlayVoiceOver(speaker, sound);
    }
}

std::int32_t ClientServerLink::GetConversationTextPartsRemaining() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // Without a director no text is left to show, so a caller waiting for 0 is not kept waiting.
    return director != nullptr ? director->GetTextPartsRemaining() : 0;
}

void ClientServerLink::ShowConversationReplies(const ConversationReplyListView& replies)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetConversationEntries(replies);
    }
}

void ClientServerLink::ShowChosenConversationReply(std::int32_t, const CExoText& text, ObjectId)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        // Only the reply's text reaches the screen; its number and the object id are ignored.
        director->ShowChosenConversationReply(text);
    }
}

bool ClientServerLink::AcceptConversationStunts(const ConversationStuntsView& stunts)
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // False means either that no director exists or that it returned 0 for the staging, so the
    // caller cannot tell the two apart.
    return director != nullptr && director->SetConversationStaging(stunts) != 0;
}

bool ClientServerLink::IsConversationDirectorTag(const CExoText& tag) const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->ContainsText(tag) != 0;
}

void ClientServerLink::SetConversationComputerMode(std::int32_t on, std::int32_t type)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetComputerDialogMode(on, type);
    }
}

void ClientServerLink::SetConversationCutValues(std::int32_t animatedCut, std::int32_t oldHitCheck)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        // Both values arrive as integers, but the director takes the first as a flag, so any
        // non-zero value turns it on; the second is passed on as it is.
        director->SetAnimatedCut(animatedCut != 0);
        director->SetOldHitCheck(oldHitCheck);
    }
}

void ClientServerLink::AdjustConversationBusyCount(std::int32_t delta)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        // The delta is relative, and one sent while there is no director is lost, so calls that
        // are meant to cancel out must reach the same director.
        director->AdjustBusyCount(delta);
    }
}

bool ClientServerLink::TakePendingFade()
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->TakePendingFade();
}

void ClientServerLink::NoteMissingVoice()
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetMissingVoice();
    }
}

void ClientServerLink::ShowConversationError(const CExoText& text)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetConversationErrorText(text);
    }
}

void ClientServerLink::ShowBarkWithSound(ObjectId speaker, const CExoText& text, const CResName& sound)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->ShowBarkBubble(speaker, text, sound, 0);
    }
}

void ClientServerLink::SetEquippedItemsHidden(ObjectId clientId, std::int32_t hidden)
{
    if (CQVCCreature* const creature = m_app.GetCreatureById(clientId)) {
        // Any non-zero value hides the items and 0 brings them back. A creature unknown to the
        // client is skipped, and the request is not remembered for when it appears.
        hidden != 0 ? creature->HideEquippedItems() : creature->RestoreEquippedItems();
    }
}

void ClientServerLink::SetHeldItemHidden(ObjectId clientId, std::int32_t hidden)
{
    if (CQVCCreature* const creature = m_app.GetCreatureById(clientId)) {
        // The held item is hidden and restored by its own pair of calls, apart from the equipped
        // items above.
        hidden != 0 ? creature->HideHeldItem() : creature->RestoreHeldItem();
    }
}

ObjectId ClientServerLink::GetConversationPartyMember(std::int32_t number) const
{
    // Member 0 is the one the player leads with; "NPC1" and "NPC2" are the
    // two who follow.
    const CQVParty& party = m_app.GetCore()->party;
    // With three members, 1 and 2 give the followers' server ids, while 0, 3 and negative numbers
    // give the invalid id. The leader is left out on purpose of this method, although place 0
    // exists.
    return number >= 1 && number < party.GetMemberCount() ? ClientToServerObjectId(party.GetMemberId(number))
                                                          : kInvalidObjectId;
}

void ClientServerLink::SetConversationOwner(ObjectId owner)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetConversationOwner(owner);
    }
}

void ClientServerLink::SetCutsceneFlag(std::int32_t on)
{
    // The flag is written straight into the core, so it is kept even when there is no director.
    m_app.GetCore()->cutscene = on;
}

bool ClientServerLink::IsSoundDisabled() const
{
    // The leading :: picks the global function; without it the name would find this member first
    // and the call would repeat itself without end.
    return ::IsSoundDisabled();
}

void ClientServerLink::PlaySoundOneShot(const CExoText& name, std::int32_t group)
{
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->PlaySoundOneShot(name, group);
    }
}

std::int32_t ClientServerLink::PlaySoundOneShot3D(const CExoText& name, std::int32_t group, const Vector& position)
{
    CExoSoundSystem* const sound = GetSoundSystem();
    // The answer is 0 without a sound system; otherwise it is whatever the sound system returned
    // for the sound it was asked to play at the position.
    return sound != nullptr ? sound->PlaySoundOneShot3D(name, group, 0, 0, position, 0.0f) : 0;
}

void ClientServerLink::FadeOutSoundObject(ObjectId clientId, std::int32_t milliseconds)
{
    // The id is a client id, and one that names no sound object on the client leaves the request
    // without effect; the three setters below follow the same rule.
    if (CQVCSoundObject* const sound = m_app.GetSoundObjectById(clientId)) {
        sound->FadeOut(milliseconds);
    }
}

void ClientServerLink::SetSoundObjectVolume(ObjectId clientId, std::int32_t volume)
{
    if (CQVCSoundObject* const sound = m_app.GetSoundObjectById(clientId)) {
        sound->SetVolume(volume);
    }
}

void ClientServerLink::SetSoundObjectPitchVariation(ObjectId clientId, float value)
{
    if (CQVCSoundObject* const sound = m_app.GetSoundObjectById(clientId)) {
        sound->SetPitchVariation(value);
    }
}

void ClientServerLink::SetSoundObjectFixedVariance(ObjectId clientId, float value)
{
    if (CQVCSoundObject* const sound = m_app.GetSoundObjectById(clientId)) {
        sound->SetFixedVariance(value);
    }
}

void ClientServerLink::AddConversationName(const CExoText& name)
{
    // A name added while there is no director is not kept, so names have to be sent after the
    // director exists.
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->AddConversationName(name);
    }
}

void ClientServerLink::SetConversationFlag(std::int32_t flag)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetConversationFlag(flag);
    }
}
