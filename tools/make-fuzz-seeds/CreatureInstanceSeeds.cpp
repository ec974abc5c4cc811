// Seeds of the creature reader fuzz target: a template with its statistics,
// classes, feats and a carried item named by template, and a saved
// player character with level records, skills, known powers, special
// abilities, a perception list and equipped and carried items.
#include "FuzzSeeds.h"
#include "datatools/ItemBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Returns two whole files: a template that BuildCreatureItemsTemplate writes from the guard's
// spec, and a saved character whose fields are put together by hand below.
std::vector<std::string> CreatureInstanceSeeds()
{
    DataTools::CreatureItems guard;
    guard.tag = "fz_guard";
    guard.items = {"fz_stims"};
    guard.statistics.isPC = 0;
    guard.statistics.abilities = {{14, 12, 13, 10, 11, 9}};
    guard.statistics.classes = {{0, 3}, {2, 1}};
    guard.statistics.hitPoints = 24;
    guard.statistics.feats = {0, 2};
    guard.statistics.perceptionRange = 11;

    // The hero's root struct starts empty. AddCreatureStatistics puts in the statistics fields,
    // and the pushes after it add lists that the statistics spec is not used for.
    GffStruct hero;
    DataTools::CreatureStatisticsSpec statistics;
    statistics.isPC = 1;
    statistics.classes = {{3, 2}};
    statistics.hitPoints = 16;
    statistics.currentHitPoints = 9;
    statistics.experience = 1200;
    DataTools::AddCreatureStatistics(hero, statistics);
    // Gives eight structs that hold just a rank. The skill's number is not written, so its place
    // in the list is what tells one skill from another, and the loop must keep its count and
    // order.
    const auto ranks = [](std::uint8_t rank) {
        std::vector<GffStruct> skills;
        for (int skill = 0; skill < 8; ++skill) {
            skills.push_back(GffStruct{0, {GffField::UInt8("Rank", rank)}});
        }
        return skills;
    };
    // The level records agree with the statistics above: two records of class 3 match the class
    // pair {3, 2}, and two hit dice of 8 make the 16 hit points. Change them together.
    const auto levelRecord = [&ranks](std::uint8_t ability) {
        return GffStruct{0,
                         {GffField::UInt8("LvlStatAbility", ability), GffField::UInt8("LvlStatHitDie", 8),
                          GffField::UInt8("LvlStatClass", 3),
                          GffField::List("KnownList0", {GffStruct{0, {GffField::UInt16("Spell", 1)}}}),
                          GffField::List("SkillList", ranks(1)),
                          GffField::List("FeatList", {GffStruct{0, {GffField::UInt16("Feat", 2)}}})}};
    };
    hero.fields.push_back(GffField::List("LvlStatList", {levelRecord(6), levelRecord(1)}));
    // The totals follow from the levels: two records with rank 1 in each skill add up to the rank
    // 2 written here.
    hero.fields.push_back(GffField::List("SkillList", ranks(2)));
    hero.fields.push_back(GffField::List(
        "SpecAbilityList",
        {GffStruct{4, {GffField::UInt16("Spell", 2), GffField::UInt8("SpellFlags", 1),
                       GffField::UInt8("SpellCasterLevel", 5)}}}));
    hero.fields.push_back(GffField::List(
        "PerceptionList", {GffStruct{0, {GffField::UInt32("ObjectId", 7), GffField::UInt8("PerceptionData", 0x13)}}}));
    // The equipped item is described in place by its object id and base item, while the carried
    // one below is named by the same template as the guard's, so both ways of giving an item are
    // covered.
    hero.fields.push_back(GffField::List(
        "Equip_ItemList", {GffStruct{0x10, {GffField::UInt32("ObjectId", 0x900), GffField::Int32("BaseItem", 1)}}}));
    hero.fields.push_back(GffField::List(
        "ItemList", {GffStruct{0, {GffField::ResName("InventoryRes", "fz_stims"), GffField::UInt8("Dropable", 1)}}}));
    hero.fields.push_back(GffField::UInt8("IsRaiseable", 0));
    hero.fields.push_back(GffField::UInt8("Listening", 1));
    hero.fields.push_back(GffField::List(
        "ExpressionList", {GffStruct{0, {GffField::Int32("ExpressionId", 3), GffField::Text("ExpressionString", "**")}}}));
    hero.fields.push_back(GffField::Struct("FollowInfo", GffStruct{0, {GffField::UInt32("FollowObject", 7)}}));
    // A struct with an id but no fields: a reader finds it present and then finds none of its
    // members.
    hero.fields.push_back(GffField::Struct("CombatRoundData", GffStruct{0xCADA, {}}));
    return {DataTools::BuildCreatureItemsTemplate(guard), DataTools::BuildGff("UTC ", hero)};
}

} // namespace

ZEL_FUZZ_SEEDS("creature_instance", CreatureInstanceSeeds);
