// The GFF fields of items: "UTI " templates, items saved inside games and
// area files, the container's "ItemList" and the short item list entries
// that name a template.
#include <cstdio>
#include <type_traits>

#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAddCost{"AddCost"};
constinit const CResGFFLabel kLabelBaseItem{"BaseItem"};
constinit const CResGFFLabel kLabelChanceAppear{"ChanceAppear"};
constinit const CResGFFLabel kLabelCharges{"Charges"};
constinit const CResGFFLabel kLabelCostTable{"CostTable"};
constinit const CResGFFLabel kLabelCostValue{"CostValue"};
constinit const CResGFFLabel kLabelDELETING{"DELETING"};
constinit const CResGFFLabel kLabelDescIdentified{"DescIdentified"};
constinit const CResGFFLabel kLabelDescription{"Description"};
constinit const CResGFFLabel kLabelDropable{"Dropable"};
constinit const CResGFFLabel kLabelEquippedRes{"EquippedRes"};
constinit const CResGFFLabel kLabelIdentified{"Identified"};
constinit const CResGFFLabel kLabelInventoryRes{"InventoryRes"};
constinit const CResGFFLabel kLabelItemList{"ItemList"};
constinit const CResGFFLabel kLabelLocalizedName{"LocalizedName"};
constinit const CResGFFLabel kLabelMaxCharges{"MaxCharges"};
constinit const CResGFFLabel kLabelModelPart1{"ModelPart1"};
constinit const CResGFFLabel kLabelModelVariation{"ModelVariation"};
constinit const CResGFFLabel kLabelNewItem{"NewItem"};
constinit const CResGFFLabel kLabelNonEquippable{"NonEquippable"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelParam1{"Param1"};
constinit const CResGFFLabel kLabelParam1Value{"Param1Value"};
constinit const CResGFFLabel kLabelPickpocketable{"Pickpocketable"};
constinit const CResGFFLabel kLabelPlot{"Plot"};
constinit const CResGFFLabel kLabelPropertiesList{"PropertiesList"};
constinit const CResGFFLabel kLabelPropertyName{"PropertyName"};
constinit const CResGFFLabel kLabelStackSize{"StackSize"};
constinit const CResGFFLabel kLabelStolen{"Stolen"};
constinit const CResGFFLabel kLabelSubtype{"Subtype"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelTextureVar{"TextureVar"};
constinit const CResGFFLabel kLabelUpgradeType{"UpgradeType"};
constinit const CResGFFLabel kLabelUpgrades{"Upgrades"};
constinit const CResGFFLabel kLabelUseable{"Useable"};
constinit const CResGFFLabel kLabelUsesPerDay{"UsesPerDay"};

constexpr std::uint16_t kResourceTypeUti = 2025;
constexpr const char* kFileTypeUti = "UTI ";

// Decides which list an element goes into: ReadProperties puts kinds 10, 37, 46 and 53 into
// useProperties and the other kinds into staticProperties.
bool IsUseKind(std::uint16_t kind)
{
    return kind == 10 || kind == 37 || kind == 46 || kind == 53;
}

// Sets or clears a flag bit from a UInt8 field, the default being the bit
// as it stands unless one is given.
void ReadFlag(const CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label, CQVSItem& item,
              std::uint16_t flag, std::uint8_t defaultValue)
{
    // Whether the field was present is not looked at, because the default already covers its
    // absence. SetFlag runs either way, so a default of 0 clears a bit that was set.
    bool found = false;
    item.SetFlag(flag, file.ReadUInt8(gffStruct, label, found, defaultValue) != 0);
}

// Handed to ReadFlag as the default where an absent field must leave the flag alone.
std::uint8_t CurrentBit(const CQVSItem& item, std::uint16_t flag)
{
    return item.HasFlag(flag) ? 1 : 0;
}

// Reads one property element; members whose field is absent keep their
// value.
void ReadProperty(const CResGFF& file, const CResGFFStruct& element, bool useProperty, CQVItemPropertyEntry& entry)
{
    bool found = false;
    const std::uint16_t kind = file.ReadUInt16(element, kLabelPropertyName, found, 0);
    if (found) {
        entry.kind = kind;
    }
    const auto readInto = [&](CResGFFLabelRef label, auto& member) {
        bool present = false;
        using Member = std::remove_reference_t<decltype(member)>;
        // The member's own size picks the field width: a one-byte member is read as UInt8, a wider
        // one as UInt16. Changing a member's type therefore changes how it is read, and the write
        // in SavePropertiesList has to change with it.
        const auto value = sizeof(Member) == 1 ? file.ReadUInt8(element, label, present, 0)
                                               : file.ReadUInt16(element, label, present, 0);
        if (present) {
            member = static_cast<Member>(value);
        }
    };
    readInto(kLabelSubtype, entry.subtype);
    readInto(kLabelCostTable, entry.costTable);
    readInto(kLabelCostValue, entry.costValue);
    readInto(kLabelParam1, entry.parameter);
    readInto(kLabelParam1Value, entry.parameterValue);
    readInto(kLabelChanceAppear, entry.chance);
    // From here on a value is stored even when the field is absent. Without "Useable" a use
    // property counts as usable and a static one does not; a value from the file is brought down
    // to 0 or 1.
    entry.usable = file.ReadUInt8(element, kLabelUseable, found, useProperty ? 1 : 0) != 0 ? 1 : 0;
    // kUnset marks a missing count, which ReadFromGffAtDepth looks for when it works one out from
    // costValue.
    entry.usesPerDay = file.ReadUInt8(element, kLabelUsesPerDay, found, CQVItemPropertyEntry::kUnset);
    // An absent "UpgradeType" gives kUnset, which IsPropertyActive takes as active whatever
    // upgrades the item has.
    entry.upgradeSlot = file.ReadUInt8(element, kLabelUpgradeType, found, CQVItemPropertyEntry::kUnset);
}

// The format must hold exactly one conversion, and one that takes an unsigned. snprintf cuts the
// text after 159 characters. The reported line is the one in this helper, so the message itself
// has to tell the cases apart.
void Warn(const char* format, unsigned value)
{
    char comment[160];
    std::snprintf(comment, sizeof(comment), format, value);
    ReportExoWarning(__LINE__, __FILE__, comment);
}

// The items made so far by the outermost item-list read under way on this
// thread, which the lists nested in it share.
struct ItemListRead {
    // How many item-list reads are open inside each other on this thread; 0 means none is under
    // way.
    int nesting = 0;
    // Raised before an item is created and not lowered when its entry then fails to read, so
    // failed entries use up the share too.
    std::uint32_t made = 0;
    // Set when TakeOne refuses an item and kept until the outermost scope ends, so one warning
    // covers the whole read.
    bool stopped = false;
};
thread_local ItemListRead t_itemListRead;

// Marks one item-list read; the outermost one starts the count afresh and,
// as it ends, warns when the count stopped it.
class ItemListReadScope {
public:
    ItemListReadScope()
    {
        // A nested scope finds a number above 0 and leaves the running count alone. The assignment
        // for the outermost one overwrites the increment, which is why it puts nesting back to 1
        // itself.
        if (t_itemListRead.nesting++ == 0) {
            t_itemListRead = ItemListRead{1, 0, false};
        }
    }
    ~ItemListReadScope()
    {
        // The decrement must happen in every scope, nested or not; a missed one would keep the
        // next read on this thread from starting afresh.
        if (--t_itemListRead.nesting == 0 && t_itemListRead.stopped) {
            Warn("An item list holds more than %u items, counting those inside containers; the rest are dropped",
                 static_cast<unsigned>(CQVSItem::kMaxItemsPerRead));
        }
    }
    ItemListReadScope(const ItemListReadScope&) = delete;
    ItemListReadScope& operator=(const ItemListReadScope&) = delete;

    // Counts an item about to be made; false once the read has made its
    // share.
    static bool TakeOne()
    {
        // A refusal leaves the count at the limit, so the enclosing lists are refused on their
        // next call as well and their loops end too.
        if (t_itemListRead.made >= CQVSItem::kMaxItemsPerRead) {
            t_itemListRead.stopped = true;
            return false;
        }
        ++t_itemListRead.made;
        return true;
    }
};

} // namespace

std::int32_t CQVSItem::ReadTemplate(const CResName& name)
{
    return ReadTemplateAtDepth(name, 0);
}

std::int32_t CQVSItem::ReadTemplateAtDepth(const CResName& name, std::int32_t depth)
{
    CResGFF file(kResourceTypeUti, CExoText(kFileTypeUti), name);
    CResGFFStruct root;
    // Nothing has been written to the item yet, so a template that cannot be loaded leaves it as
    // it was.
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    ReadFromGffAtDepth(file, root, depth);
    return 1;
}

void CQVSItem::ReadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    ReadFromGffAtDepth(file, gffStruct, 0);
}

