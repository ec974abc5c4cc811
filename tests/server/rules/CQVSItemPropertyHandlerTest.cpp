/*
 * Checks that the properties of an item become effects on the creature wearing it and come off
 * again. Some tests call the handler's apply and remove functions directly on a bare item, to see
 * one property at a time. The later ones go through equipping and unequipping, so that the slot,
 * the loading flag and the final sweep by creator take part too. The tests share a fixture whose
 * helpers pick out the hero's effects by the item that created them and compare them, in list
 * order, with a short expected form.
 */
#include "server/rules/CQVSItemPropertyHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "datatools/ItemBuilder.h"
#include "server/app/CQVSAIMaster.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/EquipFixture.h"
#include "server/rules/CGameEffectApplierRemover.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"

namespace {

using Handler = CQVSItemPropertyHandler;

// Keeps every effect and notes the loading flag each came with, so that a
// property's effects are seen as made whatever the effect types do.
class KeepingEffectHandler : public CGameEffectApplierRemover {
public:
    // Left empty because both dispatch functions below are replaced and look nothing up in a
    // table.
    void FillEffectTables() override {}
    std::int32_t ApplyEffectByType(CQVSObject*, CGameEffectData*, std::int32_t loading) override
    {
        loadings.push_back(loading);
        // The tests rely on 0 here leaving the effect on the hero's list, and on the 1 from the
        // remove function letting it go.
        return 0;
    }
    std::int32_t RemoveEffectByType(CQVSObject*, CGameEffectData*) override { return 1; }

    // One entry for each effect applied, in order; removals add nothing.
    std::vector<std::int32_t> loadings;
};

// An effect as the tests expect it: its type and the integers that matter.
struct Made {
    std::uint16_t type;
    // Keyed by the integer's index in the effect. Only the indices listed are compared, so an
    // empty map checks the type alone.
    std::map<std::int32_t, std::int32_t> ints;
};

class ItemPropertyHandlerTest : public EquipFixture {
protected:
    static constexpr std::int32_t kPlate = kArmour;
    // Written to the AC_Enchant column for the plate and expected back as integer 0 of the armour
    // class effect.
    static constexpr std::int32_t kArmourKind = 3;

    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The base fixture's rules go in first, so that they cannot overwrite the cell set next.
        EquipFixture::AddRules(set);
        DataTools::SetCells(set.tables["baseitems"].table, kPlate, {{"AC_Enchant", std::to_string(kArmourKind)}});
    }

    static CQVItemPropertyEntry Property(std::uint16_t kind, std::uint16_t subtype, std::uint16_t costValue,
                                         std::uint8_t costTable = 0, std::uint8_t param1 = 0)
    {
        // The limitation helper supplies the kind and subtype; the cost and parameter fields are
        // then set here. The cost table matters to the damage immunity cases and the parameter to
        // the damage bonuses against an alignment or a race, so both default to 0.
        CQVItemPropertyEntry entry = Limitation(kind, subtype);
        entry.costValue = costValue;
        entry.costTable = costTable;
        entry.parameterValue = param1;
        return entry;
    }

    // The number of races, one past the last race id when ids start at 0. Effects that are not
    // limited to a race carry it where a limited one carries the race itself. It is read from the
    // loaded rules, so it has to be called inside a test.
    static std::int32_t AnyRace() { return GetRules()->GetRacialTypeCount(); }

    // An item the hero holds, ready to be equipped.
    CQVSItem* Held(std::int32_t baseItem)
    {
        CQVSItem* const item = NewItem(baseItem);
        // Only the possessor id is set; the item is not put into any inventory. The tests that go
        // through EquipItem use this helper, while those that call the handler directly take a
        // plain new item.
        item->possessor = Hero().GetId();
        return item;
    }

    // The effects on the hero that the item made, in list order.
    std::vector<const CGameEffectData*> FromItem(const CQVSItem& item)
    {
        // The pointers are borrowed from the hero's effect list, so they must not be read once the
        // effects have been removed. An effect belongs to the item when its creator id is the
        // item's id, the same link that the sweep by creator follows.
        std::vector<const CGameEffectData*> found;
        for (std::int32_t index = 0; index < Hero().GetEffectCount(); ++index) {
            const CGameEffectData* const effect = Hero().GetEffect(index);
            if (effect->creatorId == item.GetId()) {
                found.push_back(effect);
            }
        }
        return found;
    }

