/*
 * Loads, checks, writes, places and joins the walkmesh of a room. The array pointers lead either
 * into a binary resource or into the owned vectors, and the methods that place, build, weld or
 * link do nothing on a resource-backed mesh. An edge is numbered face * 3 + corner throughout.
 * BuildAdjacency has to run before BuildPerimeters, which takes the edges left without a neighbour
 * as the boundary and chains them into loops; welding and linking then work on those loops' edge
 * records.
 */
#include "server/world/CQVRoomSurfaceMesh.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/WalkmeshBinary.h"

CQVSurfaceMaterialMasks CQVSurfaceMaterialMasks::FromTable(const C2DA* table)
{
    CQVSurfaceMaterialMasks masks;
    if (table == nullptr) {
        return masks;
    }
    for (int row = 0; row < CQVRoomSurfaceMesh::kSurfaceMaterialRows; ++row) {
        // The shift is done unsigned because row 31 lands on the sign bit; a mask with that bit is
        // negative, so masks are to be tested bit by bit and not by sign.
        const std::int32_t bit = static_cast<std::int32_t>(1u << row);
        std::int32_t value = 0;
        table->GetInt(row, "LineOfSight", value);
        masks.lineOfSight |= value == 1 ? bit : 0;
        // Cleared before each read so that the previous column's 1 cannot carry over if the read
        // leaves the value alone. Only an exact 1 sets the bit; a 2 does not.
        value = 0;
        table->GetInt(row, "Walk", value);
        masks.walk |= value == 1 ? bit : 0;
        value = 0;
        table->GetInt(row, "WalkCheck", value);
        masks.walkCheck |= value == 1 ? bit : 0;
    }
    return masks;
}

const C2DA* CQVRoomSurfaceMesh::GetRulesSurfaceMaterials()
{
    return GetRulesTable(CQVRulesTableSet::SURFACEMAT);
}

CQVRoomSurfaceMesh::CQVRoomSurfaceMesh() : CQVRoomSurfaceMesh(GetRulesSurfaceMaterials()) {}

CQVRoomSurfaceMesh::CQVRoomSurfaceMesh(const C2DA* surfaceMaterials)
    : CQVCollisionMesh(kModelType, CResDZN::kRoomType), m_masks(CQVSurfaceMaterialMasks::FromTable(surfaceMaterials))
{
}

CQVRoomSurfaceMesh::~CQVRoomSurfaceMesh() = default;

void CQVRoomSurfaceMesh::ClearMesh()
{
    CQVCollisionMesh::ClearMesh();
    // The pointers may lead into a resource or into the owned vectors, so they are dropped
    // together with the vectors. The counts have to go to zero as well, because
    // AttachBinaryResource takes edges, nodes and perimeters only while their counts are zero. The
    // material masks stay.
    m_adjacency = nullptr;
    m_edges = nullptr;
    m_edgeCount = 0;
    m_perimeters = nullptr;
    m_perimeterCount = 0;
    m_nodes = nullptr;
    m_nodeCount = 0;
    m_rootNode = -1;
    m_ownedAdjacency.clear();
    m_ownedEdges.clear();
    m_ownedPerimeters.clear();
    m_ownedNodes.clear();
}

// ---------------------------------------------------------------------------
// The binary form

