// The client's half of the running module: it owns the client area and the
// module camera, a Camera named "camera" that the follow camera on a stick
// steers, and keeps the camera saved when a temporary one takes over, which
// the module gives back when the game takes the camera again. The client
// frame updates it through the client object update list and draws the
// area's scene through its camera.
#pragma once

#include <cstdint>
#include <memory>

#include "client/CQVCameraOnAStick.h"
#include "exobase/CExoText.h"
#include "resources/CResName.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class Camera;
class CQVCArea;
class CQVCCreature;
class CQVClientOptions;
class CQVMessage;

class CQVCModule : public CGameObject {
public:
    static constexpr const char* kCameraName = "camera";
    static constexpr float kCameraNear = 0.1f;
    static constexpr float kCameraFar = 10000.0f;
    // The camera mode of the follow camera on a stick.
    static constexpr std::int32_t kCameraModeStick = 3;
    static constexpr std::int32_t kCameraModeFreeLook = 5;
    static constexpr std::int32_t kCameraModeNavigate = 7;

    // The module is given its id when the module message arrives.
    CQVCModule();
    ~CQVCModule() override;

    // Builds the module from the server's description at the message's
    // read position: its file name, its name, the game clock's minutes per
    // hour, its hak archive (opened as "HAK:" and the name) and its start
    // movie; then the camera. False, nothing built, for a short or long
    // body, a name that is no plain resource name and a hak that does not
    // open.
    bool LoadFromMessage(CQVMessage& message);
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
    // The game's calendar as the server last told it.
    struct Calendar {
        std::uint8_t hour = 0;
        std::uint8_t day = 0;
        std::uint8_t month = 0;
        std::uint32_t year = 0;
    };
    Calendar calendar;

    // Makes the camera "camera" (near 0.1, far 10000) with a stick camera
    // on it, when there is none yet; the camera mode becomes 3.
    void CreateCamera();
    Camera* GetCamera() const { return m_camera.get(); }
    CQVCameraOnAStick* GetStickCamera() const;
    std::int32_t GetCameraMode() const { return m_cameraMode; }

    // The stick camera follows the creature's model at its camera distance
    // and height; without a creature or its model it stands behind the
    // point along the facing.
    void FollowCreature(const CQVCCreature* creature, const Vector& point, const Vector& facing);
    // Keeps the stick camera's state to come back to.
    void SaveCamera();
    const CQVSavedCamera& GetSavedCamera() const { return m_savedCamera; }
    // The stick camera takes the saved state back: 1, or 0 when nothing was
    // saved. Either way the options' camera mode becomes the stick camera's.
    std::int32_t RestoreSavedCamera();
    // Free look behind the creature: the options' and the module's camera
    // mode become free look's. 0, nothing changed, without the creature.
    std::int32_t StartFreeLook(const CQVCCreature* creature);
    // The navigate camera: 0 while the stick camera's mode has no stick
    // camera, else 1 with the camera modes the navigate camera's.
    std::int32_t UseNavigateCamera();
    // The options whose camera mode the module's camera switches set; none
    // until the client gives them.
    void SetOptions(CQVClientOptions* options) { m_options = options; }
    // Turns the camera to look at the point (the follow camera's aim before
    // a picture of the game view).
    void AimCamera(const Vector& target);

    // The steering of the free-look and navigate cameras, which they take
    // while their mode runs: the free-look turn input (the stick's -value)
    // and the navigate camera's yaw, pitch, sideways, forward and roll
    // rates. Outside the mode nothing changes.
    void SetFreeLookTurn(float value);
    float GetFreeLookTurnInput() const { return m_freeLookTurnInput; }
    struct NavigateRates {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float sideways = 0.0f;
        float forward = 0.0f;
        float roll = 0.0f;
    };
    void SetNavigateRates(const NavigateRates& rates);
    const NavigateRates& GetNavigateRates() const { return m_navigateRates; }

    // The client area the player is in; null while there is none. The
    // module owns it.
    CQVCArea* GetArea() const { return m_area.get(); }
    void SetArea(std::unique_ptr<CQVCArea> area);

    // The frame's module update: the area, then the camera.
    void Update(float seconds);

    CQVCModule* AsClientModule() override { return this; }

private:
    void SetOptionsCameraMode(std::int32_t mode);

    CExoText m_moduleName;
    CExoText m_displayName;
    std::uint8_t m_minutesPerHour = 0;
    CResName m_hakName;
    CResName m_startMovie;
    std::uint8_t m_dayPhase = 0;
    float m_phaseChangeSeconds = 0.0f;
    std::unique_ptr<CQVCArea> m_area;
    std::unique_ptr<Camera> m_camera;
    std::int32_t m_cameraMode = -1;
    float m_freeLookTurnInput = 0.0f;
    NavigateRates m_navigateRates;
    CQVSavedCamera m_savedCamera;
    CQVClientOptions* m_options = nullptr;
};
