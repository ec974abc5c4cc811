/*
 * Runs the objects that ride an animated track in a mini-game: a shared follower, with the player
 * and the enemy built on it. Loading fills in settings, guns, scripts and sounds; SetTrack hangs
 * the models on the track's hook, and StartTrack plays it and registers the reports that bring
 * track events back. Bumps, bullets and damage end in the Handle methods, where a script may take
 * the place of the built-in reaction, and death lets models and guns finish their animations
 * before they go. The player adds a changing speed, a clamped offset from the track and inertia
 * drawn from the track's keys.
 */
#include "minigames/CQVTrackFollower.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "audio/CExoSoundSource.h"
#include "exobase/CExoSystem.h"
#include "exobase/GeometricQueries.h"
#include "minigames/CQVMGGunBank.h"
#include "minigames/CQVMiniGame.h"
#include "platform/WinRuntime.h"
#include "render/scene/Behavior.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartAnimation.h"
#include "render/scene/SceneHitTest.h"
#include "resources/CResGFF.h"
#include "resources/GffListIo.h"

namespace {

// The order must match the script slots from kBaseSlots up, as LoadScripts finds a slot's label at
// slot minus kBaseSlots. The array's size follows the slot constants, so a new slot without a
// label here would leave a null pointer to be used as one.
constexpr const char* kFollowerScriptLabels[CQVMiniGameObject::kFollowerSlots - CQVMiniGameObject::kBaseSlots] = {
    "OnDamage", "OnDeath", "OnFire", "OnHitObstacle", "OnTrackLoop"};
constexpr const char* kHookPart = "modelhook";
constexpr const char* kTrackAnimation = "track";
constexpr const char* kCustomPrefix = "custom_";
// Must equal the length of kCustomPrefix: OnTrackEvent compares this many characters and skips as
// many to reach the event's own name.
constexpr int kCustomPrefixLength = 7;
// The file's Num_Loops default, which both kinds refuse.
constexpr std::int32_t kUnsetLoops = -10;
// Bank ids at or below this are kept: a file's id makes the bank list that
// long.
constexpr std::int32_t kMaxGunBankId = 63;
// A bumped follower is pushed this much past the touching distance.
constexpr float kBumpClearance = 0.1f;
// HandleDeath plays this one death sound at 127 and every other at 100.
constexpr const char* kLoudDeathSound = "mgs_accelpad";
constexpr std::int32_t kLoudDeathVolume = 127;
constexpr std::int32_t kDeathVolume = 100;
// The offsets of a turret game are angles in degrees, which ClampOffset wraps by this amount.
constexpr float kFullTurn = 360.0f;

void PlayDamagePair(Gob& gob)
{
    PlayThen(gob, "damage", 1, "Ready_01", 32);
}

// Gives up a gob the follower owns, which must not be null. The event callbacks find their
// follower through the user pointer, so once it is cleared a late report reads null and does
// nothing, instead of reaching a follower that may be gone.
void DetachAndDelete(Gob* gob)
{
    gob->SetUserPointer(nullptr);
    gob->SetBehavior(nullptr);
    gob->SetScene(nullptr);
    DeleteGobWhenSafe(gob);
}

// The fields every bank has, read from a Gun_Banks element; false when one
// that must be there is missing.
struct BankFields {
    std::int32_t id = -1;
    CResName gunModel;
    CResName bulletModel;
    CResName fireSound;
    CQVMGBulletDefinition bullet;
};

// Whether the label was found is not passed on: callers that need a name test IsSet on the result,
// the others take an empty name as "none".
CResName ReadName(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label)
{
    bool found = false;
    return ResourceNameOrEmpty(file.ReadResName(gffStruct, label, found, CResName()));
}

// Stops at the first thing that is missing, so after a false the struct may be half filled and
// must be dropped.
bool ReadBankFields(const CResGFF& file, const CResGFFStruct& element, BankFields& fields)
{
    bool found = false;
    const std::uint32_t id = file.ReadUInt32(element, "BankID", found, 0xFFFFFFFFu);
    // An id of -1 is 0xFFFFFFFF when read as unsigned, so it is refused here without a warning.
    // Ids from 64 up to INT_MAX pass this test and reach the warning below.
    if (!found || id > static_cast<std::uint32_t>(INT_MAX)) {
        return false;
    }
    if (id > static_cast<std::uint32_t>(kMaxGunBankId)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "A mini-game gun bank's id is above 63; the bank is skipped");
        return false;
    }
    fields.id = static_cast<std::int32_t>(id);
    fields.gunModel = ReadName(file, element, "Gun_Model");
    CResGFFStruct bullet;
    if (!fields.gunModel.IsSet() || !file.ReadStruct(bullet, element, "Bullet")) {
        return false;
    }
    fields.bulletModel = ReadName(file, bullet, "Bullet_Model");
    if (!fields.bulletModel.IsSet()) {
        return false;
    }
    bool present[5] = {};
    fields.bullet.damage = static_cast<std::int32_t>(file.ReadUInt32(bullet, "Damage", present[0], 0));
    fields.bullet.lifespan = file.ReadFloat(bullet, "Lifespan", present[1], 0.0f);
    fields.bullet.rateOfFire = file.ReadFloat(bullet, "Rate_Of_Fire", present[2], 0.0f);
    fields.bullet.speed = file.ReadFloat(bullet, "Speed", present[3], 0.0f);
    fields.bullet.targetType = static_cast<std::int32_t>(file.ReadUInt32(bullet, "Target_Type", present[4], 0));
    // Presence counts, not value: a bullet whose Damage is 0 is accepted, one without the field is
    // not. The two sounds read after this are optional.
    if (!std::all_of(std::begin(present), std::end(present), [](bool p) { return p; })) {
        return false;
    }
    fields.bullet.collisionSound = ReadName(file, bullet, "Collision_Sound");
    fields.fireSound = ReadName(file, element, "Fire_Sound");
    return true;
}

} // namespace

// ---- The follower ----

CQVTrackFollower::CQVTrackFollower(CQVMiniGame* game, std::int32_t kind) : CQVMiniGameObject(kind), m_game(game) {}

// The follower owns its models, its track, its gun banks and its engine sound, and lets go of them
// all here. Banks that are not handed to the controller in the loop die with the list.
CQVTrackFollower::~CQVTrackFollower()
{
    for (const Model& model : m_models) {
        DetachAndDelete(model.gob);
    }
    m_models.clear();
    for (std::unique_ptr<CQVMGGunBank>& bank : m_gunBanks) {
        // A dying follower's guns finish their death; the controller keeps
        // their bank until they have.
        if (bank != nullptr && IsDying() && !bank->GetGuns().empty() && m_game != nullptr) {
            m_game->AdoptGunBank(std::move(bank));
        }
    }
    m_gunBanks.clear();
    if (m_engineSound != nullptr) {
        m_engineSound->Stop();
    }
    m_engineSound.reset();
    if (m_track != nullptr) {
        DetachAndDelete(m_track);
    }
}

