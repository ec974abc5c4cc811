#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "exobase/Quaternion.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/Scene.h"
#include "../device/DeviceTestSupport.h"

namespace {

// A gob that draws a white quad, two units wide, four units ahead of a
// camera at the origin looking down -z.
class QuadGob : public Gob {
public:
    QuadGob() : Gob("camera_test_quad") {}
    void Render(int flag) override
    {
        Gob::Render(flag);
        DeviceTest::PlainDrawingStateKeepingMatrices();
        glDisable(GL_ALPHA_TEST);
        // With half a unit of view per pixel or less left out of it, only position matters: the
        // quad spans -1 to 1 at depth 4, so it surrounds the view axis and leaves the edges of a
        // wide enough view empty.
        const GLRender::ColouredVertex quad[4] = {{{-1, -1, -4}, {255, 255, 255, 255}},
                                                  {{1, -1, -4}, {255, 255, 255, 255}},
                                                  {{1, 1, -4}, {255, 255, 255, 255}},
                                                  {{-1, 1, -4}, {255, 255, 255, 255}}};
        GLRender::DrawColouredVertices(5, quad, 4);
        // Counts calls, not visible pixels, so a test can tell a gob that was never reached from
        // one drawn out of view.
        ++draws;
    }
    int draws = 0;
};

class CameraTest : public DeviceTest::DeviceFixture {
protected:
    void TearDown() override
    {
        // The retina test swaps the device profile, which outlives a single test. The profile goes
        // back first and the cached device class is dropped after it, so the next lookup works
        // from the restored profile.
        Zel::ResetDeviceProfile();
        GLRender::ResetDeviceClassCacheForTest();
        DeviceTest::DeviceFixture::TearDown();
    }

    // Called by each test rather than from SetUp, which lets a test change the device profile
    // before the scene and camera exist.
    void SetUpScene()
    {
        m_scene.reset(Scene::New("camera_test"));
        m_camera.reset(Camera::Create("camera_test_eye"));
        m_camera->SetScene(m_scene.get());
    }

