// The emitter part's life: made by its update word, set up from its node's
// words, updated each frame in the world pose of its part, bounded by the
// reach of its particles, and told its target and detonations by events.
// The kinds' birth rules follow it.
#include "render/scene/PartEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/WinRuntime.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Gob.h"
#include "render/scene/LightningEmitter.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/WindField.h"

namespace {

// A timer value no frame time comes near; Setup gives it to the control point timer of every
// emitter and to the bolt timer of a lightning emitter.
constexpr float kNoTimer = 10000.0f;
constexpr float kGravity = 9.81f;
// Enlarges only the reach worked out from the particles' motion in UpdateRadius; the distance to a
// target and the reach of chunk instances are used as they are.
constexpr float kReachMargin = 1.15f;
// Models of the emitter-bounds class are never culled by their emitters.
constexpr float kUnboundedReach = 10000.0f;
constexpr float kListenerReach = 9999.0f;
constexpr float kTwoPi = 6.2831855f;
// The emitter's bounce queries test the rooms only.
constexpr std::int32_t kRoomsOnlyQuery = 1;

bool Is(const char* word, const char* expected)
{
    return std::strcmp(word, expected) == 0;
}

// The match is exact, case included, and a word not in the table gives kRenderUnset.
std::int32_t RenderModeOf(const char* word)
{
    struct Entry {
        const char* word;
        std::int32_t mode;
    };
    static constexpr Entry kModes[] = {{"Normal", kRenderNormal},
                                       {"Billboard_to_Local_Z", kRenderLocalZ},
                                       {"Billboard_to_World_Z", kRenderWorldZ},
                                       {"Linked", kRenderLinked},
                                       {"Aligned_to_World_Z", kRenderAlignedWorldZ},
                                       {"Aligned_to_Particle_Dir", kRenderParticleDirection},
                                       {"Motion_Blur", kRenderMotionBlur}};
    for (const Entry& entry : kModes)
        if (Is(word, entry.word))
            return entry.mode;
    return kRenderUnset;
}

// Case is ignored here, unlike the render words, and an unknown or empty word falls back to
// additive.
std::int32_t BlendModeOf(const char* word)
{
    if (_stricmp(word, "Normal") == 0)
        return kBlendNormal;
    if (_stricmp(word, "PunchThrough") == 0 || _stricmp(word, "Punch-Through") == 0)
        return kBlendPunchThrough;
    return kBlendAdditive;
}

// The node's word fields need not end inside their bytes.
template <std::size_t N>
void CopyWord(const char (&field)[N], char (&out)[N + 1])
{
    // The out buffer is one longer than the field by its type, so a field filled to its last byte
    // still gets a terminator. The 33-byte buffers of the callers therefore accept 32-byte fields
    // only.
    std::memcpy(out, field, N);
    out[N] = '\0';
}

float Largest(float a, float b, float c)
{
    return std::max(a, std::max(b, c));
}

} // namespace

PartEmitter::PartEmitter(ModelNode* emitterNode)
    : Part(emitterNode), hitTest(std::make_unique<SceneHitTest>(kRoomsOnlyQuery, 0xBFFFFFFFu, 0))
{
    values[kBlurLength] = 1.0f;
    values[kPercentStart] = 255.0f;
    values[kPercentMid] = 255.0f;
    values[kPercentEnd] = 255.0f;
}

PartEmitter::~PartEmitter()
{
    // The particles were made with a pointer to this emitter, so they are destroyed here, while
    // its other members still exist, and not during member destruction.
    hitTest.reset();
    while (!live.empty())
        live.pop_back();
    while (!pool.empty())
        pool.pop_back();
    // An emitter of a room has no gob but sits in the frame's lists too.
    RemovePartFromFrameLists(this);
    target.Clear();
}

const EmitterNode* PartEmitter::GetEmitterNode() const
{
    return AsEmitterNode(node);
}

std::uint32_t PartEmitter::GetFlags() const
{
    const EmitterNode* emitter = GetEmitterNode();
    return emitter != nullptr ? emitter->flags : 0;
}

void PartEmitter::Dump() const
{
    DumpPartFields();
    PrintFieldPositions(" -> PartEmitter: ", this,
                        {&values, &colorMid, &colorEnd, &colorStart, &detonate, &blendMode, &renderMode,
                         &spawnAccumulator, &reachRadius, &boltTimer, &controlPointTimer, &axisX, &axisY, &axisZ,
                         &trailCarry, &referencePosition, &referenceOrientation, &worldPosition, &worldOrientation,
                         &previousPosition, &previousOrientation, &live, &pool, &target, &hitTest, &targetReport,
                         &kindTag, &initialised});
}

