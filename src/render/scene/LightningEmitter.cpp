// The lightning emitter's bolt: control points on a Bezier curve from the
// emitter to the target, jittered into a new set every controlptdelay
// seconds; bolt points laid on the curve blended between the last two sets;
// zigzag offsets drawn at every re-shape, largest in the middle of the bolt;
// rigid following in between; and the branches that fork from it.
#include "render/scene/LightningEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/PartAnimation.h"

namespace {

constexpr float kListenerReach = 9999.0f;
// A re-shape follows a renewal in the same update: the bolt timer is set
// just past lightningDelay.
constexpr float kReshapeMargin = 0.01f;

// A zero vector stays zero instead of being divided by its length, so an emitter standing exactly
// on its target yields zero tangents rather than NaNs.
Vector UnitOrZero(const Vector& v)
{
    const float length = v.Magnitude();
    return length > 0.0f ? v * (1.0f / length) : Vector{};
}

// A direction across the bolt, from the bolt's direction.
Vector SideOf(const Vector& u)
{
    // The components are only swapped and negated, so the result is as long as u: a unit bolt
    // along (0, 0, 1) gives (0, 1, 0), and a zero u gives a zero side.
    return {-u.y, u.z, -u.x};
}

// The unit direction of the cubic Bezier curve at t.
Vector BezierDirection(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, float t)
{
    const float s = 1.0f - t;
    // The derivative of the curve, with the points in curve order: start, first handle, second
    // handle, end. CubicBezier takes both ends first and then the handles, so the two argument
    // lists must not be mixed up. At t = 0 only the first term remains and the direction is p1 -
    // p0.
    return UnitOrZero((p1 - p0) * (3.0f * s * s) + (p2 - p1) * (6.0f * s * t) + (p3 - p2) * (3.0f * t * t));
}

// rand mod m, negated when the next draw is odd.
int DrawSigned(int modulus)
{
    // Takes two draws. A modulus of 30 gives -29 to 29. The callers test for a zero modulus first
    // and skip the call.
    const int value = DrawModulo(modulus);
    return (Zel::rand() & 1) != 0 ? -value : value;
}

Vector Lerp(const Vector& a, const Vector& b, float t)
{
    return a * (1.0f - t) + b * t;
}

} // namespace

LightningEmitter::~LightningEmitter()
{
    // The gob goes first, while the branch that was given it through SetTarget still exists. A
    // branch has no branches of its own, so for it this loop does nothing.
    for (std::unique_ptr<LightningEmitter>& branch : branches) {
        branch->branchTarget.reset();
        branch.reset();
    }
}

void LightningEmitter::Setup()
{
    PartEmitter::Setup();
    values[kLifeExp] = 1.0f;
    // The null test keeps a second Setup from registering the listener twice.
    if (gob != nullptr && targetReport == nullptr)
        targetReport = gob->AddKeyEventReport(&OnEmitterTarget, "_EmitterTarget", this, 0, kListenerReach);
    kindTag = 6;
    const EmitterNode* emitter = GetEmitterNode();
    const std::int32_t count = emitter != nullptr ? std::clamp(emitter->numBranches, 0, kMaxBranches) : 0;
    branches.clear();
    // Entry j belongs to branches[j], so both vectors must keep the same length. Without a node
    // the count is 0 and the emitter does not fork.
    branchStarts.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t i = 0; i < count; ++i) {
        auto branch = std::make_unique<LightningEmitter>(node);
        // SetupBranch instead of Setup: a branch gets no target listener and no branches, which
        // ends the nesting after one level.
        branch->SetupBranch();
        branches.push_back(std::move(branch));
    }
}

