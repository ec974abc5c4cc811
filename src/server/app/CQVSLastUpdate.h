// What the server last sent each player's client, so that an update sends
// only what changed: the equipment and item lists, one record per object
// the client knows and the controlled creature. Each record
// starts unsent; the object-update writer compares the live values with it,
// sends the differences and stores the new values back.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"

// The equipment slots and the three item lists: type 0 the open
// container's items, 1 the inventory, 2 a third list of the same kind.
class CQVSLastUpdateItems {
public:
    static constexpr std::int32_t kEquipmentSlots = 18;
    static constexpr std::int32_t kContainerList = 0;
    static constexpr std::int32_t kInventoryList = 1;
    static constexpr std::int32_t kThirdList = 2;

    struct Entry {
        ObjectId item = kInvalidObjectId;
        std::int32_t stackSize = 0;
        std::int32_t cost = 0;
    };
    using List = std::list<Entry>;
    // A position in a list; the list's end for none.
    using Position = List::iterator;

    CQVSLastUpdateItems();

    void ResetEquipment();
    void ClearInventoryList() { m_lists[kInventoryList].clear(); }
    void ClearContainerList() { m_lists[kContainerList].clear(); }
    // A new entry at the head of the list of type 0, 1 or 2; nothing for
    // another type.
    void AddEntry(ObjectId item, std::int32_t type, std::int32_t stackSize, std::int32_t cost);
    // The writer walks from the head with "previous" steps; both answer
    // null for a list of another type and at the end.
    Entry* GetHeadPosition(std::int32_t type, Position& position);
    Entry* GetPrevPosition(std::int32_t type, Position& position);
    Entry* GetEntryAt(std::int32_t type, Position position);
    void RemoveAt(std::int32_t type, Position position);
    std::size_t GetCount(std::int32_t type) const;

    // The list of type 0, 1 or 2, head first; null for another type.
    List* ListOf(std::int32_t type);

    std::array<ObjectId, kEquipmentSlots> equippedItem{};
    std::array<std::int32_t, kEquipmentSlots> equippedCount{};
    ObjectId containerOwner = kInvalidObjectId;

private:
    std::array<List, 3> m_lists;
};

// The looks of a creature as its appearance ('P') records carry them: the
// items shown in the slots 0x20, 0x10, 2 and 1, then the body values.
struct CQVSAppearanceBlock {
    std::array<ObjectId, 4> items{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId, kInvalidObjectId};
    std::uint16_t appearanceType = 0;
    std::uint8_t body = 0;
    std::uint8_t gender = 0;
    std::array<std::uint8_t, 4> further{};
    std::uint8_t head = 0;
    std::uint8_t texture1 = 0;
    std::uint8_t texture2 = 0;
    std::int32_t headFlag = 0;
    std::uint8_t head2 = 0;

    bool operator==(const CQVSAppearanceBlock&) const = default;
};

// What a creature's conditions group ('U' bit 0x40) sends.
struct CQVSConditionValues {
    std::uint16_t word = 0;
    std::uint8_t mode = 0;
    std::uint16_t modeFlags = 0;
    ObjectId target = kInvalidObjectId;
    std::int32_t inCombat = 0;
    std::uint8_t stealthMode = 0;
    std::int32_t stealthArgument = 0;
    std::uint8_t attitude = 0;

    bool operator==(const CQVSConditionValues&) const = default;
};

// What a creature's character group ('U' bit 0x1000) sends.
struct CQVSCharacterValues {
    std::uint16_t race = 0;
    CExoText subrace;
    std::uint8_t subraceIndex = 0;
    std::uint8_t gender = 0;
    std::int16_t goodEvil = 0;
    std::int32_t selectableWhenDead = 0;
    std::vector<std::array<std::uint8_t, 2>> classes;

    bool operator==(const CQVSCharacterValues& other) const
    {
        return race == other.race && subrace == other.subrace && subraceIndex == other.subraceIndex &&
               gender == other.gender && goodEvil == other.goodEvil &&
               selectableWhenDead == other.selectableWhenDead && classes == other.classes;
    }
};

