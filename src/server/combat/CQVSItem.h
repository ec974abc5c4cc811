// A server item: a weapon, armour, a usable, a card, a credit chip or a
// container. It lies in an area, sits in the repository of a creature, a
// placeable, a store, a container item or the party, or is equipped. Combat,
// the creature's equipment, stores, the party and the engine commands read
// its properties, stacks and charges through it.
//
// The class spans several sources by concern: CQVSItem.cpp (the object, its
// place, events and per-tick cooldowns), _File.cpp (the GFF fields),
// _Stacks.cpp (stacks, copies, property queries, cost), _Possession.cpp
// (changes of hands and their events), _Uses.cpp (uses and charges),
// _Container.cpp (container items).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/combat/CQVItem.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/world/CQVSObject.h"

class C2DA;
class CQVCItem;
class CResGFF;
struct CResGFFStruct;

class CQVSItem : public CQVItem, public CQVSObject {
public:
    // Flag bits.
    static constexpr std::uint16_t kFlagIdentified = 1u << 0;
    static constexpr std::uint16_t kFlagOpen = 1u << 1;
    static constexpr std::uint16_t kFlagInfinite = 1u << 2;
    static constexpr std::uint16_t kFlagDropable = 1u << 3;
    static constexpr std::uint16_t kFlagPickpocketable = 1u << 4;
    static constexpr std::uint16_t kFlagStolen = 1u << 5;
    static constexpr std::uint16_t kFlagNonEquippable = 1u << 6;
    static constexpr std::uint16_t kFlagNew = 1u << 7;
    static constexpr std::uint16_t kFlagDeleting = 1u << 8;
    // The animation an item starts with.
    static constexpr std::int32_t kItemAnimation = 10001;
    // Containers inside containers are read this deep; deeper lists are
    // dropped, so a file cannot nest its way through the stack.
    static constexpr std::int32_t kMaxContainerDepth = 8;
    // One read of an item list makes at most this many items, counting those
    // of the lists nested in it: a list may name one struct many times, even
    // the struct that holds it, and would otherwise multiply at each level.
    static constexpr std::uint32_t kMaxItemsPerRead = 512;
    // The data of a destroy event that the script destroy command queues.
    static constexpr std::intptr_t kScriptDestroy = 1;
    // Feedback and script event numbers of possession changes.
    static constexpr std::int32_t kFeedbackItemReceived = 50;
    static constexpr std::int32_t kFeedbackItemLost = 51;
    static constexpr std::uint16_t kScriptEventAcquired = 19;
    static constexpr std::uint16_t kScriptEventLost = 20;
    static constexpr std::uint16_t kScriptEventOpened = 22;
    static constexpr std::uint16_t kScriptEventClosed = 23;
    static constexpr std::uint16_t kScriptEventDisturbed = 27;
    // The status-summary event a script destroy of a player's item records.
    static constexpr std::int32_t kStatusItemDestroyed = 8;
    // Base item ItemType values.
    static constexpr std::uint8_t kItemTypeCredits = 23;
    static constexpr std::uint8_t kItemTypeCard = 42;

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSItem(ObjectId id = kInvalidObjectId);
    // A detached copy's item: no id, outside the object table, the AI
    // master and the module's tags.
    explicit CQVSItem(Detached detached);
    ~CQVSItem() override;

    CQVSItem* AsServerItem() override { return this; }

    // Cooldowns of timed use properties run out here.
    void RunAiTick() override;
    // 1 runs a stored continuation, 16 uses up one unit of the stack, 11
    // destroys the item; other kinds are ignored.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // Place. A null area only takes the item off the ground.
    void PlaceInArea(CQVSArea* area, std::int32_t notify, const Vector& position);
    void RemoveFromArea();

    // Accessors read through the base item row.
    // The base item's DamageFlags; 8 when there is no row or it is 0.
    std::uint32_t GetDamageFlags() const;
    // BaseAC for armour (ModelType 1), else 0.
    std::uint32_t GetBaseArmourClass() const;
    std::int32_t InBaseItemRange8To10() const;
    // "i<ItemClass>_m_<nnn>" for a gender-specific base item, else
    // "i<ItemClass>_<nnn>", from the texture variation for armour and the
    // model variation otherwise; empty without a row.
    CResName GetIconResName() const;
    // The text the item's panels describe it with: the lines of its active
    // properties (weapon, bonus, defence and special sections) followed by
    // its identified description in the player's language (CQVSItem_Description.cpp,
    // _DescriptionBonus.cpp).
    CExoText GetDescriptionText() const;
    // The client's copy of the item; null while it has none.
    CQVCItem* GetClientItem() const;
    void MarkIdentified(std::int32_t identified);
    bool HasFlag(std::uint16_t flag) const { return (flags & flag) != 0; }
    void SetFlag(std::uint16_t flag, bool on);

