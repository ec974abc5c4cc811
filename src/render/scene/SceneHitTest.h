// A segment query put to a scene: what may be hit, which walk-mesh surfaces
// count and which gobs to pass through, and the answer (where, what, which
// face). The scene shortens the segment at every hit so that the nearest
// one wins.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"

struct SceneTreeNode;
using RoomNode = SceneTreeNode;

struct SceneHitTest {
    // Every walk-mesh surface material but 30.
    static constexpr std::uint32_t kDefaultSurfaceMask = 0xBFFFFFFFu;
    // Results: nothing hit, something in a room hit last, a gob hit last.
    enum Result : std::int32_t { kNoHit = 0, kRoomHit = 1, kGobHit = 2 };

    explicit SceneHitTest(std::int32_t kind = 0, std::uint32_t mask = kDefaultSurfaceMask, std::int32_t flags = 0)
    {
        Reset(kind, mask, flags);
    }
    SceneHitTest(const SceneHitTest&) = delete;
    SceneHitTest& operator=(const SceneHitTest&) = delete;

    // The question anew: options back to their defaults, no gobs ignored.
    void Reset(std::int32_t newKind, std::uint32_t mask, std::int32_t flags)
    {
        kind = newKind;
        surfaceMask = mask;
        callerFlags = flags;
        ignoreGobs.clear();
        excludeClasses = 0;
        skipFaded = 1;
        skipFlaggedGobs = 0;
        gobsOnly = 0;
        includeClass1 = 0;
        ClearResult();
    }

    void ClearResult()
    {
        result = kNoHit;
        hitGob.Clear();
        hitPoint = {};
        meshHitPoint = {};
        surfaceBit = 0;
        faceIndex = -1;
        hitNormal = {};
        resultWords[0] = 0;
        resultWords[1] = 0;
        hitPart = nullptr;
        hitRoom = nullptr;
    }

    // 0: rooms and gobs; any other value: rooms only.
    std::int32_t kind = 0;
    std::uint32_t surfaceMask = kDefaultSurfaceMask;
    std::vector<Gob*> ignoreGobs;
    // Kept for the caller; the scene's tests do not read it.
    std::int32_t callerFlags = 0;
    std::int32_t result = kNoHit;
    Vector hitPoint;
    Vector meshHitPoint;
    std::uint32_t surfaceBit = 0;
    SafePointer<CVorObject> hitGob;
    std::int32_t faceIndex = -1;
    Vector hitNormal;
    std::int32_t resultWords[2] = {0, 0};
    // The part hit last (a Part of the hit gob).
    void* hitPart = nullptr;
    RoomNode* hitRoom = nullptr;
    // When set, a part whose box contains the segment's start is not hit.
    std::int32_t skipInsideStart = 0;
    // callerFlags non-zero: mesh parts are tested by their boxes only;
    // skipFaded: gobs faded to 0.25 or less are passed through;
    // skipFlaggedGobs: gobs marked not to be picked are passed through.
    std::uint8_t excludeClasses = 0;
    std::uint8_t skipFaded = 1;
    std::uint8_t skipFlaggedGobs = 0;
    std::uint8_t gobsOnly = 0;
    std::uint8_t includeClass1 = 0;
};

// The record of the tests given none.
SceneHitTest& GetDefaultSceneHitTest();
// The record of the query the scene is testing its rooms for, which the
// part tests below it read and fill; null outside.
SceneHitTest* GetCurrentSceneHitTest();

// The room test's switches: a room's meshes are tested only while
// TestRoomMeshes is non-zero (0 at start), its walk mesh only while
// TestWalkMeshes is (1 at start). Game code sets them around single queries
// and restores what it found.
std::int32_t& TestRoomMeshes();
std::int32_t& TestWalkMeshes();

// Tests the trigger parts, meshes and walk mesh of one room against the
// segment from start to end: 1 when something was hit, with the nearest
// hit point in out.
int IntersectRoomContents(RoomNode* room, Vector& out, const Vector& start, const Vector& end);

// The margin the client frame sets each frame: mesh box tests widen their
// boxes by it on every side.
const Vector& GetMeshPickMargin();
void SetMeshPickMargin(const Vector& margin);
// The minigames' pick scale: a part segment test pulls its segment toward
// the gob's sphere centre by 1 / scale (1 at start).
float GetPickScale();
void SetPickScale(float scale);
// The name of the part hit last by any segment test ("" before any).
const char* GetLastHitPartName();
