// The walkmesh of one room of an area's layout. Beyond the collision mesh it
// holds a bounding-box tree over its faces, the adjacency of its walkable
// faces, its boundary edges with the rooms they lead into and its perimeter
// loops, and the surface-material masks that say which faces block sight,
// which can be walked on and which block movement checks. It answers the
// walk and sight questions of its room: the face and height under a point,
// probes along a segment, where a line crosses the room's perimeter and how
// a straight walk runs across its walkable faces.
//
// A room read from text owns its arrays: it is placed at the room's
// position, welded and linked to its neighbours and gets its face planes.
// A room read from a binary resource carries all of that and is never
// changed.
#pragma once

#include <cstdint>
#include <vector>

#include "server/world/CQVCollisionMesh.h"
#include "server/world/CResDZN.h"

class C2DA;

// The query record of the probes.
struct CQVSurfaceHit {
    explicit CQVSurfaceHit(std::int32_t mask = 0) : materialMask(mask) {}
    void ClearResult()
    {
        hitFlag = 0;
        hitPoint = Vector();
    }

    // Faces whose material bit is not in it are ignored.
    std::int32_t materialMask;
    // When a bit matches a tree node's split bits, its first child is
    // searched first.
    std::int32_t directionBits = 0;
    std::int32_t hitFlag = 0;
    std::int32_t face = -1;
    Vector hitPoint;
    std::int32_t materialBit = 0;
};

// The four material masks of the "SURFACEMAT" table.
struct CQVSurfaceMaterialMasks {
    std::int32_t lineOfSight = 0;
    std::int32_t walk = 0;
    std::int32_t walkCheck = 0;
    std::int32_t allMaterials = -1;

    // Bit i of a mask is set when row i (0 to 31) has 1 in "LineOfSight",
    // "Walk" or "WalkCheck"; a missing row or cell reads as the table's
    // default. No table sets only the all-materials mask.
    static CQVSurfaceMaterialMasks FromTable(const C2DA* table);
};

class CQVRoomSurfaceMesh : public CQVCollisionMesh {
public:
    static constexpr int kSurfaceMaterialRows = 32;
    // Absent heights and the walk's face limit.
    static constexpr float kNoHeight = -9.0f;
    static constexpr int kMaxWalkFaces = 512;
    static constexpr float kProbeTop = 1000.0f;
    static constexpr float kProbeBottom = -1000.0f;

    // The masks come from the rules' surface-material table.
    CQVRoomSurfaceMesh();
    // The masks come from the given surface-material table (null: no table).
    explicit CQVRoomSurfaceMesh(const C2DA* surfaceMaterials);
    // The "SURFACEMAT" table of the published rules; null without rules.
    static const C2DA* GetRulesSurfaceMaterials();
    ~CQVRoomSurfaceMesh() override;

    std::int32_t GetWalkCheckMask() const override { return m_masks.walkCheck; }
    std::int32_t GetLineOfSightMask() const override { return m_masks.lineOfSight; }
    std::int32_t GetWalkMask() const override { return m_masks.walk; }
    std::int32_t GetAllMaterialsMask() const override { return m_masks.allMaterials; }
    std::int32_t AttachBinaryResource(CResDZN* resource) override;
    // Reads the room text form; always 1. Nothing is read into a mesh that
    // has faces. With an "aabb" node the adjacency and perimeters are built.
    std::int32_t ParseAsciiWalkmesh(const char* text, std::int32_t size) override;
    void MoveTo(const Vector& position) override;

    void BuildAdjacency();
    void BuildPerimeters();
    void GetFaceVertexIndices(std::int32_t face, std::int32_t& a, std::int32_t& b, std::int32_t& c) const;
    // The record's transition; -1 for an index outside the records.
    std::int32_t GetEdgeTransition(std::int32_t edgeRecord) const;
    // Snaps the other room's perimeter vertices within the squared distance
    // of one of this room's onto it; the number of snaps. 0 when either mesh
    // is resource-backed (neither may then change).
    std::int32_t WeldPerimeterVertices(CQVRoomSurfaceMesh& other, float squaredDistance);
    // Marks the boundary edges the two rooms share (running opposite ways
    // within 0.1) as transitions to each other; the number of links. 0 when
    // either mesh is resource-backed.
    std::int32_t LinkPerimeterEdges(CQVRoomSurfaceMesh& other, std::int32_t mine, std::int32_t theirs);

    // ---- Queries (points in the mesh's own coordinates unless said) ----

