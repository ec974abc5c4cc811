#include "render/scene/LookAtAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/models/Model.h"
#include "render/models/ModelListStorage.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"

namespace {

// The text form's code of a part's orientation, which every part kind has.
constexpr std::uint32_t kOrientationTarget = 28;
// The "looking" node's data: the two key times, then key 0 and key 1 (x,
// y, z, w), both the identity to begin with.
constexpr std::uint16_t kKeyDataIndex = 2;
constexpr float kRestKeys[] = {0.0f, LookAtAnimation::kKeyTime, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr int kKeyWords = 4;
constexpr std::uint8_t kOrientationColumns = 4;

float Size(float value)
{
    return std::isfinite(value) ? std::fabs(value) : 0.0f;
}

ModelNode* NewAnimationNode(ModelAnimation& animation, const Part* part)
{
    auto* node = new ModelNode;
    node->owner = &animation;
    node->number = part->GetNode() != nullptr ? part->GetNode()->number : -1;
    return node;
}

void StoreKey(float* key, const Quaternion& q)
{
    key[0] = q.x;
    key[1] = q.y;
    key[2] = q.z;
    key[3] = q.w;
}

// Frees the built animation: its node chain runs from the root through each
// node's one child.
void FreeBuiltAnimation(ModelAnimation* animation)
{
    if (animation == nullptr)
        return;
    ModelNode* node = animation->rootNode;
    while (node != nullptr) {
        ModelNode* child = node->children.count > 0 ? node->children[0] : nullptr;
        FreeList(node->children);
        FreeList(node->controllers);
        FreeList(node->controllerData);
        delete node;
        node = child;
    }
    FreeList(animation->events);
    delete animation;
}

// The x-y part of a direction, or none when it has no length to aim by.
bool FlatDirection(const Vector& direction, Vector& flat)
{
    flat = {direction.x, direction.y, 0.0f};
    return flat.Magnitude() >= kMinDirectionLength;
}

} // namespace

CustomAnimation::~CustomAnimation()
{
    FreeBuiltAnimation(m_animation);
}

LookAtAnimation::LookAtAnimation(Gob& owner, Gob& target, const char* targetPartName, const char* turningPartName,
                                 float maxYawDegrees, float maxPitchDegrees, float length, float maxDistance)
    : m_target(&target),
      m_owner(owner),
      m_targetPartName(targetPartName != nullptr ? targetPartName : ""),
      m_turningPartName(turningPartName != nullptr ? turningPartName : ""),
      m_maxYaw(std::min(Size(maxYawDegrees), kMaxLimitDegrees)),
      m_maxPitch(std::min(Size(maxPitchDegrees), kMaxLimitDegrees)),
      m_length(Size(length)),
      m_maxDistance(Size(maxDistance))
{
    BuildAnimation();
}

LookAtAnimation::~LookAtAnimation() = default;

void LookAtAnimation::BuildAnimation()
{
    const Part* turning = m_owner.FindPart(m_turningPartName.c_str());
    if (turning == nullptr || m_animation != nullptr)
        return;
    auto* animation = new ModelAnimation;
    m_animation = animation;
    animation->kind = ModelGeometry::kKindAnimation;
    std::strncpy(animation->name, "LookAtAnimation", sizeof animation->name - 1);
    animation->length = m_length;
    animation->transitionTime = m_length;

    ModelNode* looking = NewAnimationNode(*animation, turning);
    NodeController controller;
    controller.target = kOrientationTarget;
    controller.rowCount = 2;
    controller.timeIndex = 0;
    controller.dataIndex = kKeyDataIndex;
    controller.columns = kOrientationColumns;
    AssignList(looking->controllers, std::vector<NodeController>{controller});
    AssignList(looking->controllerData, std::vector<float>(std::begin(kRestKeys), std::end(kRestKeys)));
    m_key0 = &looking->controllerData[kKeyDataIndex];
    m_key1 = m_key0 + kKeyWords;

    // One "lookingParent" node for each part above, so that the walk from
    // the root part finds the turning part by node numbers.
    ModelNode* top = looking;
    std::uint32_t nodes = 1;
    for (const Part* above = turning->GetParent(); above != nullptr; above = above->GetParent()) {
        ModelNode* parent = NewAnimationNode(*animation, above);
        AppendToList(parent->children, top);
        top->parent = parent;
        top = parent;
        ++nodes;
    }
    animation->rootNode = top;
    animation->nodeCount = nodes;
}

bool LookAtAnimation::IsActive() const
{
    return m_record != nullptr && m_record->done == 0;
}

void LookAtAnimation::Update()
{
    const Gob* target = static_cast<Gob*>(m_target.Get());
    if (target == nullptr || Distance(m_owner.GetPosition(), target->GetPosition()) > m_maxDistance)
        Stop();
    const Part* turning = m_owner.FindPart(m_turningPartName.c_str());
    const Part* aimedAt = target != nullptr ? target->FindPart(m_targetPartName.c_str()) : nullptr;
    if (turning == nullptr || aimedAt == nullptr)
        Stop();
    if (m_releaseRequested) {
        Finish(turning);
        return;
    }
    Aim(*turning, *aimedAt);
}

void LookAtAnimation::Finish(const Part* turning)
{
    if (m_finishing || m_record == nullptr || m_key0 == nullptr)
        return;
    m_finishing = true;
    if (turning != nullptr) {
        StoreKey(m_key0, turning->orientation);
        StoreKey(m_key1, turning->orientation);
    }
    m_record->previousTime = 0.0f;
    m_record->time = 0.0f;
    m_record->weight = 1.0f;
    m_record->flags = AnimOnce | AnimLayered;
    // Past its end at once: the next update fades it out.
    m_animation->length = 0.0f;
}

void LookAtAnimation::Aim(const Part& turning, const Part& aimedAt)
{
    if (m_record == nullptr || m_key0 == nullptr)
        return;
    StoreKey(m_key0, turning.orientation);
    Vector position;
    Quaternion orientation;
    turning.GetWorldTransform(position, orientation);
    Vector targetPosition;
    Quaternion targetOrientation;
    aimedAt.GetWorldTransform(targetPosition, targetOrientation);
    const Vector toTarget = targetPosition - position;

    // A target on the node's own spot gives no direction: the node keeps
    // the turn it had.
    if (toTarget.Magnitude() >= kMinDirectionLength) {
        // Straight above or below there is no heading to turn to: the
        // node keeps its heading and only pitches.
        Vector forward;
        Vector flatTarget;
        Quaternion turn;
        if (FlatDirection(RotateVector(orientation, kUnitY), forward) && FlatDirection(toTarget, flatTarget))
            turn = RotationBetweenVectors(forward, flatTarget);
        const float yaw = (turn * turning.orientation).GetYawDegrees();
        const float rise = std::clamp(toTarget.Normalized().z, -1.0f, 1.0f);
        const float pitch = Quaternion::FromAxisAngle(kUnitX, std::asin(rise)).GetPitchDegrees();
        StoreKey(m_key1, QuaternionFromEulerDegrees(std::clamp(yaw, -m_maxYaw, m_maxYaw), 0.0f, 0.0f) *
                             QuaternionFromEulerDegrees(0.0f, std::clamp(pitch, -m_maxPitch, m_maxPitch), 0.0f));
    }
    m_record->previousTime = 0.0f;
    m_record->time = 0.0f;
    m_record->weight = 1.0f;
    m_record->done = 0;
}

// ---- The gob's side ----

void Gob::StartLookAt(Gob* target, const char* targetPartName, const char* turningPartName, float maxYawDegrees,
                      float maxPitchDegrees, float length, float maxDistance)
{
    // A look-at of no length would never turn: it is refused like one
    // whose nodes are missing.
    const bool found = target != nullptr && target->FindPart(targetPartName) != nullptr &&
                       FindPart(turningPartName) != nullptr;
    if (!found || Size(length) == 0.0f) {
        StopLookAt();
        return;
    }
    DestroyLookAt();
    m_lookAt = std::make_unique<LookAtAnimation>(*this, *target, targetPartName, turningPartName, maxYawDegrees,
                                                 maxPitchDegrees, length, maxDistance);
    auto record = std::make_unique<AnimationPlayRecord>();
    record->animation = m_lookAt->GetAnimation();
    record->flags = AnimLayered;
    record->weight = 0.0f;
    record->transitionTime = record->animation->transitionTime;
    m_lookAt->SetRecord(record.get());
    m_animationStack.insert(m_animationStack.begin(), std::move(record));
}

void Gob::StopLookAt()
{
    if (m_lookAt != nullptr)
        m_lookAt->Stop();
}

void Gob::DestroyLookAt()
{
    if (m_lookAt == nullptr)
        return;
    const AnimationPlayRecord* record = m_lookAt->GetRecord();
    const ModelAnimation* animation = m_lookAt->GetAnimation();
    for (std::size_t i = m_animationStack.size(); i-- > 0;)
        if (m_animationStack[i].get() == record || m_animationStack[i]->animation == animation)
            TakeRecord(i);
    m_lookAt.reset();
}
