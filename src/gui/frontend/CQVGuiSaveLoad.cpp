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
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/PlayTimer.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveNameSeparator = " - ";
constexpr std::size_t kNumberDigits = 6;

} // namespace

bool CQVGuiSaveLoadEntry::ReadFromFolder(const CExoText& folder)
{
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
            if (info.GetRootStruct(root))
                m_lastModule = info.ReadText(root, "LASTMODULE", found, CExoText());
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
    client->LoadSavedGame(entry->GetNumber(), entry->GetTitle(), entry->GetLastModule());
}
