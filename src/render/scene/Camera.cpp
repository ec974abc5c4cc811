/*
 * Draws a scene through a camera and answers geometric questions about its view. Drawing sets the
 * viewport, then the projection, then the view on the fixed-function GL matrix stacks, and builds
 * the frustum planes on the way, first in eye space and then in world space. The clipping and
 * corner-ray queries read those planes, so they describe the view as last drawn. The screen
 * conversions work from the current position, orientation, field of view and viewport instead.
 * While the scene is drawn, a file-wide pointer names the drawing camera.
 */
#include "render/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Behavior.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"

namespace {

Camera* g_renderCamera = nullptr;

// The 1024 x 768 drawing area a retina tablet reports, and the factor (14 in
// 10) its viewport is scaled by.
constexpr int kTabletWidth = 1024;
constexpr int kTabletHeight = 768;
// An orthographic view 600 pixels high therefore shows 6 world units.
constexpr float kOrthographicUnitsPerPixel = 0.01f;
// The far distance while a view effect is on.
constexpr float kViewEffectFarDistance = 10000.0f;
// How far outside a plane a crossing may lie and still count as on the
// frustum's surface (corner crossings sit on two planes at once).
constexpr float kPlaneTolerance = 1e-4f;

// The order is relied on: SetUpProjection fills the sides as kLeft plus 0 to 3, and
// ClipSegmentToFrustum loops from kLeft to kBottom.
enum PlaneIndex { kNear = 0, kFar = 1, kLeft = 2, kRight = 3, kTop = 4, kBottom = 5 };

// Maps elapsed time from 0 to 1 onto progress from 0 to 1. At t 0.5 the linear and ease-in-out
// curves give 0.5, ease-in about 0.29 and ease-out about 0.71. An unknown curve clears the flag,
// and its 0 must not be used as progress.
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

// A viewport partly on the screen counts as on it, and so does one that just touches the left
// edge: x -100 with width 100 ends at 0, which is not below 0.
bool ViewportOffScreen(const int viewport[4])
{
    int screenWidth = 0;
    int screenHeight = 0;
    Zel::GetGameScreenSize(&screenWidth, &screenHeight);
    return viewport[0] >= screenWidth || viewport[0] + viewport[2] < 0 || viewport[1] >= screenHeight ||
           viewport[1] + viewport[3] < 0;
}

// Leaves the modelview matrix current. Each push needs one PopBothMatrices on every way out of the
// caller.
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

// Null when no camera is drawing its scene.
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
    // Leaves no dangling pointer behind when the drawing camera is destroyed.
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
            // An unknown curve leaves the field of view alone until the time runs out. Otherwise
            // start and target are blended: from 45 to 65 at progress 0.5 gives 55.
            if (known)
                m_fieldOfView = (1.0f - t) * transition.startFov + t * transition.targetFov;
        }
    }
    Gob::Update(seconds);
}

// A camera's own gob is drawn just while another camera renders, so it does not appear in its own
// view.
void Camera::Render(int flag)
{
    if (g_renderCamera != nullptr && g_renderCamera != this)
        Gob::Render(flag);
}

CameraFovTransition* Camera::StartFieldOfViewTransition(int curve, float target, float duration)
{
    // Replacing a running transition first returns to the default field of view, so the new one
    // starts there and not at the half-eased value.
    if (m_transition) {
        m_transition.reset();
        m_fieldOfView = kDefaultFieldOfView;
    }
    m_transition = std::make_unique<CameraFovTransition>();
    m_transition->duration = duration;
    m_transition->startFov = m_fieldOfView;
    m_transition->targetFov = target;
    m_transition->curve = curve;
    // The camera keeps ownership: the pointer dies when the transition ends, is stopped or is
    // replaced.
    return m_transition.get();
}

// Without the reset, the field of view stays at the value the easing had reached.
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
    // Sizes are raised to at least 1, because ReadViewport takes a zero size to mean that no
    // viewport was set.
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

// An index out of range is pulled to the nearest plane: -1 gives the near plane.
const CameraPlane& Camera::GetPlane(int index) const
{
    return m_planes[std::clamp(index, 0, kPlaneCount - 1)];
}

