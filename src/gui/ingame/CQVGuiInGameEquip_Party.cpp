// The equipment page's party-member switching: two portrait buttons show
// other members. Normally a press makes that member the party leader and
// the page shows the leader; in the modules that let the player look at any
// companion (the server's NPC-browse flag) a press only shows that member,
// and two arrows scroll the portraits through the available companions.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/PartyPortraitButtons.h"

namespace {

constexpr std::int32_t kSoundSwitch = 1;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

void CQVGuiInGameEquip::ShowLeader()
{
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr || client->GetCore() == nullptr)
        return;
    if (m_switcher.IsNpcBrowse())
        SetCreature(client->GetPlayerCreature());
    else
        SetCreature(client->GetCreatureById(client->GetCore()->party.GetMemberId(0)));
}

void CQVGuiInGameEquip::SetCreature(CQVCCreature* creature)
{
    if (creature != m_creature) {
        m_creature = creature;
        if (creature != nullptr) {
            for (std::size_t index = 0; index < kSlotCount; ++index)
                SetSlotIcon(index, EmptySlotIcon(index), 1.0f);
        } else {
            m_portrait.GetBorder().GetStyle().SetFill(CResName(), false);
        }
    }
    if (creature != nullptr)
        m_portrait.GetBorder().GetStyle().SetFill(creature->GetStats().GetPortraitResName(1), false);
}

void CQVGuiInGameEquip::AfterMemberSwitch()
{
    SetFocusedControl(&m_slotButtons[IndexOfSlot(m_currentSlot)], false);
    RebuildListForFocus();
    m_switcher.Refresh(true);
}

void CQVGuiInGameEquip::OnChangePressed(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr)
        return;
    if (!m_switcher.IsNpcBrowse()) {
        if (!client->CyclePartyLeader(0, 0, control == &m_change1 ? 1 : 2))
            return;
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kSoundSwitch);
        ShowLeader();
    } else {
        if (!m_switcher.BrowseTo(control))
            return;
        SetCreature(m_switcher.GetShownCreature());
    }
    AfterMemberSwitch();
}

void CQVGuiInGameEquip::SwitchToNextMember()
{
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr)
        return;
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundSwitch);
    if (m_switcher.IsNpcBrowse()) {
        m_switcher.BrowseNext();
        SetCreature(m_switcher.GetShownCreature());
    } else {
        client->CyclePartyLeader(0, 0, 1);
        ShowLeader();
    }
    AfterMemberSwitch();
}

void CQVGuiInGameEquip::OnArrowLeft(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollLeft();
}

void CQVGuiInGameEquip::OnArrowRight(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollRight();
}
