// Particles: their spawn at the emitter, aging and retirement into the
// pool, texture-frame steps, the three motion laws (free flight with wind,
// gravity and bouncing; a curve to the target; attraction to the target)
// and the look (colour, alpha, size) that follows their age.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/WinRuntime.h"
#include "exobase/GeometricQueries.h"
#include "render/models/Model.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"

namespace {

constexpr float kGravity = 9.81f;
constexpr float kHalfPi = 1.5707964f;
// A particle starts this far above its spawn point.
constexpr float kSpawnLift = 0.06f;
// A stuck particle rests this far off the surface.
constexpr float kRestOffset = 0.02f;
// Share of the velocity kept by a bounce in free flight, before the emitter's own coefficient acts
// on z. The curve law does not use it.
constexpr float kBounceKeep = 0.75f;
// Compared with the squared speed, so a particle comes to rest below a speed of about 0.71.
constexpr float kRestSpeedSquared = 0.5f;
// The dead-space turn ends for every angle after this many rounds (at a
// dead space of pi/2 its test never fails).
constexpr int kMaxDeadSpaceTurns = 16;
// Past every particle this many: the wind is sampled for every sixth only.
constexpr std::size_t kWindSampleAll = 49;

Vector Lerp(const Vector& a, const Vector& b, float t)
{
    return a * (1.0f - t) + b * t;
}

float Lerp(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

} // namespace

// The draw is made even when the modulus is zero, so the random sequence advances by one step
// either way.
int DrawModulo(int modulus)
{
    const int draw = Zel::rand();
    return modulus != 0 ? draw % modulus : 0;
}

// Converting a float outside the range of int is undefined in C++, hence the limit of a thousand
// million either way and zero for infinities and NaN. Fractions are cut toward zero: -2.7 gives
// -2.
int TruncateEmitterValue(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::fmax(-1.0e9f, std::fmin(1.0e9f, value)));
}

Particle::Particle(PartEmitter* owner) : emitter(owner)
{
    // A step of zero seconds makes InheritEmitterVelocity fall back on its fixed factor instead of
    // dividing by zero.
    Particle::Spawn(0.0f, 1.0f);
}

// Sets the whole motion state anew, so it can run again on a particle that has already lived. The
// order matters: the inherited velocity measures from the placed position, the spread needs that
// position for its view direction, and the final direction is read from the orientation that the
// spread has turned.
void Particle::Spawn(float seconds, float scale)
{
    const float* v = emitter->values;
    stuck = 0;
    spin = 0.0f;
    age = 0.0f;
    stepTime = frameTime = 0.0f;
    inheritedSpeed = 0.0f;
    inheritedDirection = {};
    orientation = emitter->worldOrientation;
    frame = TruncateEmitterValue(v[kFrameStart]);
    float offset = 0.0f;
    // The offset is drawn in hundredths with a random sign: a value of 2.5 gives k from 0 to 249
    // and an offset between -2.49 and 2.49.
    if (v[kRandVel] > 0.01f) {
        int k = DrawModulo(TruncateEmitterValue(v[kRandVel] * 100.0f));
        if ((Zel::rand() & 1) != 0)
            k = -k;
        offset = static_cast<float>(k) * 0.01f;
    }
    const int ix = TruncateEmitterValue(v[kXSize] * 100.0f * scale);
    const int iy = TruncateEmitterValue(v[kYSize] * 100.0f * scale);
    if (ix != 0 || iy != 0)
        PlaceOnEmitterPlane(ix, iy);
    else
        position = emitter->worldPosition;
    position.z += kSpawnLift;
    // Taken after the lift, so the trail begins exactly where the particle does.
    trailPoint = position;
    if (emitter->HasFlag(kEmitterInheritVelocity))
        InheritEmitterVelocity(seconds);
    if (v[kSpread] != 0.0f)
        ApplySpread();
    direction = RotateVector(orientation, kUnitZ);
    velocity = direction * (v[kVelocity] + offset);
}

