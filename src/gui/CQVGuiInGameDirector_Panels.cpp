// The in-game director's panels: made once a game, in groups with the load
// bar moved on and a frame drawn after each, so the load screen keeps moving
// while they load.
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/Quaternion.h"
#include "render/scene/Camera.h"
#include "server/world/CQVSArea.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "server/app/CServerHostLink.h"

namespace {

// Every page and large panel is made with the others and only taken off the
// screen when closed.
constexpr bool kKeepInGamePanelsResident = true;
// The load bar's stages the panels' share is counted over, and the frame
// time of the frame drawn after each group.
constexpr std::int32_t kPanelsStage = 3;
constexpr float kPanelFrameSeconds = 0.0f;
// The client's input modes the container panel switches between.
constexpr std::int32_t kGameInputModeForPanels = 0;
constexpr std::int32_t kGuiInputModeForPanels = 2;

// Handed over as the deleter together with the new object, so the delete is compiled here, where
// the panel set's type is complete.
void DeletePanels(CQVGuiInGamePanels* panels)
{
    delete panels;
}

void DeleteBoxes(CQVGuiInGameBoxes* boxes)
{
    delete boxes;
}

// The load bar at the fraction of the panels' stage, after the server's
// stages 0 and 1, then a frame.
void StepLoadBar(CClientExoApp* client, double fraction)
{
    // Without a client the bar stays put, but the frame below is still pumped.
    if (client != nullptr) {
        const double share = static_cast<double>(client->GetLoadBarStageShare(kPanelsStage));
        // The product is truncated before the two earlier shares are added. With shares of 10, 20
        // and 33 for stages 0, 1 and 3, a fraction of 0.2 gives 6.6, cut to 6, so the bar goes to
        // 36.
        const auto position = static_cast<std::int32_t>(std::trunc(share * fraction)) +
                              client->GetLoadBarStageShare(1) + client->GetLoadBarStageShare(0);
        client->SetLoadBarPosition(position, 1);
    }
    if (CServerHostLink* const host = GetServerHostLink())
        host->PumpLoadingFrame(kPanelFrameSeconds);
}

} // namespace