void CQVSItem::ReadItemList(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    ReadItemListAtDepth(file, gffStruct, 0);
}

// Takes either form of entry, a full item or a template name, and gives 0 only when a named
// template cannot be loaded.
std::int32_t CQVSItem::ReadFromItemListEntry(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    return ReadEntryAtDepth(file, gffStruct, 0);
}

// Lays the fields over the item's present values. Some absent fields keep what the item holds,
// such as "Tag" and "StackSize"; others fall to a fixed value, such as 1 for "Identified" and 50
// for "Charges". Reading a sparse struct into a filled item can therefore change it. Later steps
// use baseItem, row and the property lists, so the order matters.
void CQVSItem::ReadFromGffAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth)
{
    bool found = false;
    // The tag is about to be replaced, so its registration is dropped first and made again near
    // the end with the new tag. CopyFrom brackets its copying the same way.
    UnregisterTag();
    // Comes before the other fields because the container and the base item row both follow from
    // it.
    baseItem = file.ReadInt32(gffStruct, kLabelBaseItem, found, baseItem);
    MakeContainerForBaseItem();
    // The row may be null for the rest of the method. Reading goes on, but such an item ends with
    // no armour class, no weight and no usable use properties.
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        Warn("Item base item %u is outside the base item table", static_cast<unsigned>(baseItem));
    }

    // Tags are held in lower case, the kept default included. IsStackableWith compares the held
    // tags, and SaveToGff writes the lowered text.
    tag = file.ReadText(gffStruct, kLabelTag, found, tag).ToLower();
    ReadFlag(file, gffStruct, kLabelIdentified, *this, kFlagIdentified, 1);
    // The two descriptions stand in for each other, and the order decides how. With only
    // "Description" in the file both members get its text, since the second read falls back on
    // what the first just set. The first falls back on the identified text held before this read.
    description = file.ReadLocText(gffStruct, kLabelDescription, found, identifiedDescription);
    identifiedDescription = file.ReadLocText(gffStruct, kLabelDescIdentified, found, description);
    name = file.ReadLocText(gffStruct, kLabelLocalizedName, found, name);
    stackSize = file.ReadUInt16(gffStruct, kLabelStackSize, found, static_cast<std::uint16_t>(stackSize));
    ReadFlag(file, gffStruct, kLabelStolen, *this, kFlagStolen, CurrentBit(*this, kFlagStolen));
    upgrades = file.ReadUInt32(gffStruct, kLabelUpgrades, found, upgrades);
    // Unlike "Stolen" above, an absent "Dropable" or "Pickpocketable" clears its flag.
    // ReadEntryAtDepth relies on being able to set both again after a template was read.
    ReadFlag(file, gffStruct, kLabelDropable, *this, kFlagDropable, 0);
    ReadFlag(file, gffStruct, kLabelPickpocketable, *this, kFlagPickpocketable, 0);
    ReadFlag(file, gffStruct, kLabelNonEquippable, *this, kFlagNonEquippable, CurrentBit(*this, kFlagNonEquippable));
    modelVariation = file.ReadUInt8(gffStruct, kLabelModelVariation, found, modelVariation);
    // The older value is the default of both reads. Only this fallback lifts 0 to 1: an item with
    // neither field and a variation of 0 ends at 1, while a "ModelVariation" of 0 in the file
    // stays 0.
    if (!found) {
        modelVariation = file.ReadUInt8(gffStruct, kLabelModelPart1, found, modelVariation);
        if (modelVariation == 0) {
            modelVariation = 1;
        }
    }
    // Items of other model types keep the texture and body variation they had. The body variation
    // comes from the base item row, not from the file.
    if (row != nullptr && row->ModelType == 1) {
        textureVariation = file.ReadUInt8(gffStruct, kLabelTextureVar, found, 1);
        bodyVariation = row->BodyVar;
    }
    // Charges must be read before maxCharges, whose default it is. A file with "Charges" 12 and no
    // "MaxCharges" gives 12 and 12; one with neither gives 50 and 50.
    charges = file.ReadUInt8(gffStruct, kLabelCharges, found, 50);
    maxCharges = file.ReadUInt8(gffStruct, kLabelMaxCharges, found, static_cast<std::uint8_t>(charges));
    ReadFlag(file, gffStruct, kLabelNewItem, *this, kFlagNew, CurrentBit(*this, kFlagNew));
    ReadFlag(file, gffStruct, kLabelDELETING, *this, kFlagDeleting, CurrentBit(*this, kFlagDeleting));
    // The signed cost travels as an unsigned field with the same bits: -5 is saved as 4294967291
    // and comes back as -5.
    addedCost = static_cast<std::int32_t>(file.ReadUInt32(gffStruct, kLabelAddCost, found,
                                                          static_cast<std::uint32_t>(addedCost)));
    // MakeContainerForBaseItem has settled by now whether there is a container. The depth is
    // passed on unchanged, because ReadItemListAtDepth adds the level for the items it makes.
    if (m_container != nullptr) {
        ReadItemListAtDepth(file, gffStruct, depth);
    }
    plot = file.ReadUInt8(gffStruct, kLabelPlot, found, static_cast<std::uint8_t>(plot != 0 ? 1 : 0));
    ReadProperties(file, gffStruct);

    // Works out missing daily uses from costValue: 8 to 12 give 1 to 5, so a costValue of 10 gives
    // 3 uses. Outside that range the count stays unset, but the entry is made usable all the same,
    // even over a stored "Useable" of 0. A count worked out here is saved as "UsesPerDay", so a
    // later read skips the entry and keeps its saved "Useable".
    for (CQVItemPropertyEntry& entry : useProperties) {
        if (entry.kind != CQVItemPropertyEntry::kKindUse || entry.usesPerDay != CQVItemPropertyEntry::kUnset) {
            continue;
        }
        if (entry.costValue >= 8 && entry.costValue <= 12) {
            entry.usesPerDay = static_cast<std::uint8_t>(entry.costValue - 7);
        }
        entry.usable = 1;
    }
    // Has to follow the loop above, which sets usable to 1 and would undo this.
    if (row == nullptr) {
        // An item of no known base item cannot be used.
        for (CQVItemPropertyEntry& entry : useProperties) {
            entry.usable = 0;
        }
    }
    // Called once usable and usesPerDay have their final values for this read.
    SyncPropertyUses();
    // An item without properties is marked identified even when the file says "Identified" 0.
    if (useProperties.empty() && staticProperties.empty()) {
        MarkIdentified(1);
    }
    armourClass = row != nullptr && row->ModelType == 1 ? row->BaseAC : 0;
    RegisterTag();
    // This is the weight of a single item; GetTotalWeight multiplies it by the stack size.
    weight = row == nullptr ? 0 : row->TenthLBS;
}

