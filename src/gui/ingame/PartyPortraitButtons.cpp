/*
 * Puts portraits on two buttons and, when the module's browse flag is set, tracks which companion
 * the page shows. Refresh builds a ring of candidates and gives the first two to the buttons,
 * whose user values then hold the members. BrowseTo and BrowseNext change the shown member but no
 * portrait, so a Refresh has to follow them, while the scroll methods update the portraits
 * themselves. The server gives availability and ids, the client the creatures.
 */
#include "gui/ingame/PartyPortraitButtons.h"

#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int64_t kLastNpcSlot = PartyMemberSwitcher::kNpcSlots - 1;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

std::int32_t ShowPartyPortraits(CClientExoApp* client, CQVGuiButton& first, CQVGuiButton& second)
{
    const CQVParty* const party = client != nullptr && client->GetCore() != nullptr ? &client->GetCore()->party : nullptr;
    const std::int32_t members = party != nullptr ? party->GetMemberCount() : 0;
    CQVGuiButton* const buttons[2] = {&first, &second};
    for (std::int32_t which = 0; which < 2; ++which) {
        const std::int32_t member = which + 1;
        // Member 0 is the leader, so the buttons start at member 1. A count above 0 means that the
        // client and party are not null here.
        CQVCCreature* const creature = members > member ? client->GetCreatureById(party->GetMemberId(member)) : nullptr;
        const CResName portrait = creature != nullptr ? creature->GetStats().GetPortraitResName(1) : CResName();
        buttons[which]->SetVisible(members > member);
        buttons[which]->GetBorder().GetStyle().SetFill(portrait, false);
        buttons[which]->GetHilightBorder().GetStyle().SetFill(portrait, false);
    }
    return members;
}

PartyMemberSwitcher::PartyMemberSwitcher(CQVGuiPanel& panel, CQVGuiButton& change1, CQVGuiButton& change2,
                                         CQVGuiButton& left, CQVGuiButton& right, IosFloatingButtonIcon& glyph)
    : m_panel(panel), m_change1(change1), m_change2(change2), m_left(left), m_right(right), m_glyph(glyph)
{
}

bool PartyMemberSwitcher::IsNpcBrowse() const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVServerInfo* const info = server != nullptr ? server->GetServerOptions() : nullptr;
    return info != nullptr && (info->moduleFlags & CQVServerInfo::kModuleShowsPartyMembers) != 0;
}

CQVCCreature* PartyMemberSwitcher::GetMemberCreature(std::int64_t member) const
{
    CClientExoApp* const client = ClientOf(m_panel);
    if (client == nullptr)
        return nullptr;
    // The player's value is -1, so it is tested before the range check that turns away negative
    // members, kMemberNone among them.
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

CQVCCreature* PartyMemberSwitcher::GetShownCreature() const
{
    CClientExoApp* const client = ClientOf(m_panel);
    if (client == nullptr || client->GetCore() == nullptr)
        return nullptr;
    if (!IsNpcBrowse())
        return client->GetCreatureById(client->GetCore()->party.GetMemberId(0));
    // The shown member marks the leader with 255, the buttons with -1; passed on as it is, 255
    // would fail the slot range check and give null.
    return GetMemberCreature(m_shown == kShownLeader ? kMemberPlayer : m_shown);
}

void PartyMemberSwitcher::Reset()
{
    m_shown = kShownLeader;
    // With the first button's member forgotten, the next Refresh starts at slot 0.
    m_change1.SetUserValue(kMemberNone);
    m_change2.SetUserValue(kMemberNone);
}

// A slot counts only when the party table has it available and its creature can be found. The
// shown slot is left out, so that no button offers the member already on the page.
bool PartyMemberSwitcher::IsCandidate(std::int64_t member) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || member < 0 || member > kLastNpcSlot || member == m_shown)
        return false;
    return server->GetPartyState().GetNPCAvailability(static_cast<std::int32_t>(member)) != 0 &&
           GetMemberCreature(member) != nullptr;
}

void PartyMemberSwitcher::ShowMember(CQVGuiButton& button, std::int64_t member)
{
    button.SetUserValue(member);
    CQVCCreature* const creature = GetMemberCreature(member);
    const CResName portrait = creature != nullptr ? creature->GetStats().GetPortraitResName(1) : CResName();
    button.GetBorder().GetStyle().SetFill(portrait, false);
    button.GetHilightBorder().GetStyle().SetFill(portrait, false);
}

