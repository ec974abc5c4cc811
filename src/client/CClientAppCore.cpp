#include "client/CClientAppCore.h"

#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCModule.h"
#include "exobase/CExoMovieHost.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoText.h"
#include "game/CGameObjectTable.h"
#include "resources/CQVSoundSetTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CNetLayer.h"
#include "platform/DeviceServices.h"
#include "platform/StrConv.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "resources/C2DA.h"
#include "server/world/CQVSObject.h"

CClientAppCore::CClientAppCore()
    : objectTable(std::make_unique<CGameObjectTable>(1)),
      updateList(std::make_unique<CQVCObjectUpdateList>(*objectTable))
{
}

// A core deleted without its shutdown still takes its objects off the
// program-wide pointers, so that nothing is left pointing at them.
CClientAppCore::~CClientAppCore()
{
    loadedModule = nullptr;
    clientModule.reset();
    DestroyMainMenus();
    DeleteInGameGuiDirector();
    DeleteGuiDirector();
    DeleteMoviePlayer();
    titleMusic.reset();
    loadMusic.reset();
    DeleteSoundSystem();
    DeleteTalkTable();
    DeleteRules();
}

void CClientAppCore::OnPlayerDeath()
{
    // Black, after a twelve-second delay, over one second.
    constexpr float kDeathFadeDelay = 12.0f;
    constexpr float kDeathFadeSeconds = 1.0f;
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, kDeathFadeDelay, kDeathFadeSeconds);
    }
    if (guiDirector != nullptr)
        guiDirector->ShowGameOver();
}

void CClientAppCore::StartInGameGuiDirector()
{
    ownInGameGuiDirector = std::make_unique<CQVGuiInGameDirector>();
    inGameGuiDirector = ownInGameGuiDirector.get();
}

void CClientAppCore::DeleteInGameGuiDirector()
{
    if (inGameGuiDirector == ownInGameGuiDirector.get()) {
        inGameGuiDirector = nullptr;
    }
    ownInGameGuiDirector.reset();
}

void CClientAppCore::UpdateConversation()
{
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    CServerExoApp* const server = GetServerExoApp();
    if (director == nullptr || server == nullptr || director->GetConversationOwner() == kInvalidObjectId) {
        return;
    }
    CQVSObject* const owner = server->FindServerObject(director->GetConversationOwner());
    if (owner != nullptr && owner->GetDialog() != nullptr) {
        std::int32_t row = 0;
        if (director->TakeConversationChoice(row)) {
            // The row's place among the entry's links; the reply list's
            // entry tells a choice made for an older list apart.
            const ConversationReplyListView& replies = director->GetConversationReplies();
            const std::int32_t link = row >= 0 ? replies.replies[static_cast<std::size_t>(row)].linkPosition : -1;
            owner->SelectConversationReply(replies.playerKey, link, row == CQVGuiInGameDirector::kAbortRow ? 1 : 0,
                                           static_cast<std::int32_t>(replies.entry), 1);
        }
        if (owner->GetDialog() != nullptr) {
            owner->UpdateConversation();
        }
        if (owner->conversation.ended != 0) {
            owner->DeleteDialog();
        }
    }
    if (owner == nullptr || owner->GetDialog() == nullptr) {
        director->EndConversation();
    }
}

CQVCModule& CClientAppCore::CreateModule()
{
    if (clientModule == nullptr) {
        clientModule = std::make_unique<CQVCModule>();
        loadedModule = clientModule.get();
    }
    return *clientModule;
}

void CClientAppCore::DeleteModule()
{
    loadedModule = nullptr;
    clientModule.reset();
}

void CClientAppCore::UnloadModule()
{
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->ReleaseModule();
    }
    DeleteModule();
}

void CClientAppCore::SetDownloadedCharacter(const std::uint8_t* bytes, std::uint32_t count, std::int32_t flag)
{
    downloadedCharacter.assign(bytes, bytes + (bytes != nullptr ? count : 0));
    downloadedCharacter.push_back(0);
    downloadedCharacterFlag = flag;
}