// One visual effect as the client was told of it.
struct CQVSSentVisualEffect {
    std::uint16_t effect = 0;
    ObjectId beamTarget = kInvalidObjectId;
    std::uint8_t node = 0;

    bool operator==(const CQVSSentVisualEffect&) const = default;
};

// What a creature's records last sent beyond what every object's carry:
// its looks and names ('P'), its targets, path, conditions, speeds and the
// health band, party, perception, state and character groups ('U'), by the
// update bit that sends them. Only creatures have one.
struct CQVSSentCreatureValues {
    CQVSAppearanceBlock appearanceBlock;
    std::uint16_t soundSet = 0;
    // 'P' 0x400.
    CExoLocText firstName;
    CExoLocText lastName;
    // 0x2.
    ObjectId attentionTarget = kInvalidObjectId;
    ObjectId attackTarget = kInvalidObjectId;
    // 0x4.
    std::uint8_t movementKind = 0;
    Vector lastPathPoint{};
    // 0x40.
    CQVSConditionValues conditions;
    // 0x100, as sent (times 1000).
    float walkSpeed = 0.0f;
    float runSpeed = 0.0f;
    // 0x800.
    std::uint8_t healthBand = 0;
    // 0x4000: party flag, condition bit 6, faction flag, leader, linked.
    std::array<std::int32_t, 5> partyState{};
    // 0x8000: seen, heard, bit 4 (the player's own creature: the count of
    // its id in the module's player creatures).
    std::array<std::int32_t, 3> perception{};
    // 0x20000.
    std::uint8_t stateBits = 0;
    // 0x1000.
    CQVSCharacterValues character;
};

// One object the client knows: the values the object update stream last
// sent of it, by the update bit that sends them. A first pass makes one for
// every object around the player, so it holds only what every kind of
// object sends; a creature's further values live in a block of their own.
class CQVSLastUpdateObject {
public:
    explicit CQVSLastUpdateObject(ObjectId object);

    ObjectId objectId = kInvalidObjectId;
    std::uint8_t objectType = 0;
    // 0x1.
    Vector position{};
    ObjectId area = kInvalidObjectId;
    // 0x2.
    Vector orientation{};
    // 0x4.
    std::int32_t animation = 10001;
    float animationSpeed = 1.0f;
    // 0x20: the custom portrait is kept only while the number says the
    // object has one (0xFFFE and above).
    std::uint16_t portraitId = 0;
    CResName portrait;
    // 0x8.
    std::vector<CQVSSentVisualEffect> visualEffects;
    // 0x10: doors and placeables (traps keep the revealed flag and faction).
    std::vector<ObjectId> trapDetectors;
    std::int32_t trapFlag = 0;
    std::int32_t trapRevealed = 0;
    std::int32_t locked = 0;
    std::int32_t plotFlag = 0;
    std::uint32_t trapFaction = 0;
    // The destroy settings: 0x100000 (creatures), 0x1 (placeables), and
    // whatever the object's destroy setters wrote since.
    std::int32_t noFade = 0;
    std::int32_t corpse = 0;
    std::uint32_t fadeDelay = 0;
    // The steering record: what the client last heard of the creature's
    // direct moves.
    std::int32_t moveWord = 0;
    std::int32_t moveStep = 0;
    std::uint16_t moveMask = 0;
    std::int32_t lastMoveStamp = 0;
    // 0x400 and 0x80000, and what the player's own character record keeps
    // of its creature.
    std::array<std::int32_t, 4> hitPoints{};
    std::array<std::int32_t, 4> forcePoints{};
    std::array<std::uint8_t, 6> abilities{};
    std::array<std::uint8_t, 6> effectiveAbilities{};
    std::vector<std::array<std::uint8_t, 2>> skillRanks;

