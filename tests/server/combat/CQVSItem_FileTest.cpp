// Items read from and written to their GFF fields: templates, saved items,
// containers with their item lists and the properties list.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "datatools/ByteWriter.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

class ItemFileTest : public ItemFixture {
protected:
    // Writes the item into a fresh file and reads that file into a new item.
    CQVSItem* RoundTrip(const CQVSItem& item)
    {
        CResGFF file;
        CResGFFStruct root;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(file.CreateEmpty(root, "UTI "));
        EXPECT_EQ(item.SaveToGff(file, root), 1);
        CQVSItem* const copy = NewItem(0);
        copy->ReadFromGff(file, root);
        return copy;
    }

    static GffStruct ListEntry(std::vector<GffField> fields)
    {
        GffStruct element;
        element.id = 0;
        element.fields = std::move(fields);
        return element;
    }
};

TEST_F(ItemFileTest, ADescriptionMissingFromTheStructTakesTheOther)
{
    struct Case {
        const char* field;
        const char* description;
        const char* identified;
    };
    const Case cases[] = {
        {"Description", "only", "only"},
        {"DescIdentified", "kept", "only"},  // the description takes the identified one it had
    };
    for (const Case& c : cases) {
        CQVSItem* const item = NewItem(kMedpack);
        // Set before reading to show the order of steps: with DescIdentified alone in the file,
        // the description is filled from the identified text still in the item, "kept", before
        // that text becomes "only". The other order would give "only" twice.
        item->identifiedDescription.SetString(0, CExoText("kept"), 0);
        ReadFields(*item, {GffField::Int32("BaseItem", kMedpack), GffField::LocText(c.field, 0xFFFFFFFF, {{0, "only"}})});
        CExoText description;
        CExoText identified;
        item->description.GetStringNoCache(0, description, 0);
        item->identifiedDescription.GetStringNoCache(0, identified, 0);
        EXPECT_STREQ(description.GetChars(), c.description) << c.field;
        EXPECT_STREQ(identified.GetChars(), c.identified) << c.field;
    }
}

TEST_F(ItemFileTest, TheFieldsOfATemplateAndTheirDefaults)
{
    CQVSItem* const old = NewItem(0);
    // The struct has no properties list and no charges. The item counts as identified although the
    // field says 0, and the charges of 50 and the cleared dropable flag are what reading fills in.
    ReadFields(*old, {GffField::Int32("BaseItem", kMedpack), GffField::Text("Tag", "It_MedPack"),
                      GffField::UInt8("Identified", 0), GffField::UInt8("ModelPart1", 0),
                      GffField::UInt32("AddCost", 40)});
    EXPECT_EQ(old->modelVariation, 1) << "ModelPart1 0 gives 1";
    EXPECT_TRUE(old->HasFlag(CQVSItem::kFlagIdentified)) << "an item without properties reads as identified";
    EXPECT_STREQ(old->tag.GetChars(), "it_medpack");
    EXPECT_EQ(old->charges, 50);
    EXPECT_EQ(old->maxCharges, 50);
    EXPECT_FALSE(old->HasFlag(CQVSItem::kFlagDropable));
    EXPECT_EQ(old->weight, 5u);
    // The module finds the item under the lowercased tag, so reading also enters it in the tag
    // lookup in that form.
    EXPECT_EQ(m_server->GetModule()->GetObjectByTag("it_medpack", 0), old->GetId());

    GffStruct empty;
    empty.id = 0;
    CQVSItem* const used = NewItem(0);
    // The three elements spread over two lists: kind 10 becomes the one use property, and the
    // other two stay in file order as static ones. The entry of kind 3 ends with kUnset as its
    // slot, while the element without fields stays zero, which is the number of a real slot.
    ReadFields(*used, {GffField::Int32("BaseItem", kMedpack), GffField::UInt8("Identified", 0),
                       GffField::List("PropertiesList", {Property(10, 10), empty, Property(3, 2)})});
    ASSERT_EQ(used->GetUsePropertyCount(), 1);
    EXPECT_EQ(used->useProperties[0].usesPerDay, 3) << "cost value 10 gives 3 uses a day";
    EXPECT_EQ(used->useProperties[0].usable, 1);
    ASSERT_EQ(used->GetStaticPropertyCount(), 2) << "an element without fields still counts";
    EXPECT_EQ(used->staticProperties[0].kind, 3);
    EXPECT_EQ(used->staticProperties[0].upgradeSlot, CQVItemPropertyEntry::kUnset);
    EXPECT_EQ(used->staticProperties[1].kind, 0);
    EXPECT_EQ(used->staticProperties[1].upgradeSlot, 0) << "an unfilled entry is zero";
    // With properties present, the Identified value of 0 is kept, unlike for the item above.
    EXPECT_FALSE(used->HasFlag(CQVSItem::kFlagIdentified));

    // The flag is saved as the item's own, and read back as such.
    EXPECT_FALSE(RoundTrip(*used)->HasFlag(CQVSItem::kFlagIdentified));
}