std::int32_t CQVRoomSurfaceMesh::AttachBinaryResource(CResDZN* resource)
{
    // The base has to go first: the adjacency length below comes from m_walkableFaceCount, which
    // this method does not read from the header itself.
    CQVCollisionMesh::AttachBinaryResource(resource);
    const WalkmeshBinary::View view(resource->GetHeader(), resource->GetWalkmeshSize());
    // One entry for each of a walkable face's three edges, so 10 walkable faces have 30 entries.
    // The pointer is a view, not a copy, and the owned vectors are left out of it.
    m_adjacency = view.Array<std::int32_t>(WalkmeshFormat::kAdjacencyOffset,
                                           static_cast<std::int64_t>(m_walkableFaceCount) * 3);
    m_rootNode = view.I32(WalkmeshFormat::kRootNode);
    if (m_edgeCount == 0) {
        m_edgeCount = view.I32(WalkmeshFormat::kEdgeCount);
        m_edges = view.Array<CQVPerimeterEdge>(WalkmeshFormat::kEdgeOffset, m_edgeCount);
    }
    if (m_nodeCount == 0) {
        m_nodeCount = view.I32(WalkmeshFormat::kNodeCount);
        m_nodes = view.Array<CQVAabbNode>(WalkmeshFormat::kNodeOffset, m_nodeCount);
    }
    if (m_perimeterCount == 0) {
        m_perimeterCount = view.I32(WalkmeshFormat::kPerimeterCount);
        m_perimeters = view.Array<std::int32_t>(WalkmeshFormat::kPerimeterOffset, m_perimeterCount);
    }
    return 1;
}

// Checks go from the outside in: the common arrays, the counts, the place of each array, and last
// the numbers inside the arrays. The contents may be read only after CheckArray has accepted their
// array. The first failure ends the check and leaves its text in reason.
bool CQVRoomSurfaceMesh::ValidateBinaryResource(const CResDZN& resource, CExoText& reason) const
{
    const WalkmeshBinary::View view(resource.GetHeader(), resource.GetWalkmeshSize());
    if (!view.CheckCommonArrays(reason)) {
        return false;
    }
    constexpr std::uint32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
    const std::uint32_t faceCount = view.U32(WalkmeshFormat::kFaceCount);
    // Widened before the multiplication, since three times a large 32-bit count would wrap and
    // make the adjacency look shorter than it is.
    const std::uint64_t edgeNumbers = static_cast<std::uint64_t>(view.U32(WalkmeshFormat::kWalkableFaceCount)) * 3;
    const std::uint32_t nodeCount = view.U32(WalkmeshFormat::kNodeCount);
    const std::uint32_t edgeCount = view.U32(WalkmeshFormat::kEdgeCount);
    const std::uint32_t perimeterCount = view.U32(WalkmeshFormat::kPerimeterCount);
    // The counts are kept as signed 32-bit numbers once attached, so a larger one would turn
    // negative there.
    if (nodeCount > kMaxCount || edgeCount > kMaxCount || perimeterCount > kMaxCount) {
        reason = "a count is out of range";
        return false;
    }
    if (!view.CheckArray("tree node", WalkmeshFormat::kNodeOffset, nodeCount, sizeof(CQVAabbNode), reason) ||
        !view.CheckArray("adjacency", WalkmeshFormat::kAdjacencyOffset, edgeNumbers, sizeof(std::int32_t), reason) ||
        !view.CheckArray("edge", WalkmeshFormat::kEdgeOffset, edgeCount, sizeof(CQVPerimeterEdge), reason) ||
        !view.CheckArray("perimeter", WalkmeshFormat::kPerimeterOffset, perimeterCount, sizeof(std::int32_t),
                         reason)) {
        return false;
    }
    // Accepts -1 as "none" besides real indices: with a count of 12, the values -1 to 11 pass
    // while -2 and 12 fail.
    const auto inRange = [](std::int64_t value, std::uint64_t count) {
        return value == -1 || (value >= 0 && static_cast<std::uint64_t>(value) < count);
    };
    const std::int32_t root = view.I32(WalkmeshFormat::kRootNode);
    // A tree with nodes needs a real root, so -1 is refused here. Without nodes the root is not
    // looked at.
    if (nodeCount > 0 && (root < 0 || static_cast<std::uint32_t>(root) >= nodeCount)) {
        reason.Format("the tree's root %d is not one of its %u nodes", root, nodeCount);
        return false;
    }
    const CQVAabbNode* const nodes = view.Array<CQVAabbNode>(WalkmeshFormat::kNodeOffset, nodeCount);
    for (std::uint32_t node = 0; node < nodeCount; ++node) {
        if (!inRange(nodes[node].face, faceCount) || !inRange(nodes[node].firstChild, nodeCount) ||
            !inRange(nodes[node].secondChild, nodeCount)) {
            reason.Format("tree node %u names a face or node that does not exist", node);
            return false;
        }
    }
    const std::int32_t* const adjacency =
        view.Array<std::int32_t>(WalkmeshFormat::kAdjacencyOffset, static_cast<std::int64_t>(edgeNumbers));
    for (std::uint64_t entry = 0; entry < edgeNumbers; ++entry) {
        if (!inRange(adjacency[entry], edgeNumbers)) {
            reason = "an adjacency entry names an edge that does not exist";
            return false;
        }
    }
    const CQVPerimeterEdge* const edges = view.Array<CQVPerimeterEdge>(WalkmeshFormat::kEdgeOffset, edgeCount);
    for (std::uint32_t record = 0; record < edgeCount; ++record) {
        // An edge record has to name an edge, so the -1 that inRange lets through is ruled out
        // separately. A transition may be -1, the value BuildPerimeters gives an edge that leads
        // nowhere yet.
        if (edges[record].edge < 0 || !inRange(edges[record].edge, edgeNumbers) || edges[record].transition < -1) {
            reason.Format("edge record %u names an edge or room that does not exist", record);
            return false;
        }
    }
    const std::int32_t* const perimeters = view.Array<std::int32_t>(WalkmeshFormat::kPerimeterOffset, perimeterCount);
    // Entries are the exclusive ends of the loops, so they may not fall and may equal the edge
    // count. With 7 edges, 4 and 7 describe records 0 to 3 and 4 to 6. Starting from 0 also
    // refuses a negative first entry.
    std::int32_t previous = 0;
    for (std::uint32_t loop = 0; loop < perimeterCount; ++loop) {
        if (perimeters[loop] < previous || static_cast<std::uint32_t>(perimeters[loop]) > edgeCount) {
            reason.Format("perimeter entry %u is out of order or past the edges", loop);
            return false;
        }
        previous = perimeters[loop];
    }
    return true;
}

