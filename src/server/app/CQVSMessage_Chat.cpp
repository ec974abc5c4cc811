#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

// Who receives a line of the type, and how far around the speaker the
// listening objects hear it.
struct ChatReach {
    std::uint8_t type;
    // Squared distance of the players reached in the speaker's area; 0
    // reaches every player, below 0 none.
    float playerRangeSquared;
    float hearingRange;
};

constexpr ChatReach kChatReaches[] = {
    {CQVSMessage::kChatTalk, CQVSMessage::kTalkRangeSquared, 1000.0f},
    {CQVSMessage::kChatShout, 0.0f, 250.0f},
    {CQVSMessage::kChatWhisper, 9.0f, 3.0f},
    {CQVSMessage::kChatHeardNearby, -1.0f, 35.0f},
    {CQVSMessage::kChatHeardFar, -1.0f, 1000.0f},
};

} // namespace

bool CQVSMessage::SendChatMessageByType(std::uint8_t type, ObjectId speakerId, const CExoText& text, std::int32_t,
                                        const CExoText&)
{
    const ChatReach* reach = nullptr;
    for (const ChatReach& row : kChatReaches) {
        reach = row.type == type ? &row : reach;
    }
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    CQVSObject* const speaker = server != nullptr ? server->FindServerObject(speakerId) : nullptr;
    if (reach == nullptr || core == nullptr || speaker == nullptr) {
        return false;
    }
    bool sent = true;
    if (reach->playerRangeSquared >= 0.0f) {
        for (const auto& player : core->GetPlayers()) {
            const CQVSObject* const hearer = server->FindServerObject(player->GetControlledObject());
            const bool inReach =
                reach->playerRangeSquared == 0.0f ||
                (hearer != nullptr && hearer->GetAreaId() == speaker->GetAreaId() &&
                 DistanceSquared(hearer->GetPosition(), speaker->GetPosition()) <= reach->playerRangeSquared);
            if (!inReach) {
                continue;
            }
            const std::uint32_t id = player->GetPlayerId();
            BeginWrite(64, static_cast<std::int32_t>(id), 0);
            WriteObjectId(speakerId);
            WriteText(text, 32);
            if (type == kChatShout) {
                WriteVector(speaker->GetPosition());
                WriteText(speaker->GetFirstNameText(), 32);
                WriteText(speaker->GetLastNameText(), 32);
            }
            sent = Send(id, kMajorChat, type) && sent;
        }
    }
    speaker->HearSpokenText(text, type == kChatWhisper ? 1 : 0, reach->hearingRange);
    return sent;
}
