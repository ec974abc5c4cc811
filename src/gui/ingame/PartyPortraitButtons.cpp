#include "gui/ingame/PartyPortraitButtons.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiButton.h"

std::int32_t ShowPartyPortraits(CClientExoApp* client, CQVGuiButton& first, CQVGuiButton& second)
{
    const CQVParty* const party = client != nullptr && client->GetCore() != nullptr ? &client->GetCore()->party : nullptr;
    const std::int32_t members = party != nullptr ? party->GetMemberCount() : 0;
    CQVGuiButton* const buttons[2] = {&first, &second};
    for (std::int32_t which = 0; which < 2; ++which) {
        const std::int32_t member = which + 1;
        CQVCCreature* const creature = members > member ? client->GetCreatureById(party->GetMemberId(member)) : nullptr;
        const CResName portrait = creature != nullptr ? creature->GetStats().GetPortraitResName(1) : CResName();
        buttons[which]->SetVisible(members > member);
        buttons[which]->GetBorder().GetStyle().SetFill(portrait, false);
        buttons[which]->GetHilightBorder().GetStyle().SetFill(portrait, false);
    }
    return members;
}
