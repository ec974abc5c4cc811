/*
 * Checks a binary walkmesh before a mesh uses its arrays in place, and starts the header of a new
 * one. The check goes from header to counts to array bounds to vertex indices, each step relying
 * on the one before, and stops at the first failure with its reason. Writing begins with
 * StartHeader, as the Writer's setters copy into bytes that must already be there.
 */
#include "server/world/WalkmeshBinary.h"

#include <limits>

namespace WalkmeshBinary {

namespace {

// The largest count a signed 32-bit index can span; a face's vertex indices are of that type.
constexpr std::uint32_t kMaxCount = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

} // namespace

bool View::CheckCommonArrays(CExoText& reason) const
{
    if (!HasHeader()) {
        reason = "the data is shorter than the header";
        return false;
    }
    const std::uint32_t vertexCount = U32(WalkmeshFormat::kVertexCount);
    const std::uint32_t faceCount = U32(WalkmeshFormat::kFaceCount);
    const std::uint32_t walkableCount = U32(WalkmeshFormat::kWalkableFaceCount);
    if (vertexCount > kMaxCount || faceCount > kMaxCount) {
        reason = "a count is out of range";
        return false;
    }
    if (walkableCount > faceCount) {
        reason.Format("%u walkable faces of %u", walkableCount, faceCount);
        return false;
    }
    if (!CheckArray("vertex", WalkmeshFormat::kVertexOffset, vertexCount, sizeof(Vector), reason) ||
        !CheckArray("face", WalkmeshFormat::kFaceOffset, faceCount, sizeof(CQVMeshFace), reason) ||
        !CheckArray("material", WalkmeshFormat::kMaterialOffset, faceCount, sizeof(std::int32_t), reason) ||
        !CheckArray("normal", WalkmeshFormat::kNormalOffset, faceCount, sizeof(Vector), reason) ||
        !CheckArray("distance", WalkmeshFormat::kDistanceOffset, faceCount, sizeof(float), reason)) {
        return false;
    }
    // Read only after the bounds check; without faces the pointer is null and the loop does not
    // run.
    const CQVMeshFace* const faces = Array<CQVMeshFace>(WalkmeshFormat::kFaceOffset, faceCount);
    for (std::uint32_t face = 0; face < faceCount; ++face) {
        for (const std::int32_t vertex : faces[face].vertices) {
            // With 8 vertices, 0 to 7 pass, while -1 and 8 fail.
            if (vertex < 0 || static_cast<std::uint32_t>(vertex) >= vertexCount) {
                reason.Format("face %u names vertex %d of %u", face, vertex, vertexCount);
                return false;
            }
        }
    }
    return true;
}

void Writer::StartHeader(std::int32_t worldCoordinates, const Vector& usePoint1, const Vector& usePoint2,
                         const Vector& nodePosition)
{
    // Whatever the vector held is dropped, so the first array appended afterwards starts at byte
    // 136.
    m_bytes.assign(WalkmeshFormat::kHeaderSize, 0);
    std::memcpy(m_bytes.data(), WalkmeshFormat::kMagic, WalkmeshFormat::kMagicSize);
    SetI32(WalkmeshFormat::kWorldCoordinates, worldCoordinates);
    SetVector(WalkmeshFormat::kUsePoint1, usePoint1);
    SetVector(WalkmeshFormat::kUsePoint2, usePoint2);
    SetVector(WalkmeshFormat::kNodePosition, nodePosition);
}

} // namespace WalkmeshBinary
