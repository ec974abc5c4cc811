#include "render/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Scene.h"

namespace {

Camera* g_renderCamera = nullptr;

// The 1024 x 768 drawing area a retina tablet reports, and the factor (14 in
// 10) its viewport is scaled by.
constexpr int kTabletWidth = 1024;
constexpr int kTabletHeight = 768;
constexpr float kOrthographicUnitsPerPixel = 0.01f;

enum PlaneIndex { kNear = 0, kFar = 1, kLeft = 2, kRight = 3, kTop = 4, kBottom = 5 };

float EaseFraction(int curve, float t, bool& known)
{
    known = true;
    switch (curve) {
    case CameraFovTransition::kLinear:
        return t;
    case CameraFovTransition::kEaseInOut:
        return 1.0f - (std::cos(kPi * t) + 1.0f) * 0.5f;
    case CameraFovTransition::kEaseIn:
        return 1.0f - std::cos(kPi * t / 2.0f);
    case CameraFovTransition::kEaseOut:
        return std::sin(kPi * t / 2.0f);
    default:
        known = false;
        return 0.0f;
    }
}

bool ViewportOffScreen(const int viewport[4])
{
    int screenWidth = 0;
    int screenHeight = 0;
    Zel::GetGameScreenSize(&screenWidth, &screenHeight);
    return viewport[0] >= screenWidth || viewport[0] + viewport[2] < 0 || viewport[1] >= screenHeight ||
           viewport[1] + viewport[3] < 0;
}

void PushBothMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void PopBothMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

Camera* CurrentRenderCamera()
{
    return g_renderCamera;
}

Camera* Camera::Create(const char* name)
{
    return new Camera(name);
}

Camera::Camera(const char* name) : Gob(name) {}

Camera::~Camera()
{
    if (g_renderCamera == this)
        g_renderCamera = nullptr;
    // The scene lists cameras apart: leave it while still a camera.
    SetScene(nullptr);
}

void Camera::Update(float seconds)
{
    if (m_transition) {
        CameraFovTransition& transition = *m_transition;
        transition.elapsed += seconds;
        if (transition.duration < transition.elapsed) {
            m_transition.reset();
        } else {
            bool known = false;
            const float t = EaseFraction(transition.curve, transition.elapsed / transition.duration, known);
            if (known)
                m_fieldOfView = (1.0f - t) * transition.startFov + t * transition.targetFov;
        }
    }
    Gob::Update(seconds);
}

void Camera::UpdateTransform(int flag)
{
    if (g_renderCamera != nullptr && g_renderCamera != this)
        Gob::UpdateTransform(flag);
}

CameraFovTransition* Camera::StartFieldOfViewTransition(int curve, float target, float duration)
{
    if (m_transition) {
        m_transition.reset();
        m_fieldOfView = kDefaultFieldOfView;
    }
    m_transition = std::make_unique<CameraFovTransition>();
    m_transition->duration = duration;
    m_transition->startFov = m_fieldOfView;
    m_transition->targetFov = target;
    m_transition->curve = curve;
    return m_transition.get();
}

void Camera::StopFieldOfViewTransition(bool reset)
{
    m_transition.reset();
    if (reset)
        m_fieldOfView = kDefaultFieldOfView;
}

void Camera::SetViewport(int x, int y, int width, int height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = std::max(width, 1);
    m_viewport[3] = std::max(height, 1);
}

void Camera::GetViewport(int& x, int& y, int& width, int& height) const
{
    x = m_viewport[0];
    y = m_viewport[1];
    width = m_viewport[2];
    height = m_viewport[3];
}

const CameraPlane& Camera::GetPlane(int index) const
{
    return m_planes[std::clamp(index, 0, kPlaneCount - 1)];
}

void Camera::ReadViewport(int viewport[4]) const
{
    if (m_viewport[2] != 0 && m_viewport[3] != 0) {
        std::copy(m_viewport, m_viewport + 4, viewport);
        return;
    }
    GLint gl[4] = {};
    glGetIntegerv(GL_VIEWPORT, gl);
    std::copy(gl, gl + 4, viewport);
}

void Camera::Render()
{
    Scene* scene = GetScene();
    if (scene == nullptr)
        return;

    PushBothMatrices();

    const bool retinaTablet = GLRender::IsRetinaTabletScreen();
    GLint glViewportRect[4] = {};
    glGetIntegerv(GL_VIEWPORT, glViewportRect);
    if (retinaTablet && glViewportRect[2] == kTabletWidth && glViewportRect[3] == kTabletHeight) {
        glViewport(0, 0, kTabletWidth * 14 / 10, kTabletHeight * 14 / 10);
        glGetIntegerv(GL_VIEWPORT, glViewportRect);
    }

    float aspect = 0.0f;
    if (HasOwnViewport()) {
        // An off-screen viewport draws nothing; the matrices pushed above
        // come off again so the stacks stay balanced.
        if (ViewportOffScreen(m_viewport) || m_viewport[3] <= 0) {
            scene->AdvanceFrameCount();
            PopBothMatrices();
            return;
        }
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        m_orthoScale = static_cast<float>(m_viewport[3]) * kOrthographicUnitsPerPixel;
        aspect = static_cast<float>(m_viewport[2]) / static_cast<float>(m_viewport[3]);
    } else {
        if (glViewportRect[3] <= 0) {
            PopBothMatrices();
            return;
        }
        aspect = static_cast<float>(glViewportRect[2]) / static_cast<float>(glViewportRect[3]);
        int screenWidth = 0;
        int screenHeight = 0;
        Zel::GetGameScreenSize(&screenWidth, &screenHeight);
        if (glViewportRect[2] > kTabletWidth - 1 && screenWidth > kTabletWidth)
            aspect = static_cast<float>(screenWidth) / static_cast<float>(glViewportRect[3]);
        m_orthoScale = static_cast<float>(glViewportRect[3]) * kOrthographicUnitsPerPixel;
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (!retinaTablet && GetSceneViewDistance() > 0.0f)
        m_far = GetSceneViewDistance();
    SetUpProjection(aspect);
    SetUpView();

    m_rendered = 1;
    g_renderCamera = this;
    scene->DrawFrame();
    PopBothMatrices();
    g_renderCamera = nullptr;
    if (HasOwnViewport())
        glViewport(glViewportRect[0], glViewportRect[1], glViewportRect[2], glViewportRect[3]);
}

void Camera::SetUpProjection(float aspect)
{
    m_planes[kNear] = {{0.0f, 0.0f, 1.0f}, m_near};
    m_planes[kFar] = {{0.0f, 0.0f, -1.0f}, -m_far};

    if (m_fieldOfView > 0.0f) {
        const float half = m_fieldOfView * kDegreesToRadians * 0.5f;
        const float sine = std::sin(half);
        const float depth = m_far - m_near;
        if (aspect != 0.0f && sine != 0.0f && depth != 0.0f) {
            const float cotangent = std::cos(half) / sine;
            GLfloat m[16] = {};
            m[0] = cotangent / aspect;
            m[5] = cotangent;
            m[10] = (m_far + m_near) / (m_near - m_far);
            m[11] = -1.0f;
            m[14] = 2.0f * m_far * m_near / (m_near - m_far);
            glMultMatrixf(m);
        }
        const float t = std::tan(half);
        const float x = aspect * t;
        const Vector eye;
        const Vector corners[4][2] = {
            {{-x, t, -1.0f}, {-x, -t, -1.0f}},
            {{x, -t, -1.0f}, {x, t, -1.0f}},
            {{x, t, -1.0f}, {-x, t, -1.0f}},
            {{-x, -t, -1.0f}, {x, -t, -1.0f}},
        };
        for (int side = 0; side < 4; ++side)
            m_planes[kLeft + side] = {TriangleNormal(eye, corners[side][0], corners[side][1]), 0.0f};
    } else {
        const float width = aspect * m_orthoScale;
        glOrtho(0.0, width, 0.0, m_orthoScale, m_near, m_far);
        m_planes[kLeft] = {{-1.0f, 0.0f, 0.0f}, 0.0f};
        m_planes[kRight] = {{1.0f, 0.0f, 0.0f}, -width};
        m_planes[kTop] = {{0.0f, -1.0f, 0.0f}, 0.0f};
        m_planes[kBottom] = {{0.0f, 1.0f, 0.0f}, -m_orthoScale};
    }
}

void Camera::SetUpView()
{
    const Quaternion orientation = GetOrientation();
    const Vector position = GetPosition();

    // The view turns the world by the inverse orientation about the eye.
    const Quaternion inverse = orientation.Inverse();
    const Vector axes[3] = {RotateVector(inverse, {1.0f, 0.0f, 0.0f}), RotateVector(inverse, {0.0f, 1.0f, 0.0f}),
                            RotateVector(inverse, {0.0f, 0.0f, 1.0f})};
    GLfloat m[16] = {};
    for (int column = 0; column < 3; ++column) {
        m[column * 4 + 0] = axes[column].x;
        m[column * 4 + 1] = axes[column].y;
        m[column * 4 + 2] = axes[column].z;
    }
    m[15] = 1.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixf(m);
    glTranslatef(-position.x, -position.y, -position.z);

    for (CameraPlane& plane : m_planes) {
        plane.normal = RotateVector(orientation, plane.normal);
        plane.offset -= DotProduct(plane.normal, position);
    }
}

Vector Camera::ScreenToWorldDirection(float px, float py) const
{
    int viewport[4];
    ReadViewport(viewport);
    const float t = std::tan(m_fieldOfView * kDegreesToRadians * 0.5f);
    const float halfWidth = static_cast<float>(viewport[2]) / 2.0f;
    const float halfHeight = static_cast<float>(viewport[3]) / 2.0f;
    if (halfHeight <= 0.0f)
        return RotateVector(GetOrientation(), {0.0f, 0.0f, -1.0f});
    Vector direction{((px - static_cast<float>(viewport[0])) - halfWidth) * t / halfHeight,
                     ((py - static_cast<float>(viewport[1])) - halfHeight) * t / halfHeight, -1.0f};
    direction = RotateVector(GetOrientation(), direction);
    direction.Normalize();
    return direction;
}

void Camera::WorldToScreen(bool normalised, const Vector& point, float& sx, float& sy) const
{
    sx = 0.0f;
    sy = 0.0f;
    if (m_fieldOfView <= 0.0f)
        return;
    int viewport[4];
    ReadViewport(viewport);
    const float w = static_cast<float>(viewport[2]);
    const float h = static_cast<float>(viewport[3]);
    if (h <= 0.0f || w <= 0.0f)
        return;
    const float t = std::tan(m_fieldOfView * kDegreesToRadians * 0.5f);
    const Vector v = RotateVector(GetOrientation().Inverse(), point - GetPosition());
    const Vector q = LinePlaneIntersection({0.0f, 0.0f, 1.0f}, Vector{}, v, 1.0f);
    const float screenX = w / 2.0f + q.x * (h / 2.0f) / t + static_cast<float>(viewport[0]);
    const float screenY = h / 2.0f + q.y * (h / 2.0f) / t + static_cast<float>(viewport[1]);
    if (!normalised) {
        sx = screenX;
        sy = screenY;
        return;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    Zel::GetGameScreenSize(&screenWidth, &screenHeight);
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);
    if (W <= 0.0f)
        return;
    sy = (1.0f - screenY / h) * (H / 768.0f) + (1.0f - H / 768.0f) * 0.5f;
    if (W > 1024.0f) {
        sx = (W / 2.0f + q.x * (H / 2.0f) / t) / W;
    } else {
        const float share = W * 0.0009765625f;
        sx = screenX / w * share + (1.0f - share) * 0.5f;
    }
}
