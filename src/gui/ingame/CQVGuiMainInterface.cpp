#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The GUI sounds of a refusal, a column that runs and a choice moving on.
constexpr std::int32_t kRefusedSound = 2;
constexpr std::int32_t kActionSound = 6;
constexpr std::int32_t kCycleSound = 7;
// The texts of refusal reasons 1-6.
constexpr std::uint32_t kRefusalStrRefs[] = {38613, 38614, 38615, 42422, 42498, 47936};

CQVSCreature* ServerCreatureOf(const CQVCCreature* creature)
{
    CGameObject* const server = creature != nullptr ? creature->GetServerObject() : nullptr;
    return server != nullptr ? server->AsServerCreature() : nullptr;
}

// The entry the column shows: the remembered action, else the first.
CQVCActionMenuEntry* ShownEntry(std::vector<CQVCActionMenuEntry>& list, std::uint32_t remembered)
{
    if (list.empty())
        return nullptr;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [remembered](const CQVCActionMenuEntry& entry) { return entry.actionId == remembered; });
    return found != list.end() ? &*found : &list.front();
}

} // namespace

CQVGuiMainInterface::CQVGuiMainInterface(CQVGuiDirector* director) : CQVGuiPanel(director) {}

CQVGuiMainInterface::~CQVGuiMainInterface() = default;

std::int32_t CQVGuiMainInterface::ClassifyTargetControl(const CQVGuiControl* control) const
{
    if (control == nullptr)
        return kNotTargetControl;
    if (std::find(m_targetNameControls.begin(), m_targetNameControls.end(), control) != m_targetNameControls.end())
        return kTargetNameControl;
    if (std::find(m_targetColumnControls.begin(), m_targetColumnControls.end(), control) !=
        m_targetColumnControls.end())
        return kTargetColumnControl;
    return kNotTargetControl;
}

const std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetTargetActions(std::size_t column) const
{
    static const std::vector<CQVCActionMenuEntry> none;
    return column < kTargetColumns ? m_targetActions[column] : none;
}

void CQVGuiMainInterface::UpdateActionLists()
{
    // The lists are rebuilt with the columns they fill; until the display
    // binds its columns there is nothing to fill.
    for (std::vector<CQVCActionMenuEntry>& list : m_targetActions) {
        for (CQVCActionMenuEntry& entry : list)
            entry.Clear();
        list.clear();
    }
}

void CQVGuiMainInterface::SetTarget(ObjectId id)
{
    if (id != m_selectedTarget)
        m_selectedTarget = id;
}

void CQVGuiMainInterface::ShowNotification(std::int32_t type)
{
    if (type < 0 || type >= kNotificationTypes)
        return;
    // Plot and stealth experience hide each other's notice, as do the dark
    // and light shifts.
    const auto pairedWith = [](std::int32_t t) { return t == 2 ? 3 : t == 3 ? 2 : t == 4 ? 5 : t == 5 ? 4 : -1; };
    if (const std::int32_t other = pairedWith(type); other >= 0)
        m_shownNotifications = static_cast<std::uint16_t>(m_shownNotifications & ~(1u << other));
    m_shownNotifications = static_cast<std::uint16_t>(m_shownNotifications | (1u << type));
}

void CQVGuiMainInterface::AddFloatyText(ObjectId object, const CExoText& text, const Vector& colour, float seconds)
{
    if (text.IsEmpty() || !std::isfinite(seconds) || seconds <= 0.0f)
        return;
    m_floatingTexts.push_back({object, text, colour, seconds});
}

void CQVGuiMainInterface::PlacePauseIndicator(std::int32_t& x, std::int32_t& y, std::int32_t width) const
{
    constexpr std::int32_t kInset = 3;
    constexpr std::int32_t kReferenceWidth = 1024;
    const std::int32_t screen = m_director != nullptr ? m_director->GetScreenWidth() : kReferenceWidth;
    y = kInset;
    x = screen > kReferenceWidth ? kReferenceWidth - kInset - width : screen - width - kInset;
}

const CQVParty* CQVGuiMainInterface::GetParty() const
{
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
    return m_ownActions[std::min(column, kOwnColumns - 1)];
}

