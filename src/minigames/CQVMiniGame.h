// The mini-game controller of one client area: the racing (type 1) or
// turret (type 2) game a mini-game area runs. The client area makes it when
// the area message marks the area a mini-game, hands it the layout's tracks
// and obstacles, loads it from the area file's "MiniGame" block, updates it
// every frame and destroys it with itself; the client starts it when it
// enters the mini-game input mode and feeds it the frame's steering, mouse
// and stick input. It owns the player, lists the enemies and obstacles by
// their table index, keeps the bullets in flight and the explosions to
// place, the music and the camera binding, and runs the collisions.
//
// The client's layer lies below this one: the operations the client calls
// are virtual, so that it reaches them through the controller the mini-game
// library makes for it (CQVCArea::SetMiniGameFactory).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"
#include "resources/CResARE.h"
#include "resources/CResHelper.h"
#include "resources/CResName.h"

class Camera;
class CExoSoundStream;
class CExoSoundSystem;
class CQVCArea;
class CQVCRoom;
class CQVMiniGameObject;
class CQVMiniPlayer;
class CQVMiniEnemy;
class CQVMGObstacle;
class CQVMGGunBank;
class CQVMGBehaviorBullet;
class CQVTrackFollower;
class CVorObject;
class Gob;
class Part;
class CResGFF;
struct CResGFFStruct;
struct SceneHitTest;

// A track of the area's layout: a model name and where it stands.
struct CQVMiniGameTrack {
    CResName name;
    Vector position;
};

// The player's controlled offset: its velocity and the offset itself.
struct CQVMiniGameOffsetState {
    Vector velocity;
    Vector offset;
};

// A bullet that hit: its explosion is placed at the next update.
struct CQVMiniGameExplosion {
    SafePointer<CVorObject> gob;
    Vector position;
    Quaternion orientation;
};

class CQVMiniGame : public CResHelper<CResARE, CResARE::kResourceType> {
public:
    static constexpr std::int32_t kTypeNone = 0;
    static constexpr std::int32_t kTypeRacing = 1;
    static constexpr std::int32_t kTypeTurret = 2;

    // A model name and its RotatingModel flag, as the Models lists give them.
    struct ModelEntry {
        CResName name;
        bool rotating = true;
    };

    // Binds the area's ARE resource by the area's name; every value at its
    // default, nothing loaded.
    explicit CQVMiniGame(CQVCArea* area);
    ~CQVMiniGame() override;
    // The maker the program installs into the client area.
    static std::unique_ptr<CQVMiniGame> Create(CQVCArea& area);

    // ---- What the client area and the client call ----
    // The entry of that name when there is one, else a new one.
    virtual CQVMiniGameTrack* AddTrack(const CResName& name, const Vector& position);
    // A gob of the model, placed, in the area's scene, playing "ready", with
    // its obstacle object; nothing when the model cannot be made.
    virtual void AddObstacle(const CResName& model, const Vector& position);
    // Reads the "MiniGame" block and makes the player, the enemies and the
    // obstacles' scripts; false when the resource or a required value is
    // missing.
    virtual bool Load();
    virtual void Start();
    // Binds a camera and hangs it on the player; null unbinds.
    virtual Camera* SetCamera(Camera* camera);
    virtual void Update(float seconds);
    virtual void ApplyMovementInput(const Vector& input, float seconds);
    virtual void ApplyMouseInput(float a, float b, float seconds);
    virtual void ApplyAxisInput(float x, float y, float seconds);
    virtual void UpdatePlayerMovement(float seconds);
    // The player's banks fire (the fire key).
    virtual void FireGuns();
    // The frame's sound listener while the game runs: at the bound camera,
    // moved most of the way toward the player's vehicle (the camera itself
    // once the player is gone), facing as the camera looks. Nothing without
    // a camera.
    virtual void UpdateListener(CExoSoundSystem& sound) const;
    // Hands the tracks and the obstacles (their models where they stand
    // now) to another controller: the restart's new one.
    virtual void CopyLayoutTo(CQVMiniGame& other) const;

