// A placeable: a fixed object of an area (a chest, a terminal, a crate, a
// corpse pile, a light, a body bag). It loads from a "UTP " template or an
// instance file entry and saves back to one; stands in its area with the
// walkmesh of its "Placeables" row, whose box blocks walks and sight and
// whose use points are where creatures stand to use it; can hold items, be
// locked and trapped, carry a light and a conversation; and ticks its
// heartbeat and reacts to the AI events it is sent.
//
// The class spans several sources: CQVSPlaceable.cpp (life, placement,
// light, hardness, use points, items coming in), _Files.cpp (templates and
// saves), _Events.cpp (the tick and the AI and script events).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/combat/CQVItemRepository.h"
#include "server/world/CQVSLockRecord.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSTrapRecord.h"
#include "server/world/FixedObjectEvents.h"

struct CQVMoveContact;
class CQVCPlaceable;
class CQVPlaceableSurfaceMesh;
class CQVSCreature;
class CQVSItem;
class CScriptEventData;

class CQVSPlaceable : public CQVSObject {
public:
    static constexpr std::uint16_t kTemplateResourceType = 2044;
    static constexpr const char* kTemplateFileType = "UTP ";
    // The GIT's "Placeable List" entries.
    static constexpr std::uint32_t kInstanceStructId = 9;

    // The animation of a destroyed placeable.
    static constexpr std::int32_t kAnimationDead = 10072;

    // The scripts besides the trap's and the disarm script, which the trap
    // record keeps.
    enum Script : std::size_t {
        kOnClosed,
        kOnDamaged,
        kOnDeath,
        kOnHeartbeat,
        kOnInvDisturbed,
        kOnLock,
        kOnMeleeAttacked,
        kOnOpen,
        kOnSpellCastAt,
        kOnUnlock,
        kOnUsed,
        kOnUserDefined,
        kOnDialog,
        kOnEndDialogue,
        kScriptCount
    };

    // kInvalidObjectId: a placeable made at run time, with a fresh id.
    explicit CQVSPlaceable(ObjectId id = kInvalidObjectId);
    ~CQVSPlaceable() override;

    CQVSPlaceable* AsServerPlaceable() override { return this; }
    void RunAiTick() override;
    // The placeable frees the payload of every event it receives; AI event
    // 11 deletes the placeable.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;
    CResName GetConversationResName() const override { return conversation; }
    // A plot placeable is never dead and takes no damage.
    std::int32_t IsDead() const override;
    void TakeDamage(std::int32_t amount) override;
    // The spell being applied to the placeable; -1 for none.
    std::int32_t GetCastSpellId() const override { return m_spellId; }
    void SetCastSpellId(std::int32_t spellId) override { m_spellId = spellId; }