// Replaces both property lists, but only when the file has a list with at least one element. With
// an absent or empty list the item keeps the properties it had.
void CQVSItem::ReadProperties(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kLabelPropertiesList)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    if (count == 0) {
        return;
    }
    // Which elements are use properties, and which carry fields at all.
    std::vector<CResGFFStruct> uses;
    // The elements are sorted first so that both lists can be given their full size before any
    // entry is filled.
    std::vector<CResGFFStruct> statics;
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        // An element that cannot be fetched or has no fields lands in neither vector, yet it still
        // counts in the static size below.
        if (!file.GetListItem(element, list, index) || file.GetFieldCount(element) < 1) {
            continue;
        }
        bool found = false;
        // An element without "PropertyName" goes to the static side, whatever else it holds.
        const std::uint16_t kind = file.ReadUInt16(element, kLabelPropertyName, found, 0);
        (found && IsUseKind(kind) ? uses : statics).push_back(element);
    }
    // Assigning fresh entries wipes the old ones, which matters because ReadProperty leaves
    // members alone where a field is absent.
    useProperties.assign(uses.size(), CQVItemPropertyEntry{});
    for (std::size_t index = 0; index < uses.size(); ++index) {
        ReadProperty(file, uses[index], true, useProperties[index]);
    }
    // Elements without fields count towards the static list and stay zero.
    staticProperties.assign(count - uses.size(), CQVItemPropertyEntry{});
    for (std::size_t index = 0; index < statics.size(); ++index) {
        ReadProperty(file, statics[index], false, staticProperties[index]);
    }
}

