// The party leader's services: the leader down, the lead handed to another
// member or round the party with the new leader's selection voice, the
// leader's weapons, the fade of a party that is down, the hidden interface
// and the quick save.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/WinRuntime.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The leader's animations of readying its weapons: standing, played for
// a second and a half, or once while it moves.
constexpr std::int32_t kReadyWeaponsAnimation = 10158;
constexpr std::int32_t kReadyWeaponsAnimationMs = 1500;
constexpr std::int32_t kReadyWeaponsOnTheMoveAnimation = 10157;
// The fade of a party that is down.
constexpr float kPartyDownFadeSeconds = 0.5f;

const CQVSCreature* ServerCreatureOf(const CQVCCreature* creature)
{
    CGameObject* const server = creature != nullptr ? creature->GetServerObject() : nullptr;
    return server != nullptr ? server->AsServerCreature() : nullptr;
}

bool IsDownCreature(const CQVSCreature& creature)
{
    return creature.IsDead() != 0 || CQVSCreature::IsDownedPartyMember(&creature) != 0;
}

} // namespace

bool CClientAppCore::IsLeaderDown() const
{
    const CQVSCreature* const creature = ServerCreatureOf(GetCreatureById(party.GetMemberId(0)));
    return creature != nullptr && IsDownCreature(*creature);
}

std::uint8_t CClientAppCore::SelectionVoiceEntry(std::int32_t random)
{
    switch (random % 3) {
    case 1:
        return kSelectionVoiceFirst;
    case 2:
        return kSelectionVoiceSecond;
    default:
        return kSelectionVoiceThird;
    }
}

void CClientAppCore::PlaySelectionVoice()
{
    if (CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0))) {
        leader->PlaySoundSetEntry(SelectionVoiceEntry(Zel::rand()), false);
    }
}

void CClientAppCore::ChangePartyLeader(std::int32_t selector, std::int32_t voice)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || !server->HandFormationLeadership(party, selector)) {
        return;
    }
    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));
    if (leader != nullptr) {
        party.RestartFollowing(leader->GetPosition(), leader->GetOrientation());
        // The new leader drops what it attended to; a leader that is down
        // says nothing.
        if (CQVSCreature* const creature = leader->GetServerCreature()) {
            creature->SetAttentionTarget(kInvalidObjectId, 0);
            if (IsDownCreature(*creature)) {
                voice = 0;
            }
        }
        if (voice != 0) {
            PlaySelectionVoice();
        }
    }
    if (playerControl != nullptr) {
        playerControl->Reset();
    }
    leaderChanged = 1;
}

bool CClientAppCore::CycleLeader(std::int32_t mode, std::int32_t voice, std::int32_t count)
{
    (void)mode;
    if (GetServerExoApp() == nullptr || party.GetMemberCount() == 0) {
        return false;
    }
    if (count <= 0) {
        return true;
    }
    const ObjectId start = party.GetMemberId(0);
    std::int32_t counted = 0;
    for (std::int32_t tries = 0; tries < count * 3 && counted < count; ++tries) {
        ChangePartyLeader(CServerExoApp::kNextFormationMember, 0);
        if (!IsLeaderDown()) {
            ++counted;
        }
    }
    if (counted != count || party.GetMemberId(0) == start) {
        return false;
    }
    if (voice != 0) {
        PlaySelectionVoice();
    }
    return true;
}

void CClientAppCore::DrawLeaderWeapons()
{
    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));
    if (leader == nullptr) {
        return;
    }
    const CQVSCreature* const creature = ServerCreatureOf(leader);
    if (creature != nullptr && !IsDownCreature(*creature)) {
        leader->SetWeaponsPowered(1);
    }
    // Standing, the leader readies them over a second and a half; on the
    // move it plays the moving form once.
    if (playerControl == nullptr || playerControl->GetSpeed() == 0.0f) {
        leader->PlayAnimation(kReadyWeaponsAnimation, kReadyWeaponsAnimationMs, 0);
    } else {
        leader->PlayAnimation(kReadyWeaponsOnTheMoveAnimation, 0, 1);
    }
}

void CClientAppCore::ShowPartyDownPanel()
{
    if (inGameGuiDirector != nullptr)
        inGameGuiDirector->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 0.0f, kPartyDownFadeSeconds);
}

void CClientAppCore::SetInterfaceHidden(std::int32_t hidden)
{
    if (inGameGuiDirector == nullptr || guiDirector == nullptr)
        return;
    guiDirector->SetDrawOpacity(hidden != 0 ? 0.0f : options != nullptr ? options->guiOpacity : 1.0f);
    guiDirector->SetHudCombatMessageSuppressed(hidden != 0);
}

void CClientAppCore::QuickSave()
{
    SendSaveGameRequest(kQuickSaveNumber, CExoText(kQuickSaveName), CExoText(kQuickSaveName));
}