    // Describes what differs between the effects and the expected ones;
    // empty when they agree.
    static std::string Compare(const std::vector<const CGameEffectData*>& effects, const std::vector<Made>& made)
    {
        // The result is text rather than a bool so that a failed comparison with "" prints what
        // differs.
        std::ostringstream out;
        // Returning here also protects the loop below, which indexes the effects by the expected
        // count.
        if (effects.size() != made.size()) {
            out << effects.size() << " effects, not " << made.size();
            return out.str();
        }
        for (std::size_t index = 0; index < made.size(); ++index) {
            const CGameEffectData& effect = *effects[index];
            if (effect.type != made[index].type) {
                out << "effect " << index << " has type " << effect.type << " ";
            }
            // Every effect compared must have duration type 3, so no case needs to list it.
            if (effect.GetDurationType() != 3) {
                out << "effect " << index << " is not an equipped effect ";
            }
            for (const auto& [which, value] : made[index].ints) {
                if (effect.GetInt(which) != value) {
                    out << "effect " << index << " int " << which << " = " << effect.GetInt(which) << ", not "
                        << value << " ";
                }
            }
        }
        return out.str();
    }

    KeepingEffectHandler& KeepEveryEffect()
    {
        auto handler = std::make_unique<KeepingEffectHandler>();
        // The reference is taken before the move, since the AI master owns the handler afterwards.
        // It stays good only while that handler remains installed.
        KeepingEffectHandler& kept = *handler;
        AIMaster().SetEffectHandler(std::move(handler));
        return kept;
    }
};

TEST_F(ItemPropertyHandlerTest, OnlyTheTypesWithEffectsHaveHandlers)
{
    // The loop below expects both an apply and a remove handler for each type not in this set, so
    // a type that gains or loses its handlers has to be changed here as well.
    const std::set<std::int32_t> without = {10, 22, 23, 28, 30, 31, 32, 37, 41, 42, 43, 44,
                                            45, 46, 48, 49, 51, 53, 57, 58};
    // A separate handler, since the AI master's own has been filled already and could not show the
    // state before filling.
    Handler handler;
    EXPECT_FALSE(handler.HasApplyHandler(Handler::kAbilityBonus)) << "nothing before the tables are filled";
    handler.FillPropertyTables();
    for (std::int32_t type = 0; type < Handler::kPropertyTypeCount; ++type) {
        const bool served = without.count(type) == 0;
        EXPECT_EQ(handler.HasApplyHandler(type), served) << type;
        EXPECT_EQ(handler.HasRemoveHandler(type), served) << type;
    }

    // A type without one, or beyond the table, changes nothing.
    KeepEveryEffect();
    CQVSItem* const sword = NewItem(kSword);
    // 10, 22 and 43 are in the set above; 60 and 500 test the upper bound check.
    for (const std::uint16_t type : {10, 22, 43, 60, 500}) {
        CQVItemPropertyEntry property = Property(type, 1, 1);
        EXPECT_EQ(handler.ApplyPropertyByType(sword, &property, &Hero(), 0x10, 0), 0) << type;
        EXPECT_EQ(handler.RemovePropertyByType(sword, &property, &Hero(), 0x10), 0) << type;
    }
    EXPECT_EQ(Hero().GetEffectCount(), 0);
}

