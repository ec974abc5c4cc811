#include "gui/frontend/CQVGuiSaveLoad.h"

#include <algorithm>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/FrontEndOverlay.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/PlayTimer.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveNameSeparator = " - ";
constexpr std::size_t kNumberDigits = 6;
// The content slots a save may need, "LIVE1" to "LIVE6".
constexpr std::int32_t kContentSlots = 6;

} // namespace

void CQVGuiSaveLoadEntry::ReadMissingContent(CResGFF& info, const CResGFFStruct& root)
{
    bool found = false;
    const std::uint8_t content = info.ReadUInt8(root, "LIVECONTENT", found, 0);
    const CExoSystem* const system = GetExoSystem();
    for (std::int32_t slot = 1; slot <= kContentSlots && content != 0 && system != nullptr; ++slot) {
        CExoText alias;
        alias.Format("LIVE%d", slot);
        if ((content & (1u << (slot - 1))) != 0 && system->GetPathAliases().GetAliasPath(alias, 0).IsEmpty()) {
            m_needsMissingContent = true;
            m_missingContent = info.ReadText(root, alias.GetChars(), found, alias);
            return;
        }
    }
}

bool CQVGuiSaveLoadEntry::ReadFromFolder(const CExoText& folder)
{
    m_needsMissingContent = false;
    m_missingContent = CExoText();
    const std::string name = folder.GetChars() != nullptr ? folder.GetChars() : "";
    const std::size_t dash = name.find(kSaveNameSeparator);
    if (dash != kNumberDigits ||
        !std::all_of(name.begin(), name.begin() + kNumberDigits, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    m_number = std::stoi(name.substr(0, kNumberDigits));
    m_folder = folder;
    m_title = CExoText(name.substr(dash + std::string(kSaveNameSeparator).size()).c_str());
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText source = CExoText(kSavesFolder) + folder;
    if (manager != nullptr && manager->AddDirectorySource(source)) {
        {
            CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
            CResGFFStruct root;
            bool found = false;
            if (info.GetRootStruct(root)) {
                m_lastModule = info.ReadText(root, "LASTMODULE", found, CExoText());
                m_gameplayHint = info.ReadUInt8(root, "GAMEPLAYHINT", found, m_gameplayHint);
                m_storyHint = info.ReadUInt8(root, "STORYHINT", found, m_storyHint);
                ReadMissingContent(info, root);
            }
        }
        manager->DeleteDirectorySource(source);
    }
    return true;
}

CQVGuiSaveLoad::CQVGuiSaveLoad(CQVGuiDirector* director, bool saveMode, bool fromMainMenu)
    : CQVGuiPanel(director), m_saveMode(saveMode), m_fromMainMenu(fromMainMenu)
{
    FrontEndOverlay::Cover(*this);
}

void CQVGuiSaveLoad::Close()
{
    DeleteLater();
}

void CQVGuiSaveLoad::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        Close();
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        if (m_fromMainMenu && client != nullptr)
            client->ShowMainMenu();
        return;
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiSaveLoad::LoadGame(const CQVGuiSaveLoadEntry* entry)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (entry == nullptr || client == nullptr || entry->GetNumber() < 0)
        return;
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(0);
    ResetPlayTimeStart();
    if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
        inGame->AdjustBusyCount(1);
    if (!m_fromMainMenu)
        return;
    client->SetLoadScreenImage(entry->GetLastModule());
    client->ShowLoadScreen(0, 1, 0);
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(CExoText(), 2));
    Close();
    client->StartServer();
    client->FreezeWorldClocks();
    if (!client->ConnectLocalPlayer())
        return;
    if (CQVCMessage* const message = client->GetMessage())
        message->SendServerStatusRequest();
    client->SetInputMode(0, 1);
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    if (inGame != nullptr && inGame->ExtractSaveToGameInProgress(entry->GetNumber(), entry->GetTitle()))
        client->SendLoadGameRequest(static_cast<std::uint32_t>(entry->GetNumber()), entry->GetTitle(),
                                    entry->GetLastModule());
}
