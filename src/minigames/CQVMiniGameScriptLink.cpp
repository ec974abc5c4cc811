/*
 * Answers a script's questions about the running mini-game and carries out its orders, one value
 * at a time. The value decides which kind of owner is looked up (the game, the player, a table
 * object, a follower or one of its gun banks), and the target's object and number pick the one
 * meant. The Read methods pass the owner to Answer, which gives false and leaves the result alone
 * when there is none, while Write and the action methods then do nothing. No owner is kept between
 * calls: the game comes from the stored callable and the objects from the shared table, so each
 * call sees the present state.
 */
#include "minigames/CQVMiniGameScriptLink.h"

#include <utility>

#include "minigames/CQVMGGunBank.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVTrackFollower.h"
#include "render/scene/Gob.h"
#include "resources/CResName.h"

namespace {

using Value = CServerMiniGameLink::Value;
using Data = CServerMiniGameLink::Data;
using Table = CQVMiniGameObjectTable;

// The values come grouped by their owner, in the order the link declares.
bool IsPlayerValue(Value value)
{
    // Both ends are compared by enum order, so each value WritePlayer handles has to be declared
    // between kPlayerOffset and kStartOffset, or Write looks for a follower instead.
    return value >= Value::kPlayerOffset && value <= Value::kStartOffset;
}
bool IsBankValue(Value value)
{
    return value >= Value::kBulletModel && value <= Value::kInaccuracy;
}
bool IsSoundValue(Value value)
{
    // There is no upper end: a value declared after the sound ones would count as a sound value
    // too, and SoundValueIndex would give it 2.
    return value >= Value::kSoundVolume;
}

// Which of a sound slot's three stored values.
std::int32_t SoundValueIndex(Value value)
{
    return value == Value::kSoundVolume ? 0 : value == Value::kSoundSetting1 ? 1 : 2;
}

CQVMiniGameObject* ObjectAt(std::int32_t index)
{
    return GetMiniGameObjectTable().At(index);
}

// The kind says what an object is (the player and the enemies are the
// track followers): scripts ask at every command, so no virtual call.
bool IsFollower(const CQVMiniGameObject& object)
{
    return object.GetKind() == CQVMiniGameObject::kKindPlayer || object.GetKind() == CQVMiniGameObject::kKindEnemy;
}

// The static_cast rests on the kind alone: an object built with the player or enemy kind has to be
// a CQVTrackFollower, or the cast is undefined. An obstacle's index gives null, as an unused one
// does.
CQVTrackFollower* FollowerAt(std::int32_t index)
{
    CQVMiniGameObject* const object = ObjectAt(index);
    return object != nullptr && IsFollower(*object) ? static_cast<CQVTrackFollower*>(object) : nullptr;
}

CQVMGGunBank* BankAt(const CServerMiniGameLink::Target& target)
{
    CQVTrackFollower* const follower = FollowerAt(target.object);
    return follower != nullptr ? follower->GetGunBank(target.number) : nullptr;
}

const CQVMGTargetSpread* SpreadAt(const CServerMiniGameLink::Target& target)
{
    const CQVMGGunBank* const bank = BankAt(target);
    // IsTargetting has to hold before the cast, since that answer is what tells the bank's class.
    // Null here makes the four spread reads in ReadFloat answer false.
    return bank != nullptr && bank->IsTargetting() ? &static_cast<const CQVMGTargettingGunBank*>(bank)->GetSpread()
                                                   : nullptr;
}

bool IsTriggerEnemy(const CQVMiniGameObject& object)
{
    return object.GetKind() == CQVMiniGameObject::kKindEnemy && static_cast<const CQVMiniEnemy&>(object).IsTrigger();
}

// Null becomes 255, the number scripts know for no object.
std::int32_t IndexOf(const CQVMiniGameObject* object)
{
    return object != nullptr ? object->GetIndex() : Table::kNoObject;
}

// The owner's answer as the result; false without an owner.
template <typename Owner, typename Result, typename Get>
bool Answer(Owner* owner, Result& result, Get get)
{
    // The result is written only when there is an owner. Index 255 makes ObjectAt give null, for
    // example, so the read answers false and the caller's value stays as it was.
    if (owner == nullptr) {
        return false;
    }
    result = get(*owner);
    return true;
}

std::int32_t Flag(bool on)
{
    return on ? 1 : 0;
}

// A model name a script gives: a plain resource name (the empty one
// included) or nothing.
bool ScriptModelName(const CExoText& text, CResName& name)
{
    // A refused text leaves the name untouched and answers false, so the bank keeps its model;
    // ResourceNameOrEmpty, in contrast, would turn it into an empty name.
    if (!CResName::IsPlainName(text)) {
        return false;
    }
    name = CResName(text);
    return true;
}

} // namespace