// Must run after construction and after the gob is assigned: it asks for the lightning kind and
// registers a listener on the gob. The pose copied here is only a placeholder, since clearing the
// initialised mark makes the first Update read the real one.
void PartEmitter::Setup()
{
    const EmitterNode* emitter = GetEmitterNode();
    if (emitter == nullptr)
        return;
    char word[33];
    CopyWord(emitter->render, word);
    renderMode = RenderModeOf(word);
    initialised = 0;
    kindTag = 7;
    // Only a point-to-point emitter on a gob listens for its target. The report is kept so that
    // OnEmitterTarget can remove it again.
    if ((emitter->flags & kEmitterP2P) != 0 && gob != nullptr)
        targetReport = gob->AddKeyEventReport(&OnEmitterTarget, "_EmitterTarget", this, 0, kListenerReach);
    CopyWord(emitter->blend, word);
    blendMode = BlendModeOf(word);
    material = std::make_unique<Material>();
    material->SetFromPart(this);
    // The other kinds start at 0, which an explosion needs: it bursts only while this timer is
    // below 1.
    boltTimer = AsLightningEmitter() != nullptr ? kNoTimer : 0.0f;
    controlPointTimer = kNoTimer;
    spawnAccumulator = 0.0f;
    trailCarry = {};
    previousPosition = worldPosition;
    previousOrientation = worldOrientation;
    axisX = RotateVector(worldOrientation, kUnitX);
    axisY = RotateVector(worldOrientation, kUnitY);
    axisZ = RotateVector(worldOrientation, kUnitZ);
}

// Takes the reference pose on the first call, then moves the old world pose into the previous one,
// reads the new one and runs the kind's own rule. That order matters, because births by distance
// measure the path between the two positions.
void PartEmitter::Update(float seconds)
{
    Vector gobShift;
    // Left out on the first update, because the reference position is not taken until further
    // down.
    if (HasFlag(kEmitterInheritLocal) && gob != nullptr && initialised != 0)
        gobShift = gob->GetPosition() - referencePosition;
    if (initialised == 0) {
        // The pose is read here and again below, so on the first update previous and current
        // position agree and a fountain that spawns by distance does not see a jump from the
        // origin.
        GetWorldTransform(worldPosition, worldOrientation);
        if (gob != nullptr && HasFlag(kEmitterInheritLocal | kEmitterInheritPart)) {
            referencePosition = gob->GetPosition();
            referenceOrientation = gob->GetOrientation();
        }
        // Written after the gob's pose, so the part's own pose wins when both inherit flags are
        // set.
        if (HasFlag(kEmitterInheritPart)) {
            referencePosition = worldPosition;
            referenceOrientation = worldOrientation;
        }
        if (const Gob* aim = GetTarget()) {
            reachRadius = Distance(worldPosition, aim->GetPosition());
            if (LightningEmitter* bolt = AsLightningEmitter())
                bolt->BuildFirstControlPoints();
        }
        initialised = 1;
    }
    previousPosition = worldPosition + gobShift;
    previousOrientation = worldOrientation;
    GetWorldTransform(worldPosition, worldOrientation);
    axisX = RotateVector(worldOrientation, kUnitX);
    axisY = RotateVector(worldOrientation, kUnitY);
    axisZ = RotateVector(worldOrientation, kUnitZ);
    UpdateParticles(seconds);
}

// Tries three answers in order: a fixed reach for models of the emitter-bounds class, the distance
// to the target, and last a bound from the particles' speed, fall, size and spawn extent.
void PartEmitter::UpdateRadius()
{
    const Model* model = gob != nullptr ? gob->GetModel() : nullptr;
    if (model != nullptr && (model->classification & Model::kClassEmitterBounds) != 0) {
        reachRadius = kUnboundedReach;
        return;
    }
    Vector position;
    Quaternion orientation;
    GetWorldTransform(position, orientation);
    if (const Gob* aim = GetTarget()) {
        reachRadius = Distance(position, aim->GetPosition());
        return;
    }
    const float life = values[kLifeExp];
    const float g = std::fabs(values[kMass] * kGravity);
    const float sx = 0.5f * Largest(values[kSizeStart], values[kSizeEnd], values[kSizeMid]);
    float sy = 0.5f * Largest(values[kSizeStartY], values[kSizeEndY], values[kSizeMidY]);
    // Without Y sizes the particle counts as square, its half height taken from the X sizes.
    if (!(sy > 0.0f))
        sy = sx;
    // These two values are in hundredths of the reach's unit: 300 and 400 add 5 to the reach.
    const float rx = values[kXSize] / 100.0f;
    const float ry = values[kYSize] / 100.0f;
    // The terms are summed as if all pointed the same way. With life 2, velocity 3, random
    // velocity 1, mass 1, size 1 and no spawn extent: 8 + 19.62 + 0.71 = 28.33, and about 32.6
    // with the margin.
    const float reach = life * (values[kRandVel] + values[kVelocity]) + life * life * g * 0.5f +
                        std::sqrt(sx * sx + sy * sy) + std::sqrt(rx * rx + ry * ry);
    reachRadius = reach * kReachMargin;
    // MakeParticle chooses the kind by the node's chunk name, so the first particle that is not
    // chunky ends the search. Chunk instances can only widen the reach, never shrink it.
    for (const auto& particle : live) {
        ChunkyParticle* chunky = particle->AsChunky();
        if (chunky == nullptr)
            break;
        if (chunky->instance != nullptr)
            reachRadius = std::max(reachRadius, Distance(position, chunky->instance->GetPosition()) +
                                                    chunky->instance->GetBoundsRadius());
    }
}