    // The GFF fields.
    // 1 when the "UTI " template was read; 0 leaves the item unchanged.
    std::int32_t ReadTemplate(const CResName& name);
    void ReadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct);
    void ReadItemList(const CResGFF& file, const CResGFFStruct& gffStruct);
    std::int32_t ReadFromItemListEntry(const CResGFF& file, const CResGFFStruct& gffStruct);
    // The id an "ItemList" entry saved for its item, or kInvalidObjectId
    // (with a warning) when a live object holds it or no server object may:
    // a saved item never displaces a live object.
    static ObjectId UsableSavedId(ObjectId saved);
    // 1 when every field was written, 0 when the file refused one.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    std::int32_t SaveItemList(CResGFF& file, const CResGFFStruct& gffStruct) const;
    std::int32_t SavePropertiesList(CResGFF& file, const CResGFFStruct& gffStruct) const;

    // Stacks, copies, properties and cost.
    std::int32_t IsStackableWith(const CQVSItem& other) const;
    // 1 when the other item's whole stack moved in (the caller deletes it).
    std::int32_t MergeStack(CQVSItem& other);
    // A new item of n units taken off this stack; null unless 0 < n < stack.
    std::unique_ptr<CQVSItem> SplitStack(std::int32_t count);
    // The entry of the party's card collection a card of this model
    // variation counts in: (ModelVariation + 11) mod 18 for variations 1
    // to 18, -1 for any other.
    std::int32_t GetCardKind() const;
    std::int32_t CopyFrom(const CQVSItem* source);
    // Whether the property counts: not an upgrade, or its slot installed.
    bool IsPropertyActive(const CQVItemPropertyEntry& entry) const;
    std::int32_t HasProperty(std::uint16_t kind, std::uint16_t subtype) const;
    std::int32_t FindProperty(std::uint16_t kind, std::uint16_t subtype, const CQVItemPropertyEntry*& found) const;
    CQVItemPropertyEntry* GetUseProperty(std::int32_t index);
    CQVItemPropertyEntry* GetStaticProperty(std::int32_t index);
    std::int32_t GetUsePropertyCount() const { return static_cast<std::int32_t>(useProperties.size()); }
    std::int32_t GetStaticPropertyCount() const { return static_cast<std::int32_t>(staticProperties.size()); }
    void ApplyStaticProperties(CQVSCreature* creature, std::int32_t first, std::int32_t second);
    void RemoveStaticProperties(CQVSCreature* creature, std::int32_t value);
    std::uint32_t ComputeCost() const;
    std::uint8_t GetValueTier() const;
    // The character level an item asks of a player character: its value
    // tier (1 for plot items).
    std::uint8_t GetRequiredLevel() const { return GetValueTier(); }
    std::uint8_t GetUpgradeCategory(const C2DA& table) const;

    // Changes of hands: records the new possessor (kInvalidObjectId for
    // none) and posts the acquire, loss and disturbed events and feedback.
    // previous names the holder the caller already took the item from.
    void ChangePossessor(ObjectId newPossessor, std::int32_t events, std::int32_t feedback,
                         ObjectId previous = kInvalidObjectId);

    // Uses and charges of use property index.
    std::uint16_t GetUsesLeft(std::int32_t index) const;
    void SyncPropertyUses();
    void SpendUse(std::int32_t index, ObjectId user);

    // Description texts. Talk-table texts come through the client's cache;
    // every table row, cost, parameter and subtype is checked against its
    // table, and a missing cell leaves its text as it was.
    static constexpr std::uint16_t kNoCostValue = 0xFFFF;
    static constexpr std::uint16_t kNoParameter = 255;
    void GetPropertyTexts(std::uint16_t kind, std::uint16_t subtype, std::uint16_t costValue,
                          std::uint16_t parameterValue, CExoText& name, CExoText& subtypeText, CExoText& costText,
                          CExoText& parameterText) const;
    static void GetDamageTypeNames(std::uint32_t flags, CExoText& text);
    static void GetDamageDice(std::uint16_t costValue, std::int64_t& low, std::int64_t& high);
    static void GetOnHitNumbers(std::uint16_t costValue, std::uint16_t parameterValue, std::int32_t& chance,
                                std::int32_t& rounds, std::int32_t& dc);
    void AppendRequiredFeats(std::string& text) const;
    void AppendDamageText(std::string& text) const;
    void AppendRangeText(std::string& text) const;
    void AppendCriticalText(std::string& text) const;
    void AppendOnHitText(std::string& text) const;
    void AppendWeaponSizeNote(std::string& text) const;
    void AppendAttackBonusText(std::string& text) const;
    void AppendVersusLines(std::uint16_t kind, std::string& text) const;
    void AppendDefenceText(std::string& text) const;
    void AppendSpecialPropertiesText(std::string& text) const;
    // What the properties of one upgrade slot do, installed or not: a
    // heading and their lines in text order; empty when none sits there
    // (CQVSItem_UpgradeText.cpp).
    CExoText GetUpgradeDescription(std::int32_t slot) const;
    static void AppendPropertyLine(std::uint16_t kind, std::uint16_t subtype, std::uint16_t costValue,
                                   std::uint16_t parameterValue, std::vector<CExoText>& lines);
    static void JoinSortedLines(std::vector<CExoText>& lines, CExoText& output);
    // Whether an active property of the kind sits in either list.
    bool HasActivePropertyKind(std::uint16_t kind) const;
    // Whether another active static property of the same kind and subtype
    // has a higher cost value.
    bool IsOutranked(const CQVItemPropertyEntry& entry) const;

    // Containers.
    bool IsContainer() const { return m_container != nullptr; }
    CQVItemRepository* GetContainer() const { return m_container.get(); }
    // A container's own weight and its contents; else weight x stack.
    std::uint32_t GetTotalWeight() const;
    void OpenContainer(ObjectId opener);
    void CloseContainer(ObjectId closer, std::int32_t moveContents);
    void CloseForViewers();
    // Moves the item from its holder (or the ground) into this container;
    // 0 when the item is not where the caller said, or when this container
    // lies inside the item (a bag never ends up inside itself).
    std::int32_t TakeItemIntoContainer(CQVSItem*& item, ObjectId expectedHolder, std::int32_t feedback);
    // Whether this item lies in the container, directly or in a container
    // inside it.
    bool IsInside(const CQVSItem& container) const;

    ObjectId possessor = kInvalidObjectId;
    std::int32_t stackSize = 1;
    // Where the scripts' walk over a container's contents stands.
    std::uint16_t inventoryWalkIndex = 0;
    std::int32_t charges = 50;
    std::int32_t maxCharges = 0;
    std::int32_t addedCost = 0;
    std::uint8_t modelVariation = 1;
    std::uint8_t bodyVariation = 0;
    std::uint8_t textureVariation = 0;
    // Bit n set when upgrade slot n is installed.
    std::uint32_t upgrades = 0;
    std::uint32_t armourClass = 0;
    // Tenths of a pound, from the base item.
    std::uint32_t weight = 0;
    CExoLocText description;
    CExoLocText identifiedDescription;
    std::uint16_t flags = kFlagDropable | kFlagPickpocketable;
    // Kinds 10, 37, 46 and 53.
    std::vector<CQVItemPropertyEntry> useProperties;
    std::vector<CQVItemPropertyEntry> staticProperties;
    // What the possessor's player was last told of the uses.
    std::uint8_t sentUsableMask = 0;
    std::array<std::uint8_t, 8> sentUsesCounts{};

private:
    void ReadFromGffAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth);
    void ReadItemListAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth);
    std::int32_t ReadTemplateAtDepth(const CResName& name, std::int32_t depth);
    std::int32_t ReadEntryAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth);
    void ReadProperties(const CResGFF& file, const CResGFFStruct& gffStruct);
    void MakeContainerForBaseItem();
    // Files the tag with the running module, when one runs.
    void RegisterTag() const;
    void UnregisterTag() const;
    // The destroy event's work.
    void Destroy(std::intptr_t data);
    void TakeOutOfPossessor(std::intptr_t data);
    // Sends the client the item's destruction and queues its destroy event.
    void QueueDestruction(ObjectId user);
    bool DestroysWhenUsedUp() const;
    void ExpireCooldowns();
    // One line of the description's last section, for the kinds it lists.
    void AppendOtherPropertyLine(const CQVItemPropertyEntry& entry, std::string& text) const;

    CQVOwnedItemRepository m_container;
};