void PartyMemberSwitcher::Refresh(bool show)
{
    CClientExoApp* const client = ClientOf(m_panel);
    const std::int32_t members =
        client != nullptr && client->GetCore() != nullptr ? client->GetCore()->party.GetMemberCount() : 0;
    m_glyph.SetVisible(members > 1);
    if (!show) {
        for (CQVGuiButton* const button : {&m_change1, &m_change2, &m_left, &m_right})
            button->SetVisible(false);
        return;
    }
    if (!IsNpcBrowse()) {
        ShowPartyPortraits(client, m_change1, m_change2);
        return;
    }
    // The first button's member is the scroll position kept between calls, so it is read before
    // both values are cleared below. With none kept, the list starts after the shown slot: with
    // slot 3 shown and 1, 3 and 5 available, start is 4 and the candidates are 5, the player and
    // 1, so the buttons show 5 and the player.
    std::int64_t start = m_change1.GetUserValue();
    if (start == kMemberNone)
        start = m_shown == kShownLeader ? 0 : m_shown + 1;
    // Slots from the start to the last, the player's creature while a
    // companion is shown, then the slots before the start.
    std::vector<std::int64_t> candidates;
    for (std::int64_t slot = start; slot <= kLastNpcSlot; ++slot) {
        if (IsCandidate(slot))
            candidates.push_back(slot);
    }
    if (m_shown != kShownLeader && GetMemberCreature(kMemberPlayer) != nullptr)
        candidates.push_back(kMemberPlayer);
    // With slot 8 shown, start can be 9, so this loop is bounded by the last slot as well.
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
    // With three available companions, each with its creature, there are three candidates whoever
    // is shown, one more than the buttons hold.
    const bool arrows = server != nullptr && server->GetPartyState().CountAvailableNPCs() > 2;
    m_left.SetVisible(arrows);
    m_right.SetVisible(arrows);
}

bool PartyMemberSwitcher::BrowseTo(const CQVGuiControl* pressed)
{
    // Read before the buttons' values change, since the pressed control may be the first button.
    const std::int64_t member = pressed->GetUserValue();
    if (GetMemberCreature(member) == nullptr)
        return false;
    // This picks where the next Refresh starts. Without arrows it starts after the new member;
    // with them, a press on the first button starts it from the second portrait, and a press on
    // the second keeps the first in place.
    if (!m_right.IsVisible())
        m_change1.SetUserValue(kMemberNone);
    else if (pressed == &m_change1)
        m_change1.SetUserValue(m_change2.GetUserValue());
    m_shown = member == kMemberPlayer ? kShownLeader : static_cast<std::uint8_t>(member);
    return true;
}

// The search does not wrap past the player: with slots 2 and 5 available and 2 shown, calls in a
// row give 5, then the leader, then 2.
void PartyMemberSwitcher::BrowseNext()
{
    const std::int64_t from = m_shown == kShownLeader ? 0 : m_shown + 1;
    m_shown = kShownLeader;
    for (std::int64_t slot = from; slot <= kLastNpcSlot; ++slot) {
        if (IsCandidate(slot)) {
            m_shown = static_cast<std::uint8_t>(slot);
            return;
        }
    }
}

// The first portrait moves to the second button, and the first looks for a predecessor: lower
// slots, then the player, then down from slot 8. With the leader shown, slots 1, 4 and 6 available
// and the buttons on 1 and 4, nothing lies below 1, so they become 6 and 1.
void PartyMemberSwitcher::ScrollLeft()
{
    const std::int64_t old = m_change1.GetUserValue();
    if (old == kMemberNone)
        return;
    ShowMember(m_change2, old);
    for (std::int64_t slot = old - 1; slot >= 0; --slot) {
        if (IsCandidate(slot)) {
            ShowMember(m_change1, slot);
            return;
        }
    }
    // The second button already holds the old first member, so this check keeps the player from
    // filling both buttons.
    if (m_shown != kShownLeader && m_change2.GetUserValue() != kMemberPlayer) {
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

// The mirror of ScrollLeft: higher slots, then the player, then up from slot 0. With slot 2 shown,
// 4 and 6 also available and the buttons on 4 and 6, they become 6 and the player, then the player
// and 4.
void PartyMemberSwitcher::ScrollRight()
{
    const std::int64_t old = m_change2.GetUserValue();
    if (old == kMemberNone)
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
    if (m_shown != kShownLeader) {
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