// Each property makes the effects of its family with its parameters; its
// remover takes them off again, but for the few left to the item's sweep
// by creator.
TEST_F(ItemPropertyHandlerTest, EachPropertyMakesItsEffectsAndItsRemoverFindsThem)
{
    const std::int32_t race = AnyRace();
    // The slot is a bit mask, such as 0x10. The last field is false where the remover is expected
    // to leave the effects in place until they are swept by creator.
    struct Case {
        const char* what;
        std::int32_t baseItem;
        CQVItemPropertyEntry property;
        std::int32_t slot;
        std::vector<Made> made;
        bool removerTakesThem;
    };
    // Where a damage type is stored as a mask, the subtype or parameter is a bit number: subtype 3
    // gives 1 << 3 = 8 and subtype 14 gives 16384, while 15 makes no effect. The slot decides the
    // hand recorded in attack and damage effects: 0x10 gives 1, 0x20 gives 2 and the body slot 0x2
    // gives 0, and for damage 0x8, 0x4000, 0x8000 and 0x10000 give 7, 3, 4 and 5. The two
    // regenerations share effect type 7 and are told apart by integer 4, which holds the property
    // type, 35 or 54.
    const std::vector<Case> cases = {
        {"ability bonus", kSword, Property(0, 1, 2), 0x10, {{36, {{0, 1}, {1, 2}}}}, true},
        {"ability bonus for no ability", kSword, Property(0, 7, 2), 0x10, {{36, {{0, 0}, {1, 2}}}}, true},
        {"ability bonus of value 0", kSword, Property(0, 1, 0), 0x10, {}, true},
        {"armour class", kPlate, Property(1, 0, 3), 0x2,
         {{48, {{0, kArmourKind}, {1, 3}, {2, race}, {4, 0}, {5, 16391}}}}, true},
        {"armour class against good", kPlate, Property(2, 2, 1), 0x2, {{48, {{1, 1}, {4, 2}, {5, 16391}}}}, true},
        {"armour class against a damage type", kPlate, Property(3, 4, 1), 0x2, {{48, {{2, race}, {5, 4}}}}, true},
        {"armour class against a race", kPlate, Property(4, 5, 1), 0x2, {{48, {{2, 5}, {5, 16391}}}}, true},
        {"enhancement on hand", kSword, Property(5, 0, 2), 0x10,
         {{10, {{0, 2}, {1, 1}, {2, race}}}, {13, {{0, 2}, {1, 8}, {2, race}, {5, 1}}}}, true},
        {"enhancement against one alignment", kSword, Property(6, 1, 2), 0x20,
         {{10, {{1, 2}, {3, 1}, {4, 0}}}, {13, {{5, 2}, {3, 1}, {4, 0}}}}, true},
        {"enhancement against a race", kSword, Property(7, 4, 1), 0x10, {{10, {{2, 4}}}, {13, {{2, 4}}}}, true},
        {"enhancement in the body slot", kSword, Property(5, 0, 2), 0x2, {{10, {{1, 0}}}, {13, {{5, 0}}}}, false},
        {"attack penalty", kSword, Property(8, 0, 3), 0x20, {{11, {{0, 3}, {1, 2}, {2, race}}}}, true},
        {"bonus feat", kSword, Property(9, 12, 0), 0x10, {{83, {{0, 12}}}}, true},
        {"damage bonus, unarmed", kSword, Property(11, 3, 4), 0x8,
         {{13, {{0, 4}, {1, 8}, {2, race}, {5, 7}}}}, true},
        {"damage bonus against an alignment", kSword, Property(12, 2, 1, 0, 5), 0x4000,
         {{13, {{0, 1}, {1, 32}, {4, 2}, {5, 3}}}}, true},
        {"damage bonus against a race", kSword, Property(13, 6, 1, 0, 0), 0x8000,
         {{13, {{1, 1}, {2, 6}, {5, 4}}}}, true},
        {"damage bonus of no damage type", kSword, Property(11, 15, 4), 0x10, {}, true},
        {"damage bonus against an alignment of no damage type", kSword, Property(12, 2, 1, 0, 15), 0x10, {}, true},
        {"damage immunity", kSword, Property(14, 2, 3, 22), 0x10, {{16, {{0, 4}, {1, 50}}}}, true},
        {"damage immunity of index 14", kSword, Property(14, 14, 3, 22), 0x10, {{16, {{0, 16384}}}}, false},
        {"damage immunity beyond the damage types", kSword, Property(14, 15, 3, 22), 0x10, {}, true},
        {"damage immunity of a missing cost table", kSword, Property(14, 2, 3, 200), 0x10, {}, true},
        {"damage penalty", kSword, Property(15, 0, 2), 0x10000, {{14, {{0, 2}, {1, 8}, {2, race}, {5, 5}}}}, true},
        {"damage reduction", kSword, Property(16, 2, 1), 0x10, {{12, {{0, 5}, {1, 3}}}}, true},
        {"damage resistance", kSword, Property(17, 1, 2), 0x10, {{2, {{0, 2}, {1, 10}}}}, true},
        {"damage resistance beyond the damage types", kSword, Property(17, 15, 2), 0x10, {}, true},
        {"damage vulnerability", kSword, Property(18, 0, 1), 0x10, {{17, {{0, 1}, {1, 10}}}}, true},
        {"ability penalty", kSword, Property(19, 2, 3), 0x10, {{37, {{0, 2}, {1, 3}}}}, true},
        {"armour class penalty", kSword, Property(20, 1, 2), 0x10,
         {{49, {{0, 1}, {1, 2}, {2, race}, {5, 16391}}}}, true},
        {"skill penalty", kSword, Property(21, 4, 6), 0x10, {{56, {{0, 4}, {1, 6}, {2, race}}}}, true},
        {"poison immunity", kSword, Property(24, 3, 0), 0x10, {{22, {{0, 2}, {1, race}}}}, true},
        {"level drain immunity", kSword, Property(24, 1, 0), 0x10, {{22, {{0, 29}}}, {22, {{0, 19}}}}, true},
        {"immunity of no kind", kSword, Property(24, 10, 0), 0x10, {}, true},
        {"spell resistance", kSword, Property(25, 0, 1), 0x10, {{33, {{0, 10}}}}, true},
        {"reflex save", kSword, Property(26, 2, 3), 0x10, {{26, {{0, 3}, {1, 2}, {2, 0}, {3, race}}}}, true},
        {"reflex save, second form", kSword, Property(27, 2, 3), 0x10, {{26, {{0, 3}, {1, 2}}}}, true},
        {"every save", kSword, Property(26, 0, 3), 0x10, {{26, {{0, 3}, {1, 0}}}}, false},
        {"fortitude penalty of -2", kSword, Property(33, 1, 2), 0x10, {{27, {{0, 2}, {1, 1}, {3, race}}}}, true},
        {"fortitude penalty, second form", kSword, Property(34, 1, 2), 0x10, {{27, {{0, 2}, {1, 1}}}}, true},
        {"wearer visual effect", kSword, Property(29, 0, 0), 0x10, {{54, {{0, 5000}}}}, false},
        {"regeneration", kSword, Property(35, 0, 3), 0x10, {{7, {{0, 3}, {1, 6000}, {4, 35}}}}, true},
        {"skill bonus", kSword, Property(36, 5, 4), 0x10, {{55, {{0, 5}, {1, 4}, {2, race}}}}, true},
        {"attack bonus", kSword, Property(38, 0, 1), 0x10, {{10, {{0, 1}, {1, 1}, {2, race}}}}, true},
        {"attack bonus against evil", kSword, Property(39, 3, 1), 0x10, {{10, {{3, 0}, {4, 3}}}}, true},
        {"attack bonus against a race", kSword, Property(40, 2, 1), 0x10, {{10, {{2, 2}}}}, true},
        {"see invisible", kSword, Property(47, 0, 0), 0x10, {{72, {}}}, true},
        {"movement immunities", kSword, Property(50, 0, 0), 0x10,
         {{22, {{0, 6}}}, {22, {{0, 9}}}, {22, {{0, 10}}}, {22, {{0, 24}}}}, true},
        {"stance", kSword, Property(52, 2, 0), 0x10, {{58, {{0, 2}}}, {59, {}}}, true},
        {"force point regeneration", kSword, Property(54, 0, 2), 0x10, {{7, {{0, 2}, {4, 54}}}}, true},
        {"first marker", kSword, Property(55, 3, 4), 0x10, {{92, {{0, 3}, {1, 4}}}}, true},
        {"second marker", kSword, Property(56, 3, 4), 0x10, {{93, {{0, 3}, {1, 4}}}}, true},
        {"marker of cost value 0", kSword, Property(55, 3, 0), 0x10, {}, true},
        {"form change", kSword, Property(59, 7, 0), 0x10, {{62, {{0, 7}, {1, 0}}}}, true},
    };
    KeepEveryEffect();
    // The server's handler, whose tables were filled at start-up, unlike the local one in the test
    // above.
    CQVSItemPropertyHandler& handler = static_cast<CQVSItemPropertyHandler&>(*AIMaster().GetItemPropertyHandler());
    for (const Case& c : cases) {
        // A new item for each case gives its effects a creator id of their own.
        CQVSItem* const item = NewItem(c.baseItem);
        item->staticProperties = {c.property};
        // Points into the item's own list, so that list must not change before the remover has
        // run.
        CQVItemPropertyEntry* const property = &item->staticProperties[0];
        // Called directly rather than through EquipItem, so that the remover's work can be seen
        // without the sweep that unequipping adds.
        handler.ApplyPropertyByType(item, property, &Hero(), c.slot, 0);
        const std::vector<const CGameEffectData*> made = FromItem(*item);
        EXPECT_EQ(Compare(made, c.made), "") << c.what;
        // A set drops duplicates, so its size falls short when two effects share an id. Level
        // drain immunity, for one, must give two.
        std::set<std::uint64_t> ids;
        for (const CGameEffectData* effect : made) {
            ids.insert(effect->id);
        }
        EXPECT_EQ(ids.size(), made.size()) << c.what << ": each effect has its own id";

        handler.RemovePropertyByType(item, property, &Hero(), c.slot);
        // The expected list supplies the size, and the pointers gathered in made are not read
        // again, because the effects behind them may be gone.
        EXPECT_EQ(FromItem(*item).size(), c.removerTakesThem ? 0u : c.made.size()) << c.what;
        // Clears what a remover leaves, such as the save bonus of subtype 0, so that the next case
        // and the final count start from an empty list.
        Hero().RemoveEffectsByCreator(item->GetId());
    }
    EXPECT_EQ(Hero().GetEffectCount(), 0);
}

