// Placeables: their template and instance fields, what they save, their
// light, hardness and use points, and the AI events of their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlaceableFixture.h"
#include "datatools/ItemBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "server/rules/CGameEffectData.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Adds two helpers to the shared fixture: one builds a template from bare fields, the other sends
// a placeable through a save and a load.
class PlaceableTest : public PlaceableFixture {
protected:
    // Puts the fields into the root struct just as given, so a test can leave fields out or
    // combine ones that contradict each other.
    static GffStruct Fields(std::vector<GffField> fields)
    {
        GffStruct root;
        root.fields = std::move(fields);
        return root;
    }

    // Saves the placeable and reads the file into a placeable of the same
    // kind (with an id, as a saved game names it).
    CQVSPlaceable& RoundTrip(CQVSPlaceable& placeable)
    {
        // The file exists only in memory and only for this call, so the copy has to be read before
        // the function returns.
        CResGFF file;
        CResGFFStruct root;
        // These are EXPECT and not ASSERT because a fatal assertion needs a function that returns
        // void, and this one returns a reference.
        EXPECT_TRUE(file.CreateEmpty(root, "UTP "));
        EXPECT_EQ(placeable.SaveToGff(file, root), 1);
        // The id is the same on every call, so two copies made in one test would share it.
        CQVSPlaceable& copy = Keep(new CQVSPlaceable(0x1234));
        EXPECT_EQ(copy.ReadFields(file, root, 0), 1);
        return copy;
    }
};

TEST_F(PlaceableTest, StaticFollowsUseUnlessMadeAtRunTime)
{
    // With no static flag, a placeable is static exactly when it is not useable. A flag in the
    // template overrides that, and an object without a valid id is never static, whatever its
    // template says. In these cases the plot flag comes out equal to the static one.
    struct Case {
        std::optional<std::uint8_t> useable;
        std::optional<std::uint8_t> isStatic;
        ObjectId id;
        std::int32_t expectedStatic;
        std::int32_t expectedPlot;
    };
    // Row by row: nothing set gives static; useable alone gives not static; useable with the flag
    // gives static again. The last two rows repeat a static setup with kInvalidObjectId and get 0,
    // even where the flag is 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0x200, 1, 1}, {1, std::nullopt, 0x201, 0, 0},
        {1, 1, 0x202, 1, 1},                       {std::nullopt, std::nullopt, kInvalidObjectId, 0, 0},
        {std::nullopt, 1, kInvalidObjectId, 0, 0},
    };
    for (const Case& c : cases) {
        DataTools::PlaceableTemplate spec;
        spec.tag = "pl_static";
        spec.useable = c.useable;
        spec.isStatic = c.isStatic;
        const CQVSPlaceable& placeable = Load(spec, c.id);
        EXPECT_EQ(placeable.isStatic, c.expectedStatic) << std::hex << c.id;
        EXPECT_EQ(placeable.plot, c.expectedPlot) << std::hex << c.id;
    }
}