    // 1 racing, 2 turret, 0 until loaded.
    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type) { m_type = type; }
    Camera* GetCamera() const { return m_camera; }
    // The input as the client handed it, before the type's remapping.
    const Vector& GetMovementInput() const { return m_movementInput; }
    float GetMouseInput(std::int32_t index) const { return m_mouseInput[index & 1]; }
    float GetAxisInput(std::int32_t index) const { return m_axisInput[index & 1]; }

    // ---- Queries and settings ----
    CQVMiniPlayer* GetPlayer() const { return m_player.get(); }
    CQVMiniEnemy* GetEnemy(std::int32_t position) const;
    CQVMGObstacle* GetObstacle(std::int32_t position) const;
    CQVMiniGameTrack* GetTrack(std::int32_t position) const;
    std::int32_t GetEnemyCount() const { return static_cast<std::int32_t>(m_enemies.size()); }
    std::int32_t GetObstacleCount() const { return static_cast<std::int32_t>(m_obstacles.size()); }
    std::int32_t GetTrackCount() const { return static_cast<std::int32_t>(m_tracks.size()); }
    std::int32_t GetBulletCount() const { return static_cast<std::int32_t>(m_bullets.size()); }
    // The bullet in flight at the position; null outside the list or once gone.
    Gob* GetBullet(std::int32_t position) const;
    std::int32_t GetExplosionCount() const { return static_cast<std::int32_t>(m_explosions.size()); }
    void GetClipPlanes(float& nearClip, float& farClip) const;
    void SetClipPlanes(float a, float b);
    float GetViewAngle() const { return m_viewAngle; }
    // Deletes the player there was and takes this one.
    void SetPlayer(std::unique_ptr<CQVMiniPlayer> player);
    // The dead player leaves the controller at once and is destroyed at the
    // next update: its own handlers are still running.
    void DetachPlayer(CQVMiniPlayer* player);
    void RemoveEnemy(const CQVMiniEnemy* enemy);
    void RemoveObstacles();
    void AddBullet(Gob* bullet);
    bool TestBulletHit(Gob* bullet, Gob* targetGob, CQVMiniGameObject* target);
    // The same with the target's "hitbullet" part already found.
    bool TestBulletHit(Gob* bullet, Gob* targetGob, Part* hitPart, CQVMiniGameObject* target);
    void CheckCollisions();
    // A gun bank whose owner has gone: the controller deletes it at its next
    // update once its guns are gone, or with itself.
    void AdoptGunBank(std::unique_ptr<CQVMGGunBank> bank);
    void ReleaseGunBank(CQVMGGunBank* bank);
    // 1 racing, 2 turret, 0 otherwise: how the player's rotating models hang.
    std::int32_t GetAttachMode() const;
    Vector GetBumpPlaneNormal(const Quaternion& orientation) const;
    void StepInertia(const Vector& input, float seconds);

    float GetMovementPerSec() const { return m_movementPerSec; }
    float GetLateralAccel() const { return m_lateralAccel; }
    void SetLateralAccel(float value);
    std::int32_t GetBumpPlane() const { return m_bumpPlane; }
    std::int32_t GetDOF() const { return m_dof; }
    std::int32_t GetAxisX() const { return m_axisX; }
    std::int32_t GetAxisY() const { return m_axisY; }
    bool UsesInertia() const { return m_useInertia != 0; }
    bool DoesBumping() const { return m_doBumping != 0; }
    const CResName& GetMusicName() const { return m_musicName; }
    float GetBank() const { return m_bank; }
    void SetBank(float bank) { m_bank = bank; }
    CQVCArea* GetArea() const { return m_area; }
    CQVCRoom* GetCurrentRoom() const { return m_currentRoom; }
    const std::vector<std::int32_t>& GetEnemyIndices() const { return m_enemies; }
    const std::vector<std::int32_t>& GetObstacleIndices() const { return m_obstacles; }

