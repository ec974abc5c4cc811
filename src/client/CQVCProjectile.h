// A projectile the client shows: the client's copy of a server projectile
// (the same id with bit 31 set), or one that flies only on the client as the
// server's projectile messages launch it. Filed under object type 8, so that
// the look-up by projectile id finds it. A launched projectile flies from
// where it is placed to its destination in its flight time along the path
// its kind builds, then plays its impact sound, fades and is removed by its
// area.
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"
#include "resources/CResName.h"

class Gob;

class CQVCProjectile : public CQVCObject {
public:
    // The path kinds BuildPath knows: 1 to 16 and 50; 2, 3 and 11 arc, the
    // others fly straight.
    static constexpr std::int32_t kPathHoming = 1;
    static constexpr std::int32_t kPathBallistic = 2;
    static constexpr std::int32_t kPathHighBallistic = 3;
    static constexpr std::int32_t kPathGrenade = 11;
    static constexpr std::int32_t kPathTest = 50;
    // The spell whose projectile lands as a fallen beast.
    static constexpr std::uint32_t kBeastSpell = 11000;
    // The priority group of the impact sound.
    static constexpr std::int32_t kImpactSoundGroup = 15;

    CQVCProjectile();
    ~CQVCProjectile() override;

    CQVCProjectile* AsClientProjectile() override { return this; }

    // The spell's "ProjSound" as the flight's sound and its
    // "ProjOrientation"; spell 11000 lands as "c_cow_dead".
    void SetSpell(std::uint32_t spell);
    // The flight takes this long.
    void SetTravelStep(std::uint32_t milliseconds) { m_flightMs = milliseconds; }
    std::uint32_t GetTravelStep() const { return m_flightMs; }
    void SetDestination(const Vector& destination) { m_destination = destination; }
    const Vector& GetDestination() const { return m_destination; }
    // Starts the flight from where the projectile stands to its
    // destination; false, nothing flies, for a kind it does not know.
    bool BuildPath(std::int32_t kind);
    std::int32_t GetPathKind() const { return m_pathKind; }
    // How high an arcing path rises above the straight line at its middle,
    // for the length of the flight.
    static float ArcHeight(std::int32_t kind, float length);
    // What the projectile shows as it lands: the target's model name with
    // "_impact" appended when the target is a client object with a model,
    // else the name given; the invalid id and an empty name show nothing.
    void SetImpactModel(ObjectId target, const CExoText& name);
    const CExoText& GetImpactModel() const { return m_impactModel; }
    void SetImpactEnabled(bool enabled) { m_impactEnabled = enabled; }
    void SetImpactFlags(std::int32_t first, std::int32_t second, std::int32_t third);
    std::int32_t GetImpactFlag(std::int32_t index) const { return m_impactFlags[index & 3]; }
    void SetImpactSound(const CResName& sound) { m_impactSound = sound; }
    const CResName& GetImpactSound() const { return m_impactSound; }
    const CResName& GetFlightSound() const { return m_flightSound; }
    void SetOrientationMode(std::int32_t mode) { m_orientationMode = mode; }
    std::int32_t GetOrientationMode() const { return m_orientationMode; }
    void ResetSteps() { m_elapsedMs = 0; }
    // The shooter of a shot stopped by a force shield or bounced back, and
    // the value the shot carries for it.
    void SetShooter(ObjectId shooter) { m_shooter = shooter; }
    ObjectId GetShooter() const { return m_shooter; }
    void SetExtraValue(std::int32_t value) { m_extraValue = value; }
    std::int32_t GetExtraValue() const { return m_extraValue; }
    // A shot stopped by a force shield lands this far short of its aim.
    void SetShieldRadius(float radius) { m_shieldRadius = radius; }
    float GetShieldRadius() const { return m_shieldRadius; }
    // The flash model at the holder's node, playing its "impact" animation
    // in the projectile's scene; nothing without a name, a holder or the
    // node. False when nothing was attached.
    bool AttachMuzzleFlash(const CExoText& name, Gob* holder, const char* node);
    Gob* GetMuzzleFlash() const { return m_muzzleFlash; }

    // The flight moves on; once it has taken its time the projectile
    // stands at its end, plays its impact sound and leaves.
    void Update(float seconds) override;
    bool IsFlying() const { return m_flying; }
    bool HasLanded() const { return m_landed; }
    std::uint64_t GetElapsedMilliseconds() const { return m_elapsedMs; }

private:
    void Land();

    Vector m_start;
    Vector m_destination;
    std::uint32_t m_flightMs = 0;
    std::uint64_t m_elapsedMs = 0;
    std::int32_t m_pathKind = 0;
    float m_arcHeight = 0.0f;
    bool m_flying = false;
    bool m_landed = false;
    CExoText m_impactModel;
    bool m_impactEnabled = false;
    std::int32_t m_impactFlags[4] = {0, 0, 0, 0};
    CResName m_impactSound;
    CResName m_flightSound;
    std::uint8_t m_spellOrientation = 0;
    std::int32_t m_orientationMode = 0;
    ObjectId m_shooter = kInvalidObjectId;
    std::int32_t m_extraValue = 0;
    float m_shieldRadius = 0.0f;
    Gob* m_muzzleFlash = nullptr;
};