TEST_F(PlaceableTest, FieldsTakeTheirFileRules)
{
    // Values a reader might expect back unchanged, but which are not: appearance keeps one byte,
    // so 300 becomes 300 - 256 = 44; a GroundPile of 0 still reads as 1; an AnimationState of 6
    // leaves the default animation; the tag is put in lower case. The portrait is found by its
    // name although a PortraitId is there too.
    CQVSPlaceable& placeable = Load(Fields({GffField::UInt32("Appearance", 300), GffField::UInt8("GroundPile", 0),
                                            GffField::UInt8("AnimationState", 6), GffField::UInt8("Invulnerable", 1),
                                            GffField::UInt8("Plot", 0), GffField::Text("Tag", "PL_Crate"),
                                            GffField::UInt16("PortraitId", 0xFFFE),
                                            GffField::ResName("Portrait", "po_crate")}),
                                    0x300);
    EXPECT_EQ(placeable.appearance, 44);
    EXPECT_EQ(placeable.groundPile, 1);
    EXPECT_EQ(placeable.GetAnimation(), CQVSObject::kDefaultAnimation);
    EXPECT_EQ(placeable.plot, 1) << "static, and invulnerable before the plot flag";
    EXPECT_STREQ(placeable.tag.GetChars(), "pl_crate");
    EXPECT_STREQ(placeable.GetPortraitResName().GetText().GetChars(), "po_crate");

    // Saving writes what the object holds now, not what its template said, so the file gets 44
    // where the template had 300.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTP "));
    ASSERT_EQ(placeable.SaveToGff(file, root), 1);
    bool found = false;
    EXPECT_EQ(file.ReadUInt32(root, "Appearance", found, 0), 44u);
    EXPECT_EQ(file.ReadUInt8(root, "GroundPile", found, 0), 1);
    // The fallback of 9 tells a stored 0 from a field that is not there.
    EXPECT_EQ(file.ReadUInt8(root, "LightState", found, 9), 0) << "no light without a LightColor cell";

    // Shows which field wins when several set the animation. With none of them the current
    // animation stays, here 10123. AnimationState 2 alone gives the closed one. Animation beats
    // AnimationState, so 10200 stays despite the 3, and Open beats Animation, so the 10200 of the
    // last case is passed over.
    struct Case {
        std::vector<GffField> fields;
        std::int32_t animation;
    };
    const Case cases[] = {
        {{}, 10123},
        {{GffField::UInt8("AnimationState", 2)}, CQVSPlaceable::kAnimationClosed},
        {{GffField::Int32("Animation", 10200), GffField::UInt8("AnimationState", 3)}, 10200},
        {{GffField::UInt8("Open", 1), GffField::Int32("Animation", 10200)}, CQVSPlaceable::kAnimationOpen},
    };
    for (const Case& c : cases) {
        CQVSPlaceable& other = Keep(new CQVSPlaceable());
        // A start value that no template below asks for, so that an animation left untouched can
        // be told from one that was set.
        other.ChangeAnimation(10123);
        DataTools::GffStruct fields = Fields(c.fields);
        // The file is named after the expected animation, so two cases that expect the same one
        // would write to the same file.
        const std::string name = "pl_anim" + std::to_string(c.animation);
        std::filesystem::create_directories(m_folder / "placeables");
        Write("placeables/" + name + ".utp", DataTools::BuildGff("UTP ", fields));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:placeables"));
        ASSERT_EQ(other.ReadTemplate(CResName(name.c_str()), 1), 1);
        EXPECT_EQ(other.GetAnimation(), c.animation);
    }
    // A template that cannot be found is reported by a return of 0.
    CQVSPlaceable& missing = Keep(new CQVSPlaceable());
    EXPECT_EQ(missing.ReadTemplate(CResName("pl_nowhere"), 1), 0);
}

TEST_F(PlaceableTest, ATemplateSavedAndReadBackKeepsItsFields)
{
    Scripts({"pl_open"});
    DataTools::PlaceableTemplate spec;
    spec.tag = "pl_strongbox";
    spec.name = "Strongbox";
    spec.appearance = kChestRow;
    spec.useable = 1;
    spec.hasInventory = 1;
    spec.hitPoints = 30;
    spec.locked = 1;
    spec.keyRequired = 1;
    spec.openLockDC = 25;
    spec.keyName = "pl_box_key";
    spec.trapFlag = 1;
    spec.trapType = kDartTrap;
    spec.trapDetectDC = 12;
    spec.disarmDC = 14;
    // The two scripts end up in different places: OnOpen in the placeable's own script table,
    // OnDisarm in the disarm script of its trap.
    spec.scripts = {{"OnOpen", "pl_open"}, {"OnDisarm", "pl_disarmed"}};
    // The item's template has to be written before Load, because the contents name it and the item
    // is made from it while the placeable loads.
    WriteTemplate("pl_stim", DataTools::ItemTemplateStruct(DataTools::ItemTemplate{.baseItem = kMedpack, .tag = "pl_stim"}));
    spec.contents = {"pl_stim"};
    CQVSPlaceable& original = Load(spec, 0x400);
    original.SetPosition(Vector{3.0f, 4.0f, 0.5f}, 0);
    original.SetOrientationQuaternion(Quaternion::FromAxisAngle(kUnitZ, 1.0f));
    // If saving added these in, the copy would come back with 30 + 12 = 42 hit points.
    original.temporaryHitPoints = 12;
    ASSERT_EQ(original.GetItemRepository().GetCount(), 1);
    EXPECT_STREQ(original.trap.trapScript.GetChars(), "tr_darts") << "from the Traps row";

    CQVSPlaceable& copy = RoundTrip(original);
    EXPECT_STREQ(copy.tag.GetChars(), "pl_strongbox");
    EXPECT_STREQ(copy.GetFirstNameText().GetChars(), "Strongbox");
    EXPECT_EQ(copy.appearance, kChestRow);
    EXPECT_EQ(copy.useable, 1);
    EXPECT_EQ(copy.isStatic, 0);
    EXPECT_EQ(copy.hasInventory, 1);
    EXPECT_EQ(copy.maxHitPoints, 30);
    EXPECT_EQ(copy.hitPoints, 30) << "temporary hit points are not saved";
    EXPECT_EQ(copy.lock.locked, 1);
    EXPECT_EQ(copy.lock.keyRequired, 1);
    EXPECT_EQ(copy.lock.openLockDC, 25);
    EXPECT_STREQ(copy.lock.keyName.GetChars(), "pl_box_key");
    EXPECT_EQ(copy.trap.trapFlag, 1);
    EXPECT_EQ(copy.trap.trapType, kDartTrap);
    EXPECT_EQ(copy.trap.trapDetectDC, 12);
    EXPECT_EQ(copy.trap.disarmDC, 14);
    EXPECT_STREQ(copy.trap.trapScript.GetChars(), "tr_darts");
    EXPECT_STREQ(copy.trap.disarmScript.GetChars(), "pl_disarmed");
    EXPECT_STREQ(copy.scripts[CQVSPlaceable::kOnOpen].GetChars(), "pl_open");
    // The orientation was set as a turn of 1 radian about the vertical axis, and the bearing gives
    // that angle back. The tolerance covers rounding on the way through the quaternion.
    EXPECT_NEAR(original.bearing, 1.0f, 1e-4f) << "the heading it saved";
    ASSERT_EQ(copy.GetItemRepository().GetCount(), 1);
    // Both placeables are alive here, so the original item still holds the saved id and the copy's
    // item has to get another. Its possessor must then be the copy, not the placeable that was
    // saved.
    const CQVSItem* const item = copy.GetItemRepository().GetItemAt(0);
    EXPECT_STREQ(item->tag.GetChars(), "pl_stim");
    EXPECT_NE(item->GetId(), original.GetItemRepository().GetItemIdAt(0)) << "a live item's id is not taken";
    EXPECT_EQ(item->possessor, copy.GetId());
}