// Offsets run along the emitter's own x and y axes, so the spawn area turns with it.
void Particle::PlaceOnEmitterPlane(int ix, int iy)
{
    const auto half = [](int extent) {
        if (extent < 1)
            return 0;
        const int first = Zel::rand();
        const int second = Zel::rand();
        // The extent is in hundredths of the emitter's value and the result in ten-thousandths of
        // a unit. A size of 200 at scale 1 gives an extent of 20000, a modulus of 10000 and
        // offsets up to 0.9999 either way. An extent of 1 halves to a modulus of 0, which the next
        // line must catch before the remainder is taken.
        const int modulus = static_cast<int>(static_cast<float>(extent) * 0.5f);
        return modulus != 0 ? (first * second) % modulus : 0;
    };
    int hx = half(ix);
    int hy = half(iy);
    if ((Zel::rand() & 1) != 0)
        hx = -hx;
    if ((Zel::rand() & 1) != 0)
        hy = -hy;
    position = emitter->worldPosition + emitter->axisX * (static_cast<float>(hx) * 0.0001f) +
               emitter->axisY * (static_cast<float>(hy) * 0.0001f);
}

void Particle::InheritEmitterVelocity(float seconds)
{
    // Turns the emitter's movement over one step into a speed: 0.1 units in 0.05 seconds gives k =
    // 20 and a speed of 2.
    const float k = seconds > 0.0f ? 1.0f / seconds : 0.01f;
    const float d = Distance(emitter->worldPosition, position);
    const Vector turn =
        RotateVector(emitter->worldOrientation, kUnitZ) - RotateVector(emitter->previousOrientation, kUnitZ);
    // The second term adds the swing of the emitter's z axis, which grows with the particle's
    // distance from the emitter's centre.
    const Vector v = (emitter->worldPosition - emitter->previousPosition) * k + turn * (d * k);
    inheritedSpeed = v.Magnitude();
    // Kept as a unit direction and a speed, so the motion steps can let the speed fade without
    // touching the direction. No movement gives a zero vector instead of a division by zero.
    inheritedDirection = inheritedSpeed > 0.0f ? v * (1.0f / inheritedSpeed) : Vector{};
}

void Particle::ApplySpread()
{
    const float* v = emitter->values;
    const Camera* camera = CurrentRenderCamera();
    const Vector eye = camera != nullptr ? camera->GetPosition() : Vector{};
    const Vector view = (position - eye).Normalized();
    // Half the spread is the largest tilt: a spread of 1 gives draws from 0 to 50, so 0 to 0.5
    // radians. The added 1 makes the upper limit reachable and keeps the modulus from being zero
    // for a tiny positive spread.
    const float tilt = static_cast<float>(DrawModulo(TruncateEmitterValue(v[kSpread] * 0.5f * 100.0f) + 1)) * 0.01f;
    orientation = Quaternion::FromAxisAngle(emitter->axisX, tilt) * orientation;
    // A roll of 0 to 6.27 radians, nearly a full turn, carries the tilted direction around the
    // emitter's z axis. It has to follow the tilt; rolled first, the particles would all lean to
    // the same side.
    const float roll = static_cast<float>(DrawModulo(628)) * 0.01f;
    orientation = Quaternion::FromAxisAngle(emitter->axisZ, roll) * orientation;
    const float deadSpace = emitter->GetEmitterNode() != nullptr ? emitter->GetEmitterNode()->deadSpace : 0.0f;
    if (deadSpace == 0.0f)
        return;
    Vector up = RotateVector(orientation, kUnitY);
    float t = DotProduct(view, up);
    // Turns again while the particle's y axis is too close to a right angle with the view. For a
    // dead space of 0.5 the limit is sin(0.5), about 0.48, so a product of 0.2 is turned and one
    // of 0.5 is left.
    for (int turn = 0; turn < kMaxDeadSpaceTurns && std::cos(kHalfPi - deadSpace) > std::fabs(t); ++turn) {
        const float angle = t < 0.0f ? deadSpace + kHalfPi - t : t - kHalfPi + deadSpace;
        orientation = Quaternion::FromAxisAngle(CrossProduct(view, up), angle) * orientation;
        up = RotateVector(orientation, kUnitY);
        t = std::fabs(DotProduct(view, up));
    }
}