void LightningEmitter::SetupBranch()
{
    PartEmitter::Setup();
    ApplyAnimationNode(node, this, -1.0f, 0.0f, 1.0f);
    // PlaceBranch and AttachBranch use front() and back() of these arrays without a size check.
    // Two points from the start also keep UpdateParticles from building first control points for a
    // branch.
    ResizeControlArrays(2);
    branches.clear();
    branchStarts.clear();
    branchFlag = 1;
    branchTarget = std::make_unique<Gob>("_VOR_lightningbranch");
    // A gob of its own lets PlaceBranch move the branch's end without touching the main target.
    SetTarget(branchTarget.get());
    // With both plane sizes zero, Reshape starts the branch exactly at its worldPosition, which
    // AttachBranch keeps on the parent bolt. The target size is set anew by PlaceBranch.
    values[kXSize] = 0.0f;
    values[kYSize] = 0.0f;
    values[kTargetSize] = 0.0f;
    // Both timers start at their delays, so the first update of any positive length passes them
    // and renews the branch at once.
    boltTimer = values[kLightningDelay];
    controlPointTimer = values[kControlPtDelay];
}

std::size_t LightningEmitter::GetActiveBranchCount() const
{
    // Limited at both ends because callers use the result to index branches and branchStarts.
    return std::min(static_cast<std::size_t>(std::max(activeBranches, 0)), branches.size());
}

// ---- Control points ----

std::size_t LightningEmitter::ControlPointCountFor(float distance) const
{
    // Limited before the conversion: a NaN, negative or huge product of the
    // distance and numcontrolpts gives no inner points or the cap.
    const float inner = distance * values[kNumControlPts] + 0.5f;
    const float limited = std::clamp(std::isnan(inner) ? 0.0f : inner, 0.0f,
                                     static_cast<float>(kMaxControlPoints - 2));
    // The 0.5 added above makes this cut round to the nearest whole number: distance 10 with
    // numcontrolpts 0.3 gives 3.5, so 3 inner points and 5 in all. The two ends are added last, so
    // the result lies between 2 and kMaxControlPoints.
    return static_cast<std::size_t>(limited) + 2;
}

void LightningEmitter::ResizeControlArrays(std::size_t count)
{
    // The six arrays are indexed together and must share one length. Growing them puts a fresh
    // element at the back, so a caller that needs the old last point saves it first.
    for (std::vector<Vector>* array :
         {&controlPoints, &previousPoints, &nextPoints, &tangents, &previousTangents, &nextTangents}) {
        array->resize(count);
        array->shrink_to_fit();
    }
}

void LightningEmitter::ShapeControlCurve(const Vector& start, const Vector& startDirection, const Vector& end)
{
    const float length = values[kTangentLength];
    // The target's own z axis bends the far end of the curve, so turning the target changes the
    // shape. GetTarget() must not be null here.
    const Vector endDirection = RotateVector(GetTarget()->GetOrientation(), kUnitZ);
    const Vector p1 = start + startDirection * length;
    const Vector p2 = end + endDirection * length;
    const std::size_t last = controlPoints.size() - 1;
    for (std::size_t k = 1; k < last; ++k) {
        // Five points give t = 0.25, 0.5 and 0.75. With two points the loop does not run, and the
        // end points stay as the caller set them.
        const float t = std::min(static_cast<float>(k) / static_cast<float>(last), 1.0f);
        controlPoints[k] = CubicBezier(start, end, p1, p2, t);
        tangents[k] = BezierDirection(start, p1, p2, end, t) * length;
    }
}

void LightningEmitter::BuildFirstControlPoints()
{
    const Vector aim = TargetPosition();
    const Vector& start = worldPosition;
    const float distance = Distance(start, aim);
    // kBirthrate holds the number of bolt points here, not a rate: distance 10 with
    // lightningSubDiv 1.5 gives 17. The 2 stands for the two ends. UpdateParticles caps the value.
    values[kBirthrate] = distance * values[kLightningSubDiv] + 2.0f;
    ResizeControlArrays(ControlPointCountFor(distance));
    const float length = values[kTangentLength];
    const Vector localZ = RotateVector(orientation, kUnitZ);
    controlPoints.front() = start;
    controlPoints.back() = aim;
    tangents.front() = localZ * length;
    tangents.back() = UnitOrZero(aim - start) * length;
    ShapeControlCurve(start, localZ, aim);
    // Both sets start as the curve itself, so that the first blend does not
    // reach toward points never drawn.
    nextPoints = previousPoints = controlPoints;
    nextTangents = previousTangents = tangents;
    const Vector u = distance > 0.0f ? (aim - start) * (1.0f / distance) : aim - start;
    sideDirection = SideOf(u);
    // The pose that FollowRigidly measures the next movement against.
    storedBoltVector = aim - start;
    storedOrigin = start;
}