// Loading turns a hardness of 6 into one effect with two integers: a mask with its fourteen low
// bits set, for the damage types, and the amount 6.
TEST_F(PlaceableTest, HardnessIsAnUnsavedResistanceToEveryDamageType)
{
    const CQVSPlaceable& placeable = Load(Fields({GffField::UInt8("Hardness", 6)}));
    ASSERT_EQ(placeable.GetEffectCount(), 1);
    const CGameEffectData& effect = *placeable.GetEffect(0);
    EXPECT_EQ(effect.type, 2);
    EXPECT_EQ(effect.GetDurationType(), 2);
    EXPECT_EQ(effect.GetInt(0), 0x3FFF);
    EXPECT_EQ(effect.GetInt(1), 6);
    EXPECT_NE(effect.id, 0u);
    // The mark sits on the effect, while the placeable's own doNotSaveEffects stays 0, so other
    // effects are not shut out of a save. Loading makes this effect from the Hardness field, and a
    // saved copy would come on top of it.
    EXPECT_EQ(effect.skipOnLoad, 1);
    EXPECT_EQ(placeable.doNotSaveEffects, 0);
}

TEST_F(PlaceableTest, OnlyALightColourCarriesALight)
{
    CQVSPlaceable& chest = Placed(Vector{1.0f, 1.0f, 0.0f}, kChestRow);
    // This call is ignored, since the chest's row has no light colour. Reading gives 0 either way,
    // so the kept state of 1 shows only once the appearance changes to the lamp's row.
    chest.SetLightState(0);
    EXPECT_EQ(chest.GetLightState(), 0);
    chest.appearance = kLampRow;
    EXPECT_EQ(chest.GetLightState(), 1) << "the state it kept";
    chest.SetLightState(0);
    EXPECT_EQ(chest.GetLightState(), 0);

    CQVSPlaceable& lamp = Placed(Vector{2.0f, 1.0f, 0.0f}, kLampRow);
    EXPECT_EQ(lamp.hostile, 1);
    EXPECT_EQ(lamp.preciseUse, 0);
    // The chest has had the lamp's row since the change above and still reads 1, so preciseUse
    // does not follow a later write to appearance.
    EXPECT_EQ(chest.preciseUse, 1);
}

TEST_F(PlaceableTest, PlotPlaceablesNeitherDieNorTakeDamage)
{
    // The plot flag is tested in two places: damage of 10 on 5 hit points changes nothing, and
    // zero hit points do not count as dead. IsDead works from the current fields, so clearing the
    // flag changes its answer at once.
    CQVSPlaceable& crate = Placed(Vector{1.0f, 1.0f, 0.0f});
    crate.hitPoints = 5;
    crate.plot = 1;
    crate.TakeDamage(10);
    EXPECT_EQ(crate.hitPoints, 5);
    crate.hitPoints = 0;
    EXPECT_EQ(crate.IsDead(), 0);
    crate.plot = 0;
    EXPECT_EQ(crate.IsDead(), 1);
}

