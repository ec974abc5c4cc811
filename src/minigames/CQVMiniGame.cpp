/*
 * Builds a mini-game from its area's resource and runs it frame by frame. Load reads the settings,
 * then creates the player, the enemies and the obstacles' scripts in that order. Update deletes
 * what earlier frames flagged, moves the objects, tests hits and bumps, and settles the placements
 * last. The game owns its player directly, but holds enemies and obstacles as indices into a table
 * shared with other games, so an entry may go stale and every lookup can give null. Input gathers
 * in a next offset state, which UpdatePlayerMovement hands to the player; a racing game also
 * derives the bank level there.
 */
#include "minigames/CQVMiniGame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVClientOptions.h"
#include "client/CQVCRoom.h"
#include "exobase/CExoSystem.h"
#include "minigames/CQVMGGunBank.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVTrackFollower.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "resources/CResGFF.h"
#include "resources/GffListIo.h"

namespace {

constexpr float kRacingMovementPerSec = 6.0f;
constexpr float kTurretMovementPerSec = 90.0f;
constexpr float kDefaultLateralAccel = 60.0f;
constexpr float kDefaultNearClip = 0.1f;
constexpr float kDefaultFarClip = 100.0f;
constexpr float kDefaultViewAngle = 65.0f;
// A near distance below this makes the depth buffer useless; a view angle
// must lie strictly between 0 and 180 degrees.
constexpr float kMinNearClip = 0.01f;
constexpr float kMaxViewAngle = 180.0f;
// These three are the highest values accepted from the resource; anything above them leaves the
// member as it was.
constexpr std::uint32_t kMaxBumpPlane = 3;
constexpr std::uint32_t kMaxDOF = 7;
constexpr std::uint32_t kMaxAxis = 3;
// The music of a mini-game: an MP3 from the music folder.
constexpr std::uint16_t kMusicType = 8;

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

CResName ReadName(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label)
{
    bool found = false;
    return ResourceNameOrEmpty(file.ReadResName(gffStruct, label, found, CResName()));
}

// The options' difficulty level; 1 (normal) without a client.
std::int32_t DifficultyLevel()
{
    const CClientExoApp* const client = GetClientExoApp();
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    return options != nullptr ? options->difficultyLevel : 1;
}

void DeleteGobWhenExplosionEnds(Gob* gob, const char* /*event*/, void* /*data*/)
{
    DeleteGobWhenSafe(gob);
}

template <class Object>
Object* ListedObject(const std::vector<std::int32_t>& list, std::int32_t position, std::int32_t filter)
{
    // Tested while signed, since a negative position cast to size_t would become a huge index.
    // Callers count down through lists that may shrink meanwhile, and get null for a position past
    // the end.
    if (position < 0 || position >= static_cast<std::int32_t>(list.size())) {
        return nullptr;
    }
    // The list holds table indices, so an object deleted elsewhere shows up here as null and its
    // entry can then be dropped by the caller.
    CQVMiniGameObject* const object = GetMiniGameObjectTable().GetObject(list[static_cast<std::size_t>(position)], filter);
    if constexpr (std::is_same_v<Object, CQVMiniEnemy>) {
        return object != nullptr ? object->AsMiniEnemy() : nullptr;
    } else {
        return object != nullptr ? object->AsObstacle() : nullptr;
    }
}

} // namespace

float MiniGameHitScale(std::int32_t difficultyLevel)
{
    switch (difficultyLevel) {
    case 1:
        return 1.4f;
    case 2:
        return 1.0f;
    // Level 0 and any unknown level get the largest scale, so the enemies are easiest to hit
    // there.
    default:
        return 1.9f;
    }
}

CQVMiniGame::CQVMiniGame(CQVCArea* area)
    : m_music(std::make_unique<CExoSoundStream>()), m_area(area), m_hitTest(std::make_unique<SceneHitTest>())
{
    m_music->SetLooping(true);
    if (area != nullptr) {
        // The game bears its area's resource name, so Load reads the "MiniGame" block out of the
        // area's own resource.
        SetResName(area->GetDescription().resourceName);
    }
}

std::unique_ptr<CQVMiniGame> CQVMiniGame::Create(CQVCArea& area)
{
    return std::make_unique<CQVMiniGame>(&area);
}

CQVMiniGame::~CQVMiniGame()
{
    // The player goes first, through its owning pointer. Still alive during the walk below, it
    // would be found in the table and deleted twice.
    m_player.reset();
    CQVMiniGameObjectTable& table = GetMiniGameObjectTable();
    for (std::int32_t index = 0; index < CQVMiniGameObjectTable::kSize; ++index) {
        CQVMiniGameObject* const object = table.GetObject(index, CQVMiniGameObjectTable::kFilterFollower);
        // The table is shared, so followers of another game must be left alone.
        if (object != nullptr && object->AsTrackFollower()->GetGame() == this) {
            delete object;
        }
    }
    m_enemies.clear();
    m_tracks.clear();
    RemoveObstacles();
    // After the followers, so that a bank handed over while they are being destroyed is released
    // too.
    m_orphanBanks.clear();
    for (const auto* list : {&m_bullets, &m_explodingBullets}) {
        for (const std::unique_ptr<SafePointer<CVorObject>>& cell : *list) {
            // A bullet that is already gone reads as null. The others leave the scene at once, as
            // their deletion may come later.
            if (Gob* const bullet = static_cast<Gob*>(cell->Get())) {
                bullet->SetScene(nullptr);
                DeleteGobWhenSafe(bullet);
            }
        }
    }
    m_music.reset();
}