std::int32_t CQVGuiInGameDirector::CreateInGamePanels(CQVGuiDirector* director)
{
    // A repeated call reports success and makes nothing. The flag is set only at the very end,
    // after every group has been made.
    if (m_panelsCreated)
        return 1;
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    // The set is reachable through the member while it is still being filled and frames are being
    // drawn, so readers have to test the single panels for null as well as the set.
    m_panels = {new CQVGuiInGamePanels, &DeletePanels};
    CQVGuiInGamePanels& panels = *m_panels;

    panels.createItemMenu = std::make_unique<CQVGuiCreateItemMenu>(director);
    panels.loadModuleDebugMenu = std::make_unique<CQVGuiLoadModuleDebugMenu>(director);
    panels.powersFeatsSkillsDebugMenu = std::make_unique<CQVGuiPowersFeatsSkillsDebugMenu>(director);
    // The fractions count groups, not panels: each of the five groups moves the bar by a fifth of
    // the stage, however many panels it holds.
    StepLoadBar(client, 0.2);

    panels.createItemSubMenu = std::make_unique<CQVGuiCreateItemSubMenu>(director);
    panels.examine = std::make_unique<CQVGuiExamine>(director);
    panels.barkBubble = std::make_unique<CQVGuiBarkBubble>(director);
    panels.container = std::make_unique<CQVGuiContainer>(director);
    panels.dialogCinematic = std::make_unique<CQVGuiDialogCinematic>(director);
    // Were the constant false, this panel would stay null until SetComputerDialogMode makes it on
    // the first switch to mode 1.
    if (kKeepInGamePanelsResident)
        panels.dialogComputer = std::make_unique<CQVGuiDialogComputer>(director);
    panels.dialogComputerCamera = std::make_unique<CQVGuiDialogComputerCamera>(director);
    panels.letterboxes[0] = std::make_unique<CQVGuiDialogLetterbox>(director);
    // The boxes live in their own set, apart from the panels, but share this group's step of the
    // load bar.
    CreateMessageBoxes(director);
    StepLoadBar(client, 0.4);

    panels.letterboxes[1] = std::make_unique<CQVGuiDialogLetterbox>(director);
    panels.letterboxes[2] = std::make_unique<CQVGuiDialogLetterbox>(director);
    panels.menuBar = std::make_unique<CQVGuiInGameMenu>(director);
    panels.pause = std::make_unique<CQVGuiInGamePause>(director);
    // The returned query is not kept here; CancelModalBoxes asks the director for it again.
    if (director != nullptr)
        director->GetSoloModeQuery();
    panels.areaTransition = std::make_unique<CQVGuiInGameAreaTransition>(director);
    // With the constant false these slots would stay null, which GetMenuPage passes on to its
    // callers as a null page.
    if (kKeepInGamePanelsResident) {
        panels.partySelection = std::make_unique<CQVGuiPartySelection>(director);
        panels.store = std::make_unique<CQVGuiStore>(director);
        panels.pages[kEquipmentPage] = std::make_unique<CQVGuiInGameEquip>(director);
        panels.pages[kInventoryPage] = std::make_unique<CQVGuiInGameInventory>(director);
    }
    StepLoadBar(client, 0.6);

    if (kKeepInGamePanelsResident)
        panels.pages[kCharacterPage] = std::make_unique<CQVGuiInGameCharacter>(director);
    panels.statusSummary = std::make_unique<CQVGuiStatusSummary>(director);
    // The address points into the panel itself, so it holds only as long as this panel does.
    // RecreatePanelsForScreen leaves the status summary in place, which keeps it valid across a
    // screen change.
    SetStatusSummaryRecord(&panels.statusSummary->GetRecord());
    panels.hud = std::make_unique<CQVGuiMainInterface>(director);
    StepLoadBar(client, 0.8);

    if (kKeepInGamePanelsResident) {
        panels.pages[kMapPage] = std::make_unique<CQVGuiInGameMap>(director);
        panels.pages[kAbilitiesPage] = std::make_unique<CQVGuiInGameAbilities>(director);
        panels.pages[kJournalPage] = std::make_unique<CQVGuiInGameJournal>(director);
        panels.pages[kOptionsPage] = std::make_unique<CQVGuiInGameOptions>(director);
        panels.pages[kMessagesPage] = std::make_unique<CQVGuiInGameMessages>(director);
        panels.galaxyMap = std::make_unique<CQVGuiInGameGalaxyMap>(director);
    }
    StepLoadBar(client, 1.0);

    // A plain pointer to a panel owned by the set. It starts on the cinematic panel, and
    // SetComputerDialogMode moves it between that and the computer panel.
    panels.currentDialog = panels.dialogCinematic.get();
    m_gui = director;
    // Both this and the HUD panel pointer below refer to the one HUD without owning it, so whoever
    // replaces the HUD has to set both again. They are set after the last loading frame of this
    // call.
    m_mainInterface = panels.hud.get();
    m_hudPanel = panels.hud.get();
    m_pausePanel = panels.pause.get();
    m_panelsCreated = true;
    return 1;
}

void CQVGuiInGameDirector::CreateMessageBoxes(CQVGuiDirector* director)
{
    // The message and lost-controller boxes are the GUI director's, made at
    // their first use.
    if (director != nullptr) {
        director->GetMessageBox();
        director->GetControllerLossBox();
    }
    // The set and each box are tested separately, so another call fills only the gaps and keeps
    // the boxes already made.
    if (m_boxes == nullptr)
        m_boxes = {new CQVGuiInGameBoxes, &DeleteBoxes};
    if (m_boxes->skillInfoBox == nullptr)
        m_boxes->skillInfoBox = std::make_unique<CQVGuiSkillInfoBox>(director);
    if (m_boxes->tutorialBox == nullptr)
        m_boxes->tutorialBox = std::make_unique<CQVGuiTutorialBox>(director);
    if (m_boxes->fade == nullptr)
        m_boxes->fade = std::make_unique<CQVGuiFade>(director, m_fadeClock);
}

