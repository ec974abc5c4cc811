/*
 * Mounts guns on a follower's models, passes fire requests to them and turns their animation
 * events into bullets. A shot takes two steps: the gun's behaviour plays the "fire" animation, and
 * the key events of that animation come back through FireGunCallback, which spawns the bullet at a
 * hook and hands it to the game. The gun's user pointer leads the callbacks to the bank, so it is
 * set on mounting and cleared on dropping. The list of guns changes while guns are replaced or
 * die, which is why several loops walk a copy or run backward. The targetting form replaces the
 * behaviour and the aim but keeps the rest of the path.
 */
#include "minigames/CQVMGGunBank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "exobase/Quaternion.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVTrackFollower.h"
#include "platform/WinRuntime.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"

namespace {

constexpr const char* kFireEvent = "fire";
// Must equal the length of the text above: it bounds the comparison and marks where the hook
// number starts.
constexpr int kFireEventLength = 4;
constexpr const char* kStartFireEvent = "startfire";
constexpr int kStartFireEventLength = 9;
// The centre of rand's range: a jitter component is rand() minus it.
constexpr int kRandCentre = 16383;

void PlayReady(Gob& gob)
{
    gob.PlayAnimation("ready", 0, 1.0f, 0.0f);
}

void PlayGunDamage(Gob& gun)
{
    PlayThen(gun, "damage", 1, "ready", 32);
}

} // namespace

bool IsGunMountPart(const char* name)
{
    // Seven is the length of "gunbank", so "GunBank02" passes and "gun1" does not; a null name is
    // refused.
    return name != nullptr && _strnicmp(name, "gunbank", 7) == 0;
}

CQVMGGunBank::CQVMGGunBank(CQVMiniGame* game, const CResName& bulletModel, const CResName& gunModel,
                           const CQVMGBulletDefinition& bullet, CQVTrackFollower* owner)
    : m_game(game), m_bulletModel(bulletModel), m_gunModel(gunModel), m_owner(owner)
{
    // Damage has no rule to pass. The other numbers go through the setters, so a refused one
    // leaves the definition's default in place. No gun is mounted yet, so SetRateOfFire has none
    // to visit.
    m_bullet.damage = bullet.damage;
    SetSpeed(bullet.speed);
    SetRateOfFire(bullet.rateOfFire);
    SetLifespan(bullet.lifespan);
    SetTargetType(bullet.targetType);
    m_bullet.collisionSound = bullet.collisionSound;
}

CQVMGGunBank::~CQVMGGunBank()
{
    // Each DropGun takes the last gun out of the list, which ends the loop, and clears its user
    // pointer, so a late animation event no longer leads to this bank.
    while (!m_guns.empty()) {
        DropGun(m_guns.back());
    }
}

bool CQVMGGunBank::SetSpeed(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_bullet.speed, value);
}

bool CQVMGGunBank::SetRateOfFire(float value)
{
    if (!StoreWhen(IsNonNegativeFinite(value), m_bullet.rateOfFire, value)) {
        return false;
    }
    // The stored rate serves guns mounted later; those already mounted hold a timer of their own
    // and must be told. The value is used as seconds between shots, so 0.5 means two shots a
    // second.
    for (Gob* const gun : m_guns) {
        if (auto* const fire = static_cast<CQVMGBehaviorFire*>(gun->GetBehavior(CQVMGBehaviorFire::kTypeId))) {
            fire->SetFirePeriod(value);
        } else if (auto* const aiming = static_cast<CQVMGBehaviorTrackAndFire*>(
                       gun->GetBehavior(CQVMGBehaviorTrackAndFire::kTypeId))) {
            aiming->SetFirePeriod(value);
        }
    }
    return true;
}

bool CQVMGGunBank::SetLifespan(float value)
{
    // Zero is refused here, unlike for speed, since a bullet with no lifespan would be deleted in
    // its first update.
    return StoreWhen(std::isfinite(value) && value > 0.0f, m_bullet.lifespan, value);
}

