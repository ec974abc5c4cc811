// Stacks, copies, property queries and cost of server items.
#include <algorithm>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CItemPropertyApplierRemover.h"

namespace {

// Lists of different length are unequal, and order counts: the same two properties in swapped
// places do not match.
bool SameProperties(const std::vector<CQVItemPropertyEntry>& left, const std::vector<CQVItemPropertyEntry>& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const CQVItemPropertyEntry& a, const CQVItemPropertyEntry& b) {
                          return a.SameForStacking(b);
                      });
}

// The item property handler of the running server's AI master.
CItemPropertyApplierRemover* PropertyHandler()
{
    // Null when no server runs or it has no AI master; the callers then do nothing.
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const master = server == nullptr ? nullptr : server->GetAIMaster();
    return master == nullptr ? nullptr : master->GetItemPropertyHandler();
}

// "UpgradeType" values and the category each range gives.
std::uint8_t UpgradeCategoryOf(std::int32_t upgradeType)
{
    // 0 gives 1, 1 to 3 give 3, 4 to 7 give 2 and higher values give 4. A negative value would
    // fall into the second range, so GetUpgradeCategory filters those out first.
    if (upgradeType == 0) {
        return 1;
    }
    if (upgradeType <= 3) {
        return 3;
    }
    if (upgradeType <= 7) {
        return 2;
    }
    return 4;
}

constexpr std::int32_t kLastUpgradeType = 9;

} // namespace

// Stack sizes, descriptions, addedCost and flags other than the stolen one are not compared. After
// a merge the receiving stack's own values stand for both.
std::int32_t CQVSItem::IsStackableWith(const CQVSItem& other) const
{
    const bool same = upgrades == other.upgrades && plot == other.plot && charges == other.charges &&
                      baseItem == other.baseItem && HasFlag(kFlagStolen) == other.HasFlag(kFlagStolen) &&
                      modelVariation == other.modelVariation && bodyVariation == other.bodyVariation &&
                      textureVariation == other.textureVariation && tag == other.tag && name == other.name &&
                      SameProperties(useProperties, other.useProperties) &&
                      SameProperties(staticProperties, other.staticProperties);
    return same ? 1 : 0;
}

// Gives 1 only when the whole other stack fits; its stackSize is then left as it was, and the
// caller has to get rid of it. A result of 0 can still mean that some items moved: with a limit of
// 10, stacks of 7 and 5 become 10 and 2.
std::int32_t CQVSItem::MergeStack(CQVSItem& other)
{
    if (IsStackableWith(other) == 0) {
        return 0;
    }
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    // Without a base item row nothing stacks.
    const std::int32_t limit = row == nullptr ? 1 : row->Stacking;
    if (stackSize + other.stackSize > limit) {
        // The lower bound of 0 matters for a stack already above the limit: 12 against 10 would
        // otherwise hand 2 items back.
        const std::int32_t moved = std::max(0, limit - stackSize);
        stackSize += moved;
        other.stackSize -= moved;
        return 0;
    }
    stackSize += other.stackSize;
    return 1;
}

// Turns the variations 1 to 18 into 0 to 17, starting at 12 and wrapping round: 1 gives 12, 6
// gives 17, 7 gives 0 and 18 gives 11. Anything else gives -1.
std::int32_t CQVSItem::GetCardKind() const
{
    constexpr std::int32_t kCardKinds = 18;
    constexpr std::int32_t kFirstVariationEntry = 11;
    if (modelVariation < 1 || modelVariation > kCardKinds) {
        return -1;
    }
    return (modelVariation + kFirstVariationEntry) % kCardKinds;
}

std::unique_ptr<CQVSItem> CQVSItem::SplitStack(std::int32_t count)
{
    // At least one item must stay behind, so asking for the whole stack gives null, as does a
    // count of 0 or less.
    if (count <= 0 || count >= stackSize) {
        return nullptr;
    }
    auto part = std::make_unique<CQVSItem>(kInvalidObjectId);
    if (part->CopyFrom(this) == 0) {
        return nullptr;
    }
    // Changed only after the copy succeeded, so a refused split loses nothing. CopyFrom gave the
    // part the full size, which is now cut down: 10 split by 3 leaves 7 and 3.
    stackSize -= count;
    part->stackSize = count;
    return part;
}

