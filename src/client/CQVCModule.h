// The client's half of the running module: it owns the client area and the
// module camera, a Camera named "camera", keeps the module's clock, adds the
// module's hak archive to the resource sources, and decides which camera
// behaviour steers the camera: the follow camera on a stick (mode 3), free
// look (5), the dialogue camera (4), the combat camera (6), the navigate
// camera (7) or the camera's own follow (0-2). The stick camera is saved when
// a temporary camera takes over, and given back when the game takes the
// camera again. The client frame updates it through the client object update
// list and draws the area's scene through its camera.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "client/CQVCameraOnAStick.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "render/scene/Camera.h"
#include "resources/CResName.h"

class CClientAppCore;
class CClientExoApp;
class CQVCArea;
class CQVCCreature;
class CQVCObject;
class CQVClientOptions;
class CQVMessage;
class CQVMiniGame;
struct CQVCameraDistanceStep;

class CQVCModule : public CGameObject {
public:
    static constexpr const char* kCameraName = "camera";
    static constexpr const char* kHakFolder = "HAK:";
    static constexpr float kCameraNear = 0.1f;
    static constexpr float kCameraFar = 10000.0f;
    // The camera modes (the options' camera mode byte).
    static constexpr std::int32_t kCameraModeChase = 0;
    static constexpr std::int32_t kCameraModeFixedFollow = 1;
    static constexpr std::int32_t kCameraModeCloseChase = 2;
    static constexpr std::int32_t kCameraModeStick = 3;
    static constexpr std::int32_t kCameraModeDialogue = 4;
    static constexpr std::int32_t kCameraModeFreeLook = 5;
    static constexpr std::int32_t kCameraModeCombat = 6;
    static constexpr std::int32_t kCameraModeNavigate = 7;
    // A camera target's follow state smooths the camera's position this
    // fast.
    static constexpr float kFollowSmoothing = 750.0f;
    // The shake's strength a request gives, and the jolt's time.
    static constexpr std::int32_t kShakeStrength = 70;
    static constexpr std::int32_t kJoltMilliseconds = 50;

    // The limits of the camera's own follow (modes 0-2), shared by every
    // module: the presets of the modes change them.
    struct FollowLimits {
        float minDistance = 5.0f;
        float maxDistance = 20.0f;
        float minPitch = 1.0f;
        float maxPitch = 50.0f;
    };
    static FollowLimits followLimits;
    // The shake's strength in degrees and its period in milliseconds.
    static float shakeStrength;
    static float shakePeriod;

    // The module is given its id when the module message arrives.
    CQVCModule();
    ~CQVCModule() override;

    // The client core whose party, objects, options and combat state the
    // camera switches read; none until the core makes the module.
    void SetCore(CClientAppCore* core) { m_core = core; }

    // Builds the module from the server's module block at the message's
    // read position: the camera (options camera mode 3), the
    // module's name, its description, the game clock's minutes per hour,
    // its hak archive (added as "HAK:" and the name) and its second name.
    // Then, with the client, the load screen of the module's name shows with
    // the load bar at the end of the server's first two stages and one
    // loading frame. 1; 0 with the area and camera deleted for a short or
    // long block, a name that is no plain resource name or a hak that cannot
    // be added.
    std::int32_t LoadModule(CQVMessage& message, CClientExoApp* client);
    const CExoText& GetModuleName() const { return m_moduleName; }
    const CExoText& GetDisplayName() const { return m_displayName; }
    std::uint8_t GetMinutesPerHour() const { return m_minutesPerHour; }
    const CResName& GetHakName() const { return m_hakName; }
    const CResName& GetStartMovie() const { return m_startMovie; }

    // The day phase (1 day, 2 night, 3 dawn from night, 4 dusk from day)
    // with the length of its change in milliseconds: the area's lighting
    // switches to the phase's light set when the phase is new.
    void SetDayPhase(std::uint8_t phase, std::uint32_t changeMs);
    std::uint8_t GetDayPhase() const { return m_dayPhase; }
    float GetPhaseChangeSeconds() const { return m_phaseChangeSeconds; }
    // Seconds into the module's day; the module's update moves it on unless
    // the client's time is frozen.
    float GetClock() const { return m_clock; }
    // The game's calendar as the server last told it.
    struct Calendar {
        std::uint8_t hour = 0;
        std::uint8_t day = 0;
        std::uint8_t month = 0;
        std::uint32_t year = 0;
    };
    Calendar calendar;

    // Makes the camera "camera" (near 0.1, far 10000) with a stick camera
    // on it, when there is none yet; the camera modes become 3.
    void CreateCamera();
    Camera* GetCamera() const { return m_camera.get(); }
    // The camera's behaviour of the type, null while it has another.
    template <class Behavior>
    Behavior* GetCameraBehavior() const;
    CQVCameraOnAStick* GetStickCamera() const;
    std::int32_t GetCameraMode() const { return m_cameraMode; }

