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
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int32_t kSoundSwitch = 1;
constexpr std::int32_t kLastNpcSlot = CQVGuiInGameEquip::kNpcSlots - 1;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

bool CQVGuiInGameEquip::IsNpcBrowse() const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVServerInfo* const info = server != nullptr ? server->GetServerOptions() : nullptr;
    return info != nullptr && (info->moduleFlags & CQVServerInfo::kModuleShowsPartyMembers) != 0;
}

CQVCCreature* CQVGuiInGameEquip::GetMemberCreature(std::int64_t member) const
{
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr)
        return nullptr;
    if (member == kMemberPlayer)
        return client->GetPlayerCreature();
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || member < 0 || member > kLastNpcSlot)
        return nullptr;
    const ObjectId id = server->GetPartyState().FetchNPCCreature(static_cast<std::int32_t>(member), 0, 1);
    if (id == kInvalidObjectId)
        return nullptr;
    return client->GetCreatureById(CClientExoApp::ServerToClientObjectId(id));
}

bool CQVGuiInGameEquip::IsCandidate(std::int64_t member) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || member < 0 || member > kLastNpcSlot || member == m_shownMember)
        return false;
    return server->GetPartyState().GetNPCAvailability(static_cast<std::int32_t>(member)) != 0 &&
           GetMemberCreature(member) != nullptr;
}

void CQVGuiInGameEquip::ShowMember(CQVGuiButton& button, std::int64_t member)
{
    button.SetUserValue(member);
    CQVCCreature* const creature = GetMemberCreature(member);
    const CResName portrait = creature != nullptr ? creature->GetStats().GetPortraitResName(1) : CResName();
    button.GetBorder().GetStyle().SetFill(portrait, false);
    button.GetHilightBorder().GetStyle().SetFill(portrait, false);
}

void CQVGuiInGameEquip::ShowLeader()
{
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr || client->GetCore() == nullptr)
        return;
    if (IsNpcBrowse())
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

void CQVGuiInGameEquip::RefreshSwitching(bool show)
{
    CClientExoApp* const client = ClientOf(*this);
    const std::int32_t members =
        client != nullptr && client->GetCore() != nullptr ? client->GetCore()->party.GetMemberCount() : 0;
    m_leaderGlyph.SetVisible(members > 1);
    if (!show) {
        for (CQVGuiButton* const button : {&m_change1, &m_change2, &m_charLeft, &m_charRight})
            button->SetVisible(false);
        return;
    }
    if (!IsNpcBrowse()) {
        ShowPartyPortraits(client, m_change1, m_change2);
        return;
    }
    std::int64_t start = m_change1.GetUserValue();
    if (start == kMemberNone)
        start = m_shownMember == kShownLeader ? 0 : m_shownMember + 1;
    // Slots from the start to the last, the player's creature while a
    // companion is shown, then the slots before the start.
    std::vector<std::int64_t> candidates;
    for (std::int64_t slot = start; slot <= kLastNpcSlot; ++slot) {
        if (IsCandidate(slot))
            candidates.push_back(slot);
    }
    if (m_shownMember != kShownLeader && GetMemberCreature(kMemberPlayer) != nullptr)
        candidates.push_back(kMemberPlayer);
    for (std::int64_t slot = 0; slot < start && slot <= kLastNpcSlot; ++slot) {
        if (IsCandidate(slot))
            candidates.push_back(slot);
    }
    m_change1.SetUserValue(kMemberNone);
    m_change2.SetUserValue(kMemberNone);
    if (!candidates.empty())
        ShowMember(m_change1, candidates[0]);
    if (candidates.size() > 1)
        ShowMember(m_change2, candidates[1]);
    m_change1.SetVisible(!candidates.empty());
    m_change2.SetVisible(candidates.size() > 1);
    CServerExoApp* const server = GetServerExoApp();
    const bool arrows = server != nullptr && server->GetPartyState().CountAvailableNPCs() > 2;
    m_charLeft.SetVisible(arrows);
    m_charRight.SetVisible(arrows);
}

void CQVGuiInGameEquip::AfterMemberSwitch()
{
    SetFocusedControl(&m_slotButtons[IndexOfSlot(m_currentSlot)], false);
    RebuildListForFocus();
    RefreshSwitching(true);
}

void CQVGuiInGameEquip::OnChangePressed(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    if (client == nullptr)
        return;
    if (!IsNpcBrowse()) {
        if (!client->CyclePartyLeader(0, 0, control == &m_change1 ? 1 : 2))
            return;
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kSoundSwitch);
        ShowLeader();
    } else {
        const std::int64_t member = control->GetUserValue();
        CQVCCreature* const creature = GetMemberCreature(member);
        if (creature == nullptr)
            return;
        if (!m_charRight.IsVisible())
            m_change1.SetUserValue(kMemberNone);
        else if (control == &m_change1)
            m_change1.SetUserValue(m_change2.GetUserValue());
        m_shownMember = member == kMemberPlayer ? kShownLeader : static_cast<std::uint8_t>(member);
        SetCreature(creature);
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
    if (IsNpcBrowse()) {
        const std::int64_t from = m_shownMember == kShownLeader ? 0 : m_shownMember + 1;
        m_shownMember = kShownLeader;
        for (std::int64_t slot = from; slot <= kLastNpcSlot; ++slot) {
            if (IsCandidate(slot)) {
                m_shownMember = static_cast<std::uint8_t>(slot);
                break;
            }
        }
        if (m_shownMember == kShownLeader)
            ShowLeader();
        else
            SetCreature(GetMemberCreature(m_shownMember));
    } else {
        client->CyclePartyLeader(0, 0, 1);
        ShowLeader();
    }
    AfterMemberSwitch();
}

void CQVGuiInGameEquip::OnArrowLeft(CQVGuiControl* control)
{
    const std::int64_t old = m_change1.GetUserValue();
    if (!control->GetLastPressed() || old == kMemberNone)
        return;
    ShowMember(m_change2, old);
    for (std::int64_t slot = old - 1; slot >= 0; --slot) {
        if (IsCandidate(slot)) {
            ShowMember(m_change1, slot);
            return;
        }
    }
    if (m_shownMember != kShownLeader && m_change2.GetUserValue() != kMemberPlayer) {
        ShowMember(m_change1, kMemberPlayer);
        return;
    }
    if (old > kLastNpcSlot - 1)
        return;
    for (std::int64_t slot = kLastNpcSlot; slot > old; --slot) {
        if (IsCandidate(slot)) {
            ShowMember(m_change1, slot);
            return;
        }
    }
}

void CQVGuiInGameEquip::OnArrowRight(CQVGuiControl* control)
{
    const std::int64_t old = m_change2.GetUserValue();
    if (!control->GetLastPressed() || old == kMemberNone)
        return;
    ShowMember(m_change1, old);
    if (old <= kLastNpcSlot - 1) {
        for (std::int64_t slot = old + 1; slot <= kLastNpcSlot; ++slot) {
            if (IsCandidate(slot)) {
                ShowMember(m_change2, slot);
                return;
            }
        }
    }
    if (m_shownMember != kShownLeader) {
        ShowMember(m_change2, kMemberPlayer);
        return;
    }
    for (std::int64_t slot = 0; slot < old; ++slot) {
        if (IsCandidate(slot)) {
            ShowMember(m_change2, slot);
            return;
        }
    }
}
