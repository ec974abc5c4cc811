// What a creature tells the player that controls it.
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The general feedback message, and the slot that carries its number.
constexpr std::uint8_t kGeneralFeedback = 11;
constexpr std::int32_t kFeedbackIdSlot = 9;
// The feedback message that carries a record as the server made it.
constexpr std::uint8_t kForwardedFeedback = 7;

} // namespace

// Takes ownership of the record: it is freed on return, whether or not a player was found to send
// it to.
void CQVSCreature::NotifyFeedback(std::int32_t feedbackId, std::unique_ptr<CQVMessageData> data)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    if (messages == nullptr) {
        return;
    }
    // Stops at the first player controlling this creature, so one message goes out at most; with
    // no such player the feedback is dropped silently.
    for (const auto& player : core->GetPlayers()) {
        if (player->GetControlledObject() != GetId()) {
            continue;
        }
        // Callers with no details to add may pass null; the number still needs a record to travel
        // in.
        if (data == nullptr) {
            data = std::make_unique<CQVMessageData>();
        }
        // Overwrites integer slot 9, so callers must keep their own values out of it. A lapsed
        // invitation, for example, puts the inviter's id in object slot 0.
        data->SetInt(kFeedbackIdSlot, feedbackId);
        messages->SendFeedbackMessage(player->GetPlayerId(), kGeneralFeedback, data.get(), 0);
        return;
    }
}

// The record stays the caller's and goes out unchanged, with no feedback number added. Unlike in
// NotifyFeedback, a null record is refused with 0.
std::int32_t CQVSCreature::ForwardMessageToPlayer(const CQVMessageData* data)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (messages == nullptr || player == nullptr || data == nullptr) {
        return 0;
    }
    return messages->SendFeedbackMessage(player->GetPlayerId(), kForwardedFeedback, data, 0) ? 1 : 0;
}