    // Before the player's creature is in the area, the stick camera stands
    // behind the point along the facing.
    void SetEntryView(const Vector& point, const Vector& facing);
    // The object the camera follows. Under the stick camera (mode 3) the
    // stick follows the creature at its camera distance and height, turning
    // behind it with re-aim, else keeping its pose; in other modes the
    // camera's own follow takes the object's model with the follow limits,
    // and re-aim asks the next update for a clear view. Nothing in combat.
    void SetCameraTarget(ObjectId id, std::int32_t reaim);

    // Keeps the stick camera's state to come back to.
    void SaveCamera();
    const CQVSavedCamera& GetSavedCamera() const { return m_savedCamera; }
    // Gives the camera back after a temporary one: in combat the combat
    // camera; else the saved stick camera or free look, rebuilt on the party
    // leader when the saved model is gone. 1; 0 when nothing was saved (the
    // options' camera mode becomes 3) or the module's mode is not one that
    // can be given back.
    std::int32_t RestoreSavedCamera();
    // The camera switches: each saves the stick camera first while the
    // options' mode is 3, then installs its behaviour and sets the mode.
    void PushDialogueCamera(std::int32_t style);

    // A conversation's camera model: loaded once (1 when one is there
    // after), then its camera animations play with the model standing where
    // the followed object stands and the camera hung on its "camerahook"
    // node. PlayConversationCameraAnimation answers the animation's length
    // in seconds (0 without the object, the model or the animation); a
    // field of view above 0 is handed to the in-game director for the next
    // reply. The model goes when the camera is given back and as the
    // conversation ends.
    std::int32_t LoadConversationCameraModel(const CResName& name);
    float PlayConversationCameraAnimation(std::int32_t number, ObjectId id, float fieldOfView);
    std::int32_t IsCameraAnimationPlaying() const;
    void DeleteConversationCameraModel();
    Gob* GetConversationCameraModel() const { return m_cameraModel; }
    // Free look behind the creature of the id (turned away from the stick
    // camera first); 0, nothing changed, without the creature.
    std::int32_t StartFreeLook(ObjectId id);
    std::int32_t PushCombatCamera();
    // The death camera circles over the creature's model; nothing without
    // the camera or the model.
    void StartDeathCamera(const CQVCCreature& creature);
    // 0 while the stick camera's mode has no stick camera.
    std::int32_t UseNavigateCamera();
    // Follows the options' camera mode: installs the behaviour a mode
    // changed to (not while the dialogue camera runs or a re-aim waits),
    // applies mode 1's fixed limits once, and records the camera's distance,
    // yaw and pitch.
    void UpdateCameraMode(float seconds);
    // The options whose camera mode the module's camera switches set; none
    // until the client gives them.
    void SetOptions(CQVClientOptions* options) { m_options = options; }
    // Turns the camera to look at the point (the follow camera's aim before
    // a picture of the game view); a stick following a model is placed on
    // it instead.
    void AimCamera(const Vector& target);

    // The steering of the free-look and navigate cameras, which they take
    // while their mode runs: the free-look turn input (the stick's -value)
    // and the navigate camera's yaw, pitch, sideways, forward and roll
    // rates. Outside the mode nothing changes.
    void SetFreeLookTurn(float value);
    struct NavigateRates {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float sideways = 0.0f;
        float forward = 0.0f;
        float roll = 0.0f;
    };
    void SetNavigateRates(const NavigateRates& rates);

    // The camera shake: a request (delay and length in milliseconds) shorter
    // than the shake still to run is ignored; a jolt only when none is
    // pending. The update shakes the running camera's two angles.
    void RequestCameraShake(std::int32_t delayMs, std::int32_t durationMs);
    void RequestCameraJolt(std::int32_t ms);
    void UpdateCameraShake(float seconds);
    struct Shake {
        std::int32_t remaining = 0;
        std::int32_t strength = 0;
        std::int32_t delay = 0;
        std::int32_t total = 0;
        std::int32_t changed = 1;
    };
    struct Jolt {
        std::int32_t time = 0;
        std::int32_t strength = 0;
        std::int32_t changed = 1;
    };
    const Shake& GetShake() const { return m_shake; }
    const Jolt& GetJolt() const { return m_jolt; }

    // The client area the player is in; null while there is none. The
    // module owns it.
    CQVCArea* GetArea() const { return m_area.get(); }
    void SetArea(std::unique_ptr<CQVCArea> area);
    CQVMiniGame* GetMiniGame() const;

    // The frame's module update: the module clock, the area, then the
    // camera.
    void Update(float seconds);

    CQVCModule* AsClientModule() override { return this; }

    // The camera state the steering shares with the mode switches.
    Vector smoothedTarget;
    Vector lookAtOffset{0.0f, 0.0f, 1.0f};
    ObjectId followedId = kInvalidObjectId;
    float recordedDistance = 0.0f;
    float recordedYaw = 0.0f;
    float recordedPitch = 0.0f;
    // Set when an input moved the camera this frame.
    std::int32_t movedFlag = 0;
    std::int32_t chaseTurning = 0;
    std::int32_t chaseHold = 0;
    // Set while the player's creature plays an animation that is not idle.
    std::int32_t chaseRelease = 0;
    // Set by a camera target with re-aim: the next update looks for a clear
    // view.
    std::int32_t reaimRequest = 0;
    float pitchRate = 0.0f;
    float yawRate = 0.0f;
    float zoomRate = 0.0f;
    // Set when the options' camera mode changed since the last mode update.
    std::int32_t modeChanged = 0;

