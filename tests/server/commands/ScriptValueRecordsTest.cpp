// The records scripts hold as engine structures: events, locations, talents
// and the effect record's own copy and file form.
#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CGameEffectData.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CScriptTalentData.h"

namespace {

TEST(CScriptEventDataTest, SettersGrowTheListsWithTheGettersDefaults)
{
    CScriptEventData event;
    EXPECT_EQ(event.GetObjectId(0), kInvalidObjectId);
    // Setting index 3 of an empty list makes it four long, and the gap is filled with what the
    // getter gives for a missing entry: 0 for ints, the invalid id for objects.
    event.SetInt(3, 9);
    event.SetObjectId(2, 5);
    // A negative index is ignored and the list doesn't grow.
    event.SetFloat(-1, 1.0f);
    EXPECT_EQ(event.ints.GetCount(), 4);
    EXPECT_EQ(event.GetInt(1), 0);
    EXPECT_EQ(event.GetInt(3), 9);
    // Reading past the end gives the default and leaves the list as it is.
    EXPECT_EQ(event.GetInt(4), 0);
    EXPECT_EQ(event.GetObjectId(0), kInvalidObjectId);
    EXPECT_EQ(event.floats.GetCount(), 0);
    EXPECT_TRUE(event.GetText(7).IsEmpty());
}

TEST(CScriptEventDataTest, EqualityIgnoresTheTypeButNotTheCase)
{
    CScriptEventData first;
    CScriptEventData second;
    first.eventType = 2;
    first.SetText(0, "Name");
    second.SetText(0, "Name");
    // The types differ here, 2 against a new event's own, and the events still count as equal.
    // Code that cares about the type must compare it itself.
    EXPECT_TRUE(first.Equals(second));
    second.SetText(0, "name");
    EXPECT_FALSE(first.Equals(second));
    second.CopyFrom(&first);
    EXPECT_TRUE(first.Equals(second));
    EXPECT_EQ(second.eventType, 2);
    // The list lengths count as well. A stored 0.0 makes one list an entry longer than the other,
    // although a missing entry would read as a default anyway.
    second.SetFloat(0, 0.0f);
    EXPECT_FALSE(first.Equals(second));
}

TEST(CScriptEventDataTest, AnEventWithoutParametersSavesOnlyItsType)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    CScriptEventData empty;
    empty.eventType = 31;
    EXPECT_EQ(empty.Save(file, root), 1);
    EXPECT_EQ(file.GetFieldCount(root), 1);
    CScriptEventData loaded;
    // An entry is put in beforehand to show that Load does not empty the record first. Loading
    // into a used event can therefore leave old parameters in place.
    loaded.SetInt(0, 4);
    EXPECT_EQ(loaded.Load(file, root), 1);
    EXPECT_EQ(loaded.eventType, 31);
    EXPECT_EQ(loaded.ints.GetCount(), 1) << "lists absent from the file stay as they were";
}

TEST(CScriptTalentDataTest, AbsentFieldsLoadAsZero)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    ASSERT_TRUE(file.WriteInt32(root, -1, "ID"));
    ASSERT_TRUE(file.WriteInt32(root, -1, "Type"));
    CScriptTalentData loaded;
    // Load overwrites absent fields with 0 and does not keep the constructor's values. A record
    // with only ID and Type in the file thus differs from a new one.
    loaded.Load(file, root);
    EXPECT_EQ(loaded.itemPropertyIndex, 0);
    EXPECT_EQ(loaded.item, 0u);
    EXPECT_FALSE(loaded.Equals(CScriptTalentData()));
}

TEST(CQVSLocationTest, ComparesPositionAndOrientationExactly)
{
    CQVSLocation first;
    CQVSLocation second;
    // Negative zero equals zero as a float, so the comparison is by value and not by bytes, though
    // it allows no tolerance.
    second.position.x = -0.0f;
    EXPECT_TRUE(first.Equals(second));
    second.orientation.z = 1.0f;
    EXPECT_FALSE(first.Equals(second));
    first.CopyFrom(&second);
    EXPECT_TRUE(first.Equals(second));
    // Copying from null is allowed and leaves the location unchanged.
    first.CopyFrom(nullptr);
    EXPECT_TRUE(first.Equals(second));
}

TEST(BeamVisualEffectsTest, TellsBeamsApart)
{
    // 2029 is a beam and 2030 is not, while 2066 is one again, so the numbers are picked out
    // singly and are no range.
    EXPECT_EQ(IsBeamVisualEffect(2029), 1);
    EXPECT_EQ(IsBeamVisualEffect(2066), 1);
    EXPECT_EQ(IsBeamVisualEffect(6000), 1);
    EXPECT_EQ(IsBeamVisualEffect(2030), 0);
    EXPECT_EQ(IsBeamVisualEffectEntry({4037}), 1);
}

TEST(CGameEffectDataTest, CopiesKeepAnIdAlreadyGiven)
{
    CGameEffectData source(1);
    source.SetInt(7, 3);
    source.SetText(0, "x");
    CGameEffectData blank(0);
    EXPECT_EQ(blank.id, 0u);
    // The blank record has id 0, so it takes over the source's id together with its values.
    blank.CopyFrom(&source, false);
    EXPECT_EQ(blank.id, source.id);
    EXPECT_EQ(blank.GetInt(7), 3);
    CGameEffectData own(1);
    // This record got an id of its own from the constructor and keeps it. The source's integer and
    // text don't come over either.
    own.CopyFrom(&source, true);
    EXPECT_NE(own.id, source.id);
    EXPECT_EQ(own.GetInt(7), 0);
    EXPECT_TRUE(own.GetText(0).IsEmpty());
}

TEST(CGameEffectDataTest, LoadBoundsTheIntegerCount)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    // The file claims over two thousand million integers but holds none. The count is cut to the
    // largest allowed, so a damaged file can't ask for a huge list.
    ASSERT_TRUE(file.WriteInt32(root, 0x7FFFFFFF, "NumIntegers"));
    CGameEffectData effect(0);
    effect.Load(file, root);
    EXPECT_EQ(effect.GetIntCount(), CGameEffectData::kMaxIntCount);
    EXPECT_EQ(effect.GetObjectId(0), kInvalidObjectId) << "no object list keeps the defaults";
    EXPECT_EQ(effect.GetInt(CGameEffectData::kMaxIntCount), 0);
}

} // namespace