bool CQVMGGunBank::SetTargetType(std::int32_t value)
{
    // The cast lets negative numbers be tested bit by bit: 0x0F is accepted, while 0x10 and -1
    // both hit the mask and are refused.
    return StoreWhen((static_cast<std::uint32_t>(value) & kRefusedTargetBits) == 0, m_bullet.targetType, value);
}

CVorBehavior* CQVMGGunBank::MakeBehavior(Gob* gun, Gob* parent, Part* part, CVorBehavior* copied)
{
    CQVMGBehaviorFire* const old =
        copied != nullptr && copied->GetTypeId() == CQVMGBehaviorFire::kTypeId ? static_cast<CQVMGBehaviorFire*>(copied)
                                                                              : nullptr;
    // A behaviour of another kind cannot be carried over. The null makes MountGun give up, and
    // SetGunModel then keeps the old gun.
    if (copied != nullptr && old == nullptr) {
        return nullptr;
    }
    auto* const fire = new CQVMGBehaviorFire(gun, parent, part);
    fire->GetTimer().fireSound = old != nullptr ? old->GetTimer().fireSound : m_fireSound;
    // Only the period is carried over. The new timer's cooldown is zero, so a replaced gun may
    // fire at once.
    fire->SetFirePeriod(old != nullptr ? old->GetTimer().period : m_bullet.rateOfFire);
    return fire;
}

Gob* CQVMGGunBank::MountGun(Gob* parent, Part* part, CVorBehavior* copied)
{
    Gob* const gun = CreateModelGob(m_gunModel.GetCString(), "", nullptr, nullptr);
    if (gun == nullptr) {
        return nullptr;
    }
    // Made before the gun is put in the scene or the list, so on failure the gun itself is all
    // there is to undo.
    CVorBehavior* const behavior = MakeBehavior(gun, parent, part, copied);
    if (behavior == nullptr) {
        DeleteGobWhenSafe(gun);
        return nullptr;
    }
    gun->SetBehavior(behavior);
    gun->SetScene(parent->GetScene());
    // FireGunCallback and GunDoneDieCallback both find the bank through this pointer, so it is set
    // before the first animation plays.
    gun->SetUserPointer(this);
    gun->AddKeyEventReport(&CQVMGGunBank::FireGunCallback, "*", this, 0, 9999.0f);
    PlayReady(*gun);
    m_guns.push_back(gun);
    return gun;
}

Gob* CQVMGGunBank::AttachGun(Gob* ownerModel, Part* part)
{
    if (!m_gunModel.IsSet() || ownerModel == nullptr || part == nullptr) {
        return nullptr;
    }
    return MountGun(ownerModel, part, nullptr);
}

bool CQVMGGunBank::DropGun(Gob* gun)
{
    // The pointer is looked up before it is used, so dropping a gun that has already left the list
    // returns false and touches nothing.
    const auto found = std::find(m_guns.begin(), m_guns.end(), gun);
    if (found == m_guns.end()) {
        return false;
    }
    m_guns.erase(found);
    // Cut off from the bank, its mount and the scene first, because the deletion may come later
    // and the gun must not act for the bank until then.
    gun->SetUserPointer(nullptr);
    gun->SetBehavior(nullptr);
    gun->SetScene(nullptr);
    DeleteGobWhenSafe(gun);
    return true;
}

void CQVMGGunBank::KillGuns()
{
    // Backward, because DropGun erases the entry at i; the guns still to be visited keep their
    // places.
    for (std::size_t i = m_guns.size(); i-- > 0;) {
        Gob* const gun = m_guns[i];
        gun->PlayAnimation(nullptr, 0, 1.0f, 0.0f);
        // A non-zero result means the model has the animation. Such a gun stays in the list until
        // its "donedie" event reaches GunDoneDieCallback; the others are dropped now.
        if (gun->PlayAnimation("die", 1, 1.0f, 0.0f) != 0) {
            gun->AddKeyEventReport(&CQVMGGunBank::GunDoneDieCallback, "donedie", this, 0, 9999.0f);
        } else {
            DropGun(gun);
        }
    }
}