    // ---- Camera steering (CQVCModule_Steering.cpp) ----
    // Each frame's camera inputs go to the behaviour running for the
    // module's camera mode (the combat camera's while in combat): the pitch,
    // then a turn by the pointer or by the stick, and the zoom (positive
    // brings the camera closer). Values that are not finite count as 0.
    void AddPitchInput(float value);
    void TurnByPointer(float value, float seconds);
    void TurnByStick(float value);
    void AddZoomInput(float value);
    // The camera stops turning: its follow state's yaw and pitch rates and
    // the module's copies become 0 (under the look panel).
    void StopCameraTurning();
    // Keeps the follow camera's distance clear of the area's rooms: the
    // zoom that is left for the follow state (0 once it is used up or
    // dropped at a limit). Nothing while a re-aim waits.
    float UpdateCameraDistance(float seconds, float zoom);
    // The chase turning of the camera's own follow toward the player's
    // heading: mode 0 turns past 30 degrees until within 1, mode 2 eases in
    // without passing the heading.
    void UpdateChaseCamera();
    void UpdateCloseChaseCamera(float seconds);
    // After a re-aim request: a yaw from which the followed object is seen
    // (the opposite side, else a quarter turn either way), 1 with the yaw
    // and pitch; 0 when the view behind it is clear or every side is
    // blocked.
    std::int32_t FindClearCameraYaw(float& yaw, float& pitch, float seconds);
    // Where the camera's follow will stand after the time at the module's
    // rates: 1 with the point, 0 without the followed object's model.
    std::int32_t PredictCameraPosition(Vector& point, float seconds);

    // What the camera collision keeps for the whole process, one for the
    // follow distance and one for the close follow distance: the smoothed
    // point the predicted camera stands off ((0, 0, 0): none yet) and the
    // distance the camera had before an obstruction pulled it in (0: none).
    // A module's load forgets both.
    struct CollisionMemory {
        Vector distanceTarget;
        float rememberedDistance = 0.0f;
    };
    static CollisionMemory followCollision;
    static CollisionMemory closeFollowCollision;
    // Set while something else keeps the camera clear (process-wide); the
    // client frame clears it for its own steering and gives it back after.
    static std::int32_t cameraCollisionSuppressed;

private:
    void SetOptionsCameraMode(std::int32_t mode);
    std::int32_t GetOptionsCameraMode() const;
    bool IsInCombat() const;
    CQVCObject* GetClientObject(ObjectId id) const;
    CQVCCreature* GetPartyLeader() const;
    // Saves the stick camera while the options' mode is 3.
    void SaveStickCameraForSwitch();
    void InstallBehavior(CVorBehavior* behavior);
    CQVCameraOnAStick* InstallStickCamera(Gob* followed, float distance, float height);
    void InstallFreeLook(Gob* model, float eyeHeight, std::int32_t effect);
    // The camera's own follow of the model.
    void FollowModel(Gob* model);
    // The follow state of the camera's behaviour, null without one.
    CVorBehaviorCameraFollow* GetFollowState() const;
    // The steering's own steps (CQVCModule_Steering.cpp).
    float UpdateFollowDistance(float seconds, float zoom);
    float UpdateCloseFollowDistance(float seconds, float zoom);
    std::optional<float> BeginDistanceStep(CQVCameraDistanceStep& step, CollisionMemory& memory, float seconds,
                                           float zoom);
    void TurnPlayerByPointer(float value, float seconds);
    void AddTurn(float value);
    void ApplyChasePreset(bool close);
    bool UpdateChaseHold(const CQVCCreature& player, bool close);
    CQVCCreature* GetPlayerCreature() const;
    void DeleteCameraAndArea();

    CClientAppCore* m_core = nullptr;
    CExoText m_moduleName;
    CExoText m_displayName;
    std::uint8_t m_minutesPerHour = 5;
    CResName m_hakName;
    CResName m_startMovie;
    std::uint8_t m_dayPhase = 0;
    float m_phaseChangeSeconds = 0.0f;
    float m_clock = 0.0f;
    float m_secondsPerHour = 0.0f;
    std::unique_ptr<CQVCArea> m_area;
    std::unique_ptr<Camera> m_camera;
    Gob* m_cameraModel = nullptr;
    CExoText m_cameraAnimationName;
    std::int32_t m_cameraMode = -1;
    std::uint8_t m_lastOptionsCameraMode = 255;
    Shake m_shake;
    Jolt m_jolt;
    CQVSavedCamera m_savedCamera;
    CQVClientOptions* m_options = nullptr;
};

template <class Behavior>
Behavior* CQVCModule::GetCameraBehavior() const
{
    return m_camera != nullptr ? static_cast<Behavior*>(m_camera->GetBehavior(Behavior::kTypeId)) : nullptr;
}