    std::unique_ptr<Scene> m_scene;
    // Declared after the scene, so it is destroyed before the scene it was attached to.
    std::unique_ptr<Camera> m_camera;
};

// Needs no scene or fixture: the camera is only updated here, never rendered.
TEST(CameraStateTest, ViewportAndFieldOfViewTransitions)
{
    Camera camera("camera_state");
    // A width of 0 and a height of -2 both come back as 1, so a viewport never has an empty or
    // negative side.
    camera.SetViewport(3, 4, 0, -2);
    int x, y, width, height;
    camera.GetViewport(x, y, width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);

    camera.SetFieldOfView(30.0f);
    camera.StartFieldOfViewTransition(7, 90.0f, 1.0f);
    camera.Update(0.5f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 30.0f) << "an unknown curve holds the field of view";
    // The two steps add up to 1.1 seconds, past the duration of 1, so even a transition with an
    // unknown curve expires and is removed.
    camera.Update(0.6f);
    EXPECT_EQ(camera.GetFieldOfViewTransition(), nullptr);

    camera.StartFieldOfViewTransition(CameraFovTransition::kLinear, 85.0f, 2.0f);
    camera.Update(0.5f);
    // A quarter of the 2 seconds has passed: 30 + (85 - 30) * 0.25 = 43.75. The start of 30 also
    // shows that the expired transition did not jump to its target of 90.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 43.75f);
    // Started while the linear transition is still running, unlike the one before it, which began
    // from the current field of view.
    camera.StartFieldOfViewTransition(CameraFovTransition::kEaseOut, 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfViewTransition()->startFov, 45.0f) << "a new transition restarts from 45";
    camera.StopFieldOfViewTransition(true);
    // Stopping with true leaves the start value of 45, neither the target of 60 nor the 43.75
    // reached earlier.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 45.0f);
}

TEST_F(CameraTest, OffScreenViewportDrawsNothingButCountsTheFrame)
{
    SetUpScene();
    QuadGob quad;
    quad.SetScene(m_scene.get());
    m_camera->SetViewport(100000, 0, 64, 64);
    // Many times, so unbalanced matrix stacks would overflow.
    for (int frame = 1; frame <= 40; ++frame) {
        m_camera->Render();
        // The frame count moves on even though the viewport lies wholly outside the window and no
        // gob is drawn.
        EXPECT_EQ(m_scene->GetFrameCount(), frame);
    }
    EXPECT_EQ(quad.draws, 0);
    EXPECT_EQ(m_camera->HasRendered(), 0);
    // The skipped frame must not leave this camera registered as the current one.
    EXPECT_EQ(CurrentRenderCamera(), nullptr);

    // The same camera draws again once its viewport is back on screen, so the skipped frames left
    // nothing behind that blocks it.
    m_camera->SetViewport(0, 0, 64, 64);
    m_camera->Render();
    EXPECT_EQ(quad.draws, 1);
    EXPECT_EQ(m_camera->HasRendered(), 1);
}

TEST_F(CameraTest, ZeroFieldOfViewIsOrthographicOfTheViewportHeight)
{
    SetUpScene();
    m_camera->SetFieldOfView(0.0f);
    m_camera->SetViewport(0, 0, 40, 20);
    m_camera->Render();
    // The scale is half the view's height in units, at a hundredth of the viewport height: 20 /
    // 100 = 0.2. Half the width follows from the aspect, 0.2 * 40 / 20 = 0.4, and the two plane
    // offsets below are these halves, negative because the planes face outwards.
    EXPECT_FLOAT_EQ(m_camera->GetOrthographicScale(), 0.2f);
    EXPECT_FLOAT_EQ(m_camera->GetPlane(5).offset, -0.2f);
    EXPECT_FLOAT_EQ(m_camera->GetPlane(3).offset, -0.4f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GLTest::kWindowSize) << "the GL viewport comes back after a camera viewport";
}

TEST_F(CameraTest, RetinaTabletViewportIsScaled)
{
    Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 2.0});
    // The device class is cached, so it has to be dropped after the profile changes or the old
    // answer could still be used.
    GLRender::ResetDeviceClassCacheForTest();
    ASSERT_TRUE(GLRender::IsRetinaTabletScreen());
    SetUpScene();
    glViewport(0, 0, 1024, 768);
    m_camera->Render();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Both sides fit a factor of 1.4 with the fraction cut off: 1024 * 1.4 = 1433.6 gives 1433,
    // and 768 * 1.4 = 1075.2 gives 1075. Rounding would give 1434 for the width.
    EXPECT_EQ(viewport[2], 1433);
    EXPECT_EQ(viewport[3], 1075);
}

TEST_F(CameraTest, QuadAheadFillsTheCentreAndNotBehind)
{
    SetUpScene();
    QuadGob quad;
    quad.SetScene(m_scene.get());
    const int centre = GLTest::kWindowSize / 2;
    const int corners[4][2] = {{1, 1}, {62, 1}, {1, 62}, {62, 62}};

    m_camera->Render();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(centre, centre), {255, 255, 255, 255}, 2));
    // Dark corners show that the quad has a limited size on screen, which a white centre alone
    // would not prove.
    for (const auto& corner : corners)
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(corner[0], corner[1]), {0, 0, 0, 0}, 2));
    const CameraPlane& near = m_camera->GetPlane(0);
    // Plane 0 is the near plane. Its normal points back towards the viewer, out of the frustum,
    // while the camera looks down -z.
    EXPECT_FLOAT_EQ(near.normal.z, 1.0f);

    // Wipes the first picture, so that a white centre left over from it cannot be mistaken for the
    // second frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera->SetOrientation(Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f}, kPi));
    m_camera->Render();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(centre, centre), {0, 0, 0, 0}, 2));
    // The gob was called in both frames, so the dark centre comes from the half turn putting the
    // quad behind the view, not from a skipped draw.
    EXPECT_EQ(quad.draws, 2);
}

} // namespace

