/*
 * Checks a growing array template, mostly with text elements, so that copying and moving are
 * exercised on a class type and not only on plain integers. The two helpers turn a list of strings
 * into an array and back, and most tests compare the result as a vector of strings. Count and
 * capacity are checked apart from the contents, because several operations change one and keep the
 * other.
 */
#include "exobase/CExoArray.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exobase/CExoText.h"

namespace {

// Fills the array through Add, so a short non-empty list ends with 16 slots; later capacity checks
// rely on that.
CExoArray<CExoText> MakeTexts(const std::vector<std::string>& texts)
{
    CExoArray<CExoText> array;
    for (const std::string& text : texts) {
        array.Add(CExoText(text.c_str()));
    }
    return array;
}

// Walks up to GetCount, not GetCapacity, so spare slots are left unread.
std::vector<std::string> Contents(const CExoArray<CExoText>& array)
{
    std::vector<std::string> texts;
    for (int index = 0; index < array.GetCount(); ++index) {
        texts.emplace_back(array[index].GetChars());
    }
    return texts;
}

TEST(CExoArrayTest, AppendingGrowsToSixteenThenDoubles)
{
    struct Case {
        int appended;
        int capacity;
    };
    // An empty array holds no slots. The first Add brings 16, the 17th element forces 32, and the
    // 33rd forces 64.
    const Case cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {33, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appended);
        CExoArray<int> array;
        for (int value = 0; value < c.appended; ++value) {
            array.Add(value);
        }
        EXPECT_EQ(array.GetCount(), c.appended);
        EXPECT_EQ(array.GetCapacity(), c.capacity);
        for (int index = 0; index < c.appended; ++index) {
            EXPECT_EQ(array[index], index);
        }
    }
}

TEST(CExoArrayTest, InsertAtMovesLaterElementsUp)
{
    CExoArray<CExoText> array = MakeTexts({"b", "d"});
    EXPECT_TRUE(array.InsertAt(0, CExoText("a")));
    // The array is now a, b, d, so index 2 puts c before d. Index 4 then equals the count, which
    // is allowed and appends.
    EXPECT_TRUE(array.InsertAt(2, CExoText("c")));
    EXPECT_TRUE(array.InsertAt(4, CExoText("e")));
    // With five elements the last valid index is 5, so 6 is refused; a refused insert leaves the
    // contents alone.
    EXPECT_FALSE(array.InsertAt(6, CExoText("x")));
    EXPECT_FALSE(array.InsertAt(-1, CExoText("x")));
    EXPECT_EQ(Contents(array), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// The element is copied before the block is replaced, so appending one of
// the array's own elements to a full array is safe.
TEST(CExoArrayTest, AppendingAnOwnElementWhileGrowing)
{
    CExoArray<CExoText> array;
    // One slot means the first Add fills the block and the second has to replace it while its
    // argument still refers into it.
    array.SetCapacity(1);
    array.Add(CExoText("first"));
    array.Add(array[0]);
    EXPECT_EQ(Contents(array), (std::vector<std::string>{"first", "first"}));
}

TEST(CExoArrayTest, SetCapacityKeepsTextsInOrder)
{
    struct Case {
        const char* name;
        int capacity;
        std::vector<std::string> kept;
    };
    // The array starts with three texts in 16 slots, so even the "same" row shrinks the block,
    // down to exactly the count.
    const Case cases[] = {
        {"grow", 40, {"a", "b", "c"}},
        {"same", 3, {"a", "b", "c"}},
        {"below the count drops the rest", 2, {"a", "b"}},
        {"zero", 0, {}},
        {"negative", -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExoArray<CExoText> array = MakeTexts({"a", "b", "c"});
        array.SetCapacity(c.capacity);
        // A negative capacity acts as zero: -4 gives 0.
        EXPECT_EQ(array.GetCapacity(), std::max(c.capacity, 0));
        EXPECT_EQ(Contents(array), c.kept);
    }
}

TEST(CExoArrayTest, AssignmentReplacesTheContents)
{
    const CExoArray<CExoText> source = MakeTexts({"x", "y"});
    CExoArray<CExoText> target = MakeTexts({"a", "b", "c"});
    target = source;
    EXPECT_EQ(Contents(target), (std::vector<std::string>{"x", "y"}));
    // Two elements would fit in two slots, but the target ends with 16, as does the empty one
    // below.
    EXPECT_EQ(target.GetCapacity(), 16);
    EXPECT_EQ(Contents(source), (std::vector<std::string>{"x", "y"}));

    CExoArray<CExoText> empty;
    empty = source;
    EXPECT_EQ(empty.GetCapacity(), 16);
    EXPECT_EQ(Contents(empty), (std::vector<std::string>{"x", "y"}));

    // The reference makes this a self-assignment; an assignment that released its own elements
    // before copying would lose both texts here.
    CExoArray<CExoText>& alias = target;
    target = alias;
    EXPECT_EQ(Contents(target), (std::vector<std::string>{"x", "y"}));
}

TEST(CExoArrayTest, RemoveAllKeepsTheSlotsAndFreeDropsThem)
{
    CExoArray<CExoText> array = MakeTexts({"a", "b"});
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), 16);
    array.Add(CExoText("c"));
    EXPECT_EQ(Contents(array), (std::vector<std::string>{"c"}));

    array.Free();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
    array.Add(CExoText("d"));
    EXPECT_EQ(Contents(array), (std::vector<std::string>{"d"}));
}

TEST(CExoArrayTest, MovingEmptiesTheSource)
{
    CExoArray<CExoText> source = MakeTexts({"a"});
    CExoArray<CExoText> target = std::move(source);
    EXPECT_EQ(Contents(target), (std::vector<std::string>{"a"}));
    // The source must give up its block entirely, otherwise both destructors would release it.
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_EQ(source.GetCapacity(), 0);
}

} // namespace