void CQVGuiInGameDirector::RefreshPanelFonts()
{
    if (m_panels == nullptr)
        return;
    if (m_panels->hud != nullptr)
        m_panels->hud->RefreshFonts(0);
    // Slots without a page are skipped. Of the large panels only the HUD and these pages are
    // refreshed here.
    for (const std::unique_ptr<CQVGuiPanel>& page : m_panels->pages) {
        if (page != nullptr)
            page->RefreshFonts(0);
    }
}

void CQVGuiInGameDirector::CancelModalBoxes()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    // The array order is the order of cancelling: message box, tutorial box, solo mode query,
    // container. The two that come from the director are references, so only the other two can be
    // null.
    CQVGuiPanel* const boxes[] = {
        &director->GetMessageBox(),
        m_boxes != nullptr ? m_boxes->tutorialBox.get() : nullptr,
        &director->GetSoloModeQuery(),
        m_panels != nullptr ? m_panels->container.get() : nullptr,
    };
    for (CQVGuiPanel* const box : boxes) {
        // Whether a box is on screen is asked at its own turn, so one that an earlier cancel took
        // down gets no event.
        if (box != nullptr && director->HasPanel(box) != 0)
            box->HandleInputEvent(GuiEvent::kCancel, true);
    }
}

void CQVGuiInGameDirector::ShowContainer(ObjectId container, std::int32_t hasItems)
{
    if (m_gui == nullptr || m_panels == nullptr || m_panels->container == nullptr)
        return;
    CQVGuiContainer& panel = *m_panels->container;
    // The view is given its container before the panel joins the GUI, so the panel is not put up
    // with the previous container's view.
    panel.ShowContainerView(container, hasItems);
    m_gui->AddPanel(&panel, CQVGuiDirector::kAddModal, true);
    if (CClientExoApp* const client = m_gui->AsGuiDirector()->GetClient()) {
        client->SetInputMode(kGuiInputModeForPanels, 0);
        // The pause is raised under the container's own reason, and CloseContainer lifts it under
        // that same reason.
        client->SetGamePaused(1, kContainerPauseReason, 0);
    }
}

void CQVGuiInGameDirector::CloseContainer()
{
    if (m_gui == nullptr || m_panels == nullptr || m_panels->container == nullptr)
        return;
    CQVGuiPanel* const panel = m_panels->container.get();
    if (m_gui->HasPanel(panel) != 0)
        m_gui->RemovePanel(panel);
    // With the cinematic dialogue panel still up, closing the container only takes its panel away:
    // the input mode and the container's pause are not touched here.
    if (m_panels->dialogCinematic != nullptr && m_gui->HasPanel(m_panels->dialogCinematic.get()) != 0)
        return;
    if (CClientExoApp* const client = m_gui->AsGuiDirector()->GetClient()) {
        client->SetInputMode(kGameInputModeForPanels, 0);
        client->SetGamePaused(0, kContainerPauseReason, 0);
    }
}

CQVGuiPanel* CQVGuiInGameDirector::GetContainerPanel() const
{
    return m_panels != nullptr ? m_panels->container.get() : nullptr;
}

CQVGuiPanel* CQVGuiInGameDirector::GetMenuPage(std::int32_t index) const
{
    // The range is checked on the signed value, before the cast: -1 would otherwise become a huge
    // index. A null result can also mean an empty slot.
    if (m_panels == nullptr || index < 0 || index >= kMenuPageCount)
        return nullptr;
    return m_panels->pages[static_cast<std::size_t>(index)].get();
}

namespace {

CClientExoApp* ClientOfGui()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

// The server area of the loaded module's area; null without one.
const CQVSArea* LoadedServerArea()
{
    // Each link is tested before the next is followed, so a missing director, client, module, area
    // or server object ends in null rather than a bad access.
    const CClientExoApp* const client = ClientOfGui();
    const CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    const CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    CGameObject* const serverObject = area != nullptr ? area->GetServerArea() : nullptr;
    return serverObject != nullptr ? serverObject->AsServerArea() : nullptr;
}

// The panel is in the GUI director and shown (its flag bit 2).
bool IsUpAndShown(const CClientGuiLink* gui, const CQVGuiPanel* panel)
{
    // Being in the director is not enough, since a panel can be there and hidden; both tests must
    // hold.
    return gui != nullptr && panel != nullptr && gui->HasPanel(panel) != 0 && panel->IsShown();
}

} // namespace