namespace {

TEST_F(CameraTest, ScreenAndWorldConversionsMeetAtTheViewportCentre)
{
    SetUpScene();
    m_camera->SetPosition(2.0f, 3.0f, 1.0f);
    // A quarter turn about x swings the view from -z to +y, so a conversion that ignored the
    // orientation would fail here.
    m_camera->SetOrientation(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, kPi / 2.0f));
    m_camera->SetViewport(0, 0, 64, 32);

    const Vector direction = m_camera->ScreenToWorldDirection(32.0f, 16.0f);
    const Vector expected = RotateVector(m_camera->GetOrientation(), {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(direction.z, expected.z, 1e-5f);

    float sx = 0.0f;
    float sy = 0.0f;
    // Points along one line of sight share a pixel whatever their distance, so the 5 here and the
    // 7 further down are free choices.
    const Vector ahead = m_camera->GetPosition() + expected * 5.0f;
    m_camera->WorldToScreen(false, ahead, sx, sy);
    EXPECT_NEAR(sx, 32.0f, 1e-3f);
    EXPECT_NEAR(sy, 16.0f, 1e-3f);

    // A point one pixel's worth up and right of the centre comes back there.
    const Vector offPixel = m_camera->ScreenToWorldDirection(40.0f, 20.0f);
    m_camera->WorldToScreen(false, m_camera->GetPosition() + offPixel * 7.0f, sx, sy);
    EXPECT_NEAR(sx, 40.0f, 1e-3f);
    EXPECT_NEAR(sy, 20.0f, 1e-3f);

    m_camera->SetFieldOfView(0.0f);
    m_camera->WorldToScreen(false, ahead, sx, sy);
    // The variables still held 40 and 20, so the zeros are written by the call: without a field of
    // view this conversion yields the origin, even for a point that mapped to the centre before.
    EXPECT_EQ(sx, 0.0f);
    EXPECT_EQ(sy, 0.0f);
}

} // namespace

namespace {

// A scene that records the segment queries put to it.
class SegmentScene : public Scene {
public:
    SegmentScene() : Scene("segment_scene") {}
    int IntersectSegment(Vector* point, SceneHitTest* hitTest, float sx, float sy, float sz, float ex, float ey,
                         float ez) override
    {
        ++queries;
        start = {sx, sy, sz};
        end = {ex, ey, ez};
        lastHitTest = hitTest;
        // Reports the far end as the hit, which lets a test recognise the point when it comes back
        // through the camera.
        if (point != nullptr)
            *point = end;
        return answer;
    }
    int queries = 0;
    Vector start;
    Vector end;
    SceneHitTest* lastHitTest = nullptr;
    int answer = SceneHitTest::kGobHit;
};

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, PickingRunsTheScenesSegmentTestAlongTheLineOfSight)
{
    SegmentScene scene;
    Camera camera("pick_eye");
    SceneHitTest hitTest;
    EXPECT_EQ(camera.PickAt(1.0f, 1.0f, &hitTest), 0) << "no scene, no answer";

    camera.SetScene(&scene);
    camera.SetPosition(1.0f, 2.0f, 3.0f);
    camera.SetOrientation(Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.3f));
    camera.SetViewport(0, 0, 64, 32);
    camera.SetNearFar(0.5f, 50.0f);
    Vector hit;
    EXPECT_EQ(camera.PickAt(40.0f, 10.0f, &hitTest, &hit), SceneHitTest::kGobHit);
    const Vector direction = camera.ScreenToWorldDirection(40.0f, 10.0f);
    // The near and far distances are laid off along the pixel's own direction, not along the view
    // axis.
    ExpectNear(scene.start, camera.GetPosition() + direction * 0.5f);
    ExpectNear(scene.end, camera.GetPosition() + direction * 50.0f);
    EXPECT_EQ(scene.lastHitTest, &hitTest);
    ExpectNear(hit, scene.end);