CQVMiniGameTrack* CQVMiniGame::AddTrack(const CResName& name, const Vector& position)
{
    for (const std::unique_ptr<CQVMiniGameTrack>& track : m_tracks) {
        // The first position given for a name is kept; adding the name again returns the existing
        // track and ignores the new position. The tracks are held by pointer, so the returned
        // address survives growth of the list.
        if (track->name == name) {
            return track.get();
        }
    }
    m_tracks.push_back(std::make_unique<CQVMiniGameTrack>(CQVMiniGameTrack{name, position}));
    return m_tracks.back().get();
}

Gob* CQVMiniGame::MakeGob(const CResName& model) const
{
    if (!model.IsSet()) {
        return nullptr;
    }
    return CreateModelGob(model.GetCString(), "", nullptr, nullptr);
}

void CQVMiniGame::AddObstacle(const CResName& model, const Vector& position)
{
    Gob* const gob = MakeGob(ResourceNameOrEmpty(model));
    if (gob == nullptr) {
        return;
    }
    gob->SetPosition(position);
    gob->SetScene(m_area != nullptr ? m_area->GetScene() : nullptr);
    gob->PlayAnimation("ready", 0, 1.0f, 0.0f);
    // The game notes the obstacle's index alone; RemoveObstacles deletes the object.
    auto* const obstacle = new CQVMGObstacle(gob);
    m_obstacles.push_back(obstacle->GetIndex());
}

void CQVMiniGame::CopyLayoutTo(CQVMiniGame& other) const
{
    for (const std::unique_ptr<CQVMiniGameTrack>& track : m_tracks) {
        other.AddTrack(track->name, track->position);
    }
    for (std::int32_t position = 0; position < GetObstacleCount(); ++position) {
        const CQVMGObstacle* const obstacle = GetObstacle(position);
        const Gob* const gob = obstacle != nullptr ? obstacle->GetGob() : nullptr;
        // An obstacle is rebuilt from its model's name, so one whose model is gone or nameless is
        // left out. The other game gets models of its own.
        if (gob != nullptr && gob->GetModelName() != nullptr) {
            other.AddObstacle(CResName(gob->GetModelName()), gob->GetPosition());
        }
    }
}

// ---- Loading ----

bool CQVMiniGame::Load()
{
    CResARE* const resource = GetRes();
    if (resource == nullptr || resource->Pin() == nullptr) {
        // A failed Pin may still have raised the count, so it is lowered when it is not zero.
        if (resource != nullptr && resource->GetPinCount() != 0) {
            resource->Unpin();
        }
        return false;
    }
    bool loaded = false;
    CResGFFStruct root;
    CResGFFStruct block;
    if (resource->IsLoaded() && resource->GetRootStruct(root) && resource->ReadStruct(block, root, "MiniGame")) {
        ReadSettings(*resource, block);
        CResGFFStruct player;
        std::vector<ModelEntry> models;
        const bool hasPlayer = resource->ReadStruct(player, block, "Player") && ReadModels(*resource, player, models);
        const CResName track = hasPlayer ? ReadName(*resource, player, "Track") : CResName();
        // A player without usable models or a track makes the load fail, and neither enemies nor
        // obstacle scripts are read then.
        if (track.IsSet()) {
            CQVMiniPlayer* created = nullptr;
            if (m_type == kTypeTurret) {
                const CResName turret = ReadName(*resource, player, "Camera");
                bool found = false;
                const bool rotates = resource->ReadUInt8(player, "CameraRotate", found, 0) != 0;
                // A turret game needs its turret model named; without the name no player is
                // created and Load returns false.
                if (turret.IsSet()) {
                    created = CreateTurretPlayer(models, track, turret, rotates);
                }
            } else {
                created = CreatePlayer(models, track);
            }
            if (created != nullptr) {
                // The player exists before the enemies are read because an enemy's targetting gun
                // bank notes the player's index when it is built.
                created->LoadFollower(*resource, player);
                ReadMouse(*resource, block);
                ReadEnemies(*resource, block);
                ReadObstacles(*resource, block);
                loaded = true;
            }
        }
    }
    // Reached whether or not the block could be read, so the successful Pin above is matched each
    // time.
    resource->Unpin();
    return loaded;
}

void CQVMiniGame::ReadSettings(const CResGFF& file, const CResGFFStruct& block)
{
    bool found = false;
    const std::uint32_t type = file.ReadUInt32(block, "Type", found, 0);
    // An unknown type is ignored and the earlier one stays. The type is settled first because the
    // default speed below depends on it.
    if (type == kTypeRacing || type == kTypeTurret) {
        m_type = static_cast<std::int32_t>(type);
    }
    const float movementDefault =
        m_type == kTypeRacing ? kRacingMovementPerSec : m_type == kTypeTurret ? kTurretMovementPerSec : 0.0f;
    // A value that is not finite falls back to the same default as a missing one: 6 for racing, 90
    // for a turret.
    m_movementPerSec = FiniteOr(file.ReadFloat(block, "MovementPerSec", found, movementDefault), movementDefault);
    SetLateralAccel(file.ReadFloat(block, "LateralAccel", found, kDefaultLateralAccel));
    const std::uint32_t bumpPlane = file.ReadUInt32(block, "Bump_Plane", found, 0);
    if (bumpPlane <= kMaxBumpPlane) {
        m_bumpPlane = static_cast<std::int32_t>(bumpPlane);
    }
    m_doBumping = file.ReadUInt8(block, "DoBumping", found, 0);
    m_useInertia = file.ReadUInt8(block, "UseInertia", found, 0);
    const std::uint32_t dof = file.ReadUInt32(block, "DOF", found, 0);
    if (dof <= kMaxDOF) {
        m_dof = static_cast<std::int32_t>(dof);
    }
    m_musicName = ReadName(file, block, "Music");
    SetClipPlanes(file.ReadFloat(block, "Near_Clip", found, kDefaultNearClip),
                  file.ReadFloat(block, "Far_Clip", found, kDefaultFarClip));
    const float viewAngle = file.ReadFloat(block, "CameraViewAngle", found, kDefaultViewAngle);
    if (std::isfinite(viewAngle) && viewAngle > 0.0f && viewAngle < kMaxViewAngle) {
        m_viewAngle = viewAngle;
    } else if (found) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "The mini-game's camera view angle is not within 0 to 180 degrees");
    }
    // The camera may have been set before the load; one set later gets the angle from SetCamera.
    if (m_camera != nullptr) {
        m_camera->SetFieldOfView(m_viewAngle);
    }
}

