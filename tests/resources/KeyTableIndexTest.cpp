// The hash index every key table keeps, apart from the sources it is built
// from: the keys go in through AddKey as a builder adds them.
#include "resources/CExoKeyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exobase/CExoTextList.h"

namespace {

constexpr std::uint32_t kTableNumber = 5;
constexpr std::uint16_t kTypeTga = 3;
constexpr std::uint16_t kTypeMdl = 2002;
constexpr std::uint16_t kTypeZqp = 2010;

// A table of the directory kind with room for capacity keys, built from no
// directory at all.
void MakeEmptyTable(CExoKeyTable& table, std::uint32_t capacity)
{
    // Nothing is there to list, yet the build has to succeed, because it gives the table its kind
    // and number. A failed ASSERT in here leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(table.BuildTable(kSourceDirectory, "NOALIAS:nothing",
                                 kTableNumberBaseDirectory | kTableNumber));
    ASSERT_TRUE(table.AllocateEntries(capacity));
}

std::int32_t ArchiveId(std::uint32_t entryIndex)
{
    // The table number is left out, since AddKey puts in the table's own. The index is not masked,
    // so one past the limit reaches AddKey unchanged.
    return static_cast<std::int32_t>(kResIdKindArchive | entryIndex);
}

TEST(KeyTableIndexTest, AddKeyRefusesWhatCannotBeServed)
{
    struct Case {
        const char* what;
        const char* name;
        std::uint16_t type;
        std::int32_t id;
        bool added;
    };
    // The rows go into one table in this order: the third is refused because the first is already
    // in. There are more slots than rows, so no refusal comes from a full table.
    const Case cases[] = {
        {"first key", "door", kTypeMdl, ArchiveId(0), true},
        {"same name, other type", "door", kTypeTga, ArchiveId(1), true},
        {"same name and type again", "DOOR", kTypeMdl, ArchiveId(2), false},
        {"empty name", "", kTypeMdl, ArchiveId(3), false},
        {"largest entry index", "last", kTypeMdl, ArchiveId(kMaxResIdEntryIndex), true},
        {"entry index beyond 14 bits", "beyond", kTypeMdl,
         ArchiveId(kMaxResIdEntryIndex + 1), false},
    };
    CExoKeyTable table;
    MakeEmptyTable(table, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table.AddKey(c.name, c.type, c.id) != nullptr, c.added);
    }
    // The first of two equal keys stays.
    const CExoKeyEntry* const door = table.LookUpKey("door", kTypeMdl);
    ASSERT_NE(door, nullptr);
    // The refused "DOOR" row carried index 2, so a 0 here shows that it did not overwrite the
    // first.
    EXPECT_EQ(GetResIdEntryIndex(door->id), 0u);
    EXPECT_EQ(table.CountKeys(true), 3);
}

TEST(KeyTableIndexTest, EntriesCarryTheTableNumberAndLowerCaseNames)
{
    CExoKeyTable table;
    MakeEmptyTable(table, 8);
    const CExoKeyEntry* const entry = table.AddKey(CResName("Sky_Box", 7), kTypeTga, ArchiveId(9));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetResIdKind(entry->id), kResIdKindArchive);
    // ArchiveId(9) holds no table number, so the 5 comes from the table. The directory base it was
    // built with does not show in the answer.
    EXPECT_EQ(GetResIdTableNumber(entry->id), kTableNumber);
    EXPECT_EQ(GetResIdEntryIndex(entry->id), 9u);
    EXPECT_STREQ(entry->name.GetCString(), "sky_box");
    // Pointers are compared: both spellings must reach the very entry AddKey returned.
    EXPECT_EQ(table.LookUpKey("sky_box", kTypeTga), entry);
    EXPECT_EQ(table.LookUpKey(CResName("SKY_BOX", 7), kTypeTga), entry);
    EXPECT_EQ(table.LookUpKey("sky_box", kTypeMdl), nullptr);
}

