/*
 * Converts item and creature descriptions into GFF templates, and reads such descriptions from
 * lines of text. The parsers hand each statement to a lambda through ForEachStatement, which fills
 * the caller's object directly; the builders then map that object to a root struct and pass it to
 * BuildGff with the file type. Since parsing writes in place, a false result can leave the object
 * partly filled. Repeating a list statement such as "contains" or "feat" adds an entry, while
 * repeating a single-value one such as "tag" replaces the earlier value.
 */
#include "datatools/ItemBuilder.h"

#include <limits>
#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

// An "ItemList" with an entry naming each template.
GffField ItemList(const std::vector<std::string>& templates)
{
    // Struct ids number the entries from 0 in list order, so two templates get ids 0 and 1. An
    // empty vector still yields a field, so a caller that wants none must check beforehand.
    std::vector<GffStruct> entries;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        entries.push_back(
            GffStruct{static_cast<std::uint32_t>(index), {GffField::ResName("InventoryRes", templates[index])}});
    }
    return GffField::List("ItemList", std::move(entries));
}

std::string RestOfLine(std::istringstream& words)
{
    // Leading whitespace is skipped and inner spaces are kept, so "name  Long Blade" gives "Long
    // Blade". With nothing left on the line, getline reads nothing and the result is empty, which
    // callers can test for.
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

} // namespace

// Base item, tag, stack size, charges and the property list are written whatever they hold; every
// other field appears only when its member is set, non-empty or true.
GffStruct ItemTemplateStruct(const ItemTemplate& item)
{
    GffStruct root;
    root.fields.push_back(GffField::Int32("BaseItem", item.baseItem));
    root.fields.push_back(GffField::Text("Tag", item.tag));
    if (!item.templateResRef.empty()) {
        root.fields.push_back(GffField::ResName("TemplateResRef", item.templateResRef));
    }
    if (!item.name.empty()) {
        // The text goes in as the language 0 string, with 0xFFFFFFFF standing for no talk-table
        // reference.
        root.fields.push_back(GffField::LocText("LocalizedName", 0xFFFFFFFF, {{0, item.name}}));
    }
    if (!item.description.empty()) {
        root.fields.push_back(GffField::LocText("DescIdentified", 0xFFFFFFFF, {{0, item.description}}));
    }
    root.fields.push_back(GffField::UInt16("StackSize", item.stackSize));
    root.fields.push_back(GffField::UInt8("Charges", item.charges));
    std::vector<GffStruct> properties;
    for (const ItemPropertySpec& property : item.properties) {
        GffStruct element{0,
                          {GffField::UInt16("PropertyName", property.kind),
                           GffField::UInt16("Subtype", property.subtype),
                           GffField::UInt16("CostValue", property.costValue)}};
        // Pairs each label with a pointer to its optional so that one loop covers them all.
        // Presence decides, not value: an upgradeType of 0 is written, because bit 0 is an upgrade
        // like the others.
        const std::pair<const char*, const std::optional<std::uint8_t>*> optional[] = {
            {"CostTable", &property.costTable},
            {"Param1Value", &property.param1Value},
            {"UpgradeType", &property.upgradeType}};
        for (const auto& [label, value] : optional) {
            if (value->has_value()) {
                element.fields.push_back(GffField::UInt8(label, **value));
            }
        }
        properties.push_back(std::move(element));
    }
    root.fields.push_back(GffField::List("PropertiesList", std::move(properties)));
    // An unset value omits the field, whereas a set 0 writes it, so the two remain distinct in the
    // file.
    if (item.upgrades.has_value()) {
        root.fields.push_back(GffField::UInt32("Upgrades", *item.upgrades));
    }
    if (item.addCost.has_value()) {
        root.fields.push_back(GffField::UInt32("AddCost", *item.addCost));
    }
    if (!item.contents.empty()) {
        root.fields.push_back(ItemList(item.contents));
    }
    if (item.newItem) {
        root.fields.push_back(GffField::UInt8("NewItem", 1));
    }
    if (item.plot) {
        root.fields.push_back(GffField::UInt8("Plot", 1));
    }
    return root;
}

std::string BuildItemTemplate(const ItemTemplate& item)
{
    return BuildGff("UTI ", ItemTemplateStruct(item));
}

