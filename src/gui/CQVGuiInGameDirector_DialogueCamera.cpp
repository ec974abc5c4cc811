// The in-game director's dialogue camera and the participants of a line: the
// area's static cameras, the shot of each line for its camera angle, the
// participants turned towards each other, their dialogue animations and
// the camera model's animation names.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVBehaviorCameraDialog.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "game/CQVParty.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "render/scene/Camera.h"
#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr float kMaxFieldOfView = 180.0f;
// How close a participant must be for its head to turn to its partner.
constexpr float kHeadTurnDistance = 10.0f;
// The video effects that leave the screen as it is.
constexpr std::int32_t kNoVideoEffect = -1;
constexpr std::int32_t kKeepVideoEffect = -2;
// The camera model's animation groups: 128 numbers each from 1000.
constexpr std::int32_t kFirstCameraAnimation = 1000;
constexpr std::int32_t kLastCameraAnimation = 1727;
// The groups start 200 apart but use only 128 numbers: 1000 to 1127, 1200 to 1327, 1400 to 1527
// and 1600 to 1727. The numbers between them name no shot.
constexpr std::int32_t kCameraAnimationGroup = 200;
constexpr std::int32_t kCameraAnimationsPerGroup = 128;
// The 29th shot of each group is the 39th's.
constexpr std::int32_t kSharedShot = 29;
constexpr std::int32_t kSharingShot = 39;
constexpr float kCloseUpEpsilon = 0.001f;

// Not-a-number and both infinities give the fallback.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

bool Listed(const std::vector<ObjectId>& list, ObjectId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An id is held once at most, however often it is added, and removing one that is not listed does
// nothing.
void SetListed(std::vector<ObjectId>& list, ObjectId id, bool listed)
{
    const auto found = std::find(list.begin(), list.end(), id);
    if (listed && found == list.end())
        list.push_back(id);
    else if (!listed && found != list.end())
        list.erase(found);
}

// The row's number in its table: dialogue animations from 10000.
bool IsDialogueRow(std::int32_t number)
{
    return number >= CQVGuiInGameDirector::kDialogAnimationBase;
}

// An object without an animation driver has no such mode and is passed over.
void SetConversationMode(CQVCObject& object, bool on)
{
    if (CQVCAnimBase* const driver = object.GetAnimationDriver())
        driver->SetConversationMode(on);
}

} // namespace

// A count above the limit is refused as a whole and the old one stays, while a negative one
// becomes zero. It has to be set before the cameras, since SetStaticCamera ignores indices at or
// past it.
std::int32_t CQVGuiInGameDirector::SetStaticCameraCount(std::int32_t count)
{
    if (count > kMaxStaticCameras)
        return 0;
    m_staticCameraCount = std::max(count, 0);
    return 1;
}

// A camera with broken numbers is repaired and not rejected, so its id can still be found. One bad
// component is enough to replace the whole position or orientation.
void CQVGuiInGameDirector::SetStaticCamera(std::int32_t index, const StaticCamera& camera)
{
    if (index < 0 || index >= m_staticCameraCount)
        return;
    StaticCamera kept = camera;
    kept.position = camera.position.IsFinite() ? camera.position : Vector{0.0f, 0.0f, 0.0f};
    const Quaternion& turn = camera.orientation;
    if (!std::isfinite(turn.w) || !std::isfinite(turn.x) || !std::isfinite(turn.y) || !std::isfinite(turn.z))
        kept.orientation = Quaternion{};
    kept.pitch = FiniteOr(camera.pitch, 0.0f);
    kept.height = FiniteOr(camera.height, 0.0f);
    kept.micRange = FiniteOr(camera.micRange, 0.0f);
    // The range is tested in the positive and then negated, because not-a-number fails each
    // comparison and so gets the default too. Zero and 180 themselves are outside the range.
    if (!(camera.fieldOfView > 0.0f && camera.fieldOfView < kMaxFieldOfView))
        kept.fieldOfView = StaticCamera::kDefaultFieldOfView;
    m_staticCameras[static_cast<std::size_t>(index)] = kept;
}

