// The questions movement, path checks and line of sight ask of a room's
// walkmesh: probes down the bounding-box tree, the face and height under a
// point, perimeter crossings and straight walks across the walkable faces.
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "server/world/CQVRoomSurfaceMesh.h"

namespace {

// The small step a probe that found nothing retries after.
constexpr float kRetryStep = 0.001f;

// Which sides of the box a point lies beyond, one bit per side, as the
// box test counts them. A segment both of whose ends lie beyond one side
// misses the box: the tree walk rejects most nodes by this alone.
int Outcode(const Vector& p, const Vector& low, const Vector& high)
{
    // Only strict comparisons set a bit, so a point on a box face counts as inside. With low
    // (0,0,0) and high (10,10,10), the point (12,5,-1) gives 2 + 16 = 18.
    int code = 0;
    code |= p.x < low.x ? 1 : (p.x > high.x ? 2 : 0);
    code |= p.y < low.y ? 4 : (p.y > high.y ? 8 : 0);
    code |= p.z < low.z ? 16 : (p.z > high.z ? 32 : 0);
    return code;
}

} // namespace

// ---------------------------------------------------------------------------
// Probes

std::int32_t CQVRoomSurfaceMesh::IntersectTree(const Vector& start, Vector& end, CQVSurfaceHit& query) const
{
    if (m_nodes == nullptr || m_rootNode < 0 || m_rootNode >= m_nodeCount) {
        return 0;
    }
    // Depth first, the second child before the first unless the query's
    // direction bits favour the first; a walk visits at most as many nodes
    // as the tree has, whatever the file's children say.
    std::int32_t pendingStore[64];
    // Takes nodes only while the fixed store is full. Since pop empties it first, the two together
    // still behave as one last-in, first-out stack.
    std::vector<std::int32_t> overflow;
    std::int32_t pendingCount = 0;
    const auto push = [&](std::int32_t node) {
        if (node < 0) {
            return;
        }
        if (pendingCount < 64) {
            pendingStore[pendingCount++] = node;
        } else {
            overflow.push_back(node);
        }
    };
    const auto pop = [&]() {
        if (!overflow.empty()) {
            const std::int32_t node = overflow.back();
            overflow.pop_back();
            return node;
        }
        // Must not run with both stores empty; the walk's loop condition guarantees that.
        return pendingStore[--pendingCount];
    };
    push(m_rootNode);
    std::int32_t hits = 0;
    std::int32_t visits = 0;
    // A vertical segment meets a box exactly when its ends lie beyond no
    // common side: the outcodes settle it without the general test.
    const bool vertical = start.x == end.x && start.y == end.y;
    while ((pendingCount > 0 || !overflow.empty()) && visits++ < m_nodeCount) {
        const CQVAabbNode& node = m_nodes[pop()];
        if ((Outcode(start, node.minimum, node.maximum) & Outcode(end, node.minimum, node.maximum)) != 0 ||
            (!vertical && SegmentIntersectsBox(start, end, node.minimum, node.maximum) == kBoxMissed)) {
            continue;
        }
        if (node.face < 0) {
            const bool firstFirst = (query.directionBits & node.splitBits) != 0;
            // The child pushed last is popped first, so the favoured child goes on second.
            push(firstFirst ? node.secondChild : node.firstChild);
            push(firstFirst ? node.firstChild : node.secondChild);
            continue;
        }
        // Maps the face's material to one mask bit: material 3 gives 8. The unsigned shift keeps
        // bit 31 well defined.
        const std::int32_t bit = static_cast<std::int32_t>(1u << (static_cast<std::uint32_t>(m_materials[node.face]) % 32));
        if ((query.materialMask & bit) == 0) {
            continue;
        }
        const CQVMeshFace& face = m_faces[node.face];
        // Corners are read straight from the mesh, so the segment must be in the mesh's own
        // coordinates; the point probes below convert with WorldToLocal first.
        const Vector triangle[3] = {m_vertices[face.vertices[0]], m_vertices[face.vertices[1]],
                                    m_vertices[face.vertices[2]]};
        Vector point;
        Vector normal;
        if (SegmentIntersectsPolygon(triangle, start, end, &point, &normal)) {
            // Pulling the end back to the hit shortens the segment for the nodes still waiting.
            // Later hits can then only be as near or nearer, so the last one stored is the
            // nearest, whatever order the tree is walked in.
            end = point;
            query.face = node.face;
            query.materialBit = bit;
            ++hits;
        }
    }
    return hits;
}