void CQVMiniGame::SetLateralAccel(float value)
{
    if (std::isfinite(value)) {
        m_lateralAccel = value;
    }
}

bool CQVMiniGame::ReadModels(const CResGFF& file, const CResGFFStruct& follower, std::vector<ModelEntry>& models) const
{
    ReadGffList(file, follower, "Models", [&](const CResGFFStruct& element, std::size_t) {
        const CResName name = ReadName(file, element, "Model");
        bool found = false;
        if (name.IsSet()) {
            // An entry without the "RotatingModel" field counts as rotating.
            models.push_back({name, file.ReadUInt8(element, "RotatingModel", found, 1) != 0});
        }
    });
    return !models.empty();
}

void CQVMiniGame::FitOut(CQVTrackFollower& follower, const std::vector<ModelEntry>& models, const CResName& track,
                         std::int32_t kind)
{
    for (const ModelEntry& model : models) {
        // A model that cannot be made is passed over, so a follower may end up with fewer models
        // than the resource lists.
        if (Gob* const gob = MakeGob(model.name)) {
            follower.AddModel(gob, model.rotating);
        }
    }
    Gob* const trackGob = MakeGob(track);
    if (trackGob == nullptr) {
        return;
    }
    for (const std::unique_ptr<CQVMiniGameTrack>& entry : m_tracks) {
        // The layout gives the track its place by name. A track the layout does not list stays
        // where its model was created.
        if (entry->name == track) {
            trackGob->SetPosition(entry->position);
            break;
        }
    }
    trackGob->SetScene(m_area != nullptr ? m_area->GetScene() : nullptr);
    // A track carries its follower on wherever the camera looks: the
    // point it hangs the follower on leaves the view as soon as the
    // follower pulls ahead of it.
    trackGob->SetUpdateWhenHidden();
    follower.SetTrack(trackGob, kind);
}

CQVMiniPlayer* CQVMiniGame::CreatePlayer(const std::vector<ModelEntry>& models, const CResName& track)
{
    // The old player is destroyed before the new one is built, so the game does not hold two at
    // once.
    SetPlayer(nullptr);
    auto player = std::make_unique<CQVMiniPlayer>(this);
    FitOut(*player, models, track, GetAttachMode());
    m_player = std::move(player);
    // SetPlayer(nullptr) had no player to hang the camera on, so the attachment is made here, once
    // the models and the track are in place.
    SetCamera(m_camera);
    return m_player.get();
}

CQVMiniPlayer* CQVMiniGame::CreateTurretPlayer(const std::vector<ModelEntry>& models, const CResName& track,
                                               const CResName& turret, bool rotates)
{
    SetPlayer(nullptr);
    auto player = std::make_unique<CQVMiniPlayer>(this);
    FitOut(*player, models, track, GetAttachMode());
    if (Gob* const gob = MakeGob(turret)) {
        gob->SetScene(m_area != nullptr ? m_area->GetScene() : nullptr);
        // Must come before SetCamera, which looks for the turret model to attach the camera to.
        player->SetTurretModel(gob, rotates);
    }
    m_player = std::move(player);
    SetCamera(m_camera);
    return m_player.get();
}

CQVMiniEnemy* CQVMiniGame::CreateEnemy(const std::vector<ModelEntry>& models, const CResName& track)
{
    auto* const enemy = new CQVMiniEnemy(this);
    FitOut(*enemy, models, track, 0);
    // Only the index is kept. The enemy is deleted by the destructor or, once flagged for removal,
    // by DestroyFlaggedObjects.
    m_enemies.push_back(enemy->GetIndex());
    return enemy;
}

void CQVMiniGame::ReadMouse(const CResGFF& file, const CResGFFStruct& block)
{
    CResGFFStruct mouse;
    if (!file.ReadStruct(mouse, block, "Mouse")) {
        return;
    }
    bool found = false;
    const std::uint32_t axisX = file.ReadUInt32(mouse, "AxisX", found, 0);
    if (axisX <= kMaxAxis) {
        m_axisX = static_cast<std::int32_t>(axisX);
    }
    const std::uint32_t axisY = file.ReadUInt32(mouse, "AxisY", found, 0);
    if (axisY <= kMaxAxis) {
        m_axisY = static_cast<std::int32_t>(axisY);
    }
    // The sign of the axis carries the flip: axis 3 becomes -3, and ApplyAxisInput then moves the
    // same component the other way. Axis 0 stays 0, which means no movement.
    if (file.ReadUInt8(mouse, "FlipAxisX", found, 0) != 0) {
        m_axisX = -m_axisX;
    }
    if (file.ReadUInt8(mouse, "FlipAxisY", found, 0) != 0) {
        m_axisY = -m_axisY;
    }
}

void CQVMiniGame::ReadEnemies(const CResGFF& file, const CResGFFStruct& block)
{
    ReadGffList(file, block, "Enemies", [&](const CResGFFStruct& element, std::size_t) {
        std::vector<ModelEntry> models;
        const CResName track = ReadName(file, element, "Track");
        // An enemy needs at least one named model and a track; an incomplete entry is skipped and
        // the rest are still read.
        if (ReadModels(file, element, models) && track.IsSet()) {
            CreateEnemy(models, track)->LoadFollower(file, element);
        }
    });
}