// Makes the held items one by one, reads each, stores it in the container and then tells it who
// holds it. Items that are containers come back here through ReadEntryAtDepth with a depth one
// higher.
void CQVSItem::ReadItemListAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth)
{
    CResGFFList list;
    if (m_container == nullptr || !file.ReadList(list, gffStruct, kLabelItemList)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    // An empty list at the limit loses nothing and gives no warning. The limit also ends templates
    // whose lists name each other, since the depth is carried through template reads.
    if (count > 0 && depth >= kMaxContainerDepth) {
        Warn("A container nested deeper than %u levels loses its contents", static_cast<unsigned>(kMaxContainerDepth));
        return;
    }
    // Opened after the early returns, so lists that are not read do not count as nested. Its
    // destructor gives the warning if the read was cut short.
    const ItemListReadScope scope;
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        // Asked before the item is created, so a refusal leaves nothing to clean up. Items stored
        // so far stay in the container.
        if (!ItemListReadScope::TakeOne()) {
            break;
        }
        bool found = false;
        const ObjectId id = UsableSavedId(file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId));
        auto* const made = new CQVSItem(id);
        // A failed entry was never stored, so it is still owned here and must be deleted.
        if (made->ReadEntryAtDepth(file, element, depth + 1) == 0) {
            delete made;
            continue;
        }
        // StoreItem gets a second pointer that it may change, while made keeps the original
        // address. The test below compares addresses and does not touch made, which may no longer
        // exist.
        CQVSItem* item = made;
        m_container->StoreItem(item, 1, 0, 1);
        // A stack that merged into a held one is gone.
        if (item == made) {
            // Script events are on and feedback is off, so loading contents shows the carrier no
            // message.
            item->ChangePossessor(GetId(), 1, 0);
        }
    }
}