    // Files. ReadTemplate answers 1 when the "UTP " template of the name
    // was read, 0 with nothing changed when there is none. In template mode
    // "ItemList" entries name item templates; otherwise they hold whole
    // items.
    std::int32_t ReadTemplate(const CResName& name, std::int32_t templateMode);
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode);
    // 0 when the file refused a field.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct);

    // Leaves any area, then joins this one at the position: the "Placeables"
    // row of the appearance gives the use rules and the walkmesh, whose box
    // joins the area's blocking boxes once it loads.
    void AddToArea(CQVSArea* area, const Vector& position);
    void RemoveFromArea();
    // Keeps the quaternion and faces the way it turns +y.
    void SetOrientationQuaternion(const Quaternion& orientation);
    const Quaternion& GetOrientationQuaternion() const { return m_orientationQuaternion; }
    // Whether an upright cylinder can move from start to end past the
    // placeable's walkmesh, placed where the placeable stands: 1 clear, 0
    // blocked with the contact filled.
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact, float zLow,
                                  float zHigh, float radius) const;
    // Use point 1 or 2 of the walkmesh nearer the position (2 on a tie); the
    // placeable's own position when the walkmesh has no use point.
    Vector GetNearestUsePoint(const Vector& position) const;
    CQVPlaceableSurfaceMesh& GetWalkmesh() const { return *m_walkmesh; }

    // Only placeables whose "Placeables" row has a "LightColor" cell carry
    // a light; the others keep no state and report it off.
    void SetLightState(std::uint8_t state);
    std::uint8_t GetLightState() const;
    // "Hardness" as a permanent, unsaved resistance to every damage type.
    void ApplyHardness();
    // Runs the end-of-dialogue script with the placeable as self.
    std::int32_t EndConversation();
    // The client's copy of the placeable; null while it has none.
    CQVCPlaceable* GetClientPlaceable() const;

    // Casting (CQVSPlaceable_CastSpell.cpp). Queues the cast at the target
    // object (which must stand in the placeable's area; its position is
    // the target point) or, for kInvalidObjectId, at the point; spare is
    // kept with the action but not used. The low byte of the flags names a
    // projectile path that overrides the spell's own; instant casts show
    // the projectile at once. 0, with nothing queued, for a target elsewhere.
    std::int32_t QueueCastSpell(std::int32_t spellId, std::int32_t spare, ObjectId target, const Vector& point,
                                std::uint32_t flags, std::int32_t instant);
    // The handler of the cast-spell action for placeables: the spell is
    // released toward its target; 3 for a dead placeable or an unknown spell.
    std::int32_t RunCastSpellAction(CQVSQueuedAction& entry);

    // The inventory: "HasInventory" says whether the placeable keeps one,
    // "DieWhenEmpty" whether it goes with its last item (such a placeable
    // hears nothing of its inventory's changes).
    CQVItemRepository& GetItemRepository();

    // "LocName" is the base object's name.
    CExoLocText description;
    CResName templateResRef;
    CResName conversation;
    std::uint32_t faction = 0;
    // Row of the "Placeables" table.
    std::uint8_t appearance = 0;
    // Read and kept as 1 whatever the file holds.
    std::int32_t groundPile = 0;
    // Heading in radians, refreshed when saved.
    float bearing = 0.0f;
    CQVSLockRecord lock;
    CQVSTrapRecord trap;
    std::array<CExoText, kScriptCount> scripts;
    std::uint8_t fortitude = 0;
    std::uint8_t will = 0;
    std::uint8_t reflex = 0;
    std::int32_t hasInventory = 0;
    std::int32_t dieWhenEmpty = 0;
    // The row's "PreciseUse" and "Hostile".
    std::int32_t preciseUse = 0;
    std::int32_t hostile = 0;
    // The placeable's entry in its area's blocking boxes; -1 when none.
    std::int32_t boxIndex = -1;
    // "Static": part of the scenery, plot and never woken.
    std::int32_t isStatic = 0;
    // Made at run time: never static.
    std::int32_t createdWithoutId = 0;
    // "IsCorpse": the remains of a creature, used from farther away.
    std::int32_t isCorpse = 0;
    // Added to skill 0 of a creature talking with the placeable.
    std::int32_t skillBonus = 0;
    // Where the script commands' walk over the inventory stands: the index
    // in the repository, the index inside the container item walked, and
    // that container item.
    std::uint16_t inventoryWalkIndex = 0;
    std::uint16_t inventoryWalkInnerIndex = 0;
    ObjectId inventoryWalkContainer = kInvalidObjectId;

    FixedObjectEvents::HeartbeatStamp heartbeat;
    ObjectId lastOpenedBy = kInvalidObjectId;
    ObjectId lastClosedBy = kInvalidObjectId;
    ObjectId lastUsedBy = kInvalidObjectId;
    ObjectId lastTrapTriggeredBy = kInvalidObjectId;
    ObjectId lastDisarmedBy = kInvalidObjectId;
    ObjectId lastLockedBy = kInvalidObjectId;
    ObjectId lastUnlockedBy = kInvalidObjectId;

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
    // The items a body bag takes from the creature: those equipped in the
    // slots 0x1 up to 0x2000 in slot order, then those it carries; with
    // droppableOnly, only the droppable ones.
    static std::vector<CQVSItem*> CollectLootableItems(CQVSCreature& creature, bool droppableOnly);
    std::int32_t CountItems(std::int32_t droppableOnly);
    // The "bodybag" row's appearance of the placeable's bag.
    std::uint8_t GetBodyBagAppearance() const;
    // Makes the placeable a body bag of the "Placeables" row; 1.
    std::int32_t InitAsBodyBag(std::uint8_t appearanceRow);
    std::int32_t useable = 0;
    std::int32_t open = 0;
    // Set while a player's creature waits for the placeable to swing open
    // before its inventory shows.
    std::int32_t opening = 0;
    // Row of the "bodybag" table of the bag the placeable leaves.
    std::uint8_t bodyBag = 0;
    std::int32_t isBodyBag = 0;
    std::int32_t isBodyBagVisible = 1;
    ObjectId bodyBagOwnerId = kInvalidObjectId;
    std::int32_t hardness = 0;

private:
    // Whether the appearance's "Placeables" row has a "LightColor" cell.
    bool HasLightColor() const;
    // Places the walkmesh where the placeable stands, turned by its heading.
    void PlaceWalkmesh() const;
    void ReadItemList(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode);
    std::int32_t SaveItemList(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void HandleScriptEvent(ObjectId caller, std::unique_ptr<CScriptEventData> event, std::uint32_t day,
                           std::uint32_t time);
    void HandleSpellImpact(ObjectId caller, void* data);
    // AI event 11: out of the area, then gone.
    void Destroy();

    std::unique_ptr<CQVPlaceableSurfaceMesh> m_walkmesh;
    Quaternion m_orientationQuaternion;
    CQVOwnedItemRepository m_itemRepository;
    std::uint8_t m_lightState = 1;
    std::int32_t m_spellId = -1;
};