std::int32_t CQVRoomSurfaceMesh::Probe(CQVSurfaceHit& query, const Vector& start, const Vector& end,
                                       std::int32_t mask, bool retry) const
{
    query.materialMask = mask;
    if (m_nodes == nullptr) {
        return 0;
    }
    // A working copy, because the tree walk moves the end it is given.
    Vector probeEnd = end;
    std::int32_t hits = IntersectTree(start, probeEnd, query);
    // The test is on the query's face, not on this probe's hits, so a query that comes in already
    // holding a face gets no second try.
    if (retry && query.face == -1) {
        // The step is diagonal, about 0.0007 in x and in y. A probe that slips between two
        // triangles on their shared edge gets another chance just beside it.
        const Vector step = Vector{1.0f, 1.0f, 0.0f}.Normalized() * kRetryStep;
        probeEnd = end + step;
        hits = IntersectTree(start + step, probeEnd, query);
    }
    if (hits > 0) {
        query.hitFlag = 1;
        query.hitPoint = probeEnd;
        return 1;
    }
    // Without a new hit the flag goes back as it came in, so a hit the query already carried still
    // counts.
    return query.hitFlag;
}

std::int32_t CQVRoomSurfaceMesh::TestLineOfSight(CQVSurfaceHit& query, const Vector& start, const Vector& end) const
{
    return Probe(query, start, end, m_masks.lineOfSight, false);
}

std::int32_t CQVRoomSurfaceMesh::ProbeWalkCheck(CQVSurfaceHit& query, const Vector& start, const Vector& end) const
{
    return Probe(query, start, end, m_masks.walkCheck, true);
}

std::int32_t CQVRoomSurfaceMesh::ProbeAnySurface(CQVSurfaceHit& query, const Vector& start, const Vector& end) const
{
    return Probe(query, start, end, m_masks.allMaterials, true);
}

std::int32_t CQVRoomSurfaceMesh::FindFaceUnderPoint(const Vector& point, std::int32_t useWalkCheck,
                                                    const Vector& direction) const
{
    // Only x and y of the converted point are used. The probe runs the full span between the two
    // fixed heights, so where floors lie above one another the face nearest the starting end wins,
    // not the one nearest the point.
    const Vector own = WorldToLocal(point);
    Vector top{own.x, own.y, kProbeTop};
    Vector bottom{own.x, own.y, kProbeBottom};
    CQVSurfaceHit query;
    const auto probe = [&] {
        useWalkCheck != 0 ? ProbeWalkCheck(query, top, bottom) : ProbeAnySurface(query, top, bottom);
    };
    probe();
    if (query.face == -1) {
        // A second nudge, along the caller's direction, after Probe's own diagonal retry has
        // failed. As this probe may retry diagonally too, up to four tree walks are made before -1
        // is returned.
        const Vector step = direction.Normalized() * kRetryStep;
        top += step;
        bottom += step;
        probe();
    }
    return query.face;
}

std::int32_t CQVRoomSurfaceMesh::MaterialUnder(float x, float y, float z, std::int32_t mask) const
{
    const Vector own = WorldToLocal({x, y, z});
    CQVSurfaceHit query;
    Probe(query, {own.x, own.y, kProbeTop}, {own.x, own.y, kProbeBottom}, mask, true);
    // No face under the point also gives 0, so a caller can't tell that from a face whose material
    // is 0.
    return query.face >= 0 ? m_materials[query.face] : 0;
}

