// What the mini-game commands ask of the track-racing and turret mini-game.
// The mini-game lives in the client half, above the server's layer: the
// client installs an implementation of this at start-up and the commands
// reach it through GetServerMiniGameLink. Without one installed (a server
// without a client) there is no mini-game, and every command gives its
// default.
//
// Objects are named by their index in the mini-game object table (0 to 254,
// 255 for none); an index that names no object of the kind a value belongs
// to is no object.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"

class CServerMiniGameLink {
public:
    // The index of no object.
    static constexpr std::int32_t kNoObject = 255;

    // The values scripts read and set, by what owns them.
    enum class Value : std::int32_t {
        // The mini-game of the client's current area; the list positions of
        // its enemies and obstacles take the target's number.
        kLateralAccel,
        kNearClip,
        kFarClip,
        kEnemyCount,
        kObstacleCount,
        kPlayer,
        kEnemy,
        kObstacle,
        // Its player.
        kPlayerOffset,
        kPlayerSpeed,
        kPlayerMinimumSpeed,
        kPlayerMaximumSpeed,
        kPlayerAcceleration,
        kTunnelPositive,
        kTunnelNegative,
        kTunnelInfinite,
        kStartOffset,
        // Any mini-game object.
        kLastAnimEvent,
        kLastAnimEventModel,
        kLastBulletDamage,
        kLastBulletTargetType,
        kLastBulletFiredBy,
        kLastBulletHitPart,
        kLastFollowerHitBy,
        kModelName,
        kIsTrackFollower,
        kIsPlayer,
        kIsEnemy,
        kIsTrigger,
        kIsObstacle,
        // A track follower.
        kLastObstacleHit,
        kReservedValue,
        kLastDamage,
        kHitPoints,
        kMaxHitPoints,
        kSphereRadius,
        kNumLoops,
        kPosition,
        kGunBankCount,
        kInvincibilityPeriod,
        kInvincible,
        // A gun bank of a track follower, the target's number its place in
        // the follower's list.
        kBulletModel,
        kGunModel,
        kBulletDamage,
        kRateOfFire,
        kBulletSpeed,
        kLifespan,
        kTargetType,
        kTargetting,
        kHorizSpread,
        kVertSpread,
        kSensingRadius,
        kInaccuracy,
        // A sound slot of a track follower (0 the engine, 1 the death), the
        // target's number the slot.
        kSoundVolume,
        kSoundSetting1,
        kSoundSetting2,
    };

    // The built-in reactions of an object, which scripts that replace them
    // may still run, and the start of a follower's invincibility time.
    enum class Reaction : std::int32_t {
        kBulletHit,
        kObstacleHit,
        kDeath,
        kDamage,
        kStartInvincibility,
    };

    // What a value is asked of: an object and a number (a list position, a
    // gun bank or a sound slot).
    struct Target {
        std::int32_t object = kNoObject;
        std::int32_t number = 0;
    };

    // A value a script sets, of one of the script kinds: each value uses the
    // member of its own kind.
    struct Data {
        std::int32_t integer = 0;
        float real = 0.0f;
        Vector vector;
        CExoText text;
    };

    virtual ~CServerMiniGameLink() = default;

    // The value of its kind (object indices are ints); false, with the
    // result untouched, when there is no mini-game or no owner of the value.
    virtual bool ReadInt(Value value, const Target& target, std::int32_t& result) = 0;
    virtual bool ReadFloat(Value value, const Target& target, float& result) = 0;
    virtual bool ReadVector(Value value, const Target& target, Vector& result) = 0;
    virtual bool ReadText(Value value, const Target& target, CExoText& result) = 0;
    // Nothing without the owner; the owner's own rules refuse what it does
    // not take and keep the old value.
    virtual void Write(Value value, const Target& target, const Data& data) = 0;
    // Near the smaller distance, far the larger, on the mini-game and its
    // camera.
    virtual void SetClipPlanes(float first, float second) = 0;
    virtual void React(Reaction reaction, std::int32_t object) = 0;
    // The follower's damage recorded (the player's halved when negative)
    // and its damage reaction run.
    virtual void TakeDamage(std::int32_t follower, std::int32_t amount) = 0;
    // The animation on the object's model (every model of a follower) at
    // speed 1 with the flag word.
    virtual void PlayAnimation(std::int32_t object, const CExoText& name, std::int32_t flags) = 0;
    // The first object whose model name is the text; kNoObject when none.
    virtual std::int32_t FindObjectByModelName(const CExoText& name) = 0;
};

// The link installed; null without one. Scripts reach it at every mini-game
// command, so it is read in place.
inline CServerMiniGameLink*& InstalledServerMiniGameLink()
{
    static constinit CServerMiniGameLink* link = nullptr;
    return link;
}
inline CServerMiniGameLink* GetServerMiniGameLink()
{
    return InstalledServerMiniGameLink();
}
inline void SetServerMiniGameLink(CServerMiniGameLink* link)
{
    InstalledServerMiniGameLink() = link;
}
