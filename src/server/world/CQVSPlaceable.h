// A placeable: a fixed object of an area (a crate, a console, a body bag).
// For now it keeps what the area and the walk tests ask of it: whether it is
// static, which keeps its AI asleep when players arrive; its appearance row
// with the use rules and walkmesh that row names; its place in an area, where
// its walkmesh's box joins the area's blocking boxes; and the cylinder test
// that the walk and sight tests sweep against it.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/Quaternion.h"
#include "server/combat/CQVItemRepository.h"
#include "server/world/CQVSObject.h"

struct CQVMoveContact;
class CQVPlaceableSurfaceMesh;
class CQVSItem;

class CQVSPlaceable : public CQVSObject {
public:
    explicit CQVSPlaceable(ObjectId id = kInvalidObjectId);
    ~CQVSPlaceable() override;

    CQVSPlaceable* AsServerPlaceable() override { return this; }
    void RunAiTick() override;
    // The placeable frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // Leaves any area, then joins this one at the position: the "Placeables"
    // row of the appearance gives the use rules and the walkmesh, whose box
    // joins the area's blocking boxes once it loads.
    void AddToArea(CQVSArea* area, const Vector& position);
    void RemoveFromArea();
    // Keeps the quaternion and faces the way it turns +y.
    void SetOrientationQuaternion(const Quaternion& orientation);
    // Whether an upright cylinder can move from start to end past the
    // placeable's walkmesh, placed where the placeable stands: 1 clear, 0
    // blocked with the contact filled.
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact, float zLow,
                                  float zHigh, float radius) const;
    // Use point 1 or 2 of the walkmesh nearer the position (2 on a tie); the
    // placeable's own position when the walkmesh has no use point.
    Vector GetNearestUsePoint(const Vector& position) const;
    CQVPlaceableSurfaceMesh& GetWalkmesh() const { return *m_walkmesh; }

    // "Static": part of the scenery; never woken.
    std::int32_t isStatic = 0;
    // Row of the "Placeables" table.
    std::uint8_t appearance = 0;
    // The row's "PreciseUse" and "Hostile".
    std::int32_t preciseUse = 0;
    std::int32_t hostile = 0;
    // The placeable's entry in its area's blocking boxes; -1 when none.
    std::int32_t boxIndex = -1;
    // "IsCorpse": the remains of a creature, used from farther away.
    std::int32_t isCorpse = 0;

    // The inventory: "HasInventory" says whether the placeable keeps one,
    // "DieWhenEmpty" whether it goes with its last item (such a placeable
    // hears nothing of its inventory's changes).
    CQVItemRepository& GetItemRepository();
    // Takes the item out of the inventory and leaves it with no possessor.
    void DetachItem(CQVSItem* item);
    std::int32_t hasInventory = 0;
    std::int32_t dieWhenEmpty = 0;

private:
    // Places the walkmesh where the placeable stands, turned by its heading.
    void PlaceWalkmesh() const;

    std::unique_ptr<CQVPlaceableSurfaceMesh> m_walkmesh;
    Quaternion m_orientationQuaternion;
    CQVOwnedItemRepository m_itemRepository;
};