std::int32_t CQVGuiInGameDirector::IsEquipmentOrInventoryShown(std::int32_t equipmentOnly) const
{
    if (m_panels == nullptr || m_gui == nullptr)
        return 0;
    // This asks only whether the page is in the GUI, not whether its shown flag is set, unlike
    // IsUpAndShown.
    const auto onScreen = [this](std::int32_t page) {
        const CQVGuiPanel* const panel = GetMenuPage(page);
        return panel != nullptr && m_gui->HasPanel(panel) != 0;
    };
    // The conditional applies to the whole test, and the inventory counts only when equipmentOnly
    // is 0. With just the inventory up, an argument of 0 gives 1 and an argument of 1 gives 0.
    return onScreen(kEquipmentPage) || (equipmentOnly == 0 && onScreen(kInventoryPage)) ? 1 : 0;
}

std::int32_t CQVGuiInGameDirector::GetEquipmentPartySlot() const
{
    // This check also guards the cast below: a nonzero answer to an argument of 1 means the
    // equipment page exists and is in the GUI. -1 stands for no page on screen.
    if (IsEquipmentOrInventoryShown(1) == 0)
        return -1;
    const auto* const page = static_cast<const CQVGuiInGameEquip*>(GetMenuPage(kEquipmentPage));
    return page->GetPartySlot();
}

std::int32_t CQVGuiInGameDirector::IsModalPanelOpen() const
{
    const CClientExoApp* const client = ClientOfGui();
    // The client's flag is looked at before the panels, so a modal screen is reported even when no
    // panels have been made.
    if (client != nullptr && client->GetCore()->modalScreenOpen != 0)
        return 1;
    if (m_panels == nullptr)
        return 0;
    const CQVGuiPanel* const panels[] = {m_panels->galaxyMap.get(), m_panels->partySelection.get(),
                                         m_panels->store.get(), m_panels->menuBar.get()};
    for (const CQVGuiPanel* const panel : panels) {
        if (IsUpAndShown(m_gui, panel))
            return 1;
    }
    return 0;
}

std::int32_t CQVGuiInGameDirector::IsMinimapShown() const
{
    const CClientExoApp* const client = ClientOfGui();
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // Without options the minimap counts as off. Past this test the client cannot be null, because
    // the options came from it.
    if (options == nullptr || !options->IsGameFlagOn(CQVClientOptions::kMiniMapBit))
        return 0;
    if (const CQVCModule* const module = client->GetModule(); module != nullptr && module->GetMiniGame() != nullptr)
        return 0;
    // A missing main interface counts as shown: the option alone decides then, and only an
    // existing HUD with its border hidden turns the answer to 0.
    return m_mainInterface == nullptr || m_mainInterface->IsMinimapBorderVisible() ? 1 : 0;
}

void CQVGuiInGameDirector::UpdateStatusSummary()
{
    CQVGuiStatusSummary* const panel = m_panels != nullptr ? m_panels->statusSummary.get() : nullptr;
    if (panel == nullptr)
        return;
    // Counted on each call that finds the panel, whether the summary then goes up, becomes HUD
    // notices or shows nothing.
    ++m_statusSummariesShown;
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // All four conditions are needed for the panel; if one fails, control drops to the notices at
    // the end. Options that are not null also prove the client and director, which the block uses
    // without further tests.
    if ((panel->GetRecord().flags & CQVStatusSummary::kDisplayPending) != 0 && options != nullptr &&
        options->IsGameFlagOn(CQVClientOptions::kStatusSummaryBit) && panel->CanShow()) {
        // Read before the pause on the next line, so the panel remembers the state it found and
        // not the one made here.
        panel->SetWasPaused(m_pauseState != 0 || client->IsPlayerPaused());
        client->SetGamePaused(1, kStatusSummaryPauseReason, 0);
        // A second summary while the panel is still up must not add it twice.
        if (director->HasPanel(panel) == 0)
            director->AddPanel(panel, CQVGuiDirector::kAddModal, true);
        // The GUI takes the input as it stands: none of the GUI mode's entry
        // steps run.
        client->GetCore()->inputMode = CClientAppCore::kInputModeGui;
        return;
    }
    panel->RaiseHudNotices();
}