TEST(KeyTableIndexTest, ProbesWrapAroundAFullTable)
{
    // Every slot but one in use, so probes run around the end of the table.
    constexpr std::uint32_t kCapacity = 9;
    CExoKeyTable table;
    MakeEmptyTable(table, kCapacity);
    std::vector<std::string> names;
    // Runs for i from 0 to 7, which puts eight keys into nine slots and leaves one empty.
    for (std::uint32_t i = 0; i + 1 < kCapacity; ++i) {
        names.push_back("key" + std::to_string(i));
        ASSERT_NE(table.AddKey(names.back().c_str(), kTypeMdl, ArchiveId(i)), nullptr);
    }
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        const CExoKeyEntry* const entry = table.LookUpKey(names[i].c_str(), kTypeMdl);
        ASSERT_NE(entry, nullptr) << names[i];
        EXPECT_EQ(GetResIdEntryIndex(entry->id), i);
    }
    EXPECT_EQ(table.LookUpKey("absent", kTypeMdl), nullptr);
    // The ninth key takes the last empty slot, so the tenth has to be refused.
    EXPECT_NE(table.AddKey("ninth", kTypeMdl, ArchiveId(8)), nullptr);
    EXPECT_EQ(table.AddKey("tenth", kTypeMdl, ArchiveId(9)), nullptr);
    // With no empty slot left to stop at, the search for a missing key must still end.
    EXPECT_EQ(table.LookUpKey("absent", kTypeMdl), nullptr);
}

TEST(KeyTableIndexTest, NamesAndCountsByType)
{
    CExoKeyTable table;
    MakeEmptyTable(table, 16);
    // Added out of alphabetical order, so the list checked below shows sorting and not the order
    // of adding.
    table.AddKey("m_b", kTypeMdl, ArchiveId(0));
    table.AddKey("m_a", kTypeMdl, ArchiveId(1));
    table.AddKey("script", kTypeZqp, ArchiveId(2));

    const std::unique_ptr<CExoTextList> models = table.GetNamesOfType(kTypeMdl);
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->GetCount(), 2);
    EXPECT_STREQ(models->GetAt(0)->GetChars(), "m_a");
    EXPECT_STREQ(models->GetAt(1)->GetChars(), "m_b");
    // A type without keys gives null, not an empty list, so callers have to test the pointer.
    EXPECT_EQ(table.GetNamesOfType(kTypeTga), nullptr);
    EXPECT_EQ(table.GetNamesOfType(0xFFFF), nullptr);
    // Scripts are module content, which the partial count leaves out.
    EXPECT_EQ(table.CountKeys(true), 3);
    EXPECT_EQ(table.CountKeys(false), 2);
}

TEST(KeyTableIndexTest, BuildingNeedsANameAndAKnownKind)
{
    CExoKeyTable table;
    // Each call has one thing wrong: here the name is empty under a known kind, next the kind is
    // unknown under a usable name.
    EXPECT_FALSE(table.BuildTable(kSourceDirectory, "", kTableNumberBaseDirectory | 1));
    EXPECT_FALSE(table.BuildTable(7, "ARC:x", 1));
    // After two failed builds and no AllocateEntries, a look-up must still answer null.
    EXPECT_EQ(table.LookUpKey("x", kTypeMdl), nullptr);
}

TEST(KeyTableIndexTest, ComputeStringCrc)
{
    struct Case {
        const char* text;
        std::uint32_t maximumLength;
        std::uint32_t crc;
    };
    // The length is an upper bound: 100 gives the same value as 9 because the text ends first,
    // while 4 covers just "1234".
    const Case cases[] = {
        {"", 16, 0},
        {"abc", 0, 0},
        // The reflected CRC-32 without its inversions.
        {"123456789", 9, 0x2DFD2D88},
        {"123456789", 100, 0x2DFD2D88},
        {"123456789", 4, 0xBAA73FBF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeStringCrc(c.text, c.maximumLength), c.crc)
            << c.text << " " << c.maximumLength;
    }
    EXPECT_EQ(ComputeStringCrc(nullptr, 16), 0u);
}

} // namespace