// The callable is asked at each use, so a mini-game that starts or ends between two script
// commands is noticed. It has to hold a target: calling an empty std::function throws.
CQVMiniGameScriptLink::CQVMiniGameScriptLink(std::function<CQVMiniGame*()> findMiniGame)
    : m_findMiniGame(std::move(findMiniGame))
{
}

CQVMiniPlayer* CQVMiniGameScriptLink::GetPlayer() const
{
    const CQVMiniGame* const game = m_findMiniGame();
    return game != nullptr ? game->GetPlayer() : nullptr;
}

// Handles the values that are whole numbers, flags or object indices; flags come as 1 or 0. A
// value of another type reaches the default and answers false without touching the result.
bool CQVMiniGameScriptLink::ReadInt(Value value, const Target& target, std::int32_t& result)
{
    switch (value) {
    case Value::kEnemyCount:
        return Answer(m_findMiniGame(), result, [](const CQVMiniGame& game) { return game.GetEnemyCount(); });
    case Value::kObstacleCount:
        return Answer(m_findMiniGame(), result, [](const CQVMiniGame& game) { return game.GetObstacleCount(); });
    case Value::kPlayer:
        return Answer(m_findMiniGame(), result, [](const CQVMiniGame& game) { return IndexOf(game.GetPlayer()); });
    // The number asks the game for an enemy, and the answer is that enemy's table index, a
    // different numbering. False means no mini-game; true with 255 means the mini-game gave no
    // such enemy.
    case Value::kEnemy:
        return Answer(m_findMiniGame(), result,
                      [&target](const CQVMiniGame& game) { return IndexOf(game.GetEnemy(target.number)); });
    case Value::kObstacle:
        return Answer(m_findMiniGame(), result,
                      [&target](const CQVMiniGame& game) { return IndexOf(game.GetObstacle(target.number)); });
    case Value::kLastBulletDamage:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return object.GetLastBullet().damage; });
    case Value::kLastBulletTargetType:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return object.GetLastBullet().targetType; });
    // This read can change the object: GetLastBulletOwner resets its stored index to 255 when no
    // follower is there any more. That is why the lambda takes a non-const reference, as the next
    // one does.
    case Value::kLastBulletFiredBy:
        return Answer(ObjectAt(target.object), result,
                      [](CQVMiniGameObject& object) { return IndexOf(object.GetLastBulletOwner()); });
    case Value::kLastFollowerHitBy:
        return Answer(ObjectAt(target.object), result,
                      [](CQVMiniGameObject& object) { return IndexOf(object.GetLastCollidedFollower()); });
    case Value::kIsTrackFollower:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return Flag(IsFollower(object)); });
    case Value::kIsPlayer:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return Flag(object.GetKind() == CQVMiniGameObject::kKindPlayer); });
    case Value::kIsEnemy:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return Flag(object.GetKind() == CQVMiniGameObject::kKindEnemy); });
    case Value::kIsTrigger:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return Flag(IsTriggerEnemy(object)); });
    // A trigger enemy counts on both sides: it answers 1 here and 1 for kIsEnemy, while another
    // enemy answers 0 here.
    case Value::kIsObstacle:
        return Answer(ObjectAt(target.object), result, [](CQVMiniGameObject& object) {
            return Flag(object.GetKind() == CQVMiniGameObject::kKindObstacle || IsTriggerEnemy(object));
        });
    case Value::kLastObstacleHit:
        return Answer(FollowerAt(target.object), result,
                      [](CQVTrackFollower& follower) { return IndexOf(follower.GetLastObstacle()); });
    case Value::kReservedValue:
        return Answer(FollowerAt(target.object), result, [](const CQVTrackFollower&) { return 0; });
    case Value::kLastDamage:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetPendingDamage(); });
    case Value::kHitPoints:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetHitPoints(); });
    case Value::kMaxHitPoints:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetMaxHitPoints(); });
    case Value::kNumLoops:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetNumLoops(); });
    case Value::kGunBankCount:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetGunBankCount(); });
    // The flag comes from the time left, not from the period: 0.5 left gives 1, exactly 0 gives 0.
    case Value::kInvincible:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return Flag(follower.GetInvincibleRemaining() > 0.0f); });
    case Value::kBulletDamage:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return bank.GetBullet().damage; });
    case Value::kTargetType:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return bank.GetBullet().targetType; });
    case Value::kTargetting:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return Flag(bank.IsTargetting()); });
    // The target's number picks the sound slot and the value picks the entry in it: number 2 with
    // kSoundSetting1 asks for GetSoundValue(2, 1).
    case Value::kSoundVolume:
    case Value::kSoundSetting1:
    case Value::kSoundSetting2:
        return Answer(FollowerAt(target.object), result, [&target, value](const CQVTrackFollower& follower) {
            return follower.GetSoundValue(target.number, SoundValueIndex(value));
        });
    default:
        return false;
    }
}