// If two cameras share an id, the one with the lower index wins. The pointer leads into
// m_staticCameras, so its contents change when that slot is set again.
const StaticCamera* CQVGuiInGameDirector::FindStaticCamera(std::int32_t id) const
{
    for (std::int32_t index = 0; index < m_staticCameraCount; ++index) {
        if (m_staticCameras[static_cast<std::size_t>(index)].id == id)
            return &m_staticCameras[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// The flag makes repeated calls harmless. When there is no module or camera it stays unset, and
// the next shot tries again.
void CQVGuiInGameDirector::PushDialogueCamera()
{
    if (m_dialogueCameraPushed)
        return;
    const CClientExoApp* const client = GetClient();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    if (module == nullptr || module->GetCamera() == nullptr)
        return;
    module->PushDialogueCamera(m_oldHitCheck);
    m_dialogueCameraPushed = true;
}

// The participants are turned first and the camera placed afterwards. The repeat angle brings the
// previous pair back and turns it, but leaves the camera where it is; the static angle uses one of
// the area's cameras; any other angle is worked out by the camera behaviour from the two models.
void CQVGuiInGameDirector::SetDialogueCameraShot(std::int32_t angle, std::int32_t cameraId, std::int32_t waitFlags,
                                                 std::int32_t videoEffect, float cameraHeightOffset,
                                                 float targetHeightOffset)
{
    CClientExoApp* const client = GetClient();
    // The old heads are released before the new pair turns. Someone can be in both pairs, and the
    // other way round the release would undo his new turn.
    for (const ObjectId id : {m_previousSpeaker, m_previousListener}) {
        if (CQVCCreature* const creature = GetClientCreature(id))
            creature->TurnHeadTowards(kInvalidObjectId, 0.0f);
    }
    if (angle == kRepeatPairAngle && m_previousSpeaker != kInvalidObjectId) {
        m_speaker = m_previousSpeaker;
        m_listener = m_previousListener;
    }
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    const bool computer = dialog != nullptr && m_panels != nullptr && dialog != m_panels->dialogCinematic.get();
    CQVCObject* const speaker = GetClientObject(m_speaker);
    CQVCObject* const listener = GetClientObject(m_listener);
    // Animated cuts and computer dialogs leave the participants facing as they are, and with one
    // of the two missing there is no direction to turn in.
    if (!m_animatedCut && !computer && speaker != nullptr && listener != nullptr) {
        Vector toSpeaker = speaker->GetPosition() - listener->GetPosition();
        // Two objects at almost the same spot give no usable direction, so a fixed one along +Y
        // replaces a division by a length close to zero.
        toSpeaker = toSpeaker.Magnitude() >= kMinDirectionLength ? toSpeaker.Normalized() : Vector{0.0f, 1.0f, 0.0f};
        // The vector points from listener to speaker: with the listener at (0, 0, 0) and the
        // speaker at (3, 4, 0) the listener looks along (0.6, 0.8, 0) and the speaker along the
        // opposite.
        TurnParticipant(m_listener, m_speaker, toSpeaker);
        TurnParticipant(m_speaker, m_listener, toSpeaker * -1.0f);
    }
    m_dialogueWaitFlags = waitFlags;
    if (angle == kRepeatPairAngle)
        return;
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    CQVBehaviorCameraDialog* const camera =
        module != nullptr ? module->GetCameraBehavior<CQVBehaviorCameraDialog>() : nullptr;
    // Past this test the client is known to exist too, as the camera was reached through it, so it
    // is used untested below.
    if (camera == nullptr)
        return;
    if (angle == kStaticCameraAngle) {
        PlaceAtStaticCamera(cameraId);
        if (videoEffect != kNoVideoEffect && videoEffect != kKeepVideoEffect)
            client->SetScreenEffect(videoEffect);
        return;
    }
    float range = 0.0f;
    // The first close-up takes its range from the speaker's animation and the following ones keep
    // it: after 1.5, an animation with 2.0 still gives 1.5. An animation without a range, or an
    // angle handled by the other branch, resets it.
    if (angle == kCloseUpAngle) {
        const std::int32_t animation = DialogueAnimationOf(m_speaker, m_currentAnimations);
        float read = 0.0f;
        if (IsFireAndForgetAnimation(animation) != 0 || IsLoopingAnimation(animation) != 0) {
            const C2DA* const table = GetRulesTable(CQVRulesTableSet::DialogAnimations);
            const int column = table != nullptr ? table->FindColumn(CExoText("CU_PB_Range")) : -1;
            if (table == nullptr || column < 0 || !table->GetFloatAt(animation - kDialogAnimationBase, column, read) ||
                !std::isfinite(read))
                read = 0.0f;
        }
        // A range this close to zero counts as none, which also forgets the one kept from earlier
        // close-ups.
        if (std::fabs(read) < kCloseUpEpsilon) {
            read = 0.0f;
            m_closeUpRange = 0.0f;
        }
        if (m_closeUpRange > 0.0f)
            range = m_closeUpRange;
        else
            range = m_closeUpRange = read;
    } else {
        m_closeUpRange = 0.0f;
    }
    // A missing speaker or listener is handed over as a null model, and the angle is still set.
    camera->SetShot(angle, speaker != nullptr ? speaker->GetModelPart(CQVCAnimBase::kPartModel) : nullptr,
                    listener != nullptr ? listener->GetModelPart(CQVCAnimBase::kPartModel) : nullptr,
                    cameraHeightOffset, targetHeightOffset, range);
    // An ordinary shot takes away a video effect that a static camera may have left on the screen.
    client->ClearScreenEffect();
}

// An unknown id does not leave the view alone: the camera goes to the origin with the default
// orientation and field of view. Callers that do not want this must look the id up first.
void CQVGuiInGameDirector::PlaceAtStaticCamera(std::int32_t cameraId)
{
    const CClientExoApp* const client = GetClient();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    CQVBehaviorCameraDialog* const camera =
        module != nullptr ? module->GetCameraBehavior<CQVBehaviorCameraDialog>() : nullptr;
    const StaticCamera* const found = FindStaticCamera(cameraId);
    Vector position{0.0f, 0.0f, 0.0f};
    Quaternion orientation{};
    float fieldOfView = StaticCamera::kDefaultFieldOfView;
    if (found != nullptr) {
        // The height is added to the position's z, so a camera at z 2 with height 1.5 stands at
        // 3.5. In the same way the pitch is added to the one already in the orientation.
        position = found->position + Vector{0.0f, 0.0f, found->height};
        orientation = QuaternionFromEulerDegrees(found->orientation.GetYawDegrees(),
                                                 found->orientation.GetPitchDegrees() + found->pitch,
                                                 found->orientation.GetRollDegrees());
        fieldOfView = found->fieldOfView;
    }
    if (camera != nullptr)
        camera->PlaceStatic(CQVBehaviorCameraDialog::kKindStatic, position, orientation, fieldOfView);
    // The listening point follows the camera even if there is no camera behaviour to place.
    // ResetConversationCamera switches it off with the next line or reply list.
    m_staticListenerActive = true;
    m_staticListenerPosition = position;
    m_staticListenerMicRange = found != nullptr ? found->micRange : 0.0f;
}

// The id is checked before anything moves, so a script that names an unknown camera changes
// neither the view nor the screen effect.
void CQVGuiInGameDirector::ShowStaticCameraFromScript(std::int32_t cameraId, std::int32_t videoEffect)
{
    CClientExoApp* const client = GetClient();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    if (module == nullptr || module->GetCameraBehavior<CQVBehaviorCameraDialog>() == nullptr ||
        FindStaticCamera(cameraId) == nullptr)
        return;
    PlaceAtStaticCamera(cameraId);
    if (videoEffect != kNoVideoEffect && videoEffect != kKeepVideoEffect)
        client->SetScreenEffect(videoEffect);
}

// The direction should be a unit vector towards the partner, as the angle is taken straight from a
// dot product. Listed objects, objects that are no creatures and creatures with no positive turn
// rate are left alone.
void CQVGuiInGameDirector::TurnParticipant(ObjectId id, ObjectId partner, const Vector& direction)
{
    CQVCCreature* const creature = GetClientCreature(id);
    if (Listed(m_noTurnObjects, id) || creature == nullptr || !(creature->GetTurnRate() > 0.0f))
        return;
    auto* const server = dynamic_cast<CQVSCreature*>(creature->GetServerObject());
    Vector facing = direction;
    // A creature on the turn-body list skips all of this and faces the partner with its whole
    // body.
    if (!Listed(m_turnBodyObjects, id)) {
        const Vector current = creature->GetOrientation();
        // Rounding can carry the dot product of two unit vectors slightly past 1, where acos has
        // no result; the clamp prevents that.
        const float dot = std::clamp(DotProduct(current, direction), -1.0f, 1.0f);
        float angle = std::acos(dot) * 180.0f / static_cast<float>(M_PI);
        if (!std::isfinite(angle))
            angle = 0.0f;
        const float limit = creature->GetHeadTurnLimit();
        Vector turned = current;
        if (angle > limit) {
            // The body turns as far as leaves the head a degree inside its
            // limit, towards the partner.
            const Vector up{0.0f, 0.0f, 1.0f};
            // The cross product points to the creature's right: facing +Y it is +X. A partner on
            // that side needs a negative, clockwise turn about the up axis, and one on the left or
            // exactly behind gets a positive one.
            const float side = DotProduct(direction, CrossProduct(current, up));
            const float degrees = (angle - (limit + 1.0f)) * (side > 0.0f ? -1.0f : 1.0f);
            turned = RotateVector(Quaternion::FromAxisAngle(up, degrees * static_cast<float>(M_PI) / 180.0f), current);
        }
        // Earlier targets of the creature and of its server object are dropped first, so the
        // head's new target does not compete with them.
        creature->SetFacingTarget(kInvalidObjectId);
        if (server != nullptr)
            server->SetAttentionTarget(kInvalidObjectId, 0);
        // When the head does not take the partner as its target, the body makes the whole turn
        // instead.
        facing = creature->TurnHeadTowards(partner, kHeadTurnDistance) != 0 ? turned : direction;
    }
    if (server != nullptr)
        server->SetOrientation(facing);
    // Normalising needs a length, so a facing close to zero stops here and the client's creature
    // keeps its old one.
    if (facing.Magnitude() < kMinDirectionLength)
        return;
    // Target, orientation and current facing are set together, so none of them keeps an older
    // direction.
    creature->SetTargetFacing(facing.Normalized());
    creature->SetOrientation(facing);
    creature->SetCurrentFacing(creature->GetOrientation());
}

// This acts on the pair stored at the moment of the call, so it has to run before m_speaker and
// m_listener are changed for a new line or reply.
void CQVGuiInGameDirector::ClearParticipantFacing()
{
    for (const ObjectId id : {m_speaker, m_listener}) {
        if (CQVCCreature* const creature = GetClientCreature(id))
            creature->SetFacingTarget(kInvalidObjectId);
    }
}

// Only a flag of 1 adds; every other value removes. Adding needs an object that exists, removing
// does not, so the id of an object that has gone can still be taken off the list.
void CQVGuiInGameDirector::SetNoTurnObject(ObjectId id, std::int32_t flag)
{
    const bool add = flag == 1;
    if (add && GetClientObject(id) == nullptr)
        return;
    SetListed(m_noTurnObjects, id, add);
}

void CQVGuiInGameDirector::SetTurnBodyObject(ObjectId id, std::int32_t flag)
{
    const bool add = flag == 1;
    CQVCObject* const object = GetClientObject(id);
    if (add && object == nullptr)
        return;
    SetListed(m_turnBodyObjects, id, add);
    // TurnParticipant no longer touches the head of a listed creature, so a turn left from before
    // is released here or it would stay.
    if (add && object->AsClientCreature() != nullptr)
        object->AsClientCreature()->TurnHeadTowards(kInvalidObjectId, 0.0f);
}

// The name is built from the shot within its group and the group's suffix: 1000 gives cut001, 1200
// gives cut001w and 1727 gives cut128wl. A number between two groups, such as 1128, would be shot
// 129 and gives none.
CExoText CQVGuiInGameDirector::GetCameraAnimationName(std::int32_t number)
{
    static constexpr const char* kSuffixes[] = {"", "w", "l", "wl"};
    if (number < kFirstCameraAnimation || number > kLastCameraAnimation)
        return CExoText("none");
    // The range test above keeps this index inside kSuffixes: the highest number gives 727 / 200,
    // which is 3.
    const std::int32_t group = (number - kFirstCameraAnimation) / kCameraAnimationGroup;
    std::int32_t shot = (number - kFirstCameraAnimation) % kCameraAnimationGroup + 1;
    if (shot > kCameraAnimationsPerGroup)
        return CExoText("none");
    // So 1028 becomes cut039 and 1228 becomes cut039w, the same names as 1038 and 1238 give.
    if (shot == kSharedShot)
        shot = kSharingShot;
    char name[16];
    std::snprintf(name, sizeof(name), "cut%03d%s", shot, kSuffixes[group]);
    return CExoText(name);
}

// A result of 0 means nothing was changed, and FrameConversationShot goes on to an ordinary shot.
std::int32_t CQVGuiInGameDirector::PlayCameraAnimation(std::int32_t number, float fieldOfView)
{
    const CClientExoApp* const client = GetClient();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    if (number < kFirstCameraAnimation || number > kLastCameraAnimation || !m_cameraModelLoaded || module == nullptr)
        return 0;
    // The animation replaces the dialogue camera, so the mark is taken back and the next ordinary
    // shot pushes it again.
    m_dialogueCameraPushed = false;
    m_cameraAnimationPlaying = true;
    m_cameraAnimation = number;
    // The owner's line runs from the shot's start.
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVSObject* const owner = server->FindServerObject(m_conversationOwner))
            owner->RestartConversationLineTimer();
    }
    m_cameraAnimationLength = module->PlayConversationCameraAnimation(number, m_speaker, fieldOfView);
    return 1;
}

// The tables are asked first and the fixed ranges last. In either table a row counts only when
// both its own flag and its dialog flag are set.
std::int32_t CQVGuiInGameDirector::DialogueAnimationFlag(std::int32_t number, bool looping) const
{
    const std::int32_t first = looping ? 1400 : 1000;
    const std::int32_t last = looping ? 1727 : 1327;
    const C2DA* const dialogue = GetRulesTable(CQVRulesTableSet::DialogAnimations);
    std::int32_t flag = 0;
    std::int32_t dialog = 0;
    // For a number with a row in the dialogue table the answer is final, also when it is no. One
    // past the table's end goes on to the tests below.
    if (IsDialogueRow(number) && dialogue != nullptr && number - kDialogAnimationBase < dialogue->GetRowCount()) {
        const std::int32_t row = number - kDialogAnimationBase;
        return dialogue->GetIntAt(row, GetRulesColumn(looping ? RulesColumn::DialogAnimations_Looping
                                                              : RulesColumn::DialogAnimations_FireForget),
                                  flag) &&
                       dialogue->GetIntAt(row, GetRulesColumn(RulesColumn::DialogAnimations_Dialog), dialog) &&
                       flag != 0 && dialog != 0
                   ? 1
                   : 0;
    }
    const C2DA* const animations = GetRulesTable(CQVRulesTableSet::Animations);
    // This table can only say yes: an unreadable or zero flag still leaves the number to the fixed
    // range.
    if (number >= 0 && animations != nullptr && number < animations->GetRowCount() &&
        animations->GetIntAt(number,
                             GetRulesColumn(looping ? RulesColumn::Animations_Looping : RulesColumn::Animations_FireForget),
                             flag) &&
        animations->GetIntAt(number, GetRulesColumn(RulesColumn::Animations_Dialog), dialog) && flag != 0 &&
        dialog != 0)
        return 1;
    // Without any table 1010 still counts as fire-and-forget and 1410 as looping, while 1350 is
    // neither.
    return number >= first && number <= last ? 1 : 0;
}

std::int32_t CQVGuiInGameDirector::IsFireAndForgetAnimation(std::int32_t number) const
{
    return DialogueAnimationFlag(number, false);
}

std::int32_t CQVGuiInGameDirector::IsLoopingAnimation(std::int32_t number) const
{
    return DialogueAnimationFlag(number, true);
}

// The first entry for a participant counts if there are several. No entry gives -1, which callers
// test as below zero.
std::int32_t CQVGuiInGameDirector::DialogueAnimationOf(ObjectId id,
                                                       const std::vector<ConversationAnimationView>& list) const
{
    for (const ConversationAnimationView& entry : list) {
        if (entry.participant == id)
            return entry.animation;
    }
    return -1;
}

// The invalid id counts as able, an object the server does not know as unable. Only creatures can
// be ruled out by their state; any other object that exists is able.
std::int32_t CQVGuiInGameDirector::CanAnimateInConversation(ObjectId id) const
{
    if (id == kInvalidObjectId)
        return 1;
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object =
        server != nullptr ? server->FindServerObject(CServerExoApp::ServerIdFromClientId(id)) : nullptr;
    if (object == nullptr)
        return 0;
    const CQVSCreature* const creature = object->AsServerCreature();
    if (creature != nullptr && (CQVSCreature::IsDisabled(creature) != 0 || creature->IsDead() != 0 ||
                                CQVSCreature::IsDownedPartyMember(creature) != 0))
        return 0;
    return 1;
}

// A creature that cannot animate is left exactly as it is, so a dead one is not put back into the
// idle animation. The head is unlocked only on request, which is made for those who had an
// animation of their own.
void CQVGuiInGameDirector::ResetParticipant(ObjectId id, bool resetHead)
{
    CQVCObject* const object = GetClientObject(id);
    if (object == nullptr)
        return;
    if (CQVCCreature* const creature = object->AsClientCreature()) {
        if (CanAnimateInConversation(id) == 0)
            return;
        if (resetHead)
            creature->SetHeadLocked(false);
    }
    // An object that is already idle is not started again from the beginning.
    if (object->GetCurrentAnimation() != kIdleAnimation)
        object->PlayAnimation(kIdleAnimation, 0, 0);
    SetConversationMode(*object, false);
}

// The change from one line to the next goes in steps: the party leaves conversation mode, those
// who drop out go idle, changed animations start, speaker and listener get a default, and the
// party enters the mode again. The resets must come first, because they switch the mode off and
// would stop what has just begun.
void CQVGuiInGameDirector::ApplyDialogueAnimations()
{
    CClientExoApp* const client = GetClient();
    // These are the ids noted by the last call and not the party of now, so a member who has left
    // since is also taken out of the mode.
    for (ObjectId& member : m_conversationModeMembers) {
        if (CQVCObject* const object = GetClientObject(member))
            SetConversationMode(*object, false);
        member = kInvalidObjectId;
    }
    for (const ConversationAnimationView& before : m_previousAnimations) {
        if (DialogueAnimationOf(before.participant, m_currentAnimations) < 0)
            ResetParticipant(before.participant, true);
    }
    // A previous speaker who has no animation now goes idle even if he speaks again; the default
    // further down then sets him talking.
    for (const ObjectId pair : {m_previousListener, m_previousSpeaker}) {
        if (DialogueAnimationOf(pair, m_currentAnimations) < 0)
            ResetParticipant(pair, false);
    }
    for (const ConversationAnimationView& now : m_currentAnimations) {
        const std::int32_t number = now.animation;
        // Someone with the same animation as before is passed over, so it runs on across the lines
        // and does not start again.
        if (DialogueAnimationOf(now.participant, m_previousAnimations) == number)
            continue;
        CQVCObject* const object = GetClientObject(now.participant);
        const bool looping = IsLoopingAnimation(number) != 0;
        if (object == nullptr || (!looping && IsFireAndForgetAnimation(number) == 0))
            continue;
        if (CQVCCreature* const creature = object->AsClientCreature()) {
            if (CanAnimateInConversation(now.participant) == 0)
                continue;
            // A head turn left from the pair is released before the animation starts.
            creature->SetHeadLocked(false);
            creature->TurnHeadTowards(kInvalidObjectId, 0.0f);
        }
        SetConversationMode(*object, true);
        if (object->GetCurrentAnimation() != kIdleAnimation)
            object->PlayAnimation(kIdleAnimation, 0, 0);
        object->PlayAnimation(number, 0, 0);
    }
    // A speaker or listener without an animation of the line talks or
    // listens.
    const auto defaultAnimation = [&](ObjectId id, std::int32_t healthy, std::int32_t hurt) {
        // An entry in the line's list rules the default out, even if the loop above could not play
        // it.
        CQVCCreature* const creature = GetClientCreature(id);
        if (creature == nullptr || DialogueAnimationOf(id, m_currentAnimations) >= 0 ||
            CanAnimateInConversation(id) == 0)
            return;
        SetConversationMode(*creature, true);
        if (creature->GetCurrentAnimation() != kIdleAnimation)
            creature->PlayAnimation(kIdleAnimation, 0, 0);
        const auto* const server = dynamic_cast<const CQVSCreature*>(creature->GetServerObject());
        // Without a server creature the state of health is unknown and the healthy animation is
        // played.
        creature->PlayAnimation(server != nullptr && server->IsBadlyHurt() ? hurt : healthy, 0, 0);
    };
    // The speaker comes second, so someone who speaks to himself ends up talking and not
    // listening.
    defaultAnimation(m_listener, kListenAnimation, kListenHurtAnimation);
    defaultAnimation(m_speaker, kTalkAnimation, kTalkHurtAnimation);
    if (client != nullptr) {
        const CQVParty& party = client->GetCore()->party;
        // A slot whose member has no client object keeps the invalid id from the start of this
        // method, so the next call has nothing to undo there.
        for (std::size_t slot = 0; slot < m_conversationModeMembers.size(); ++slot) {
            const ObjectId member = party.GetMemberId(static_cast<std::int32_t>(slot));
            if (CQVCObject* const object = GetClientObject(member)) {
                SetConversationMode(*object, true);
                m_conversationModeMembers[slot] = member;
            }
        }
    }
}

// This walks m_previousAnimations, so EndConversation has to call it before it empties that list.
void CQVGuiInGameDirector::ResetParticipantAnimations()
{
    for (const ConversationAnimationView& before : m_previousAnimations)
        ResetParticipant(before.participant, true);
}

void CQVGuiInGameDirector::ResetPreviousParticipants()
{
    for (const ObjectId id : {m_previousSpeaker, m_previousListener})
        ResetParticipant(id, false);
}

// What counts is the animation a creature plays now, not the one the line gave it. Participants
// that are no creatures are ignored, and being idle never counts as playing.
std::int32_t CQVGuiInGameDirector::AreDialogueAnimationsPlaying() const
{
    for (const ConversationAnimationView& now : m_currentAnimations) {
        const CQVCCreature* const creature = GetClientCreature(now.participant);
        if (creature == nullptr)
            continue;
        const std::int32_t playing = creature->GetCurrentAnimation();
        if (playing != kIdleAnimation && (IsFireAndForgetAnimation(playing) != 0 || IsLoopingAnimation(playing) != 0))
            return 1;
    }
    return 0;
}
