// The particle emitter part and its particles. An emitter node of a model
// becomes one of the emitter kinds (fountain, explosion, single, lightning)
// by its update word; the model's controllers drive its animatable
// properties; each frame the scene's emitter pass updates it (births by the
// kind's rule, then aging and one of three motion laws) and draws its
// particles as quads, a ribbon or motion-blurred quads, or moves the model
// instances of chunky particles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/SafePointer.h"

class Scene;
class ChunkyParticle;
class LightningEmitter;
struct EmitterNode;
struct KeyEventReport;
struct SceneHitTest;

// The scalar animatable properties in their controller order; the three
// colours and the detonate trigger follow them.
enum EmitterProperty : int {
    kAlphaEnd, kAlphaStart, kBirthrate, kBounceCo, kCombineTime, kDrag, kFps, kFrameEnd, kFrameStart, kGrav,
    kLifeExp, kMass, kP2PBezier2, kP2PBezier3, kParticleRot, kRandVel, kSizeStart, kSizeEnd, kSizeStartY, kSizeEndY,
    kSpread, kThreshold, kVelocity, kXSize, kYSize, kBlurLength, kLightningDelay, kLightningRadius, kLightningScale,
    kLightningSubDiv, kLightningZigzag, kAlphaMid, kPercentStart, kPercentMid, kPercentEnd, kSizeMid, kSizeMidY,
    kRandomBirthRate, kTargetSize, kNumControlPts, kControlPtRadius, kControlPtDelay, kTangentSpread, kTangentLength,
    kEmitterScalarCount,
    kColorMid = kEmitterScalarCount, kColorEnd, kColorStart, kDetonate,
    kEmitterPropertyCount,
};

// Emitter node flag bits.
enum EmitterFlag : std::uint32_t {
    kEmitterP2P = 0x1,
    kEmitterP2PCurve = 0x2,
    kEmitterAffectedByWind = 0x4,
    kEmitterTinted = 0x8,
    kEmitterBounce = 0x10,
    kEmitterRandomFrame = 0x20,
    kEmitterInherit = 0x40,
    kEmitterInheritVelocity = 0x80,
    kEmitterInheritLocal = 0x100,
    kEmitterSplat = 0x200,
    kEmitterInheritPart = 0x400,
    kEmitterDepthTexture = 0x800,
    kEmitterRandomStep = 0x1000,
};

// Render modes the render word selects (0: a word of none of them).
enum EmitterRenderMode : std::int32_t {
    kRenderUnset = 0,
    kRenderNormal = 1,
    kRenderLocalZ = 2,
    kRenderWorldZ = 3,
    kRenderLinked = 4,
    kRenderAlignedWorldZ = 5,
    kRenderParticleDirection = 8,
    kRenderMotionBlur = 9,
};

enum EmitterBlendMode : std::int32_t { kBlendNormal = 0, kBlendPunchThrough = 1, kBlendAdditive = 2 };

// The colour, alpha and full width and height of a particle at a fraction
// of its life.
struct ParticleLook {
    Vector colour;
    float alpha = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Particle {
public:
    // Spawned once at its emitter with scale 1.
    explicit Particle(PartEmitter* emitter);
    virtual ~Particle() = default;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    virtual ChunkyParticle* AsChunky() { return nullptr; }
    // Puts the particle at its emitter as a new-born one.
    virtual void Spawn(float seconds, float scale);
    // On a rectangle of the emitter's x-y plane, ix by iy hundredths.
    void PlaceOnEmitterPlane(int ix, int iy);

    PartEmitter* emitter = nullptr;
    Vector position;
    float spin = 0.0f;
    float inheritedSpeed = 0.0f;
    Vector inheritedDirection;
    Quaternion orientation;
    std::int32_t frame = 0;
    float stepTime = 0.0f;
    float frameTime = 0.0f;
    Vector direction;
    Vector velocity;
    Vector trailPoint;
    std::uint8_t stuck = 0;
    float age = 0.0f;

protected:
    void InheritEmitterVelocity(float seconds);
    void ApplySpread();
};

// A particle that carries an instance of the emitter's chunk model, which
// the scene draws as a gob.
class ChunkyParticle : public Particle {
public:
    ChunkyParticle(PartEmitter* emitter, float seconds);
    ~ChunkyParticle() override;
    ChunkyParticle* AsChunky() override { return this; }
    void Spawn(float seconds, float scale) override;

    Gob* instance = nullptr;
};

class PartEmitter : public Part {
public:
    // At most this many particles live at once in one emitter, whatever its
    // rates: an endless fountain never retires any, and a by-distance one
    // moved far in one update would spawn rate x distance.
    static constexpr std::size_t kMaxLiveParticles = 8192;

    explicit PartEmitter(ModelNode* emitterNode);
    // Destroys the particles and leaves the frame's emitter lists.
    ~PartEmitter() override;

    PartEmitter* AsEmitter() override { return this; }
    Part* AsPlainNode() override { return this; }
    virtual LightningEmitter* AsLightningEmitter() { return nullptr; }
    void Dump() const override;
    const EmitterNode* GetEmitterNode() const;
    std::uint32_t GetFlags() const;
    bool HasFlag(std::uint32_t flag) const { return (GetFlags() & flag) != 0; }