std::int32_t CQVRoomSurfaceMesh::GetMaterialAt(float x, float y, float z) const
{
    return MaterialUnder(x, y, z, m_masks.allMaterials);
}

std::int32_t CQVRoomSurfaceMesh::GetWalkCheckMaterialAt(float x, float y, float z) const
{
    return MaterialUnder(x, y, z, m_masks.walkCheck);
}

float CQVRoomSurfaceMesh::GetHeightAt(std::int32_t useWalkCheck, float x, float y, float z) const
{
    const std::int32_t face = FindFaceUnderPoint({x, y, z}, useWalkCheck, {1.0f, 1.0f, 0.0f});
    return face < 0 ? kNoHeight : GetHeightOnFace(face, x, y);
}

float CQVRoomSurfaceMesh::GetHeightOnFace(std::int32_t face, float x, float y) const
{
    if (face < 0 || face >= m_faceCount || m_normals == nullptr) {
        return kNoHeight;
    }
    // Uses the face's whole plane and makes no check that x and y lie within the triangle;
    // FaceHeightAt does check.
    return PlaneHeightAt(m_normals[face], {x, y, 0.0f}, m_distances[face]);
}

bool CQVRoomSurfaceMesh::FaceHeightAt(std::int32_t face, const Vector& point, float& height) const
{
    const CQVMeshFace& f = m_faces[face];
    const Vector triangle[3] = {WorldVertex(f.vertices[0]), WorldVertex(f.vertices[1]), WorldVertex(f.vertices[2])};
    Vector hit;
    Vector normal;
    // On a miss the caller's height is left untouched. WalkSurface relies on this when it presets
    // a fallback.
    if (!SegmentIntersectsPolygon(triangle, {point.x, point.y, kProbeTop}, {point.x, point.y, kProbeBottom}, &hit,
                                  &normal)) {
        return false;
    }
    height = hit.z;
    return true;
}

// ---------------------------------------------------------------------------
// Perimeter crossings

void CQVRoomSurfaceMesh::InsertCrossing(const Vector& point, std::int32_t edge, const Vector& direction)
{
    // Keeps the crossings sorted by distance along the direction, with each edge at the same index
    // as its point. Equal distances go after those already there: a new 5 put into 2, 5, 8 lands
    // at index 2.
    const float along = DotProduct(direction, point);
    std::size_t at = 0;
    while (at < m_crossingPoints.size() && DotProduct(direction, m_crossingPoints[at]) <= along) {
        ++at;
    }
    m_crossingPoints.insert(m_crossingPoints.begin() + static_cast<std::ptrdiff_t>(at), point);
    m_crossingEdges.insert(m_crossingEdges.begin() + static_cast<std::ptrdiff_t>(at), edge);
}