void LightningEmitter::BuildControlPoints()
{
    // A renewal shifts the sets by one: the next set becomes the previous one and a fresh next set
    // is drawn. The bolt is then laid at weight 0, exactly on the previous set, and drifts toward
    // the new one as SmoothingWeight grows.
    const Vector aim = TargetPosition();
    const float length = values[kTangentLength];
    const std::size_t count = ControlPointCountFor(Distance(worldPosition, aim));
    if (count != controlPoints.size()) {
        // Saved before the resize, which may cut this point off or move the back to a new element.
        const Vector last = controlPoints.empty() ? aim : controlPoints.back();
        ResizeControlArrays(count);
        controlPoints.back() = last;
        const Vector localZ = RotateVector(orientation, kUnitZ);
        tangents.front() = localZ * length;
        tangents.back() = UnitOrZero(aim - worldPosition) * length;
        ShapeControlCurve(controlPoints.front(), localZ, last);
        // The jittered sets of the old count no longer match the points:
        // both restart from the new curve.
        nextPoints = controlPoints;
        nextTangents = tangents;
    }
    // Counted in hundredths, because the draws are whole numbers: a radius of 0.25 becomes 25 and
    // gives offsets from -0.24 to 0.24. A radius below 0.01 becomes 0 and turns the jitter off.
    const int radius = TruncateEmitterValue(values[kControlPtRadius] * 100.0f);
    const int spread = TruncateEmitterValue(values[kTangentSpread] * 100.0f);
    const std::size_t last = count - 1;
    for (std::size_t k = 0; k < count; ++k) {
        // Must come before the next set is overwritten below.
        previousPoints[k] = nextPoints[k];
        previousTangents[k] = nextTangents[k];
        if (k == 0) {
            nextPoints[k] = controlPoints[k];
            nextTangents[k] = axisZ * length;
        } else if (k == last) {
            nextPoints[k] = controlPoints[k];
            nextTangents[k] = UnitOrZero(TargetPosition() - worldPosition) * length;
        } else {
            // The jitter starts from the unjittered control point each time, so it does not add up
            // over renewals. The two ends get none and stay on the emitter and the target.
            nextPoints[k] = controlPoints[k];
            if (radius != 0) {
                const float r = static_cast<float>(DrawSigned(radius)) * 0.01f;
                const float turn = static_cast<float>(Zel::rand() % 360);
                nextPoints[k] += RotateVector(QuaternionFromEulerDegrees(0.0f, turn, 0.0f), sideDirection * r);
            }
            nextTangents[k] = tangents[k];
            if (spread != 0) {
                const float first = static_cast<float>(DrawSigned(spread)) * 0.01f;
                const float second = static_cast<float>(DrawSigned(spread)) * 0.01f;
                nextTangents[k] = RotateVector(QuaternionFromEulerDegrees(first, second, 0.0f), tangents[k]);
            }
        }
        // A branch does not blend: it takes each new set at once.
        if (branchFlag != 0)
            previousPoints[k] = nextPoints[k];
    }
    // Starts at point 1 because Reshape and FollowRigidly place the first point.
    if (live.size() >= 2)
        PlaceBoltPoints(1, live.size() - 1, 0.0f);
}

