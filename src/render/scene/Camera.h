// The camera: a gob that looks at its scene and draws it, with a perspective
// or orthographic projection, an optional sub-viewport, near and far
// distances, the six world-space frustum planes used for culling, and an
// eased field-of-view transition. While one renders it is published as
// CurrentRenderCamera.
#pragma once

#include <memory>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/Gob.h"

class Camera;
class CVorBehaviorCameraFollow;
struct SceneHitTest;

// A frustum plane: a point p is outside when dot(normal, p) + offset > 0.
struct CameraPlane {
    Vector normal;
    float offset = 0.0f;
};

// The renderer's camera interface.
class CVorCamera {
public:
    virtual Gob* AsGob() = 0;
    virtual void Render() = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetNearFar(float& nearDistance, float& farDistance) const = 0;
    virtual void SetNearFar(float nearDistance, float farDistance) = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    virtual float GetFieldOfView() const = 0;
    virtual int HasRendered() const = 0;
    virtual const CameraPlane& GetPlane(int index) const = 0;

protected:
    ~CVorCamera() = default;
};

struct CameraFovTransition {
    enum Curve { kLinear = 0, kEaseInOut = 1, kEaseIn = 2, kEaseOut = 3 };
    float duration = 0.0f;
    float elapsed = 0.0f;
    float startFov = 0.0f;
    float targetFov = 0.0f;
    int curve = kLinear;
};

class Camera : public CVorCamera, public Gob {
public:
    static constexpr float kDefaultFieldOfView = 45.0f;
    static constexpr int kPlaneCount = 6;

    static Camera* Create(const char* name);
    explicit Camera(const char* name);
    ~Camera() override;

    Gob* AsGob() override { return this; }
    CVorCamera* AsCameraInterface() override { return this; }

    // Draws the camera's scene through its projection; nothing without one.
    void Render() override;
    // Advances the field-of-view transition, then the gob's update.
    void Update(float seconds) override;
    // A camera draws as a gob only while another camera renders.
    void Render(int flag) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int& x, int& y, int& width, int& height) const;
    int GetViewportHeight() const { return m_viewport[3]; }
    void GetNearFar(float& nearDistance, float& farDistance) const override
    {
        nearDistance = m_near;
        farDistance = m_far;
    }
    void SetNearFar(float nearDistance, float farDistance) override
    {
        m_near = nearDistance;
        m_far = farDistance;
    }
    void SetFieldOfView(float degrees) override { m_fieldOfView = degrees; }
    float GetFieldOfView() const override { return m_fieldOfView; }
    float GetOrthographicScale() const { return m_orthoScale; }
    int HasRendered() const override { return m_rendered; }
    const CameraPlane& GetPlane(int index) const override;

    CameraFovTransition* StartFieldOfViewTransition(int curve, float target, float duration);
    void StopFieldOfViewTransition(bool reset);
    const CameraFovTransition* GetFieldOfViewTransition() const { return m_transition.get(); }

    // The unit world direction through a viewport pixel.
    Vector ScreenToWorldDirection(float px, float py) const;
    // The viewport pixel of a world point (perspective only; 0, 0 otherwise);
    // normalised, the fraction of the game screen.
    void WorldToScreen(bool normalised, const Vector& point, float& sx, float& sy) const;
    // The scene's segment test along the line of sight through a viewport
    // pixel, from the near to the far distance (a null hit test uses the
    // scene's default); 0 without a scene, or for an orthographic pixel
    // outside the viewport. A hit's point goes to `point` when given.
    int PickAt(float px, float py, SceneHitTest* hitTest, Vector* point = nullptr);
    // Where the line through two points first enters the frustum through a
    // side plane: the nearest such crossing ahead of the camera and short of
    // the far distance sets `point` and found = 1 and gives its distance;
    // none leaves found 0 and gives the far distance.
    float ClipSegmentToFrustum(const Vector& from, const Vector& to, Vector& point, int& found) const;
    // Where the view first reaches a plane that faces outward as the
    // frustum's own planes do (its positive side is the side not to be
    // seen, e.g. below the ground): of the four corner rays, the one whose
    // direction has the largest signed distance to the plane, and the point
    // where it meets the plane: 1 with the point; 0 when that ray meets it
    // nowhere ahead within the far distance, the point then being the ray's
    // far end.
    int ProjectToPlane(const CameraPlane& plane, Vector& point) const;

    // Makes the camera follow a gob (null: follow nothing) with a new
    // camera-follow behaviour, installed as the camera's behaviour.
    void AttachFollowBehavior(Gob* followed);
    void Follow(Gob* followed) { AttachFollowBehavior(followed); }
    // The follow behaviour's distance, yaw and pitch; 0 without one.
    float GetFollowDistance() const;
    float GetFollowYaw() const;
    float GetFollowPitch() const;

private:
    bool HasOwnViewport() const { return m_viewport[2] != 0 || m_viewport[3] != 0; }
    // The viewport the projection uses: the camera's own or the GL one.
    void ReadViewport(int viewport[4]) const;
    void SetUpProjection(float aspect);
    void SetUpView();
    CVorBehaviorCameraFollow* GetFollowBehavior() const;

    float m_fieldOfView = kDefaultFieldOfView;
    std::unique_ptr<CameraFovTransition> m_transition;
    float m_orthoScale = 1.0f;
    float m_near = 0.1f;
    float m_far = 100.0f;
    int m_viewport[4] = {};
    int m_rendered = 0;
    CameraPlane m_planes[kPlaneCount];
};

// The camera inside Camera::Render; null otherwise.
Camera* CurrentRenderCamera();
