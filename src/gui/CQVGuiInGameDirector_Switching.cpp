// The in-game director opens and closes the in-game screens: the menu with
// its eight pages, the store, the galaxy map, the examine box, the level-up
// screen, the party selection, the upgrade selection and the debug menus.
// Each opening decides the pause, the input mode, the interface state, the
// sound mode, the GUI sounds and the scripts that run; its closing undoes
// them.
#include "gui/CQVGuiInGameDirector.h"

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CheatConsoleCommands.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

// The sound mode a screen holds the game's sounds in; 0 gives them back.
constexpr std::int32_t kScreenSoundMode = 4;
constexpr std::int32_t kPopSoundMode = 0;
// The GUI sounds of a screen opening and closing.
constexpr std::int32_t kOpenSound = 4;
constexpr std::int32_t kCloseSound = 5;
// The client's input modes.
constexpr std::int32_t kGameInput = 0;
constexpr std::int32_t kMiniGameInput = 1;
constexpr std::int32_t kGuiInput = 2;
// The scripts the menu runs as it opens and as its page changes.
constexpr const char* kMenuOpenScript = "k_sup_guiopen";
constexpr const char* kScreenChangeScript = "k_pend_screenchg";
// The party selection's modes.
constexpr std::int32_t kPartySelectionFromScript = 0;
constexpr std::int32_t kPartySelectionFromPlayer = 2;
// The server party state's controlled member while the player controls the
// main character.
constexpr std::int32_t kControlsMainCharacter = -1;

// With no sound system up, this does nothing, so the screens below open and close the same way
// without sound.
void SetSoundMode(std::int32_t mode)
{
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(mode);
}

void RunScript(const char* name, ObjectId self)
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine())
        machine->RunNamedScript(CExoText(name), self, 0);
}

// Gives null when the link is null, is not a GUI director or has no client, so callers test just
// the result.
CClientExoApp* ClientOf(CClientGuiLink* gui)
{
    CQVGuiDirector* const director = gui != nullptr ? gui->AsGuiDirector() : nullptr;
    return director != nullptr ? director->GetClient() : nullptr;
}

void SetInput(CClientGuiLink* gui, std::int32_t mode)
{
    if (CClientExoApp* const client = ClientOf(gui))
        client->SetInputMode(mode, 0);
}

// Whether the party's leader can gain a level, as its server creature's
// statistics tell.
bool LeaderCanLevelUp(CClientExoApp* client)
{
    if (client == nullptr)
        return false;
    // The leader is member 0 of the client's party list. An empty party, a leader the client does
    // not know or one with no server creature answers false, so the menu then keeps its last page.
    const CQVParty& party = client->GetCore()->party;
    const CQVCCreature* const leader =
        party.GetMemberCount() > 0 ? client->GetCreatureById(party.GetMemberId(0)) : nullptr;
    const CQVSCreature* const creature = leader != nullptr ? leader->GetServerCreature() : nullptr;
    return creature != nullptr && creature->GetStatistics().CanLevelUp();
}

} // namespace

// Adds nothing unless both the bar and the current page exist, so the bar never comes up without a
// page. The page is taken from m_menuPage, which must be set before the call.
void CQVGuiInGameDirector::AddMenuPanels()
{
    CQVGuiPanel* const page = GetMenuPage(m_menuPage);
    if (m_gui == nullptr || m_panels == nullptr || page == nullptr || m_panels->menuBar == nullptr)
        return;
    m_gui->AddPanel(m_panels->menuBar.get(), 0, false);
    AddMenuPage();
    m_panels->menuBar->FocusPageTab(m_menuPage, false);
}

void CQVGuiInGameDirector::AddMenuPage()
{
    // The page goes behind every other panel: the bar is drawn over it and
    // reached first.
    CQVGuiPanel* const page = GetMenuPage(m_menuPage);
    if (m_gui == nullptr || page == nullptr)
        return;
    m_gui->AddPanel(page, CQVGuiDirector::kAddFullScreen, false);
    m_gui->SendPanelToBack(page);
}

