/*
 * Gives the client's creature its action menu entries, its stealth requests and its appearance.
 * Stealth is judged on the linked server creature, while the toggle goes out as a message or first
 * becomes a question about solo mode. Appearance values come from a rules table, with a fallback
 * for each camera value that is missing or out of range.
 */
#include "client/CQVCCreature.h"

#include <cmath>
#include <string>

#include "audio/CExoSoundSource.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "resources/CSoundSet.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"

CQVCCreature::CQVCCreature() : CQVCObject(kObjectTypeCreature) {}

// The client keeps the player's creature from its last look-up: it forgets
// the creature as it goes.
CQVCCreature::~CQVCCreature()
{
    CClientAppCore::ForgetCreatureEverywhere(this);
}

namespace {

// The menu's power kinds, and the squared distance of a menu on oneself.
constexpr std::int32_t kHostilePowers = 1;
constexpr std::int32_t kFriendlyPowers = 3;
// This is the square of 0.01, a tiny distance that is still not zero.
constexpr float kSelfSquaredDistance = 0.0001f;

} // namespace

void CQVCCreature::AppendPowerMenu(bool onSelf, float squaredDistance, std::int32_t currentPoints,
                                   std::uint32_t itemMask)
{
    // The caller's distance counts only for another target; on oneself the fixed one replaces it.
    if (onSelf) {
        m_stats.AppendPowerActions(m_actionMenu, kFriendlyPowers, currentPoints, 0, itemMask, kSelfSquaredDistance);
    } else {
        m_stats.AppendPowerActions(m_actionMenu, kHostilePowers, currentPoints, 0, itemMask, squaredDistance);
    }
}

namespace {

constexpr std::uint32_t kStealthSkill = 2;

} // namespace

bool CQVCCreature::CanUseStealthMode() const
{
    CGameObject* const server = GetServerObject();
    const CQVSCreature* const creature = server != nullptr ? server->AsServerCreature() : nullptr;
    // The null test must stay first, as the later tests use the creature. Without a linked server
    // creature the answer is no.
    return creature != nullptr && creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(creature) == 0 &&
           creature->GetStatistics().CanUseSkill(kStealthSkill);
}

void CQVCCreature::RequestStealthToggle(CClientExoApp& client)
{
    const CServerExoApp* const server = GetServerExoApp();
    CClientAppCore& core = *client.GetCore();
    // With solo mode off and three members in the party, the player is asked and no mode message
    // is sent from here. A lone member, or a party already in solo mode, goes straight to the
    // message.
    if (server != nullptr && server->GetPartyState().GetSoloMode() == 0 && core.party.GetMemberCount() > 1) {
        if (core.guiDirector != nullptr)
            core.guiDirector->ShowSoloModeQuery(0);
        return;
    }
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputMode(kStealthMode);
}

void CQVCCreature::SendInput(CQVCMessage& message, std::uint8_t action, std::uint8_t value, ObjectId object) const
{
    if (object != kInvalidObjectId)
        message.SendInputUseSkill(action, value, object);
}

bool CQVCCreature::LoadAppearance(std::uint16_t appearance)
{
    // Stored before the row is looked up, so the number stays even when the load fails; the camera
    // values then keep their earlier state.
    m_appearance = appearance;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    CExoText model;
    if (table == nullptr || !table->GetString(appearance, CExoText("ModelName"), model)) {
        const std::string warning = "Creature " + GetWarningName() + ": the appearance row " +
                                    std::to_string(appearance) + " names no model";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    float distance = kDefaultCameraDistance;
    // The finite test is needed beside the range: NaN compares false with both limits and would
    // otherwise pass as a distance.
    if (!table->GetFloat(appearance, CExoText("CameraDistance"), distance) || !std::isfinite(distance) ||
        distance <= 0.0f || distance > kMaxCameraDistance) {
        distance = kDefaultCameraDistance;
    }
    m_cameraDistance = distance;
    float height = 0.0f;
    float offset = 0.0f;
    if (!table->GetFloat(appearance, CExoText("HEIGHT"), height) || !std::isfinite(height) || height <= 0.0f ||
        height > kMaxCameraDistance) {
        height = kDefaultCameraHeight;
    }
    // An offset may be negative, so its size is what is limited. An accepted height of 1.7 with an
    // offset of -0.2 gives a camera height of 1.5.
    if (!table->GetFloat(appearance, CExoText("CameraHeightOffset"), offset) || !std::isfinite(offset) ||
        std::fabs(offset) > kMaxCameraDistance) {
        offset = 0.0f;
    }
    m_cameraHeight = height + offset;
    std::int32_t effect = kNoFreeLookEffect;
    m_freeLookEffect = table->GetInt(appearance, CExoText("FreeLookEffect"), effect) ? effect : kNoFreeLookEffect;
    return LoadModel(model, CQVCAnimBase::kPartModel, kBodyModelKind);
}

CExoText CQVCCreature::MakeCharacterFileName(const CExoText& folder) const
{
    return FreeCharacterFileName(m_stats.GetFirstName() + m_stats.GetLastName(), folder);
}

void CQVCCreature::ResizeStatusList(std::size_t length)
{
    if (m_statusList == nullptr) {
        m_statusList = std::make_unique<std::vector<StatusEntry>>();
    }
    m_statusList->resize(length);
    // Resizing to zero keeps the capacity, so the storage is asked to shrink as well. The vector
    // itself stays, and the pointer is not null after any call.
    if (length == 0) {
        m_statusList->shrink_to_fit();
    }
}