ObjectId CQVSItem::UsableSavedId(ObjectId saved)
{
    // An id of a live object, or one no server object can hold, is not
    // taken: the item gets a fresh one.
    CServerExoApp* const server = GetServerExoApp();
    // The invalid id, which an absent "ObjectId" gives, is not looked up. Without a running server
    // there is nothing to look up either, and the saved id is kept unless it has the client bit.
    if ((saved & kClientObjectIdBit) != 0 ||
        (saved != kInvalidObjectId && server != nullptr && server->FindGameObject(saved) != nullptr)) {
        Warn("Saved item id 0x%08X is taken; the item gets a fresh id", saved);
        return kInvalidObjectId;
    }
    return saved;
}

// Tells the two forms apart by their fields: "EquippedRes" is tried first, then "InventoryRes",
// and with neither the struct holds the item itself.
std::int32_t CQVSItem::ReadEntryAtDepth(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t depth)
{
    bool found = false;
    CResName templateName = file.ReadResName(gffStruct, kLabelEquippedRes, found, CResName());
    if (!found) {
        templateName = file.ReadResName(gffStruct, kLabelInventoryRes, found, CResName());
    }
    if (!found) {
        ReadFromGffAtDepth(file, gffStruct, depth);
        return 1;
    }
    // The template has to be read before the two flags, because reading it sets or clears both.
    // The entry's own fields then win, but only where they are present.
    const std::int32_t result = ReadTemplateAtDepth(templateName, depth);
    const std::uint8_t dropable = file.ReadUInt8(gffStruct, kLabelDropable, found, 0);
    if (found) {
        SetFlag(kFlagDropable, dropable != 0);
    }
    const std::uint8_t pickpocketable = file.ReadUInt8(gffStruct, kLabelPickpocketable, found, 0);
    if (found) {
        SetFlag(kFlagPickpocketable, pickpocketable != 0);
    }
    return result;
}