float PartEmitter::GetGobScale() const
{
    return gob != nullptr ? gob->GetScale() : 1.0f;
}

// The current scene goes first, and the gob's is the fallback. The result can be null, so callers
// have to test it.
Scene* PartEmitter::GetParticleScene() const
{
    if (Scene* scene = CurrentScene())
        return scene;
    return gob != nullptr ? gob->GetScene() : nullptr;
}

void PartEmitter::StepTrail(Particle& particle, float seconds)
{
    // The trail point closes a share of its gap to the particle: blur length 0.5 and a step of 0.1
    // give a fifth. A step longer than the blur length gives 1 and lands on the particle. The zero
    // test guards the division.
    if (renderMode == kRenderMotionBlur && values[kBlurLength] != 0.0f) {
        const float f = std::min(values[kBlurLength], seconds) / values[kBlurLength];
        particle.trailPoint = particle.position * f + particle.trailPoint * (1.0f - f);
    }
}

void PartEmitter::StepTrailAndSpin(Particle& particle, float seconds)
{
    StepTrail(particle, seconds);
    particle.spin += values[kParticleRot] * seconds;
    // At most one turn is taken off per call, which is enough while a step adds less than a full
    // turn.
    if (particle.spin > kTwoPi)
        particle.spin -= kTwoPi;
    else if (particle.spin < -kTwoPi)
        particle.spin += kTwoPi;
}

// A point-to-point emitter without a target moves nothing; its particles stay where they are until
// a target is set.
void PartEmitter::MoveByLaw(float seconds)
{
    if (!HasFlag(kEmitterP2P))
        MoveParticles(seconds);
    else if (GetTarget() != nullptr)
        HasFlag(kEmitterP2PCurve) ? MoveParticlesBezier(seconds) : MoveParticlesToTarget(seconds);
}

std::unique_ptr<Particle> PartEmitter::MakeParticle(float seconds)
{
    const EmitterNode* emitter = GetEmitterNode();
    if (emitter != nullptr && emitter->chunkName[0] != '\0')
        return std::make_unique<ChunkyParticle>(this, seconds);
    return std::make_unique<Particle>(this);
}

void PartEmitter::GiveRandomFrame(Particle& particle) const
{
    if (!HasFlag(kEmitterRandomFrame))
        return;
    // Both ends count: start 4 and end 7 give n = 4 and frames 4 to 7. An end one below the start
    // gives 0, which must not reach the modulo.
    const int n = std::abs(TruncateEmitterValue(values[kFrameEnd] - values[kFrameStart]) + 1);
    if (n != 0)
        particle.frame = TruncateEmitterValue(values[kFrameStart] + static_cast<float>(Zel::rand() % n));
}

// Gives null at the live cap, which callers take as the sign to stop. The pointer stays good while
// the live list grows, since the list holds owning pointers and not the particles themselves.
Particle* PartEmitter::TakeParticleForBirth(float seconds, float scale)
{
    if (live.size() >= kMaxLiveParticles)
        return nullptr;
    std::unique_ptr<Particle> particle;
    if (!pool.empty()) {
        particle = std::move(pool.back());
        pool.pop_back();
    } else {
        particle = MakeParticle(seconds);
    }
    // Called for pooled and new particles alike, so a reused one starts its life over.
    particle->Spawn(seconds, scale);
    if (live.capacity() == 0)
        live.reserve(8);
    live.push_back(std::move(particle));
    GiveRandomFrame(*live.back());
    return live.back().get();
}

// ---- Events and the factory ----