// The page to remove is looked up through m_menuPage, so that field must still name the page on
// screen when this runs. The bar and the page are tested apart: one that is missing does not keep
// the other on screen.
void CQVGuiInGameDirector::RemoveMenuPanels()
{
    if (m_gui == nullptr || m_panels == nullptr)
        return;
    if (m_panels->menuBar != nullptr)
        m_gui->RemovePanel(m_panels->menuBar.get());
    if (CQVGuiPanel* const page = GetMenuPage(m_menuPage))
        m_gui->RemovePanel(page);
}

// Returns 1 when the menu is open on return and 0 when it could not be opened. A page out of
// range, such as -1, leaves the choice to the director: the character page if the leader can gain
// a level, else the page shown last.
std::int32_t CQVGuiInGameDirector::ShowInGameMenu(std::int32_t page)
{
    CQVGuiDirector* const director = m_gui != nullptr ? m_gui->AsGuiDirector() : nullptr;
    // m_panelsCreated stands in for a test of m_panels: the code past this check reads m_panels
    // directly. Whoever sets the flag must have made m_panels first, and must clear it before
    // m_panels goes.
    if (!m_panelsCreated || director == nullptr)
        return m_menuOpen ? 1 : 0;
    // An open menu just changes page. A page out of range, or the one already shown, is ignored by
    // ShowInGameMenuPage, and the answer is still 1.
    if (m_menuOpen) {
        // Opened once: the sounds are held and the game paused already.
        ShowInGameMenuPage(page);
        return 1;
    }
    // Taken once for each opening and given back once by CloseInGameMenu. The early return above
    // keeps a second request from taking it again.
    SetSoundMode(kScreenSoundMode);
    SetHudTarget(kInvalidObjectId);
    SetInterfaceState(kInterfaceCovered, 1);
    RunScript(kMenuOpenScript, 0);
    // A valid request wins over the level-up hint: page 0 opens page 0 even when the leader can
    // gain a level. With -1 and no level to gain, m_menuPage stays as it was, which is how the
    // menu remembers its page between openings.
    if (page >= 0 && page < kMenuPageCount)
        m_menuPage = page;
    else if (LeaderCanLevelUp(director->GetClient()))
        m_menuPage = kCharacterPage;
    EnsureMenuPage(-1, m_menuPage);
    AddMenuPanels();
    m_menuOpen = true;
    // Toggles just when m_pauseState is 0; any other value leaves the pause alone. CloseInGameMenu
    // makes the same test, so the two toggles pair up as long as m_pauseState reads the same at
    // opening and at closing.
    if (m_pauseState == 0)
        RequestPauseToggle();
    if (m_panels->barkBubble != nullptr)
        m_panels->barkBubble->Suspend();
    // Runs after the panels are added and m_menuOpen is set, so the script finds the menu already
    // open. The menu's opening script above runs before either.
    RunScript(kScreenChangeScript, kInvalidObjectId);
    director->PlayGuiSound(kOpenSound);
    return 1;
}

// Returns 0 when the close is refused and 1 when the menu is closed, even if it was closed before
// the call. A second call is therefore harmless: it plays no sound and toggles no pause. QuickLoad
// pops the modal panels first so that its call is not refused.
std::int32_t CQVGuiInGameDirector::CloseInGameMenu(std::int32_t keepPauseOff)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    // A modal panel (a message box, the level-up screen) holds the menu
    // open: closing under it would leave it orphaned.
    if (director == nullptr || director->GetTopModalPanel() != nullptr)
        return 0;
    // A menu that is not open has nothing to give back: no pause to lift
    // and no sound mode to pop.
    if (!m_panelsCreated || !m_menuOpen)
        return 1;
    SetInterfaceState(kInterfaceReturn, 1);
    RemoveMenuPanels();
    m_menuOpen = false;
    // With m_pauseState at 0 the pause is toggled back. With another value the game stays paused,
    // and the pause panel is laid over the world unless keepPauseOff asks otherwise. QuickLoad
    // passes 1, so no pause panel is put up before the load.
    if (m_pauseState == 0)
        RequestPauseToggle();
    else if (keepPauseOff == 0)
        ShowOverlay(m_pausePanel);
    if (keepPauseOff != 0)
        LeaveAtFrameEnd(m_pausePanel);
    if (m_panels->barkBubble != nullptr)
        m_panels->barkBubble->Resume();
    director->PlayGuiSound(kCloseSound);
    SetSoundMode(kPopSoundMode);
    return 1;
}

