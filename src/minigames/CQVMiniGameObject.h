// The participants of a mini-game: the table that numbers them (0 to 254,
// 255 for none), the object base every participant shares (its kind, its
// event scripts and the records of what last hit or touched it), the bullet
// kind a gun fires and a layout obstacle. Scripts address the objects by
// their table index, and every event script runs with that index as its
// caller.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"
#include "resources/CResName.h"

class CResGFF;
struct CResGFFStruct;
class CQVMiniGameObject;
class CQVTrackFollower;
class CQVMiniPlayer;
class CQVMiniEnemy;
class CQVMGObstacle;
class Part;

// One bullet kind: copied into every bullet a bank fires and into the
// objects it hits.
struct CQVMGBulletDefinition {
    // Bits of the target type: the kinds of follower a bullet damages.
    static constexpr std::int32_t kTargetPlayer = 1;
    static constexpr std::int32_t kTargetEnemy = 2;

    std::int32_t damage = 0;
    float speed = 0.0f;
    float rateOfFire = 0.0f;
    float lifespan = 0.0f;
    std::int32_t targetType = 0;
    CResName collisionSound;
};

class CQVMiniGameObjectTable {
public:
    static constexpr std::int32_t kSize = 255;
    // The index of no object, and of an object made while the table was full.
    static constexpr std::int32_t kNoObject = 255;
    enum Filter : std::int32_t {
        kFilterAny = 0,
        kFilterPlayer = 1,
        kFilterEnemy = 2,
        kFilterObstacle = 3,
        kFilterFollower = 4,
        kFilterTriggerEnemy = 5,
    };

    // Null for an index outside 0 to 254, an empty slot or an object the
    // filter refuses.
    CQVMiniGameObject* GetObject(std::int32_t index, std::int32_t filter = kFilterAny) const;
    // The object in the slot, of any kind; null outside 0 to 254 and for an
    // empty slot. Scripts ask for one at every mini-game command.
    CQVMiniGameObject* At(std::int32_t index) const
    {
        return index >= 0 && index < kSize ? m_objects[static_cast<std::size_t>(index)] : nullptr;
    }
    // The first object, by index, whose model name is the text, whole and
    // with its case.
    CQVMiniGameObject* FindByName(const CExoText& name) const;

    // The slot at the cursor when free, else the next free one after it
    // (wrapping), which becomes the cursor; kNoObject when every slot is
    // taken.
    std::int32_t Allocate(CQVMiniGameObject* object);
    void Release(std::int32_t index, const CQVMiniGameObject* object);
    std::int32_t GetCursor() const { return m_cursor; }

private:
    std::int32_t m_cursor = 0;
    std::array<CQVMiniGameObject*, kSize> m_objects{};
};

// The one table of the program's mini-game.
CQVMiniGameObjectTable& GetMiniGameObjectTable();

class CQVMiniGameObject {
public:
    enum Kind : std::int32_t { kKindPlayer = 1, kKindEnemy = 2, kKindObstacle = 3 };
    // Event script slots.
    enum Slot : std::int32_t {
        kOnCreate = 0,
        kOnHitBullet = 1,
        kOnHitFollower = 2,
        kOnAnimEvent = 3,
        kOnHeartbeat = 4,
        kOnDamage = 5,
        kOnDeath = 6,
        kOnFire = 7,
        kOnHitObstacle = 8,
        kOnTrackLoop = 9,
    };
    static constexpr std::int32_t kBaseSlots = 5;
    static constexpr std::int32_t kFollowerSlots = 10;
    // Priority groups of the player's sounds and of every other one.
    static constexpr std::int32_t kPlayerSoundGroup = 23;
    static constexpr std::int32_t kOtherSoundGroup = 24;

    // Takes the next free index of the table.
    explicit CQVMiniGameObject(std::int32_t kind);
    // Frees the object's slot.
    virtual ~CQVMiniGameObject();
    CQVMiniGameObject(const CQVMiniGameObject&) = delete;
    CQVMiniGameObject& operator=(const CQVMiniGameObject&) = delete;

    virtual void PlayAnimation(const char* name, std::int32_t flags, float speed) = 0;
    virtual CExoText GetModelName() const = 0;
    // The five base slots from the struct's RESREF fields.
    virtual void LoadScripts(const CResGFF& file, const CResGFFStruct& scripts);
    virtual CResName GetScript(std::int32_t slot) const = 0;
    virtual void SetScript(std::int32_t slot, const CResName& name) = 0;
    virtual CQVTrackFollower* AsTrackFollower() { return nullptr; }
    virtual CQVMiniPlayer* AsMiniPlayer() { return nullptr; }
    virtual CQVMiniEnemy* AsMiniEnemy() { return nullptr; }
    virtual CQVMGObstacle* AsObstacle() { return nullptr; }
    // Runs OnHeartbeat.
    virtual void Update(float seconds);

    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetIndex() const { return m_index; }
    bool IsRemovalFlagged() const { return m_removeFlag != 0; }
    void FlagForRemoval() { m_removeFlag = 1; }

