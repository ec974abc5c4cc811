/*
 * Asks the player to confirm a change of solo mode, and keeps checking that the question still
 * makes sense. Setup picks the text from the query flag and the server's solo state;
 * HandleInputEvent toggles the mode on an accepting event and then closes the box. Draw tests
 * Applies each time and closes the box once it fails. Closing goes through the in-game director
 * where there is one.
 */
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

CQVCCreature* PlayerClientCreature(CClientExoApp* client)
{
    return client != nullptr ? client->GetPlayerCreature() : nullptr;
}

} // namespace

bool CQVGuiInGameSoloModeQuery::Applies(CClientExoApp* client)
{
    CServerExoApp* server = GetServerExoApp();
    if (client == nullptr || server == nullptr || client->IsLoadingModule())
        return false;
    // A missing in-game director does not rule the query out; only one that is blocking or has a
    // conversation pending does.
    if (const CQVGuiInGameDirector* inGame = client->GetInGameGuiDirector()) {
        if (inGame->IsBlocking() || inGame->IsConversationPending())
            return false;
    }
    // The client's id for the player's creature is converted first, because the lookup is in the
    // server's objects.
    const CQVSCreature* creature = server->FindCreature(ClientToServerObjectId(client->GetPlayerCreatureId()));
    // The null test must stay first, as the later tests use the creature.
    if (creature == nullptr || creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0)
        return false;
    const CQVSArea* area = server->FindArea(creature->GetAreaId());
    return area != nullptr && area->GetNoPartyFlag() == 0 && area->IsTransitionPending() == 0;
}

void CQVGuiInGameSoloModeQuery::Setup(std::int32_t queryFlag)
{
    m_queryFlag = queryFlag;
    std::uint32_t message = kCannotFollowStrRef;
    // Any flag other than 1 is handled like 0, and its text depends on the solo state at this
    // moment. A later change of the mode does not alter the message until Setup runs again.
    if (queryFlag != 1) {
        const CServerExoApp* server = GetServerExoApp();
        // Without a server the mode counts as off, which selects the go-alone text.
        const bool solo = server != nullptr && server->GetPartyState().GetSoloMode() != 0;
        const CQVCCreature* creature = PlayerClientCreature(m_director != nullptr ? m_director->GetClient() : nullptr);
        if (!solo)
            message = kGoAloneStrRef;
        else if (creature != nullptr && creature->GetStateFlag(CQVCCreature::kStateFlagA))
            message = kCallBackFlaggedStrRef;
        else
            message = kCallBackStrRef;
    }
    SetMessageStrRef(message);
}

void CQVGuiInGameSoloModeQuery::HandleInputEvent(std::int32_t event, bool pressed)
{
    CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVGuiInGameDirector* inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    // Only presses are answered here; releases and other events go on to the message box.
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kSecondAccept:
        case GuiEvent::kMessageOk:
            if (client != nullptr) {
                // The toggle comes before the creature's input is sent, so that input goes out
                // with the mode already switched.
                client->ToggleSoloMode();
                CQVCCreature* creature = PlayerClientCreature(client);
                if (m_queryFlag == 1 && creature != nullptr && client->GetMessage() != nullptr)
                    creature->SendInput(*client->GetMessage(), kSoloInputAction, 0, creature->GetId());
            }
            // Accepting closes the box too, so it shares the cancelling events' path; cancelling
            // closes without toggling.
            [[fallthrough]];
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
        case GuiEvent::kMessageCancel:
            if (inGame != nullptr)
                inGame->CloseSoloModeQuery();
            // The message box's own handler is skipped for these events, which leaves the closing
            // to the director.
            return;
        default:
            break;
        }
    }
    CQVGuiMessageBox::HandleInputEvent(event, pressed);
}

void CQVGuiInGameSoloModeQuery::Draw(float timeStep)
{
    CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // Conditions can change while the box is up, for example when the creature goes down, so they
    // are tested again on each draw.
    if (!Applies(client)) {
        // Closed as the director closes it, so that the pause and the input
        // mode it took come back.
        CQVGuiInGameDirector* inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
        if (inGame != nullptr)
            inGame->CloseSoloModeQuery();
        else
            RemoveLater();
    }
    // This still runs in the frame that closed the box, so closing must leave the object alive
    // until Draw returns.
    CQVGuiMessageBox::Draw(timeStep);
}