void CQVTrackFollower::PlayAnimation(const char* name, std::int32_t flags, float speed)
{
    // A dying model's "donedie" may take it out of the list meanwhile.
    const std::vector<Model> models = m_models;
    for (const Model& model : models) {
        model.gob->PlayAnimation(name, flags, speed, 0.0f);
    }
}

// The name is that of the track's model, not of the models riding on it, and is empty while there
// is no track.
CExoText CQVTrackFollower::GetModelName() const
{
    const char* const name = m_track != nullptr ? m_track->GetModelName() : nullptr;
    return name != nullptr ? CExoText(name) : CExoText();
}

void CQVTrackFollower::LoadScripts(const CResGFF& file, const CResGFFStruct& scripts)
{
    CQVMiniGameObject::LoadScripts(file, scripts);
    for (std::int32_t slot = kBaseSlots; slot < kFollowerSlots; ++slot) {
        SetScript(slot, ReadName(file, scripts, kFollowerScriptLabels[slot - kBaseSlots]));
    }
}

CResName CQVTrackFollower::GetScript(std::int32_t slot) const
{
    return slot >= 0 && slot < kFollowerSlots ? m_scripts[static_cast<std::size_t>(slot)] : CResName();
}

// A slot out of range is ignored here and reads as an empty name in GetScript, so callers may pass
// numbers they have not checked.
void CQVTrackFollower::SetScript(std::int32_t slot, const CResName& name)
{
    if (slot >= 0 && slot < kFollowerSlots) {
        m_scripts[static_cast<std::size_t>(slot)] = name;
    }
}

// Reads what both kinds share. The setters keep their own rules, so a missing or refused value
// leaves the member as it was. Each gun bank element goes to the player's or the enemy's
// LoadGunBank, which makes its own kind of bank.
bool CQVTrackFollower::LoadFollower(const CResGFF& file, const CResGFFStruct& follower)
{
    bool found = false;
    const std::uint32_t hitPoints = file.ReadUInt32(follower, "Hit_Points", found, 0);
    if (hitPoints > 0 && hitPoints <= static_cast<std::uint32_t>(INT_MAX)) {
        m_hitPoints = static_cast<std::int32_t>(hitPoints);
        // Healing is capped at the hit points a follower starts with until
        // a maximum is given.
        m_maxHitPoints = m_hitPoints;
    }
    const std::uint32_t maxHitPoints = file.ReadUInt32(follower, "Max_HPs", found, 0);
    if (maxHitPoints > 0 && maxHitPoints <= static_cast<std::uint32_t>(INT_MAX)) {
        m_maxHitPoints = static_cast<std::int32_t>(maxHitPoints);
    }
    // The fallbacks here and on the next line are chosen to be refused: a radius of -1 fails the
    // non-negative test, and -10 loops fail both kinds' SetNumLoops. A missing field therefore
    // changes nothing.
    SetSphereRadius(file.ReadFloat(follower, "Sphere_Radius", found, -1.0f));
    SetNumLoops(file.ReadInt32(follower, "Num_Loops", found, kUnsetLoops));
    m_bumpDamage = file.ReadInt32(follower, "Bump_Damage", found, 0);
    SetInvincibilityPeriod(file.ReadFloat(follower, "Invince_Period", found, 0.0f));
    std::size_t banks = 0;
    ReadGffList(file, follower, "Gun_Banks", [&](const CResGFFStruct& element, std::size_t) {
        LoadGunBank(file, element);
        ++banks;
    });
    // Guns can be hung on the models only once the banks exist, as AttachGuns looks each mount's
    // bank up by its id.
    if (banks > 0) {
        for (const Model& model : m_models) {
            AttachGuns(model.gob);
        }
    }
    CResGFFStruct scripts;
    if (file.ReadStruct(scripts, follower, "Scripts")) {
        LoadScripts(file, scripts);
    }
    CResGFFStruct sounds;
    if (file.ReadStruct(sounds, follower, "Sounds")) {
        LoadSounds(file, sounds);
    }
    // Comes after the scripts are loaded, since the creation script is one of the things that may
    // be set there.
    RunOnCreate();
    return true;
}

// May be called while the engine is running: the sound is stopped before its resource is changed
// and played again after, so a running engine goes on with the new sound. With no Engine name the
// source is dropped altogether.
void CQVTrackFollower::LoadSounds(const CResGFF& file, const CResGFFStruct& sounds)
{
    const CResName engine = ReadName(file, sounds, "Engine");
    const bool wasPlaying = m_engineSound != nullptr && m_engineSound->IsPlaying();
    if (wasPlaying) {
        m_engineSound->Stop();
    }
    if (!engine.IsSet()) {
        m_engineSound.reset();
    } else {
        if (m_engineSound == nullptr) {
            m_engineSound = std::make_unique<CExoSoundSource>(engine);
        } else {
            m_engineSound->SetResName(engine);
        }
        m_engineSound->SetPositional(true);
        m_engineSound->SetPosition(GetPosition());
        m_engineSound->SetVolume(m_soundValues[kEngineSlot][0]);
        m_engineSound->SetPriorityGroup(GetSoundGroup());
        if (wasPlaying) {
            m_engineSound->Play();
        }
        m_engineSound->SetLooping(true);
    }
    m_deathSound = ReadName(file, sounds, "Death");
}

// Takes the gob over: from here on the follower deletes it unless TakeModel removes it first. A
// gob already in the list is returned as it is, and its rotating mark stays what it was. The part
// that bullets are tested against is looked up once and kept with the model.
Gob* CQVTrackFollower::AddModel(Gob* gob, bool rotating)
{
    if (gob == nullptr) {
        return nullptr;
    }
    for (const Model& model : m_models) {
        if (model.gob == gob) {
            return gob;
        }
    }
    m_models.push_back({gob, static_cast<std::uint8_t>(rotating ? 1 : 0), gob->FindPart("hitbullet")});
    gob->SetUserPointer(this);
    if (m_track != nullptr) {
        gob->AttachToPart(m_track, kHookPart, Gob::kAttach);
    }
    return gob;
}

// Only takes the gob out of the list; deleting it is left to the caller. False means that the gob
// was not held, so it must not be deleted on this follower's account.
bool CQVTrackFollower::TakeModel(Gob* gob)
{
    const auto found = std::find_if(m_models.begin(), m_models.end(), [gob](const Model& m) { return m.gob == gob; });
    if (found == m_models.end()) {
        return false;
    }
    m_models.erase(found);
    return true;
}