Vector LightningEmitter::BlendedCurvePoint(float h, float w) const
{
    const std::size_t segments = controlPoints.size() - 1;
    const float scaled = h * static_cast<float>(segments);
    // h runs from 0 to 1 over the whole bolt. With five control points there are 4 segments: h =
    // 0.6 gives 2.4, so s = 3 and t = 0.4, between points 2 and 3. At h = 1 the clamp holds s at 4
    // and t becomes 1, which is the last point itself.
    const std::size_t s = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(scaled, 0.0f)) + 1, 1, segments);
    const float t = std::clamp(scaled - static_cast<float>(s - 1), 0.0f, 1.0f);
    const Vector p0 = Lerp(previousPoints[s - 1], nextPoints[s - 1], w);
    const Vector p1 = Lerp(previousPoints[s], nextPoints[s], w);
    const Vector t0 = Lerp(previousTangents[s - 1], nextTangents[s - 1], w);
    const Vector t1 = Lerp(previousTangents[s], nextTangents[s], w);
    // The handle is added at the segment's start and subtracted at its end, so neighbouring
    // segments share one tangent at their joint and the bolt has no corner there.
    return CubicBezier(p0, p1, p0 + t0, p1 - t1, t);
}

void LightningEmitter::PlaceBoltPoints(std::size_t first, std::size_t last, float w)
{
    // Needs at least two live points, or the division below is by zero; the callers test for this.
    const float span = static_cast<float>(live.size() - 1);
    for (std::size_t i = first; i <= last && i < live.size(); ++i)
        live[i]->position = BlendedCurvePoint(static_cast<float>(i) / span, w);
}

float LightningEmitter::SmoothingWeight() const
{
    // Rises from 0 after a renewal toward 1 just before the next one. A delay of 0 gives 0, which
    // keeps the bolt on the previous set.
    return values[kControlPtDelay] != 0.0f ? controlPointTimer / values[kControlPtDelay] : 0.0f;
}

// ---- The update ----

void LightningEmitter::TakeBoltPoints(int count)
{
    const auto wanted = static_cast<std::size_t>(count);
    // Points are taken from the pool before new ones are made, and surplus points go back to it,
    // so a bolt of changing length does not allocate each time.
    while (live.size() < wanted) {
        std::unique_ptr<Particle> point;
        if (!pool.empty()) {
            point = std::move(pool.back());
            pool.pop_back();
        } else {
            point = std::make_unique<Particle>(this);
        }
        GiveRandomFrame(*point);
        live.push_back(std::move(point));
    }
    while (live.size() > wanted) {
        pool.push_back(std::move(live.back()));
        live.pop_back();
    }
    // Only ever grows, so any index into live is also valid here.
    if (pointOffsets.size() < wanted)
        pointOffsets.resize(wanted);
}

void LightningEmitter::UpdateParticles(float seconds)
{
    values[kBirthrate] = std::min(values[kBirthrate], kMaxBoltPoints);
    // Below 1, or NaN, the count is 0 and the bolt is put away. The cap above bounds the
    // conversion.
    const int count = values[kBirthrate] >= 1.0f ? static_cast<int>(values[kBirthrate]) : 0;
    const float scale = GetGobScale();
    boltTimer += seconds;
    if (count == 0 || GetTarget() == nullptr) {
        while (!live.empty()) {
            pool.push_back(std::move(live.back()));
            live.pop_back();
        }
        // The forks go with the bolt.
        activeBranches = 0;
        return;
    }
    // A target that arrived after the first update gets its first points now.
    if (controlPoints.size() < 2)
        BuildFirstControlPoints();
    TakeBoltPoints(count);
    for (const std::unique_ptr<Particle>& point : live) {
        if (point->age == point->stepTime)
            point->age = point->stepTime = point->frameTime = 0.0f;
        point->age += seconds;
        StepTrail(*point, seconds);
    }

    const EmitterNode* emitter = GetEmitterNode();
    // Only a main bolt forks.
    const bool forks = !branches.empty() && branchFlag == 0;
    bool placed = false;
    controlPointTimer += seconds;
    if (controlPointTimer > values[kControlPtDelay]) {
        controlPointTimer = 0.0f;
        // The ends are moved first, because BuildControlPoints copies them into the new set.
        // PlaceBranches comes after it, since it reads the bolt points just laid.
        controlPoints.front() = worldPosition;
        controlPoints.back() = TargetPosition();
        BuildControlPoints();
        if (forks) {
            PlaceBranches();
            for (std::size_t j = 0; j < GetActiveBranchCount(); ++j)
                branches[j]->controlPointTimer = values[kControlPtDelay];
            placed = true;
        }
        boltTimer = values[kLightningDelay] + kReshapeMargin;
    } else if (emitter != nullptr && emitter->controlPointSmoothing != 0 && branchFlag == 0 && live.size() >= 3) {
        PlaceBoltPoints(1, live.size() - 2, SmoothingWeight());
    }

    // Exactly one of the two runs in each update: fresh offsets, or the old shape carried along.
    if (boltTimer > values[kLightningDelay])
        Reshape(scale);
    else
        FollowRigidly();

    // The branches come after the main bolt, whose step above has just moved their starting
    // points. After a renewal they get a step longer than lightningDelay, which pushes both of
    // their timers over, so they renew and re-shape in this same update.
    if (forks)
        for (std::size_t j = 0; j < GetActiveBranchCount(); ++j)
            branches[j]->UpdateParticles(placed ? values[kLightningDelay] + kReshapeMargin : seconds);
}

