// The text walkmesh form shared by every reader: its lines, its vertex and
// face lists, and the trimesh and use-point blocks of door and placeable
// walkmeshes.
#include <cstdio>
#include <cstring>

#include "server/world/CQVCollisionMesh.h"
#include "server/world/WalkmeshText.h"

// Moves cursor and remaining together, so the next call goes on where this one stopped. An empty
// line still returns 1, which keeps it apart from the end of the text. With a buffer of 4, the
// line "abcdef" gives "abc", then "ef".
std::int32_t CQVCollisionMesh::ReadTextLine(const char*& cursor, std::int32_t& remaining, char* buffer,
                                            int bufferSize)
{
    if (remaining <= 0 || cursor == nullptr || bufferSize <= 0) {
        return 0;
    }
    int length = 0;
    while (remaining > 0) {
        const char c = *cursor++;
        --remaining;
        // A line feed, the text's last byte and the character that would
        // overfill the buffer all end the line and are not kept.
        if (c == '\n' || remaining == 0 || length == bufferSize - 1) {
            break;
        }
        buffer[length++] = c;
    }
    buffer[length] = '\0';
    return 1;
}

// An upper bound for a list's length, not an exact count: a text ending in a line feed counts one
// line more than can be read.
std::int32_t CQVCollisionMesh::CountLinesLeft(const char* cursor, std::int32_t remaining)
{
    if (cursor == nullptr || remaining <= 0) {
        return 0;
    }
    std::int32_t lines = 1;
    for (const char* end = cursor + remaining; cursor != end; ++cursor) {
        lines += *cursor == '\n' ? 1 : 0;
    }
    return lines;
}

std::int32_t CQVCollisionMesh::ReadVertexLines(const char*& cursor, std::int32_t& remaining,
                                               std::int32_t count, bool snapToGrid, std::vector<Vector>& vertices)
{
    // The count comes from the text, so it is capped before it sizes the reservation: a count of
    // 1000000 with 10 lines left reserves 10. A negative count reads nothing and returns 0.
    const std::int32_t lines = std::min(count, CountLinesLeft(cursor, remaining));
    vertices.clear();
    vertices.reserve(static_cast<std::size_t>(std::max(lines, 0)));
    char line[kTextLineSize];
    for (std::int32_t index = 0; index < lines && ReadTextLine(cursor, remaining, line, sizeof(line)); ++index) {
        Vector vertex;
        std::sscanf(line, "%f %f %f", &vertex.x, &vertex.y, &vertex.z);
        if (snapToGrid) {
            vertex.x = WalkmeshText::SnapToGrid(vertex.x);
            vertex.y = WalkmeshText::SnapToGrid(vertex.y);
        }
        // A blank line adds a vertex too, so a face's index matches the line's place in the list.
        vertices.push_back(vertex);
    }
    return static_cast<std::int32_t>(vertices.size());
}

std::int32_t CQVCollisionMesh::ReadFaceLines(const char*& cursor, std::int32_t& remaining, std::int32_t count,
                                             std::vector<TextFace>& faces)
{
    const std::int32_t lines = std::min(count, CountLinesLeft(cursor, remaining));
    faces.clear();
    faces.reserve(static_cast<std::size_t>(std::max(lines, 0)));
    char line[kTextLineSize];
    for (std::int32_t index = 0; index < lines && ReadTextLine(cursor, remaining, line, sizeof(line)); ++index) {
        // Of eight integers the first three are vertex indices and the last the material: "0 1 2 1
        // 0 1 2 7" gives material 7. A shorter line leaves the material 0. Indices are not checked
        // until AdoptTextGeometry.
        TextFace face{};
        int unused[4] = {};
        std::sscanf(line, "%d %d %d %d %d %d %d %d", &face.face.vertices[0], &face.face.vertices[1],
                    &face.face.vertices[2], &unused[0], &unused[1], &unused[2], &unused[3], &face.material);
        faces.push_back(face);
    }
    return static_cast<std::int32_t>(faces.size());
}

