#include "datatools/ItemBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

// An "ItemList" with an entry naming each template.
GffField ItemList(const std::vector<std::string>& templates)
{
    std::vector<GffStruct> entries;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        entries.push_back(
            GffStruct{static_cast<std::uint32_t>(index), {GffField::ResName("InventoryRes", templates[index])}});
    }
    return GffField::List("ItemList", std::move(entries));
}

std::string RestOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

} // namespace

GffStruct ItemTemplateStruct(const ItemTemplate& item)
{
    GffStruct root;
    root.fields.push_back(GffField::Int32("BaseItem", item.baseItem));
    root.fields.push_back(GffField::Text("Tag", item.tag));
    if (!item.name.empty()) {
        root.fields.push_back(GffField::LocText("LocalizedName", 0xFFFFFFFF, {{0, item.name}}));
    }
    root.fields.push_back(GffField::UInt16("StackSize", item.stackSize));
    root.fields.push_back(GffField::UInt8("Charges", item.charges));
    std::vector<GffStruct> properties;
    for (const ItemPropertySpec& property : item.properties) {
        properties.push_back(GffStruct{0,
                                       {GffField::UInt16("PropertyName", property.kind),
                                        GffField::UInt16("Subtype", property.subtype),
                                        GffField::UInt16("CostValue", property.costValue)}});
    }
    root.fields.push_back(GffField::List("PropertiesList", std::move(properties)));
    if (!item.contents.empty()) {
        root.fields.push_back(ItemList(item.contents));
    }
    return root;
}

std::string BuildItemTemplate(const ItemTemplate& item)
{
    return BuildGff("UTI ", ItemTemplateStruct(item));
}

std::string BuildCreatureItemsTemplate(const CreatureItems& creature)
{
    GffStruct root;
    root.fields.push_back(GffField::Text("Tag", creature.tag));
    root.fields.push_back(ItemList(creature.items));
    return BuildGff("UTC ", root);
}

bool ParseItemText(const std::string& text, ItemTemplate& item, std::string& error)
{
    return ForEachStatement(text, error, [&item](const std::string& keyword, std::istringstream& words) {
        if (keyword == "base") {
            return static_cast<bool>(words >> item.baseItem);
        }
        if (keyword == "tag") {
            return static_cast<bool>(words >> item.tag);
        }
        if (keyword == "name") {
            item.name = RestOfLine(words);
            return !item.name.empty();
        }
        if (keyword == "stack") {
            return static_cast<bool>(words >> item.stackSize);
        }
        if (keyword == "charges") {
            unsigned charges = 0;
            words >> charges;
            item.charges = static_cast<std::uint8_t>(charges);
            return !words.fail() && charges < 256;
        }
        if (keyword == "property") {
            ItemPropertySpec property;
            if (!(words >> property.kind >> property.costValue)) {
                return false;
            }
            words >> property.subtype;
            item.properties.push_back(property);
            return true;
        }
        if (keyword == "contains") {
            std::string name;
            if (!(words >> name)) {
                return false;
            }
            item.contents.push_back(name);
            return true;
        }
        return false;
    });
}

bool ParseCreatureItemsText(const std::string& text, CreatureItems& creature, std::string& error)
{
    return ForEachStatement(text, error, [&creature](const std::string& keyword, std::istringstream& words) {
        std::string value;
        if (!(words >> value)) {
            return false;
        }
        if (keyword == "tag") {
            creature.tag = value;
            return true;
        }
        if (keyword == "carries") {
            creature.items.push_back(value);
            return true;
        }
        return false;
    });
}

} // namespace DataTools