void LightningEmitter::Reshape(float scale)
{
    Particle& first = *live.front();
    Particle& last = *live.back();
    bool firstMoved = false;
    if (values[kXSize] != 0.0f || values[kYSize] != 0.0f) {
        first.PlaceOnEmitterPlane(TruncateEmitterValue(values[kXSize] * 100.0f * scale),
                                  TruncateEmitterValue(values[kYSize] * 100.0f * scale));
        firstMoved = true;
    } else {
        first.position = worldPosition;
    }
    last.position = GetTargetPoint();
    const bool lastMoved = values[kTargetSize] != 0.0f;

    const std::size_t controls = controlPoints.size();
    const std::size_t points = live.size();
    // With two control points there is a single segment, and moving either end changes all of it,
    // so the whole set is rebuilt.
    if (controls == 2) {
        if (firstMoved)
            controlPoints.front() = first.position;
        else
            controlPoints.back() = last.position;
        BuildControlPoints();
    } else if (firstMoved) {
        // The previous set keeps its old front, so the curve's start moves over by the smoothing
        // weight.
        nextPoints.front() = controlPoints.front() = first.position;
        // The points of the first control segment, and the first beyond it.
        const float segmentEnd = 1.0f / static_cast<float>(controls - 1);
        // With 5 control points and 9 bolt points the segment ends at 0.25 and h is i / 8, so
        // points 1 and 2 lie in it and point 3 is the first beyond it.
        for (std::size_t i = 1; i + 1 < points; ++i) {
            const float h = static_cast<float>(i) / static_cast<float>(points - 1);
            live[i]->position = BlendedCurvePoint(h, SmoothingWeight());
            if (h > segmentEnd)
                break;
        }
    } else if (lastMoved) {
        nextPoints.back() = controlPoints.back() = last.position;
        const float lastSegment = static_cast<float>(controls - 2) / static_cast<float>(controls - 1);
        // With 5 control points and 9 bolt points this is 0.75 x 9 = 6.75, cut to 6, plus 1: point
        // 7, the first inside the last segment.
        const auto from = static_cast<std::size_t>(lastSegment * static_cast<float>(points)) + 1;
        if (points >= 3)
            PlaceBoltPoints(from, points - 2, SmoothingWeight());
    }

    const Vector bolt = first.position - last.position;
    // A bolt without length has no direction to draw offsets along. The timer is not reset, so the
    // next update tries again.
    if (bolt == Vector{})
        return;
    boltTimer = 0.0f;
    DrawZigzagOffsets(bolt);
    // The offsets are new, so the forks must be attached again to stay on the drawn bolt.
    for (std::size_t j = 0; j < GetActiveBranchCount(); ++j)
        AttachBranch(*branches[j], static_cast<std::size_t>(branchStarts[j]));
}