    // A track follower's OnCreate.
    void RunOnCreate();
    // The event's script with the default off; the default handling with it
    // on or without a script.
    void HandleBulletHit(bool defaultHandling);
    // Only a script: the event has no default handling.
    void HandleFollowerHit(bool defaultHandling);
    // Runs the slot's script with the object's index as the caller; false
    // when none is set.
    bool RunScript(std::int32_t slot);

    // The followers at the recorded indices; an index that names no follower
    // any more is reset to 255.
    CQVTrackFollower* GetLastBulletOwner();
    CQVTrackFollower* GetLastCollidedFollower();

    // What a bullet that hits records.
    void RecordBulletHit(const CQVMGBulletDefinition& bullet, std::int32_t owner, const char* part,
                         const Vector& position);
    const CQVMGBulletDefinition& GetLastBullet() const { return m_lastBullet; }
    const CExoText& GetLastHitPart() const { return m_lastHitPart; }
    const Vector& GetLastHitPosition() const { return m_lastHitPosition; }
    std::int32_t GetLastBulletOwnerIndex() const { return m_lastBulletOwner; }
    std::int32_t GetLastCollidedFollowerIndex() const { return m_lastCollidedFollower; }
    void SetLastCollidedFollower(std::int32_t index) { m_lastCollidedFollower = index; }
    // The last "custom_" event, without its prefix, and the model that raised it.
    void RecordEvent(const char* name, Gob* model);
    const CExoText& GetLastEventName() const { return m_lastEventName; }
    Gob* GetLastEventModel() const { return static_cast<Gob*>(m_lastEventModel.Get()); }

protected:
    // The sound group of the object's sounds.
    std::int32_t GetSoundGroup() const { return m_kind == kKindPlayer ? kPlayerSoundGroup : kOtherSoundGroup; }

private:
    std::int32_t m_kind;
    std::int32_t m_index;
    std::uint8_t m_removeFlag = 0;
    CExoText m_lastEventName;
    SafePointer<CVorObject> m_lastEventModel;
    CQVMGBulletDefinition m_lastBullet;
    CExoText m_lastHitPart;
    std::int32_t m_lastBulletOwner = CQVMiniGameObjectTable::kNoObject;
    std::int32_t m_lastCollidedFollower = CQVMiniGameObjectTable::kNoObject;
    Vector m_lastHitPosition;
};

// A layout obstacle: its gob (owned) and the five base scripts.
class CQVMGObstacle : public CQVMiniGameObject {
public:
    explicit CQVMGObstacle(Gob* gob);
    ~CQVMGObstacle() override;

    void PlayAnimation(const char* name, std::int32_t flags, float speed) override;
    CExoText GetModelName() const override;
    CResName GetScript(std::int32_t slot) const override;
    void SetScript(std::int32_t slot, const CResName& name) override;
    CQVMGObstacle* AsObstacle() override { return this; }

    // The element's "Scripts", then OnCreate (which an obstacle never runs).
    void LoadObstacleScripts(const CResGFF& file, const CResGFFStruct& element);
    Gob* GetGob() const { return static_cast<Gob*>(m_gob.Get()); }
    // The gob's "hitbullet" and "hitbump" parts, found once (null without);
    // null once the gob has gone.
    Part* GetHitBulletPart() const { return GetGob() != nullptr ? m_hitBullet : nullptr; }
    Part* GetHitBumpPart() const { return GetGob() != nullptr ? m_hitBump : nullptr; }

private:
    SafePointer<CVorObject> m_gob;
    Part* m_hitBullet = nullptr;
    Part* m_hitBump = nullptr;
    std::array<CResName, kBaseSlots> m_scripts{};
};

// The settings' rules: a value at or above 0 and finite; a setter stores
// the value only when its rule accepts it, and says whether it did.
inline bool IsNonNegativeFinite(float value)
{
    return value >= 0.0f && value <= std::numeric_limits<float>::max();
}
template <typename T>
bool StoreWhen(bool accepted, T& field, T value)
{
    if (accepted) {
        field = value;
    }
    return accepted;
}

// Names from files and scripts name resources: at most 16 characters and no
// folders.
CResName ResourceNameOrEmpty(const CResName& name);
// Plays the first animation and queues the second, unless the first ended
// what the gob was playing and that end's reports deleted the gob (a dying
// model or gun reports "donedie" as another animation replaces its "die").
void PlayThen(Gob& gob, const char* first, std::int32_t firstFlags, const char* then, std::int32_t thenFlags);
// The sound system's one-shot plays, when there is a sound system.
void PlayMiniGameSound(const CResName& name, std::int32_t group, std::int32_t volume = 0);
void PlayMiniGameSound3D(const CResName& name, std::int32_t group, const Vector& position);
