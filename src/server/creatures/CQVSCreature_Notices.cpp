// What a creature's actions show around it: the progress bar of a long
// action for the player that controls it and the sound-set cues nearby
// players hear.
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Compared squared and inclusive, so a listener exactly 30.0 away still hears the cue.
constexpr float kSoundCueRange = 30.0f;

} // namespace

// Sends nothing when no player controls the creature, so callers need not check who steers it.
void CQVSCreature::StartActionProgress(std::uint32_t ms, std::uint8_t kind)
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (core != nullptr && player != nullptr && core->GetMessageObject() != nullptr) {
        core->GetMessageObject()->SendActionProgress(player->GetPlayerId(), true, kind, ms);
    }
}

void CQVSCreature::StopActionProgress()
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (core != nullptr && player != nullptr && core->GetMessageObject() != nullptr) {
        // The stop goes out as the same message with its flag false; kind and time are 0 because
        // nothing is left to show.
        core->GetMessageObject()->SendActionProgress(player->GetPlayerId(), false, 0, 0);
    }
}

// Range and area are judged from the creature each player controls, so one player may hear a cue
// that another misses.
void CQVSCreature::PlaySoundCueNearby(std::uint8_t cue)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    // A creature in no area must leave here, or its invalid area id would equal that of a listener
    // also in no area.
    if (server == nullptr || core == nullptr || core->GetMessageObject() == nullptr ||
        GetAreaId() == kInvalidObjectId) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        const CQVSObject* const listener = server->FindServerObject(player->GetControlledObject());
        if (listener != nullptr && listener->GetAreaId() == GetAreaId() &&
            DistanceSquared(listener->GetPosition(), GetPosition()) <= kSoundCueRange * kSoundCueRange) {
            core->GetMessageObject()->SendVoiceChat(player->GetPlayerId(), GetId(), cue);
        }
    }
}