std::int32_t CQVRoomSurfaceMesh::CollectPerimeterCrossings(const Vector& start, const Vector& end,
                                                           std::int32_t& edge)
{
    m_crossingPoints.clear();
    m_crossingEdges.clear();
    // The line is flat and treated as a ray: it starts at start but isn't cut off at end. The
    // count's parity can therefore tell whether start is inside the perimeter, and callers compare
    // distances themselves.
    Vector u = end - start;
    u.z = 0.0f;
    u = u.Normalized();
    // With u of unit length, side(p) - g is the signed distance of p from the line, and along(p) -
    // d0 is how far ahead of start it lies.
    const auto side = [&u](const Vector& p) { return u.x * p.y - u.y * p.x; };
    const auto along = [&u](const Vector& p) { return u.x * p.x + u.y * p.y; };
    const float g = side(start);
    const float d0 = along(start);
    if (m_perimeterCount <= 0 || m_edges == nullptr) {
        return 0;
    }
    // R follows runs of the boundary along the line, so that a boundary that
    // crosses the line at a vertex counts once and one that touches it twice.
    // Each record's start vertex and its side of the line are looked up once
    // per loop: every record reads its own, its successor's and its
    // predecessor's.
    float run = g;
    for (std::int32_t loop = 0; loop < m_perimeterCount; ++loop) {
        const std::int32_t first = LoopStart(loop);
        const std::int32_t count = LoopEnd(loop) - first;
        if (count <= 0) {
            continue;
        }
        m_loopPoints.resize(static_cast<std::size_t>(count));
        m_loopSides.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const Vector* const point = &m_vertices[EdgeStartVertex(m_edges[first + i].edge)];
            m_loopPoints[static_cast<std::size_t>(i)] = point;
            m_loopSides[static_cast<std::size_t>(i)] = side(*point);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t record = first + i;
            const std::size_t here = static_cast<std::size_t>(i);
            const std::size_t next = static_cast<std::size_t>(i + 1 < count ? i + 1 : 0);
            const std::size_t previous = static_cast<std::size_t>(i > 0 ? i - 1 : count - 1);
            const Vector& a = *m_loopPoints[here];
            const Vector& b = *m_loopPoints[next];
            const float sa = m_loopSides[here];
            const float sb = m_loopSides[next];
            const float sv = m_loopSides[previous];
            // The edge's ends lie strictly on opposite sides, so the divisor below can't be zero.
            // With g = 0, sa = -1 and sb = 3, t is 0.75 and the crossing is three quarters a, one
            // quarter b. Crossings behind start are dropped.
            if ((sa < g && g < sb) || (sb < g && g < sa)) {
                const float t = (g - sb) / (sa - sb);
                const Vector crossing = a * t + b * (1.0f - t);
                if (along(crossing) >= d0) {
                    InsertCrossing(crossing, record, u);
                }
                continue;
            }
            // From here on only vertices exactly on the line matter. One whose two neighbours also
            // lie on the line is the middle of a run and adds nothing.
            if (sa != g || along(a) < d0 || (sb == g && sv == g)) {
                continue;
            }
            bool insert = false;
            // Take a run along the line entered from below: its first vertex sets run below g and
            // is inserted. At its last vertex, leaving upward differs from run, so nothing is
            // added and the boundary counts as crossed once; leaving downward matches, and the
            // touch counts twice.
            if (run != g) {
                insert = (run > g) == (sb > g);
                run = g;
            } else if (sv != g) {
                run = sv;
                insert = true;
            }
            if (insert) {
                InsertCrossing(a, record, u);
                // Both neighbours on one side means the boundary only touches the line here.
                // Inserting the point twice leaves the parity as it was.
                if (along(a) != d0 && ((sv > g && sb > g) || (sv < g && sb < g))) {
                    InsertCrossing(a, record, u);
                }
            }
        }
    }
    // With no crossings the caller's edge keeps its old value.
    if (!m_crossingEdges.empty()) {
        edge = m_crossingEdges.front();
    }
    return static_cast<std::int32_t>(m_crossingPoints.size());
}

