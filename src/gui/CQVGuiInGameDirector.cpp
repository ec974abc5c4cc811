// The in-game director's notices and questions: the lost-controller notice
// and the solo-mode question, which the GUI director owns and shows.
#include "gui/CQVGuiInGameDirector.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int32_t kRefusedSound = 2;
constexpr std::int32_t kGameInputMode = 0;
constexpr std::int32_t kGuiInputMode = 2;
constexpr std::int32_t kNoSavedMode = -1;
// The in-game interface state of play with the heads-up display.
constexpr std::int32_t kGameInterfaceState = 1;
// The sound mode a screen holds the game's sounds in, and the GUI sound of
// a screen that opens.
constexpr std::int32_t kMenuSoundMode = 4;
constexpr std::int32_t kMenuOpenSound = 4;
// The save folders, each "%06d - %s" of a save's number and name.
constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveNameSeparator = " - ";

bool IsPlayerPaused(const CServerExoApp& server)
{
    return server.IsPaused(CClientExoApp::kPlayerPauseBit);
}

} // namespace

void CQVGuiInGameDirector::ShowControllerLossBox()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    if (const CExoInput* input = GetExoInput())
        m_savedDeviceFlags = input->GetDeviceFlags();
    m_controllerLossBoxUp = true;
    director->AddPanel(&director->GetControllerLossBox(), CQVGuiDirector::kAddModal, true);
    if (const CServerExoApp* server = GetServerExoApp()) {
        m_pausedBeforeControllerLoss = IsPlayerPaused(*server);
        if (!m_pausedBeforeControllerLoss && director->GetClient() != nullptr)
            director->GetClient()->SetGamePaused(1, 0, 0);
    }
}

void CQVGuiInGameDirector::CheckControllerLoss()
{
    CExoInput* const input = GetExoInput();
    if (input == nullptr || m_busyCount != 0 || m_controllerLossBoxUp || !input->IsControllerLost())
        return;
    ShowControllerLossBox();
    input->SetAcquired(true);
}

void CQVGuiInGameDirector::ResumeAfterControllerLoss()
{
    m_controllerLossBoxUp = false;
    if (CExoInput* input = GetExoInput())
        input->AcknowledgeControllerLoss();
    if (CExoInput* input = GetExoInput())
        input->SetAcquired(m_savedDeviceFlags == 1);
    CQVGuiDirector* director = GetGlobalGuiDirector();
    CClientExoApp* client = director != nullptr ? director->GetClient() : nullptr;
    if (GetServerExoApp() != nullptr && !m_pausedBeforeControllerLoss && client != nullptr)
        client->SetGamePaused(0, 0, 1);
}

void CQVGuiInGameDirector::ShowSoloModeQuery(std::int32_t queryFlag)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    CClientExoApp* client = director->GetClient();
    if (client == nullptr || client->GetCore()->party.GetMemberCount() < 2 ||
        !CQVGuiInGameSoloModeQuery::Applies(client)) {
        director->PlayGuiSound(kRefusedSound);
        return;
    }
    CQVGuiInGameSoloModeQuery& query = director->GetSoloModeQuery();
    const CServerExoApp* server = GetServerExoApp();
    // The question holds the game while it is up, unless a pause already
    // holds it.
    if (!director->HasPanel(&query) && server != nullptr && m_pauseState == 0 && !IsPlayerPaused(*server)) {
        RequestPauseToggle();
        m_soloQueryPaused = true;
    }
    query.Setup(queryFlag);
    if (!director->HasPanel(&query))
        director->AddPanel(&query, CQVGuiDirector::kAddModal, true);
    client->SetInputMode(kGuiInputMode, 0);
}

void CQVGuiInGameDirector::CloseSoloModeQuery()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    CQVGuiInGameSoloModeQuery& query = director->GetSoloModeQuery();
    if (!director->HasPanel(&query))
        return;
    CClientExoApp* client = director->GetClient();
    if (m_soloQueryPaused && m_pauseState == 0 && GetServerExoApp() != nullptr &&
        IsPlayerPaused(*GetServerExoApp()))
        RequestPauseToggle();
    m_soloQueryPaused = false;
    CQVGuiPanel* const top = director->GetTopModalPanel();
    if (top != &query) {
        // A panel put up over the question (the game-over notice) stays with
        // GUI input; the mode the question would give back goes to it.
        auto* const box = dynamic_cast<CQVGuiMessageBox*>(top);
        if (box != nullptr && box->GetSavedInputMode() == kNoSavedMode)
            box->SetSavedInputMode(query.GetSavedInputMode());
        query.SetSavedInputMode(kNoSavedMode);
        query.RemoveLater();
        return;
    }
    director->PopModalPanel();
    query.RemoveLater();
    if (client != nullptr)
        client->SetInputMode(kGameInputMode, 0);
}