    // A creature's further values, made on first use.
    CQVSSentCreatureValues& CreatureValues();
    // As sent; unsent values while none were made.
    const CQVSSentCreatureValues& GetCreatureValues() const;

private:
    std::unique_ptr<CQVSSentCreatureValues> m_creature;
};

// The player's controlled creature as its last character ('I') records
// told the client: what each group sent, to be compared with the creature
// in the next pass. A fresh one (CQVSPlayer::ResetCharacterSnapshot) holds
// nothing sent, so the first record carries every group. The abilities,
// skills, portrait, hit and force points are kept in the creature's own
// sent-object record instead.
class CQVSLastUpdateCreature {
public:
    static constexpr std::int32_t kActionSlots = 10;
    static constexpr std::uint16_t kNoAction = 0xFFFF;
    // One of the ten action slots the player's display shows.
    struct ActionSlot {
        std::uint16_t actionId = kNoAction;
        std::uint16_t kind = kNoAction;
        std::uint16_t subKind = kNoAction;
        Vector location{};
        std::uint32_t parameter = 0;
        ObjectId target = kInvalidObjectId;

        bool IsEmpty() const { return actionId == kNoAction && kind == kNoAction; }
        bool operator==(const ActionSlot&) const = default;
    };
    struct FeatUse {
        std::uint16_t feat = 0;
        std::uint8_t uses = 0;

        bool operator==(const FeatUse&) const = default;
    };
    // An object the creature perceives: bit 0 seen, bit 1 heard, bit 4
    // the perception bit 4 (CQVSPerceptionEntry's flags, the others off).
    struct PerceptionEntry {
        ObjectId object = kInvalidObjectId;
        std::uint8_t flags = 0;

        bool operator==(const PerceptionEntry&) const = default;
    };
    // One entry of the status list (the creature's status icons): value 1
    // the icon's row, value 2 whether it is good, value 3 its priority.
    // Entries a longer list adds start as the client's do.
    struct StatusEntry {
        std::int32_t value1 = 0;
        std::int32_t value2 = 1;
        std::uint8_t value3 = 0;

        bool operator==(const StatusEntry&) const = default;
    };
    // The pending power changes: removed from class slot 0, added to it,
    // removed from class slot 1, added to it (the order 'I' sends them in).
    static constexpr std::size_t kPendingPowerLists = 4;

    // 0x1.
    std::int32_t gold = 0;
    std::int16_t armorClass = 0;
    std::int16_t reservedValue = 0;
    std::int32_t canLevelUp = 0;
    std::int32_t totalLevel = 0;
    std::uint32_t experience = 0;
    // 0x2.
    std::uint16_t skillUsability = 0;
    // 0x4.
    std::vector<std::uint16_t> featList;
    std::vector<std::uint16_t> bonusFeatList;
    std::vector<FeatUse> featUses;
    // 0x8.
    std::uint16_t stateWord = 0;
    // 0x100.
    std::array<ActionSlot, kActionSlots> actionSlots{};
    // 0x2000.
    std::vector<PerceptionEntry> perceptionList;
    // 0x10: the known powers of class slots 0 and 1, and what the last
    // comparison found changed (sent, then cleared).
    std::array<std::vector<std::uint32_t>, 2> knownPowers;
    std::array<std::vector<std::uint32_t>, kPendingPowerLists> pendingPowerChanges;
    // 0x40.
    std::array<std::uint8_t, 2> casterValues{};
    // 0x4000.
    std::vector<StatusEntry> statusList;

    void ClearKnownPowers();
    void ClearPendingPowerChanges();
    void AppendPower(std::int32_t classSlot, std::uint32_t power);
    // -1 past the end or for a class slot other than 0 or 1.
    std::int64_t GetPower(std::int32_t classSlot, std::size_t n) const;
    // Class slots 0 and 1 only; 0 for any other.
    std::uint8_t GetCasterValue(std::int32_t classSlot) const;
    void SetCasterValue(std::int32_t classSlot, std::uint8_t value);
};