// Falls back to the viewport GL has current when the camera has none of its own, so such a result
// depends on the GL state at the time of the call.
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

    // Every return below this point has to pop both matrices again.
    PushBothMatrices();

    const bool retinaTablet = GLRender::IsRetinaTabletScreen();
    GLint glViewportRect[4] = {};
    glGetIntegerv(GL_VIEWPORT, glViewportRect);
    if (retinaTablet && glViewportRect[2] == kTabletWidth && glViewportRect[3] == kTabletHeight) {
        // Integer arithmetic makes this 1433 x 1075. The rectangle is read again so that the
        // aspect ratio below uses the enlarged size.
        glViewport(0, 0, kTabletWidth * 14 / 10, kTabletHeight * 14 / 10);
        glGetIntegerv(GL_VIEWPORT, glViewportRect);
    }

    float aspect = 0.0f;
    if (HasOwnViewport()) {
        // An off-screen viewport draws nothing; the matrices pushed above
        // come off again so the stacks stay balanced.
        if (ViewportOffScreen(m_viewport) || m_viewport[3] <= 0) {
            // The frame still counts for the scene although nothing is drawn.
            scene->AdvanceFrameCount();
            PopBothMatrices();
            return;
        }
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        m_orthoScale = static_cast<float>(m_viewport[3]) * kOrthographicUnitsPerPixel;
        aspect = static_cast<float>(m_viewport[2]) / static_cast<float>(m_viewport[3]);
    } else {
        // A height of zero would divide by zero in the aspect ratio.
        if (glViewportRect[3] <= 0) {
            PopBothMatrices();
            return;
        }
        aspect = static_cast<float>(glViewportRect[2]) / static_cast<float>(glViewportRect[3]);
        // A phone wider than the frame shows more of the world beside it; a
        // desktop's screen says nothing of the window the frame fills.
        int screenWidth = 0;
        int screenHeight = 0;
        const bool phoneLayout = Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1;
        // With a 1280-pixel screen and a 1024 x 768 viewport the aspect becomes 1280 / 768, about
        // 1.67 and not 1.33.
        if (phoneLayout && glViewportRect[2] > kTabletWidth - 1 && screenWidth > kTabletWidth)
            aspect = static_cast<float>(screenWidth) / static_cast<float>(glViewportRect[3]);
        m_orthoScale = static_cast<float>(glViewportRect[3]) * kOrthographicUnitsPerPixel;
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (!retinaTablet) {
        // The fog's distance comes from area data: an unbounded one would
        // leave the projection without a far plane.
        const float viewDistance = GetSceneViewDistance();
        // A distance that is zero, negative, infinite or not a number keeps the previous far
        // distance.
        if (viewDistance > 0.0f && std::isfinite(viewDistance))
            m_far = viewDistance;
        // Comes after the fog distance so that it overrides it.
        if (GLRender::IsSaturationEffectOn())
            m_far = kViewEffectFarDistance;
    }
    // The order matters: this call multiplies onto the identity loaded above and writes the planes
    // in eye space, which SetUpView then turns into world space. Swapped, the planes would stay in
    // eye space.
    SetUpProjection(aspect);
    SetUpView();

    m_rendered = 1;
    g_renderCamera = this;
    scene->DrawFrame();
    PopBothMatrices();
    g_renderCamera = nullptr;
    // Gives back the rectangle read at the start, so a camera with its own viewport does not
    // affect what is drawn next.
    if (HasOwnViewport())
        glViewport(glViewportRect[0], glViewportRect[1], glViewportRect[2], glViewportRect[3]);
}