ChunkyParticle::ChunkyParticle(PartEmitter* owner, float /*seconds*/) : Particle(owner)
{
    // The owner must have an emitter node, as it is read without a check.
    const EmitterNode* node = owner->GetEmitterNode();
    // One character longer than the node's field, so a name that fills the field completely still
    // ends in a zero.
    char name[sizeof node->chunkName + 1] = {};
    std::copy(std::begin(node->chunkName), std::end(node->chunkName), name);
    // The gob may come back null, and the particle then lives on without a model; the other users
    // of instance test for that.
    instance = CreateModelGob(name, "", nullptr, nullptr);
    if (instance != nullptr)
        instance->SetScene(owner->GetParticleScene());
}

ChunkyParticle::~ChunkyParticle()
{
    DeleteGobWhenSafe(instance);
}

void ChunkyParticle::Spawn(float seconds, float scale)
{
    // The scale goes to the model below, not to the spawn area, which is why the base spawn gets
    // 1.
    Particle::Spawn(seconds, 1.0f);
    if (instance == nullptr)
        return;
    // Needed on a respawn, because RetireParticles takes the model out of the scene without
    // deleting it.
    instance->SetScene(emitter->GetParticleScene());
    instance->SetScale(true, scale);
    instance->PlayAnimation("impact", AnimOnce, 1.0f, 0.0f);
}

// ---- The emitter's work on its particles ----