// Takes over the new track and deletes the old one; a null track only drops the old. The same
// track again is a no-op, as going on would delete the very gob being set.
void CQVTrackFollower::SetTrack(Gob* track, std::int32_t kind)
{
    if (track == m_track) {
        return;
    }
    if (m_track != nullptr) {
        DetachAndDelete(m_track);
    }
    m_track = track;
    // A new track has not been played yet. Clearing the mark lets StartTrack register its reports
    // and play the animation on the new gob.
    m_flags &= static_cast<std::uint8_t>(~kStarted);
    if (track == nullptr) {
        return;
    }
    // The models are placed at the hook at once. Without such a part they are placed at the
    // track's own position.
    Vector hook = track->GetPosition();
    if (const Part* const part = track->FindPart(kHookPart)) {
        Quaternion unused;
        part->GetWorldTransform(hook, unused);
    }
    track->SetUserPointer(this);
    if (CQVMiniPlayer* const player = AsMiniPlayer()) {
        track->AddKeyEventReport(&CQVMiniPlayer::StartTrackCallback, "starttrack", player, 0, 9999.0f);
    }
    for (const Model& model : m_models) {
        // Only rotating models take the attachment kind given by the caller; the others are
        // attached plainly, and AddModelBehaviourOffsets later passes over them.
        model.gob->AttachToPart(track, kHookPart, model.rotating != 0 ? kind : Gob::kAttach);
        model.gob->SetPosition(hook);
    }
    if (CQVMiniPlayer* const player = AsMiniPlayer(); player != nullptr && player->GetTurretModel() != nullptr) {
        player->GetTurretModel()->AttachToPart(track, kHookPart, kind);
    }
}

// With exactly one loop left the track is played once, otherwise it loops. The first play also
// asks for key reports when the follower is the player, whose inertia is worked out from them.
std::int32_t CQVTrackFollower::TrackFlags(bool start) const
{
    if (!start) {
        return m_numLoops == 1 ? kTrackReplayOnce : kTrackReplayLoop;
    }
    std::int32_t flags = kTrackPlay;
    if (m_numLoops == 1) {
        flags += kTrackOnce;
    }
    if (GetKind() == kKindPlayer) {
        flags += kTrackReportKeys;
    }
    return flags;
}

// Runs once for each track: the started mark keeps a second call from registering the reports
// again. The reports are added before the track is played, so that events at its very beginning
// are heard too.
void CQVTrackFollower::StartTrack()
{
    if (m_track == nullptr || IsStarted()) {
        return;
    }
    for (const Model& model : m_models) {
        model.gob->AddKeyEventReport(&CQVTrackFollower::FollowerEventCallback, "*", this, 0, 9999.0f);
        model.gob->PlayAnimation("Ready_01", 0, 1.0f, 0.0f);
    }
    if (CQVMiniPlayer* const player = AsMiniPlayer()) {
        m_track->AddKeyEventReport(&CQVMiniPlayer::ReportKeyCallback, "ReportKey", player, 0, 9999.0f);
    }
    m_track->AddKeyEventReport(&CQVTrackFollower::FollowerEventCallback, "*", this, 0, 9999.0f);
    // Speeds are percentages of the animation's own rate: 150 plays the track at 1.5.
    m_track->PlayAnimation(kTrackAnimation, TrackFlags(true), m_speed / 100.0f, 0.0f);
    m_flags |= kStarted;
    if (m_engineSound != nullptr && !m_engineSound->IsPlaying()) {
        m_engineSound->SetPosition(GetPosition());
        m_engineSound->Play();
    }
}

// Plays the track again with the present speed and loop count. Whatever changes either while the
// track runs has to call this for the change to show.
void CQVTrackFollower::ReplayTrack()
{
    if (m_track != nullptr) {
        m_track->PlayAnimation(kTrackAnimation, TrackFlags(false), m_speed / 100.0f, 0.0f);
    }
}

// The reports of every event also hear the engine's own events, which bring
// their own data: the follower is found through the gob's user pointer.
void CQVTrackFollower::FollowerEventCallback(Gob* gob, const char* event, void* /*data*/)
{
    auto* const follower = gob != nullptr ? static_cast<CQVTrackFollower*>(gob->GetUserPointer()) : nullptr;
    if (event != nullptr && follower != nullptr) {
        follower->OnTrackEvent(gob, event);
    }
}

// Both prefixes are matched without regard to case. An event "custom_boom" is recorded as "boom"
// before the script runs, so that the script can ask which event it was; any name beginning with
// "loop" counts as the end of a round.
void CQVTrackFollower::OnTrackEvent(Gob* gob, const char* event)
{
    if (_strnicmp(event, kCustomPrefix, kCustomPrefixLength) == 0) {
        RecordEvent(event + kCustomPrefixLength, gob);
        RunScript(kOnAnimEvent);
    } else if (_strnicmp(event, "loop", 4) == 0) {
        // Counts down to 1 and stays there, because SetNumLoops refuses 0. A player with 3 loops
        // goes to 2 and then to 1, and from then on TrackFlags asks for a single play. A count of
        // -1 means endless and is left alone.
        if (m_numLoops != -1) {
            SetNumLoops(m_numLoops - 1);
        }
        // A follower that died has its started mark cleared, so a loop event that still arrives
        // cannot set its track going again.
        if (IsStarted()) {
            ReplayTrack();
        }
        RunScript(kOnTrackLoop);
    }
}

void CQVTrackFollower::Update(float seconds)
{
    CQVMiniGameObject::Update(seconds);
    // A time that is not finite would spoil the remainder for good. The floor at exactly 0
    // matters, since CollideWithFollowers compares the remainder with 0 to see whether the player
    // can be bumped.
    if (std::isfinite(seconds)) {
        m_invincibleRemaining = std::max(m_invincibleRemaining - seconds, 0.0f);
    }
    if (m_engineSound != nullptr) {
        m_engineSound->SetPosition(GetPosition());
    }
}

// The first model stands for the whole follower; with no models left the position is the origin.
Vector CQVTrackFollower::GetPosition() const
{
    const Gob* const model = GetFirstModel();
    return model != nullptr ? model->GetPosition() : Vector{};
}

// Tests the stretch the first model moved since its last position, not just the point it is at, so
// a fast follower cannot jump over a thin obstacle between two updates. Each side notes the other
// before its own handler runs, so that a script can ask what was hit.
bool CQVTrackFollower::TestBump(CQVMGObstacle& obstacle)
{
    Gob* const gob = obstacle.GetGob();
    Part* const part = obstacle.GetHitBumpPart();
    const Gob* const model = GetFirstModel();
    if (part == nullptr || model == nullptr) {
        return false;
    }
    SceneHitTest record;
    if (gob->IntersectPartSegment(part, nullptr, &record, model->GetPreviousPosition(), model->GetPosition()) ==
        nullptr) {
        return false;
    }
    m_lastObstacle = obstacle.GetIndex();
    HandleObstacleHit(false);
    obstacle.SetLastCollidedFollower(GetIndex());
    obstacle.HandleFollowerHit(false);
    return true;
}

// A follower's own bullets never hit it, and a gob without the bullet behaviour is no bullet. The
// first model that is hit ends the search, so one bullet counts once.
bool CQVTrackFollower::TestBulletHit(Gob* bullet)
{
    const auto* const behavior =
        bullet != nullptr ? static_cast<const CQVMGBehaviorBullet*>(bullet->GetBehavior(CQVMGBehaviorBullet::kTypeId))
                          : nullptr;
    if (behavior == nullptr || behavior->GetShooterIndex() == GetIndex() || m_game == nullptr) {
        return false;
    }
    // A hit's script may change the list: it is read by position.
    for (std::size_t i = 0; i < m_models.size(); ++i) {
        if (m_game->TestBulletHit(bullet, m_models[i].gob, m_models[i].hitBullet, this)) {
            return true;
        }
    }
    return false;
}

