/*
 * Stands a placeable in an area, takes it out again, and answers for its use points, light and
 * hardness. AddToArea reads the appearance's table row, loads the walkmesh and enters its bounding
 * box among the area's blocking boxes; RemoveFromArea undoes this, with boxIndex telling whether a
 * box was entered. The walkmesh holds a position and heading of its own, so the queries that need
 * it in the world place it again before they use it. The AI master learns of the object in the
 * constructor and loses it in the destructor, which releases the items before anything else.
 */
#include "server/world/CQVSPlaceable.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVPlaceableSurfaceMesh.h"
#include "server/world/CQVSArea.h"

namespace {

// Resource names keep at most this many characters.
constexpr std::size_t kMaxResourceNameLength = 16;

// A cell that cannot be read and a value other than 1, such as 2, both give 0.
std::int32_t CellIsOne(const C2DA& table, int row, const char* column)
{
    std::int32_t value = 0;
    return table.GetInt(row, CExoText(column), value) && value == 1 ? 1 : 0;
}

} // namespace

CQVSPlaceable::CQVSPlaceable(ObjectId id)
    : CQVSObject(kObjectTypePlaceable, id),
      createdWithoutId(id == kInvalidObjectId ? 1 : 0),
      m_walkmesh(std::make_unique<CQVPlaceableSurfaceMesh>())
{
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->EnrollObject(this, 0);
    }
}

CQVSPlaceable::~CQVSPlaceable()
{
    // The items go first: their possessor is still this placeable.
    m_itemRepository.reset();
    if (GetAreaId() != kInvalidObjectId) {
        RemoveFromArea();
    }
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->WithdrawObject(this);
    }
    // The entry is named by tag and id, so code that changes the tag of a registered placeable
    // must first remove it under the old one, as InitAsBodyBag does.
    if (CQVSModule* const module = GetServerModule()) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

std::int32_t CQVSPlaceable::IsDead() const
{
    return plot != 0 ? 0 : CQVSObject::IsDead();
}

void CQVSPlaceable::TakeDamage(std::int32_t amount)
{
    if (plot == 0) {
        CQVSObject::TakeDamage(amount);
    }
}

void CQVSPlaceable::AddToArea(CQVSArea* area, const Vector& position)
{
    // Leaving first drops the old blocking box and sets boxIndex back to -1. With a null area the
    // call therefore ends as a plain removal, at the origin.
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(position, 0);
    if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables)) {
        preciseUse = CellIsOne(*table, appearance, "PreciseUse");
        hostile = CellIsOne(*table, appearance, "Hostile");
        CExoText model;
        table->GetString(appearance, CExoText("ModelName"), model);
        std::string name = model.ToLower().GetChars();
        // The min also keeps a short name from being padded: 20 characters become 16, while 9 stay
        // 9.
        name.resize(std::min(name.size(), kMaxResourceNameLength));
        m_walkmesh->SetWalkmeshResName(CResName(name.c_str()));
    }
    // A placeable whose walkmesh does not load still joins the area, but without a box: boxIndex
    // stays -1.
    if (m_walkmesh->LoadWalkmesh(0) != 0) {
        PlaceWalkmesh();
        Vector minimum;
        Vector maximum;
        if (m_walkmesh->GetBoundingBox(minimum, maximum)) {
            boxIndex = area->AddBlockingBox(GetId(), minimum, maximum);
        }
    }
    area->AttachObject(GetId(), 1);
}

void CQVSPlaceable::RemoveFromArea()
{
    CQVSArea* const area = LookUpArea();
    if (area != nullptr) {
        // The index only tells that a box exists; the area removes it by object id.
        if (boxIndex >= 0) {
            area->RemoveBlockingBox(GetId());
            boxIndex = -1;
        }
        area->DetachObject(GetId());
    }
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0);
}

void CQVSPlaceable::SetOrientationQuaternion(const Quaternion& orientation)
{
    m_orientationQuaternion = orientation;
    // A quarter turn about +z, for example, takes +y to a facing of (-1, 0, 0).
    Vector facing = RotateVector(orientation, kUnitY);
    facing.z = 0.0f;
    SetOrientation(facing.Normalized());
}

void CQVSPlaceable::PlaceWalkmesh() const
{
    m_walkmesh->SetObjectPosition(GetPosition());
    // Built from the heading alone, so a tilt in m_orientationQuaternion does not reach the
    // walkmesh.
    m_walkmesh->SetOrientation(
        Quaternion::FromAxisAngle(kUnitZ, HeadingDegreesOf(GetOrientation()) * kDegreesToRadians));
}

std::int32_t CQVSPlaceable::TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact,
                                             float zLow, float zHigh, float radius) const
{
    PlaceWalkmesh();
    return m_walkmesh->TestCylinderMove(start, end, contact, zLow, zHigh, radius);
}

Vector CQVSPlaceable::GetNearestUsePoint(const Vector& position) const
{
    // A walkmesh without use points has them at its own origin.
    if (m_walkmesh->GetUsePoint1() == Vector()) {
        return GetPosition();
    }
    PlaceWalkmesh();
    const Vector first = m_walkmesh->LocalToWorld(m_walkmesh->GetUsePoint1());
    if (m_walkmesh->GetUsePoint2() == Vector()) {
        return first;
    }
    const Vector second = m_walkmesh->LocalToWorld(m_walkmesh->GetUsePoint2());
    const Vector toFirst = first - position;
    const Vector toSecond = second - position;
    // Squared distances order the points as well as true ones and need no square root.
    return DotProduct(toFirst, toFirst) < DotProduct(toSecond, toSecond) ? first : second;
}

bool CQVSPlaceable::HasLightColor() const
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables);
    CExoText color;
    return table != nullptr && table->GetString(appearance, CExoText("LightColor"), color);
}

void CQVSPlaceable::SetLightState(std::uint8_t state)
{
    if (state != m_lightState && HasLightColor()) {
        m_lightState = state;
    }
}

std::uint8_t CQVSPlaceable::GetLightState() const
{
    return HasLightColor() ? m_lightState : 0;
}

void CQVSPlaceable::ApplyHardness()
{
    if (hardness != 0) {
        FixedObjectEvents::ApplyHardness(*this, hardness);
    }
}

std::int32_t CQVSPlaceable::EndConversation()
{
    return FixedObjectEvents::RunScript(*this, scripts[kOnEndDialogue]);
}

CQVCPlaceable* CQVSPlaceable::GetClientPlaceable() const
{
    CGameObject* const client = GetClientObject();
    return client != nullptr ? client->AsClientPlaceable() : nullptr;
}

CQVItemRepository& CQVSPlaceable::GetItemRepository()
{
    // Made on first request. DetachItem and CountItems test the member instead, so that they do
    // not create an empty repository.
    if (m_itemRepository == nullptr) {
        m_itemRepository.reset(new CQVItemRepository(GetId(), 0));
    }
    return *m_itemRepository;
}