void CQVGuiInGameDirector::UpdateAreaTransition()
{
    CQVGuiInGameAreaTransition* const panel = m_panels != nullptr ? m_panels->areaTransition.get() : nullptr;
    if (panel == nullptr || m_gui == nullptr)
        return;
    const CQVSArea* const serverArea = LoadedServerArea();
    // The offer is withdrawn when no server area is loaded, when the interface is not in game
    // mode, or when there is no transition object.
    if (serverArea == nullptr || m_mode != kInterfaceGame || m_transitionObject == kInvalidObjectId) {
        HideAreaTransition();
        return;
    }
    constexpr float kSamePlace = 0.0001f;
    // Squared length is compared with squared tolerance, which saves a square root. A gap of
    // 0.00005 gives 2.5e-9, under the limit of 1e-8, and is the same place; a gap of 0.001 gives
    // 1e-6 and counts as moved.
    const Vector gap = panel->GetTransitionPosition() - m_transitionPosition;
    if (panel->GetTransitionObject() == m_transitionObject && DotProduct(gap, gap) <= kSamePlace * kSamePlace)
        return;
    // The panel takes a new target only while no transition is pending. During one it keeps its
    // old target, so the first update afterwards still sees the difference and shows the new
    // offer.
    if (serverArea->IsTransitionPending() == 0) {
        panel->SetTransitionObject(m_transitionObject, m_transitionPosition);
        ShowOverlay(panel);
    } else if (m_gui->HasPanel(panel) != 0) {
        m_gui->SendPanelToBack(panel);
    }
}

void CQVGuiInGameDirector::HideAreaTransition()
{
    CQVGuiInGameAreaTransition* const panel = m_panels != nullptr ? m_panels->areaTransition.get() : nullptr;
    if (panel == nullptr || m_gui == nullptr)
        return;
    const CQVSArea* const serverArea = LoadedServerArea();
    const bool onScreen = m_gui->HasPanel(panel) != 0;
    // A pending transition keeps both the panel and its target. Without a server area this test
    // fails, and the offer is cleared below.
    if (serverArea != nullptr && serverArea->IsTransitionPending() != 0) {
        // The transition is under way: the offer stays behind the others.
        if (onScreen)
            m_gui->SendPanelToBack(panel);
        return;
    }
    // Clearing the target matters even when the panel is off screen: UpdateAreaTransition compares
    // against it, and a stale one would make the same transition look unchanged and keep it from
    // being shown again.
    panel->SetTransitionObject(kInvalidObjectId, Vector{});
    if (onScreen)
        m_gui->RemovePanel(panel);
}

Vector CQVGuiInGameDirector::GetAreaTransitionPosition() const
{
    const CQVGuiInGameAreaTransition* const panel = m_panels != nullptr ? m_panels->areaTransition.get() : nullptr;
    return panel != nullptr ? panel->GetTransitionPosition() : Vector{};
}

// Takes the camera's position while the dialogue camera is active, and otherwise the player
// creature's. With no client, or no player in the second case, the result is the zero vector.
Vector CQVGuiInGameDirector::GetListenerPosition(std::int32_t ahead) const
{
    const CClientExoApp* const client = ClientOfGui();
    if (client == nullptr)
        return Vector{};
    const CQVCModule* const module = client->GetModule();
    const Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    if (IsDialogueCameraActive() && camera != nullptr) {
        Vector position = camera->GetPosition();
        if (ahead != 0) {
            // The camera looks down its negated third axis.
            const Vector view = -RotateVector(camera->GetOrientation(), Vector{0.0f, 0.0f, 1.0f});
            // With an unrotated camera the third axis is (0, 0, 1), so the view is (0, 0, -1) and
            // the point moves kListenerAhead along negative z.
            position = position + view.Normalized() * kListenerAhead;
        }
        return position;
    }
    const CQVCCreature* const player = client->GetPlayerCreature();
    // The ahead argument has no effect on this path; the player's own position is returned as it
    // is.
    return player != nullptr ? player->GetPosition() : Vector{};
}