void CQVTrackFollower::PlayDamage()
{
    const std::vector<Model> models = m_models;
    for (const Model& model : models) {
        PlayDamagePair(*model.gob);
    }
}

void CQVTrackFollower::PlayGunDamage()
{
    for (const std::unique_ptr<CQVMGGunBank>& bank : m_gunBanks) {
        if (bank != nullptr) {
            bank->PlayDamage();
        }
    }
}

// Negative amounts hurt and positive ones heal. The player takes half of any harm, rounded toward
// zero: -5 becomes -2, and -1 becomes 0. Healing is not halved.
void CQVTrackFollower::TakeDamage(std::int32_t amount)
{
    m_pendingDamage = amount < 0 && GetKind() == kKindPlayer ? amount / 2 : amount;
    HandleDamage(false);
}

// Applies the pending damage that must have been set beforehand. If the damage script runs, it
// replaces everything below; passing true skips the script and gives the built-in reaction itself,
// which is how a script can ask for it without being run again.
void CQVTrackFollower::HandleDamage(bool defaultHandling)
{
    if (!defaultHandling && RunScript(kOnDamage)) {
        return;
    }
    // The sum is made in 64 bits, so extreme amounts stop at the ends of the 32-bit range instead
    // of wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(m_hitPoints) + m_pendingDamage;
    m_hitPoints = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    if (m_pendingDamage < 0) {
        if (m_hitPoints > 0) {
            PlayDamage();
        } else if (!IsDying()) {
            // The mark is set before HandleDeath, so more damage to a follower that is already
            // dying does not start its death a second time.
            SetDying();
            HandleDeath(false);
        }
    } else {
        // Healing stops at the maximum: 10 hit points of 20, healed by 15, give 20 and not 25.
        m_hitPoints = std::min(m_hitPoints, m_maxHitPoints);
    }
}

// Unless a script takes over, an obstacle kills outright, whatever hit points are left. The models
// lose their behaviours first.
void CQVTrackFollower::HandleObstacleHit(bool defaultHandling)
{
    if (!defaultHandling && RunScript(kOnHitObstacle)) {
        return;
    }
    for (const Model& model : m_models) {
        model.gob->SetBehavior(nullptr);
    }
    if (!IsDying()) {
        SetDying();
        HandleDeath(false);
    }
}

// Stops the track and the engine, then starts the death of the models and the guns. Models with a
// "die" animation stay until their "donedie" event, and ModelDoneDieCallback finishes the work;
// the others go at once.
void CQVTrackFollower::HandleDeath(bool defaultHandling)
{
    if (!defaultHandling && RunScript(kOnDeath)) {
        return;
    }
    if (IsStarted()) {
        if (m_track != nullptr) {
            // A speed of 0 holds the track where it is. With the started mark cleared next,
            // neither SetSpeed nor a loop event replays it.
            m_track->PlayAnimation(kTrackAnimation, TrackFlags(false), 0.0f, 0.0f);
        }
        m_flags &= static_cast<std::uint8_t>(~kStarted);
        if (m_engineSound != nullptr) {
            m_engineSound->Stop();
        }
    }
    if (m_deathSound.IsSet()) {
        const std::int32_t volume = m_deathSound == CResName(kLoudDeathSound) ? kLoudDeathVolume : kDeathVolume;
        PlayMiniGameSound(m_deathSound, GetSoundGroup(), volume);
    }
    // Walks backwards, as a model that cannot play "die" is erased on the way and the ones still
    // to come must keep their places.
    for (std::size_t i = m_models.size(); i-- > 0;) {
        Gob* const gob = m_models[i].gob;
        gob->PlayAnimation(nullptr, 0, 1.0f, 0.0f);
        if (gob->PlayAnimation("die", 1, 1.0f, 0.0f) != 0) {
            gob->AddKeyEventReport(&CQVTrackFollower::ModelDoneDieCallback, "donedie", this, 0, 9999.0f);
        } else {
            m_models.erase(m_models.begin() + static_cast<std::ptrdiff_t>(i));
            DetachAndDelete(gob);
        }
    }
    for (const std::unique_ptr<CQVMGGunBank>& bank : m_gunBanks) {
        if (bank != nullptr) {
            bank->KillGuns();
        }
    }
    // With no model left there is no "donedie" to wait for, so the follower leaves now. Otherwise
    // an enemy is taken off the game's list at once while its models are still dying; the player
    // is detached only when the last model has gone.
    if (m_models.empty()) {
        LeaveGame();
    } else if (m_game != nullptr && AsMiniEnemy() != nullptr) {
        m_game->RemoveEnemy(AsMiniEnemy());
    }
}

// Takes the follower out of the game and flags it, but must not delete it: callers go on using the
// object. CollideWithFollowers, for one, still calls an enemy after the damage that may have led
// here.
void CQVTrackFollower::LeaveGame()
{
    if (m_game != nullptr && AsMiniPlayer() != nullptr) {
        m_game->DetachPlayer(AsMiniPlayer());
    } else if (m_game != nullptr && AsMiniEnemy() != nullptr) {
        m_game->RemoveEnemy(AsMiniEnemy());
    }
    FlagForRemoval();
}

void CQVTrackFollower::ModelDoneDieCallback(Gob* gob, const char* /*event*/, void* /*data*/)
{
    auto* const follower = static_cast<CQVTrackFollower*>(gob->GetUserPointer());
    if (follower == nullptr) {
        return;
    }
    // A gob that is no longer in the list has already been dealt with and is not deleted again.
    if (follower->TakeModel(gob)) {
        DetachAndDelete(gob);
    }
    // Only the last model ends the follower, and the removal flag keeps LeaveGame from running
    // twice.
    if (!follower->m_models.empty() || follower->IsRemovalFlagged()) {
        return;
    }
    if (follower->IsDying() && follower->m_game != nullptr) {
        for (std::unique_ptr<CQVMGGunBank>& bank : follower->m_gunBanks) {
            // Guns that are still finishing their death go to the controller, so that they are not
            // cut short when the follower is deleted.
            if (bank != nullptr && !bank->GetGuns().empty()) {
                follower->m_game->AdoptGunBank(std::move(bank));
            }
        }
    }
    follower->LeaveGame();
}

// ---- Gun banks ----

bool CQVTrackFollower::PlaceGunBank(std::int32_t id, std::unique_ptr<CQVMGGunBank> bank)
{
    // Banks sit in the list at the place of their id, so id 3 in an empty list makes places 0 to 2
    // null, and every walk over the banks has to allow for that. A place that is taken is not
    // overwritten: the newcomer is refused, and is deleted as the call returns.
    if (id < 0 || id > kMaxGunBankId) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(id);
    if (slot < m_gunBanks.size()) {
        if (m_gunBanks[slot] != nullptr) {
            return false;
        }
    } else {
        m_gunBanks.resize(slot + 1);
    }
    m_gunBanks[slot] = std::move(bank);
    return true;
}