void CQVMGGunBank::Fire()
{
    // A dying owner's guns are playing their death: they fire no more.
    if (m_owner == nullptr || m_owner->IsDying()) {
        return;
    }
    // A copy, so the walk does not depend on the list staying as it is while guns fire. Guns of
    // the targetting form have another type id and are passed over: they fire from their own
    // update.
    const std::vector<Gob*> guns = m_guns;
    for (Gob* const gun : guns) {
        if (auto* const fire = static_cast<CQVMGBehaviorFire*>(gun->GetBehavior(CQVMGBehaviorFire::kTypeId))) {
            fire->Fire();
        }
    }
}

void CQVMGGunBank::PlayDamage()
{
    const std::vector<Gob*> guns = m_guns;
    for (Gob* const gun : guns) {
        PlayGunDamage(*gun);
    }
}

void CQVMGGunBank::SetGunModel(const CResName& name)
{
    m_gunModel = name;
    // The copy holds the old guns alone. MountGun appends the new ones to m_guns and DropGun
    // erases from it, which would upset a walk of the list itself.
    const std::vector<Gob*> old = m_guns;
    for (Gob* const gun : old) {
        CVorBehavior* const behavior = gun->GetBehavior();
        CVorBehaviorAttach* const attach = behavior != nullptr ? behavior->AsAttach() : nullptr;
        // Without a parent and a part there is nowhere to mount a successor, so the gun stays as
        // it is.
        if (attach == nullptr || attach->GetParent() == nullptr || attach->GetPart() == nullptr) {
            continue;
        }
        // The old gun goes after its successor is in place. When the new model cannot be made the
        // old gun stays, though the bank already bears the new name.
        if (MountGun(attach->GetParent(), attach->GetPart(), behavior) != nullptr) {
            DropGun(gun);
        }
    }
}

bool CQVMGGunBank::AimBullet(Gob& /*gun*/, const Vector& /*position*/, Quaternion& /*orientation*/)
{
    // The orientation arrives holding the hook's own and is left so; true lets the bullet be made.
    return true;
}

void CQVMGGunBank::SpawnBullet(Gob& gun, const char* hookName)
{
    Part* const hook = gun.FindPart(hookName);
    if (hook == nullptr || m_game == nullptr) {
        return;
    }
    Vector position;
    Quaternion orientation;
    hook->GetWorldTransform(position, orientation);
    // Asked before the bullet is created, so a refused aim costs no model and leaves nothing to
    // delete.
    if (!AimBullet(gun, position, orientation)) {
        return;
    }
    Gob* const bullet = CreateModelGob(m_bulletModel.GetCString(), "", nullptr, nullptr);
    if (bullet == nullptr) {
        return;
    }
    PlayReady(*bullet);
    bullet->SetScene(gun.GetScene());
    bullet->SetPosition(position);
    bullet->SetOrientation(orientation);
    bullet->SettlePlacement();
    // The index, not the owner, goes with the bullet. An ownerless bank's bullets carry kNoObject.
    const std::int32_t shooter = m_owner != nullptr ? m_owner->GetIndex() : CQVMiniGameObjectTable::kNoObject;
    // The behaviour has a definition of its own, so later changes to the bank do not reach bullets
    // in flight.
    bullet->SetBehavior(new CQVMGBehaviorBullet(bullet, m_bullet, shooter));
    // From here on the game tests the bullet for hits; one that was not handed over would fly
    // through everything.
    m_game->AddBullet(bullet);
}

