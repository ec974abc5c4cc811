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
bool IsGameValue(Value value)
{
    return value <= Value::kObstacle;
}
bool IsPlayerValue(Value value)
{
    return value >= Value::kPlayerOffset && value <= Value::kStartOffset;
}
bool IsObjectValue(Value value)
{
    return value >= Value::kLastAnimEvent && value <= Value::kIsObstacle;
}
bool IsBankValue(Value value)
{
    return value >= Value::kBulletModel && value <= Value::kInaccuracy;
}
bool IsSoundValue(Value value)
{
    return value >= Value::kSoundVolume;
}

// Which of a sound slot's three stored values.
std::int32_t SoundValueIndex(Value value)
{
    return value == Value::kSoundVolume ? 0 : value == Value::kSoundSetting1 ? 1 : 2;
}

CQVTrackFollower* FollowerAt(std::int32_t index)
{
    CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(index, Table::kFilterFollower);
    return object != nullptr ? object->AsTrackFollower() : nullptr;
}

std::int32_t IndexOf(const CQVMiniGameObject* object)
{
    return object != nullptr ? object->GetIndex() : Table::kNoObject;
}

bool SetInt(Data& data, std::int32_t value)
{
    data.integer = value;
    return true;
}
bool SetFloat(Data& data, float value)
{
    data.real = value;
    return true;
}
bool SetVector(Data& data, const Vector& value)
{
    data.vector = value;
    return true;
}
bool SetText(Data& data, const CExoText& value)
{
    data.text = value;
    return true;
}

// A model name a script gives: a plain resource name (the empty one
// included) or nothing.
bool ScriptModelName(const CExoText& text, CResName& name)
{
    if (!CResName::IsPlainName(text)) {
        return false;
    }
    name = CResName(text);
    return true;
}

} // namespace

CQVMiniGameScriptLink::CQVMiniGameScriptLink(std::function<CQVMiniGame*()> findMiniGame)
    : m_findMiniGame(std::move(findMiniGame))
{
}

bool CQVMiniGameScriptLink::Read(Value value, const Target& target, Data& data)
{
    if (IsGameValue(value)) {
        return ReadGame(value, target, data);
    }
    if (IsPlayerValue(value)) {
        return ReadPlayer(value, data);
    }
    if (IsObjectValue(value)) {
        CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(target.object, Table::kFilterAny);
        return object != nullptr && ReadObject(value, *object, data);
    }
    CQVTrackFollower* const follower = FollowerAt(target.object);
    if (follower == nullptr) {
        return false;
    }
    if (IsBankValue(value)) {
        const CQVMGGunBank* const bank = follower->GetGunBank(target.number);
        return bank != nullptr && ReadBank(value, *bank, data);
    }
    if (IsSoundValue(value)) {
        return SetInt(data, follower->GetSoundValue(target.number, SoundValueIndex(value)));
    }
    return ReadFollower(value, *follower, data);
}

bool CQVMiniGameScriptLink::ReadGame(Value value, const Target& target, Data& data) const
{
    const CQVMiniGame* const game = m_findMiniGame();
    if (game == nullptr) {
        return false;
    }
    float nearClip = 0.0f;
    float farClip = 0.0f;
    game->GetClipPlanes(nearClip, farClip);
    switch (value) {
    case Value::kLateralAccel:
        return SetFloat(data, game->GetLateralAccel());
    case Value::kNearClip:
        return SetFloat(data, nearClip);
    case Value::kFarClip:
        return SetFloat(data, farClip);
    case Value::kEnemyCount:
        return SetInt(data, game->GetEnemyCount());
    case Value::kObstacleCount:
        return SetInt(data, game->GetObstacleCount());
    case Value::kPlayer:
        return SetInt(data, IndexOf(game->GetPlayer()));
    case Value::kEnemy:
        return SetInt(data, IndexOf(game->GetEnemy(target.number)));
    case Value::kObstacle:
        return SetInt(data, IndexOf(game->GetObstacle(target.number)));
    default:
        return false;
    }
}

bool CQVMiniGameScriptLink::ReadPlayer(Value value, Data& data) const
{
    const CQVMiniGame* const game = m_findMiniGame();
    const CQVMiniPlayer* const player = game != nullptr ? game->GetPlayer() : nullptr;
    if (player == nullptr) {
        return false;
    }
    switch (value) {
    case Value::kPlayerOffset:
        return SetVector(data, player->GetOffset());
    case Value::kPlayerSpeed:
        return SetFloat(data, player->GetSpeed());
    case Value::kPlayerMinimumSpeed:
        return SetFloat(data, player->GetMinimumSpeed());
    case Value::kPlayerMaximumSpeed:
        return SetFloat(data, player->GetMaximumSpeed());
    case Value::kPlayerAcceleration:
        return SetFloat(data, player->GetAcceleration());
    case Value::kTunnelPositive:
        return SetVector(data, player->GetTunnelPos());
    case Value::kTunnelNegative:
        return SetVector(data, player->GetTunnelNeg());
    case Value::kTunnelInfinite:
        return SetVector(data, player->GetTunnelInfinite());
    case Value::kStartOffset:
        return SetVector(data, player->GetStartOffset());
    default:
        return false;
    }
}