CQVMGGunBank* CQVTrackFollower::GetGunBank(std::int32_t id) const
{
    return id >= 0 && id < GetGunBankCount() ? m_gunBanks[static_cast<std::size_t>(id)].get() : nullptr;
}

// Leaves a null in the bank's place rather than closing the gap, as the ids of the other banks are
// their positions.
void CQVTrackFollower::RemoveGunBank(CQVMGGunBank* bank)
{
    for (std::unique_ptr<CQVMGGunBank>& held : m_gunBanks) {
        if (held.get() == bank && m_game != nullptr) {
            // Its guns' reports are still being walked: the controller
            // deletes it at its next update.
            m_game->AdoptGunBank(std::move(held));
            return;
        }
    }
}

// Hangs a gun on every mount part of the model whose number names a bank, and returns how many
// were attached. Mounts without a number, or with one that has no bank, are passed over.
std::int32_t CQVTrackFollower::AttachGuns(Gob* model)
{
    if (model == nullptr) {
        return 0;
    }
    std::vector<Part*> mounts;
    model->CollectParts([](Part* part) { return IsGunMountPart(part->GetName()); }, mounts);
    std::int32_t attached = 0;
    for (Part* const mount : mounts) {
        int id = -1;
        // The bank's number is read from the eighth character of the part's name on.
        if (std::sscanf(mount->GetName() + 7, "%d", &id) != 1) {
            continue;
        }
        CQVMGGunBank* const bank = GetGunBank(id);
        if (bank != nullptr && bank->AttachGun(model, mount) != nullptr) {
            ++attached;
        }
    }
    return attached;
}

// ---- Settings ----

bool CQVTrackFollower::SetHitPoints(std::int32_t value)
{
    return StoreWhen(value > 0, m_hitPoints, value);
}

bool CQVTrackFollower::SetMaxHitPoints(std::int32_t value)
{
    return StoreWhen(value > 0, m_maxHitPoints, value);
}

bool CQVTrackFollower::SetSphereRadius(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_sphereRadius, value);
}

bool CQVTrackFollower::SetInvincibilityPeriod(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_invincibilityPeriod, value);
}

// Takes any finite value, negative ones too, and passes it to a running track at once.
void CQVTrackFollower::SetSpeed(float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    m_speed = value;
    if (IsStarted()) {
        ReplayTrack();
    }
}

void CQVTrackFollower::SetSoundValue(std::int32_t slot, std::int32_t which, std::int32_t value)
{
    if (slot < 0 || slot > kDeathSlot || which < 0 || which > 2) {
        return;
    }
    m_soundValues[slot][which] = value;
    if (slot == kEngineSlot && which == 0 && m_engineSound != nullptr) {
        // The volume takes only the low eight bits, so a stored 300 is heard as 44, while
        // GetSoundValue still gives 300.
        m_engineSound->SetVolume(value & 0xFF);
    }
}

std::int32_t CQVTrackFollower::GetSoundValue(std::int32_t slot, std::int32_t which) const
{
    return slot >= 0 && slot <= kDeathSlot && which >= 0 && which <= 2 ? m_soundValues[slot][which] : 0;
}

// The obstacle is kept as an index and looked up on every call, so one that has since been removed
// gives null and is forgotten instead of leaving a dangling pointer.
CQVMGObstacle* CQVTrackFollower::GetLastObstacle()
{
    CQVMiniGameObject* const object =
        GetMiniGameObjectTable().GetObject(m_lastObstacle, CQVMiniGameObjectTable::kFilterObstacle);
    if (object == nullptr) {
        m_lastObstacle = CQVMiniGameObjectTable::kNoObject;
        return nullptr;
    }
    return object->AsObstacle();
}

// Despite the name, the offset replaces the former one and is not added to it, so callers pass the
// full offset each time. The behaviour's type decides whether it is taken as a shift or as a
// rotation.
void CQVTrackFollower::AddModelBehaviourOffsets(const Vector& offset)
{
    for (const Model& model : m_models) {
        if (model.rotating == 0) {
            continue;
        }
        CVorBehavior* const behavior = model.gob->GetBehavior();
        if (behavior == nullptr) {
            continue;
        }
        if (behavior->GetTypeId() == CVorBehaviorAttachTranslate::kTypeId) {
            static_cast<CVorBehaviorAttachTranslate*>(behavior)->translation = offset;
        } else if (behavior->GetTypeId() == CVorBehaviorAttachRotate::kTypeId) {
            static_cast<CVorBehaviorAttachRotate*>(behavior)->rotation = offset;
        }
    }
}

// ---- The player ----

CQVMiniPlayer::CQVMiniPlayer(CQVMiniGame* game) : CQVTrackFollower(game, kKindPlayer)
{
    m_keysA.reserve(4);
    m_keysB.reserve(4);
    m_keyOrder.reserve(8);
}

CQVMiniPlayer::~CQVMiniPlayer()
{
    if (m_turret != nullptr) {
        DetachAndDelete(m_turret);
    }
}

// The turret is kept apart from the list of models, so it has to be played separately.
void CQVMiniPlayer::PlayAnimation(const char* name, std::int32_t flags, float speed)
{
    CQVTrackFollower::PlayAnimation(name, flags, speed);
    if (m_turret != nullptr) {
        m_turret->PlayAnimation(name, flags, speed, 0.0f);
    }
}

// The shared load comes first and ends with the creation script, so that script runs before the
// speeds, the tunnel and the offsets below are read. Values that are not finite are replaced by
// the fallback, which keeps them out of the later arithmetic.
bool CQVMiniPlayer::LoadFollower(const CResGFF& file, const CResGFFStruct& follower)
{
    CQVTrackFollower::LoadFollower(file, follower);
    bool found = false;
    const auto readFloat = [&](const char* label, float fallback) {
        const float value = file.ReadFloat(follower, label, found, fallback);
        return std::isfinite(value) ? value : fallback;
    };
    const float minimum = readFloat("Minimum_Speed", -1.0f);
    const float maximum = readFloat("Maximum_Speed", 100.0f);
    const float accelSecs = readFloat("Accel_Secs", -1.0f);
    SetMinimumSpeed(minimum);
    SetMaximumSpeed(maximum);
    if (accelSecs > 0.0f) {
        // The rate covers the range from minimum to maximum in the given time: from 20 to 100 in 4
        // seconds is 20 a second. Zero seconds must not be divided by and takes the whole range as
        // the rate; a negative or missing time leaves the rate as it was.
        SetAcceleration((maximum - minimum) / accelSecs);
    } else if (accelSecs == 0.0f) {
        SetAcceleration(maximum - minimum);
    }
    m_tunnelPos = {readFloat("TunnelXPos", 0.0f), readFloat("TunnelYPos", 0.0f), readFloat("TunnelZPos", 0.0f)};
    m_tunnelNeg = {readFloat("TunnelXNeg", 0.0f), readFloat("TunnelYNeg", 0.0f), readFloat("TunnelZNeg", 0.0f)};
    const Vector infinite = file.ReadVector(follower, "TunnelInfinite", found, Vector{});
    m_tunnelInfinite = infinite.IsFinite() ? infinite : Vector{};
    SetStartOffset({readFloat("Start_Offset_X", 0.0f), readFloat("Start_Offset_Y", 0.0f),
                    readFloat("Start_Offset_Z", 0.0f)});
    m_targetOffset = {readFloat("Target_Offset_X", 0.0f), readFloat("Target_Offset_Y", 0.0f),
                      readFloat("Target_Offset_Z", 0.0f)};
    return true;
}