void CQVMiniGame::ReadObstacles(const CResGFF& file, const CResGFFStruct& block)
{
    ReadGffList(file, block, "Obstacles", [&](const CResGFFStruct& element, std::size_t) {
        const CResName name = ReadName(file, element, "Name");
        // No obstacle is created here. The entry finds one already placed by AddObstacle and gives
        // it its scripts, so the layout has to be in place before Load.
        CQVMiniGameObject* const object = name.IsSet() ? GetMiniGameObjectTable().FindByName(name.GetText()) : nullptr;
        if (CQVMGObstacle* const obstacle = object != nullptr ? object->AsObstacle() : nullptr) {
            obstacle->LoadObstacleScripts(file, element);
        }
    });
}

// ---- Running ----

void CQVMiniGame::Start()
{
    if (m_player != nullptr) {
        m_player->StartTrack();
    }
    // Backward, so that erasing a stale index does not shift the entries still to come.
    for (std::size_t i = m_enemies.size(); i-- > 0;) {
        CQVMiniEnemy* const enemy = GetEnemy(static_cast<std::int32_t>(i));
        if (enemy == nullptr) {
            m_enemies.erase(m_enemies.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            enemy->StartTrack();
        }
    }
    if (m_musicName.IsSet()) {
        m_music->Play(m_musicName.GetText(), kMusicType, 0, 1);
    }
}

Camera* CQVMiniGame::SetCamera(Camera* camera)
{
    // Remembered even when there is nothing to attach to yet: creating or setting a player calls
    // this again with the same camera.
    m_camera = camera;
    if (camera == nullptr || m_player == nullptr || m_player->GetTrack() == nullptr) {
        return camera;
    }
    if (m_type == kTypeTurret) {
        if (Gob* const turret = m_player->GetTurretModel()) {
            camera->AttachToPart(turret, "camerahook", Gob::kAttach);
        }
    } else if (m_type == kTypeRacing) {
        Gob* hookOwner = nullptr;
        // The first model with a "camerahook" wins, and the track is asked when no model has one.
        // If neither has it the camera stays where it was.
        for (const CQVTrackFollower::Model& model : m_player->GetModels()) {
            if (model.gob->FindPart("camerahook") != nullptr) {
                hookOwner = model.gob;
                break;
            }
        }
        if (hookOwner == nullptr && m_player->GetTrack()->FindPart("camerahook") != nullptr) {
            hookOwner = m_player->GetTrack();
        }
        if (hookOwner != nullptr) {
            camera->AttachToPart(hookOwner, "camerahook", Gob::kAttach);
        }
    }
    ApplyCameraSettings();
    return camera;
}

void CQVMiniGame::ApplyCameraSettings()
{
    if (m_camera != nullptr) {
        m_camera->SetNearFar(m_nearClip, m_farClip);
        m_camera->SetFieldOfView(m_viewAngle);
    }
}

void CQVMiniGame::GetClipPlanes(float& nearClip, float& farClip) const
{
    nearClip = m_nearClip;
    farClip = m_farClip;
}

void CQVMiniGame::SetClipPlanes(float a, float b)
{
    if (!std::isfinite(a) || !std::isfinite(b)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "The mini-game's clip distances are not numbers; they are kept");
        return;
    }
    // The order of the two does not matter: 100 and 0.1 give a near distance of 0.1 and a far one
    // of 100. Near is raised to at least 0.01 and far to at least near, so 0.001 and 0.005 both
    // end as 0.01.
    m_nearClip = std::max(std::min(a, b), kMinNearClip);
    m_farClip = std::max(std::max(a, b), m_nearClip);
    if (m_camera != nullptr) {
        m_camera->SetNearFar(m_nearClip, m_farClip);
    }
}

