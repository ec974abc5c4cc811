// The mini-game's vehicles: a track follower rides an animated track model
// (a gob whose "track" animation carries its "modelhook" part along the
// course) with its own models hanging on the hook. The player is the one
// vehicle the user steers, pushed off the hook by a controlled offset
// (sideways within a tunnel in the racing game, angles in the turret game);
// enemies ride their own tracks, or are invisible trigger volumes. Both
// carry gun banks, take damage, die and raise their event scripts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "minigames/CQVMGBehaviors.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "resources/CResName.h"

class CExoSoundSource;
class CQVMiniGame;
class CQVMGGunBank;
class CResGFF;
struct CResGFFStruct;
class Gob;
class Part;

class CQVTrackFollower : public CQVMiniGameObject {
public:
    static constexpr std::uint8_t kStarted = 1;
    static constexpr std::uint8_t kDying = 2;
    // Track animation flags: played once and reported, looping, the
    // restarted forms of both, and the player's key reports.
    static constexpr std::int32_t kTrackPlay = 4;
    static constexpr std::int32_t kTrackOnce = 1;
    static constexpr std::int32_t kTrackReplayOnce = 17;
    static constexpr std::int32_t kTrackReplayLoop = 20;
    static constexpr std::int32_t kTrackReportKeys = 0x100;
    // Sound slots: the engine's looping sound and the death's.
    static constexpr std::int32_t kEngineSlot = 0;
    static constexpr std::int32_t kDeathSlot = 1;

    struct Model {
        Gob* gob = nullptr;
        std::uint8_t rotating = 0;
        // The model's "hitbullet" part, found once: every bullet in flight
        // is tested against it every frame.
        Part* hitBullet = nullptr;
    };

    CQVTrackFollower(CQVMiniGame* game, std::int32_t kind);
    ~CQVTrackFollower() override;

    // The object base's operations.
    void PlayAnimation(const char* name, std::int32_t flags, float speed) override;
    CExoText GetModelName() const override;
    void LoadScripts(const CResGFF& file, const CResGFFStruct& scripts) override;
    CResName GetScript(std::int32_t slot) const override;
    void SetScript(std::int32_t slot, const CResName& name) override;
    CQVTrackFollower* AsTrackFollower() override { return this; }
    void Update(float seconds) override;

    // The follower's fields, gun banks, scripts and sounds, then OnCreate.
    virtual bool LoadFollower(const CResGFF& file, const CResGFFStruct& follower);
    virtual void LoadGunBank(const CResGFF& file, const CResGFFStruct& element) = 0;
    // Appends the model unless listed, hung on the track's hook when there
    // is a track.
    virtual Gob* AddModel(Gob* gob, bool rotating);
    // False, and nothing changes, for a count the kind refuses.
    virtual bool SetNumLoops(std::int32_t loops) = 0;
    // 1 the player, 2 an enemy: the bullets' target-type bits that hurt it.
    virtual std::int32_t GetTargetMask() const = 0;

    // Takes the track (deleting the previous one) and hangs the models on
    // its "modelhook" with the kind for rotating models and 0 for the rest.
    void SetTrack(Gob* track, std::int32_t kind);
    Gob* GetTrack() const { return m_track; }
    void StartTrack();
    // Plays "track" again from its start at speed / 100.
    void ReplayTrack();

    bool TestBump(CQVMGObstacle& obstacle);
    bool TestBulletHit(Gob* bullet);

    // The events with default handling.
    void HandleDamage(bool defaultHandling);
    void HandleDeath(bool defaultHandling);
    void HandleObstacleHit(bool defaultHandling);
    // Sets the pending damage (the player's halved toward zero) and raises
    // the damage event.
    void TakeDamage(std::int32_t amount);

    // Gun banks, by id; holes are null.
    std::int32_t AttachGuns(Gob* model);
    CQVMGGunBank* GetGunBank(std::int32_t id) const;
    std::int32_t GetGunBankCount() const { return static_cast<std::int32_t>(m_gunBanks.size()); }
    // A bank whose guns are all gone leaves the list and is deleted.
    void RemoveGunBank(CQVMGGunBank* bank);
    void SetLastFiredBullet(const CQVMGBulletDefinition& bullet) { m_lastFiredBullet = bullet; }
    const CQVMGBulletDefinition& GetLastFiredBullet() const { return m_lastFiredBullet; }

    // The first model's position; the origin without models.
    Vector GetPosition() const;
    Gob* GetFirstModel() const { return m_models.empty() ? nullptr : m_models.front().gob; }
    const std::vector<Model>& GetModels() const { return m_models; }
    std::int32_t GetModelCount() const { return static_cast<std::int32_t>(m_models.size()); }
    CQVMiniGame* GetGame() const { return m_game; }

    bool IsStarted() const { return (m_flags & kStarted) != 0; }
    bool IsDying() const { return (m_flags & kDying) != 0; }