    // Orthographic: straight down -z from the pixel's place in the view,
    // and nothing outside the viewport.
    camera.SetFieldOfView(0.0f);
    camera.Render();
    const float scale = camera.GetOrthographicScale();
    ASSERT_FLOAT_EQ(scale, 0.32f);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    camera.GetNearFar(nearDistance, farDistance);
    EXPECT_EQ(camera.PickAt(10.0f, 5.0f, nullptr), SceneHitTest::kGobHit);
    // The pixel counts from its centre, so 10 becomes 10.5: 10.5 / 32 * 0.32 + 1 = 1.105, and
    // likewise 5.5 / 32 * 0.32 + 2 = 2.055. The roll of 0.3 set above plays no part.
    ExpectNear(scene.start, {10.5f / 32.0f * scale + 1.0f, 5.5f / 32.0f * scale + 2.0f, 3.0f - nearDistance});
    ExpectNear(scene.end, {scene.start.x, scene.start.y, 3.0f - nearDistance - farDistance}, 1e-2f);
    const int queries = scene.queries;
    const float notANumber = std::nanf("");
    // 64 and 32 are the viewport's width and height, so the far edges already count as outside.
    // Not-a-number needs its own case because every ordered comparison with it is false, and a
    // plain "below zero or past the edge" test would let it through.
    for (const auto& [px, py] : {std::pair{64.0f, 5.0f}, std::pair{-0.5f, 5.0f}, std::pair{3.0f, 32.0f},
                                 std::pair{notANumber, 5.0f}})
        EXPECT_EQ(camera.PickAt(px, py, nullptr), 0) << px << ", " << py;
    // An unchanged count proves that the rejected pixels never reached the scene, rather than
    // being asked and missing.
    EXPECT_EQ(scene.queries, queries);
    camera.SetFieldOfView(45.0f);
    EXPECT_EQ(camera.PickAt(notANumber, 5.0f, nullptr), 0) << "no segment from a pixel that is no number";
    EXPECT_EQ(scene.queries, queries);
    camera.SetScene(nullptr);
}

