// The scene-graph behaviours of a mini-game's guns and bullets: a player's
// gun that fires on request and cools down, an enemy's gun that turns toward
// its target within its spreads (and, in its firing form, fires while on
// target), and a bullet that flies straight along its +Y axis until its
// lifespan runs out.
#pragma once

#include <cstdint>

#include "minigames/CQVMiniGameObject.h"
#include "render/scene/Behavior.h"
#include "resources/CResName.h"

class CQVTrackFollower;

// The limits of an aiming gun: degrees either side (-1 accepted), the range
// it senses its target within, and the jitter of its aim.
struct CQVMGTargetSpread {
    float horizontalSpread = 0.0f;
    float sensingRadius = 0.0f;
    float verticalSpread = 0.0f;
    float inaccuracy = 0.0f;
};

// A cooldown between shots: a positive cooldown runs down by the frame's
// seconds, and lowering the period shortens a running cooldown by as much.
struct CQVMGFireTimer {
    CResName fireSound;
    float period = 0.0f;
    float cooldown = 0.0f;

    void SetFirePeriod(float seconds);
    void RunDown(float seconds);
    // Sets the cooldown to the period and plays "fire" then "ready" on the gun.
    void Shoot(Gob& gun);
};

class CQVMGBehaviorFire : public CVorBehaviorAttach {
public:
    static constexpr int kTypeId = 0xAAAD;

    CQVMGBehaviorFire(Gob* gun, Gob* parent, Part* part);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
    // Fires unless cooling down: "fire" then "ready", and the fire sound once.
    virtual bool Fire();
    void SetFirePeriod(float seconds) { m_timer.SetFirePeriod(seconds); }
    CQVMGFireTimer& GetTimer() { return m_timer; }

private:
    CQVMGFireTimer m_timer;
};

class CQVMGBehaviorTrack : public CVorBehaviorAttach {
public:
    static constexpr int kTypeId = 0xAAAC;

    CQVMGBehaviorTrack(Gob* gun, Gob* parent, Part* part, Gob* target);
    ~CQVMGBehaviorTrack() override = default;

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;

    CQVMGTargetSpread spread;
    float targetRadius = 0.0f;
    Vector targetOffset;
    bool IsOnTarget() const { return m_onTarget != 0; }
    Gob* GetTarget() const { return static_cast<Gob*>(m_target.Get()); }

private:
    std::uint8_t m_onTarget = 0;
    SafePointer<CVorObject> m_target;
};

class CQVMGBehaviorTrackAndFire : public CQVMGBehaviorTrack {
public:
    static constexpr int kTypeId = 0xAAAA;

    using CQVMGBehaviorTrack::CQVMGBehaviorTrack;

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
    void SetFirePeriod(float seconds) { m_timer.SetFirePeriod(seconds); }
    CQVMGFireTimer& GetTimer() { return m_timer; }

private:
    CQVMGFireTimer m_timer;
};

class CQVMGBehaviorBullet : public CVorBehavior {
public:
    static constexpr int kTypeId = 0xAAAB;

    // The shooter is kept by its table index: a shooter that dies while its
    // bullets fly leaves nothing to point at.
    CQVMGBehaviorBullet(Gob* bullet, const CQVMGBulletDefinition& definition, std::int32_t shooter);

    int GetTypeId() const override { return kTypeId; }
    // Deletes the bullet once its lifespan is over (false then), else moves
    // it by speed x seconds along its +Y axis.
    int Update(float seconds) override;

    const CQVMGBulletDefinition& GetDefinition() const { return m_definition; }
    std::int32_t GetShooterIndex() const { return m_shooter; }
    CQVTrackFollower* GetShooter() const;

private:
    CQVMGBulletDefinition m_definition;
    std::int32_t m_shooter;
};