Quaternion CQVCollisionMesh::ReadOrientation(const char* arguments)
{
    Vector axis;
    float angle = 0.0f;
    std::sscanf(arguments, "%f %f %f %f", &axis.x, &axis.y, &axis.z, &angle);
    // The axis is still the default when no number could be read; a default orientation is
    // returned rather than a turn about no direction.
    if (axis == Vector()) {
        return Quaternion();
    }
    return Quaternion::FromAxisAngle(axis, angle);
}

std::int32_t CQVCollisionMesh::ParseAsciiWalkmesh(const char* /*text*/, std::int32_t /*size*/)
{
    m_resourceBacked = 0;
    return 1;
}

// Walks the text line by line, either between blocks or inside one that lasts until its endnode
// line. Inside a block, node headers are not looked for. Geometry is collected in local lists and
// handed over after the last line.
std::int32_t CQVCollisionMesh::ParseObjectWalkmeshText(const char* text, std::int32_t size)
{
    m_resourceBacked = 0;
    // A mesh that already has faces keeps them, so a second call changes no geometry.
    if (m_faceCount > 0) {
        return 1;
    }
    enum class Block { kNone, kMesh, kUsePoint };
    Block block = Block::kNone;
    int usePoint = 0;
    bool meshRead = false;
    std::vector<Vector> vertices;
    std::vector<TextFace> faces;
    const char* cursor = text;
    std::int32_t remaining = size;
    char buffer[kTextLineSize];
    while (ReadTextLine(cursor, remaining, buffer, sizeof(buffer))) {
        const char* const line = WalkmeshText::SkipBlanks(buffer, true);
        if (block == Block::kNone) {
            if (const char* name = WalkmeshText::NodeName(line, "trimesh"); name && !meshRead &&
                                                                            IsWalkmeshBlock(name)) {
                block = Block::kMesh;
            } else if (const char* dummy = WalkmeshText::NodeName(line, "dummy")) {
                // With 0 the state stays kNone, and the dummy's own lines are passed over like
                // others between blocks.
                usePoint = UsePointOfBlock(dummy);
                block = usePoint != 0 ? Block::kUsePoint : Block::kNone;
            }
            continue;
        }
        if (WalkmeshText::StartsWith(line, "endnode")) {
            meshRead = meshRead || block == Block::kMesh;
            block = Block::kNone;
            continue;
        }
        if (WalkmeshText::StartsWith(line, "position")) {
            Vector position;
            std::sscanf(line + 8, "%f %f %f", &position.x, &position.y, &position.z);
            // The conversion of a use point depends on the mesh's placement at this moment,
            // including what a mesh block above has set.
            if (block == Block::kMesh) {
                m_nodePosition = position;
            } else {
                // Use points are given in area coordinates.
                (usePoint == 1 ? m_usePoint1 : m_usePoint2) = WorldToLocal(position);
            }
            continue;
        }
        if (block != Block::kMesh) {
            continue;
        }
        std::int32_t count = 0;
        if (WalkmeshText::StartsWith(line, "orientation")) {
            m_orientation = ReadOrientation(line + 11);
        } else if (WalkmeshText::StartsWith(line, "vertices")) {
            std::sscanf(line + 8, "%d", &count);
            // The list reader advances this loop's cursor past the list, so the loop resumes at
            // the line after it. Without a readable count the list is emptied.
            ReadVertexLines(cursor, remaining, count, false, vertices);
        } else if (WalkmeshText::StartsWith(line, "verts")) {
            std::sscanf(line + 5, "%d", &count);
            ReadVertexLines(cursor, remaining, count, false, vertices);
        } else if (WalkmeshText::StartsWith(line, "faces")) {
            std::sscanf(line + 5, "%d", &count);
            ReadFaceLines(cursor, remaining, count, faces);
        }
    }
    CExoText reason;
    // Adopting after the loop lets faces come before vertices in the text. The walkable count of 0
    // puts all faces in the range TestCylinderMove searches. A refusal is recorded for
    // LoadWalkmesh, and the result is still 1.
    if ((!vertices.empty() || !faces.empty()) && !AdoptTextGeometry(vertices, faces, 0, reason)) {
        RefuseText(reason);
    }
    return 1;
}