private:
    // The offset at the frame's start and after its input.
    using OffsetState = CQVMiniGameOffsetState;

    void ReadSettings(const CResGFF& file, const CResGFFStruct& block);
    bool ReadModels(const CResGFF& file, const CResGFFStruct& follower, std::vector<ModelEntry>& models) const;
    CQVMiniPlayer* CreatePlayer(const std::vector<ModelEntry>& models, const CResName& track);
    CQVMiniPlayer* CreateTurretPlayer(const std::vector<ModelEntry>& models, const CResName& track,
                                      const CResName& turret, bool rotates);
    CQVMiniEnemy* CreateEnemy(const std::vector<ModelEntry>& models, const CResName& track);
    // The models and the track of a new follower.
    void FitOut(CQVTrackFollower& follower, const std::vector<ModelEntry>& models, const CResName& track,
                std::int32_t kind);
    void ReadMouse(const CResGFF& file, const CResGFFStruct& block);
    void ReadEnemies(const CResGFF& file, const CResGFFStruct& block);
    void ReadObstacles(const CResGFF& file, const CResGFFStruct& block);
    void ApplyCameraSettings();
    void DestroyFlaggedObjects();
    // The swept tests cover the frame's travel: what they test starts the
    // next frame from where it stands now, drawn or not.
    void SettlePlacements();
    void PlaceExplosions();
    void TestBullets();
    // A flying bullet against a follower's models (never its shooter's) or
    // one target's "hitbullet" part: the hit is recorded and raised, and the
    // bullet explodes.
    bool TestBulletAgainst(Gob* bullet, const CQVMGBehaviorBullet& flight, CQVTrackFollower& follower);
    bool HitTarget(Gob* bullet, const CQVMGBehaviorBullet& flight, Gob* targetGob, Part* part,
                   CQVMiniGameObject* target);
    // Steps the banking of the racing game by the last input.
    void UpdateBank(float seconds);
    Gob* MakeGob(const CResName& model) const;

    std::unique_ptr<CExoSoundStream> m_music;
    Camera* m_camera = nullptr;
    std::unique_ptr<CQVMiniPlayer> m_player;
    CQVCArea* m_area;
    std::vector<std::int32_t> m_enemies;
    std::vector<std::unique_ptr<CQVMiniGameTrack>> m_tracks;
    std::vector<std::int32_t> m_obstacles;
    std::vector<std::unique_ptr<SafePointer<CVorObject>>> m_bullets;
    std::vector<std::unique_ptr<CQVMiniGameExplosion>> m_explosions;
    // Bullets playing their explosion: the scene does not delete its gobs,
    // so the controller deletes those still there when it goes.
    std::vector<std::unique_ptr<SafePointer<CVorObject>>> m_explodingBullets;
    std::vector<std::unique_ptr<CQVMGGunBank>> m_orphanBanks;
    // The record of the bullet tests, made once: every bullet meets every
    // target each frame.
    std::unique_ptr<SceneHitTest> m_hitTest;
    float m_nearClip = 0.1f;
    float m_farClip = 100.0f;
    float m_viewAngle = 65.0f;
    float m_movementPerSec = 0.0f;
    std::int32_t m_bumpPlane = 0;
    std::int32_t m_dof = 0;
    std::int32_t m_type = kTypeNone;
    std::int32_t m_axisX = 0;
    std::int32_t m_axisY = 0;
    float m_bank = 0.0f;
    std::int32_t m_bankSettled = 0;
    std::uint8_t m_useInertia = 0;
    std::uint8_t m_doBumping = 0;
    CResName m_musicName;
    CQVCRoom* m_currentRoom = nullptr;
    Vector m_lastInput;
    float m_lateralAccel = 60.0f;
    OffsetState m_offsetState;
    OffsetState m_nextOffsetState;
    Vector m_movementInput{0.0f, 0.0f, 0.0f};
    float m_mouseInput[2] = {0.0f, 0.0f};
    float m_axisInput[2] = {0.0f, 0.0f};
};

// The mini-game's hit-volume factor for the enemies during bullet tests, by
// the options' difficulty level.
float MiniGameHitScale(std::int32_t difficultyLevel);