// The cases differ in which lookup can fail: the player's speeds ignore the target altogether, the
// sphere radius and the period need a follower, the bullet values a bank and the spread values a
// targetting bank.
bool CQVMiniGameScriptLink::ReadFloat(Value value, const Target& target, float& result)
{
    float nearClip = 0.0f;
    float farClip = 0.0f;
    switch (value) {
    case Value::kLateralAccel:
        return Answer(m_findMiniGame(), result, [](const CQVMiniGame& game) { return game.GetLateralAccel(); });
    case Value::kNearClip:
    case Value::kFarClip:
        return Answer(m_findMiniGame(), result, [&](const CQVMiniGame& game) {
            game.GetClipPlanes(nearClip, farClip);
            return value == Value::kNearClip ? nearClip : farClip;
        });
    case Value::kPlayerSpeed:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetSpeed(); });
    case Value::kPlayerMinimumSpeed:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetMinimumSpeed(); });
    case Value::kPlayerMaximumSpeed:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetMaximumSpeed(); });
    case Value::kPlayerAcceleration:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetAcceleration(); });
    case Value::kSphereRadius:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetSphereRadius(); });
    case Value::kInvincibilityPeriod:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetInvincibilityPeriod(); });
    case Value::kRateOfFire:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return bank.GetBullet().rateOfFire; });
    case Value::kBulletSpeed:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return bank.GetBullet().speed; });
    case Value::kLifespan:
        return Answer(BankAt(target), result, [](const CQVMGGunBank& bank) { return bank.GetBullet().lifespan; });
    case Value::kHorizSpread:
        return Answer(SpreadAt(target), result,
                      [](const CQVMGTargetSpread& spread) { return spread.horizontalSpread; });
    case Value::kVertSpread:
        return Answer(SpreadAt(target), result, [](const CQVMGTargetSpread& spread) { return spread.verticalSpread; });
    case Value::kSensingRadius:
        return Answer(SpreadAt(target), result, [](const CQVMGTargetSpread& spread) { return spread.sensingRadius; });
    case Value::kInaccuracy:
        return Answer(SpreadAt(target), result, [](const CQVMGTargetSpread& spread) { return spread.inaccuracy; });
    default:
        return false;
    }
}

// All but kPosition are the player's and need no target; kPosition takes any follower, the player
// included, by its table index.
bool CQVMiniGameScriptLink::ReadVector(Value value, const Target& target, Vector& result)
{
    switch (value) {
    case Value::kPlayerOffset:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetOffset(); });
    case Value::kTunnelPositive:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetTunnelPos(); });
    case Value::kTunnelNegative:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetTunnelNeg(); });
    case Value::kTunnelInfinite:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetTunnelInfinite(); });
    case Value::kStartOffset:
        return Answer(GetPlayer(), result, [](const CQVMiniPlayer& player) { return player.GetStartOffset(); });
    case Value::kPosition:
        return Answer(FollowerAt(target.object), result,
                      [](const CQVTrackFollower& follower) { return follower.GetPosition(); });
    default:
        return false;
    }
}