std::int32_t CQVSItem::CopyFrom(const CQVSItem* source)
{
    // A container with contents is refused, since the held items are not duplicated. The check
    // comes before any change, so on 0 this item is untouched.
    if (source == nullptr || source == this ||
        (source->GetContainer() != nullptr && source->GetContainer()->GetCount() > 0)) {
        return 0;
    }
    // Must come before the tag is overwritten; RegisterTag below enters the item under the copied
    // one.
    UnregisterTag();
    identifiedDescription = source->identifiedDescription;
    description = source->description;
    name = source->name;
    tag = source->tag;
    possessor = source->possessor;
    modelVariation = source->modelVariation;
    // The copy's properties are the source's whole lists, an empty list
    // included: a copy never keeps properties of its own.
    useProperties = source->useProperties;
    staticProperties = source->staticProperties;
    addedCost = source->addedCost;
    charges = source->charges;
    maxCharges = source->maxCharges;
    armourClass = source->armourClass;
    // Just these three bits are taken from the source; the other flags keep this item's own
    // values.
    constexpr std::uint16_t kCopiedFlags = kFlagInfinite | kFlagIdentified | kFlagNonEquippable;
    flags = static_cast<std::uint16_t>((flags & ~kCopiedFlags) | (source->flags & kCopiedFlags));
    stackSize = source->stackSize;
    weight = source->weight;
    upgrades = source->upgrades;
    bodyVariation = source->bodyVariation;
    textureVariation = source->textureVariation;
    baseItem = source->baseItem;
    extraBytes = source->extraBytes;
    // The source's container is known to be empty here, so a new empty one under this item's own
    // id is enough.
    m_container.reset();
    if (source->GetContainer() != nullptr) {
        m_container.reset(new CQVItemRepository(GetId(), 0));
    }
    RegisterTag();
    return 1;
}

bool CQVSItem::IsPropertyActive(const CQVItemPropertyEntry& entry) const
{
    // An entry without an upgrade slot is always active. Otherwise its slot picks a bit of
    // upgrades: slot 5 is active when upgrades contains 0x20. The remainder keeps the shift below
    // 32, so slot 37 tests bit 5 as well.
    return entry.upgradeSlot == CQVItemPropertyEntry::kUnset || ((upgrades >> (entry.upgradeSlot % 32)) & 1u) != 0;
}

std::int32_t CQVSItem::FindProperty(std::uint16_t kind, std::uint16_t subtype,
                                    const CQVItemPropertyEntry*& found) const
{
    for (const auto* list : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            // A subtype of 0 matches any subtype. Use properties are searched before static ones,
            // and the first active match wins.
            if (IsPropertyActive(entry) && entry.kind == kind && (subtype == 0 || entry.subtype == subtype)) {
                // Points into the item's own vector, so it goes stale once ReadProperties or
                // CopyFrom replaces the lists.
                found = &entry;
                return 1;
            }
        }
    }
    found = nullptr;
    return 0;
}

std::int32_t CQVSItem::HasProperty(std::uint16_t kind, std::uint16_t subtype) const
{
    const CQVItemPropertyEntry* found = nullptr;
    return FindProperty(kind, subtype, found);
}

CQVItemPropertyEntry* CQVSItem::GetUseProperty(std::int32_t index)
{
    return index < 0 || index >= GetUsePropertyCount() ? nullptr : &useProperties[static_cast<std::size_t>(index)];
}

CQVItemPropertyEntry* CQVSItem::GetStaticProperty(std::int32_t index)
{
    return index < 0 || index >= GetStaticPropertyCount() ? nullptr
                                                           : &staticProperties[static_cast<std::size_t>(index)];
}

// Does nothing without a handler. Entries whose upgrade is not fitted are passed over.
void CQVSItem::ApplyStaticProperties(CQVSCreature* creature, std::int32_t first, std::int32_t second)
{
    CItemPropertyApplierRemover* const handler = PropertyHandler();
    if (handler == nullptr) {
        return;
    }
    for (CQVItemPropertyEntry& entry : staticProperties) {
        if (IsPropertyActive(entry)) {
            handler->ApplyPropertyByType(this, &entry, creature, first, second);
        }
    }
}