TEST_F(ItemPropertyHandlerTest, RemoversTakeOnlyTheMatchingEffectOfTheirOwnItem)
{
    KeepEveryEffect();
    CQVSItemPropertyHandler& handler = static_cast<CQVSItemPropertyHandler&>(*AIMaster().GetItemPropertyHandler());
    CQVSItem* const first = NewItem(kSword);
    CQVSItem* const second = NewItem(kSword);
    // Two bonuses to the same ability on one item, differing only in amount, and below the same
    // bonus of 2 on another item. A remover that ignored the amount or the creator would take the
    // wrong one.
    first->staticProperties = {Property(0, 1, 2), Property(0, 1, 3)};
    second->staticProperties = {Property(0, 1, 2)};
    first->ApplyStaticProperties(&Hero(), 0x10, 0);
    second->ApplyStaticProperties(&Hero(), 0x20, 0);
    ASSERT_EQ(Hero().GetEffectCount(), 3);

    // Takes the bonus of 3 away and must leave the bonus of 2.
    handler.RemovePropertyByType(first, &first->staticProperties[1], &Hero(), 0x10);
    EXPECT_EQ(Compare(FromItem(*first), {{36, {{1, 2}}}}), "") << "the amount tells the two apart";
    EXPECT_EQ(FromItem(*second).size(), 1u) << "the other item's bonus stays";
    // Runs the remover for both properties although the bonus of 3 is already gone. The one with
    // nothing left to find must not take the second item's effect instead.
    first->RemoveStaticProperties(&Hero(), 0x10);
    EXPECT_EQ(FromItem(*first).size(), 0u);
    EXPECT_EQ(Hero().GetEffectCount(), 1);
}