// Every event of the gun is heard, the engine's own with their data: the
// bank is found through the gun's user pointer.
void CQVMGGunBank::FireGunCallback(Gob* gun, const char* event, void* /*data*/)
{
    auto* const bank = gun != nullptr ? static_cast<CQVMGGunBank*>(gun->GetUserPointer()) : nullptr;
    if (bank == nullptr || event == nullptr) {
        return;
    }
    // The two prefixes differ in their first letter, so "startfire" cannot be taken for "fire".
    if (_strnicmp(event, kFireEvent, kFireEventLength) == 0) {
        int number = 0;
        // The number after "fire" picks the hook: "fire2" spawns at "bullethook2". An event
        // without a number spawns nothing.
        if (std::sscanf(event + kFireEventLength, "%d", &number) != 1) {
            return;
        }
        char hookName[32];
        std::snprintf(hookName, sizeof hookName, "bullethook%d", number);
        bank->SpawnBullet(*gun, hookName);
    } else if (_strnicmp(event, kStartFireEvent, kStartFireEventLength) == 0) {
        if (CQVTrackFollower* const owner = bank->m_owner) {
            // Stored before the script runs, so the script finds the bullet that is being fired.
            owner->SetLastFiredBullet(bank->m_bullet);
            owner->RunScript(CQVMiniGameObject::kOnFire);
        }
    }
}

void CQVMGGunBank::GunDoneDieCallback(Gob* gun, const char* /*event*/, void* /*data*/)
{
    auto* const bank = static_cast<CQVMGGunBank*>(gun->GetUserPointer());
    if (bank == nullptr) {
        return;
    }
    // Dropped first, so the test below sees whether this was the last gun. The callback goes on
    // with the bank, not the gun.
    bank->DropGun(gun);
    if (!bank->m_guns.empty()) {
        return;
    }
    // The bank goes at the controller's next update: this report's walk and
    // the gun's other reports still hold it.
    if (bank->m_owner != nullptr && bank->m_owner->IsDying()) {
        bank->m_owner->RemoveGunBank(bank);
    } else if (bank->m_owner == nullptr && bank->m_game != nullptr) {
        bank->m_game->ReleaseGunBank(bank);
    }
}

CQVMGTargettingGunBank::CQVMGTargettingGunBank(CQVMiniGame* game, const CResName& bulletModel,
                                               const CResName& gunModel, const CQVMGBulletDefinition& bullet,
                                               const CQVMGTargetSpread& spread, CQVTrackFollower* owner)
    : CQVMGGunBank(game, bulletModel, gunModel, bullet, owner)
{
    SetHorizontalSpread(spread.horizontalSpread);
    SetSensingRadius(spread.sensingRadius);
    SetVerticalSpread(spread.verticalSpread);
    SetInaccuracy(spread.inaccuracy);
    // The player has to exist by now: without one the index stays kNoObject and GetTarget gives
    // null. CQVMiniGame::Load therefore creates the player before the enemies.
    if (game != nullptr && game->GetPlayer() != nullptr) {
        m_target = game->GetPlayer()->GetIndex();
    }
}

namespace {

bool SpreadAccepted(float value)
{
    return IsNonNegativeFinite(value) || value == -1.0f;
}

} // namespace

bool CQVMGTargettingGunBank::SetSensingRadius(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_spread.sensingRadius, value);
}

bool CQVMGTargettingGunBank::SetHorizontalSpread(float value)
{
    return StoreWhen(SpreadAccepted(value), m_spread.horizontalSpread, value);
}

bool CQVMGTargettingGunBank::SetVerticalSpread(float value)
{
    return StoreWhen(SpreadAccepted(value), m_spread.verticalSpread, value);
}

bool CQVMGTargettingGunBank::SetInaccuracy(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_spread.inaccuracy, value);
}

CQVTrackFollower* CQVMGTargettingGunBank::GetTarget() const
{
    CQVMiniGameObject* const object =
        GetMiniGameObjectTable().GetObject(m_target, CQVMiniGameObjectTable::kFilterFollower);
    return object != nullptr ? object->AsTrackFollower() : nullptr;
}