void CQVRoomSurfaceMesh::BuildBinaryImage(std::vector<std::uint8_t>& bytes) const
{
    // The writer fills in and extends the bytes the base has laid down, so the base image has to
    // exist first.
    CQVCollisionMesh::BuildBinaryImage(bytes);
    WalkmeshBinary::Writer writer(bytes);
    writer.SetU32(WalkmeshFormat::kNodeCount, static_cast<std::uint32_t>(m_nodeCount));
    writer.AppendArray(WalkmeshFormat::kNodeOffset, m_nodes, m_nodeCount);
    writer.SetI32(WalkmeshFormat::kRootNode, m_rootNode);
    // No count goes with the adjacency: reading and checking both work it out as three times the
    // walkable face count, and the length written here has to agree with that.
    writer.AppendArray(WalkmeshFormat::kAdjacencyOffset, m_adjacency, static_cast<std::int64_t>(m_walkableFaceCount) * 3);
    writer.SetU32(WalkmeshFormat::kEdgeCount, static_cast<std::uint32_t>(m_edgeCount));
    writer.AppendArray(WalkmeshFormat::kEdgeOffset, m_edges, m_edgeCount);
    writer.SetU32(WalkmeshFormat::kPerimeterCount, static_cast<std::uint32_t>(m_perimeterCount));
    writer.AppendArray(WalkmeshFormat::kPerimeterOffset, m_perimeters, m_perimeterCount);
}

// ---------------------------------------------------------------------------
// Placement

void CQVRoomSurfaceMesh::MoveTo(const Vector& position)
{
    if (IsResourceBacked()) {
        return;
    }
    CQVCollisionMesh::MoveTo(position);
    if (m_nodeCount > 0) {
        // The boxes are shifted by adding, not set to a place, so the offset applies to whatever
        // they hold at the time of the call.
        OffsetTreeBoxes(m_nodePosition + position);
    }
}