    // Turns the node's words into modes, listens for the target and makes
    // the material.
    virtual void Setup();
    // The frame's update: the world pose, then the kind's births and motion.
    virtual void Update(float seconds);
    virtual void UpdateParticles(float seconds) = 0;
    // Draws the live particles in the scene's emitter pass.
    using Part::Render;
    virtual void Render();
    // The reach of the particles, which the frame culls the emitter by.
    void UpdateRadius();
    virtual float GetExtent() const { return reachRadius; }
    std::int32_t GetRenderMode() const { return renderMode; }

    // ---- Particles (shared by the kinds) ----
    void RetireParticles(float seconds);
    void AdvanceFrames(float frameDuration);
    void MoveParticles(float seconds);
    void MoveParticlesBezier(float seconds);
    void MoveParticlesToTarget(float seconds);
    // A particle for a birth: the last pooled one, else a new one; spawned,
    // live and given its random frame. Null at the live cap.
    Particle* TakeParticleForBirth(float seconds, float scale);
    // The trail catch-up of motion blur and the spin step of one particle.
    void StepTrailAndSpin(Particle& particle, float seconds);
    void StepTrail(Particle& particle, float seconds);
    // The motion law of the emitter's flags.
    void MoveByLaw(float seconds);
    // A new particle of the emitter's kind (chunky with a chunk name).
    std::unique_ptr<Particle> MakeParticle(float seconds);
    void GiveRandomFrame(Particle& particle) const;
    float GetGobScale() const;
    // The scene that particles move in: the one drawing, else the gob's.
    Scene* GetParticleScene() const;
    ParticleLook LookAt(float lifeFraction) const;
    Gob* GetTarget() const { return static_cast<Gob*>(target.Get()); }
    // The target's position offset at random within targetsize.
    Vector GetTargetPoint() const;
    void SetTarget(Gob* gob) { target.Set(gob); }

    float values[kEmitterScalarCount] = {};
    Vector colorMid;
    Vector colorEnd;
    Vector colorStart;
    std::uint8_t detonate = 0;

    std::int32_t blendMode = kBlendAdditive;
    std::int32_t renderMode = kRenderUnset;
    float spawnAccumulator = 0.0f;
    float reachRadius = 1.0f;
    float boltTimer = 10000.0f;
    float controlPointTimer = 10000.0f;
    Vector axisX{1.0f, 0.0f, 0.0f};
    Vector axisY{0.0f, 1.0f, 0.0f};
    Vector axisZ{0.0f, 0.0f, 1.0f};
    Vector trailCarry;
    Vector referencePosition;
    Quaternion referenceOrientation;
    Vector worldPosition;
    Quaternion worldOrientation;
    Vector previousPosition;
    Quaternion previousOrientation;
    std::vector<std::unique_ptr<Particle>> live;
    std::vector<std::unique_ptr<Particle>> pool;
    SafePointer<CVorObject> target;
    std::unique_ptr<SceneHitTest> hitTest;
    KeyEventReport* targetReport = nullptr;
    std::int16_t kindTag = 7;
    std::uint8_t initialised = 0;

protected:
    void RenderQuads();
    // The ribbon, after a lightning emitter's active branches.
    void RenderBoltsAndRibbon();
    void RenderLinked();
    void RenderMotionBlur();
    void PlaceChunks();
    // The shared set-up of the drawing routines; false with no particles.
    bool BeginDrawing(std::size_t quads, bool& fogWasOn);
    // The state it sets, without its particle check or frame advance.
    void ApplyDrawState(bool& fogWasOn);
    void EndDrawing(bool fogWasOn);
    // The quads' draw state met once without a particle: a quad of no size
    // at the emitter, in each pass the particles' quads take.
    void DrawQuadStateWithoutParticles();
    // One bounce test of a particle moved from `from`: the free-flight law's
    // or the curve law's response.
    void Bounce(Particle& particle, const Vector& from, float seconds, bool curveLaw);
    void Stick(Particle& particle, const Vector& normal);
};

class FountainEmitter : public PartEmitter {
public:
    using PartEmitter::PartEmitter;
    void UpdateParticles(float seconds) override;
};

class ExplosionEmitter : public PartEmitter {
public:
    using PartEmitter::PartEmitter;
    void UpdateParticles(float seconds) override;
};

class SingleEmitter : public PartEmitter {
public:
    using PartEmitter::PartEmitter;
    void UpdateParticles(float seconds) override;
};

// A float from a file or controller as an int: NaN gives 0 and huge values
// are limited, so that no product of them overflows the conversion.
int TruncateEmitterValue(float value);
// A draw of rand reduced by the modulus; a modulus of 0 (a range that
// truncated to nothing) keeps the draw and gives 0.
int DrawModulo(int modulus);

// The part of an emitter node, of the kind its update word names, set up
// for the gob (null for none).
PartEmitter* CreateEmitterPart(ModelNode* node, Gob* gob);

// The key-event listeners of emitters: "_EmitterTarget" takes the target
// from the first reference child, "Detonate" sets the detonate trigger.
void OnEmitterTarget(Gob* gob, const char* event, void* data);
void OnDetonate(Gob* gob, const char* event, void* data);

// Before and after the scene draws its emitters.
void BeginEmitterPass();
void EndEmitterPass();