TEST_F(ItemFileTest, ArmourTakesItsVariationsAndClassFromTheBaseItem)
{
    CQVSItem* const plate = NewItem(0);
    ReadFields(*plate, {GffField::Int32("BaseItem", kArmour), GffField::UInt8("TextureVar", 4)});
    EXPECT_EQ(plate->textureVariation, 4);
    EXPECT_EQ(plate->bodyVariation, plate->GetBaseItemRow()->BodyVar);
    // Without this check, a base row whose BodyVar is 0 would let the line before pass for a field
    // that was never set.
    EXPECT_NE(plate->bodyVariation, 0);
    EXPECT_EQ(plate->armourClass, 4u);
    EXPECT_EQ(plate->GetBaseArmourClass(), 4u);
}

TEST_F(ItemFileTest, ABaseItemOutsideTheTableMakesAPlainUnusableItem)
{
    CQVSItem* const item = NewItem(0);
    // With no base row to go by, the item list makes no container and the use property has no uses
    // left. Weight and armour class are 0, the damage flags fall back to 8 and the icon name is
    // empty.
    ReadFields(*item, {GffField::Int32("BaseItem", 9000), GffField::List("ItemList", {ListEntry({})}),
                       GffField::List("PropertiesList", {Property(10, 6)})});
    EXPECT_FALSE(item->IsContainer());
    EXPECT_EQ(item->armourClass, 0u);
    EXPECT_EQ(item->weight, 0u);
    EXPECT_EQ(item->GetUsesLeft(0), 0);
    EXPECT_EQ(item->GetDamageFlags(), 8u);
    EXPECT_EQ(item->GetIconResName(), CResName());
}

TEST_F(ItemFileTest, EqualStacksInABagMergeMarkedNew)
{
    // Written before the bag is read, because the list entries name this template only through
    // InventoryRes.
    WriteTemplate("it_grenade", GffStruct{0xFFFFFFFF,
                                          {GffField::Int32("BaseItem", kGrenade), GffField::UInt16("StackSize", 3),
                                           GffField::Text("Tag", "it_grenade")}});
    CQVSItem* const bag = NewItem(0);
    // Two entries of 3 grenades become one stack of 6 although only the second sets Dropable, so
    // that field does not keep them apart. The third entry names a template that does not exist
    // and adds nothing.
    ReadFields(*bag, {GffField::Int32("BaseItem", kSatchel),
                      GffField::List("ItemList", {ListEntry({GffField::ResName("InventoryRes", "it_grenade")}),
                                                  ListEntry({GffField::ResName("InventoryRes", "it_grenade"),
                                                             GffField::UInt8("Dropable", 1)}),
                                                  ListEntry({GffField::ResName("InventoryRes", "it_missing")})})});
    ASSERT_TRUE(bag->IsContainer());
    CQVItemRepository& held = *bag->GetContainer();
    ASSERT_EQ(held.GetCount(), 1) << "merged, and the missing template dropped";
    CQVSItem* const stack = held.GetItemAt(0);
    EXPECT_EQ(stack->stackSize, 6);
    EXPECT_TRUE(stack->HasFlag(CQVSItem::kFlagNew));
    EXPECT_EQ(held.GetNewCount(), 1);
    EXPECT_EQ(stack->possessor, bag->GetId());
    // The bag weighs 10 and each grenade 3, so the total is 10 + 3 * 6 = 28: a stack weighs by its
    // size.
    EXPECT_EQ(bag->GetTotalWeight(), 10u + 3u * 6u);

    // The bag with its contents survives a save.
    CQVSItem* const copy = RoundTrip(*bag);
    ASSERT_TRUE(copy->IsContainer());
    ASSERT_EQ(copy->GetContainer()->GetCount(), 1);
    EXPECT_EQ(copy->GetContainer()->GetItemAt(0)->stackSize, 6);
}