// Appends to the fields root already has without looking for equal labels, so a caller must not
// add the same statistics before or after this call.
void AddCreatureStatistics(GffStruct& root, const CreatureStatisticsSpec& statistics)
{
    std::vector<GffField>& fields = root.fields;
    if (!statistics.firstName.empty()) {
        fields.push_back(GffField::LocText("FirstName", 0xFFFFFFFF, {{0, statistics.firstName}}));
    }
    if (!statistics.lastName.empty()) {
        fields.push_back(GffField::LocText("LastName", 0xFFFFFFFF, {{0, statistics.lastName}}));
    }
    if (statistics.isPC) {
        fields.push_back(GffField::UInt8("IsPC", *statistics.isPC));
    }
    if (statistics.gender) {
        fields.push_back(GffField::UInt8("Gender", *statistics.gender));
    }
    if (statistics.race) {
        fields.push_back(GffField::UInt8("Race", *statistics.race));
    }
    if (statistics.abilities) {
        // The labels follow the order of the abilities array, and the index ties the two together;
        // reordering one alone would store scores under the wrong names.
        const char* const labels[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
        for (std::size_t index = 0; index < 6; ++index) {
            fields.push_back(GffField::UInt8(labels[index], (*statistics.abilities)[index]));
        }
    }
    if (statistics.experience) {
        fields.push_back(GffField::UInt32("Experience", *statistics.experience));
    }
    if (statistics.gold) {
        fields.push_back(GffField::UInt32("Gold", *statistics.gold));
    }
    if (statistics.portraitId) {
        fields.push_back(GffField::UInt16("PortraitId", *statistics.portraitId));
    }
    if (statistics.goodEvil) {
        fields.push_back(GffField::UInt8("GoodEvil", *statistics.goodEvil));
    }
    if (statistics.appearance) {
        fields.push_back(GffField::UInt16("Appearance_Type", *statistics.appearance));
    }
    if (statistics.perceptionRange) {
        fields.push_back(GffField::UInt8("PerceptionRange", *statistics.perceptionRange));
    }
    if (statistics.faction) {
        fields.push_back(GffField::UInt16("FactionID", *statistics.faction));
    }
    if (!statistics.classes.empty()) {
        std::vector<GffStruct> classes;
        for (const CreatureClassSpec& slot : statistics.classes) {
            classes.push_back(
                GffStruct{2, {GffField::Int32("Class", slot.classId), GffField::Int16("ClassLevel", slot.level)}});
        }
        fields.push_back(GffField::List("ClassList", std::move(classes)));
    }
    if (!statistics.levels.empty()) {
        // Entries hold no level number, so their place in the list is the only record of which
        // level they describe. The vector's order must be kept.
        std::vector<GffStruct> levels;
        for (const CreatureLevelSpec& level : statistics.levels) {
            levels.push_back(GffStruct{0, {GffField::UInt8("LvlStatClass", level.classId),
                                           GffField::UInt8("LvlStatHitDie", level.hitDie)}});
        }
        fields.push_back(GffField::List("LvlStatList", std::move(levels)));
    }
    if (statistics.hitPoints) {
        fields.push_back(GffField::Int16("HitPoints", *statistics.hitPoints));
        // Current hit points fall back to the base value: 40 with no current gives 40 and 40, 40
        // with a current of 25 gives 40 and 25. A current value without a base is not written at
        // all.
        fields.push_back(
            GffField::Int16("CurrentHitPoints", statistics.currentHitPoints.value_or(*statistics.hitPoints)));
    }
    if (statistics.forcePoints) {
        fields.push_back(GffField::Int16("ForcePoints", *statistics.forcePoints));
        // There is no separate current value for force points, so the creature starts with the
        // full amount.
        fields.push_back(GffField::Int16("CurrentForce", *statistics.forcePoints));
    }
    if (!statistics.feats.empty()) {
        std::vector<GffStruct> feats;
        for (const std::uint16_t feat : statistics.feats) {
            feats.push_back(GffStruct{1, {GffField::UInt16("Feat", feat)}});
        }
        fields.push_back(GffField::List("FeatList", std::move(feats)));
    }
}

std::string BuildCreatureItemsTemplate(const CreatureItems& creature)
{
    GffStruct root;
    root.fields.push_back(GffField::Text("Tag", creature.tag));
    AddCreatureStatistics(root, creature.statistics);
    for (const CreatureScript& script : creature.scripts) {
        // The field name from the description becomes the GFF label unchanged; it is not compared
        // with a list of known events.
        root.fields.push_back(GffField::ResName(script.field, script.script));
    }
    if (!creature.conversation.empty()) {
        root.fields.push_back(GffField::ResName("Conversation", creature.conversation));
    }
    if (creature.faction.has_value()) {
        root.fields.push_back(GffField::UInt16("FactionID", *creature.faction));
    }
    if (!creature.equipped.empty()) {
        std::vector<GffStruct> worn;
        for (const CreatureEquippedItem& item : creature.equipped) {
            // The slot value itself is the struct id, which is how an entry tells where its item
            // is worn; the entry has no slot field.
            worn.push_back(GffStruct{item.slot, {GffField::ResName("EquippedRes", item.item)}});
        }
        root.fields.push_back(GffField::List("Equip_ItemList", std::move(worn)));
    }
    // Unlike an item's contents, this list is written even when the creature carries nothing.
    root.fields.push_back(ItemList(creature.items));
    return BuildGff("UTC ", root);
}

// The lambda returns false for an unknown keyword or for values it cannot accept, and
// ForEachStatement turns that into the failure and its error text.
bool ParseItemText(const std::string& text, ItemTemplate& item, std::string& error)
{
    return ForEachStatement(text, error, [&item](const std::string& keyword, std::istringstream& words) {
        if (keyword == "base") {
            // A stream converts to bool only explicitly, so a return statement needs the cast.
            return static_cast<bool>(words >> item.baseItem);
        }
        if (keyword == "new" || keyword == "plot") {
            (keyword == "new" ? item.newItem : item.plot) = true;
            return true;
        }
        if (keyword == "tag") {
            return static_cast<bool>(words >> item.tag);
        }
        if (keyword == "template") {
            // The length is checked after the read, so a name of 17 characters is refused but has
            // already replaced the old one.
            return static_cast<bool>(words >> item.templateResRef) && item.templateResRef.size() <= 16;
        }
        if (keyword == "name") {
            item.name = RestOfLine(words);
            return !item.name.empty();
        }
        if (keyword == "description") {
            item.description = RestOfLine(words);
            return !item.description.empty();
        }
        if (keyword == "stack") {
            return static_cast<bool>(words >> item.stackSize);
        }
        if (keyword == "cost") {
            std::uint32_t cost = 0;
            if (!(words >> cost)) {
                return false;
            }
            item.addCost = cost;
            return true;
        }
        if (keyword == "charges") {
            // Read as a wider number because extracting into an 8-bit type would take a single
            // character: "5" would give 53, its character code. The width also lets the range
            // check see 256 and above, which the narrowed copy would hide.
            unsigned charges = 0;
            words >> charges;
            item.charges = static_cast<std::uint8_t>(charges);
            return !words.fail() && charges < 256;
        }
        if (keyword == "property") {
            ItemPropertySpec property;
            // Kind and cost value are required; a line without both adds no property.
            if (!(words >> property.kind >> property.costValue)) {
                return false;
            }
            // An upgrade bit after the subtype makes the property one that
            // counts only while that upgrade is installed.
            unsigned upgrade = 0;
            // Both trailing numbers are optional. "property 5 2" leaves the subtype at 0,
            // "property 5 2 3" sets it to 3, and "property 5 2 3 4" also sets the upgrade bit to
            // 4. Only when both are read does the branch run, so upgradeType otherwise stays unset
            // and the property does not depend on an upgrade.
            if (words >> property.subtype >> upgrade) {
                // The number is a bit position in the 32-bit upgrades mask, so 31 is the highest
                // that fits.
                if (upgrade > 31) {
                    return false;
                }
                property.upgradeType = static_cast<std::uint8_t>(upgrade);
            }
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

namespace {

// Reads one number of the statement into an optional field; false when it
// is missing or out of the field's range.
template <typename Field>
bool ReadNumber(std::istringstream& words, std::optional<Field>& field)
{
    // Reading through long long keeps 8-bit fields from being read as characters and leaves room
    // to check the range before narrowing. For an 8-bit unsigned field 255 is accepted, while 256
    // and -1 are refused. The field is assigned only on success, so a failed read keeps its former
    // value.
    long long value = 0;
    if (!(words >> value) || value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max()) {
        return false;
    }
    field = static_cast<Field>(value);
    return true;
}

// Handles one statistics line of a creature. False means an unknown keyword or a required number
// that is missing or out of range; words after the expected ones are not examined.
bool ParseStatisticsStatement(const std::string& keyword, std::istringstream& words,
                              CreatureStatisticsSpec& statistics)
{
    // An empty name is accepted here, unlike an item's, and then simply writes no field.
    if (keyword == "first" || keyword == "last") {
        (keyword == "first" ? statistics.firstName : statistics.lastName) = RestOfLine(words);
        return true;
    }
    if (keyword == "pc") {
        return ReadNumber(words, statistics.isPC);
    }
    if (keyword == "race") {
        return ReadNumber(words, statistics.race);
    }
    if (keyword == "gender") {
        return ReadNumber(words, statistics.gender);
    }
    if (keyword == "appearance") {
        return ReadNumber(words, statistics.appearance);
    }
    if (keyword == "portrait") {
        return ReadNumber(words, statistics.portraitId);
    }
    if (keyword == "goodevil") {
        return ReadNumber(words, statistics.goodEvil);
    }
    if (keyword == "experience") {
        return ReadNumber(words, statistics.experience);
    }
    if (keyword == "gold") {
        return ReadNumber(words, statistics.gold);
    }
    if (keyword == "perception") {
        return ReadNumber(words, statistics.perceptionRange);
    }
    if (keyword == "faction") {
        return ReadNumber(words, statistics.faction);
    }
    if (keyword == "forcepoints") {
        return ReadNumber(words, statistics.forcePoints);
    }
    if (keyword == "hitpoints") {
        if (!ReadNumber(words, statistics.hitPoints)) {
            return false;
        }
        // The second number may be absent, so its failure does not reject the line. The current
        // value is stored only when it was read, leaving the builder to fall back to the base.
        std::optional<std::int16_t> current;
        if (ReadNumber(words, current)) {
            statistics.currentHitPoints = current;
        }
        return true;
    }
    if (keyword == "abilities") {
        // Scores are gathered locally and stored once all six are read, so a line with five
        // numbers fails without touching the abilities.
        std::array<std::uint8_t, 6> scores{};
        for (std::uint8_t& score : scores) {
            std::optional<std::uint8_t> value;
            if (!ReadNumber(words, value)) {
                return false;
            }
            score = *value;
        }
        statistics.abilities = scores;
        return true;
    }
    if (keyword == "class") {
        // Both numbers must be read before an entry is added, so a failed line leaves no
        // half-filled class behind.
        std::optional<std::int32_t> classId;
        std::optional<std::int16_t> level;
        if (!ReadNumber(words, classId) || !ReadNumber(words, level)) {
            return false;
        }
        statistics.classes.push_back(CreatureClassSpec{*classId, *level});
        return true;
    }
    if (keyword == "level") {
        std::optional<std::uint8_t> classId;
        std::optional<std::uint8_t> hitDie;
        if (!ReadNumber(words, classId) || !ReadNumber(words, hitDie)) {
            return false;
        }
        statistics.levels.push_back(CreatureLevelSpec{*classId, *hitDie});
        return true;
    }
    if (keyword == "feat") {
        std::optional<std::uint16_t> feat;
        if (!ReadNumber(words, feat)) {
            return false;
        }
        statistics.feats.push_back(*feat);
        return true;
    }
    return false;
}

} // namespace

// Creature-level keywords are tried first, and whatever remains except "tag" and "carries" goes to
// ParseStatisticsStatement. A new keyword handled here therefore hides one of the same name there.
bool ParseCreatureItemsText(const std::string& text, CreatureItems& creature, std::string& error)
{
    return ForEachStatement(text, error, [&creature](const std::string& keyword, std::istringstream& words) {
        if (keyword == "script") {
            CreatureScript script;
            if (!(words >> script.field >> script.script) || script.script.size() > 16) {
                return false;
            }
            creature.scripts.push_back(script);
            return true;
        }
        if (keyword == "conversation") {
            return (words >> creature.conversation) && creature.conversation.size() <= 16;
        }
        // Taken before the statistics see the word, so a "faction" line sets the creature's own
        // faction and leaves the one in its statistics alone.
        if (keyword == "faction") {
            return ReadNumber(words, creature.faction);
        }
        if (keyword == "equips") {
            CreatureEquippedItem worn;
            // A slot must have exactly one bit set. Clearing the lowest bit with slot & (slot - 1)
            // leaves 0 for a power of two: 16 & 15 is 0 and passes, while 18 & 17 is 16 and is
            // refused. Zero needs its own test because it would pass the mask.
            if (!(words >> worn.slot >> worn.item) || worn.slot == 0 || (worn.slot & (worn.slot - 1)) != 0) {
                return false;
            }
            creature.equipped.push_back(worn);
            return true;
        }
        if (keyword != "tag" && keyword != "carries") {
            return ParseStatisticsStatement(keyword, words, creature.statistics);
        }
        // Both remaining keywords take one word, so the shared read stops at whitespace and
        // anything after it is ignored.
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