// On a closed menu this just records the page for the next opening: no panel is touched and no
// script runs. Asking for the current page does nothing, so its panel is not taken off and added
// again.
void CQVGuiInGameDirector::ShowInGameMenuPage(std::int32_t page)
{
    if (!m_panelsCreated || page < 0 || page >= kMenuPageCount || page == m_menuPage)
        return;
    const bool shown = m_menuOpen && m_gui != nullptr;
    if (shown) {
        // The old page must go before m_menuPage changes. Afterwards GetMenuPage would give the
        // new page, and the old one would stay on screen with nothing here to remove it.
        if (CQVGuiPanel* const current = GetMenuPage(m_menuPage))
            m_gui->RemovePanel(current);
    }
    EnsureMenuPage(m_menuPage, shown ? page : -1);
    m_menuPage = page;
    if (!shown)
        return;
    // Adds the page m_menuPage names, so it must follow the assignment above. The bar stays up
    // throughout; just its focused tab moves.
    AddMenuPage();
    if (m_panels->menuBar != nullptr)
        m_panels->menuBar->FocusPageTab(page, true);
    RunScript(kScreenChangeScript, kInvalidObjectId);
}

void CQVGuiInGameDirector::ShowNextMenuPage()
{
    // Wraps from the last page to the first: with eight pages, page 7 gives 8 % 8 = 0.
    ShowInGameMenuPage((m_menuPage + 1) % kMenuPageCount);
}

void CQVGuiInGameDirector::ShowPreviousMenuPage()
{
    // The count is added before the 1 is taken off so that the left side never goes negative. With
    // eight pages, page 0 gives 7 % 8 = 7; a plain -1 % 8 is -1 in C++, which the range check
    // would reject.
    ShowInGameMenuPage((m_menuPage + kMenuPageCount - 1) % kMenuPageCount);
}

// Callers pass -1 on the side where no page is on screen: as oldPage when the menu opens, as
// newPage when the page changes while the menu is closed.
void CQVGuiInGameDirector::EnsureMenuPage(std::int32_t oldPage, std::int32_t newPage)
{
    // Every page is made with the other in-game panels and kept for the
    // game: none is made or deleted here.
    (void)oldPage;
    (void)newPage;
}

// Refused while the menu is open or a conversation runs. The pause is asked of the client
// directly, not through m_pauseState as the menu does, and ClosePausingScreen lifts it by the same
// call.
void CQVGuiInGameDirector::ShowStore(ObjectId store, ObjectId customer)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->store == nullptr || m_menuOpen ||
        IsConversationRunning())
        return;
    CClientExoApp* const client = ClientOf(m_gui);
    // A request for the pause the game is in already changes nothing.
    if (client != nullptr)
        client->SetGamePaused(1, 0, 0);
    SetHudTarget(kInvalidObjectId);
    SetInterfaceState(kInterfaceCovered, 0);
    SetSoundMode(kScreenSoundMode);
    // The bark is replaced by an empty one, not suspended as under the menu, so ClosePausingScreen
    // has nothing to resume.
    if (m_panels->barkBubble != nullptr)
        m_panels->barkBubble->SetBark(kInvalidObjectId, CExoText());
    SetInput(m_gui, kGuiInput);
    // The panel gets its store and customer before it is added, so it is never shown with those of
    // an earlier visit.
    m_panels->store->SetStore(store, customer);
    m_gui->AddPanel(m_panels->store.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
    m_gui->PlayGuiSound(kOpenSound);
}

void CQVGuiInGameDirector::CloseStore()
{
    if (m_panelsCreated)
        ClosePausingScreen(m_panels->store.get());
}

// The store and the galaxy map close alike: the game resumes, the world's
// input and sounds come back.
void CQVGuiInGameDirector::ClosePausingScreen(CQVGuiPanel* panel)
{
    // Whether the panel is on screen is not tested: the pause, input and sound mode are given back
    // for any panel that exists. Call it just for a screen that ShowStore or ShowGalaxyMap has
    // opened.
    if (m_gui == nullptr || panel == nullptr)
        return;
    CClientExoApp* const client = ClientOf(m_gui);
    if (client != nullptr)
        client->SetGamePaused(0, 0, 0);
    SetInterfaceState(kInterfaceReturn, 0);
    SetInput(m_gui, kGameInput);
    m_gui->RemovePanel(panel);
    m_gui->PlayGuiSound(kCloseSound);
    SetSoundMode(kPopSoundMode);
}