void Camera::SetUpProjection(float aspect)
{
    // Plane normals point out of the frustum: a point is inside when normal times point plus
    // offset is at most 0. With near 1 and far 100, a point at z -5 gives -4 and -95, inside both.
    m_planes[kNear] = {{0.0f, 0.0f, 1.0f}, m_near};
    m_planes[kFar] = {{0.0f, 0.0f, -1.0f}, -m_far};

    if (m_fieldOfView > 0.0f) {
        const float half = m_fieldOfView * kDegreesToRadians * 0.5f;
        const float sine = std::sin(half);
        const float depth = m_far - m_near;
        // Each of these is part of a divisor below; if one is zero the matrix is left alone.
        if (aspect != 0.0f && sine != 0.0f && depth != 0.0f) {
            const float cotangent = std::cos(half) / sine;
            // The usual perspective matrix in GL's column-major order. A field of view of 90
            // degrees gives a cotangent of 1.
            GLfloat m[16] = {};
            m[0] = cotangent / aspect;
            m[5] = cotangent;
            m[10] = (m_far + m_near) / (m_near - m_far);
            m[11] = -1.0f;
            m[14] = 2.0f * m_far * m_near / (m_near - m_far);
            glMultMatrixf(m);
        }
        // Half the view's height at one unit ahead: 90 degrees gives 1, and an aspect of 1.5 makes
        // the half width 1.5.
        const float t = std::tan(half);
        const float x = aspect * t;
        const Vector eye;
        const Vector corners[4][2] = {
            {{-x, t, -1.0f}, {-x, -t, -1.0f}},
            {{x, -t, -1.0f}, {x, t, -1.0f}},
            {{x, t, -1.0f}, {-x, t, -1.0f}},
            {{-x, -t, -1.0f}, {x, -t, -1.0f}},
        };
        // The corner order makes each normal point outwards. The offsets are 0 because these
        // planes pass through the eye, the origin of eye space.
        for (int side = 0; side < 4; ++side)
            m_planes[kLeft + side] = {TriangleNormal(eye, corners[side][0], corners[side][1]), 0.0f};
    } else {
        // The orthographic view starts at the camera's position and extends to positive x and y,
        // not around it. An 800 x 600 viewport has scale 6 and width 8, so x runs from 0 to 8.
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
    // The turned axes become the columns of the view's rotation, as GL stores matrices column by
    // column.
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
    // Issued after the rotation, so GL applies it to a point first: the world moves to the eye,
    // then turns about it.
    glTranslatef(-position.x, -position.y, -position.z);

    for (CameraPlane& plane : m_planes) {
        // The normal must be turned before the offset is worked out from it. For an unturned
        // camera at z 10 with near 1, the near plane's offset becomes 1 - 10 = -9, which puts the
        // plane at z 9.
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
    // Without a usable height the answer is straight ahead.
    if (halfHeight <= 0.0f)
        return RotateVector(GetOrientation(), {0.0f, 0.0f, -1.0f});
    // Both axes are divided by half the height, since the field of view is vertical. In an 800 x
    // 600 viewport at 90 degrees, pixel (700, 300) gives (1, 0, -1) before turning. Pixel y grows
    // upwards, as in GL.
    Vector direction{((px - static_cast<float>(viewport[0])) - halfWidth) * t / halfHeight,
                     ((py - static_cast<float>(viewport[1])) - halfHeight) * t / halfHeight, -1.0f};
    direction = RotateVector(GetOrientation(), direction);
    direction.Normalize();
    return direction;
}

void Camera::WorldToScreen(bool normalised, const Vector& point, float& sx, float& sy) const
{
    // Results stay at 0 when the view is orthographic or a size is not usable.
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
    // Carries the point along its line from the eye to the plane one unit ahead, the reverse of
    // ScreenToWorldDirection: x 1 at 90 degrees in an 800 x 600 viewport returns to pixel 700.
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
    // Flips y to count from the top and centres a 768-pixel layout in the screen's height. At a
    // screen height of 768, y 150 of 600 gives 0.75.
    sy = (1.0f - screenY / h) * (H / 768.0f) + (1.0f - H / 768.0f) * 0.5f;
    if (W > 1024.0f) {
        sx = (W / 2.0f + q.x * (H / 2.0f) / t) / W;
    } else {
        // The factor is 1 / 1024. A 512-pixel screen has share 0.5, so x runs from 0.25 to 0.75.
        const float share = W * 0.0009765625f;
        sx = screenX / w * share + (1.0f - share) * 0.5f;
    }
}

int Camera::PickAt(float px, float py, SceneHitTest* hitTest, Vector* point)
{
    Scene* scene = GetScene();
    if (scene == nullptr || !std::isfinite(px) || !std::isfinite(py))
        return 0;
    const Vector position = GetPosition();
    Vector start;
    Vector end;
    if (m_fieldOfView > 0.0f) {
        const Vector direction = ScreenToWorldDirection(px, py);
        // The near and far distances are measured along the ray here, not along the view
        // direction.
        start = position + direction * m_near;
        end = position + direction * m_far;
    } else {
        int viewport[4];
        ReadViewport(viewport);
        const float dx = px - static_cast<float>(viewport[0]);
        const float dy = py - static_cast<float>(viewport[1]);
        const float w = static_cast<float>(viewport[2]);
        const float h = static_cast<float>(viewport[3]);
        // Outside the viewport an orthographic pick hits nothing; the right and top edges are
        // already outside.
        if (!(dx >= 0.0f && dx < w && dy >= 0.0f && dy < h))
            return 0;
        // The half pixel aims at the pixel's centre. With height 600 and scale 6, pixel 299 lies
        // 2.995 units from the camera. The scale is the one the last draw stored.
        const float a = (dx + 0.5f) / h * m_orthoScale + position.x;
        const float b = (dy + 0.5f) / h * m_orthoScale + position.y;
        // The segment runs along the world's -z axis; the camera's orientation plays no part.
        start = {a, b, position.z - m_near};
        end = {a, b, position.z - m_near - m_far};
    }
    return scene->IntersectSegment(point, hitTest, start.x, start.y, start.z, end.x, end.y, end.z);
}

float Camera::ClipSegmentToFrustum(const Vector& from, const Vector& to, Vector& point, int& found) const
{
    found = 0;
    // With no crossing found, the far distance is returned and the point is left untouched.
    float best = m_far;
    const Vector position = GetPosition();
    // The far plane's outward normal is also the view direction.
    const Vector& forward = m_planes[kFar].normal;
    for (int side = kLeft; side <= kBottom; ++side) {
        const CameraPlane& plane = m_planes[side];
        // A line along the plane never crosses it.
        if (DotProduct(plane.normal, to - from) == 0.0f)
            continue;
        const Vector crossing = LinePlaneIntersection(plane.normal, from, to, plane.offset);
        // A crossing at exactly the origin is taken as no crossing.
        if (crossing.x == 0.0f && crossing.y == 0.0f && crossing.z == 0.0f)
            continue;
        bool inside = true;
        for (int other = 0; other < kPlaneCount && inside; ++other) {
            // The plane being crossed is left out of the test, since the crossing lies on it by
            // construction.
            if (other != side && DotProduct(m_planes[other].normal, crossing) + m_planes[other].offset > kPlaneTolerance)
                inside = false;
        }
        if (!inside)
            continue;
        // Depth is measured along the view direction, and the nearest crossing ahead wins: depths
        // 30 and 12 give 12.
        const float distance = DotProduct(crossing - position, forward);
        if (distance > 0.0f && distance < best) {
            best = distance;
            point = crossing;
            found = 1;
        }
    }
    return best;
}

// Picks the frustum corner ray that climbs most along the plane's normal and finds where it meets
// the plane. Returns 1 with that point, or 0 with the ray's far end when the plane is not crossed.
int Camera::ProjectToPlane(const CameraPlane& plane, Vector& point) const
{
    static constexpr int kCornerPairs[4][2] = {{kTop, kLeft}, {kBottom, kRight}, {kRight, kTop}, {kLeft, kBottom}};
    const Vector position = GetPosition();
    const Vector& forward = m_planes[kFar].normal;
    Vector ray;
    float bestRise = 0.0f;
    bool chosen = false;
    for (const auto& pair : kCornerPairs) {
        // Both side planes pass through the eye: their crossing line is the
        // corner ray, turned to look ahead.
        Vector direction = CrossProduct(m_planes[pair[0]].normal, m_planes[pair[1]].normal);
        if (DotProduct(direction, forward) < 0.0f)
            direction = direction * -1.0f;
        direction.Normalize();
        const float rise = DotProduct(plane.normal, direction);
        // The flag lets the first ray in even when its rise is negative, as it is when all four
        // point away from the normal.
        if (!chosen || rise > bestRise) {
            bestRise = rise;
            ray = direction;
            chosen = true;
        }
    }
    // The ray's length to its far end: the far distance measured along the
    // view direction.
    const float alongView = DotProduct(ray, forward);
    // A slanted ray has to be longer to reach the far plane: with 0.8 along the view and far 100,
    // it is 125.
    const float length = alongView > 0.0f ? m_far / alongView : m_far;
    const Vector farEnd = position + ray * length;
    const float startSide = DotProduct(plane.normal, position) + plane.offset;
    const float endSide = DotProduct(plane.normal, farEnd) + plane.offset;
    // Both ends on the same side means no crossing. The equality test also covers a ray parallel
    // to the plane.
    if (startSide == endSide || (startSide > 0.0f) == (endSide > 0.0f)) {
        point = farEnd;
        return 0;
    }
    point = LinePlaneIntersection(plane.normal, position, farEnd, plane.offset);
    return 1;
}

// A behaviour of another kind gives null, just as having none does.
CVorBehaviorCameraFollow* Camera::GetFollowBehavior() const
{
    CVorBehavior* behavior = GetBehavior();
    return behavior != nullptr ? behavior->AsCameraFollow() : nullptr;
}

// The gob owns the new behaviour. Null removes the current one, whatever its kind.
void Camera::AttachFollowBehavior(Gob* followed)
{
    SetBehavior(followed != nullptr ? new CVorBehaviorCameraFollow(this, followed) : nullptr);
}

// A result of 0 also stands for having no follow behaviour; the yaw and pitch getters work the
// same way.
float Camera::GetFollowDistance() const
{
    const CVorBehaviorCameraFollow* follow = GetFollowBehavior();
    return follow != nullptr ? follow->distance : 0.0f;
}

float Camera::GetFollowYaw() const
{
    const CVorBehaviorCameraFollow* follow = GetFollowBehavior();
    return follow != nullptr ? follow->yaw : 0.0f;
}

float Camera::GetFollowPitch() const
{
    const CVorBehaviorCameraFollow* follow = GetFollowBehavior();
    return follow != nullptr ? follow->pitch : 0.0f;
}