    // Settings; each refuses what is out of range and keeps the old value.
    bool SetHitPoints(std::int32_t value);
    bool SetMaxHitPoints(std::int32_t value);
    bool SetSphereRadius(float value);
    bool SetInvincibilityPeriod(float value);
    void SetSpeed(float value);
    void SetSoundValue(std::int32_t slot, std::int32_t which, std::int32_t value);
    void SetBumpDamage(std::int32_t value) { m_bumpDamage = value; }

    std::int32_t GetHitPoints() const { return m_hitPoints; }
    std::int32_t GetMaxHitPoints() const { return m_maxHitPoints; }
    std::int32_t GetNumLoops() const { return m_numLoops; }
    float GetSphereRadius() const { return m_sphereRadius; }
    std::int32_t GetBumpDamage() const { return m_bumpDamage; }
    float GetSpeed() const { return m_speed; }
    float GetInvincibleRemaining() const { return m_invincibleRemaining; }
    float GetInvincibilityPeriod() const { return m_invincibilityPeriod; }
    std::int32_t GetPendingDamage() const { return m_pendingDamage; }
    void SetPendingDamage(std::int32_t value) { m_pendingDamage = value; }
    std::int32_t GetSoundValue(std::int32_t slot, std::int32_t which) const;
    const CResName& GetDeathSound() const { return m_deathSound; }
    CExoSoundSource* GetEngineSound() const { return m_engineSound.get(); }
    // The obstacle at the index last bumped; the index is reset to 255 once
    // it names nothing.
    CQVMGObstacle* GetLastObstacle();

    static void FollowerEventCallback(Gob* gob, const char* event, void* data);
    static void ModelDoneDieCallback(Gob* gob, const char* event, void* data);

    // Plays the damage pair ("damage" once, "Ready_01" queued) on the models.
    void PlayDamage();
    // The guns of every bank play their damage.
    void PlayGunDamage();
    void MakeInvincible() { m_invincibleRemaining = m_invincibilityPeriod; }

protected:
    void SetDying() { m_flags |= kDying; }
    void ClearInvincible() { m_invincibleRemaining = 0.0f; }
    std::int32_t TrackFlags(bool start) const;
    // Stores a bank at its id: nothing over a bank already there or for a
    // negative id; holes are appended up to an id beyond the list.
    bool PlaceGunBank(std::int32_t id, std::unique_ptr<CQVMGGunBank> bank);
    // Takes the model out of the list; false when it was not listed.
    bool TakeModel(Gob* gob);
    // The follower leaves the game: the player is taken from the controller,
    // an enemy out of its list; either is destroyed at the next update.
    void LeaveGame();
    void StoreNumLoops(std::int32_t loops) { m_numLoops = loops; }
    void StoreSpeed(float value) { m_speed = value; }
    void AddModelBehaviourOffsets(const Vector& offset);

private:
    void LoadSounds(const CResGFF& file, const CResGFFStruct& sounds);
    void PlaceEngineSound();
    void OnTrackEvent(Gob* gob, const char* event);

    CQVMiniGame* m_game;
    Gob* m_track = nullptr;
    std::vector<Model> m_models;
    std::vector<std::unique_ptr<CQVMGGunBank>> m_gunBanks;
    std::int32_t m_numLoops = 1;
    float m_sphereRadius = 0.0f;
    std::uint8_t m_flags = 0;
    std::int32_t m_hitPoints = 100;
    std::int32_t m_maxHitPoints = 100;
    std::int32_t m_bumpDamage = 0;
    float m_speed = 100.0f;
    float m_invincibleRemaining = 0.0f;
    float m_invincibilityPeriod = 0.0f;
    std::array<CResName, kFollowerSlots> m_scripts{};
    std::unique_ptr<CExoSoundSource> m_engineSound;
    CResName m_deathSound;
    std::int32_t m_soundValues[2][3] = {};
    std::int32_t m_lastObstacle = CQVMiniGameObjectTable::kNoObject;
    CQVMGBulletDefinition m_lastFiredBullet;
    std::int32_t m_pendingDamage = 0;
};

class CQVMiniPlayer : public CQVTrackFollower {
public:
    // One track key a "ReportKey" event reported during the frame.
    struct KeyRecord {
        float time = 0.0f;
        Vector position;
        Quaternion orientation;
        std::uint8_t hasPosition = 0;
        std::uint8_t hasOrientation = 0;
    };
    using OffsetState = CQVMiniGameOffsetState;
    static constexpr std::int32_t kMaxBankLevel = 10;

    explicit CQVMiniPlayer(CQVMiniGame* game);
    ~CQVMiniPlayer() override;

    CQVMiniPlayer* AsMiniPlayer() override { return this; }
    void PlayAnimation(const char* name, std::int32_t flags, float speed) override;
    bool LoadFollower(const CResGFF& file, const CResGFFStruct& follower) override;
    void LoadGunBank(const CResGFF& file, const CResGFFStruct& element) override;
    bool SetNumLoops(std::int32_t loops) override;
    std::int32_t GetTargetMask() const override { return CQVMGBulletDefinition::kTargetPlayer; }

