// The room walkmesh's text form: the "aabb" node with its vertices (snapped
// to the grid), faces (walkable ones first) and bounding-box tree.
#include <cmath>
#include <cstdio>

#include "server/world/CQVRoomSurfaceMesh.h"
#include "server/world/WalkmeshText.h"

namespace {

constexpr float kTreeBoxMargin = 0.01f;

// The split bits of an inner node from its children's box centres.
std::int32_t SplitBits(const CQVAabbNode& first, const CQVAabbNode& second)
{
    const Vector d = (second.minimum + second.maximum) - (first.minimum + first.maximum);
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    const float az = std::fabs(d.z);
    if (ax > ay && ax > az) {
        return d.x > 0.0f ? 1 : 8;
    }
    if (ay > az) {
        return d.y > 0.0f ? 2 : 16;
    }
    return d.z > 0.0f ? 4 : 32;
}

// A tree node line: a box corner, the opposite corner and a face (-1 for an
// inner node), as a node with sorted, grown corners and no children.
CQVAabbNode ReadTreeNode(const char* line)
{
    Vector a;
    Vector b;
    int face = -1;
    std::sscanf(line, "%f %f %f %f %f %f %d", &a.x, &a.y, &a.z, &b.x, &b.y, &b.z, &face);
    const Vector margin{kTreeBoxMargin, kTreeBoxMargin, kTreeBoxMargin};
    return CQVAabbNode{MinVector(a, b) - margin,
                       MaxVector(a, b) + margin,
                       face,
                       WalkmeshFormat::kNodeUnusedValue,
                       0,
                       -1,
                       -1};
}

// The tree as its pre-order text gives it: each inner node waits on a stack
// for its two subtrees.
class TreeReader {
public:
    explicit TreeReader(std::vector<CQVAabbNode>& nodes) : m_nodes(nodes) {}

    // Takes one node line; true once the tree is complete.
    bool Take(const char* line)
    {
        m_nodes.push_back(ReadTreeNode(line));
        std::int32_t current = static_cast<std::int32_t>(m_nodes.size()) - 1;
        if (m_nodes.back().face == -1) {
            m_pending.push_back(current);
            return false;
        }
        while (!m_pending.empty()) {
            CQVAabbNode& top = m_nodes[static_cast<std::size_t>(m_pending.back())];
            if (top.firstChild == -1) {
                top.firstChild = current;
                return false;
            }
            top.secondChild = current;
            top.splitBits = SplitBits(m_nodes[static_cast<std::size_t>(top.firstChild)],
                                      m_nodes[static_cast<std::size_t>(current)]);
            current = m_pending.back();
            m_pending.pop_back();
        }
        m_root = current;
        return true;
    }

    // The root of the complete tree; -1 before it is complete.
    std::int32_t GetRoot() const { return m_root; }

private:
    std::vector<CQVAabbNode>& m_nodes;
    std::vector<std::int32_t> m_pending;
    std::int32_t m_root = -1;
};

} // namespace

