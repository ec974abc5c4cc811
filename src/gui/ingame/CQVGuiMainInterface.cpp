/*
 * Handles the display's pop-ups, pointer hits and access to its action lists, and takes back
 * queued actions. The target's box is a member with its own controls, so hit tests and target
 * lists are passed on to it, while the display's own columns are kept here. Requests that need the
 * client or its party reach them through the GUI director and give null or do nothing without
 * them.
 */
#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGamepadMenuIos.h"
#include "gui/ingame/CQVGuiActionMenuIos.h"
#include "gui/ingame/CQVGuiHelpPanel.h"
#include "render/gui/CVorGUIImage.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Gives null when the creature is null or has no server object, so callers need a single test.
CQVSCreature* ServerCreatureOf(const CQVCCreature* creature)
{
    CGameObject* const server = creature != nullptr ? creature->GetServerObject() : nullptr;
    return server != nullptr ? server->AsServerCreature() : nullptr;
}

} // namespace

CQVGuiMainInterface::~CQVGuiMainInterface()
{
    // The menu leaves the director before the display goes.
    m_actionMenu = nullptr;
    // IsPopupOpen skips null pointers, so clearing these first keeps it from asking about panels
    // that are being destroyed.
    m_helpPanel = nullptr;
    m_gamepadMenu = nullptr;
    // The panels are destroyed here in the body, while the display's other members still exist.
    m_actionMenuPanel.reset();
    m_gamepadMenuPanel.reset();
    m_helpPanelPanel.reset();
}

void CQVGuiMainInterface::OpenGamepadMenu()
{
    // A running map countdown means the map page is about to open, so the menu stays away. The
    // HasPanel test keeps a repeated press from adding the same panel twice.
    if (MapPageCountdown != 0 || m_gamepadMenuPanel == nullptr || m_director == nullptr ||
        m_director->HasPanel(m_gamepadMenuPanel.get()) != 0)
        return;
    m_gamepadMenuPanel->SetOpenSound(1);
    m_director->AddPanel(m_gamepadMenuPanel.get(), CQVGuiDirector::kAddModal, true);
    m_gamepadMenuPanel->Open();
}

CQVGuiControl* CQVGuiMainInterface::HitTest(std::int32_t x, std::int32_t y)
{
    const CQVGuiExtent panel = GetScreenRect();
    // The box works in coordinates relative to the panel: with the panel at (100, 50), a pointer
    // at (130, 70) is tested as (30, 20). The base class below gets the unshifted point.
    if (CQVGuiControl* const hit = m_targetInfo.HitTest(x - panel.left, y - panel.top))
        return hit;
    return CQVGuiPanel::HitTest(x, y);
}

std::int32_t CQVGuiMainInterface::ClassifyTargetControl(const CQVGuiControl* control) const
{
    if (m_targetInfo.HoldsNameControl(control))
        return kTargetNameControl;
    if (m_targetInfo.HoldsColumnControl(control))
        return kTargetColumnControl;
    return kNotTargetControl;
}

const std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetTargetActions(std::size_t column) const
{
    // The list is static because a reference to it is returned; a local one would be gone by then.
    static const std::vector<CQVCActionMenuEntry> none;
    return column < kTargetColumns ? m_targetInfo.GetActions(column) : none;
}

const CQVParty* CQVGuiMainInterface::GetParty() const
{
    // The party belongs to the client's core, so the pointer is borrowed and must not be deleted.
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    return client != nullptr ? &client->GetCore()->party : nullptr;
}

bool CQVGuiMainInterface::IsPopupOpen() const
{
    for (const CQVGuiPanel* const popup : {m_helpPanel, m_gamepadMenu, m_actionMenu}) {
        if (popup != nullptr && m_director != nullptr && m_director->HasPanel(popup) != 0)
            return true;
    }
    return false;
}

std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetOwnActions(std::size_t column)
{
    // A writable list has to be returned for any column, so a number past the end is clamped: 9
    // gives column 5. Callers that must tell a bad column apart have to check it themselves.
    return m_ownActions[std::min(column, kOwnColumns - 1)];
}

std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetTargetActionList(std::size_t column)
{
    // Clamped in the same way, so 3 gives column 2, whereas GetTargetActions gives an empty list
    // for 3.
    return m_targetInfo.GetActions(std::min(column, kTargetColumns - 1));
}

std::uint32_t CQVGuiMainInterface::GetRememberedAction(std::size_t column) const
{
    return column < kOwnColumns ? m_rememberedActions[column] : kNoRememberedAction;
}

std::uint32_t CQVGuiMainInterface::GetRememberedTargetAction(std::size_t column) const
{
    // Choices are remembered per kind of target. A negative kind has none, and is caught before
    // the cast would turn it into a huge index.
    const std::int8_t kind = m_targetInfo.TargetKind;
    return kind >= 0 ? m_targetInfo.GetRememberedAction(static_cast<std::size_t>(kind), column) : kNoRememberedAction;
}

void CQVGuiMainInterface::RemoveLastQueuedAction()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // When the tutorial does appear, this request removes nothing; the player has to ask again.
    if (client == nullptr || client->ShowTutorialPopup(kQueueTutorial))
        return;
    CQVSCreature* const server = ServerCreatureOf(client->GetCreatureById(client->GetCore()->party.GetMemberId(0)));
    // A result of 0 means the round had no action to remove, and only then is the creature's whole
    // queue cleared. With two actions in the round, one call takes the last and leaves the queue
    // alone.
    if (server != nullptr && server->GetCombatRound().RemoveLastRoundAction() == 0)
        server->ClearActionQueue(1);
}