    void CreateGunBank(std::int32_t id, const CResName& bulletModel, const CResName& gunModel,
                       const CQVMGBulletDefinition& bullet, const CResName& fireSound);
    void FireGuns();

    // The turret game's turret (owned), which also carries the camera.
    void SetTurretModel(Gob* gob, bool rotates);
    Gob* GetTurretModel() const { return m_turret; }

    void MoveAlongTrack(OffsetState& next, const OffsetState& old, float seconds);
    // Each of x, y, z within the tunnel, or wrapped to 0..359 in the turret
    // game where the tunnel is infinite.
    Vector ClampOffset(const Vector& v) const;
    // The player's collisions with the listed enemies; the contacts counted.
    std::int32_t CollideWithFollowers(std::vector<std::int32_t>& enemies, bool damage);
    // Unchanged levels do nothing; the banking animation of the level.
    void SetBankLevel(std::int32_t level, bool relative);
    std::int32_t GetBankLevel() const { return m_bankLevel; }

    bool SetMinimumSpeed(float value);
    bool SetMaximumSpeed(float value);
    bool SetAcceleration(float value);
    void SetOffset(const Vector& offset) { m_offset = ClampOffset(offset); }
    void SetStartOffset(const Vector& offset);
    const Vector& GetOffset() const { return m_offset; }
    const Vector& GetStartOffset() const { return m_startOffset; }
    const Vector& GetTargetOffset() const { return m_targetOffset; }
    float GetMinimumSpeed() const { return m_minimumSpeed; }
    float GetMaximumSpeed() const { return m_maximumSpeed; }
    float GetAcceleration() const { return m_acceleration; }
    const Vector& GetTunnelPos() const { return m_tunnelPos; }
    const Vector& GetTunnelNeg() const { return m_tunnelNeg; }
    const Vector& GetTunnelInfinite() const { return m_tunnelInfinite; }
    // Scripts' tunnel limits; a vector not finite in every member changes
    // nothing.
    void SetTunnelPos(const Vector& limits) { StoreWhen(limits.IsFinite(), m_tunnelPos, limits); }
    void SetTunnelNeg(const Vector& limits) { StoreWhen(limits.IsFinite(), m_tunnelNeg, limits); }
    void SetTunnelInfinite(const Vector& tunnel) { StoreWhen(tunnel.IsFinite(), m_tunnelInfinite, tunnel); }
    bool WasBumped() const { return m_bumped != 0; }

    static void ReportKeyCallback(Gob* gob, const char* event, void* data);
    static void StartTrackCallback(Gob* gob, const char* event, void* data);

private:
    void RampSpeed(float seconds);
    void AddTrackInertia(OffsetState& next, float seconds);
    Vector ComputeInertiaStep(const Vector& p0, const Vector& p1, const Quaternion& q, float t);
    // The hook's world transform; false without a track or hook.
    bool ReadHook(Vector& position, Quaternion& orientation) const;

    std::vector<KeyRecord> m_keysA;
    std::vector<KeyRecord> m_keysB;
    std::vector<const KeyRecord*> m_keyOrder;
    Vector m_offset;
    std::int32_t m_bankLevel = 0;
    std::uint8_t m_bumped = 0;
    float m_minimumSpeed = 100.0f;
    float m_maximumSpeed = 100.0f;
    float m_acceleration = 0.0f;
    Vector m_tunnelPos;
    Vector m_tunnelNeg;
    Vector m_tunnelInfinite;
    Vector m_startOffset;
    Vector m_targetOffset;
    Gob* m_turret = nullptr;
    std::int32_t m_turretRotates = 0;
    Vector m_hookVelocity;
    Vector m_hookPosition;
    Quaternion m_hookOrientation;
};

class CQVMiniEnemy : public CQVTrackFollower {
public:
    explicit CQVMiniEnemy(CQVMiniGame* game);

    CQVMiniEnemy* AsMiniEnemy() override { return this; }
    bool LoadFollower(const CResGFF& file, const CResGFFStruct& follower) override;
    void LoadGunBank(const CResGFF& file, const CResGFFStruct& element) override;
    bool SetNumLoops(std::int32_t loops) override;
    std::int32_t GetTargetMask() const override { return CQVMGBulletDefinition::kTargetEnemy; }

    void CreateGunBank(std::int32_t id, const CResName& bulletModel, const CResName& gunModel,
                       const CQVMGBulletDefinition& bullet, const CQVMGTargetSpread& spread,
                       const CResName& fireSound);

    bool IsTrigger() const { return m_trigger != 0; }
    void SetTrigger(bool trigger) { m_trigger = trigger ? 1 : 0; }

private:
    std::uint8_t m_trigger = 0;
};
