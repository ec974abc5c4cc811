/*
 * Checks a list that owns its texts, under the order modes and duplicate policies it can be built
 * with. AddAll offers texts one by one in a unique_ptr; the list either takes the text and leaves
 * the pointer null, or refuses it and leaves it with the caller. Contents then copies what the
 * list holds in index order, so held and refused texts can both be compared. Reported duplicates
 * also show a message box, which one test catches by swapping the process-wide presenter.
 */
#include "exobase/CExoTextList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/FatalErrors.h"

namespace {

// Copies the characters, so the result remains valid after the list is cleared or destroyed.
std::vector<std::string> Contents(const CExoTextList& list)
{
    std::vector<std::string> texts;
    for (int index = 0; index < list.GetCount(); ++index) {
        texts.emplace_back(list.GetAt(index)->GetChars());
    }
    return texts;
}

// Adds each text and answers those the list refused, which the caller still
// holds.
std::vector<std::string> AddAll(CExoTextList& list, const std::vector<std::string>& texts)
{
    std::vector<std::string> refused;
    for (const std::string& chars : texts) {
        auto text = std::make_unique<CExoText>(chars.c_str());
        const bool added = list.Add(text);
        // The return value and the pointer must agree: true means that the list has taken the
        // text, false that the caller still owns it.
        EXPECT_EQ(added, text == nullptr);
        if (!added) {
            refused.emplace_back(text->GetChars());
        }
    }
    return refused;
}

TEST(CExoTextListTest, AddKeepsOrderAndDuplicatePolicy)
{
    struct Case {
        const char* name;
        int orderMode;
        int duplicatePolicy;
        std::vector<std::string> added;
        std::vector<std::string> held;
        std::vector<std::string> refused;
    };
    // Order is by unsigned bytes: "" comes first, "B" before "a", and "\xe9" after "ab", where a
    // signed comparison would put it in front. The long row offers 14 texts, enough for the search
    // to go both ways many times, and holds 13 because the second "f" is refused. The last row
    // passes 7 as its order mode and expects insertion order.
    const Case cases[] = {
        {"sorted, duplicates ignored", CExoTextList::kOrderSorted, CExoTextList::kDuplicatesIgnore,
         {"b", "a", "c", "b"}, {"a", "b", "c"}, {"b"}},
        {"sorted, duplicates reported", CExoTextList::kOrderSorted, CExoTextList::kDuplicatesReport,
         {"b", "a", "a", "b"}, {"a", "b"}, {"a", "b"}},
        {"sorted, duplicates inserted", CExoTextList::kOrderSorted, CExoTextList::kDuplicatesInsert,
         {"a", "c", "a", "c", "b", "b"}, {"a", "a", "b", "b", "c", "c"}, {}},
        {"sorted in byte order", CExoTextList::kOrderSorted, CExoTextList::kDuplicatesInsert,
         {"ab", "a", "", "B", "\xe9", "a0"}, {"", "B", "a", "a0", "ab", "\xe9"}, {}},
        {"sorted by bisection", CExoTextList::kOrderSorted, CExoTextList::kDuplicatesIgnore,
         {"m", "c", "x", "a", "z", "f", "p", "e", "g", "n", "f", "b", "y", "d"},
         {"a", "b", "c", "d", "e", "f", "g", "m", "n", "p", "x", "y", "z"}, {"f"}},
        {"insertion order, duplicates inserted", CExoTextList::kOrderInsertion,
         CExoTextList::kDuplicatesInsert, {"c", "a", "c"}, {"c", "a", "c"}, {}},
        {"insertion order, duplicates ignored", CExoTextList::kOrderInsertion,
         CExoTextList::kDuplicatesIgnore, {"c", "a", "c", "b"}, {"c", "a", "b"}, {"c"}},
        {"insertion order, duplicates reported", 7, CExoTextList::kDuplicatesReport,
         {"c", "a", "a"}, {"c", "a"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting without slots makes the list grow while it is being filled, so the order must
        // also survive that.
        CExoTextList list(c.orderMode, c.duplicatePolicy, 0);
        EXPECT_EQ(AddAll(list, c.added), c.refused);
        EXPECT_EQ(Contents(list), c.held);
    }
}

// Caption, text and buttons of every box shown, in order.
std::vector<std::string> g_boxes;

// Takes the place of the real box, which would wait for a user. A reported duplicate is recorded
// as, for example, "Error: ExoStringList: Duplicate string found. [Cancel OK]". It answers with
// the last button and returns 0, SDL's value for success; it relies on there being at least one
// button.
int RecordBox(const SDL_MessageBoxData* data, int* buttonId)
{
    std::string box = std::string(data->title) + ": " + data->message + " [";
    for (int index = 0; index < data->numbuttons; ++index) {
        box += std::string(index > 0 ? " " : "") + data->buttons[index].text;
    }
    g_boxes.push_back(box + "]");
    *buttonId = data->buttons[data->numbuttons - 1].buttonid;
    return 0;
}

TEST(CExoTextListTest, OnlyReportedDuplicatesShowABox)
{
    struct Case {
        int orderMode;
        int duplicatePolicy;
        std::vector<std::string> boxes;
    };
    // The two order modes word the message differently, "detected" when sorted and "found" in
    // insertion order, so the rows also show which search noticed the duplicate.
    const Case cases[] = {
        {CExoTextList::kOrderSorted, CExoTextList::kDuplicatesReport,
         {"Error: ExoStringList: Duplicate string detected. [Cancel OK]"}},
        {CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesReport,
         {"Error: ExoStringList: Duplicate string found. [Cancel OK]"}},
        {CExoTextList::kOrderSorted, CExoTextList::kDuplicatesIgnore, {}},
        {CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, {}},
    };
    // The presenter applies to the whole process. The previous one is kept and put back at the
    // end, or later tests would go on recording boxes.
    const Zel::MessageBoxPresenter previous = Zel::SetMessageBoxPresenter(&RecordBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.orderMode << ", policy " << c.duplicatePolicy);
        // The record is global, so boxes of the case before would otherwise be counted again.
        g_boxes.clear();
        CExoTextList list(c.orderMode, c.duplicatePolicy, 0);
        // Only the third text repeats an earlier one, so at most one box can appear.
        AddAll(list, {"a", "b", "a"});
        EXPECT_EQ(g_boxes, c.boxes);
    }
    Zel::SetMessageBoxPresenter(previous);
}

TEST(CExoTextListTest, DefaultListIsSortedAndKeepsDuplicates)
{
    CExoTextList list;
    AddAll(list, {"b", "a", "b"});
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b", "b"}));
}

TEST(CExoTextListTest, GrowsFiveSlotsAtATime)
{
    struct Case {
        int capacity;
        int added;
        int grown;
    };
    // The list grows when a text finds no free slot, not when the last slot is filled: five texts
    // in five slots stay at 5, the sixth makes it 10. From nothing, 11 texts take three steps to
    // 15. A negative capacity counts as none, so -3 with one text gives 5.
    const Case cases[] = {{5, 5, 5}, {5, 6, 10}, {0, 1, 5}, {0, 11, 15}, {-3, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " slots, " << c.added << " added");
        CExoTextList list(CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, c.capacity);
        for (int index = 0; index < c.added; ++index) {
            auto text = std::make_unique<CExoText>(index);
            list.Add(text);
        }
        EXPECT_EQ(list.GetCount(), c.added);
        EXPECT_EQ(list.GetCapacity(), c.grown);
        // The text at index i is the number i, so this shows that the last one arrived whole and
        // in its place after the growth.
        EXPECT_STREQ(list.GetAt(c.added - 1)->GetChars(), CExoText(c.added - 1).GetChars());
    }
}

TEST(CExoTextListTest, RefusesWhatIsNotAText)
{
    CExoTextList list;
    // A null pointer is refused without taking up a place in the list.
    std::unique_ptr<CExoText> none;
    EXPECT_FALSE(list.Add(none));
    EXPECT_EQ(list.GetCount(), 0);
    // In an empty list index 0 already lies past the end. Such an index gives a null pointer,
    // which callers have to check for.
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(CExoTextListTest, ClearDeletesTheTextsAndKeepsTheSlots)
{
    CExoTextList list(CExoTextList::kOrderSorted, CExoTextList::kDuplicatesIgnore, 0);
    // Six texts need a second step of growth, which gives the 10 slots checked after Clear.
    AddAll(list, {"a", "b", "c", "d", "e", "f"});
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 10);
    EXPECT_EQ(list.GetAt(0), nullptr);
    // With duplicates ignored, "b" and "a" would be refused if the old texts were still being
    // compared. Their sorted result also shows that Clear leaves the order mode alone.
    AddAll(list, {"b", "a"});
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b"}));
}

TEST(CExoTextListTest, MergeMakesANewListOfCopies)
{
    // Capacity 7 cannot come from steps of five, so a merged list with 7 slots must have taken its
    // capacity from the source.
    CExoTextList source(CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, 7);
    AddAll(source, {"y", "x"});
    CExoTextList other(CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, 0);
    AddAll(other, {"z", "x"});

    struct Case {
        const char* name;
        const CExoTextList* other;
        int orderMode;
        int duplicatePolicy;
        std::vector<std::string> merged;
    };
    // The source's texts are added first and then those of the other list, under the modes passed
    // to Merge and not those of either list. "x" is in both, so it is held once when duplicates
    // are ignored and twice when they are inserted.
    const Case cases[] = {
        {"no other list", nullptr, CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, {"y", "x"}},
        {"sorted without duplicates", &other, CExoTextList::kOrderSorted, CExoTextList::kDuplicatesIgnore,
         {"x", "y", "z"}},
        {"in order with duplicates", &other, CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert,
         {"y", "x", "z", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CExoTextList> merged = source.Merge(c.other, c.orderMode, c.duplicatePolicy);
        EXPECT_EQ(Contents(*merged), c.merged);
        EXPECT_EQ(merged->GetCapacity(), 7);
        // The new list holds texts of its own. If it shared them, both lists would delete the same
        // text.
        EXPECT_NE(merged->GetAt(0), source.GetAt(0));
    }
    // Merging must leave the source as it was, both its texts and its slots.
    EXPECT_EQ(Contents(source), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(source.GetCapacity(), 7);
}

} // namespace