void CQVGuiInGameDirector::ShowGalaxyMap(std::int32_t planet)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->galaxyMap == nullptr || m_menuOpen ||
        IsConversationRunning())
        return;
    CClientExoApp* const client = ClientOf(m_gui);
    // A request for the pause the game is in already changes nothing.
    if (client != nullptr)
        client->SetGamePaused(1, 0, 0);
    SetHudTarget(kInvalidObjectId);
    SetSoundMode(kScreenSoundMode);
    SetInterfaceState(kInterfaceCovered, 0);
    if (m_panels->barkBubble != nullptr)
        m_panels->barkBubble->SetBark(kInvalidObjectId, CExoText());
    SetInput(m_gui, kGuiInput);
    // The planet goes into the server's party state before the map is added, so the selection is
    // in place when the panel comes up. Without a server the map still opens, with no planet
    // selected here.
    if (CServerExoApp* const server = GetServerExoApp())
        server->GetPartyState().SelectGalaxyMapPlanet(planet);
    // Unlike the store, the map is added full screen but not modal, so it does not become the top
    // modal panel.
    m_gui->AddPanel(m_panels->galaxyMap.get(), CQVGuiDirector::kAddFullScreen, false);
    m_gui->PlayGuiSound(kOpenSound);
}

void CQVGuiInGameDirector::CloseGalaxyMap()
{
    if (m_panelsCreated)
        ClosePausingScreen(m_panels->galaxyMap.get());
}

void CQVGuiInGameDirector::ShowExamine(ObjectId object, std::int32_t mode)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->examine == nullptr)
        return;
    m_panels->examine->SetExamined(object, mode);
    m_gui->AddPanel(m_panels->examine.get(), CQVGuiDirector::kAddModal, true);
    SetInput(m_gui, kGuiInput);
}

// The text is set first and ShowExamine then shows the box with no object. The flag is handed on
// as the examine mode, the value CloseExamine's choice of input rests on.
void CQVGuiInGameDirector::ShowExamineStrRef(std::uint32_t stringRef, std::int32_t flag)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->examine == nullptr)
        return;
    CQVGuiExamine* const examine = m_panels->examine.get();
    examine->SetAllowCancel(false);
    examine->SetMessageStrRef(stringRef);
    ShowExamine(kInvalidObjectId, flag);
}

void CQVGuiInGameDirector::CloseExamine()
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->examine == nullptr)
        return;
    CQVGuiExamine* const examine = m_panels->examine.get();
    // A box that is not shown must not touch the input mode, or a stray close would hand input to
    // the game under another screen.
    if (m_gui->HasPanel(examine) == 0)
        return;
    // Removing the box takes it off the modal stack too.
    m_gui->RemovePanel(examine);
    // The box can still be read after its removal because m_panels owns it. Mode 1 keeps the GUI
    // input, as a box lying over another screen needs; any other mode returns input to the game.
    SetInput(m_gui, examine->GetMode() == 1 ? kGuiInput : kGameInput);
}

// Takes ownership of the backup, and a backup still held from before is destroyed by the
// assignment. The creature is kept by id and looked up again in EndLevelUpRequest, so no pointer
// to it can go stale in between.
void CQVGuiInGameDirector::HoldLevelUpBackup(ObjectId creature, std::unique_ptr<CQVCCreature> backup)
{
    m_levelUpBackup = {backup.release(), [](CQVCCreature* held) { delete held; }};
    m_levelUpCreature = creature;
}

// A refused level-up copies the held statistics back onto the creature; an applied one just drops
// them. If the creature is gone or no backup is held, nothing is copied. Both fields are cleared
// in every case, so a second call changes nothing.
void CQVGuiInGameDirector::EndLevelUpRequest(bool applied)
{
    CClientExoApp* const client = ClientOf(m_gui);
    CQVCCreature* const creature = client != nullptr ? client->GetCreatureById(m_levelUpCreature) : nullptr;
    if (!applied && creature != nullptr && m_levelUpBackup != nullptr)
        CQVGuiLevelUpCharGen::CopyCreatureStats(*m_levelUpBackup, *creature);
    m_levelUpBackup.reset();
    m_levelUpCreature = kInvalidObjectId;
}

