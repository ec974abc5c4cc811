// The message queue's search order: posted messages, then input, then
// timers, then the quit message, which is returned even outside the filter.
#include <gtest/gtest.h>

#include "platform/win32/MessageQueue.h"
#include "platform/win32/WindowMessageCodes.h"

namespace {

class MessageQueueTest : public testing::Test {
protected:
    void SetUp() override { Zel::ClearMessageQueue(); }
    void TearDown() override { Zel::ClearMessageQueue(); }

    static void PostInput(UINT message, WPARAM wParam = 0)
    {
        Zel::PostToQueue(MSG{nullptr, message, wParam, 0, 0, {0, 0}}, false);
    }

    static std::vector<UINT> Drain(UINT first = 0, UINT last = 0)
    {
        std::vector<UINT> order;
        MSG message{};
        while (PeekMessageA(&message, nullptr, first, last, PM_REMOVE))
            order.push_back(message.message);
        return order;
    }
};

TEST_F(MessageQueueTest, PostedMessagesComeBeforeInput)
{
    PostMessageA(nullptr, 0x400, 0, 0);
    PostInput(WM_KEYDOWN);
    PostMessageA(nullptr, 0x401, 0, 0);
    EXPECT_EQ(Drain(), (std::vector<UINT>{0x400, 0x401, WM_KEYDOWN}));
}

TEST_F(MessageQueueTest, TimersMergeByWindowAndId)
{
    PostInput(WM_TIMER, 1);
    PostInput(WM_TIMER, 1);
    PostInput(WM_TIMER, 2);
    EXPECT_EQ(Drain().size(), 2u);
}

TEST_F(MessageQueueTest, InputComesBeforeTimers)
{
    PostInput(WM_TIMER, 1);
    PostInput(WM_KEYDOWN);
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_KEYDOWN, WM_TIMER}));
}

TEST_F(MessageQueueTest, QuitIsReturnedLastEvenOutsideTheFilter)
{
    PostInput(WM_KEYDOWN);
    PostQuitMessage(3);
    // Without a filter the posted quit comes first.
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    // With a key filter the key comes first, then the quit although it lies
    // outside the range.
    EXPECT_EQ(Drain(WM_KEYDOWN, 0x108), (std::vector<UINT>{WM_KEYDOWN, WM_QUIT}));
}

TEST_F(MessageQueueTest, PeekWithoutRemovalReturnsTheSameMessageAgain)
{
    PostMessageA(nullptr, 0x400, 7, 0);
    MSG first{};
    MSG second{};
    ASSERT_TRUE(PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&second, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(first.wParam, 7u);
    EXPECT_EQ(second.wParam, 7u);
}

TEST_F(MessageQueueTest, GetMessageIsFalseOnlyForQuit)
{
    PostMessageA(nullptr, 0x400, 0, 0);
    PostQuitMessage(5);
    MSG message{};
    EXPECT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(MessageQueueTest, NullRecordFindsNothing)
{
    PostMessageA(nullptr, 0x400, 0, 0);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