// Like the other HUD calls below, this is dropped silently while there is no main interface;
// nothing is queued for later.
void CQVGuiInGameDirector::ShowHudMessage(std::uint32_t stringRef)
{
    if (m_mainInterface != nullptr)
        m_mainInterface->ShowHudMessage(stringRef);
}

void CQVGuiInGameDirector::AddHudFloatingText(ObjectId object, const CExoText& text, const Vector& colour,
                                              float seconds)
{
    if (m_mainInterface != nullptr)
        m_mainInterface->AddFloatyText(object, text, colour, seconds);
}

void CQVGuiInGameDirector::ShowHudNotification(std::int32_t kind)
{
    if (m_mainInterface != nullptr)
        m_mainInterface->ShowNotification(kind);
}

void CQVGuiInGameDirector::UpdateHudActions()
{
    if (m_mainInterface != nullptr)
        m_mainInterface->UpdateActionLists();
}

void CQVGuiInGameDirector::UpdateHudMinimap()
{
    if (m_mainInterface != nullptr)
        m_mainInterface->RefreshMinimap();
}

// Null means there is no HUD to ask, so callers have to test the result.
const CQVParty* CQVGuiInGameDirector::GetHudParty() const
{
    return m_mainInterface != nullptr ? m_mainInterface->GetParty() : nullptr;
}

void CQVGuiInGameDirector::PlacePausePanel(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                           std::int32_t& height)
{
    (void)height;
    // Without a HUD the caller's numbers stay as they were, and the height is not changed in
    // either case.
    if (m_mainInterface != nullptr)
        m_mainInterface->PlacePauseIndicator(x, y, width);
}

std::uint8_t CQVGuiInGameDirector::GetHudVerticalOffset() const
{
    return m_mainInterface != nullptr ? m_mainInterface->GetVerticalOffset() : 0;
}

void CQVGuiInGameDirector::RecreatePanelsForScreen()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    if (m_panels == nullptr || director == nullptr)
        return;
    CQVGuiInGamePanels& panels = *m_panels;
    // Each made again for the new size, back on screen where the old one
    // was (the old one leaves the GUI director as it goes).
    const bool hudShown = panels.hud != nullptr && director->HasPanel(panels.hud.get()) != 0;
    // The new HUD is built before the assignment destroys the old one, so the on-screen state has
    // to be read first. Until the two plain pointers are reset just below, they still refer to the
    // destroyed HUD.
    panels.hud = std::make_unique<CQVGuiMainInterface>(director);
    // The target is kept by the director, so the fresh HUD takes up the one the old HUD was to
    // show.
    panels.hud->SetTarget(m_hudTarget);
    m_mainInterface = panels.hud.get();
    m_hudPanel = panels.hud.get();
    if (hudShown)
        ShowOverlay(m_hudPanel);
    // Compared before the panel is replaced, while both pointers are still valid. If the computer
    // panel is current it stays so, as it is not remade here.
    const bool cinematicCurrent = panels.currentDialog == panels.dialogCinematic.get();
    const bool cinematicShown = panels.dialogCinematic != nullptr && director->HasPanel(panels.dialogCinematic.get());
    panels.dialogCinematic = std::make_unique<CQVGuiDialogCinematic>(director);
    if (cinematicCurrent)
        panels.currentDialog = panels.dialogCinematic.get();
    if (cinematicShown)
        director->AddPanel(panels.dialogCinematic.get(), 0, false);
    director->RemakeMessageBox();
    // These panels are kept and only moved to the middle of the new screen, so pointers to them
    // remain good.
    CQVGuiPanel* const centred[] = {panels.createItemMenu.get(),
                                    panels.createItemSubMenu.get(),
                                    panels.loadModuleDebugMenu.get(),
                                    panels.powersFeatsSkillsDebugMenu.get(),
                                    panels.container.get(),
                                    m_boxes != nullptr ? m_boxes->skillInfoBox.get() : nullptr,
                                    m_boxes != nullptr ? m_boxes->tutorialBox.get() : nullptr};
    for (CQVGuiPanel* const panel : centred) {
        if (panel != nullptr)
            panel->CenterOnScreen();
    }
}