std::int32_t CQVRoomSurfaceMesh::ParseAsciiWalkmesh(const char* text, std::int32_t size)
{
    m_resourceBacked = 0;
    if (m_faceCount > 0) {
        return 1;
    }
    std::vector<Vector> vertices;
    std::vector<TextFace> faces;
    std::vector<CQVAabbNode> nodes;
    TreeReader tree(nodes);
    bool inBlock = false;
    bool blockRead = false;
    bool treeComplete = false;
    const char* cursor = text;
    std::int32_t remaining = size;
    char buffer[kTextLineSize];
    // The first list the text ends inside of, for the refusal.
    CExoText cutShort;
    const auto noteShort = [&cutShort](const char* list, std::size_t read, std::int32_t promised) {
        if (cutShort.Length() == 0 && promised > 0 && read < static_cast<std::size_t>(promised)) {
            cutShort.Format("the text ends after %zu of its %d %s", read, promised, list);
        }
    };
    while (!blockRead && ReadTextLine(cursor, remaining, buffer, sizeof(buffer))) {
        const char* const line = WalkmeshText::SkipBlanks(buffer, false);
        if (!inBlock) {
            inBlock = WalkmeshText::NodeName(line, "aabb") != nullptr;
            continue;
        }
        std::int32_t count = 0;
        if (WalkmeshText::StartsWith(line, "endnode")) {
            blockRead = true;
        } else if (WalkmeshText::StartsWith(line, "position")) {
            std::sscanf(line + 8, "%f %f %f", &m_nodePosition.x, &m_nodePosition.y, &m_nodePosition.z);
        } else if (WalkmeshText::StartsWith(line, "orientation")) {
            m_orientation = ReadOrientation(line + 11);
        } else if (WalkmeshText::StartsWith(line, "verts")) {
            std::sscanf(line + 5, "%d", &count);
            noteShort("vertices", static_cast<std::size_t>(ReadVertexLines(cursor, remaining, count, true, vertices)),
                      count);
        } else if (WalkmeshText::StartsWith(line, "faces")) {
            std::sscanf(line + 5, "%d", &count);
            noteShort("faces", static_cast<std::size_t>(ReadFaceLines(cursor, remaining, count, faces)), count);
        } else if (WalkmeshText::StartsWith(line, "aabb") && nodes.empty()) {
            treeComplete = tree.Take(line + 4);
            while (!treeComplete && ReadTextLine(cursor, remaining, buffer, sizeof(buffer))) {
                treeComplete = tree.Take(buffer);
            }
        }
    }
    // A room whose text has no walkmesh node, or ends inside it, is no room
    // to walk in: refused, not an empty room or a part of one.
    CExoText reason;
    if (!inBlock) {
        reason = CExoText("no node aabb block");
    } else if (cutShort.Length() != 0) {
        reason = cutShort;
    } else if (!blockRead) {
        reason = CExoText(nodes.empty() || treeComplete ? "the text ends before the node's endnode"
                                                        : "the text ends inside the aabb tree");
    }
    if (reason.Length() != 0) {
        RefuseText(reason);
        return 1;
    }

    // Walkable faces first, each group in text order; the tree's faces
    // follow their faces.
    std::vector<TextFace> ordered;
    ordered.reserve(faces.size());
    std::vector<std::int32_t> newIndex(faces.size());
    for (const bool walkablePass : {true, false}) {
        for (std::size_t index = 0; index < faces.size(); ++index) {
            const std::int32_t material = faces[index].material;
            const bool walkable = material >= 0 && material < kSurfaceMaterialRows && ((m_masks.walk >> material) & 1) != 0;
            if (walkable == walkablePass) {
                newIndex[index] = static_cast<std::int32_t>(ordered.size());
                ordered.push_back(faces[index]);
            }
        }
        if (walkablePass) {
            m_walkableFaceCount = static_cast<std::int32_t>(ordered.size());
        }
    }
    const std::int32_t walkableCount = m_walkableFaceCount;
    for (CQVAabbNode& node : nodes) {
        if (node.face == -1) {
            continue;
        }
        if (node.face < 0 || static_cast<std::size_t>(node.face) >= faces.size()) {
            reason.Format("a tree node names face %d of %zu", node.face, faces.size());
            RefuseText(reason);
            return 1;
        }
        node.face = newIndex[static_cast<std::size_t>(node.face)];
    }
    if (!AdoptTextGeometry(vertices, ordered, walkableCount, reason)) {
        RefuseText(reason);
        return 1;
    }
    m_ownedNodes = std::move(nodes);
    m_nodes = m_ownedNodes.empty() ? nullptr : m_ownedNodes.data();
    m_nodeCount = static_cast<std::int32_t>(m_ownedNodes.size());
    m_rootNode = tree.GetRoot();
    // A room without a tree has no adjacency or perimeters.
    if (treeComplete) {
        BuildAdjacency();
        BuildPerimeters();
    }
    return 1;
}