std::int32_t CQVGuiInGameDirector::ShowLevelUp(std::int32_t fromScript)
{
    if (!m_panelsCreated || !m_levelUpAvailable)
        return 0;
    CClientExoApp* const client = ClientOf(m_gui);
    // A script's request comes from the running game and so takes the pause and the sound mode
    // itself. Any other request takes neither, and is refused while the client's leaderChanged is
    // set.
    if (fromScript != 0) {
        if (m_pauseState == 0)
            RequestPauseToggle();
        SetSoundMode(kScreenSoundMode);
    } else if (client != nullptr && client->GetCore()->leaderChanged != 0) {
        return 0;
    }
    auto& character = m_panels->pages[kCharacterPage];
    if (character == nullptr)
        character = std::make_unique<CQVGuiInGameCharacter>(m_gui != nullptr ? m_gui->AsGuiDirector() : nullptr);
    // The cast is unchecked: the kCharacterPage slot must hold a CQVGuiInGameCharacter and no
    // other kind of page.
    if (static_cast<CQVGuiInGameCharacter&>(*character).OpenLevelUp(1) == 0)
        return 0;
    SetInput(m_gui, kGuiInput);
    return 1;
}

void CQVGuiInGameDirector::ShowPartySelection(const CExoText& script, std::int32_t fromScript, std::int32_t first,
                                              std::int32_t second)
{
    CServerExoApp* const server = GetServerExoApp();
    if (!m_panelsCreated || m_gui == nullptr || server == nullptr ||
        server->GetPartyState().GetControlledNPC() != kControlsMainCharacter)
        return;
    const CQVSCreature* const player = server->FindCreature(server->GetPlayerCreatureId());
    const CQVSArea* const area = player != nullptr ? player->LookUpArea() : nullptr;
    // An area that cannot be left bars the player's own request but not a script's. A player
    // creature without an area bars both.
    if (area == nullptr || (fromScript == 0 && area->IsUnescapable() != 0))
        return;
    // A reference to the owning slot, so the panel made below is kept and used again by later
    // openings. A selection already on screen returns early, which keeps a second request from
    // replacing its script and settings.
    auto& panel = m_panels->partySelection;
    if (panel != nullptr && m_gui->HasPanel(panel.get()) != 0)
        return;
    if (fromScript != 0) {
        if (m_pauseState == 0)
            RequestPauseToggle();
        m_gui->PlayGuiSound(kOpenSound);
        SetSoundMode(kScreenSoundMode);
    }
    if (panel == nullptr)
        panel = std::make_unique<CQVGuiPartySelection>(m_gui->AsGuiDirector());
    // Runs on each opening, since the kept panel still holds the last request's script and
    // settings.
    panel->Setup({script, fromScript, first, second,
                  fromScript != 0 ? kPartySelectionFromScript : kPartySelectionFromPlayer});
    m_gui->AddPanel(panel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
    SetInput(m_gui, kGuiInput);
}

// The panel is made anew for each opening, and a filled slot means the screen is already up. An
// invalid workbench id is accepted as no workbench; any other must name an item the server knows.
void CQVGuiInGameDirector::ShowUpgradeSelection(ObjectId workbench)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->upgradeSelection != nullptr)
        return;
    if (workbench != kInvalidObjectId) {
        const CServerExoApp* const server = GetServerExoApp();
        if (server == nullptr || server->FindItem(workbench) == nullptr)
            return;
    }
    SetSoundMode(kScreenSoundMode);
    if (m_pauseState == 0)
        RequestPauseToggle();
    m_panels->upgradeSelection = std::make_unique<CQVGuiUpgradeSelection>(m_gui->AsGuiDirector(), workbench);
    m_gui->AddPanel(m_panels->upgradeSelection.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen,
                    false);
    SetInput(m_gui, kGuiInput);
}

