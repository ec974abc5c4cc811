/*
 * Ties a door walkmesh to one of its states. The state chosen at construction picks the digit
 * added to the resource name and the node names accepted from the text form. In both directions
 * the binary form goes through the base class first, and the two use points in area coordinates
 * are then handled on top of its result.
 */
#include "server/world/CQVDoorSurfaceMesh.h"

#include "server/world/WalkmeshBinary.h"
#include "server/world/WalkmeshText.h"

namespace {

constexpr std::size_t kMarkerStart = 2;
constexpr const char* kMeshMarker = "_DWK_wg_";
constexpr const char* kUsePointMarker = "_DWK_dp_";
// Only this much of a mesh block's state name is compared.
constexpr std::size_t kComparedStateLength = 5;

} // namespace

CQVDoorSurfaceMesh::CQVDoorSurfaceMesh(int state)
    : CQVCollisionMesh(kModelType, CResDZN::kDoorType), m_state(state >= 0 && state < kStateCount ? state : 0)
{
}

CResName CQVDoorSurfaceMesh::GetWalkmeshResName() const
{
    // Works on a copy, so m_walkmeshName stays without a digit. State 2 adds "2"; a single digit
    // is enough because the constructor keeps m_state within 0 to 2.
    CResName name = m_walkmeshName;
    const char digit[2] = {static_cast<char>('0' + m_state), '\0'};
    name.AppendText(CExoText(digit));
    return name;
}

std::int32_t CQVDoorSurfaceMesh::AttachBinaryResource(CResDZN* resource)
{
    const std::int32_t result = CQVCollisionMesh::AttachBinaryResource(resource);
    const WalkmeshBinary::View view(resource->GetHeader(), resource->GetWalkmeshSize());
    const Vector world1 = view.VectorAt(WalkmeshFormat::kWorldUsePoint1);
    const Vector world2 = view.VectorAt(WalkmeshFormat::kWorldUsePoint2);
    // A zero vector counts as no stored point, and the use point already held then stays. The two
    // points are tested separately, so one can be replaced without the other.
    if (world1 != Vector()) {
        m_usePoint1 = world1;
    }
    if (world2 != Vector()) {
        m_usePoint2 = world2;
    }
    return result;
}

void CQVDoorSurfaceMesh::BuildBinaryImage(std::vector<std::uint8_t>& bytes) const
{
    CQVCollisionMesh::BuildBinaryImage(bytes);
    WalkmeshBinary::Writer writer(bytes);
    writer.SetVector(WalkmeshFormat::kWorldUsePoint1, LocalToWorld(m_usePoint1));
    writer.SetVector(WalkmeshFormat::kWorldUsePoint2, LocalToWorld(m_usePoint2));
}

bool CQVDoorSurfaceMesh::IsWalkmeshBlock(const char* name) const
{
    const char* const marker = WalkmeshText::NameFrom(name, kMarkerStart);
    if (!WalkmeshText::StartsWithNoCase(marker, kMeshMarker)) {
        return false;
    }
    // Five characters cover "open1" and "open2" in full, while "closed" is matched by "close"
    // alone. Unlike the marker, the state is compared with case.
    return std::strncmp(marker + std::strlen(kMeshMarker), kStateNames[m_state], kComparedStateLength) == 0;
}

int CQVDoorSurfaceMesh::UsePointOfBlock(const char* name) const
{
    const char* const marker = WalkmeshText::NameFrom(name, kMarkerStart);
    if (!WalkmeshText::StartsWithNoCase(marker, kUsePointMarker)) {
        return 0;
    }
    const char* const state = marker + std::strlen(kUsePointMarker);
    // Here the whole state name has to match, since the suffix is looked for right behind it:
    // "open1_02" gives 2 for state 1 and 0 for state 2.
    if (!WalkmeshText::StartsWith(state, kStateNames[m_state])) {
        return 0;
    }
    const char* const suffix = state + std::strlen(kStateNames[m_state]);
    if (WalkmeshText::StartsWith(suffix, "_01")) {
        return 1;
    }
    return WalkmeshText::StartsWith(suffix, "_02") ? 2 : 0;
}
