/*
 * Exercises the effect record on its own: how it gets its id, takes a creator, shares values with
 * linked effects, and survives a save and load. The ids come from one static counter that outlives
 * each test, so the tests that expect exact ids set it first. Records built with 1 draw an id from
 * it, and records built with 0 draw none, which suits them as targets for a load or a copy. The
 * load tests write fields into an in-memory file, either through the record's own save or by hand,
 * and read them back into such a blank record.
 */
#include "server/rules/CGameEffectData.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "support/ServerFixture.h"

namespace {

// An in-memory field file whose root a test fills field by field.
struct MemoryGff {
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and so
    // cannot stand in a constructor.
    MemoryGff() { EXPECT_TRUE(file.CreateEmpty(root, "UTI ")); }

    // Adds a list of structs each holding one "Value".
    void Ints(const char* label, std::initializer_list<std::int32_t> values)
    {
        // A failed ASSERT here ends only this helper. The calling test goes on with whatever part
        // of the list was written.
        CResGFFList list;
        ASSERT_TRUE(file.WriteList(list, root, label));
        for (std::int32_t value : values) {
            CResGFFStruct element;
            ASSERT_TRUE(file.AppendListItem(element, list, 3));
            file.WriteInt32(element, value, "Value");
        }
    }

    CResGFF file;
    CResGFFStruct root;
};

class GameEffectRecordTest : public Zel::Test::ServerFixture {};

TEST_F(GameEffectRecordTest, IdsComeFromOneCounterThatTheModuleRestores)
{
    MemoryGff saved;
    // The counter goes 500, saved, then 7, so only a real restore from the file can bring the 500
    // back.
    CGameEffectData::SetNextId(500);
    CGameEffectData::SaveNextId(saved.file, saved.root);
    CGameEffectData::SetNextId(7);
    CGameEffectData::LoadNextId(saved.file, saved.root);

    // The two records built with 1 take 500 and 501 and leave the counter at 502. The one built
    // with 0 takes nothing, which is why 502 is still next further down.
    CGameEffectData first(1);
    CGameEffectData second(1);
    CGameEffectData hidden(0);
    EXPECT_EQ(first.id, 500u);
    EXPECT_EQ(second.id, 501u);
    EXPECT_EQ(hidden.id, 0u);
    EXPECT_EQ(hidden.isExposed, 0);

    // A struct without the field keeps the counter.
    MemoryGff empty;
    CGameEffectData::LoadNextId(empty.file, empty.root);
    EXPECT_EQ(CGameEffectData::GetNextId(), 502u);

    // A copy takes over the source's id instead of drawing a new one, so two records may share an
    // id.
    hidden.CopyFrom(&first, false);
    EXPECT_EQ(hidden.id, 500u);
}

TEST_F(GameEffectRecordTest, ARestoredEffectsIdIsNeverGivenAgain)
{
    // A load in a new process: the counter starts over while a saved effect
    // holds a later id.
    CGameEffectData::SetNextId(900);
    CGameEffectData saved(1);
    MemoryGff gff;
    saved.Save(gff.file, gff.root);
    // Moves the counter behind the saved 900. Without the load pushing it on to 901, the ids
    // handed out from 1 would in time reach 900 a second time.
    CGameEffectData::SetNextId(1);
    CGameEffectData restored(0);
    restored.Load(gff.file, gff.root);
    EXPECT_EQ(restored.id, 900u);
    CGameEffectData fresh(1);
    EXPECT_EQ(fresh.id, 901u);

    // An earlier id leaves the counter where it is.
    CGameEffectData older(0);
    // The counter stands at 902 after the fresh record. Loading 900 again must not pull it back to
    // 901, which is already taken.
    older.Load(gff.file, gff.root);
    CGameEffectData next(1);
    EXPECT_EQ(next.id, 902u);
}

TEST_F(GameEffectRecordTest, CreatorOfAnAreaOfEffectIsTheObjectThatMadeIt)
{
    CQVSAreaOfEffectObject area;
    area.SetCreatorId(0x1234);
    area.SetCastSpellId(42);

    CGameEffectData effect(1);
    // The id given is that of the area object, yet the effect ends up with the area's own creator
    // and spell. SetCreator therefore has to find the object behind the id and look through it.
    effect.SetCreator(area.GetId());
    EXPECT_EQ(effect.creatorId, 0x1234u);
    EXPECT_EQ(effect.spellId, 42);

    // An id naming no object is only stored.
    CGameEffectData lone(1);
    lone.spellId = 9;
    lone.SetCreator(0x7000);
    EXPECT_EQ(lone.creatorId, 0x7000u);
    EXPECT_EQ(lone.spellId, 9);
}

TEST_F(GameEffectRecordTest, LinksPassTheirValuesDownTheTree)
{
    struct Case {
        std::int32_t parentCategory;
        std::int32_t childCategory;
        std::int32_t expected;
    };
    // The category sits in bits 3 and 4 of the subtype, hence 8, 16 and 24. A parent's 24 replaces
    // a child's 8, but a parent's 0 does not wipe out a child's 16.
    for (const Case& c : {Case{24, 8, 24}, Case{0, 16, 16}, Case{16, 0, 16}}) {
        CGameEffectData link(1);
        link.type = 40;
        link.subType = static_cast<std::uint16_t>(0x100 | c.parentCategory | 1);
        link.duration = 12.0f;
        link.spellId = 3;
        link.SetExpiry(4, 5000);
        auto* child = new CGameEffectData(1);
        // In the first case the child starts as 0x20A, which is 0x200 with category 8 and duration
        // type 2. Linking turns it into 0x219: the high bits are its own, while category 24 and
        // duration type 1 come from the link.
        child->subType = static_cast<std::uint16_t>(0x200 | c.childCategory | 2);
        auto* grandchild = new CGameEffectData(1);
        // The grandchild is hung on before the child is linked, so the category has a whole tree
        // to run down when the link takes the child.
        child->SetLinkedEffects(grandchild, nullptr);
        link.SetLinkedEffects(child, nullptr);

        EXPECT_EQ(child->GetCategory(), c.expected) << c.parentCategory;
        EXPECT_EQ(child->GetDurationType(), 1);
        EXPECT_EQ(child->subType & 0xFFE0, 0x200) << "bits 5-15 stay";
        EXPECT_EQ(child->id, link.id);
        EXPECT_EQ(child->spellId, 3);
        // The category reaches the whole tree; the rest reaches a grandchild
        // when its own link is applied and propagates again.
        EXPECT_EQ(grandchild->GetCategory(), c.expected);
        // Each record built with 1 drew its own id, and the link's id goes one level down only.
        EXPECT_NE(grandchild->id, link.id);
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        child->GetExpiry(day, time);
        EXPECT_EQ(day, 4u);
        EXPECT_EQ(time, 5000u);
        EXPECT_FLOAT_EQ(child->duration, 12.0f);
    }
}

TEST_F(GameEffectRecordTest, DetachedChildrenOutliveTheirLink)
{
    auto keep = std::make_unique<CGameEffectData>(1);
    // The release below empties the smart pointer, so the raw address is kept to compare with and
    // to take the child back.
    CGameEffectData* const kept = keep.get();
    {
        CGameEffectData link(1);
        link.SetLinkedEffects(keep.release(), new CGameEffectData(1));
        CGameEffectData copy(0);
        copy.CopyFrom(&link, false);
        ASSERT_NE(copy.GetLinkedEffect(0), nullptr);
        // The copy has a child of its own at another address. Sharing one would have both parents
        // delete it.
        EXPECT_NE(copy.GetLinkedEffect(0), kept);
        EXPECT_EQ(copy.GetLinkedEffect(0)->id, link.id);
        // Fetched before the detaching, since afterwards the link no longer leads to its second
        // child.
        CGameEffectData* const other = link.GetLinkedEffect(1);
        // Passing nulls lets go of the children without deleting them. From here the test owns
        // both: the first returns to the smart pointer and the second is deleted by hand.
        link.SetLinkedEffects(nullptr, nullptr);
        keep.reset(kept);
        delete other;
    }
    // The sanitizer reports a double free or a leak if the link still owned
    // or lost a child.
    EXPECT_EQ(keep->GetLinkedEffect(0), nullptr);
}

TEST_F(GameEffectRecordTest, ScriptEffectTypes)
{
    struct Case {
        std::uint16_t type;
        std::int32_t int0;
        std::int32_t expected;
    };
    // For type 8 the first integer picks the result, so 3 gives 35 and 1 gives 24, while 7 has no
    // match and gives 0. The other types listed are given with 0 there, and those without a script
    // counterpart also give 0.
    for (const Case& c : {Case{8, 3, 35}, Case{8, 7, 0}, Case{8, 1, 24}, Case{8, 6, 30}, Case{2, 0, 1},
                          Case{38, 0, 0}, Case{104, 0, 78}, Case{4, 0, 0}, Case{109, 0, 0}}) {
        CGameEffectData effect(0);
        effect.type = c.type;
        effect.SetInt(0, c.int0);
        EXPECT_EQ(effect.GetScriptEffectType(), c.expected) << c.type << " " << c.int0;
    }
}

TEST_F(GameEffectRecordTest, SavedAndLoadedEffectKeepsItsFields)
{
    CGameEffectData effect(1);
    effect.type = 12;
    effect.subType = 0x19;
    effect.duration = 6.5f;
    effect.creatorId = 0x55;
    // Spell 0 has to come back as 0, distinct from the -1 that stands for no spell.
    effect.spellId = 0;
    effect.SetIntCount(3);
    effect.SetInt(2, -9);
    effect.SetFloat(3, 1.5f);
    effect.SetText(5, "tw_mark");
    effect.SetObjectId(1, 0x66);
    MemoryGff gff;
    effect.Save(gff.file, gff.root);

    CGameEffectData loaded(0);
    loaded.Load(gff.file, gff.root);
    EXPECT_EQ(loaded.id, effect.id);
    EXPECT_EQ(loaded.subType, 0x19);
    EXPECT_EQ(loaded.creatorId, 0x55u);
    EXPECT_EQ(loaded.spellId, 0);
    EXPECT_EQ(loaded.GetIntCount(), 3);
    EXPECT_EQ(loaded.GetInt(2), -9);
    EXPECT_FLOAT_EQ(loaded.GetFloat(3), 1.5f);
    EXPECT_EQ(loaded.GetText(5), CExoText("tw_mark"));
    EXPECT_EQ(loaded.GetObjectId(1), 0x66u);
    EXPECT_EQ(loaded.GetObjectId(0), kInvalidObjectId);
}

TEST_F(GameEffectRecordTest, AbsentFieldsLoadAsNoneRatherThanZero)
{
    MemoryGff gff;
    // Only the type is written, so each other value checked below is what the load falls back on.
    gff.file.WriteUInt16(gff.root, 12, "Type");
    CGameEffectData loaded(0);
    loaded.Load(gff.file, gff.root);
    EXPECT_EQ(loaded.spellId, -1);
    EXPECT_EQ(loaded.creatorId, kInvalidObjectId);
    EXPECT_EQ(loaded.GetIntCount(), 0);
    for (std::int32_t i = 0; i < CGameEffectData::kObjectCount; ++i) {
        EXPECT_EQ(loaded.GetObjectId(i), kInvalidObjectId);
    }

    // A short object list gives 0 for the missing ones.
    CResGFFList objects;
    ASSERT_TRUE(gff.file.WriteList(objects, gff.root, "ObjectList"));
    CResGFFStruct element;
    ASSERT_TRUE(gff.file.AppendListItem(element, objects, 6));
    gff.file.WriteUInt32(element, 0x77, "Value");
    CGameEffectData shortList(0);
    shortList.Load(gff.file, gff.root);
    EXPECT_EQ(shortList.GetObjectId(0), 0x77u);
    // With no list at all, the slots hold the invalid id. Once a list exists, a slot past its end
    // reads as 0 instead.
    EXPECT_EQ(shortList.GetObjectId(3), 0u);
}

TEST_F(GameEffectRecordTest, ShortPoisonAndDamageSavesGetTwentyOneIntegers)
{
    struct Case {
        std::uint16_t type;
        std::int32_t count;
        std::initializer_list<std::int32_t> saved;
        // position -> value; unlisted positions are 0.
        std::vector<std::pair<int, std::int32_t>> expected;
    };
    // The last six of the counted integers move to positions 15 to 20 and those before them stay
    // in front. With a count of 8, two stay at 0 and 1, and the third lands at 15. With a count of
    // 6 or less nothing stays in front, so 9, 8, 7 go to 15, 16 and 17. A zero or negative count
    // ignores the list and yields 21 zeros.
    const Case cases[] = {
        {35, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {{0, 1}, {1, 2}, {15, 3}, {16, 4}, {20, 8}}},
        // The list holds fewer elements than the count says.
        {38, 8, {1, 2, 3}, {{0, 1}, {1, 2}, {15, 3}, {16, 0}}},
        {38, 3, {9, 8, 7}, {{0, 0}, {15, 9}, {17, 7}, {18, 0}}},
        {35, 0, {5}, {{0, 0}, {15, 0}}},
        {35, -4, {5}, {{0, 0}, {15, 0}}},
    };
    for (const Case& c : cases) {
        MemoryGff gff;
        gff.file.WriteUInt16(gff.root, c.type, "Type");
        gff.file.WriteInt32(gff.root, c.count, "NumIntegers");
        gff.Ints("IntList", c.saved);
        CGameEffectData loaded(0);
        loaded.Load(gff.file, gff.root);
        ASSERT_EQ(loaded.GetIntCount(), 21) << c.type << "/" << c.count;
        for (const auto& [position, value] : c.expected) {
            EXPECT_EQ(loaded.GetInt(position), value) << c.count << " @" << position;
        }
        // Checks the gap between the integers left in front and position 15. A count of 8 leaves
        // two in front, so positions 2 to 14 must be 0.
        for (int position = c.count > 6 ? c.count - 6 : 0; position < 15; ++position) {
            EXPECT_EQ(loaded.GetInt(position), 0) << position;
        }
    }
}

TEST_F(GameEffectRecordTest, CompanionTakesTheParentsHeader)
{
    CGameEffectData parent(1);
    parent.type = 38;
    parent.SetIntCount(22);
    parent.subType = 0x0A;
    parent.creatorId = 0x99;
    parent.spellId = 17;
    parent.isExposed = 1;
    // Building from a parent shares its id, subtype, creator, spell and integer count. The type,
    // exposure and caster level start at 0, even though the parent here is exposed and of type 38.
    CGameEffectData companion(&parent);
    EXPECT_EQ(companion.id, parent.id);
    EXPECT_EQ(companion.type, 0);
    EXPECT_EQ(companion.subType, 0x0A);
    EXPECT_EQ(companion.creatorId, 0x99u);
    EXPECT_EQ(companion.spellId, 17);
    EXPECT_EQ(companion.isExposed, 0);
    EXPECT_EQ(companion.casterLevel, 0);
    EXPECT_EQ(companion.GetIntCount(), 22);
}

} // namespace