std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetTargetActionList(std::size_t column)
{
    return m_targetActions[std::min(column, kTargetColumns - 1)];
}

std::uint32_t CQVGuiMainInterface::GetRememberedAction(std::size_t column) const
{
    return column < kOwnColumns ? m_rememberedActions[column] : kNoRememberedAction;
}

std::uint32_t CQVGuiMainInterface::GetRememberedTargetAction(std::size_t column) const
{
    return column < kTargetColumns ? m_rememberedTargetActions[column] : kNoRememberedAction;
}

void CQVGuiMainInterface::ExecuteColumnAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kOwnColumns)
        return;
    m_currentColumn = column;
    ExecuteAction(m_ownActions[static_cast<std::size_t>(column)], m_rememberedActions[static_cast<std::size_t>(column)]);
}

void CQVGuiMainInterface::ExecuteTargetColumnAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kTargetColumns)
        return;
    ExecuteAction(m_targetActions[static_cast<std::size_t>(column)],
                  m_rememberedTargetActions[static_cast<std::size_t>(column)]);
}

void CQVGuiMainInterface::ExecuteAction(std::vector<CQVCActionMenuEntry>& list, std::uint32_t remembered)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCActionMenuEntry* const shown = ShownEntry(list, remembered);
    if (client == nullptr || shown == nullptr)
        return;
    CClientAppCore& core = *client->GetCore();
    CQVCCreature* const leader = client->GetCreatureById(core.party.GetMemberId(0));
    CGameObject* const object = client->GetGameObject(shown->target);
    CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
    if (leader == nullptr || target == nullptr)
        return;
    const CQVCActionMenuEntry entry = *shown;
    if ((entry.flags & CQVCActionMenuEntry::kUsable) == 0 || entry.callback == nullptr) {
        const std::uint32_t reason = entry.GetReason();
        if (reason >= 1 && reason <= std::size(kRefusalStrRefs))
            m_refusalStrRef = kRefusalStrRefs[reason - 1];
        if (reason != 0)
            m_refusalSeconds = kRefusalSeconds;
        m_director->PlayGuiSound(kRefusedSound);
        return;
    }
    CQVSCreature* const server = ServerCreatureOf(leader);
    const bool inCombat = leader->GetCombatMode() != 0;
    if (!inCombat) {
        leader->ClearServerCombatQueue();
        m_director->PlayGuiSound(kActionSound);
    }
    (target->*entry.callback)(*client, entry.actionId, leader);
    if (!inCombat && server != nullptr)
        server->ClearActionQueue(0);
}

void CQVGuiMainInterface::CycleColumnAction(std::int32_t column)
{
    if (column >= 0 && static_cast<std::size_t>(column) < kCycledOwnColumns)
        CycleAction(m_ownActions[static_cast<std::size_t>(column)], m_rememberedActions[static_cast<std::size_t>(column)]);
}

void CQVGuiMainInterface::CycleTargetColumnAction(std::int32_t column)
{
    if (column >= 0 && static_cast<std::size_t>(column) < kTargetColumns)
        CycleAction(m_targetActions[static_cast<std::size_t>(column)],
                    m_rememberedTargetActions[static_cast<std::size_t>(column)]);
}

void CQVGuiMainInterface::CycleAction(std::vector<CQVCActionMenuEntry>& list, std::uint32_t& remembered)
{
    if (list.size() < 2)
        return;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [remembered](const CQVCActionMenuEntry& entry) { return entry.actionId == remembered; });
    const std::size_t next = found == list.end() ? 1 : (static_cast<std::size_t>(found - list.begin()) + 1) % list.size();
    remembered = list[next].actionId;
    if (m_director != nullptr)
        m_director->PlayGuiSound(kCycleSound);
}

void CQVGuiMainInterface::RemoveLastQueuedAction()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr || client->ShowTutorialPopup(kQueueTutorial))
        return;
    CQVSCreature* const server = ServerCreatureOf(client->GetCreatureById(client->GetCore()->party.GetMemberId(0)));
    if (server != nullptr && server->GetCombatRound().RemoveLastRoundAction() == 0)
        server->ClearActionQueue(1);
}
