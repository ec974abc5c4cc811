// Segment queries put to a scene: the contents of its rooms (trigger parts,
// meshes, walk meshes) and then its gobs, every hit shortening the segment
// so that the nearest hit wins.
#include <algorithm>

#include "exobase/GeometricQueries.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/PartTrigger.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// The room tests take their query from this plain global, not from a parameter, so two scene
// queries must not overlap.
SceneHitTest* g_currentHitTest = nullptr;
std::int32_t g_testRoomMeshes = 0;
std::int32_t g_testWalkMeshes = 1;

// Classification bits of the gob test.
constexpr std::uint16_t kClassIncludedOnRequest = 0x01;
constexpr std::uint16_t kClassStencilMarked = 0x02;
constexpr std::uint16_t kClassNeverHit = 0x80;
constexpr std::uint16_t kClassExcludable = 0x04 | 0x10;
constexpr std::uint16_t kClassExcludableUnless = 0x20;
constexpr std::uint16_t kClassKeepsExcludable = 0x400;

// Sets the current hit test for a scope.
class CurrentHitTestScope {
public:
    explicit CurrentHitTestScope(SceneHitTest& test) { g_currentHitTest = &test; }
    // Resets to null and does not restore an earlier test, so these scopes must not be nested.
    ~CurrentHitTestScope() { g_currentHitTest = nullptr; }
    CurrentHitTestScope(const CurrentHitTestScope&) = delete;
    CurrentHitTestScope& operator=(const CurrentHitTestScope&) = delete;
};

// A part's own test from start to end; on a hit end is the hit point.
bool PartHits(Part* part, SceneHitTest& test, const Vector& start, Vector& end)
{
    // `end` goes in as the segment's far end and is also where the hit point is written, so the
    // caller's segment is already shortened when this returns true.
    return part->IntersectSegment(end, test, start, 1.0f) != nullptr;
}

bool GobIsSkipped(const Gob& gob, const SceneHitTest& test)
{
    // Gobs are matched by address, before the model is looked at, so the ignore list also works
    // for a gob without a model.
    if (std::find(test.ignoreGobs.begin(), test.ignoreGobs.end(), &gob) != test.ignoreGobs.end())
        return true;
    const Model* model = gob.GetModel();
    if (model == nullptr)
        return false;
    const std::uint16_t classification = model->classification;
    if ((classification & kClassIncludedOnRequest) != 0 && test.includeClass1 == 0)
        return true;
    if ((classification & (kClassStencilMarked | kClassNeverHit)) != 0 || gob.GetNoCollision() != 0)
        return true;
    // With excludeClasses set, 0x04 or 0x10 alone is enough to skip. 0x20 skips only without
    // 0x400: 0x20 is skipped, 0x420 is kept, and 0x424 is skipped again because of its 0x04.
    return test.excludeClasses != 0 &&
           ((classification & kClassExcludable) != 0 ||
            ((classification & kClassExcludableUnless) != 0 && (classification & kClassKeepsExcludable) == 0));
}

} // namespace

SceneHitTest* GetCurrentSceneHitTest()
{
    return g_currentHitTest;
}

std::int32_t& TestRoomMeshes()
{
    return g_testRoomMeshes;
}

std::int32_t& TestWalkMeshes()
{
    return g_testWalkMeshes;
}

// Returns 0 unless a current hit test is set, so a direct caller needs a CurrentHitTestScope
// around the call.
int IntersectRoomContents(RoomNode* room, Vector& out, const Vector& start, const Vector& end)
{
    RoomContents* contents = room != nullptr ? room->contents : nullptr;
    SceneHitTest* test = g_currentHitTest;
    if (contents == nullptr || test == nullptr)
        return 0;
    // Work on a copy: the scene passes the same vector as `out` and `end`, and `out` must stay
    // untouched when nothing is hit.
    Vector work = end;
    bool hit = false;
    for (Part* part : contents->triggers) {
        const PartTrigger* trigger = part->AsTrigger();
        // The cheap box test uses the shortened segment, so parts wholly beyond the nearest hit so
        // far never reach their own test.
        if (trigger != nullptr &&
            SegmentIntersectsBox(start, work, trigger->boundsMin, trigger->boundsMax) != kBoxMissed &&
            PartHits(part, *test, start, work))
            hit = true;
    }
    if (g_testRoomMeshes != 0) {
        for (Part* part : contents->meshes) {
            const PartTriMesh* mesh = part->AsTriMesh();
            if (mesh != nullptr &&
                SegmentIntersectsBox(start, work, mesh->worldBoxMin, mesh->worldBoxMax) != kBoxMissed &&
                PartHits(part, *test, start, work))
                hit = true;
        }
    }
    if (g_testWalkMeshes != 0 && contents->walkMesh != nullptr && PartHits(contents->walkMesh, *test, start, work))
        hit = true;
    if (hit)
        out = work;
    return hit ? 1 : 0;
}

// Rooms and gobs share one shrinking segment. On a segment of length 10, a room hit at 6 leaves 0
// to 6 for the gobs: a gob at 4 then replaces the room as the answer, while one at 8 is out of
// reach.
int Scene::IntersectSegment(Vector* point, SceneHitTest* hitTest, float startX, float startY, float startZ,
                            float endX, float endY, float endZ)
{
    SceneHitTest& test = hitTest != nullptr ? *hitTest : GetDefaultSceneHitTest();
    // Only the answer is cleared; filters and ignored gobs stay as the caller set them, also in
    // the shared default record.
    test.ClearResult();
    const Vector start{startX, startY, startZ};
    Vector work{endX, endY, endZ};
    // Part tests clear the record when they hit, so the answer is kept here.
    std::int32_t result = SceneHitTest::kNoHit;
    RoomNode* hitRoom = nullptr;
    if (test.gobsOnly == 0) {
        // The scope ends with the room loop, so GetCurrentSceneHitTest is null during the gob
        // tests, which get the record as an argument.
        const CurrentHitTestScope current(test);
        for (RoomNode* room : m_rooms) {
            if (SegmentIntersectsBox(start, work, room->boxMin, room->boxMax) != kBoxMissed &&
                IntersectRoomContents(room, work, start, work) != 0) {
                result = SceneHitTest::kRoomHit;
                hitRoom = room;
            }
        }
    }
    test.result = result;
    test.hitRoom = hitRoom;
    if (result != SceneHitTest::kNoHit)
        test.hitPoint = work;

    Gob* hitGob = nullptr;
    // With gobsOnly set and a non-zero kind, neither loop runs and the result is kNoHit.
    if (test.kind == 0) {
        for (Gob* gob : m_gobs) {
            Vector gobPoint;
            // The hit goes to a separate point, so `work` changes only once the gob reports a hit.
            if (!GobIsSkipped(*gob, test) && gob->IntersectSegment(&gobPoint, &test, start, work) != nullptr) {
                work = gobPoint;
                hitGob = gob;
            }
        }
        if (hitGob != nullptr) {
            test.result = SceneHitTest::kGobHit;
            test.hitPoint = work;
        }
    }
    test.hitGob.Set(hitGob);
    // On a miss the caller's point keeps its old value, so the return value must be checked first.
    if (test.result != SceneHitTest::kNoHit && point != nullptr)
        *point = work;
    return test.result;
}