    std::int32_t TestLineOfSight(CQVSurfaceHit& query, const Vector& start, const Vector& end) const;
    std::int32_t ProbeWalkCheck(CQVSurfaceHit& query, const Vector& start, const Vector& end) const;
    std::int32_t ProbeAnySurface(CQVSurfaceHit& query, const Vector& start, const Vector& end) const;
    // The highest upward face under the point (area coordinates), or -1.
    std::int32_t FindFaceUnderPoint(const Vector& point, std::int32_t useWalkCheck, const Vector& direction) const;
    std::int32_t GetMaterialAt(float x, float y, float z) const;
    std::int32_t GetWalkCheckMaterialAt(float x, float y, float z) const;
    // The ground height under the point; kNoHeight without a face there.
    float GetHeightAt(std::int32_t useWalkCheck, float x, float y, float z) const;
    float GetHeightOnFace(std::int32_t face, float x, float y) const;
    // The crossings of the line from start through end with the perimeter
    // at or beyond start; their number. The edge is that of the nearest.
    std::int32_t CollectPerimeterCrossings(const Vector& start, const Vector& end, std::int32_t& edge);
    // The part of the segment inside the room: 1 with its ends, or 0.
    std::int32_t ClipSegmentToPerimeter(const Vector& start, const Vector& end, Vector& clipStart, Vector& clipEnd,
                                        std::int32_t& edge);
    // Walks the segment across the walkable faces: 1 when it reaches the end
    // or leaves the room, with the lowest and highest ground on the way.
    std::int32_t WalkSurface(const Vector& start, const Vector& end, Vector& clipStart, Vector& clipEnd, float& low,
                             float& high, std::int32_t& edge);

    std::int32_t GetNodeCount() const { return m_nodeCount; }
    std::int32_t GetRootNode() const { return m_rootNode; }
    const CQVAabbNode* GetNodes() const { return m_nodes; }
    const std::int32_t* GetAdjacency() const { return m_adjacency; }
    std::int32_t GetEdgeCount() const { return m_edgeCount; }
    const CQVPerimeterEdge* GetEdges() const { return m_edges; }
    std::int32_t GetPerimeterCount() const { return m_perimeterCount; }
    const std::int32_t* GetPerimeters() const { return m_perimeters; }
    const std::vector<Vector>& GetCrossingPoints() const { return m_crossingPoints; }
    const std::vector<std::int32_t>& GetCrossingEdges() const { return m_crossingEdges; }

protected:
    void BuildBinaryImage(std::vector<std::uint8_t>& bytes) const override;
    bool ValidateBinaryResource(const CResDZN& resource, CExoText& reason) const override;
    void ClearMesh() override;

private:
    // The start vertex of an edge (face * 3 + corner).
    std::int32_t EdgeStartVertex(std::int32_t edge) const;
    std::int32_t EdgeEndVertex(std::int32_t edge) const;
    // The vertex in area coordinates; a placed room's vertices already are.
    Vector WorldVertex(std::int32_t vertex) const
    {
        return HasWorldCoordinates() ? m_vertices[vertex] : LocalToWorld(m_vertices[vertex]);
    }
    // The edge records of loop i run from LoopStart(i) to LoopEnd(i).
    std::int32_t LoopStart(std::int32_t loop) const;
    std::int32_t LoopEnd(std::int32_t loop) const;
    // The start vertex of the record that follows the record in its loop.
    std::int32_t NextRecordInLoop(std::int32_t record, std::int32_t loop) const;
    std::int32_t PreviousRecordInLoop(std::int32_t record, std::int32_t loop) const;
    void OffsetTreeBoxes(const Vector& offset);
    // Searches the tree for the face nearest to start along the segment;
    // the number of faces hit (each hit moves end to the hit).
    std::int32_t IntersectTree(const Vector& start, Vector& end, CQVSurfaceHit& query) const;
    std::int32_t Probe(CQVSurfaceHit& query, const Vector& start, const Vector& end, std::int32_t mask,
                       bool retry) const;
    std::int32_t MaterialUnder(float x, float y, float z, std::int32_t mask) const;
    void InsertCrossing(const Vector& point, std::int32_t edge, const Vector& direction);
    bool FaceHeightAt(std::int32_t face, const Vector& point, float& height) const;

    std::int32_t* m_adjacency = nullptr;
    CQVPerimeterEdge* m_edges = nullptr;
    std::int32_t m_edgeCount = 0;
    std::int32_t* m_perimeters = nullptr;
    std::int32_t m_perimeterCount = 0;
    CQVAabbNode* m_nodes = nullptr;
    std::int32_t m_nodeCount = 0;
    std::int32_t m_rootNode = -1;
    std::vector<Vector> m_crossingPoints;
    std::vector<std::int32_t> m_crossingEdges;
    // Scratch of the perimeter crossings: one loop's record vertices and
    // their sides of the line.
    std::vector<const Vector*> m_loopPoints;
    std::vector<float> m_loopSides;
    CQVSurfaceMaterialMasks m_masks;

    std::vector<std::int32_t> m_ownedAdjacency;
    std::vector<CQVPerimeterEdge> m_ownedEdges;
    std::vector<std::int32_t> m_ownedPerimeters;
    std::vector<CQVAabbNode> m_ownedNodes;
};