TEST_F(ItemFileTest, NestedListsAreBoundedAndTakenIdsAreRenewed)
{
    // A chain of bags deeper than the bound: the deepest lists are dropped.
    GffStruct inner{0, {GffField::Int32("BaseItem", kGrenade)}};
    // Builds from the inside out: two satchels more than the bound, with a grenade in the
    // innermost.
    for (int level = 0; level < CQVSItem::kMaxContainerDepth + 2; ++level) {
        inner = GffStruct{0, {GffField::Int32("BaseItem", kSatchel), GffField::List("ItemList", {inner})}};
    }
    CQVSItem* const outer = NewItem(0);
    ReadFields(*outer, inner.fields);
    int depth = 0;
    // Counts only bags that hold something. The last bag counted still holds a satchel, but
    // nothing was read into that one, which ends the walk.
    for (const CQVSItem* bag = outer; bag != nullptr && bag->IsContainer() && bag->GetContainer()->GetCount() > 0;
         bag = bag->GetContainer()->GetItemAt(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, CQVSItem::kMaxContainerDepth);

    // A contained item naming a live object's id gets a fresh one.
    const ObjectId taken = Hero().GetId();
    CQVSItem* const bag = NewItem(0);
    ReadFields(*bag, {GffField::Int32("BaseItem", kSatchel),
                      GffField::List("ItemList", {ListEntry({GffField::UInt32("ObjectId", taken),
                                                             GffField::Int32("BaseItem", kMedpack)})})});
    ASSERT_EQ(bag->GetContainer()->GetCount(), 1);
    // The hero's id is in use, so keeping it would put two objects under one id. The next check
    // shows that the id still leads to the creature.
    EXPECT_NE(bag->GetContainer()->GetItemIdAt(0), taken);
    EXPECT_EQ(m_server->FindCreature(taken), &Hero());
}

// A bag whose "ItemList" names the bag's own struct several times: each
// level would hold that many copies of the level below. One read stops at
// its item limit, with a warning, and returns quickly.
TEST_F(ItemFileTest, AListNamingItsOwnStructStopsAtTheItemLimit)
{
    // The four entries only give the list its length; their indices are redirected after the file
    // is built.
    const GffStruct entry{0, {GffField::Int32("BaseItem", kSatchel)}};
    const GffStruct root{0xFFFFFFFF, {GffField::Int32("BaseItem", kSatchel),
                                      GffField::List("ItemList", {entry, entry, entry, entry})}};
    std::string bytes = DataTools::BuildGff("UTI ", root);
    // The list's four elements all become struct 0, the root.
    const std::uint32_t listIndices = DataTools::PeekU32(bytes, DataTools::GffLayout::kListIndicesOffsetOffset);
    for (std::size_t element = 1; element <= 4; ++element) {
        // A GFF list is stored as its count followed by the struct indices, so counting from 1 to
        // 4 skips the count. The block begins with this list because the file has no other. With
        // all four indices at 0, the levels would hold 4, 16, 64 items and so on.
        DataTools::PokeU32(bytes, listIndices + 4 * element, 0);
    }
    std::filesystem::create_directories(m_folder / "items");
    Write("items/it_mirror.uti", bytes);
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:items"));

    CQVSItem* const bag = NewItem(0);
    // Reaching the limit is not a failure of the read: the template still counts as loaded, with
    // the items made so far.
    ASSERT_EQ(bag->ReadTemplate(CResName("it_mirror")), 1);
    std::uint32_t made = 0;
    // The walk keeps its own stack of items instead of recursing. The outer bag is not counted,
    // since made grows only for items found inside another.
    std::vector<const CQVSItem*> open = {bag};
    while (!open.empty()) {
        const CQVSItem* const next = open.back();
        open.pop_back();
        // IsContainer stands first in the condition, so GetContainer is not used on an item that
        // is no container.
        for (int index = 0; next->IsContainer() && index < next->GetContainer()->GetCount(); ++index) {
            open.push_back(next->GetContainer()->GetItemAt(index));
            ++made;
        }
    }
    EXPECT_EQ(made, CQVSItem::kMaxItemsPerRead);
    EXPECT_NE(Warnings().find("the rest are dropped"), std::string::npos) << Warnings();
}

// A damaged template is named in the warnings log with what was wrong.
TEST_F(ItemFileTest, ADamagedTemplateIsNamedInTheWarnings)
{
    std::string cut = DataTools::BuildGff("UTI ", GffStruct{0xFFFFFFFF, {GffField::Int32("BaseItem", kMedpack)}});
    // 40 bytes are fewer than the 56 of a GFF header, so the file ends inside its header.
    cut.resize(40);
    // This file is whole but carries another type, so it is refused for its type and not for its
    // length.
    std::string wrongType = DataTools::BuildGff("UTC ", GffStruct{0xFFFFFFFF, {GffField::Int32("BaseItem", kMedpack)}});
    std::filesystem::create_directories(m_folder / "items");
    Write("items/it_cut.uti", cut);
    Write("items/it_wrongtype.uti", wrongType);
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:items"));
    for (const char* name : {"it_cut", "it_wrongtype"}) {
        // Asked for as often as a store and three containers ask for it, the
        // template is named once.
        for (int reading = 0; reading < 4; ++reading) {
            CQVSItem* const item = NewItem(0);
            EXPECT_EQ(item->ReadTemplate(CResName(name)), 0) << name;
        }
        const std::string warnings = Warnings();
        const std::string refusal = std::string("refused ") + name + ".uti: ";
        const std::size_t first = warnings.find(refusal);
        EXPECT_NE(first, std::string::npos) << warnings;
        // Searching from one past the first hit shows that four failed reads leave a single line.
        EXPECT_EQ(warnings.find(refusal, first + 1), std::string::npos) << warnings;
    }
}

TEST_F(ItemFileTest, SavedFieldsReadBackTheSame)
{
    CQVSItem* const item = NewItem(kGrenade, 4);
    // Has to be lower case: reading lowers a tag, and stacking compares tags by case, so another
    // spelling would fail the stacking check below.
    item->tag = "it_flash";
    item->charges = 9;
    item->maxCharges = 12;
    item->addedCost = 70;
    // Bits 0 and 2, so slot 2 of the use property below is installed.
    item->upgrades = 5;
    item->SetFlag(CQVSItem::kFlagStolen, true);
    CQVItemPropertyEntry use = UseProperty(3);
    use.upgradeSlot = 2;
    item->useProperties = {use};
    CQVItemPropertyEntry bonus;
    bonus.kind = 7;
    bonus.subtype = 2;
    bonus.chance = 40;
    bonus.upgradeSlot = CQVItemPropertyEntry::kUnset;
    bonus.usesPerDay = CQVItemPropertyEntry::kUnset;
    item->staticProperties = {bonus};
    const CQVSItem* const copy = RoundTrip(*item);
    EXPECT_EQ(copy->IsStackableWith(*item), 1);
    EXPECT_EQ(copy->stackSize, 4);
    EXPECT_EQ(copy->maxCharges, 12);
    EXPECT_EQ(copy->addedCost, 70);
    // Chance, like the stack size, plays no part in the stacking comparison, so it needs a check
    // of its own.
    EXPECT_EQ(copy->staticProperties[0].chance, 40);
    EXPECT_EQ(copy->useProperties[0].usable, 1);
}

} // namespace