void CQVRoomSurfaceMesh::OffsetTreeBoxes(const Vector& offset)
{
    // Every node reached from the root, each once; a walk never takes more
    // steps than there are nodes.
    std::vector<std::int32_t> pending{m_rootNode};
    std::vector<bool> moved(static_cast<std::size_t>(m_nodeCount), false);
    while (!pending.empty()) {
        const std::int32_t node = pending.back();
        pending.pop_back();
        // Leaves push their missing children as -1, and those are dropped here. The moved flag
        // keeps a node reached by two paths from being shifted twice and ends the walk if the
        // links form a ring.
        if (node < 0 || node >= m_nodeCount || moved[static_cast<std::size_t>(node)]) {
            continue;
        }
        moved[static_cast<std::size_t>(node)] = true;
        m_nodes[node].minimum += offset;
        m_nodes[node].maximum += offset;
        pending.push_back(m_nodes[node].firstChild);
        pending.push_back(m_nodes[node].secondChild);
    }
}

// ---------------------------------------------------------------------------
// Adjacency and perimeters

namespace {

// The six directed edges of a face, as (corner from, corner to, edge number
// within the face), in the order the pairing takes them.
struct DirectedEdge {
    int from;
    int to;
    int edge;
};
// The last three entries are the first three mirrored, with the edge number kept: slot 3 runs from
// corner 0 to 2 but is still edge 2. Having both directions lets two faces match whichever way
// their corners turn, and gives two matches for an edge shared by two faces.
constexpr DirectedEdge kDirectedEdges[6] = {{0, 1, 0}, {1, 2, 1}, {2, 0, 2}, {0, 2, 2}, {2, 1, 1}, {1, 0, 0}};

struct EdgeInstance {
    std::uint64_t key;
    std::int32_t face;
    // Index into kDirectedEdges, not the edge number; 0 to 5.
    std::int32_t slot;
};

// Two faces that have a directed edge in common. Because instances are sorted by face within a
// key, face is lower than otherFace.
struct EdgeMatch {
    std::int32_t face;
    std::int32_t slot;
    std::int32_t otherFace;
    std::int32_t otherSlot;
};

// Packs the pair so that direction counts: (1, 2) gives 0x100000002 and (2, 1) gives 0x200000001.
// The casts to unsigned keep a negative lower half from spreading its sign over the upper one.
std::uint64_t DirectedKey(std::int32_t from, std::int32_t to)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
}

} // namespace