// An owner without the asked text still answers true with an empty one; false means the owner was
// not found or the value is not a text.
bool CQVMiniGameScriptLink::ReadText(Value value, const Target& target, CExoText& result)
{
    switch (value) {
    case Value::kLastAnimEvent:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return object.GetLastEventName(); });
    case Value::kLastAnimEventModel:
        return Answer(ObjectAt(target.object), result, [](const CQVMiniGameObject& object) {
            // The model may have been deleted since it raised the event; the safe pointer then
            // gives null and the text comes out empty.
            const Gob* const model = object.GetLastEventModel();
            const char* const name = model != nullptr ? model->GetModelName() : nullptr;
            return name != nullptr ? CExoText(name) : CExoText();
        });
    case Value::kLastBulletHitPart:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return object.GetLastHitPart(); });
    case Value::kModelName:
        return Answer(ObjectAt(target.object), result,
                      [](const CQVMiniGameObject& object) { return object.GetModelName(); });
    case Value::kBulletModel:
        return Answer(BankAt(target), result,
                      [](const CQVMGGunBank& bank) { return CExoText(bank.GetBulletModel().GetText()); });
    case Value::kGunModel:
        return Answer(BankAt(target), result,
                      [](const CQVMGGunBank& bank) { return CExoText(bank.GetGunModel().GetText()); });
    default:
        return false;
    }
}

// Routes the value to its owner by ranges of the enum. The caller has to fill the member of data
// that fits the value: real, integer, vector or text. Nothing reports back, so a write without an
// owner is dropped silently.
void CQVMiniGameScriptLink::Write(Value value, const Target& target, const Data& data)
{
    if (value == Value::kLateralAccel) {
        if (CQVMiniGame* const game = m_findMiniGame()) {
            game->SetLateralAccel(data.real);
        }
        return;
    }
    // This has to come before the follower lookup: the player's values don't depend on
    // target.object, and an index of 255 there would otherwise drop them.
    if (IsPlayerValue(value)) {
        WritePlayer(value, data);
        return;
    }
    CQVTrackFollower* const follower = FollowerAt(target.object);
    if (follower == nullptr) {
        return;
    }
    if (IsBankValue(value)) {
        if (CQVMGGunBank* const bank = follower->GetGunBank(target.number)) {
            WriteBank(value, *bank, data);
        }
    } else if (IsSoundValue(value)) {
        follower->SetSoundValue(target.number, SoundValueIndex(value), data.integer);
    } else {
        // Whatever falls in none of the ranges ends here; a value that WriteFollower has no case
        // for leaves the follower as it is.
        WriteFollower(value, *follower, data);
    }
}

void CQVMiniGameScriptLink::WritePlayer(Value value, const Data& data) const
{
    CQVMiniPlayer* const player = GetPlayer();
    if (player == nullptr) {
        return;
    }
    switch (value) {
    case Value::kPlayerOffset:
        player->SetOffset(data.vector);
        break;
    case Value::kPlayerSpeed:
        player->SetSpeed(data.real);
        break;
    case Value::kPlayerMinimumSpeed:
        player->SetMinimumSpeed(data.real);
        break;
    case Value::kPlayerMaximumSpeed:
        player->SetMaximumSpeed(data.real);
        break;
    case Value::kPlayerAcceleration:
        player->SetAcceleration(data.real);
        break;
    case Value::kTunnelPositive:
        player->SetTunnelPos(data.vector);
        break;
    case Value::kTunnelNegative:
        player->SetTunnelNeg(data.vector);
        break;
    case Value::kTunnelInfinite:
        player->SetTunnelInfinite(data.vector);
        break;
    case Value::kStartOffset:
        player->SetStartOffset(data.vector);
        break;
    default:
        break;
    }
}

// The five cases are the follower's writable values. Others that can be read, such as kLastDamage
// or kInvincible, have no case here, so the default ignores them.
void CQVMiniGameScriptLink::WriteFollower(Value value, CQVTrackFollower& follower, const Data& data)
{
    switch (value) {
    case Value::kHitPoints:
        follower.SetHitPoints(data.integer);
        break;
    case Value::kMaxHitPoints:
        follower.SetMaxHitPoints(data.integer);
        break;
    case Value::kSphereRadius:
        follower.SetSphereRadius(data.real);
        break;
    case Value::kNumLoops:
        follower.SetNumLoops(data.integer);
        break;
    case Value::kInvincibilityPeriod:
        follower.SetInvincibilityPeriod(data.real);
        break;
    default:
        break;
    }
}