void CQVMiniPlayer::LoadGunBank(const CResGFF& file, const CResGFFStruct& element)
{
    BankFields fields;
    if (ReadBankFields(file, element, fields)) {
        CreateGunBank(fields.id, fields.bulletModel, fields.gunModel, fields.bullet, fields.fireSound);
    }
}

void CQVMiniPlayer::CreateGunBank(std::int32_t id, const CResName& bulletModel, const CResName& gunModel,
                                  const CQVMGBulletDefinition& bullet, const CResName& fireSound)
{
    auto bank = std::make_unique<CQVMGGunBank>(GetGame(), bulletModel, gunModel, bullet, this);
    bank->SetFireSound(fireSound);
    PlaceGunBank(id, std::move(bank));
}

// Takes -1 for endless or any count from 1 up. Refusing 0 is what stops the countdown in
// OnTrackEvent at 1.
bool CQVMiniPlayer::SetNumLoops(std::int32_t loops)
{
    if (loops != -1 && loops < 1) {
        return false;
    }
    StoreNumLoops(loops);
    return true;
}

void CQVMiniPlayer::FireGuns()
{
    // Count and bank are read afresh on each pass, and places without a bank are skipped.
    for (std::int32_t id = 0; id < GetGunBankCount(); ++id) {
        if (CQVMGGunBank* const bank = GetGunBank(id)) {
            bank->Fire();
        }
    }
}

// The player owns the turret and deletes the old one when a different gob comes. Passing the same
// gob again keeps it and only renews the rotation mark and the attachment. Before there is a track
// nothing is attached here; SetTrack does it later.
void CQVMiniPlayer::SetTurretModel(Gob* gob, bool rotates)
{
    if (m_turret != nullptr && m_turret != gob) {
        DetachAndDelete(m_turret);
    }
    m_turret = gob;
    m_turretRotates = rotates ? 1 : 0;
    if (gob != nullptr && GetTrack() != nullptr) {
        const std::int32_t kind = rotates && GetGame() != nullptr ? GetGame()->GetAttachMode() : Gob::kAttach;
        gob->AttachToPart(GetTrack(), "modelhook", kind);
    }
}

bool CQVMiniPlayer::SetMinimumSpeed(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_minimumSpeed, value);
}

bool CQVMiniPlayer::SetMaximumSpeed(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_maximumSpeed, value);
}

bool CQVMiniPlayer::SetAcceleration(float value)
{
    return StoreWhen(IsNonNegativeFinite(value), m_acceleration, value);
}

// Until the track starts the present offset follows the start offset. Afterwards only the middle
// of the tunnel moves, and the player stays put until the next clamp.
void CQVMiniPlayer::SetStartOffset(const Vector& offset)
{
    if (!offset.IsFinite()) {
        return;
    }
    m_startOffset = offset;
    if (!IsStarted()) {
        m_offset = offset;
    }
}

// Each axis is limited on its own, around the start offset. The negative bound is added as well,
// so it is normally below zero: with a start of 2 and bounds of 5 and -5 the range is -3 to 7, and
// 9 becomes 7. An axis marked infinite has no limit, but in a turret game it is wrapped: -30
// becomes 330 and 725 becomes 5.
Vector CQVMiniPlayer::ClampOffset(const Vector& v) const
{
    const bool turret = GetGame() != nullptr && GetGame()->GetType() == CQVMiniGame::kTypeTurret;
    const float values[3] = {v.x, v.y, v.z};
    const float infinite[3] = {m_tunnelInfinite.x, m_tunnelInfinite.y, m_tunnelInfinite.z};
    const float start[3] = {m_startOffset.x, m_startOffset.y, m_startOffset.z};
    const float positive[3] = {m_tunnelPos.x, m_tunnelPos.y, m_tunnelPos.z};
    const float negative[3] = {m_tunnelNeg.x, m_tunnelNeg.y, m_tunnelNeg.z};
    float result[3];
    for (int c = 0; c < 3; ++c) {
        float value = values[c];
        if (infinite[c] == 0.0f) {
            if (value > start[c] + positive[c]) {
                value = start[c] + positive[c];
            } else if (value < start[c] + negative[c]) {
                value = start[c] + negative[c];
            }
        } else if (turret && std::isfinite(value)) {
            // However far out, the angle comes back into one turn.
            value = std::fmod(value, kFullTurn);
            if (value < 0.0f) {
                value += kFullTurn;
            }
        }
        result[c] = value;
    }
    return {result[0], result[1], result[2]};
}

// Brings the speed toward the maximum from either side without passing it: at 20 a second, half a
// second takes 50 to 60 when the maximum is 100, and 105 down to 100. After a damaging bump one
// update is left out, so the minimum speed set there holds for that long.
void CQVMiniPlayer::RampSpeed(float seconds)
{
    if (m_bumped == 0 && GetSpeed() != m_maximumSpeed && std::isfinite(seconds)) {
        const float step = m_acceleration * seconds;
        const float speed = GetSpeed();
        StoreSpeed(speed < m_maximumSpeed ? std::min(speed + step, m_maximumSpeed)
                                          : std::max(speed - step, m_maximumSpeed));
        if (IsStarted()) {
            ReplayTrack();
        }
    }
    m_bumped = 0;
}

// Adds to the player's offset only the difference between the two states, so pushes from
// collisions and the start offset are kept. Inertia goes into the velocity of the next state,
// which the caller holds; it does not move the player in this call.
void CQVMiniPlayer::MoveAlongTrack(OffsetState& next, const OffsetState& old, float seconds)
{
    RampSpeed(seconds);
    if (GetGame() != nullptr && GetGame()->UsesInertia()) {
        AddTrackInertia(next, seconds);
    }
    m_offset = ClampOffset(m_offset + (next.offset - old.offset));
    AddModelBehaviourOffsets(m_offset);
    if (m_turret != nullptr) {
        if (CVorBehavior* const behavior = m_turret->GetBehavior(CVorBehaviorAttachRotate::kTypeId)) {
            static_cast<CVorBehaviorAttachRotate*>(behavior)->rotation = m_offset;
        }
    }
}

