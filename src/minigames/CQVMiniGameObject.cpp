/*
 * Objects enter a fixed table when constructed and leave it when destroyed, and the slot they get
 * is the number scripts know them by. A hit takes two steps: RecordBulletHit stores the facts,
 * then HandleBulletHit runs the object's script or applies damage and sound from those facts, so
 * the record has to come first. The base class keeps no script names and reaches them through the
 * virtual GetScript and SetScript, which the obstacle backs with its own array. Followers are
 * remembered by table index and the event's model by SafePointer, so both are looked up again at
 * each use.
 */
#include "minigames/CQVMiniGameObject.h"

#include "audio/CExoSoundSystem.h"
#include "exobase/CExoSystem.h"
#include "minigames/CQVTrackFollower.h"
#include "resources/CResGFF.h"
#include "script/CScriptVirtualMachine.h"

namespace {

// The order has to match slots 0 to 4 of the Slot enum, because LoadScripts uses one number both
// as the index here and as the slot it sets: "OnHitFollower" at 2 fills kOnHitFollower.
constexpr const char* kBaseScriptLabels[CQVMiniGameObject::kBaseSlots] = {"OnCreate", "OnHitBullet", "OnHitFollower",
                                                                          "OnAnimEvent", "OnHeartbeat"};

bool InTable(std::int32_t index)
{
    return index >= 0 && index < CQVMiniGameObjectTable::kSize;
}

bool PassesFilter(CQVMiniGameObject& object, std::int32_t filter)
{
    switch (filter) {
    case CQVMiniGameObjectTable::kFilterAny:
        return true;
    case CQVMiniGameObjectTable::kFilterPlayer:
        return object.AsMiniPlayer() != nullptr;
    case CQVMiniGameObjectTable::kFilterEnemy:
        return object.AsMiniEnemy() != nullptr;
    case CQVMiniGameObjectTable::kFilterObstacle:
        return object.AsObstacle() != nullptr;
    case CQVMiniGameObjectTable::kFilterFollower:
        return object.AsTrackFollower() != nullptr;
    case CQVMiniGameObjectTable::kFilterTriggerEnemy:
        return object.AsMiniEnemy() != nullptr && object.AsMiniEnemy()->IsTrigger();
    default:
        return false;
    }
}

} // namespace

CQVMiniGameObject* CQVMiniGameObjectTable::GetObject(std::int32_t index, std::int32_t filter) const
{
    if (!InTable(index)) {
        return nullptr;
    }
    CQVMiniGameObject* const object = m_objects[static_cast<std::size_t>(index)];
    return object != nullptr && PassesFilter(*object, filter) ? object : nullptr;
}

CQVMiniGameObject* CQVMiniGameObjectTable::FindByName(const CExoText& name) const
{
    for (CQVMiniGameObject* const object : m_objects) {
        if (object != nullptr && object->GetModelName() == name) {
            return object;
        }
    }
    return nullptr;
}

// The object is only stored, not called, since the base constructor gets here before the derived
// part exists. The cursor stays put when its own slot is free, so a number just released there is
// given out again.
std::int32_t CQVMiniGameObjectTable::Allocate(CQVMiniGameObject* object)
{
    if (m_objects[static_cast<std::size_t>(m_cursor)] == nullptr) {
        m_objects[static_cast<std::size_t>(m_cursor)] = object;
        return m_cursor;
    }
    // Steps 1 to 254 visit every other slot once. With the cursor at 254 and that slot taken, step
    // 1 gives 255 % 255 = 0, so the search wraps to the start.
    for (std::int32_t step = 1; step < kSize; ++step) {
        const std::int32_t index = (m_cursor + step) % kSize;
        if (m_objects[static_cast<std::size_t>(index)] == nullptr) {
            m_objects[static_cast<std::size_t>(index)] = object;
            m_cursor = index;
            return index;
        }
    }
    return kNoObject;
}

void CQVMiniGameObjectTable::Release(std::int32_t index, const CQVMiniGameObject* object)
{
    // The pointer comparison keeps a call from clearing a slot that holds another object, and an
    // object that got 255 is turned away by InTable.
    if (InTable(index) && m_objects[static_cast<std::size_t>(index)] == object) {
        m_objects[static_cast<std::size_t>(index)] = nullptr;
    }
}

CQVMiniGameObjectTable& GetMiniGameObjectTable()
{
    static CQVMiniGameObjectTable table;
    return table;
}

CQVMiniGameObject::CQVMiniGameObject(std::int32_t kind)
    : m_kind(kind), m_index(GetMiniGameObjectTable().Allocate(this))
{
}

CQVMiniGameObject::~CQVMiniGameObject()
{
    GetMiniGameObjectTable().Release(m_index, this);
}

void CQVMiniGameObject::LoadScripts(const CResGFF& file, const CResGFFStruct& scripts)
{
    // Each of the five slots is overwritten: a name that ResourceNameOrEmpty refuses leaves its
    // slot empty instead of keeping the earlier script.
    for (std::int32_t slot = 0; slot < kBaseSlots; ++slot) {
        bool found = false;
        SetScript(slot, ResourceNameOrEmpty(file.ReadResName(scripts, kBaseScriptLabels[slot], found, CResName())));
    }
}

void CQVMiniGameObject::Update(float)
{
    RunScript(kOnHeartbeat);
}

bool CQVMiniGameObject::RunScript(std::int32_t slot)
{
    // The name is a copy, so it stays valid while the script runs, even if the script sets this
    // slot anew.
    const CResName name = GetScript(slot);
    if (!name.IsSet()) {
        return false;
    }
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
        machine->RunNamedScript(name.GetText(), static_cast<ObjectId>(m_index), 1);
    }
    // True means a script is set, also when there was no machine to run it; HandleBulletHit then
    // skips its default handling.
    return true;
}

