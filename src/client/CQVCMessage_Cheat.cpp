// The debugging cheats (major 15) on the client: the console's heal and
// invulnerability sent to the server, and the server's answers: the blood
// impact a cheat's blow leaves on a creature, and the server's cheat
// switch.
#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "exobase/Quaternion.h"
#include "net/MessageMajor.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"

namespace {

constexpr std::uint8_t kMinorHeal = 2;
constexpr std::uint8_t kMinorInvulnerability = 4;
constexpr std::int32_t kHealSoundGroup = 21;

constexpr const char* kBloodModel = "VWP_L_Blood_nast";
constexpr const char* kBloodGobName = "blood";
constexpr const char* kRootNode = "root";
constexpr const char* kImpactAnimation = "impact";
constexpr std::uint8_t kPainSoundEntry = 10;
constexpr float kImpactRaise = 0.4f;
// Minus 90 degrees, in radians.
constexpr float kQuarterTurn = -1.5707964f;

} // namespace

// The sound is played here at once and does not wait for the server or depend on the send. Without
// a sound system the request still goes out.
bool CQVCMessage::SendCheatHeal()
{
    if (CExoSoundSystem* const sounds = GetSoundSystem()) {
        sounds->PlaySoundOneShot(CExoText("HEAL_PLAYER"), kHealSoundGroup);
    }
    return SendEmpty(MessageMajor::Cheat, kMinorHeal);
}

bool CQVCMessage::SendCheatInvulnerability()
{
    return SendEmpty(MessageMajor::Cheat, kMinorInvulnerability);
}

bool CQVCMessage::HandleCheat(std::uint8_t minor)
{
    switch (minor) {
    case kCheatSwitch: {
        // The switch changes only after the value is known to be present, since a missing one
        // would otherwise turn the cheats off.
        const bool enabled = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        m_app.SetCheatsEnabled(enabled ? 1 : 0);
        return true;
    }
    // The id and the flag are read and dropped; nothing on the client changes.
    case kCheatCreatureFlag:
        ReadUInt64();
        ReadBool();
        return !IsReadPastEnd();
    case kCheatBloodImpact:
        return ShowBloodImpact();
    default:
        return false;
    }
}

bool CQVCMessage::ShowBloodImpact()
{
    const ObjectId id = static_cast<ObjectId>(ReadUInt64());
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    if (creature == nullptr) {
        return true;
    }
    // The earlier model is taken off before the new one is made, so the creature is left without
    // one if the making fails.
    creature->SetImpactModel(nullptr);
    Gob* const model = CreateModelGob(kBloodModel, kBloodGobName, nullptr, nullptr);
    if (model == nullptr) {
        return false;
    }
    creature->SetImpactModel(model);
    creature->PlaySoundSetEntry(kPainSoundEntry, true);

    Vector rootPosition{};
    if (Part* const root = model->FindPart(kRootNode)) {
        // The turn is the left factor, so it acts on top of the orientation the root part already
        // has. Swapping the factors would turn the part about its own x axis instead.
        root->orientation = Quaternion::FromAxisAngle(Vector{1.0f, 0.0f, 0.0f}, kQuarterTurn) * root->orientation;
        rootPosition = root->position;
    }
    // The root part's own offset is kept, or zero without such a part. Root height 0.1 and
    // creature height 2.0 give 2.5 after the raise.
    Vector place = rootPosition + creature->GetPosition();
    place.z += kImpactRaise;
    model->SetPosition(place);
    // The model faces against the creature's heading.
    const Vector back = -creature->GetOrientation();
    model->SetOrientation(QuaternionFromEulerDegrees(HeadingDegreesOf(back), PitchDegreesOf(back), 0.0f));
    model->SetScene(creature->GetScene());
    model->PlayAnimation(kImpactAnimation, AnimOnce, 1.0f, 0.0f);
    return true;
}