TEST_F(CameraTest, SegmentsAreClippedWhereTheyEnterTheFrustum)
{
    SetUpScene();
    m_camera->SetFieldOfView(90.0f);
    m_camera->SetViewport(0, 0, 64, 64);
    m_camera->Render();
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    m_camera->GetNearFar(nearDistance, farDistance);

    struct Case {
        const char* what;
        Vector from, to;
        int found;
        Vector point;
        // Depth along the view axis, not distance from the eye or along the segment. The first
        // case runs as x = -10 + 20t, z = -5 - 5t and meets the left side, x = z, at t = 0.2,
        // giving (-6, 0, -6) at depth 6. With no crossing it is the far distance.
        float distance;
    };
    // At depth d a 90-degree view is d wide either way of its axis.
    const Case cases[] = {
        {"through both sides, left nearer", {-10, 0, -5}, {10, 0, -10}, 1, {-6, 0, -6}, 6.0f},
        {"only through the top", {0, -1, -3}, {0, 10, -3}, 1, {0, 3, -3}, 3.0f},
        {"behind the camera", {-10, 0, 5}, {10, 0, 5}, 0, {}, farDistance},
        {"along the view axis", {0, 0, -1}, {0, 0, -9}, 0, {}, farDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector point{7, 7, 7};
        // Starts at a value no case expects, so a call that failed to write it would be caught.
        int found = -1;
        EXPECT_NEAR(m_camera->ClipSegmentToFrustum(c.from, c.to, point, found), c.distance, 1e-3f);
        EXPECT_EQ(found, c.found);
        if (c.found != 0)
            ExpectNear(point, c.point, 1e-3f);
    }
}

TEST_F(CameraTest, TheViewReachesAPlaneAlongItsDeepestCornerRay)
{
    SetUpScene();
    m_camera->SetFieldOfView(60.0f);
    m_camera->SetViewport(0, 0, 64, 32);
    m_camera->SetPosition(2.0f, -1.0f, 10.0f);
    // Looking down -z, tilted about x, rolled a little about y (so that no
    // two corners reach equally deep) and turned about z.
    const Quaternion orientation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.2f) *
                                   Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.5f) *
                                   Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.15f);
    m_camera->SetOrientation(orientation);
    m_camera->Render();

    // The ground as the frustum's planes face: its outside is below.
    const CameraPlane ground{{0.0f, 0.0f, -1.0f}, 0.0f};
    const float t = std::tan(30.0f * kDegreesToRadians);
    // The viewport is twice as wide as it is high, so a corner ray at depth 1 reaches 2t sideways
    // for t upwards.
    const float x = 2.0f * t;
    Vector deepest;
    // Lower than any dot product of two unit vectors, so the first corner is always taken.
    float deepestRise = -2.0f;
    for (const Vector corner : {Vector{-x, t, -1}, Vector{x, t, -1}, Vector{-x, -t, -1}, Vector{x, -t, -1}}) {
        const Vector direction = RotateVector(orientation, corner).Normalized();
        const float rise = DotProduct(ground.normal, direction);
        if (rise > deepestRise) {
            deepestRise = rise;
            deepest = direction;
        }
    }
    const Vector position = m_camera->GetPosition();
    // Solves position.z + s * deepest.z = 0 for the length s along the ray, which relies on the
    // ray heading downwards.
    const Vector expected = position + deepest * (position.z / -deepest.z);
    Vector point;
    EXPECT_EQ(m_camera->ProjectToPlane(ground, point), 1);
    ExpectNear(point, expected, 1e-3f);
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);

    // A plane behind the camera is never reached: the ray's far end.
    const CameraPlane behind{{0.0f, 0.0f, 1.0f}, -20.0f};
    EXPECT_EQ(m_camera->ProjectToPlane(behind, point), 0);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    m_camera->GetNearFar(nearDistance, farDistance);
    const Vector forward = RotateVector(orientation, {0.0f, 0.0f, -1.0f});
    // The far end is measured along the view axis, so it lies on the far plane even though the
    // corner ray to it is longer. The tolerance grows with the far distance, as float error does.
    EXPECT_NEAR(DotProduct(point - position, forward), farDistance, farDistance * 1e-4f);
}

TEST_F(CameraTest, FollowInstallsACameraFollowBehaviourOnTheCamera)
{
    Camera camera("follow_eye");
    EXPECT_EQ(camera.GetFollowDistance(), 0.0f);
    // Held by pointer so that the test can destroy the target while the camera is still following
    // it.
    auto followed = std::make_unique<Gob>("follow_target");
    followed->SetPosition(4.0f, 5.0f, 6.0f);
    camera.Follow(followed.get());
    CVorBehavior* behavior = camera.GetBehavior();
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->GetTypeId(), 1005);
    CVorBehaviorCameraFollow* follow = behavior->AsCameraFollow();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->GetOwner(), &camera);
    // The smoothed point starts on the target itself, not at the origin.
    ExpectNear(follow->smoothedPoint, {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(camera.GetFollowDistance(), 8.0f);
    EXPECT_EQ(camera.GetFollowPitch(), 45.0f);
    EXPECT_EQ(camera.GetFollowYaw(), 0.0f);

    // A new target replaces the behaviour; a dead one is let go.
    Gob other("follow_other");
    camera.AttachFollowBehavior(&other);
    EXPECT_NE(camera.GetBehavior(), behavior);
    camera.Follow(followed.get());
    // Fetched again because the earlier pointer belongs to a behaviour that has since been
    // replaced.
    follow = camera.GetBehavior()->AsCameraFollow();
    followed.reset();
    // The behaviour must drop its target when that gob dies, or it would be left with a dangling
    // pointer.
    EXPECT_EQ(follow->GetTarget(), nullptr);
    // A null target removes the behaviour altogether, and the follow distance reads 0 again as it
    // did before the first follow.
    camera.AttachFollowBehavior(nullptr);
    EXPECT_EQ(camera.GetBehavior(), nullptr);
    EXPECT_EQ(camera.GetFollowDistance(), 0.0f);
}

} // namespace
