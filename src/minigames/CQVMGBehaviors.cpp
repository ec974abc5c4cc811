/*
 * Moves guns and bullets frame by frame and decides when a gun may shoot. Each Update runs its
 * base class's update first and gives up with 0 when that does, so the steps after it can count on
 * a live attachment or bullet. Firing guns share one timer: it runs down to exactly zero, a shot
 * winds it up again, and a shot is refused in between. The aiming gun turns first and then tests
 * its timer, so the on-target flag it reads belongs to the same frame.
 */
#include "minigames/CQVMGBehaviors.h"

#include <algorithm>
#include <cmath>

#include "audio/CExoSoundSystem.h"
#include "exobase/Quaternion.h"
#include "minigames/CQVTrackFollower.h"
#include "render/scene/Gob.h"

namespace {

// Sound modes in which the enemies' guns stay silent: fading, paused.
bool EnemyGunsSilent()
{
    const CExoSoundSystem* const sound = GetSoundSystem();
    // Without a sound system the mode counts as 0, which is not one of the silent ones.
    const std::int32_t mode = sound != nullptr ? sound->GetMode() : 0;
    return mode == 2 || mode == 3 || mode == 4;
}

// The angle limited to the spread; false when it was beyond it.
bool WithinSpread(float& angle, float spread)
{
    if (std::fabs(angle) <= spread) {
        return true;
    }
    // The sign is kept: -50 degrees against a spread of 30 becomes -30, and the result is false.
    angle = angle < 0.0f ? -spread : spread;
    return false;
}

} // namespace

void CQVMGFireTimer::SetFirePeriod(float seconds)
{
    // The change of period is carried over to a shot already waiting: with a period of 2, a
    // cooldown of 1.5 and a new period of 1, 0.5 is left. A longer period lengthens the wait in
    // the same way.
    if (cooldown > 0.0f && cooldown < period) {
        cooldown = std::max(cooldown - (period - seconds), 0.0f);
    }
    period = seconds;
}

void CQVMGFireTimer::RunDown(float seconds)
{
    if (cooldown > 0.0f) {
        // Stopping at exactly zero matters, because the firing code compares the cooldown with
        // 0.0f for equality.
        cooldown = std::max(cooldown - seconds, 0.0f);
    }
}

void CQVMGFireTimer::Shoot(Gob& gun)
{
    cooldown = period;
    PlayThen(gun, "fire", 1, "ready", 32);
}

CQVMGBehaviorFire::CQVMGBehaviorFire(Gob* gun, Gob* parent, Part* part) : CVorBehaviorAttach(gun, parent, part) {}

int CQVMGBehaviorFire::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    if (!RunAttachUpdate(seconds)) {
        return 0;
    }
    m_timer.RunDown(seconds);
    return 1;
}

bool CQVMGBehaviorFire::Fire()
{
    if (m_timer.cooldown != 0.0f) {
        return false;
    }
    m_timer.Shoot(*GetOwner());
    PlayMiniGameSound(m_timer.fireSound, CQVMiniGameObject::kPlayerSoundGroup);
    return true;
}

CQVMGBehaviorTrack::CQVMGBehaviorTrack(Gob* gun, Gob* parent, Part* part, Gob* target)
    : CVorBehaviorAttach(gun, parent, part), m_target(target)
{
    if (target != nullptr) {
        AddGob(target);
    }
}

int CQVMGBehaviorTrack::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    // Cleared before anything can return, so a gun that loses its mount, its target or its range
    // is off target.
    m_onTarget = 0;
    Gob* const gun = GetOwner();
    if (!RunAttachUpdate(seconds)) {
        return 0;
    }
    const Gob* const target = GetTarget();
    if (target == nullptr) {
        // The gun gives up this behaviour, so no member is touched afterwards; the 0 also stops
        // the firing form before its timer.
        gun->SetBehavior(nullptr);
        return 0;
    }
    const Quaternion q = gun->GetOrientation();
    const Quaternion inverse = q.Inverse();
    const Vector reference = gun->GetPosition() + RotateVector(inverse, targetOffset);
    // Turned by the inverse orientation, the difference is seen from the gun, so the angles below
    // are measured from where it points now.
    const Vector d = RotateVector(inverse, target->GetPosition() - reference);
    if (d.Magnitude() > spread.sensingRadius) {
        // Out of range still counts as a successful update, so the firing form goes on cooling
        // down.
        return 1;
    }
    float heading = HeadingDegreesOf(d);
    float pitch = PitchDegreesOf(d);
    const bool inHeading = WithinSpread(heading, spread.horizontalSpread);
    const bool inPitch = WithinSpread(pitch, spread.verticalSpread);
    m_onTarget = inHeading && inPitch ? 1 : 0;
    gun->SetOrientation(QuaternionFromEulerDegrees(heading, -pitch, q.GetRollDegrees()) * q);
    return 1;
}

int CQVMGBehaviorTrackAndFire::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    Gob* const gun = GetOwner();
    if (CQVMGBehaviorTrack::Update(seconds) == 0) {
        return 0;
    }
    // Runs down off target too, so a gun that has waited long enough shoots in the first frame its
    // target comes within the spreads.
    m_timer.RunDown(seconds);
    if (IsOnTarget() && m_timer.cooldown == 0.0f) {
        m_timer.Shoot(*gun);
        // Silence affects the sound alone; the shot and its cooldown have already happened.
        if (!EnemyGunsSilent()) {
            PlayMiniGameSound3D(m_timer.fireSound, CQVMiniGameObject::kOtherSoundGroup, gun->GetPosition());
        }
    }
    return 1;
}

CQVMGBehaviorBullet::CQVMGBehaviorBullet(Gob* bullet, const CQVMGBulletDefinition& definition,
                                         std::int32_t shooter)
    : CVorBehavior(bullet), m_definition(definition), m_shooter(shooter)
{
}

int CQVMGBehaviorBullet::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 0;
    }
    Gob* const bullet = GetOwner();
    // Counted down in the bullet's own definition. With a lifespan of 2 and frames of 0.5 s it
    // moves three times and is deleted in the fourth update.
    m_definition.lifespan -= seconds;
    if (m_definition.lifespan <= 0.0f) {
        DeleteGobWhenSafe(bullet);
        return 0;
    }
    const Vector forward = RotateVector(bullet->GetOrientation(), Vector{0.0f, 1.0f, 0.0f});
    bullet->SetPosition(bullet->GetPosition() + forward * (m_definition.speed * seconds));
    return 1;
}

CQVTrackFollower* CQVMGBehaviorBullet::GetShooter() const
{
    CQVMiniGameObject* const object =
        GetMiniGameObjectTable().GetObject(m_shooter, CQVMiniGameObjectTable::kFilterFollower);
    return object != nullptr ? object->AsTrackFollower() : nullptr;
}
