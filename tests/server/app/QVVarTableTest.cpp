// The fixed script variables of server objects: bit and byte access and
// their "QVVarTable" GFF form.
#include "server/app/QVVarTable.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"

namespace {

// The index splits into a word and a bit: index / 32 gives the word and index % 32 the bit. The
// read answers that bit in its place, not 0 or 1, so 31 gives 0x80000000 and 32, the lowest bit of
// the second word, gives 1. A caller has to compare with zero, not with 1.
TEST(QVVarTableTest, BooleansAnswerTheirMaskedBit)
{
    QVVarTable table;
    table.SetBoolean(31, 1);
    // 7 counts as true and reads back as 1: the bit is set, the value itself is not kept.
    table.SetBoolean(32, 7);
    EXPECT_EQ(table.GetBoolean(31), 0x80000000u);
    EXPECT_EQ(table.GetBoolean(32), 1u);
    EXPECT_EQ(table.GetBoolean(30), 0u);
    table.SetBoolean(31, 0);
    EXPECT_EQ(table.GetBoolean(31), 0u);

    table.SetBoolean(95, 1);
    EXPECT_EQ(table.GetBoolean(95), 0x80000000u);
    // Index 95 is the last bit of the third word. 96 would need a fourth, so the write is dropped
    // and the read answers 0, as it does for the largest index.
    table.SetBoolean(96, 1);
    EXPECT_EQ(table.GetBoolean(96), 0u);
    EXPECT_EQ(table.GetBoolean(0xFFFFFFFFu), 0u);
}

TEST(QVVarTableTest, NumbersKeepTheirLowByte)
{
    struct Case {
        std::int32_t stored;
        std::uint32_t read;
    };
    // 300 is 256 + 44, so 44 stays. The read is unsigned: -1 has the low byte 0xFF and comes back
    // as 255, and -128 as 128.
    const Case cases[] = {{300, 44}, {-1, 255}, {127, 127}, {-128, 128}, {0, 0}};
    QVVarTable table;
    for (const Case& c : cases) {
        table.SetNumber(0, c.stored);
        EXPECT_EQ(table.GetNumber(0), c.read) << c.stored;
    }
    table.SetNumber(7, 9);
    EXPECT_EQ(table.GetNumber(7), 9u);
    // The numbers have indexes 0 to 7; a write to 8 is dropped and must not reach its neighbour.
    table.SetNumber(8, 9);
    EXPECT_EQ(table.GetNumber(8), 0u);

    table.Clear();
    EXPECT_EQ(table.GetNumber(7), 0u);
    EXPECT_EQ(table.GetBoolean(95), 0u);
}

TEST(QVVarTableTest, SaveAndLoadReproduceEveryValue)
{
    QVVarTable saved;
    // 32 is not a multiple of 3, so the pattern starts at bit 0 in the first word, bit 1 in the
    // second (33) and bit 2 in the third (66). Words saved or loaded in the wrong order would
    // show.
    for (std::uint32_t index = 0; index < QVVarTable::kBooleanCount; index += 3) {
        saved.SetBoolean(index, 1);
    }
    for (std::uint32_t index = 0; index < QVVarTable::kNumberCount; ++index) {
        // Gives eight different bytes, 1, 38, 75 and so on; the last is 260, which is kept as 4.
        saved.SetNumber(index, static_cast<std::int32_t>(index * 37 + 1));
    }
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    saved.Save(file, root);

    CResGFFStruct table;
    ASSERT_TRUE(file.ReadStruct(table, root, "QVVarTable"));
    EXPECT_EQ(file.GetStructId(table), 0u);
    CResGFFList bits;
    CResGFFList bytes;
    ASSERT_TRUE(file.ReadList(bits, table, "BitArray"));
    ASSERT_TRUE(file.ReadList(bytes, table, "ByteArray"));
    // The 96 booleans are saved as three packed words, the numbers as one element each.
    EXPECT_EQ(file.GetListSize(bits), 3u);
    EXPECT_EQ(file.GetListSize(bytes), 8u);

    QVVarTable loaded;
    loaded.Load(file, root);
    for (std::uint32_t index = 0; index < QVVarTable::kBooleanCount; ++index) {
        EXPECT_EQ(loaded.GetBoolean(index), saved.GetBoolean(index)) << index;
    }
    for (std::uint32_t index = 0; index < QVVarTable::kNumberCount; ++index) {
        EXPECT_EQ(loaded.GetNumber(index), saved.GetNumber(index)) << index;
    }
}

// Writes a "QVVarTable" whose lists have the given element counts; element
// n holds n + 1.
void WriteLists(CResGFF& file, CResGFFStruct& root, std::uint32_t wordCount, std::uint32_t byteCount)
{
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    CResGFFStruct table;
    ASSERT_TRUE(file.WriteStruct(table, root, "QVVarTable", 0));
    CResGFFList bits;
    ASSERT_TRUE(file.WriteList(bits, table, "BitArray"));
    for (std::uint32_t index = 0; index < wordCount; ++index) {
        CResGFFStruct element;
        ASSERT_TRUE(file.AppendListItem(element, bits, 0));
        ASSERT_TRUE(file.WriteUInt32(element, index + 1, "Variable"));
    }
    CResGFFList bytes;
    ASSERT_TRUE(file.WriteList(bytes, table, "ByteArray"));
    for (std::uint32_t index = 0; index < byteCount; ++index) {
        CResGFFStruct element;
        ASSERT_TRUE(file.AppendListItem(element, bytes, 0));
        ASSERT_TRUE(file.WriteUInt8(element, static_cast<std::uint8_t>(index + 1), "Variable"));
    }
}

TEST(QVVarTableTest, ListsLoadOnlyTheEntriesTheyHaveRoomFor)
{
    // A long bit list is read to its third word; a short byte list leaves
    // the numbers it does not reach as they were.
    CResGFF file;
    CResGFFStruct root;
    // The words hold 1 to 5 and the bytes 1 and 2. The third word is 3, which sets both bit 64 and
    // bit 65; the words 4 and 5 have no place in the table.
    WriteLists(file, root, 5, 2);
    QVVarTable table;
    for (std::uint32_t index = 0; index < QVVarTable::kNumberCount; ++index) {
        table.SetNumber(index, 99);
    }
    table.Load(file, root);
    EXPECT_EQ(table.GetBoolean(0), 1u);
    EXPECT_EQ(table.GetBoolean(33), 2u);
    EXPECT_EQ(table.GetBoolean(64), 1u);
    EXPECT_EQ(table.GetBoolean(65), 2u);
    EXPECT_EQ(table.GetNumber(0), 1u);
    EXPECT_EQ(table.GetNumber(1), 2u);
    for (std::uint32_t index = 2; index < QVVarTable::kNumberCount; ++index) {
        EXPECT_EQ(table.GetNumber(index), 99u) << index;
    }

    // A short bit list and a long byte list.
    CResGFF other;
    WriteLists(other, root, 1, 10);
    table.Clear();
    // Bit 70 is bit 6 of the third word, which a list of one word does not reach, so it has to
    // survive the load. Of the ten bytes the eighth, 8, is the last one taken.
    table.SetBoolean(70, 1);
    table.Load(other, root);
    EXPECT_EQ(table.GetBoolean(0), 1u);
    EXPECT_EQ(table.GetBoolean(70), 1u << 6);
    EXPECT_EQ(table.GetNumber(7), 8u);
}

TEST(QVVarTableTest, AMissingStructChangesNothing)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    // The label exists but belongs to a number, not a struct. Load has to take that as a missing
    // table and leave the values alone.
    ASSERT_TRUE(file.WriteUInt32(root, 5, "QVVarTable"));
    QVVarTable table;
    table.SetNumber(3, 4);
    table.Load(file, root);
    EXPECT_EQ(table.GetNumber(3), 4u);
}

} // namespace
