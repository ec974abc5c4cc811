// The server's copy of one room of an area's layout: the layout's room
// (model name and position) and the room's walkmesh, which it owns. The
// area keeps its rooms in layout order, so a room's index is the number the
// walkmesh's edge transitions name; every walkmesh question of the area is
// asked room by room through here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "game/CQVRoom.h"
#include "server/world/CQVRoomSurfaceMesh.h"

class C2DA;

class CQVSRoom : public CQVRoom {
public:
    // How close the perimeter vertices of two rooms must be (squared) to be
    // welded into one.
    static constexpr float kWeldSquaredDistance = 0.01f;

    // The walkmesh's material masks come from the rules' surface-material
    // table, or from the one given.
    CQVSRoom();
    explicit CQVSRoom(const C2DA* surfaceMaterials);
    ~CQVSRoom() override;

    // 0 for a room without a model; otherwise loads the walkmesh named after
    // the model.
    std::int32_t LoadWalkmesh(std::int32_t refuseBinary);
    void PlaceWalkmesh();
    std::int32_t WeldPerimeterVertices(CQVSRoom& other, float squaredDistance);
    std::int32_t LinkPerimeterEdges(CQVSRoom& other, std::int32_t mine, std::int32_t theirs);
    void ComputeFacePlanes();

    // The layout steps the area runs once its rooms are loaded and placed:
    // welds every pair (j < k), links every pair, then computes the planes.
    static void JoinRooms(std::span<CQVSRoom* const> rooms);

    // 1 when the segment is clear (always for a room without a model), 0
    // with the hit point (when asked) otherwise.
    std::int32_t TestLineOfSight(Vector* hitPoint, const Vector& start, const Vector& end) const;
    std::int32_t ProbeWalkCheck(CQVSurfaceHit& query, const Vector& start, const Vector& end) const;
    std::int32_t ProbeAnySurface(CQVSurfaceHit& query, const Vector& start, const Vector& end) const;
    std::int32_t WalkSurface(const Vector& start, const Vector& end, Vector& clipStart, Vector& clipEnd, float& low,
                             float& high, std::int32_t& edge);
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, const float* zLow, const float* zHigh,
                                  const float* radius, CQVMoveContact* contact) const;
    std::int32_t GetEdgeTransition(std::int32_t edgeRecord) const;
    float GetHeightAt(std::int32_t useWalkCheck, float x, float y, float z) const;
    float GetHeightOnFace(std::int32_t face, float x, float y) const;
    // (0, 0, 1) for a negative face or a mesh without normals.
    Vector GetFaceNormal(std::int32_t face) const;

    CQVRoomSurfaceMesh* GetWalkmesh() const { return m_walkmesh.get(); }

private:
    std::unique_ptr<CQVRoomSurfaceMesh> m_walkmesh;
};