// Fills m_adjacency with the neighbour edge of every walkable edge, or -1. Faces are taken from
// index 0 up to the walkable count, so the walkable faces have to stand first in m_faces.
void CQVRoomSurfaceMesh::BuildAdjacency()
{
    const std::int32_t walkable = m_walkableFaceCount;
    if (walkable <= 0 || IsResourceBacked()) {
        return;
    }
    // The -1 left on an unmatched edge is what BuildPerimeters later recognises as boundary. The
    // pointer is taken again after the assignment, which may move the storage.
    m_ownedAdjacency.assign(static_cast<std::size_t>(walkable) * 3, -1);
    m_adjacency = m_ownedAdjacency.data();

    // Pairing compares every directed edge of each face with those of every
    // later face, and a switch that flips at each match links the pair at
    // every second match. The same matches, in the same order, come from
    // grouping the directed edges by their two vertices.
    std::vector<EdgeInstance> instances;
    instances.reserve(static_cast<std::size_t>(walkable) * 6);
    for (std::int32_t face = 0; face < walkable; ++face) {
        const CQVMeshFace& f = m_faces[face];
        for (std::int32_t slot = 0; slot < 6; ++slot) {
            const DirectedEdge& d = kDirectedEdges[slot];
            instances.push_back({DirectedKey(f.vertices[d.from], f.vertices[d.to]), face, slot});
        }
    }
    std::sort(instances.begin(), instances.end(), [](const EdgeInstance& a, const EdgeInstance& b) {
        return a.key != b.key ? a.key < b.key : a.face != b.face ? a.face < b.face : a.slot < b.slot;
    });
    std::vector<EdgeMatch> matches;
    // Each pass handles one run of equal keys, from first up to but not including last.
    for (std::size_t first = 0; first < instances.size();) {
        std::size_t last = first;
        while (last < instances.size() && instances[last].key == instances[first].key) {
            ++last;
        }
        for (std::size_t a = first; a < last; ++a) {
            for (std::size_t b = a + 1; b < last; ++b) {
                // A face that repeats a vertex meets itself under one key: with vertices 5, 5, 7,
                // slots 0 and 5 are both (5, 5). Such a face must not become its own neighbour.
                if (instances[b].face != instances[a].face) {
                    matches.push_back({instances[a].face, instances[a].slot, instances[b].face, instances[b].slot});
                }
            }
        }
        first = last;
    }
    // The grouping leaves matches in key order, so they are put back into order of face, slot,
    // other face and other slot. The switch below depends on this order; another one would link
    // other pairs.
    std::sort(matches.begin(), matches.end(), [](const EdgeMatch& a, const EdgeMatch& b) {
        if (a.face != b.face) {
            return a.face < b.face;
        }
        if (a.slot != b.slot) {
            return a.slot < b.slot;
        }
        return a.otherFace != b.otherFace ? a.otherFace < b.otherFace : a.otherSlot < b.otherSlot;
    });
    // Runs on across all faces. If a face shares edges 0 and 1 with one later face each, its
    // matches come in slots 0, 1, 4, 5: slot 1 links edge 1 and slot 5 links edge 0. The mirrored
    // slot order thus brings each edge shared by just two faces to a second match once, and leaves
    // the switch as it was for the next face.
    bool matchedOnce = false;
    for (const EdgeMatch& match : matches) {
        matchedOnce = !matchedOnce;
        if (matchedOnce) {
            continue;
        }
        // Face 2 in slot 3 is edge 2 * 3 + 2 = 8. Both sides are written, so the neighbour
        // relation can be followed either way.
        const std::int32_t mine = match.face * 3 + kDirectedEdges[match.slot].edge;
        const std::int32_t theirs = match.otherFace * 3 + kDirectedEdges[match.otherSlot].edge;
        m_adjacency[mine] = theirs;
        m_adjacency[theirs] = mine;
    }
}

std::int32_t CQVRoomSurfaceMesh::EdgeStartVertex(std::int32_t edge) const
{
    // Edge 7 belongs to face 2 and starts at its corner 1.
    return m_faces[edge / 3].vertices[edge % 3];
}

std::int32_t CQVRoomSurfaceMesh::EdgeEndVertex(std::int32_t edge) const
{
    // The outer remainder closes the triangle: edge 8 starts at corner 2 of face 2 and ends at
    // corner 0.
    return m_faces[edge / 3].vertices[(edge % 3 + 1) % 3];
}