// Writes the fields that ReadFromGffAtDepth reads, plus some it does not, such as "Cost". Each
// write stands to the left of "&& ok", so one failure does not skip the writes after it; the
// result is 0 if any failed.
std::int32_t CQVSItem::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    const auto bit = [this](std::uint16_t flag) { return static_cast<std::uint8_t>(HasFlag(flag) ? 1 : 0); };
    bool ok = file.WriteInt32(gffStruct, baseItem, "BaseItem");
    ok = file.WriteText(gffStruct, tag, "Tag") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagIdentified), "Identified") && ok;
    ok = file.WriteLocText(gffStruct, description, "Description") && ok;
    ok = file.WriteLocText(gffStruct, identifiedDescription, "DescIdentified") && ok;
    ok = file.WriteLocText(gffStruct, name, "LocalizedName") && ok;
    ok = file.WriteUInt16(gffStruct, static_cast<std::uint16_t>(stackSize), "StackSize") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagStolen), "Stolen") && ok;
    ok = file.WriteUInt32(gffStruct, upgrades, "Upgrades") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagDropable), "Dropable") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagPickpocketable), "Pickpocketable") && ok;
    ok = file.WriteUInt8(gffStruct, modelVariation, "ModelVariation") && ok;
    // The same model type test as in the read, so both variations are written just for the items
    // that use them.
    if (row != nullptr && row->ModelType == 1) {
        ok = file.WriteUInt8(gffStruct, bodyVariation, "BodyVariation") && ok;
        ok = file.WriteUInt8(gffStruct, textureVariation, "TextureVar") && ok;
    }
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(charges), "Charges") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(maxCharges), "MaxCharges") && ok;
    // The worked-out price is not read back by ReadFromGffAtDepth; the "AddCost" field below
    // carries the value it is computed from.
    ok = file.WriteUInt32(gffStruct, ComputeCost(), "Cost") && ok;
    ok = file.WriteUInt32(gffStruct, static_cast<std::uint32_t>(addedCost), "AddCost") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(plot != 0 ? 1 : 0), "Plot") && ok;
    if (m_container != nullptr) {
        ok = SaveItemList(file, gffStruct) != 0 && ok;
    }
    ok = SavePropertiesList(file, gffStruct) != 0 && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffPosition, GetPosition()) && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()) && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagNonEquippable), "NonEquippable") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagNew), "NewItem") && ok;
    ok = file.WriteUInt8(gffStruct, bit(kFlagDeleting), "DELETING") && ok;
    return ok ? 1 : 0;
}

std::int32_t CQVSItem::SaveItemList(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    // Having no container is a success, as there is nothing to write. An empty container still
    // gets an empty list.
    if (m_container == nullptr) {
        return 1;
    }
    if (!file.WriteList(list, gffStruct, "ItemList")) {
        return 0;
    }
    bool ok = true;
    // Counts the elements written and not the container's index, so skipped ids leave no gap: if
    // the second of three ids names no item, the others go to positions 0 and 1.
    std::uint32_t position = 0;
    for (std::int32_t index = 0; index < m_container->GetCount(); ++index) {
        // An id that names no item has nothing to write.
        const CQVSItem* const held = m_container->GetItemAt(index);
        if (held == nullptr) {
            continue;
        }
        CResGFFStruct element;
        // SaveToGff calls back into this method for a held container, so nested contents are
        // written along with it. With ok last, an earlier failure does not stop the remaining
        // items.
        ok = file.AppendListItem(element, list, position++) && held->SaveToGff(file, element) != 0 && ok;
    }
    return ok ? 1 : 0;
}

std::int32_t CQVSItem::SavePropertiesList(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, "PropertiesList")) {
        return 0;
    }
    bool ok = true;
    std::uint32_t position = 0;
    // Both lists go into one, use properties first. Nothing marks where the second begins, as
    // ReadProperties sorts the elements again by their kind.
    for (const auto* properties : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *properties) {
            CResGFFStruct element;
            if (!file.AppendListItem(element, list, position++)) {
                ok = false;
                continue;
            }
            // Field widths and labels have to match what ReadProperty looks for.
            ok = file.WriteUInt16(element, entry.kind, "PropertyName") && ok;
            ok = file.WriteUInt16(element, entry.subtype, "Subtype") && ok;
            ok = file.WriteUInt8(element, entry.costTable, "CostTable") && ok;
            ok = file.WriteUInt16(element, entry.costValue, "CostValue") && ok;
            ok = file.WriteUInt8(element, entry.parameter, "Param1") && ok;
            ok = file.WriteUInt8(element, entry.parameterValue, "Param1Value") && ok;
            ok = file.WriteUInt8(element, entry.chance, "ChanceAppear") && ok;
            ok = file.WriteUInt8(element, entry.usesPerDay, "UsesPerDay") && ok;
            ok = file.WriteUInt8(element, static_cast<std::uint8_t>(entry.usable != 0 ? 1 : 0), "Useable") && ok;
            ok = file.WriteUInt8(element, entry.upgradeSlot, "UpgradeType") && ok;
        }
    }
    return ok ? 1 : 0;
}