void CQVMiniPlayer::SetBankLevel(std::int32_t level, bool relative)
{
    std::int32_t wanted = relative ? m_bankLevel + level : level;
    wanted = std::clamp(wanted, -kMaxBankLevel, kMaxBankLevel);
    // Asking for the level already held must not start its animation over.
    if (wanted == m_bankLevel) {
        return;
    }
    m_bankLevel = wanted;
    char name[16];
    if (wanted == 0) {
        std::snprintf(name, sizeof name, "Ready_01");
    } else {
        // Level -2 gives "BankL_02" and level 3 gives "BankR_03"; level 0 goes back to "Ready_01".
        std::snprintf(name, sizeof name, "Bank%c_%02d", wanted < 0 ? 'L' : 'R', std::abs(wanted));
    }
    PlayAnimation(name, 16, 1.0f);
}

// Pushes the player out of the enemies it touches and returns how many they were. Triggers only
// report the hit: they neither push nor count. With damage false the player is still moved and
// slowed, but nobody is hurt and no hit handler runs.
std::int32_t CQVMiniPlayer::CollideWithFollowers(std::vector<std::int32_t>& enemies, bool damage)
{
    Gob* const model = GetFirstModel();
    CQVMiniGame* const game = GetGame();
    if (model == nullptr || game == nullptr) {
        return 0;
    }
    const Vector p = model->GetPosition();
    const Vector previous = model->GetPreviousPosition();
    const Vector n = game->GetBumpPlaneNormal(model->GetOrientation());
    // With this distance the plane of the bump goes through the player's own position, and pushes
    // stay within it.
    const float d = -DotProduct(n, p);
    std::int32_t contacts = 0;
    std::int32_t highestBump = 0;
    Vector push;
    for (std::size_t i = enemies.size(); i-- > 0;) {
        // The handlers called below can run scripts, so the list is measured again on every pass
        // in case it has become shorter.
        if (i >= enemies.size()) {
            continue;
        }
        CQVMiniGameObject* const object =
            GetMiniGameObjectTable().GetObject(enemies[i], CQVMiniGameObjectTable::kFilterEnemy);
        CQVMiniEnemy* const enemy = object != nullptr ? object->AsMiniEnemy() : nullptr;
        if (enemy == nullptr) {
            // The list holds object ids, and one that no longer names an enemy is dropped from the
            // caller's list as well.
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!enemy->IsTrigger() && !game->DoesBumping()) {
            continue;
        }
        const Gob* const other = enemy->GetFirstModel();
        if (other == nullptr) {
            break;
        }
        const Vector e = other->GetPosition();
        const float reach = GetSphereRadius() + enemy->GetSphereRadius();
        // Both may have moved since the last update, so the test follows the enemy-to-player
        // vector from its old value to its new one and asks whether it came within reach of zero.
        // This also catches two that passed each other between updates.
        if (!SegmentNearPoint(previous - other->GetPreviousPosition(), p - e, Vector{}, reach)) {
            continue;
        }
        const auto raiseHits = [&] {
            enemy->SetLastCollidedFollower(GetIndex());
            SetLastCollidedFollower(enemy->GetIndex());
            enemy->HandleFollowerHit(false);
            HandleFollowerHit(false);
        };
        if (enemy->IsTrigger()) {
            if (damage) {
                raiseHits();
            }
            continue;
        }
        // The enemy's centre is moved onto the bump plane, and the player is sent away from it to
        // the touching distance plus the clearance. With the player at 0, the enemy at x = 1 and a
        // reach of 4, the target is x = -3.1, and the push is -3.1.
        const Vector e0 = e - n * (DotProduct(n, e) + d);
        push += e0 + (p - e0).Normalized() * (reach + kBumpClearance) - p;
        if (damage) {
            // An enemy hit a moment ago is spared the damage, but its bump damage still counts
            // against the player and the hit is still reported.
            if (!(enemy->GetInvincibleRemaining() > 0.0f)) {
                enemy->PlayDamage();
                enemy->PlayGunDamage();
                enemy->SetPendingDamage(-GetBumpDamage());
                enemy->HandleDamage(false);
                enemy->MakeInvincible();
            }
            highestBump = std::max(highestBump, enemy->GetBumpDamage());
            raiseHits();
        }
        ++contacts;
    }
    if (contacts == 0) {
        return 0;
    }
    // Several contacts give the mean of their pushes.
    push /= static_cast<float>(contacts);
    const Vector clamped = ClampOffset(m_offset + push);
    for (const Model& each : GetModels()) {
        // The models move by what the clamp has left of the push, so that they and the stored
        // offset stay in step at the tunnel's edge.
        each.gob->SetPosition(p + (clamped - m_offset));
    }
    m_offset = clamped;
    // While the player is still invincible from an earlier bump it is pushed, but neither slowed
    // nor hurt.
    if (GetInvincibleRemaining() == 0.0f) {
        StoreSpeed(m_minimumSpeed);
        if (IsStarted()) {
            ReplayTrack();
        }
        MakeInvincible();
        if (damage) {
            PlayDamage();
            PlayGunDamage();
            // Only the strongest enemy counts, not the sum, and the player takes half: a bump
            // damage of 7 costs 3 hit points.
            SetPendingDamage(highestBump > 0 ? -(highestBump / 2) : -highestBump);
            HandleDamage(false);
            m_bumped = 1;
        }
    }
    return contacts;
}

// ---- Track inertia ----

void CQVMiniPlayer::ReportKeyCallback(Gob* gob, const char* /*event*/, void* data)
{
    auto* const follower = static_cast<CQVTrackFollower*>(gob->GetUserPointer());
    CQVMiniPlayer* const player = follower != nullptr ? follower->AsMiniPlayer() : nullptr;
    const auto* const key = static_cast<const ReportKeyData*>(data);
    // Keys are gathered only while the game uses inertia, since AddTrackInertia is what empties
    // the lists; otherwise they would grow without end.
    if (player == nullptr || key == nullptr || player->GetGame() == nullptr || !player->GetGame()->UsesInertia()) {
        return;
    }
    KeyRecord record;
    record.time = std::isfinite(key->timeStep) ? key->timeStep : 0.0f;
    if (key->position != nullptr) {
        // The value is copied out of the report, as the key is not used until the next update.
        record.position = *key->position;
        record.hasPosition = 1;
    }
    if (key->orientation != nullptr) {
        record.orientation = *key->orientation;
        record.hasOrientation = 1;
    }
    (key->positionKey != 0 ? player->m_keysA : player->m_keysB).push_back(record);
}

// Notes where the hook stands as the track begins, so that the first inertia step is measured from
// there and not from a stale place.
void CQVMiniPlayer::StartTrackCallback(Gob* gob, const char* /*event*/, void* /*data*/)
{
    auto* const follower = static_cast<CQVTrackFollower*>(gob->GetUserPointer());
    CQVMiniPlayer* const player = follower != nullptr ? follower->AsMiniPlayer() : nullptr;
    Quaternion unused;
    if (player != nullptr) {
        player->ReadHook(player->m_hookPosition, unused);
    }
}

// On false neither argument has been changed, which lets AddTrackInertia keep its last known
// values.
bool CQVMiniPlayer::ReadHook(Vector& position, Quaternion& orientation) const
{
    const Part* const hook = GetTrack() != nullptr ? GetTrack()->FindPart("modelhook") : nullptr;
    if (hook == nullptr) {
        return false;
    }
    hook->GetWorldTransform(position, orientation);
    return true;
}