CVorBehavior* CQVMGTargettingGunBank::MakeBehavior(Gob* gun, Gob* parent, Part* part, CVorBehavior* copied)
{
    CQVMGBehaviorTrackAndFire* const old = copied != nullptr && copied->GetTypeId() == CQVMGBehaviorTrackAndFire::kTypeId
                                               ? static_cast<CQVMGBehaviorTrackAndFire*>(copied)
                                               : nullptr;
    if (copied != nullptr && old == nullptr) {
        return nullptr;
    }
    CQVTrackFollower* const target = GetTarget();
    // A replaced gun keeps the target it had, even if the bank would now choose another; a fresh
    // one takes the first model of the bank's target.
    Gob* const targetModel = old != nullptr ? old->GetTarget() : target != nullptr ? target->GetFirstModel() : nullptr;
    auto* const aiming = new CQVMGBehaviorTrackAndFire(gun, parent, part, targetModel);
    if (old != nullptr) {
        aiming->spread = old->spread;
        aiming->targetRadius = old->targetRadius;
        aiming->targetOffset = old->targetOffset;
        aiming->GetTimer().fireSound = old->GetTimer().fireSound;
        aiming->SetFirePeriod(old->GetTimer().period);
        return aiming;
    }
    aiming->spread = m_spread;
    // A radius of zero also switches the aim's jitter off, since AimBullet multiplies by it.
    aiming->targetRadius = target != nullptr ? target->GetSphereRadius() : 0.0f;
    if (const CQVMiniPlayer* const player = target != nullptr ? target->AsMiniPlayer() : nullptr) {
        aiming->targetOffset = player->GetTargetOffset();
    }
    aiming->GetTimer().fireSound = GetFireSound();
    aiming->SetFirePeriod(GetBullet().rateOfFire);
    return aiming;
}

bool CQVMGTargettingGunBank::AimBullet(Gob& gun, const Vector& position, Quaternion& orientation)
{
    const auto* const aiming =
        static_cast<const CQVMGBehaviorTrackAndFire*>(gun.GetBehavior(CQVMGBehaviorTrackAndFire::kTypeId));
    const Gob* const target = aiming != nullptr ? aiming->GetTarget() : nullptr;
    // No target, no shot: the false makes SpawnBullet return before a bullet exists.
    if (target == nullptr) {
        return false;
    }
    const Quaternion qT = target->GetOrientation();
    Vector aim = target->GetPosition() + RotateVector(qT.Inverse(), aiming->targetOffset);
    if (aiming->spread.inaccuracy > 0.0f) {
        // Three draws, x then y then z.
        const float rx = static_cast<float>(Zel::rand() - kRandCentre);
        const float ry = static_cast<float>(Zel::rand() - kRandCentre);
        const float rz = static_cast<float>(Zel::rand() - kRandCentre);
        // The draws give a direction alone; the length is fixed. An inaccuracy of 0.5 and a target
        // radius of 4 shift the aim by 2 units before the next step.
        const Vector r = Vector{rx, ry, rz}.Normalized() * (aiming->spread.inaccuracy * aiming->targetRadius);
        const Vector u = (aim - position).Normalized();
        // The part of the shift along the line of fire is taken out, since it would not change the
        // direction. With u along x, a shift of (1.2, 1.6, 0) becomes (0, 1.6, 0).
        aim += r - u * DotProduct(u, r);
    }
    // Bullets fly along their +Y axis. The quarter turn about X, applied first, brings +Y onto +Z,
    // and the other rotation then brings +Z onto the aim.
    orientation =
        RotationFromZAxisTo(aim - position) * Quaternion::FromAxisAngle(Vector{1.0f, 0.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f);
    return true;
}

void CQVMGTargettingGunBank::KillGuns()
{
    // A copy, because DropGun shortens the bank's list during the walk.
    const std::vector<Gob*> guns = GetGuns();
    for (Gob* const gun : guns) {
        auto* const aiming =
            static_cast<CQVMGBehaviorTrackAndFire*>(gun->GetBehavior(CQVMGBehaviorTrackAndFire::kTypeId));
        if (aiming == nullptr || aiming->GetParent() == nullptr || aiming->GetPart() == nullptr) {
            DropGun(gun);
            continue;
        }
        // Held on the same part by a plain attachment while the base class plays the death below;
        // a gun with no mount has been dropped above.
        gun->AttachToPartObject(aiming->GetParent(), aiming->GetPart(), Gob::kAttach);
    }
    CQVMGGunBank::KillGuns();
}