void OnEmitterTarget(Gob* gob, const char* /*event*/, void* data)
{
    auto* emitter = static_cast<PartEmitter*>(data);
    // The first reference child decides, even when its gob is null: the target is then null and
    // the reach 0, but the listener stays registered.
    for (Part* child : emitter->children) {
        PartReference* reference = child->AsReference();
        if (reference == nullptr)
            continue;
        emitter->SetTarget(reference->childGob);
        Vector position;
        Quaternion orientation;
        emitter->GetWorldTransform(position, orientation);
        emitter->reachRadius =
            reference->childGob != nullptr ? Distance(position, reference->childGob->GetPosition()) : 0.0f;
        return;
    }
    // Nothing to aim at: the emitter stops listening.
    gob->RemoveKeyEventReport(emitter->targetReport);
    emitter->targetReport = nullptr;
}

void OnDetonate(Gob* /*gob*/, const char* /*event*/, void* data)
{
    // Only leaves a mark; the burst happens in the explosion's next UpdateParticles, which also
    // clears it.
    static_cast<PartEmitter*>(data)->detonate = 1;
}

// Gives null for a node that is not an emitter. Any update word other than the three named makes a
// lightning emitter. The part comes from a plain new, so the caller takes charge of it.
PartEmitter* CreateEmitterPart(ModelNode* node, Gob* gob)
{
    const EmitterNode* emitterNode = AsEmitterNode(node);
    if (emitterNode == nullptr)
        return nullptr;
    char word[33];
    CopyWord(emitterNode->update, word);
    PartEmitter* emitter = nullptr;
    if (Is(word, "Fountain")) {
        emitter = new FountainEmitter(node);
    } else if (Is(word, "Explosion")) {
        emitter = new ExplosionEmitter(node);
        if (gob != nullptr)
            gob->AddKeyEventReport(&OnDetonate, "Detonate", emitter, 0, kListenerReach);
    } else if (Is(word, "Single")) {
        emitter = new SingleEmitter(node);
    } else {
        emitter = new LightningEmitter(node);
    }
    // Has to precede Setup, which registers the target listener on this gob.
    emitter->gob = gob;
    emitter->Setup();
    return emitter;
}

// ---- The kinds' birth rules ----

void FountainEmitter::UpdateParticles(float seconds)
{
    // The cap is written back into the part's value: at most 3 births a second for particles
    // living 3 seconds or longer, otherwise 15.
    values[kBirthrate] = std::min(values[kBirthrate], values[kLifeExp] >= 3.0f ? 3.0f : 15.0f);
    const float scale = GetGobScale();
    RetireParticles(seconds);
    for (std::size_t i = live.size(); i-- > 0;)
        StepTrailAndSpin(*live[i], seconds);
    MoveByLaw(seconds);
    const float birthrate = values[kBirthrate];
    // Particles already alive have been moved by now; only births stop. Past this point the
    // divisions by the birthrate are by 1 or more.
    if (!(birthrate >= 1.0f))
        return;
    const EmitterNode* emitter = GetEmitterNode();
    if (emitter == nullptr || emitter->spawnType == 0) {
        spawnAccumulator += seconds;
        // Waits until one birth is due: at a birthrate of 10, until 0.1 seconds have gathered.
        if (spawnAccumulator < 1.0f / birthrate)
            return;
        float rate = birthrate;
        const int spread = TruncateEmitterValue(values[kRandomBirthRate]);
        if (spread >= 1) {
            // One draw gives the sign and a second the size, from 0 to spread - 1; a rate pushed
            // below zero is held at 0.
            const int parity = Zel::rand();
            const int change = Zel::rand() % spread;
            rate += (parity & 1) != 0 ? static_cast<float>(change) : -static_cast<float>(change);
            rate = std::max(rate, 0.0f);
        }
        // The modulo keeps the count from exceeding the whole rate, and the + 1 keeps the divisor
        // above zero when the rate is 0. Rate 10 with 0.25 seconds gives 2 % 11 = 2; with 1.5
        // seconds, 15 % 11 = 4.
        const int count = TruncateEmitterValue(rate * spawnAccumulator) % (TruncateEmitterValue(rate) + 1);
        // Births past the live cap make nothing, so the count stops there.
        for (int k = 0; k < count; ++k) {
            if (TakeParticleForBirth(seconds, scale) == nullptr)
                break;
        }
        spawnAccumulator = 0.0f;
        return;
    }
    // By distance: births spaced evenly along the path moved, the rest of
    // the path carried to the next update.
    const Vector path = (worldPosition - previousPosition) + trailCarry;
    const float length = path.Magnitude();
    // An emitter that has not moved gets a zero direction instead of a division by zero.
    const Vector unit = length > 0.0f ? path * (1.0f / length) : Vector{};
    // Here the birthrate counts births per unit of length. The limit is applied before the cast,
    // so a huge jump cannot overflow the int.
    const float wanted = std::fmin(birthrate * length, static_cast<float>(kMaxLiveParticles));
    const int count = std::isfinite(wanted) ? static_cast<int>(wanted) : 0;
    // With a spawn extent set, the positions the particles were given at birth stand.
    const bool onPath = values[kXSize] == 0.0f && values[kYSize] == 0.0f;
    for (int k = 0; k < count; ++k) {
        Particle* particle = TakeParticleForBirth(seconds, scale);
        if (particle == nullptr) {
            // At the live cap the path not spent is dropped, not carried
            // into another flood of births.
            trailCarry = {};
            return;
        }
        if (!onPath)
            continue;
        // The path starts at the previous position less the carry. Birthrate 2 over a path of 1.75
        // gives 3 births at 0.5, 1.0 and 1.5 from there. The list already counts the new particle,
        // so a size of 1 means it is alone, and it goes to the very start.
        particle->position = live.size() >= 2
                                 ? previousPosition - trailCarry + unit * (static_cast<float>(k + 1) / birthrate)
                                 : worldPosition - path;
    }
    // In that example 0.25 of the path is left, and the next path begins that much further back,
    // so the spacing holds across updates.
    trailCarry = path - unit * (static_cast<float>(count) / birthrate);
}