// Two switches in turn: the first returns for each value that every bank has, so only the others
// go on to the test for a targetting bank.
void CQVMiniGameScriptLink::WriteBank(Value value, CQVMGGunBank& bank, const Data& data)
{
    // Declared ahead of the switch because a case label can't jump over its initialisation.
    CResName name;
    switch (value) {
    case Value::kBulletModel:
        if (ScriptModelName(data.text, name)) {
            bank.SetBulletModel(name);
        }
        return;
    case Value::kGunModel:
        if (ScriptModelName(data.text, name)) {
            bank.SetGunModel(name);
        }
        return;
    case Value::kBulletDamage:
        bank.SetDamage(data.integer);
        return;
    case Value::kRateOfFire:
        bank.SetRateOfFire(data.real);
        return;
    case Value::kBulletSpeed:
        bank.SetSpeed(data.real);
        return;
    case Value::kLifespan:
        bank.SetLifespan(data.real);
        return;
    case Value::kTargetType:
        bank.SetTargetType(data.integer);
        return;
    default:
        break;
    }
    // A spread value for a plain bank stops here; the cast below is valid only for a bank that
    // says it is targetting.
    if (!bank.IsTargetting()) {
        return;
    }
    auto& targetting = static_cast<CQVMGTargettingGunBank&>(bank);
    switch (value) {
    case Value::kHorizSpread:
        targetting.SetHorizontalSpread(data.real);
        break;
    case Value::kVertSpread:
        targetting.SetVerticalSpread(data.real);
        break;
    case Value::kSensingRadius:
        targetting.SetSensingRadius(data.real);
        break;
    case Value::kInaccuracy:
        targetting.SetInaccuracy(data.real);
        break;
    default:
        break;
    }
}

void CQVMiniGameScriptLink::SetClipPlanes(float first, float second)
{
    if (CQVMiniGame* const game = m_findMiniGame()) {
        game->SetClipPlanes(first, second);
    }
}

// Lets a script ask for the built-in reaction to an event. The handlers get true for default
// handling; HandleBulletHit then doesn't run the script, so an OnHitBullet script can ask for it
// without starting itself again.
void CQVMiniGameScriptLink::React(Reaction reaction, std::int32_t index)
{
    // A bullet hit is handled for any object, so it is settled before the follower lookup, which
    // would turn an obstacle away.
    if (reaction == Reaction::kBulletHit) {
        if (CQVMiniGameObject* const object = ObjectAt(index)) {
            object->HandleBulletHit(true);
        }
        return;
    }
    CQVTrackFollower* const follower = FollowerAt(index);
    if (follower == nullptr) {
        return;
    }
    switch (reaction) {
    case Reaction::kObstacleHit:
        follower->HandleObstacleHit(true);
        break;
    case Reaction::kDeath:
        follower->HandleDeath(true);
        break;
    case Reaction::kDamage:
        follower->HandleDamage(true);
        break;
    case Reaction::kStartInvincibility:
        follower->MakeInvincible();
        break;
    default:
        break;
    }
}

// The amount goes on with the sign the script gave; HandleBulletHit, for comparison, hands a
// bullet's damage of 10 to the same method as -10.
void CQVMiniGameScriptLink::TakeDamage(std::int32_t index, std::int32_t amount)
{
    if (CQVTrackFollower* const follower = FollowerAt(index)) {
        follower->TakeDamage(amount);
    }
}

// Works for every kind of object, obstacles included, and at speed 1. An empty text is passed as a
// literal "" without asking GetChars.
void CQVMiniGameScriptLink::PlayAnimation(std::int32_t index, const CExoText& name, std::int32_t flags)
{
    if (CQVMiniGameObject* const object = ObjectAt(index)) {
        object->PlayAnimation(name.IsEmpty() ? "" : name.GetChars(), flags, 1.0f);
    }
}

std::int32_t CQVMiniGameScriptLink::FindObjectByModelName(const CExoText& name)
{
    // With several objects of one model the lowest table index is the answer; no match gives 255.
    return IndexOf(GetMiniGameObjectTable().FindByName(name));
}
