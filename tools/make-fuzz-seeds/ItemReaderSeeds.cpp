// Seeds of the item reader fuzz target: a usable stack with charge, daily
// and cooldown properties, and a satchel whose item list holds a complete
// item, a nested satchel and a template name.
#include "FuzzSeeds.h"
#include "datatools/ItemBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> ItemReaderSeeds()
{
    DataTools::ItemTemplate stims;
    stims.baseItem = 3;
    stims.tag = "fz_stims";
    stims.name = "Stims";
    stims.stackSize = 4;
    stims.charges = 9;
    stims.properties = {{10, 1}, {10, 2}, {10, 10}, {10, 15}, {7, 3, 2}};

    DataTools::ItemTemplate inner;
    inner.baseItem = 4;
    inner.tag = "fz_inner";
    GffStruct nested = DataTools::ItemTemplateStruct(inner);
    nested.id = 1;
    nested.fields.push_back(GffField::List("ItemList", {GffStruct{0, {GffField::Int32("BaseItem", 3)}}}));
    GffStruct whole = DataTools::ItemTemplateStruct(stims);
    whole.id = 0;
    whole.fields.push_back(GffField::UInt32("ObjectId", 5));

    DataTools::ItemTemplate satchel;
    satchel.baseItem = 4;
    satchel.tag = "fz_satchel";
    GffStruct root = DataTools::ItemTemplateStruct(satchel);
    root.fields.push_back(GffField::List(
        "ItemList", {whole, nested, GffStruct{2, {GffField::ResName("InventoryRes", "input")}}}));
    return {DataTools::BuildItemTemplate(stims), DataTools::BuildGff("UTI ", root)};
}

} // namespace

ZEL_FUZZ_SEEDS("item_reader", ItemReaderSeeds);