void CQVMiniGameObject::RunOnCreate()
{
    if (AsTrackFollower() != nullptr) {
        RunScript(kOnCreate);
    }
}

void CQVMiniGameObject::HandleBulletHit(bool defaultHandling)
{
    if (!defaultHandling && RunScript(kOnHitBullet)) {
        return;
    }
    if (CQVTrackFollower* const follower = AsTrackFollower()) {
        // One shared bit is enough: target type 2 against mask 2 does damage, while against mask 1
        // it gives 0 and only the sound plays. The damage is passed negated, so 10 arrives as -10.
        if ((follower->GetTargetMask() & m_lastBullet.targetType) != 0) {
            follower->TakeDamage(-m_lastBullet.damage);
        }
    }
    PlayMiniGameSound3D(m_lastBullet.collisionSound, GetSoundGroup(), m_lastHitPosition);
}

void CQVMiniGameObject::HandleFollowerHit(bool defaultHandling)
{
    if (!defaultHandling) {
        RunScript(kOnHitFollower);
    }
}

namespace {

// The index is taken by reference so that a dead one is replaced in the member itself; the plain
// index getters then report 255 too.
CQVTrackFollower* FollowerAt(std::int32_t& index)
{
    CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(index, CQVMiniGameObjectTable::kFilterFollower);
    if (object == nullptr) {
        index = CQVMiniGameObjectTable::kNoObject;
        return nullptr;
    }
    return object->AsTrackFollower();
}

} // namespace

CQVTrackFollower* CQVMiniGameObject::GetLastBulletOwner()
{
    return FollowerAt(m_lastBulletOwner);
}

CQVTrackFollower* CQVMiniGameObject::GetLastCollidedFollower()
{
    return FollowerAt(m_lastCollidedFollower);
}

void CQVMiniGameObject::RecordBulletHit(const CQVMGBulletDefinition& bullet, std::int32_t owner, const char* part,
                                        const Vector& position)
{
    m_lastBullet = bullet;
    m_lastBulletOwner = owner;
    m_lastHitPart = part != nullptr ? part : "";
    m_lastHitPosition = position;
}

void CQVMiniGameObject::RecordEvent(const char* name, Gob* model)
{
    m_lastEventName = name;
    m_lastEventModel.Set(model);
}

CQVMGObstacle::CQVMGObstacle(Gob* gob)
    : CQVMiniGameObject(kKindObstacle), m_gob(gob), m_hitBullet(gob != nullptr ? gob->FindPart("hitbullet") : nullptr),
      m_hitBump(gob != nullptr ? gob->FindPart("hitbump") : nullptr)
{
}

CQVMGObstacle::~CQVMGObstacle()
{
    DeleteGobWhenSafe(GetGob());
}

void CQVMGObstacle::PlayAnimation(const char* name, std::int32_t flags, float speed)
{
    if (Gob* const gob = GetGob()) {
        gob->PlayAnimation(name, flags, speed, 0.0f);
    }
}

CExoText CQVMGObstacle::GetModelName() const
{
    const Gob* const gob = GetGob();
    const char* const name = gob != nullptr ? gob->GetModelName() : nullptr;
    return name != nullptr ? CExoText(name) : CExoText();
}

CResName CQVMGObstacle::GetScript(std::int32_t slot) const
{
    // An obstacle has slots 0 to 4 only; asking for kOnDamage (5) gives an empty name, so
    // RunScript answers false.
    return slot >= 0 && slot < kBaseSlots ? m_scripts[static_cast<std::size_t>(slot)] : CResName();
}

void CQVMGObstacle::SetScript(std::int32_t slot, const CResName& name)
{
    if (slot >= 0 && slot < kBaseSlots) {
        m_scripts[static_cast<std::size_t>(slot)] = name;
    }
}

void CQVMGObstacle::LoadObstacleScripts(const CResGFF& file, const CResGFFStruct& element)
{
    CResGFFStruct scripts;
    if (file.ReadStruct(scripts, element, "Scripts")) {
        LoadScripts(file, scripts);
    }
    RunOnCreate();
}

void PlayThen(Gob& gob, const char* first, std::int32_t firstFlags, const char* then, std::int32_t thenFlags)
{
    // The guard has to exist before the first animation starts, because the reference alone can't
    // tell whether the gob was deleted.
    const SafePointer<CVorObject> alive(&gob);
    gob.PlayAnimation(first, firstFlags, 1.0f, 0.0f);
    if (alive.Get() != nullptr) {
        gob.PlayAnimation(then, thenFlags, 1.0f, 0.0f);
    }
}

CResName ResourceNameOrEmpty(const CResName& name)
{
    if (CResName::IsPlainName(name.GetText())) {
        return name;
    }
    ReportExoWarning(__LINE__, __FILE_NAME__, "A mini-game name that is not a resource name is ignored");
    return CResName();
}

void PlayMiniGameSound(const CResName& name, std::int32_t group, std::int32_t volume)
{
    CExoSoundSystem* const sound = GetSoundSystem();
    if (sound != nullptr && name.IsSet()) {
        sound->PlaySoundOneShot(name.GetText(), group, 0, volume);
    }
}

void PlayMiniGameSound3D(const CResName& name, std::int32_t group, const Vector& position)
{
    CExoSoundSystem* const sound = GetSoundSystem();
    if (sound != nullptr && name.IsSet()) {
        sound->PlaySoundOneShot3D(name.GetText(), group, 0, 0, position, 0.0f);
    }
}