void PartEmitter::RetireParticles(float seconds)
{
    const float life = values[kLifeExp];
    // Runs from the back, so an erase moves only particles that have already been handled.
    for (std::size_t i = live.size(); i-- > 0;) {
        Particle& particle = *live[i];
        // Age is tested before it grows, so a particle that passes its life in this call stays
        // live until the next one. With a life of 1 and steps of 0.4 it reaches 1.2 in the third
        // call and retires in the fourth. A negative life disables retirement.
        if (life >= 0.0f && particle.age >= life) {
            if (ChunkyParticle* chunky = particle.AsChunky(); chunky != nullptr && chunky->instance != nullptr)
                chunky->instance->SetScene(nullptr);
            pool.push_back(std::move(live[i]));
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        particle.age += seconds;
        // A negative step could push the age below zero, where later time differences would no
        // longer fit.
        if (particle.age < 0.0f) {
            particle.age = 0.0f;
            particle.stepTime = 0.0f;
        }
    }
}

// d is the time one frame lasts. Zero, or a start equal to the end, means there is nothing to
// animate; the early return also guards the division by d.
void PartEmitter::AdvanceFrames(float d)
{
    const float start = values[kFrameStart];
    const float end = values[kFrameEnd];
    if (d == 0.0f || start == end)
        return;
    // Going by its use here, this flag makes the frames run around the range; without it they stop
    // at the last one.
    const bool wraps = HasFlag(kEmitterRandomFrame);
    const int n = std::abs(TruncateEmitterValue(end - start)) + 1;
    const int first = TruncateEmitterValue(start);
    const int last = TruncateEmitterValue(end);
    for (const auto& each : live) {
        Particle& particle = *each;
        const float e = particle.age - (wraps ? particle.stepTime : particle.frameTime);
        if (e < d)
            continue;
        if (HasFlag(kEmitterRandomStep)) {
            particle.frame = Zel::rand() % n;
        } else {
            // A long step can pass several frames at once: 0.35 seconds at 0.1 per frame advances
            // by 3.
            const int k = TruncateEmitterValue(std::floor(e / d));
            if (end >= start) {
                particle.frame += k;
                if (wraps) {
                    particle.frameTime += static_cast<float>(k) * d;
                    // With frames 4 to 7, frame 6 moved on by 3 is 9, which wraps to 4 + 5 % 4 =
                    // 5.
                    particle.frame = first + (particle.frame - first) % (last - first + 1);
                } else {
                    particle.frame = std::min(particle.frame, last);
                }
            } else {
                particle.frame -= k;
                if (wraps) {
                    particle.frameTime -= static_cast<float>(k) * d;
                    // The same wrap for a falling range: from 7 down to 4, frame 5 less 3 is 2,
                    // and adding 4 gives 6.
                    while (particle.frame < last)
                        particle.frame += first - last + 1;
                } else {
                    particle.frame = std::max(particle.frame, last);
                }
            }
        }
        if (!wraps)
            particle.frameTime = static_cast<float>(particle.frame) * d;
        if (values[kLifeExp] >= 0.0f) {
            particle.stepTime = particle.age;
        } else {
            // An endless particle's age restarts at each frame step.
            particle.stepTime = 0.0f;
            particle.age = 0.0f;
        }
    }
}

namespace {

// The base position of a particle: carried rigidly with the emitter's turn
// and move under the inherit flag, else where it is.
Vector BasePosition(PartEmitter& emitter, Particle& particle)
{
    if (!emitter.HasFlag(kEmitterInherit))
        return particle.position;
    // The turn made since the previous step. It is applied to the velocity as a side effect, so
    // calling this twice for one particle in a step would turn the velocity twice.
    const Quaternion turn = emitter.worldOrientation * emitter.previousOrientation.Inverse();
    particle.velocity = RotateVector(turn, particle.velocity);
    return RotateVector(turn, particle.position - emitter.previousPosition) + emitter.worldPosition;
}

void ApplyGravityAndInheritance(PartEmitter& emitter, Particle& particle, float seconds)
{
    particle.position += particle.inheritedDirection * (seconds * particle.inheritedSpeed);
    // The inherited speed fades by the fraction of a second passed: 10 becomes 9 after 0.1
    // seconds. The absolute value keeps it from changing sign when a step is longer than one
    // second.
    particle.inheritedSpeed = std::fabs((1.0f - seconds) * particle.inheritedSpeed);
    particle.velocity.z += emitter.values[kMass] * -kGravity * seconds;
}

Vector WindAt(PartEmitter& emitter, const Vector& point, float seconds)
{
    Scene* scene = emitter.GetParticleScene();
    return scene != nullptr ? scene->GetWindAt(point.x, point.y, point.z, seconds) : Vector{};
}

} // namespace

// Needs a target, which is read without a check. Each call draws a new point, so the motion laws
// call it once per step and aim all their particles at the same spot.
Vector PartEmitter::GetTargetPoint() const
{
    Vector point = GetTarget()->GetPosition();
    if (values[kTargetSize] == 0.0f)
        return point;
    const int modulus = TruncateEmitterValue(values[kTargetSize] * 50.0f);
    for (float* component : {&point.x, &point.y, &point.z}) {
        const int draw = Zel::rand();
        // One draw gives both size and sign. For a target size of 2 the modulus is 100: a draw of
        // 135 gives +0.35 and a draw of 134 gives -0.34.
        int k = modulus != 0 ? draw % modulus : 0;
        if ((draw & 1) == 0)
            k = -k;
        *component += static_cast<float>(k) / 100.0f;
    }
    return point;
}

void PartEmitter::Stick(Particle& particle, const Vector& normal)
{
    particle.stuck = 1;
    particle.orientation = RotationBetweenVectors(kUnitZ, normal);
    particle.position += normal * kRestOffset;
    particle.direction = normal;
    const EmitterNode* emitter = GetEmitterNode();
    // A model is lifted by the start size as well as by the rest offset.
    if (emitter != nullptr && emitter->chunkName[0] != '\0')
        particle.position += normal * values[kSizeStart];
}

void PartEmitter::Bounce(Particle& particle, const Vector& from, float seconds, bool curveLaw)
{
    hitTest->ClearResult();
    const EmitterNode* emitter = GetEmitterNode();
    const bool chunks = emitter != nullptr && emitter->chunkName[0] != '\0';
    // The hit test is shared by the emitter's particles, so the previous particle's model must be
    // dropped from the list before this one's is added; otherwise the wrong model would be
    // ignored.
    hitTest->ignoreGobs.clear();
    if (ChunkyParticle* chunky = particle.AsChunky(); chunks && chunky != nullptr && chunky->instance != nullptr)
        hitTest->ignoreGobs.push_back(chunky->instance);
    Scene* scene = GetParticleScene();
    if (scene == nullptr)
        return;
    Vector end = particle.position;
    // On the curve law a model's path is tested beyond its centre, by the step times the start
    // size: a step of 2 with a size of 0.5 looks 1 unit further.
    if (curveLaw && chunks)
        end = particle.position + (particle.position - from) * values[kSizeStart];
    Vector hit;
    if (scene->IntersectSegment(&hit, hitTest.get(), from.x, from.y, from.z, end.x, end.y, end.z) == 0)
        return;
    particle.position = hit;
    const Vector n = hitTest->hitNormal;
    // Mirrors the velocity about the surface: (1, 0, -4) on a floor with normal (0, 0, 1) becomes
    // (1, 0, 4).
    const Vector reflected = particle.velocity - n * (2.0f * DotProduct(n, particle.velocity));
    if (!curveLaw) {
        // A coefficient of zero means the particle sticks at its first contact, with no speed
        // left.
        if (values[kBounceCo] == 0.0f) {
            particle.velocity = {};
            Stick(particle, n);
            return;
        }
        particle.velocity = reflected * kBounceKeep;
        // Steps up to 0.033 seconds leave the factor at 1; longer ones damp the z speed more, to
        // 0.66 at 0.05 seconds and no lower than 0.5. The inner maximum avoids dividing by zero.
        const float c = std::max(std::min(0.033f / std::max(seconds, 1e-6f), 1.0f), 0.5f);
        particle.velocity.z *= values[kBounceCo] * c;
        if (DotProduct(particle.velocity, particle.velocity) < kRestSpeedSquared)
            Stick(particle, n);
        return;
    }
    particle.velocity = reflected * values[kBounceCo];
    particle.position += n * 0.005f;
    if (DotProduct(particle.velocity, particle.velocity) < kRestSpeedSquared) {
        // Sets the resting state by hand instead of calling Stick, because the lift by the start
        // size follows below for each bounce of a model and would otherwise be added twice.
        particle.stuck = 1;
        particle.orientation = RotationBetweenVectors(kUnitZ, n);
        particle.position += n * kRestOffset;
        particle.direction = n;
    }
    if (chunks)
        particle.position += n * values[kSizeStart];
}

void PartEmitter::MoveParticles(float seconds)
{
    // The plain inherit flag rules this out, since BasePosition already carries the particle with
    // the emitter and the move would count twice.
    const bool local = gob != nullptr && (GetFlags() & (kEmitterInherit | kEmitterInheritLocal)) == kEmitterInheritLocal;
    const bool windy = HasFlag(kEmitterAffectedByWind);
    Vector sample;
    for (std::size_t i = 0; i < live.size(); ++i) {
        Particle& particle = *live[i];
        // A stuck particle gets no further motion here, not even the shift of its gob.
        if (particle.stuck != 0)
            continue;
        const Vector old = particle.position;
        Vector base = BasePosition(*this, particle);
        if (local) {
            // Measured against the reference stored at the end of the previous step. The trail
            // point takes the same shift, so the trail is not stretched by the gob's own movement.
            const Vector shift = gob->GetPosition() - referencePosition;
            base += shift;
            particle.trailPoint += shift;
        }
        if (HasFlag(kEmitterInheritPart)) {
            const Vector shift = worldPosition - referencePosition;
            base += shift;
            particle.trailPoint += shift;
        }
        particle.position = base + particle.velocity * seconds;
        particle.position += particle.inheritedDirection * (seconds * particle.inheritedSpeed);
        if (windy) {
            // In a crowd of more than 49 the sample is kept from one particle to the next, which
            // is why it is declared outside the loop.
            if (i % 6 == 0 || live.size() <= kWindSampleAll)
                sample = WindAt(*this, base, seconds);
            particle.position += sample;
        }
        // Comes after the position has moved, so this step's gravity shows in the next step's
        // movement.
        particle.velocity.z += values[kMass] * -kGravity * seconds;
        particle.inheritedSpeed = std::fabs((1.0f - seconds) * particle.inheritedSpeed);
        if (HasFlag(kEmitterBounce))
            Bounce(particle, old, seconds, false);
    }
    // Updated after the loop, so that each particle sees the same shift; inside it, the first
    // particle would use the shift up.
    if (gob != nullptr && HasFlag(kEmitterInheritLocal)) {
        referencePosition = gob->GetPosition();
        referenceOrientation = gob->GetOrientation();
    } else if (HasFlag(kEmitterInheritPart)) {
        referencePosition = worldPosition;
        referenceOrientation = worldOrientation;
    }
}

void PartEmitter::MoveParticlesBezier(float seconds)
{
    const Vector aim = GetTargetPoint();
    const Vector start = worldPosition;
    // The curve leaves along the emitter's z axis and arrives along the line of the target's z
    // axis, each control value setting how far its handle reaches.
    const Vector startControl = start + axisZ * values[kP2PBezier2];
    const Vector endControl =
        aim + RotateVector(GetTarget()->GetOrientation(), kUnitZ) * values[kP2PBezier3];
    for (const auto& each : live) {
        Particle& particle = *each;
        const Vector old = particle.position;
        const Vector base = BasePosition(*this, particle);
        Vector free = base + particle.velocity * seconds;
        if (HasFlag(kEmitterAffectedByWind))
            free += WindAt(*this, base, seconds);
        // A life of 0 or below would give no fraction at all.
        const float life = values[kLifeExp];
        const float c = life > 0.0f ? std::clamp(particle.age / life, 0.0f, 1.0f) : 1.0f;
        const Vector curve = CubicBezier(start, aim, startControl, endControl, c);
        // The weight moves the particle from free flight onto the curve as it ages. With a combine
        // value of 1, half a life gives 0.125, so the free position still counts for 87.5 percent;
        // at full life the weight is 1.
        const float w = std::pow(c * c * c, values[kCombineTime]);
        particle.position = free * (1.0f - w) + curve * w;
        ApplyGravityAndInheritance(*this, particle, seconds);
        hitTest->ClearResult();
        if (HasFlag(kEmitterBounce))
            Bounce(particle, old, seconds, true);
    }
}

void PartEmitter::MoveParticlesToTarget(float seconds)
{
    const Vector aim = GetTargetPoint();
    const float threshold = values[kThreshold];
    const bool local = gob != nullptr && (GetFlags() & (kEmitterInherit | kEmitterInheritLocal)) == kEmitterInheritLocal;
    const bool part = gob != nullptr && HasFlag(kEmitterInheritPart);
    for (const auto& each : live) {
        Particle& particle = *each;
        const Vector old = particle.position;
        Vector base = BasePosition(*this, particle);
        if (local || part) {
            const Quaternion g = gob->GetOrientation();
            const Quaternion back = referenceOrientation.Inverse();
            // Undoes the orientation stored at the last step and applies the present one, so the
            // particle turns rigidly with its gob.
            base = RotateVector(g, RotateVector(back, base - referencePosition));
            if (local) {
                base += gob->GetPosition();
            } else {
                // This shift and the reference position added further down sum to the emitter's
                // present world position, which is where the turned offset is attached.
                const Vector shift = worldPosition - referencePosition;
                base += shift;
                particle.trailPoint += shift;
                particle.trailPoint =
                    RotateVector(g, RotateVector(back, particle.trailPoint - gob->GetPosition())) + gob->GetPosition();
                base += referencePosition;
            }
            particle.velocity = RotateVector(g, RotateVector(back, particle.velocity));
        }
        Vector next = base + particle.velocity * seconds;
        if (HasFlag(kEmitterAffectedByWind))
            next += WindAt(*this, base, seconds);
        const Vector toAim = aim - base;
        if (DotProduct(toAim, toAim) <= threshold * threshold) {
            // Arrived: it expires at the next retirement, left where it is.
            particle.age = values[kLifeExp];
            continue;
        }
        // Raising the drag to the power of the step makes it independent of the step length: 0.5
        // halves the speed in one second, whether in one step or in two of half a second.
        particle.velocity *= std::pow(values[kDrag], seconds);
        const Vector pull = toAim.Normalized() * (values[kGrav] * seconds);
        next += pull * seconds;
        particle.velocity += pull;
        // A particle that has not moved keeps its old direction, as a zero step has none to
        // normalize.
        if (!(next == base))
            particle.direction = (next - base).Normalized();
        // Tests the whole path of the step, not just its end, so a fast particle that flies past
        // the target between two positions still counts as arrived.
        if (DistanceSquared(ClosestPointOnSegment(base, next, aim), aim) <= threshold * threshold)
            particle.age = values[kLifeExp];
        particle.position = next;
        ApplyGravityAndInheritance(*this, particle, seconds);
        hitTest->ClearResult();
        if (HasFlag(kEmitterBounce))
            Bounce(particle, old, seconds, true);
    }
    if (gob != nullptr && HasFlag(kEmitterInheritLocal)) {
        referencePosition = gob->GetPosition();
        referenceOrientation = gob->GetOrientation();
    } else if (part) {
        referencePosition = worldPosition;
        // Stores the gob's orientation, not the emitter's as MoveParticles does, because the turn
        // in the loop above is measured from the gob's.
        referenceOrientation = gob->GetOrientation();
    }
}

// f is the point in the particle's life, on the same scale as the percent values. The branches
// test from the end backwards, so each one knows that f lies below the later marks.
ParticleLook PartEmitter::LookAt(float f) const
{
    const float* v = values;
    ParticleLook look;
    const bool anyHeight = v[kSizeStartY] != 0.0f || v[kSizeMidY] != 0.0f || v[kSizeEndY] != 0.0f;
    const auto heightOr = [&](float height) { return height != 0.0f ? height : look.width; };
    const auto between = [&](const Vector& c0, const Vector& c1, float a0, float a1, float w0, float w1, float h0,
                             float h1, float t) {
        look.colour = Lerp(c0, c1, t);
        look.alpha = Lerp(a0, a1, t);
        look.width = Lerp(w0, w1, t);
        // When both heights are zero the height follows the width and the particle stays square.
        // The width must therefore be set first, as it must for heightOr.
        look.height = h0 == 0.0f && h1 == 0.0f ? look.width : Lerp(h0, h1, t);
    };
    if (v[kLifeExp] < 0.0f) {
        look.colour = colorStart;
        look.alpha = v[kAlphaStart];
        look.width = v[kSizeStart];
        look.height = anyHeight ? v[kSizeStartY] : look.width;
    } else if (v[kPercentStart] == 255.0f) {
        between(colorStart, colorEnd, v[kAlphaStart], v[kAlphaEnd], v[kSizeStart], v[kSizeEnd], v[kSizeStartY],
                v[kSizeEndY], f);
    } else if (f >= v[kPercentEnd]) {
        look.colour = colorEnd;
        look.alpha = v[kAlphaEnd];
        look.width = v[kSizeEnd];
        look.height = heightOr(v[kSizeEndY]);
    } else if (f >= v[kPercentMid]) {
        const float span = v[kPercentEnd] - v[kPercentMid];
        // With marks at 0.2, 0.5 and 0.8, an f of 0.65 gives 0.15 / 0.3 = 0.5, halfway between the
        // middle and the end look.
        between(colorMid, colorEnd, v[kAlphaMid], v[kAlphaEnd], v[kSizeMid], v[kSizeEnd], v[kSizeMidY], v[kSizeEndY],
                span != 0.0f ? (f - v[kPercentMid]) / span : 1.0f);
    } else if (f >= v[kPercentStart]) {
        const float span = v[kPercentMid] - v[kPercentStart];
        between(colorStart, colorMid, v[kAlphaStart], v[kAlphaMid], v[kSizeStart], v[kSizeMid], v[kSizeStartY],
                v[kSizeMidY], span != 0.0f ? (f - v[kPercentStart]) / span : 1.0f);
    } else {
        look.colour = colorStart;
        look.alpha = v[kAlphaStart];
        look.width = v[kSizeStart];
        look.height = heightOr(v[kSizeStartY]);
    }
    // Emitter values may lie outside 0 to 1, so colour and alpha are limited here for each branch
    // alike; width and height pass through as they are.
    look.colour = {std::clamp(look.colour.x, 0.0f, 1.0f), std::clamp(look.colour.y, 0.0f, 1.0f),
                   std::clamp(look.colour.z, 0.0f, 1.0f)};
    look.alpha = std::clamp(look.alpha, 0.0f, 1.0f);
    return look;
}