void LightningEmitter::DrawZigzagOffsets(const Vector& bolt)
{
    const std::size_t count = live.size();
    const Vector u = UnitOrZero(bolt);
    // The part's own scale, not the gob's.
    const float along = values[kLightningScale] * scale * bolt.Magnitude() / static_cast<float>(count) * 0.5f;
    // The zigzag is in whole degrees. At 0 the side is not turned, and all points swing out along
    // one direction.
    const int zigzag = TruncateEmitterValue(values[kLightningZigzag]);
    const Vector axis = TargetPosition() - worldPosition;
    Vector side = sideDirection;
    float angle = 0.0f;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        if (zigzag != 0) {
            float turn = static_cast<float>(DrawModulo(zigzag));
            if ((Zel::rand() & 1) != 0)
                turn = 360.0f - turn;
            // 360 - turn is the same turn the other way round. Angle and side both carry over from
            // one point to the next.
            angle += turn;
            side = RotateVector(Quaternion::FromAxisAngle(axis, DegreesToRadians(angle)), side);
        }
        // A tent over the bolt: no sideways reach at the ends, the whole
        // lightningRadius in the middle.
        const float f = static_cast<float>(k) / static_cast<float>(count);
        // With 10 points, point 5 gets 1, and points 2 and 8 get 0.4 each.
        const float tent = f <= 0.5f ? 2.0f * f : 2.0f * (1.0f - f);
        const float sideways = values[kLightningRadius] * tent * static_cast<float>(Zel::rand() % 100) * 0.01f;
        float back = static_cast<float>(Zel::rand() % 100) * 0.01f;
        if ((Zel::rand() & 1) != 0)
            back = -back;
        // Kept apart from the positions, so the curve can be laid again without losing the zigzag.
        // The shift along the bolt stays below half the point spacing times the lightning scale
        // and the part's scale.
        pointOffsets[k] = side * sideways + u * (along * back);
    }
}

void LightningEmitter::FollowRigidly()
{
    const Vector aim = TargetPosition();
    const Vector bolt = aim - worldPosition;
    // The bolt is turned and moved but not stretched: when the target only moves farther away, the
    // points keep their spacing.
    const Quaternion turn = RotationBetweenVectors(storedBoltVector, bolt);
    const auto carry = [&](const Vector& p) { return RotateVector(turn, p - storedOrigin) + worldPosition; };
    for (const std::unique_ptr<Particle>& point : live)
        point->position = carry(point->position);
    for (Vector& point : controlPoints)
        point = carry(point);
    // Tangents are directions, so they turn but do not move.
    for (Vector& tangent : tangents)
        tangent = RotateVector(turn, tangent);
    for (std::size_t j = 0; j < GetActiveBranchCount(); ++j) {
        LightningEmitter& branch = *branches[j];
        AttachBranch(branch, static_cast<std::size_t>(branchStarts[j]));
        branch.branchTarget->SetPosition(carry(branch.branchTarget->GetPosition()));
    }
    // Must come last: carry reads storedOrigin by reference, and a change before this point would
    // misplace whatever is still to be carried.
    storedBoltVector = bolt;
    storedOrigin = worldPosition;
}

// ---- Branches ----

void LightningEmitter::AttachBranch(LightningEmitter& branch, std::size_t start) const
{
    // The bolt may have fewer points than when the branch was placed.
    const std::size_t index = std::min(start, live.size() - 1);
    // The offset is included so that the fork starts on the drawn zigzag rather than on the smooth
    // curve under it. Both sets get the point, so any blend weight starts there.
    const Vector p = live[index]->position + pointOffsets[index];
    branch.nextPoints.front() = p;
    branch.previousPoints.front() = p;
    branch.worldPosition = p;
    branch.storedBoltVector = branch.branchTarget->GetPosition() - p;
    branch.storedOrigin = p;
}