void CQVMiniGame::Update(float seconds)
{
    // Objects flagged during the last frame go now, before any walk of this frame could be holding
    // them.
    DestroyFlaggedObjects();
    if (m_player != nullptr) {
        m_player->Update(seconds);
    }
    for (std::size_t i = m_enemies.size(); i-- > 0;) {
        CQVMiniEnemy* const enemy = GetEnemy(static_cast<std::int32_t>(i));
        if (enemy == nullptr) {
            m_enemies.erase(m_enemies.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            enemy->Update(seconds);
        }
    }
    for (std::size_t i = m_obstacles.size(); i-- > 0;) {
        CQVMGObstacle* const obstacle = GetObstacle(static_cast<std::int32_t>(i));
        if (obstacle == nullptr) {
            m_obstacles.erase(m_obstacles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            obstacle->Update(seconds);
        }
    }
    // Comes before the hit tests, so an explosion started in this frame is placed in the next
    // update.
    PlaceExplosions();
    if (m_player != nullptr && m_player->IsStarted()) {
        CheckCollisions();
    }
    if (m_player != nullptr && m_player->GetFirstModel() != nullptr && m_area != nullptr) {
        // Where no room is found at the player's position the last one stays current.
        if (CQVCRoom* const room = m_area->GetRoomAt(m_player->GetPosition())) {
            m_currentRoom = room;
        }
    }
    if (m_area != nullptr && m_area->GetScene() != nullptr && m_currentRoom != nullptr) {
        m_area->GetScene()->SetCurrentRoomByIndex(m_currentRoom->GetSceneRoomIndex());
    }
    // Last, after the updates and collisions that can still move models.
    SettlePlacements();
}

void CQVMiniGame::SettlePlacements()
{
    const auto settle = [](const CQVTrackFollower* follower) {
        // Every model of the follower is settled, not just the first one.
        for (const CQVTrackFollower::Model& model : follower->GetModels()) {
            model.gob->SettlePlacement();
        }
    };
    if (m_player != nullptr) {
        settle(m_player.get());
    }
    for (std::int32_t position = 0; position < GetEnemyCount(); ++position) {
        if (const CQVMiniEnemy* const enemy = GetEnemy(position)) {
            settle(enemy);
        }
    }
    for (const std::unique_ptr<SafePointer<CVorObject>>& cell : m_bullets) {
        if (Gob* const bullet = static_cast<Gob*>(cell->Get())) {
            bullet->SettlePlacement();
        }
    }
}

void CQVMiniGame::DestroyFlaggedObjects()
{
    CQVMiniGameObjectTable& table = GetMiniGameObjectTable();
    // Walks the table's slots rather than a list, so a deletion does not disturb the walk. The
    // enemies' list may keep a dead index for a moment; Update drops it when the lookup gives
    // null.
    for (std::int32_t index = 0; index < CQVMiniGameObjectTable::kSize; ++index) {
        CQVMiniGameObject* const object = table.GetObject(index, CQVMiniGameObjectTable::kFilterFollower);
        if (object != nullptr && object->IsRemovalFlagged() && object->AsTrackFollower()->GetGame() == this) {
            delete object;
        }
    }
    // A bank without an owner was kept for its dying guns; with the last of them gone it has no
    // more use.
    std::erase_if(m_orphanBanks, [](const std::unique_ptr<CQVMGGunBank>& bank) { return bank->GetGuns().empty(); });
    std::erase_if(m_explodingBullets,
                  [](const std::unique_ptr<SafePointer<CVorObject>>& cell) { return cell->Get() == nullptr; });
}

void CQVMiniGame::PlaceExplosions()
{
    for (std::size_t i = m_explosions.size(); i-- > 0;) {
        CQVMiniGameExplosion& explosion = *m_explosions[i];
        if (Gob* const gob = static_cast<Gob*>(explosion.gob.Get())) {
            gob->SetPosition(explosion.position);
            gob->SetOrientation(explosion.orientation);
        }
        // Each record is used once. If the bullet has gone in the meantime there is nothing to
        // place and the record is simply dropped.
        m_explosions.erase(m_explosions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- Collisions ----

void CQVMiniGame::CheckCollisions()
{
    TestBullets();
    // Asked after the bullets because a hit runs the player's events, which may have killed or
    // detached it.
    if (m_player == nullptr || m_player->IsDying()) {
        return;
    }
    for (std::size_t i = m_obstacles.size(); i-- > 0;) {
        CQVMGObstacle* const obstacle = GetObstacle(static_cast<std::int32_t>(i));
        if (obstacle == nullptr) {
            m_obstacles.erase(m_obstacles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_player->TestBump(*obstacle);
        }
        // Each bump can end the player as well, so this is tested before the next obstacle is
        // touched.
        if (m_player == nullptr || m_player->IsDying()) {
            return;
        }
    }
    // Up to three passes over the enemies, each made only if the one before reported a collision.
    // The player is tested between them, since a collision may detach it.
    if (m_player->CollideWithFollowers(m_enemies, true) > 0 && m_player != nullptr &&
        m_player->CollideWithFollowers(m_enemies, false) > 0 && m_player != nullptr) {
        m_player->CollideWithFollowers(m_enemies, false);
    }
}

bool CQVMiniGame::TestBulletAgainst(Gob* bullet, const CQVMGBehaviorBullet& flight, CQVTrackFollower& follower)
{
    // A bullet starts at its shooter's own gun, so the shooter is left out.
    if (flight.GetShooterIndex() == follower.GetIndex()) {
        return false;
    }
    for (std::size_t i = 0; i < follower.GetModels().size(); ++i) {
        const CQVTrackFollower::Model& model = follower.GetModels()[i];
        if (HitTarget(bullet, flight, model.gob, model.hitBullet, &follower)) {
            return true;
        }
    }
    return false;
}

void CQVMiniGame::TestBullets()
{
    const float enemyScale = MiniGameHitScale(DifficultyLevel());
    for (std::size_t i = m_bullets.size(); i-- > 0;) {
        Gob* const bullet = static_cast<Gob*>(m_bullets[i]->Get());
        // A bullet that has lost its flight behaviour is no longer tested, but its entry stays
        // until the object itself is gone.
        const auto* const flight =
            bullet != nullptr ? static_cast<const CQVMGBehaviorBullet*>(bullet->GetBehavior(CQVMGBehaviorBullet::kTypeId))
                              : nullptr;
        bool hit = false;
        if (flight != nullptr) {
            // Player, enemies, obstacles: the first hit ends the search, so one bullet hits one
            // target. The player is tested before the scale is raised, so the difficulty does not
            // enlarge its own volume.
            hit = m_player != nullptr && TestBulletAgainst(bullet, *flight, *m_player);
            // The enemies' hit volumes grow by the difficulty's scale while
            // they are tested; a hit sets it back before its event.
            SetPickScale(enemyScale);
            for (std::size_t e = m_enemies.size(); !hit && e-- > 0;) {
                CQVMiniEnemy* const enemy = GetEnemy(static_cast<std::int32_t>(e));
                if (enemy == nullptr) {
                    m_enemies.erase(m_enemies.begin() + static_cast<std::ptrdiff_t>(e));
                    continue;
                }
                hit = TestBulletAgainst(bullet, *flight, *enemy);
            }
            // Needed after a miss as well, or the obstacles below would be tested at the enemies'
            // scale.
            SetPickScale(1.0f);
            for (std::size_t o = m_obstacles.size(); !hit && o-- > 0;) {
                CQVMGObstacle* const obstacle = GetObstacle(static_cast<std::int32_t>(o));
                if (obstacle == nullptr) {
                    m_obstacles.erase(m_obstacles.begin() + static_cast<std::ptrdiff_t>(o));
                    continue;
                }
                hit = HitTarget(bullet, *flight, obstacle->GetGob(), obstacle->GetHitBulletPart(), obstacle);
            }
        }
        // A hit bullet leaves the list even while its explosion is still playing, so it cannot hit
        // twice.
        if (bullet == nullptr || hit) {
            m_bullets.erase(m_bullets.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool CQVMiniGame::TestBulletHit(Gob* bullet, Gob* targetGob, CQVMiniGameObject* target)
{
    // Looks up the part by name for callers that have none at hand. A target without a "hitbullet"
    // part cannot be hit.
    return targetGob != nullptr && TestBulletHit(bullet, targetGob, targetGob->FindPart("hitbullet"), target);
}

bool CQVMiniGame::TestBulletHit(Gob* bullet, Gob* targetGob, Part* part, CQVMiniGameObject* target)
{
    const auto* const flight =
        bullet != nullptr ? static_cast<const CQVMGBehaviorBullet*>(bullet->GetBehavior(CQVMGBehaviorBullet::kTypeId))
                          : nullptr;
    return flight != nullptr && HitTarget(bullet, *flight, targetGob, part, target);
}

bool CQVMiniGame::HitTarget(Gob* bullet, const CQVMGBehaviorBullet& flight, Gob* targetGob, Part* part,
                            CQVMiniGameObject* target)
{
    if (targetGob == nullptr || part == nullptr || target == nullptr) {
        return false;
    }
    // The record holds nothing but a hit's answer, and is cleared after one.
    SceneHitTest& record = *m_hitTest;
    Vector point;
    // Tests the whole path since the last frame, not just the end point: at speed 60 and 30 frames
    // a second a bullet covers 2 units and could otherwise jump over a thin target.
    if (targetGob->IntersectPartSegment(part, &point, &record, bullet->GetPreviousPosition(), bullet->GetPosition()) ==
        nullptr) {
        return false;
    }
    const Part* const hitPart = static_cast<const Part*>(record.hitPart);
    // The definition, shooter, part name and point are recorded before HandleBulletHit below, so
    // the target's event can read them.
    target->RecordBulletHit(flight.GetDefinition(), flight.GetShooterIndex(),
                            hitPart != nullptr ? hitPart->GetName() : part->GetName(), point);
    // Copied out first, because the Reset on the next line clears the record and the explosion
    // still needs the normal.
    const Vector normal = record.hitNormal;
    record.Reset(0, SceneHitTest::kDefaultSurfaceMask, 0);
    SetPickScale(1.0f);
    // Ends the flight, so the bullet neither moves on nor expires during its explosion. The flight
    // argument belongs to this behaviour and must not be read from here on.
    bullet->SetBehavior(nullptr);
    target->HandleBulletHit(false);
    // With an "explode" animation the bullet lives on until its "doneexplode" event deletes it;
    // without one it goes right away.
    if (bullet->PlayAnimation("explode", 3, 1.0f, 0.0f) != 0) {
        auto explosion = std::make_unique<CQVMiniGameExplosion>();
        explosion->gob.Set(bullet);
        explosion->position = point;
        explosion->orientation = Quaternion::FromAxisAngle(Vector{1.0f, 0.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f) *
                                 RotationFromZAxisTo(normal);
        bullet->AddKeyEventReport(&DeleteGobWhenExplosionEnds, "doneexplode", nullptr, 0, 9999.0f);
        m_explosions.push_back(std::move(explosion));
        // A second list, because the bullet leaves m_bullets now; the destructor still has to find
        // it if the game ends in mid-explosion.
        m_explodingBullets.push_back(std::make_unique<SafePointer<CVorObject>>(bullet));
    } else {
        DeleteGobWhenSafe(bullet);
    }
    return true;
}

// ---- Lists ----

CQVMiniEnemy* CQVMiniGame::GetEnemy(std::int32_t position) const
{
    return ListedObject<CQVMiniEnemy>(m_enemies, position, CQVMiniGameObjectTable::kFilterEnemy);
}

CQVMGObstacle* CQVMiniGame::GetObstacle(std::int32_t position) const
{
    return ListedObject<CQVMGObstacle>(m_obstacles, position, CQVMiniGameObjectTable::kFilterObstacle);
}

Gob* CQVMiniGame::GetBullet(std::int32_t position) const
{
    return position >= 0 && position < GetBulletCount()
               ? static_cast<Gob*>(m_bullets[static_cast<std::size_t>(position)]->Get())
               : nullptr;
}

CQVMiniGameTrack* CQVMiniGame::GetTrack(std::int32_t position) const
{
    return position >= 0 && position < GetTrackCount() ? m_tracks[static_cast<std::size_t>(position)].get() : nullptr;
}

void CQVMiniGame::SetPlayer(std::unique_ptr<CQVMiniPlayer> player)
{
    m_player = std::move(player);
    // The new player may have a hook the camera must be attached to; with a null player this just
    // keeps the camera.
    SetCamera(m_camera);
}

void CQVMiniGame::DetachPlayer(CQVMiniPlayer* player)
{
    if (m_player.get() == player) {
        // Ownership is given up without deleting. The flagged player stays in the table, and
        // DestroyFlaggedObjects deletes it at the start of the next update, so code still running
        // in the player can finish.
        m_player.release()->FlagForRemoval();
    }
}

void CQVMiniGame::RemoveEnemy(const CQVMiniEnemy* enemy)
{
    if (enemy == nullptr) {
        return;
    }
    const auto found = std::find(m_enemies.begin(), m_enemies.end(), enemy->GetIndex());
    if (found != m_enemies.end()) {
        // The enemy is taken off the list and not deleted, so it is no longer updated or hit.
        m_enemies.erase(found);
    }
}

void CQVMiniGame::RemoveObstacles()
{
    for (std::int32_t position = 0; position < GetObstacleCount(); ++position) {
        // A stale entry gives null, which delete accepts.
        delete GetObstacle(position);
    }
    m_obstacles.clear();
}

void CQVMiniGame::AddBullet(Gob* bullet)
{
    // A pointer that turns null when the bullet is deleted, so a bullet whose lifespan ends needs
    // no word to the game; TestBullets drops the empty cell.
    m_bullets.push_back(std::make_unique<SafePointer<CVorObject>>(bullet));
}

void CQVMiniGame::AdoptGunBank(std::unique_ptr<CQVMGGunBank> bank)
{
    // Cleared so that the bank's callbacks stop reaching for an owner that is going away. The bank
    // then waits in the list until it has no guns.
    bank->ReleaseOwner();
    m_orphanBanks.push_back(std::move(bank));
}

void CQVMiniGame::ReleaseGunBank(CQVMGGunBank*)
{
    // Emptied orphan banks go at the next update (DestroyFlaggedObjects).
}

std::int32_t CQVMiniGame::GetAttachMode() const
{
    return m_type == kTypeRacing ? Gob::kAttachTranslate : m_type == kTypeTurret ? Gob::kAttachRotate : Gob::kAttach;
}

Vector CQVMiniGame::GetBumpPlaneNormal(const Quaternion& orientation) const
{
    switch (m_bumpPlane) {
    case 1:
        return RotateVector(orientation, Vector{1.0f, 0.0f, 0.0f});
    case 2:
        return RotateVector(orientation, Vector{0.0f, 1.0f, 0.0f});
    case 3:
        return RotateVector(orientation, Vector{0.0f, 0.0f, 1.0f});
    // Plane 0 means none, and its zero vector has no direction, so callers must not divide by its
    // length.
    default:
        return Vector{0.0f, 0.0f, 0.0f};
    }
}

void CQVMiniGame::FireGuns()
{
    if (m_player != nullptr) {
        m_player->FireGuns();
    }
}

void CQVMiniGame::UpdateListener(CExoSoundSystem& sound) const
{
    if (m_camera == nullptr) {
        return;
    }
    const Vector eye = m_camera->GetPosition();
    const Gob* const vehicle = m_player != nullptr ? m_player->GetFirstModel() : nullptr;
    // Without a vehicle the followed point is the eye itself, so the sum below leaves the listener
    // at the camera.
    const Vector followed = vehicle != nullptr ? vehicle->GetPosition() : eye;
    const Quaternion orientation = m_camera->GetOrientation();
    // The listener sits part of the way from the camera to the vehicle. The camera looks along its
    // -Z axis with +Y up.
    sound.SetListener(eye + (followed - eye) * CClientAppCore::kListenerShare,
                      RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f}),
                      RotateVector(orientation, Vector{0.0f, 1.0f, 0.0f}));
}

// ---- Input and the offset ----

namespace {

Vector Remap(std::int32_t type, const Vector& u)
{
    if (type == CQVMiniGame::kTypeRacing) {
        // An input of 1 on x stays on x in a racing game and becomes -1 on z for a turret, where x
        // and z change places.
        return {u.x, -u.y, -u.z};
    }
    return {-u.z, -u.y, -u.x};
}

} // namespace

void CQVMiniGame::ApplyMovementInput(const Vector& input, float seconds)
{
    m_movementInput = input;
    // For any other type the input is noted but moves nothing.
    if (m_type == kTypeRacing || m_type == kTypeTurret) {
        StepInertia(Remap(m_type, input), seconds);
    }
}

void CQVMiniGame::ApplyMouseInput(float a, float b, float seconds)
{
    m_mouseInput[0] = a;
    m_mouseInput[1] = b;
    if (m_type == kTypeRacing || m_type == kTypeTurret) {
        // The two mouse values take the places of x and z, so they pass through the same remapping
        // as the keys: racing gets (a, 0, -b), a turret (-b, 0, -a).
        StepInertia(Remap(m_type, Vector{a, 0.0f, b}), seconds);
    }
}

void CQVMiniGame::StepInertia(const Vector& input, float seconds)
{
    const Vector i0 = m_lastInput;
    // Stored before the early return below, because UpdateBank reads it even when the offset does
    // not move.
    m_lastInput = input;
    // Without MovementPerSec the damping L / M has no value: the offset
    // then does not move by input.
    if (m_movementPerSec == 0.0f || !std::isfinite(seconds) || !input.IsFinite()) {
        return;
    }
    const float accel = m_lateralAccel;
    // Chosen so that a steady input settles at M: with an acceleration of 60 and M of 6 the
    // damping is 10, and an input of 1 stops gaining speed at 6 units a second.
    const float damping = accel / m_movementPerSec;
    // The input is taken to change evenly over the frame, so the two middle stages use the mean of
    // the old and new one.
    const Vector iMid = (i0 + input) * 0.5f;
    const auto dv = [&](const Vector& in, const Vector& v) { return in * accel - v * damping; };
    const float h = seconds;
    const Vector v0 = m_nextOffsetState.velocity;
    // A fourth-order Runge-Kutta step, which stays close to the true curve at uneven frame times.
    // From rest, with a constant input of 1, h of 0.1, an acceleration of 60 and a damping of 10,
    // the four slopes are 60, 30, 45 and 15.
    const Vector a1 = dv(i0, v0);
    const Vector v1 = v0 + a1 * (h * 0.5f);
    const Vector a2 = dv(iMid, v1);
    const Vector v2 = v0 + a2 * (h * 0.5f);
    const Vector a3 = dv(iMid, v2);
    const Vector v3 = v0 + a3 * h;
    const Vector a4 = dv(input, v3);
    // The middle slopes count double. The example gives 225 x 0.1 / 6 = 3.75 for the velocity,
    // where the exact value is about 3.79.
    m_nextOffsetState.velocity = v0 + (a1 + a2 * 2.0f + a3 * 2.0f + a4) * (h / 6.0f);
    // The offset is integrated from the velocities of the same four stages, 0, 3, 1.5 and 4.5 in
    // the example, which adds 0.225.
    m_nextOffsetState.offset += (v0 + v1 * 2.0f + v2 * 2.0f + v3) * (h / 6.0f);
}

void CQVMiniGame::ApplyAxisInput(float x, float y, float seconds)
{
    m_axisInput[0] = x;
    m_axisInput[1] = y;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(seconds)) {
        return;
    }
    const float step = m_movementPerSec * seconds;
    const auto apply = [&](std::int32_t axis, float value) {
        // Has to return here, because axis 0 would index the array below at -1. ReadMouse keeps
        // the rest within 1 to 3 either way.
        if (axis == 0) {
            return;
        }
        float* const components[3] = {&m_nextOffsetState.offset.x, &m_nextOffsetState.offset.y,
                                      &m_nextOffsetState.offset.z};
        float& component = *components[std::abs(axis) - 1];
        // With M of 90 and a frame of 0.1 s the step is 9, so a value of 0.5 on axis 3 lowers z by
        // 4.5 and on axis -3 raises it by 4.5. There is no inertia on this path.
        component += axis > 0 ? -step * value : step * value;
    };
    apply(m_axisX, x);
    apply(m_axisY, y);
}

void CQVMiniGame::UpdatePlayerMovement(float seconds)
{
    if (m_player != nullptr) {
        // The player gets both the wanted state and the one it had, and the wanted one becomes
        // current afterwards. Reversing these two lines would make the states equal and hide the
        // movement.
        m_player->MoveAlongTrack(m_nextOffsetState, m_offsetState, seconds);
        m_offsetState = m_nextOffsetState;
    }
    if (m_type == kTypeRacing) {
        UpdateBank(seconds);
    }
}

namespace {

// Where a settling bank snaps up to from just below it.
struct BankSnap {
    float from;
    float to;
};
// Each lower end is also a threshold in kBankLevels, so a bank that has just reached one of these
// levels is lifted to 0.005 above it before it starts to fall.
constexpr BankSnap kBankSnaps[] = {{0.23f, 0.235f}, {0.17f, 0.175f}, {0.1f, 0.105f}, {0.042f, 0.047f}};

// The bank's magnitude for each level from 10 down.
constexpr float kBankLevels[] = {0.25f, 0.24f, 0.23f, 0.2f, 0.17f, 0.135f, 0.1f, 0.071f, 0.042f, 0.021f};
constexpr float kBankFull = 0.25f;
// Slightly past full, so a held input no longer passes the test against kBankFull and the bank
// stops growing.
constexpr float kBankHeld = 0.255f;

} // namespace

void CQVMiniGame::UpdateBank(float seconds)
{
    const float sign = m_bank < 0.0f ? -1.0f : 1.0f;
    const float x = m_lastInput.x;
    if (x != 0.0f) {
        // Any input readies the snap again, so it happens once for each release.
        m_bankSettled = 0;
        const bool sameSign = (x < 0.0f && m_bank < 0.0f) || (x > 0.0f && m_bank > 0.0f);
        if (sameSign) {
            if (std::fabs(m_bank) < kBankFull) {
                // The bank grows with the time the input is held: an input of 1 reaches the full
                // 0.25 after a quarter of a second.
                m_bank += x * seconds;
                if (m_bank >= kBankFull) {
                    m_bank = kBankHeld;
                } else if (m_bank <= -kBankFull) {
                    m_bank = -kBankHeld;
                }
            }
        } else {
            // Starting from level or turning the other way drops the old bank at once: from 0.2,
            // an input of -1 over 0.016 s gives -0.016.
            m_bank = x * seconds;
        }
    } else if (m_bank != 0.0f) {
        if (m_bankSettled == 0) {
            const float magnitude = std::fabs(m_bank);
            for (const BankSnap& snap : kBankSnaps) {
                if (magnitude >= snap.from && magnitude < snap.to) {
                    // Done once, in the first frame without input: 0.172 becomes 0.175 and -0.172
                    // becomes -0.175, while 0.19 lies in no range and stays.
                    m_bank = sign * snap.to;
                    break;
                }
            }
            m_bankSettled = 1;
        }
        const float step = sign * seconds;
        // Falls toward zero by the frame's seconds. A step larger than what is left gives exactly
        // 0, so the bank does not swing over to the other side.
        m_bank = std::fabs(step) > std::fabs(m_bank) ? 0.0f : m_bank - step;
    }
    const float magnitude = std::fabs(m_bank);
    std::int32_t level = 0;
    for (std::size_t i = 0; i < std::size(kBankLevels); ++i) {
        if (magnitude >= kBankLevels[i]) {
            // The table runs downward, so the first threshold reached is the highest that fits:
            // 0.18 passes at index 4, which is level 10 - 4 = 6. Below 0.021 the level stays 0.
            level = static_cast<std::int32_t>(std::size(kBankLevels) - i);
            break;
        }
    }
    if (m_player != nullptr) {
        m_player->SetBankLevel(static_cast<std::int32_t>(sign) * level, false);
    }
}