// Chains boundary edges end to start into loops. For faces (0, 1, 2) and (0, 2, 3), edges 2 and 3
// are neighbours and the boundary is 0, 1, 4, 5; starting at vertex 0 the chain takes them in that
// order, returns to vertex 0 and stores one loop ending at 4.
void CQVRoomSurfaceMesh::BuildPerimeters()
{
    const std::int32_t walkable = m_walkableFaceCount;
    if (walkable <= 0 || IsResourceBacked() || m_adjacency == nullptr) {
        return;
    }
    std::vector<std::int32_t> boundary;
    for (std::int32_t edge = 0; edge < walkable * 3; ++edge) {
        if (m_adjacency[edge] == -1) {
            boundary.push_back(edge);
        }
    }
    // The boundary edges leaving each vertex, lowest first; entries before a
    // bucket's cursor are all taken.
    struct Bucket {
        std::vector<std::size_t> entries;
        std::size_t cursor = 0;
    };
    std::unordered_map<std::int32_t, Bucket> byStart;
    // Buckets hold positions in boundary, not edge numbers, so they can index taken directly.
    // Going upward puts the lowest edge first in each bucket.
    for (std::size_t index = 0; index < boundary.size(); ++index) {
        byStart[EdgeStartVertex(boundary[index])].entries.push_back(index);
    }
    std::vector<bool> taken(boundary.size(), false);
    // Hands out the lowest untaken boundary edge that starts at the vertex and marks it taken; -1
    // when there is none.
    const auto takeNextFrom = [&](std::int32_t vertex) -> std::int64_t {
        const auto found = byStart.find(vertex);
        if (found == byStart.end()) {
            return -1;
        }
        Bucket& bucket = found->second;
        // An edge may have been taken as the first of a loop, which does not move its bucket's
        // cursor, so such entries are stepped over here.
        while (bucket.cursor < bucket.entries.size() && taken[bucket.entries[bucket.cursor]]) {
            ++bucket.cursor;
        }
        if (bucket.cursor == bucket.entries.size()) {
            return -1;
        }
        const std::size_t index = bucket.entries[bucket.cursor++];
        taken[index] = true;
        return static_cast<std::int64_t>(index);
    };

    m_ownedEdges.clear();
    m_ownedPerimeters.clear();
    for (std::size_t next = 0; next < boundary.size(); ++next) {
        if (taken[next]) {
            continue;
        }
        taken[next] = true;
        std::int32_t current = boundary[next];
        const std::int32_t loopStart = EdgeStartVertex(current);
        m_ownedEdges.push_back({current, -1});
        for (;;) {
            const std::int64_t following = takeNextFrom(EdgeEndVertex(current));
            // Nothing leaves this vertex any more. The chain stays open, but its records are kept
            // and still get a perimeter entry.
            if (following < 0) {
                break;
            }
            current = boundary[static_cast<std::size_t>(following)];
            m_ownedEdges.push_back({current, -1});
            if (EdgeEndVertex(current) == loopStart) {
                break;
            }
        }
        // The size after the loop's last record is its exclusive end and also the start of the
        // next loop.
        m_ownedPerimeters.push_back(static_cast<std::int32_t>(m_ownedEdges.size()));
    }
    // Taken only now, because adding records may move the vectors' storage and leave earlier
    // pointers dangling.
    m_edges = m_ownedEdges.data();
    m_edgeCount = static_cast<std::int32_t>(m_ownedEdges.size());
    m_perimeters = m_ownedPerimeters.data();
    m_perimeterCount = static_cast<std::int32_t>(m_ownedPerimeters.size());
}

void CQVRoomSurfaceMesh::GetFaceVertexIndices(std::int32_t face, std::int32_t& a, std::int32_t& b,
                                              std::int32_t& c) const
{
    // For a face out of range the three outputs keep the caller's values; there is no other sign
    // of failure.
    if (face < 0 || face >= m_faceCount) {
        return;
    }
    a = m_faces[face].vertices[0];
    b = m_faces[face].vertices[1];
    c = m_faces[face].vertices[2];
}

std::int32_t CQVRoomSurfaceMesh::GetEdgeTransition(std::int32_t edgeRecord) const
{
    if (edgeRecord < 0 || edgeRecord >= m_edgeCount) {
        return -1;
    }
    return m_edges[edgeRecord].transition;
}

// ---------------------------------------------------------------------------
// Loops of edge records

std::int32_t CQVRoomSurfaceMesh::LoopStart(std::int32_t loop) const
{
    // Only ends are stored, so a loop starts where the one before it ends and loop 0 starts at 0.
    // The loop number is not checked here or in LoopEnd; it has to be below m_perimeterCount.
    return loop == 0 ? 0 : m_perimeters[loop - 1];
}

std::int32_t CQVRoomSurfaceMesh::LoopEnd(std::int32_t loop) const
{
    return m_perimeters[loop];
}

std::int32_t CQVRoomSurfaceMesh::NextRecordInLoop(std::int32_t record, std::int32_t loop) const
{
    // Wraps at the end of the loop: with ends 4 and 7, record 6 of loop 1 is followed by record 4.
    return record + 1 < LoopEnd(loop) ? record + 1 : LoopStart(loop);
}

std::int32_t CQVRoomSurfaceMesh::PreviousRecordInLoop(std::int32_t record, std::int32_t loop) const
{
    // The same wrap backwards: before record 4 of that loop comes record 6.
    return record > LoopStart(loop) ? record - 1 : LoopEnd(loop) - 1;
}