void CQVSItem::RemoveStaticProperties(CQVSCreature* creature, std::int32_t value)
{
    CItemPropertyApplierRemover* const handler = PropertyHandler();
    if (handler == nullptr) {
        return;
    }
    for (CQVItemPropertyEntry& entry : staticProperties) {
        // Judged by the upgrades held now. If they change between applying and removing, a
        // different set of entries is handled, so remove first and change the upgrades afterwards.
        if (IsPropertyActive(entry)) {
            handler->RemovePropertyByType(this, &entry, creature, value);
        }
    }
    if (creature != nullptr) {
        creature->RemoveEffectsByCreator(GetId());
    }
}

std::uint32_t CQVSItem::ComputeCost() const
{
    if (plot != 0) {
        return 0;
    }
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    // Without a base item row the added cost counts as it is.
    const float multiplier = row == nullptr ? 1.0f : row->CostMultiplier;
    const float value = static_cast<float>(addedCost) * multiplier;
    // A negative, tiny or undefined product (a multiplier that is not a
    // number) is worth the least an item is worth; one beyond the 32 bits is
    // worth the most.
    constexpr float kLargest = 4294967040.0f;
    // The bound is the largest float below 2 to the power of 32. It is tested before the cast,
    // because converting a larger float to 32 bits is undefined.
    if (value >= kLargest) {
        return static_cast<std::uint32_t>(kLargest);
    }
    // Written as a negation because a comparison with a value that is not a number is false;
    // "value < 2.0f" would let it through to the cast. A product of 225.5 gives 225, while 1.9 and
    // -5 give 0 and end as 1.
    const std::uint32_t cost = !(value >= 2.0f) ? 0 : static_cast<std::uint32_t>(value);
    return cost < 2 ? 1 : cost;
}

// Gives the 1-based number of the first row whose maximum reaches the cost. With maximums of 10,
// 50 and 200, a cost of 60 gives 3 and a cost of 500 gives 4. Plot items give 1, and so does a
// missing table.
std::uint8_t CQVSItem::GetValueTier() const
{
    if (plot != 0) {
        return 1;
    }
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::ItemValue);
    const std::int32_t rows = table == nullptr ? 0 : table->GetRowCount();
    const std::uint32_t cost = ComputeCost();
    const CExoText column("MAXSINGLEITEMVALUE");
    for (std::int32_t row = 0; row < rows; ++row) {
        std::int32_t maximum = 0;
        if (table->GetInt(row, column, maximum) && static_cast<std::uint32_t>(maximum) >= cost) {
            return static_cast<std::uint8_t>(row + 1);
        }
    }
    return static_cast<std::uint8_t>(rows + 1);
}

std::uint8_t CQVSItem::GetUpgradeCategory(const C2DA& table) const
{
    std::uint8_t category = 0;
    const CExoText column("UpgradeType");
    for (const auto* list : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            std::int32_t upgradeType = 0;
            // The slot is checked first, so kUnset is not used as a row number. Entries without a
            // readable upgrade type from 0 to 9 leave the category as it is.
            if (entry.upgradeSlot == CQVItemPropertyEntry::kUnset ||
                !table.GetInt(entry.upgradeSlot, column, upgradeType) || upgradeType < 0 ||
                upgradeType > kLastUpgradeType) {
                continue;
            }
            // Later entries overwrite earlier ones, so the last fitting entry decides and static
            // properties win over use properties. With none the result stays 0.
            category = UpgradeCategoryOf(upgradeType);
        }
    }
    return category;
}

std::uint32_t CQVSItem::GetTotalWeight() const
{
    // A container counts its own weight once plus its contents, without regard to stackSize.
    if (m_container != nullptr) {
        return weight + m_container->GetTotalWeight();
    }
    // A stack size below 2 counts as one item: a weight of 5 gives 50 for a stack of 10, and 5 for
    // a stack of 0.
    return weight * static_cast<std::uint32_t>(stackSize < 2 ? 1 : stackSize);
}
