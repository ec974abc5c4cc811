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
    std::int32_t hasInventory = 0;
    std::int32_t dieWhenEmpty = 0;

    // ---- Containers and body bags (CQVSPlaceable_Container.cpp).
    static constexpr std::int32_t kAnimationOpen = 10075;
    static constexpr std::int32_t kAnimationClosed = 10076;
    // Takes the item from its possessor (expected to be the one named) into
    // the inventory; 0, with nothing changed, when the item is not there or
    // the placeable keeps no inventory. The item comes back as the stack it
    // ended in.
    std::int32_t TakeItemIntoInventory(CQVSItem*& item, ObjectId expectedPossessor, std::int32_t feedback);
    // Takes the item out of the inventory and leaves it with no possessor;
    // 1 when it was there.
    std::int32_t DetachItem(CQVSItem* item);
    void OpenInventory(ObjectId opener, std::int32_t animate);
    // With give-all the closing player's creature takes every item.
    void CloseInventory(ObjectId closer, std::int32_t giveAll);
    void CloseForAllPlayers();
    // Loots a creature (its equipment below slot 0x4000, its carried items
    // and its credits) or a placeable; the number of items moved.
    std::int32_t TakeAllItemsFrom(ObjectId source, std::int32_t droppableOnly);
    std::int32_t CountItems(std::int32_t droppableOnly);
    // The "bodybag" row's appearance of the placeable's bag.
    std::uint8_t GetBodyBagAppearance() const;
    // Makes the placeable a body bag of the "Placeables" row; 1.
    std::int32_t InitAsBodyBag(std::uint8_t appearanceRow);
    std::int32_t useable = 1;
    std::int32_t open = 0;
    // Row of the "bodybag" table of the bag the placeable leaves.
    std::uint8_t bodyBag = 0;
    std::int32_t isBodyBag = 0;
    std::int32_t isBodyBagVisible = 1;
    ObjectId bodyBagOwnerId = kInvalidObjectId;
    std::int32_t hardness = 0;

private:
    // Places the walkmesh where the placeable stands, turned by its heading.
    void PlaceWalkmesh() const;

    std::unique_ptr<CQVPlaceableSurfaceMesh> m_walkmesh;
    Quaternion m_orientationQuaternion;
    CQVOwnedItemRepository m_itemRepository;
};