TEST_F(PlaceableTest, ScriptEventsRecordTheirActorsAndRunTheirScripts)
{
    Scripts({"pl_used", "pl_opened", "pl_death", "pl_user", "pl_lock", "pl_disturbed"});
    CQVSPlaceable& console = Placed(Vector{1.0f, 1.0f, 0.0f});
    console.scripts[CQVSPlaceable::kOnUsed] = "pl_used";
    console.scripts[CQVSPlaceable::kOnOpen] = "pl_opened";
    console.scripts[CQVSPlaceable::kOnDeath] = "pl_death";
    console.scripts[CQVSPlaceable::kOnUserDefined] = "pl_user";
    console.scripts[CQVSPlaceable::kOnLock] = "pl_lock";
    console.scripts[CQVSPlaceable::kOnInvDisturbed] = "pl_disturbed";
    CQVSCreature& hero = Hero();
    // A refused use records no actor and runs no script, which is why pl_used appears only once in
    // the list below although it is signalled twice.
    console.useable = 0;
    Signal(console, ScriptEventType::kUsed, hero.GetId());
    EXPECT_EQ(console.lastUsedBy, kInvalidObjectId) << "not useable";
    console.useable = 1;
    Signal(console, ScriptEventType::kUsed, hero.GetId());
    Signal(console, ScriptEventType::kOpened, hero.GetId());
    Signal(console, ScriptEventType::kLocked, hero.GetId());
    Signal(console, ScriptEventType::kUserDefined, hero.GetId(), 1207);
    Signal(console, ScriptEventType::kInventoryDisturbed, hero.GetId(), 2);
    Signal(console, ScriptEventType::kDeath, hero.GetId());
    // The scripts are listed in the order of the signals, not in the order in which they were
    // assigned above.
    EXPECT_EQ(Started(), "pl_used,pl_opened,pl_lock,pl_user,pl_disturbed,pl_death,");
    EXPECT_EQ(console.lastUsedBy, hero.GetId());
    EXPECT_EQ(console.lastOpenedBy, hero.GetId());
    EXPECT_EQ(console.lastLockedBy, hero.GetId());
    EXPECT_EQ(console.userDefinedEventNumber, 1207);
    EXPECT_EQ(console.lastDisturber, hero.GetId());
    EXPECT_EQ(console.lastDisturbKind, 2);
    EXPECT_EQ(console.lastKiller, hero.GetId());
    // Besides running its script, the death event changes the animation.
    EXPECT_EQ(console.GetAnimation(), CQVSPlaceable::kAnimationDead);
}

TEST_F(PlaceableTest, AnItemComesInOnlyWhenNobodyHoldsIt)
{
    CQVSPlaceable& chest = Placed(Vector{1.0f, 1.0f, 0.0f});
    chest.hasInventory = 1;
    CQVSItem* const held = NewItem(kMedpack);
    // Only the possessor field is set and the item never enters the hero's inventory, so that
    // field alone is what makes the chest refuse it.
    held->possessor = Hero().GetId();
    chest.HandleEvent(kEventAcquireItem, held->GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(chest.GetItemRepository().GetCount(), 0);
    held->possessor = kInvalidObjectId;
    chest.HandleEvent(kEventAcquireItem, held->GetId(), nullptr, kDay, kTime);
    ASSERT_EQ(chest.GetItemRepository().GetCount(), 1);
    EXPECT_EQ(held->possessor, chest.GetId());
}

TEST_F(PlaceableTest, DestroyingTakesThePlaceableOutOfItsArea)
{
    CQVSPlaceable& crate = Placed(Vector{1.0f, 1.0f, 0.0f});
    // The id is copied now because crate must not be used once the destroy event has been handled.
    const ObjectId id = crate.GetId();
    crate.HandleEvent(kEventRemoveFromArea, id, nullptr, kDay, kTime);
    EXPECT_EQ(crate.GetAreaId(), kInvalidObjectId);
    // Leaving the area does not end the object, so it can be put back and then destroyed from
    // inside the area.
    crate.AddToArea(m_area.get(), Vector{1.0f, 1.0f, 0.0f});
    crate.HandleEvent(kEventDestroyObject, id, nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindGameObject(id), nullptr);
    // The area keeps its own list of ids, and an id left there would name an object that no longer
    // exists.
    const std::vector<ObjectId>& objects = m_area->GetObjectIds();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), id), objects.end());
}

} // namespace
