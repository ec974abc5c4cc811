#include "exobase/CExoLinkedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Element {
    int value;
};

TEST(CExoLinkedListTest, HandsBackTheElementsItWasGiven)
{
    Element first{1};
    Element second{2};
    Element third{3};
    CExoLinkedList<Element> list;
    list.AddTail(&second);
    list.AddHead(&first);
    list.AddBefore(&third, list.GetTailPos());

    std::vector<int> values;
    for (CExoLinkedListPosition position = list.GetHeadPos(); position != nullptr; list.GetNext(position)) {
        values.push_back(list.GetAtPos(position)->value);
    }
    EXPECT_EQ(values, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.Contains(&third));

    CExoLinkedListPosition position = list.GetTailPos();
    EXPECT_EQ(list.GetPreviousg(position), &third);
    EXPECT_EQ(list.Remove(position), &third);
    EXPECT_EQ(list.RemoveHead(), &first);
    EXPECT_EQ(list.RemoveTail(), &second);
    EXPECT_EQ(list.GetCount(), 0);
}

// The elements belong to whoever added them: destroying the list frees its
// nodes (the leak checker sees any it keeps) and leaves every element alive
// (the address checker sees any it frees).
TEST(CExoLinkedListTest, DestroyingTheListLeavesItsElements)
{
    std::vector<std::unique_ptr<Element>> owned;
    {
        CExoLinkedList<Element> list;
        for (int value = 0; value < 4; ++value) {
            owned.push_back(std::make_unique<Element>(Element{value}));
            list.AddTail(owned.back().get());
        }
    }
    for (int value = 0; value < 4; ++value) {
        EXPECT_EQ(owned[value]->value, value);
    }
}

} // namespace
