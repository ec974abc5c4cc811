/*
 * Runs an action queue and a plain vector of type numbers through the same operations and compares
 * the two along the way. An entry carries its type twice, as the field and as an integer
 * parameter, so reading the queue back also shows whether the parameters moved with their entry. A
 * change to the queue needs its twin on the vector before the next comparison.
 */
#include "server/world/CQVSActionQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CQVSQueuedAction Entry(std::int32_t type)
{
    CQVSQueuedAction entry;
    entry.type = type;
    // The text is parameter 0, which puts the integer at index 1, where Types reads it.
    entry.SetParameters(ActionParameters(CQVSActionParameter::Text("word"), CQVSActionParameter::Int(type)));
    return entry;
}

std::vector<std::int32_t> Types(const CQVSActionQueue& queue)
{
    std::vector<std::int32_t> types;
    for (const CQVSQueuedAction& entry : queue) {
        std::int32_t value = 0;
        EXPECT_TRUE(entry.GetInt(1, value)) << "an entry keeps its parameters as it moves";
        EXPECT_EQ(value, entry.type);
        types.push_back(entry.type);
    }
    return types;
}

// Takes from the front, puts back at the front and adds and removes
// elsewhere, across the point where the spent slots are given back: the
// queue holds what a list would, in the same order.
TEST(CQVSActionQueueTest, KeepsItsOrderThroughTakesFromTheFront)
{
    CQVSActionQueue queue;
    std::vector<std::int32_t> expected;
    for (std::int32_t type = 1; type <= 40; ++type) {
        queue.push_back(Entry(type));
        expected.push_back(type);
    }
    // Of three takes the first goes back, so three takes remove two entries: 30 takes leave 20
    // entries, 21 to 40.
    for (int taken = 0; taken < 30; ++taken) {
        ASSERT_EQ(queue.front().type, expected.front());
        CQVSQueuedAction head = std::move(queue.front());
        queue.pop_front();
        expected.erase(expected.begin());
        if (taken % 3 == 0) {
            expected.insert(expected.begin(), head.type);
            queue.push_front(std::move(head));
        }
        ASSERT_EQ(Types(queue), expected) << "after take " << taken;
    }
    queue.push_front(Entry(100));
    queue.push_back(Entry(101));
    expected.insert(expected.begin(), 100);
    expected.push_back(101);
    EXPECT_EQ(Types(queue), expected);
    EXPECT_EQ(queue.back().type, 101);

    auto second = queue.erase(std::next(queue.begin()));
    expected.erase(std::next(expected.begin()));
    EXPECT_EQ(second->type, expected[1]);
    // The vector still has 100 at its head here, so its index 1, holding 22, is the queue's new
    // head.
    EXPECT_EQ(queue.erase(queue.begin())->type, expected[1]) << "erasing the head gives the new head";
    expected.erase(expected.begin());
    // Of 22 to 40 and 101, the odd numbers 23 to 39 and 101 stay: ten entries.
    queue.remove_if([](const CQVSQueuedAction& entry) { return entry.type % 2 == 0; });
    std::erase_if(expected, [](std::int32_t type) { return type % 2 == 0; });
    EXPECT_EQ(Types(queue), expected);
    EXPECT_EQ(queue.size(), expected.size());

    while (!queue.empty()) {
        queue.pop_front();
    }
    queue.push_front(Entry(7));
    EXPECT_EQ(Types(queue), std::vector<std::int32_t>{7}) << "an emptied queue takes entries again";
    queue.clear();
    EXPECT_TRUE(queue.empty());
}

} // namespace