namespace {

struct RecordSpan {
    Vector start;
    Vector end;
};

} // namespace

// Compares raw vertices, so both rooms have to be placed in the same coordinates first. Only
// vertices of the other room move, and with them every face that uses them; face planes are not
// recomputed, so they belong after the welding.
std::int32_t CQVRoomSurfaceMesh::WeldPerimeterVertices(CQVRoomSurfaceMesh& other, float squaredDistance)
{
    if (IsResourceBacked() || other.IsResourceBacked()) {
        return 0;
    }
    std::int32_t snaps = 0;
    for (std::int32_t mine = 0; mine < m_edgeCount; ++mine) {
        const Vector& p = m_vertices[EdgeStartVertex(m_edges[mine].edge)];
        for (std::int32_t theirs = 0; theirs < other.m_edgeCount; ++theirs) {
            Vector& q = other.m_vertices[other.EdgeStartVertex(other.m_edges[theirs].edge)];
            // Distances are squared: 0.01 reaches just under 0.1. A vertex already in place counts
            // as a snap again, and since q is changed at once, later vertices of this room are
            // measured against its new position.
            if (DistanceSquared(p, q) < squaredDistance) {
                q = p;
                ++snaps;
            }
        }
    }
    return snaps;
}

// Here mine is this room's number and theirs the other's, and each room's edges receive the number
// of the opposite one. The comparison uses raw vertices, so both rooms have to be placed, with
// their perimeters built.
std::int32_t CQVRoomSurfaceMesh::LinkPerimeterEdges(CQVRoomSurfaceMesh& other, std::int32_t mine,
                                                    std::int32_t theirs)
{
    if (IsResourceBacked() || other.IsResourceBacked()) {
        return 0;
    }
    // Each record runs from its start vertex to the next record's in its
    // loop (the loop's first for its last record).
    const auto spans = [](const CQVRoomSurfaceMesh& mesh) {
        std::vector<RecordSpan> result(static_cast<std::size_t>(mesh.m_edgeCount));
        for (std::int32_t record = 0; record < mesh.m_edgeCount; ++record) {
            const Vector& start = mesh.m_vertices[mesh.EdgeStartVertex(mesh.m_edges[record].edge)];
            // The edge's own end vertex is a first value; the pass over the loops replaces it for
            // the records that belong to one.
            result[static_cast<std::size_t>(record)] = {start, mesh.m_vertices[mesh.EdgeEndVertex(mesh.m_edges[record].edge)]};
        }
        for (std::int32_t loop = 0; loop < mesh.m_perimeterCount; ++loop) {
            for (std::int32_t record = mesh.LoopStart(loop); record < mesh.LoopEnd(loop); ++record) {
                const std::int32_t next = mesh.NextRecordInLoop(record, loop);
                result[static_cast<std::size_t>(record)].end = result[static_cast<std::size_t>(next)].start;
            }
        }
        return result;
    };
    constexpr float kLinkSquaredDistance = 0.01f;
    const std::vector<RecordSpan> mySpans = spans(*this);
    const std::vector<RecordSpan> theirSpans = spans(other);
    std::int32_t links = 0;
    for (std::size_t i = 0; i < mySpans.size(); ++i) {
        for (std::size_t j = 0; j < theirSpans.size(); ++j) {
            // Start is compared with end because neighbours run along a shared border in opposite
            // directions: (0, 0) to (1, 0) here matches (1, 0) to (0, 0) there. Two edges running
            // the same way do not link.
            if (DistanceSquared(mySpans[i].start, theirSpans[j].end) < kLinkSquaredDistance &&
                DistanceSquared(mySpans[i].end, theirSpans[j].start) < kLinkSquaredDistance) {
                // The search goes on after a match, so if several edges fit, the last one decides
                // the transition while links counts each pair.
                m_edges[i].transition = theirs;
                other.m_edges[j].transition = mine;
                ++links;
            }
        }
    }
    return links;
}