// Gives the jolt felt when the hook's velocity changes, as seen by the hook. It is the old
// velocity less the new, so it points against the acceleration: going from 10 to 16 along y gives
// -6. The part along the bump plane's normal is taken out. Each call stores the new velocity for
// the next one, so the steps have to be worked through in order of time.
Vector CQVMiniPlayer::ComputeInertiaStep(const Vector& p0, const Vector& p1, const Quaternion& q, float t)
{
    Vector velocity = p1 - p0;
    // A step of no length must not be divided by; the bare distance is used then.
    if (t != 0.0f) {
        velocity /= t;
    }
    Vector change = m_hookVelocity - velocity;
    const Vector n = GetGame()->GetBumpPlaneNormal(q);
    change -= n * DotProduct(n, change);
    m_hookVelocity = velocity;
    return RotateVector(q.Inverse(), change);
}

// Follows the hook through every key passed since the last update, so that a sharp bend between
// two updates still throws the player about. It ends with a step to the hook's present place and
// then empties both lists.
void CQVMiniPlayer::AddTrackInertia(OffsetState& next, float seconds)
{
    // Both lists but their last keys, merged by the time each key lies at.
    struct Timed {
        float at;
        const KeyRecord* key;
    };
    std::vector<Timed> merged;
    for (const std::vector<KeyRecord>* list : {&m_keysA, &m_keysB}) {
        float at = 0.0f;
        for (std::size_t i = 0; i + 1 < list->size(); ++i) {
            // A key's time is the step since the key before it in the same list, so the sums give
            // its moment: 0.1, 0.2 and a last key put the first two at 0.1 and 0.3.
            at += (*list)[i].time;
            merged.push_back({at, &(*list)[i]});
        }
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    m_keyOrder.clear();
    std::vector<float> steps;
    float previousAt = 0.0f;
    for (const Timed& timed : merged) {
        // Keys that fall on the same moment share one entry, held by the later in the merged
        // order, so that no step of zero length arises between two keys.
        if (!m_keyOrder.empty() && timed.at == previousAt) {
            m_keyOrder.back() = timed.key;
            continue;
        }
        steps.push_back(timed.at - previousAt);
        // These pointers lead into the two key lists and hold only until those are cleared at the
        // end, so nothing may be added to the lists in between.
        m_keyOrder.push_back(timed.key);
        previousAt = timed.at;
    }
    const Gob* const track = GetTrack();
    const Vector trackPosition = track != nullptr ? track->GetPosition() : Vector{};
    const Quaternion trackOrientation = track != nullptr ? track->GetOrientation() : Quaternion{};
    Vector hook = m_hookPosition;
    for (std::size_t i = 0; i < m_keyOrder.size(); ++i) {
        const KeyRecord& key = *m_keyOrder[i];
        if (key.hasOrientation != 0) {
            // Keys are given relative to the track, so they are turned and moved by the track's
            // own placement to get the hook's place in the world.
            m_hookOrientation = key.orientation * trackOrientation;
        }
        if (key.hasPosition != 0) {
            hook = trackPosition + RotateVector(trackOrientation, key.position);
        }
        // A first key at time 0 has no step: it sets the hook and its orientation but adds no
        // velocity.
        if (steps[i] != 0.0f) {
            next.velocity += ComputeInertiaStep(m_hookPosition, hook, m_hookOrientation, steps[i]);
            m_hookPosition = hook;
        }
    }
    Quaternion hookOrientation = m_hookOrientation;
    if (ReadHook(hook, hookOrientation)) {
        m_hookOrientation = hookOrientation;
    }
    float step = seconds;
    // The closing step takes the time of the last key, which the merge left out. With keys in both
    // lists the shorter time is used, so 0.02 and 0.05 give 0.02. With at most one key in each
    // list the step is the whole update.
    const bool fewKeys = (m_keysA.size() <= 1 && m_keysB.size() <= 1);
    if (!fewKeys) {
        const float lastA = m_keysA.empty() ? seconds : m_keysA.back().time;
        const float lastB = m_keysB.empty() ? seconds : m_keysB.back().time;
        step = m_keysA.empty() ? lastB : m_keysB.empty() ? lastA : std::min(lastA, lastB);
    }
    next.velocity += ComputeInertiaStep(m_hookPosition, hook, m_hookOrientation, step);
    m_hookPosition = hook;
    m_keysA.clear();
    m_keysB.clear();
}

// ---- The enemy ----

CQVMiniEnemy::CQVMiniEnemy(CQVMiniGame* game) : CQVTrackFollower(game, kKindEnemy) {}

// The trigger mark is read after the shared load, so the creation script runs before it is set.
// Any value but 0 makes the enemy a trigger, which is touched without being pushed against.
bool CQVMiniEnemy::LoadFollower(const CResGFF& file, const CResGFFStruct& follower)
{
    CQVTrackFollower::LoadFollower(file, follower);
    bool found = false;
    m_trigger = file.ReadUInt8(follower, "Trigger", found, 0) != 0 ? 1 : 0;
    return true;
}

void CQVMiniEnemy::LoadGunBank(const CResGFF& file, const CResGFFStruct& element)
{
    BankFields fields;
    if (!ReadBankFields(file, element, fields)) {
        return;
    }
    bool present[3] = {};
    CQVMGTargetSpread spread;
    spread.sensingRadius = file.ReadFloat(element, "Sensing_Radius", present[0], 0.0f);
    spread.horizontalSpread = file.ReadFloat(element, "Horiz_Spread", present[1], 0.0f);
    spread.verticalSpread = file.ReadFloat(element, "Vert_Spread", present[2], 0.0f);
    bool found = false;
    spread.inaccuracy = file.ReadFloat(element, "Inaccuracy", found, 0.0f);
    // An enemy's gun needs all three sensing and spread fields, or the bank is left out.
    // Inaccuracy may be missing and is then 0.
    if (present[0] && present[1] && present[2]) {
        CreateGunBank(fields.id, fields.bulletModel, fields.gunModel, fields.bullet, spread, fields.fireSound);
    }
}

void CQVMiniEnemy::CreateGunBank(std::int32_t id, const CResName& bulletModel, const CResName& gunModel,
                                 const CQVMGBulletDefinition& bullet, const CQVMGTargetSpread& spread,
                                 const CResName& fireSound)
{
    auto bank = std::make_unique<CQVMGTargettingGunBank>(GetGame(), bulletModel, gunModel, bullet, spread, this);
    bank->SetFireSound(fireSound);
    PlaceGunBank(id, std::move(bank));
}

// An enemy runs its track once or for ever. As 0 is refused, the countdown in OnTrackEvent leaves
// a single loop at 1.
bool CQVMiniEnemy::SetNumLoops(std::int32_t loops)
{
    if (loops != 1 && loops != -1) {
        return false;
    }
    StoreNumLoops(loops);
    return true;
}