std::int32_t CQVGuiInGameDirector::CloseInGameMenu(std::int32_t keepPauseOff)
{
    (void)keepPauseOff;
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr || director->GetTopModalPanel() != nullptr)
        return 0;
    if (m_menuOpen) {
        m_menuOpen = false;
        RemoveMenuPanels();
        SetMode(kGameInterfaceState);
        if (CExoSoundSystem* sound = GetSoundSystem())
            sound->SetSoundMode(0);
    }
    return 1;
}

std::int32_t CQVGuiInGameDirector::ShowInGameMenu(std::int32_t page)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return m_menuOpen ? 1 : 0;
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->SetSoundMode(kMenuSoundMode);
    SetInterfaceState(kInterfaceCovered, 1);
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (machine != nullptr)
        machine->RunNamedScript(CExoText("k_sup_guiopen"), 0, 0);
    SetCurrentMenuPage(page);
    if (!m_menuOpen)
        AddMenuPanels();
    m_menuOpen = true;
    if (machine != nullptr)
        machine->RunNamedScript(CExoText("k_pend_screenchg"), kInvalidObjectId, 0);
    director->PlayGuiSound(kMenuOpenSound);
    return 1;
}

void CQVGuiInGameDirector::ShowInGameMenuPage(std::int32_t page)
{
    if (page < 0 || page >= kMenuPageCount || page == m_menuPage)
        return;
    if (m_menuOpen)
        RemoveMenuPanels();
    m_menuPage = page;
    if (!m_menuOpen)
        return;
    AddMenuPanels();
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine())
        machine->RunNamedScript(CExoText("k_pend_screenchg"), kInvalidObjectId, 0);
}

void CQVGuiInGameDirector::ShowNextMenuPage()
{
    ShowInGameMenuPage((m_menuPage + 1) % kMenuPageCount);
}

void CQVGuiInGameDirector::ShowPreviousMenuPage()
{
    ShowInGameMenuPage((m_menuPage + kMenuPageCount - 1) % kMenuPageCount);
}

void CQVGuiInGameDirector::QuickLoad()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CExoSystem* const system = GetExoSystem();
    CExoResourceManager* const manager = GetExoResourceManager();
    CExoArray<CExoText> folders;
    if (client == nullptr || system == nullptr || manager == nullptr ||
        !system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true,
                                      kDirectoryOrderByName))
        return;
    for (int index = 0; index < folders.GetCount(); ++index) {
        // "%06d - %s": the number's digits, then the name.
        const std::string folder = folders[index].GetChars();
        const std::size_t dash = folder.find(kSaveNameSeparator);
        if (dash == 0 || dash == std::string::npos ||
            !std::all_of(folder.begin(), folder.begin() + static_cast<std::ptrdiff_t>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            folder.find_first_not_of('0') < dash)
            continue;
        const CExoText name(folder.substr(dash + std::strlen(kSaveNameSeparator)).c_str());
        const CExoText source = CExoText(kSavesFolder) + folders[index];
        CExoText module;
        if (manager->AddDirectorySource(source)) {
            {
                CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
                CResGFFStruct root;
                bool found = false;
                if (info.GetRootStruct(root))
                    module = info.ReadText(root, "LASTMODULE", found, CExoText());
            }
            manager->DeleteDirectorySource(source);
        }
        while (director->GetTopModalPanel() != nullptr)
            director->PopModalPanel();
        CloseInGameMenu(1);
        client->LoadSavedGame(0, name, module);
        return;
    }
}

void CQVGuiInGameDirector::ShowClosingPanel()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director != nullptr && !director->HasPanel(&director->GetClosingPanel()))
        director->AddPanel(&director->GetClosingPanel(), CQVGuiDirector::kAddModal, true);
}

bool CQVGuiInGameDirector::IsClosingPanelShown() const
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->HasPanel(&director->GetClosingPanel()) != 0;
}

void CQVGuiInGameDirector::HideClosingPanel()
{
    // Off the modal stack and out of the director.
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->RemovePanel(&director->GetClosingPanel());
}
