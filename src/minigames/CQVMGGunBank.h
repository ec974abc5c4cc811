// A gun bank: a numbered group of identical guns a track follower carries,
// mounted on the parts of its models named "gunbank" and the bank's number.
// Each gun's "fire" key events spawn bullets at its "bullethook" parts; the
// player's banks fire on request, an enemy's (the targetting form) aim at
// the player and fire by themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/CQVMGBehaviors.h"
#include "minigames/CQVMiniGameObject.h"
#include "resources/CResName.h"

class CQVMiniGame;
class CQVTrackFollower;
class Gob;
class Part;

class CQVMGGunBank {
public:
    // Target-type bits no bank accepts (every fourth bit from 4 on).
    static constexpr std::uint32_t kRefusedTargetBits = 0x11111110u;

    // Stores the models and the bullet kind through the setters' rules.
    CQVMGGunBank(CQVMiniGame* game, const CResName& bulletModel, const CResName& gunModel,
                 const CQVMGBulletDefinition& bullet, CQVTrackFollower* owner);
    // Detaches and deletes every gun.
    virtual ~CQVMGGunBank();
    CQVMGGunBank(const CQVMGGunBank&) = delete;
    CQVMGGunBank& operator=(const CQVMGGunBank&) = delete;

    // Mounts a gun of the bank's model on the part; null when none can be.
    virtual Gob* AttachGun(Gob* ownerModel, Part* part);
    // The guns play "die" and go after it (at once without the animation).
    virtual void KillGuns();
    virtual bool IsTargetting() const { return false; }

    // Every fire-behaviour gun fires unless cooling down.
    void Fire();
    void PlayDamage();

    void SetGunModel(const CResName& name);
    bool SetSpeed(float value);
    bool SetRateOfFire(float value);
    bool SetLifespan(float value);
    bool SetTargetType(std::int32_t value);
    void SetBulletModel(const CResName& name) { m_bulletModel = name; }
    void SetDamage(std::int32_t value) { m_bullet.damage = value; }
    void SetFireSound(const CResName& name) { m_fireSound = name; }

    const CResName& GetBulletModel() const { return m_bulletModel; }
    const CResName& GetGunModel() const { return m_gunModel; }
    const CResName& GetFireSound() const { return m_fireSound; }
    const CQVMGBulletDefinition& GetBullet() const { return m_bullet; }
    const std::vector<Gob*>& GetGuns() const { return m_guns; }
    CQVTrackFollower* GetOwner() const { return m_owner; }
    // The owner has gone; the bank lives on until its last gun is gone.
    void ReleaseOwner() { m_owner = nullptr; }

    static void FireGunCallback(Gob* gun, const char* event, void* data);
    static void GunDoneDieCallback(Gob* gun, const char* event, void* data);

protected:
    // The new gun's behaviour on the mount, copied from the old gun's; null
    // for a behaviour the bank does not make.
    virtual CVorBehavior* MakeBehavior(Gob* gun, Gob* parent, Part* part, CVorBehavior* copied);
    // A fresh gun of the model on the mount; null when none can be made.
    Gob* MountGun(Gob* parent, Part* part, CVorBehavior* copied);
    // The orientation of a bullet spawned at the hook: the hook's own.
    virtual bool AimBullet(Gob& gun, const Vector& position, Quaternion& orientation);
    // Takes the gun out of the list, detached, and deletes it once safe.
    bool DropGun(Gob* gun);
    void SpawnBullet(Gob& gun, const char* hookName);
    CQVMiniGame* GetGame() const { return m_game; }

private:
    CQVMiniGame* m_game;
    CResName m_bulletModel;
    CResName m_gunModel;
    CResName m_fireSound;
    std::vector<Gob*> m_guns;
    CQVMGBulletDefinition m_bullet;
    CQVTrackFollower* m_owner;
};

class CQVMGTargettingGunBank : public CQVMGGunBank {
public:
    // The target is the player of the moment, kept by its table index.
    CQVMGTargettingGunBank(CQVMiniGame* game, const CResName& bulletModel, const CResName& gunModel,
                           const CQVMGBulletDefinition& bullet, const CQVMGTargetSpread& spread,
                           CQVTrackFollower* owner);

    void KillGuns() override;
    bool IsTargetting() const override { return true; }

    bool SetSensingRadius(float value);
    bool SetHorizontalSpread(float value);
    bool SetVerticalSpread(float value);
    bool SetInaccuracy(float value);
    const CQVMGTargetSpread& GetSpread() const { return m_spread; }

protected:
    CVorBehavior* MakeBehavior(Gob* gun, Gob* parent, Part* part, CVorBehavior* copied) override;
    bool AimBullet(Gob& gun, const Vector& position, Quaternion& orientation) override;

private:
    CQVTrackFollower* GetTarget() const;

    CQVMGTargetSpread m_spread;
    std::int32_t m_target = CQVMiniGameObjectTable::kNoObject;
};

// Gun mounts: parts named "gunbank" followed by anything, any case.
bool IsGunMountPart(const char* name);