TEST_F(ItemPropertyHandlerTest, EquippingPassesTheLoadingFlagOnToThePropertiesEffects)
{
    KeepingEffectHandler& kept = KeepEveryEffect();
    CQVSItem* const sword = Held(kSword);
    // An attack bonus makes a single effect, so each equip adds exactly one entry to the recorded
    // flags.
    sword->staticProperties = {Property(38, 0, 1)};
    ASSERT_EQ(Hero().EquipItem(0x10, sword, 1, 1, 1), 1);
    // Without this the second call would find the sword already worn and the properties would not
    // be applied afresh.
    ASSERT_EQ(Hero().UnequipItem(sword), 1);
    ASSERT_EQ(Hero().EquipItem(0x10, sword, 1, 0, 0), 1);
    EXPECT_EQ(kept.loadings, (std::vector<std::int32_t>{1, 0}));
}

// The server's own handler, filled at start-up, with the real effect
// handlers: equipping makes the effects, unequipping leaves none behind.
TEST_F(ItemPropertyHandlerTest, EquippingAndUnequippingLeavesNoEffectFromTheItem)
{
    CQVSItem* const greatsword = Held(kGreatsword);
    // Three of these, the damage immunity of index 14, the bonus to every save and the visual
    // effect, are not taken by their removers. They show that unequipping also sweeps by creator.
    greatsword->staticProperties = {Property(5, 0, 2), Property(0, 1, 0), Property(14, 14, 3, 22),
                                    Property(26, 0, 1), Property(29, 0, 0)};
    ASSERT_EQ(Hero().EquipItem(0x10, greatsword, 1, 0, 0), 1);
    const std::vector<const CGameEffectData*> made = FromItem(*greatsword);
    // The enhancement of a weapon held in both hands makes four effects:
    // each with its off-hand copy, which shares its id. The ability bonus
    // of value 0 makes none.
    const std::int32_t race = AnyRace();
    // The off-hand copy, with hand 2, stands before the main one in the list, and the comparison
    // depends on that order.
    const std::vector<Made> weapon = {{10, {{0, 2}, {1, 2}, {2, race}}},
                                      {10, {{0, 2}, {1, 1}, {2, race}}},
                                      {13, {{0, 2}, {1, 8}, {5, 2}}},
                                      {13, {{0, 2}, {1, 8}, {5, 1}}}};
    // Must stop the test when it fails, since the ranges below step four places into the vector.
    ASSERT_GE(made.size(), 4u);
    EXPECT_EQ(Compare({made.begin(), made.begin() + 4}, weapon), "");
    EXPECT_EQ(made[0]->id, made[1]->id);
    EXPECT_EQ(made[2]->id, made[3]->id);
    EXPECT_NE(made[0]->id, made[2]->id);
    // The wearer's visual effect brings its visual along.
    EXPECT_EQ(Compare({made.begin() + 4, made.end()},
                      {{16, {{0, 16384}}}, {26, {{0, 1}}}, {30, {{0, 5000}}}, {54, {{0, 5000}}}}),
              "");

    ASSERT_EQ(Hero().UnequipItem(greatsword), 1);
    EXPECT_EQ(FromItem(*greatsword).size(), 0u);
    EXPECT_EQ(Hero().GetEffectCount(), 0);
}