void CQVGuiInGameDirector::CloseUpgradeSelection()
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->upgradeSelection == nullptr)
        return;
    if (m_pauseState == 0)
        RequestPauseToggle();
    SetInput(m_gui, kGameInput);
    SetSoundMode(kPopSoundMode);
    // The GUI director deletes a panel it shows at the end of the frame;
    // one it does not show goes now.
    CQVGuiPanel* const panel = m_panels->upgradeSelection.get();
    // Handing the panel over with release empties the slot at once, though the panel itself lives
    // on to the frame's end. ShowUpgradeSelection can therefore open a new one straight away, and
    // the panel has one owner throughout.
    if (m_gui->HasPanel(panel) != 0)
        m_gui->DeletePanel(m_panels->upgradeSelection.release(), true);
    else
        m_panels->upgradeSelection.reset();
}

bool CQVGuiInGameDirector::IsDebugMode() const
{
    // Just the value 1 counts as debug mode; another nonzero value does not.
    return AreCheatsEnabled() == 1;
}

void CQVGuiInGameDirector::ShowCreateItemMenu()
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->createItemMenu == nullptr || !IsDebugMode())
        return;
    m_gui->AddPanel(m_panels->createItemMenu.get(), CQVGuiDirector::kAddModal, true);
    SetInput(m_gui, kGuiInput);
}

void CQVGuiInGameDirector::ShowCreateItemSubMenu(std::int32_t baseItem)
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels->createItemSubMenu == nullptr || !IsDebugMode())
        return;
    // Filled before it is added, so the list shown belongs to the base item asked for.
    m_panels->createItemSubMenu->FillForBaseItem(baseItem);
    m_gui->AddPanel(m_panels->createItemSubMenu.get(), CQVGuiDirector::kAddModal, true);
    SetInput(m_gui, kGuiInput);
}

// A null menu is ignored, so callers may pass on a panel that was never made. A menu already shown
// is not added twice.
void CQVGuiInGameDirector::ShowDebugMenu(CQVGuiPanel* menu)
{
    if (!m_panelsCreated || m_gui == nullptr || menu == nullptr || m_gui->HasPanel(menu) != 0)
        return;
    m_gui->AddPanel(menu, CQVGuiDirector::kAddModal, true);
    SetInput(m_gui, kGuiInput);
}

void CQVGuiInGameDirector::CloseDebugMenu(CQVGuiPanel* menu)
{
    if (!m_panelsCreated || m_gui == nullptr || menu == nullptr || m_gui->HasPanel(menu) == 0)
        return;
    // Removing the menu takes it off the modal stack too.
    m_gui->RemovePanel(menu);
    CClientExoApp* const client = ClientOf(m_gui);
    const CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    // A debug menu can be opened over a mini-game, whose input mode differs from the world's. With
    // no client or module the plain game input is set.
    SetInput(m_gui, module != nullptr && module->GetMiniGame() != nullptr ? kMiniGameInput : kGameInput);
}

void CQVGuiInGameDirector::CloseCreateItemMenu()
{
    if (!IsDebugMode())
        return;
    CloseDebugMenu(m_panels != nullptr ? m_panels->createItemMenu.get() : nullptr);
}

void CQVGuiInGameDirector::CloseCreateItemSubMenu()
{
    CQVGuiCreateItemSubMenu* const menu = m_panels != nullptr ? m_panels->createItemSubMenu.get() : nullptr;
    // The panel is looked for here too, although CloseDebugMenu does the same, because Reset below
    // must not run for a menu that was not on screen.
    if (menu == nullptr || m_gui == nullptr || m_gui->HasPanel(menu) == 0 || !IsDebugMode())
        return;
    CloseDebugMenu(menu);
    menu->Reset();
}

void CQVGuiInGameDirector::ShowLoadModuleDebugMenu()
{
    ShowDebugMenu(m_panels != nullptr ? m_panels->loadModuleDebugMenu.get() : nullptr);
}

void CQVGuiInGameDirector::CloseLoadModuleDebugMenu()
{
    CloseDebugMenu(m_panels != nullptr ? m_panels->loadModuleDebugMenu.get() : nullptr);
}

void CQVGuiInGameDirector::ShowPowersFeatsSkillsDebugMenu()
{
    ShowDebugMenu(m_panels != nullptr ? m_panels->powersFeatsSkillsDebugMenu.get() : nullptr);
}

void CQVGuiInGameDirector::ClosePowersFeatsSkillsDebugMenu()
{
    CloseDebugMenu(m_panels != nullptr ? m_panels->powersFeatsSkillsDebugMenu.get() : nullptr);
}