void LightningEmitter::PlaceBranches()
{
    const auto count = static_cast<int>(branches.size());
    if (count == 0)
        return;
    // Four branches give 0 to 4, so a renewal may leave the bolt without forks. Those beyond the
    // number are neither updated nor moved until chosen again.
    activeBranches = Zel::rand() % (count + 1);
    for (std::size_t j = 0; j < GetActiveBranchCount(); ++j)
        PlaceBranch(*branches[j], j);
}

void LightningEmitter::PlaceBranch(LightningEmitter& branch, std::size_t index)
{
    // One draw, from 0.1 to 0.89, decides size, start and kind of target together. With c = 0.45
    // the branch has 45% of the bolt's sizes, starts at point 4 of 10 and, not being above 0.5,
    // ends beside the bolt.
    const float c = static_cast<float>(Zel::rand() % 80) / 100.0f + 0.1f;
    // Scaled from the parent's sizes, not the branch's own, so a branch does not shrink from one
    // renewal to the next.
    for (const int size : {kSizeStart, kSizeMid, kSizeEnd, kSizeStartY, kSizeMidY, kSizeEndY})
        branch.values[size] = c * values[size];
    const std::size_t start = std::min(static_cast<std::size_t>(c * static_cast<float>(live.size())), live.size() - 1);
    branchStarts[index] = static_cast<std::int32_t>(start);
    const Vector p = live[start]->position;
    branch.controlPoints.front() = p;
    branch.worldPosition = p;
    const float pitch = -static_cast<float>(Zel::rand() % 45);
    const float heading = static_cast<float>(Zel::rand() % 360);
    const float length = values[kTangentLength];
    branch.tangents.front() =
        RotateVector(QuaternionFromEulerDegrees(pitch, 0.0f, heading), sideDirection * length);

    Gob& aim = *branch.branchTarget;
    if (c > 0.5f) {
        // To the main target; such a branch keeps the side direction it had.
        aim.SetPosition(TargetPosition());
        branch.controlPoints.back() = aim.GetPosition();
        branch.values[kTargetSize] = values[kTargetSize];
        branch.values[kBirthrate] = values[kLightningSubDiv] * Distance(aim.GetPosition(), p) + 2.0f;
        branch.tangents.back() = tangents.back();
    } else {
        // To a random point beside the bolt, part of its length away.
        const Vector first = live.front()->position;
        const Vector last = live.back()->position;
        // Between 0.125 and 0.495 of the bolt's length: 1.25 to 4.95 for a bolt of 10.
        const float reach = Distance(last, first) * 0.5f * (static_cast<float>(Zel::rand() % 75) / 100.0f + 0.25f);
        if (reach == 0.0f) {
            // A bolt without length gives the branch no room. A count of 0 makes its update return
            // its points to the pool.
            branch.values[kBirthrate] = 0.0f;
            aim.SetPosition(p);
        } else {
            const float turn = static_cast<float>(Zel::rand() % 360);
            const float along = static_cast<float>(Zel::rand() % 25) / 100.0f + 0.25f;
            // The fork's start, plus 0.25 to 0.49 of the bolt onward, plus the sideways reach in a
            // random turn.
            const Vector end = RotateVector(QuaternionFromEulerDegrees(0.0f, turn, 0.0f), sideDirection * reach) +
                               branch.controlPoints.front() + (last - first) * along;
            aim.SetPosition(end);
            branch.values[kBirthrate] = values[kLightningSubDiv] * Distance(end, p) + 2.0f;
            branch.tangents.back() = branch.tangents.front();
        }
        branch.values[kTargetSize] = 0.0f;
        branch.controlPoints.back() = aim.GetPosition();
        // The branch runs in a new direction, so the side for its jitter and zigzag is derived
        // again from its own ends.
        branch.sideDirection = SideOf(UnitOrZero(branch.controlPoints.back() - branch.controlPoints.front()));
    }
    // Taken after the target has its final place, so the branch's next rigid step measures its
    // movement from here.
    branch.storedBoltVector = aim.GetPosition() - branch.worldPosition;
    branch.storedOrigin = branch.worldPosition;
}