std::int32_t CQVRoomSurfaceMesh::ClipSegmentToPerimeter(const Vector& start, const Vector& end, Vector& clipStart,
                                                        Vector& clipEnd, std::int32_t& edge)
{
    // Without a horizontal direction there is no line to follow, so a ray towards +y is used
    // instead. An odd count means the point is inside: in a square the ray leaves once, from below
    // the square it crosses twice.
    if (start.x == end.x && start.y == end.y) {
        const std::int32_t count = CollectPerimeterCrossings(start, {end.x, end.y + 1.0f, end.z}, edge);
        clipStart = start;
        clipEnd = end;
        return count % 2;
    }
    const std::int32_t count = CollectPerimeterCrossings(start, end, edge);
    if (count == 0) {
        clipStart = start;
        clipEnd = end;
        return 0;
    }
    const float reach = DistanceXY(start, end);
    const auto clipEndAt = [&](const Vector& crossing) {
        // The crossing lies beyond end, so the segment stops at end. Only x and y are set;
        // WalkSurface fills in the height when it reaches the end's face.
        if (reach < DistanceXY(start, crossing)) {
            clipEnd.x = end.x;
            clipEnd.y = end.y;
        } else {
            clipEnd = crossing;
        }
    };
    // Odd: start is inside, and the first crossing is where the line leaves.
    if (count % 2 == 1) {
        clipStart = start;
        clipEndAt(m_crossingPoints[0]);
        return 1;
    }
    // Even: start is outside. With a reach of 10, crossings at 4 and 7 keep the part from 4 to 7,
    // crossings at 4 and 15 keep 4 to the end, and a first crossing at 12 keeps nothing.
    if (reach < DistanceXY(start, m_crossingPoints[0])) {
        clipStart = start;
        clipEnd = end;
        return 0;
    }
    clipStart = m_crossingPoints[0];
    clipEndAt(m_crossingPoints[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Straight walks

std::int32_t CQVRoomSurfaceMesh::WalkSurface(const Vector& start, const Vector& end, Vector& clipStart,
                                             Vector& clipEnd, float& low, float& high, std::int32_t& edge)
{
    if (ClipSegmentToPerimeter(start, end, clipStart, clipEnd, edge) == 0) {
        return 0;
    }
    // The walk needs a face under start itself, so a segment that starts outside and enters later
    // passes the clip but normally ends here with 0.
    std::int32_t face = FindFaceUnderPoint(start, 1, end - start);
    if (face < 0) {
        return 0;
    }
    Vector current = start;
    if (float height = 0.0f; FaceHeightAt(face, start, height)) {
        current.z = height;
        clipStart.z = height;
    }
    // Tracks the lowest and highest surface height met; the first call sets both.
    const auto record = [&](float height, bool first) {
        if (first) {
            low = height;
            high = height;
        } else if (height >= high) {
            high = height;
        } else if (height <= low) {
            low = height;
        }
    };
    for (int step = 0; step < kMaxWalkFaces; ++step) {
        const CQVMeshFace& f = m_faces[face];
        Vector corners[3];
        std::int32_t neighbours[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] = WorldVertex(f.vertices[k]);
            const bool linked = m_adjacency != nullptr && face < m_walkableFaceCount && m_adjacency[face * 3 + k] >= 0;
            // An adjacency entry numbers an edge as face * 3 + side, so dividing by 3 gives the
            // neighbour: 17 is side 2 of face 5. An edge with no entry gets -1.
            neighbours[k] = linked ? m_adjacency[face * 3 + k] / 3 : -1;
        }
        record(current.z, step == 0);
        bool outside[3];
        int outsideCount = 0;
        for (int k = 0; k < 3; ++k) {
            const Vector& p = corners[k];
            const Vector& q = corners[(k + 1) % 3];
            // An end exactly on an edge gives zero and counts as inside, so the walk stops in this
            // face instead of stepping across.
            outside[k] = CrossXY(q - p, end - p) < 0.0f;
            outsideCount += outside[k] ? 1 : 0;
        }
        if (outsideCount == 0) {
            // The end's own height stands in if the face probe misses, as it may right on an edge.
            float height = end.z;
            FaceHeightAt(face, end, height);
            clipEnd.z = height;
            record(height, false);
            return 1;
        }
        // With two edges outside, the last edge is tried first.
        int crossed = -1;
        Vector crossing;
        for (int k = 2; k >= 0 && crossed < 0; --k) {
            if (outside[k] && SegmentsIntersect2D(current, end, corners[k], corners[(k + 1) % 3], crossing)) {
                crossed = k;
            }
        }
        if (crossed < 0) {
            return 0;
        }
        // The next face is walked from the crossing point, whose height is recorded at the top of
        // the next turn.
        current = crossing;
        face = neighbours[crossed];
        // No neighbour means the walk has reached the edge of the linked faces. That counts as
        // success, with clipEnd as the perimeter clip left it, except on the last permitted step.
        if (face < 0) {
            record(current.z, false);
            return step + 1 < kMaxWalkFaces ? 1 : 0;
        }
    }
    // The face limit ran out before the end was reached, which also stops a walk that circles
    // among the same faces.
    return 0;
}