// An item template's properties, and which of them its upgrades make
// active, reach the creature that equips it.
TEST_F(ItemPropertyHandlerTest, AnItemTemplatesActivePropertiesBecomeEffects)
{
    DataTools::ItemTemplate spec;
    spec.baseItem = kSword;
    spec.tag = "it_keen_blade";
    // No upgrade type is given, so this property is active whatever upgrades are installed.
    DataTools::ItemPropertySpec always{.kind = 38, .costValue = 1};
    DataTools::ItemPropertySpec upgraded{.kind = 36, .costValue = 2, .subtype = 4, .upgradeType = 3};
    DataTools::ItemPropertySpec notInstalled{.kind = 36, .costValue = 3, .subtype = 5, .upgradeType = 4};
    DataTools::ItemPropertySpec fire{.kind = 12, .costValue = 2, .subtype = 1, .param1Value = 3};
    spec.properties = {always, upgraded, notInstalled, fire};
    // Each installed upgrade is a bit numbered by its type. Bit 3 turns on the skill bonus of 2,
    // while the bonus of 3, which needs type 4, stays off.
    spec.upgrades = 1u << 3;
    // The template has to exist before ReadTemplate looks it up by name.
    WriteTemplate("it_keen_blade", DataTools::ItemTemplateStruct(spec));
    CQVSItem* const blade = Held(kSword);
    ASSERT_EQ(blade->ReadTemplate(CResName("it_keen_blade")), 1);

    ASSERT_EQ(Hero().EquipItem(0x10, blade, 1, 0, 0), 1);
    const std::int32_t race = AnyRace();
    // Three effects come from four properties. They are listed as types 10, 13 and 55 although the
    // properties ran 38, 36, 12, so the list does not follow the template's order. The fire
    // property's parameter 3 becomes damage mask 8 and its subtype 1 the alignment in integer 3.
    EXPECT_EQ(Compare(FromItem(*blade),
                      {{10, {{0, 1}, {1, 1}, {2, race}}}, {13, {{0, 2}, {1, 8}, {3, 1}}}, {55, {{0, 4}, {1, 2}}}}),
              "");
    ASSERT_EQ(Hero().UnequipItem(blade), 1);
    EXPECT_EQ(FromItem(*blade).size(), 0u);
}

} // namespace