bool CQVMiniGameScriptLink::ReadObject(Value value, CQVMiniGameObject& object, Data& data)
{
    CQVMiniEnemy* const enemy = object.AsMiniEnemy();
    const bool trigger = enemy != nullptr && enemy->IsTrigger();
    switch (value) {
    case Value::kLastAnimEvent:
        return SetText(data, object.GetLastEventName());
    case Value::kLastAnimEventModel: {
        const Gob* const model = object.GetLastEventModel();
        const char* const name = model != nullptr ? model->GetModelName() : nullptr;
        return SetText(data, name != nullptr ? CExoText(name) : CExoText());
    }
    case Value::kLastBulletDamage:
        return SetInt(data, object.GetLastBullet().damage);
    case Value::kLastBulletTargetType:
        return SetInt(data, object.GetLastBullet().targetType);
    case Value::kLastBulletFiredBy:
        return SetInt(data, IndexOf(object.GetLastBulletOwner()));
    case Value::kLastBulletHitPart:
        return SetText(data, object.GetLastHitPart());
    case Value::kLastFollowerHitBy:
        return SetInt(data, IndexOf(object.GetLastCollidedFollower()));
    case Value::kModelName:
        return SetText(data, object.GetModelName());
    case Value::kIsTrackFollower:
        return SetInt(data, object.AsTrackFollower() != nullptr ? 1 : 0);
    case Value::kIsPlayer:
        return SetInt(data, object.AsMiniPlayer() != nullptr ? 1 : 0);
    case Value::kIsEnemy:
        return SetInt(data, enemy != nullptr ? 1 : 0);
    case Value::kIsTrigger:
        return SetInt(data, trigger ? 1 : 0);
    case Value::kIsObstacle:
        return SetInt(data, object.AsObstacle() != nullptr || trigger ? 1 : 0);
    default:
        return false;
    }
}

bool CQVMiniGameScriptLink::ReadFollower(Value value, CQVTrackFollower& follower, Data& data)
{
    switch (value) {
    case Value::kLastObstacleHit:
        return SetInt(data, IndexOf(follower.GetLastObstacle()));
    case Value::kReservedValue:
        return SetInt(data, 0);
    case Value::kLastDamage:
        return SetInt(data, follower.GetPendingDamage());
    case Value::kHitPoints:
        return SetInt(data, follower.GetHitPoints());
    case Value::kMaxHitPoints:
        return SetInt(data, follower.GetMaxHitPoints());
    case Value::kSphereRadius:
        return SetFloat(data, follower.GetSphereRadius());
    case Value::kNumLoops:
        return SetInt(data, follower.GetNumLoops());
    case Value::kPosition:
        return SetVector(data, follower.GetPosition());
    case Value::kGunBankCount:
        return SetInt(data, follower.GetGunBankCount());
    case Value::kInvincibilityPeriod:
        return SetFloat(data, follower.GetInvincibilityPeriod());
    case Value::kInvincible:
        return SetInt(data, follower.GetInvincibleRemaining() > 0.0f ? 1 : 0);
    default:
        return false;
    }
}

bool CQVMiniGameScriptLink::ReadBank(Value value, const CQVMGGunBank& bank, Data& data)
{
    const CQVMGBulletDefinition& bullet = bank.GetBullet();
    switch (value) {
    case Value::kBulletModel:
        return SetText(data, CExoText(bank.GetBulletModel().GetText()));
    case Value::kGunModel:
        return SetText(data, CExoText(bank.GetGunModel().GetText()));
    case Value::kBulletDamage:
        return SetInt(data, bullet.damage);
    case Value::kRateOfFire:
        return SetFloat(data, bullet.rateOfFire);
    case Value::kBulletSpeed:
        return SetFloat(data, bullet.speed);
    case Value::kLifespan:
        return SetFloat(data, bullet.lifespan);
    case Value::kTargetType:
        return SetInt(data, bullet.targetType);
    case Value::kTargetting:
        return SetInt(data, bank.IsTargetting() ? 1 : 0);
    default:
        break;
    }
    if (!bank.IsTargetting()) {
        return false;
    }
    const CQVMGTargetSpread& spread = static_cast<const CQVMGTargettingGunBank&>(bank).GetSpread();
    switch (value) {
    case Value::kHorizSpread:
        return SetFloat(data, spread.horizontalSpread);
    case Value::kVertSpread:
        return SetFloat(data, spread.verticalSpread);
    case Value::kSensingRadius:
        return SetFloat(data, spread.sensingRadius);
    case Value::kInaccuracy:
        return SetFloat(data, spread.inaccuracy);
    default:
        return false;
    }
}

void CQVMiniGameScriptLink::Write(Value value, const Target& target, const Data& data)
{
    if (value == Value::kLateralAccel) {
        if (CQVMiniGame* const game = m_findMiniGame()) {
            game->SetLateralAccel(data.real);
        }
        return;
    }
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
        WriteFollower(value, *follower, data);
    }
}

void CQVMiniGameScriptLink::WritePlayer(Value value, const Data& data) const
{
    CQVMiniGame* const game = m_findMiniGame();
    CQVMiniPlayer* const player = game != nullptr ? game->GetPlayer() : nullptr;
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

void CQVMiniGameScriptLink::WriteBank(Value value, CQVMGGunBank& bank, const Data& data)
{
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

void CQVMiniGameScriptLink::React(Reaction reaction, std::int32_t index)
{
    if (reaction == Reaction::kBulletHit) {
        if (CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(index, Table::kFilterAny)) {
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

void CQVMiniGameScriptLink::TakeDamage(std::int32_t index, std::int32_t amount)
{
    if (CQVTrackFollower* const follower = FollowerAt(index)) {
        follower->TakeDamage(amount);
    }
}

void CQVMiniGameScriptLink::PlayAnimation(std::int32_t index, const CExoText& name, std::int32_t flags)
{
    if (CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(index, Table::kFilterAny)) {
        object->PlayAnimation(name.IsEmpty() ? "" : name.GetChars(), flags, 1.0f);
    }
}

std::int32_t CQVMiniGameScriptLink::FindObjectByModelName(const CExoText& name)
{
    return IndexOf(GetMiniGameObjectTable().FindByName(name));
}