void ExplosionEmitter::UpdateParticles(float seconds)
{
    const float largest = Largest(values[kSizeStart], values[kSizeEnd], values[kSizeMid]);
    // Larger particles get a smaller burst: at most 7 births below size 0.3, otherwise 3.
    values[kBirthrate] = std::min(values[kBirthrate], largest < 0.3f ? 7.0f : 3.0f);
    const float scale = GetGobScale();
    RetireParticles(seconds);
    for (std::size_t i = live.size(); i-- > 0;)
        StepTrailAndSpin(*live[i], seconds);
    MoveByLaw(seconds);
    // The bolt timer marks an update that detonated, so that a trigger held
    // over two updates bursts once.
    const int births = TruncateEmitterValue(values[kBirthrate]);
    if (births != 0 && detonate != 0 && boltTimer < 1.0f) {
        const EmitterNode* emitter = GetEmitterNode();
        Scene* scene = GetParticleScene();
        // The gust is optional: without a blast radius or a scene the particles are still born.
        if (emitter != nullptr && emitter->blastRadius != 0.0f && scene != nullptr) {
            Vector position;
            Quaternion orientation;
            GetWorldTransform(position, orientation);
            scene->GetWindField().AddGust(position.x, position.y, position.z, emitter->blastRadius,
                                          emitter->blastLength, 1.0f);
        }
        for (int k = 0; k < births; ++k) {
            if (TakeParticleForBirth(seconds, scale) == nullptr)
                break;
        }
    }
    // A trigger in updates 1 and 2 bursts in 1 only, since the timer is 1 when 2 tests it. An
    // update without a trigger sets it back to 0, and the next trigger bursts again.
    boltTimer = detonate != 0 ? 1.0f : 0.0f;
    detonate = 0;
}

void SingleEmitter::UpdateParticles(float seconds)
{
    values[kBirthrate] = std::min(values[kBirthrate], 17.0f);
    // The birthrate serves as a switch: below 1 the particle is removed, from 1 up a single one is
    // kept.
    if (TruncateEmitterValue(values[kBirthrate]) == 0) {
        if (!live.empty())
            live.erase(live.begin());
        return;
    }
    if (live.empty()) {
        // Made directly, without the pool or a Spawn call; it is not aged or moved until the next
        // update.
        live.push_back(MakeParticle(seconds));
        GiveRandomFrame(*live.back());
        return;
    }
    Particle& particle = *live.front();
    particle.age += seconds;
    const float life = values[kLifeExp];
    // Past its life a looping particle starts again at age 0, while one that does not loop just
    // keeps ageing, as nothing here retires it. Without a positive life only a negative age is
    // corrected, to this step's length.
    if (life > 0.0f) {
        const EmitterNode* emitter = GetEmitterNode();
        if (particle.age > life && emitter != nullptr && emitter->loop != 0)
            particle.age = 0.0f;
    } else if (particle.age < 0.0f) {
        particle.age = seconds;
    }
    StepTrailAndSpin(particle, seconds);
    MoveByLaw(seconds);
}
