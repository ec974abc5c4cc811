// Thread-local blocks: variable offsets, each thread's own copy of the
// template, and blocks that are missing or older than a variable.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/PlatformCore.h"
#include "platform/win32/ThreadLocalBlocks.h"
#include "platform/win32/Threads.h"

namespace {

class ThreadLocalBlocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        Zel::RegisterMainThread();
    }
};

struct Variables {
    std::size_t small;
    std::size_t large;
    std::uint32_t smallSeen = 0;
    std::uint64_t largeSeen = 0;
};

DWORD ReadVariables(LPVOID parameter)
{
    auto* variables = static_cast<Variables*>(parameter);
    variables->smallSeen = *static_cast<std::uint32_t*>(Zel::GetThreadLocal(variables->small));
    variables->largeSeen = *static_cast<std::uint64_t*>(Zel::GetThreadLocal(variables->large));
    return 0;
}

void RunOnCreatedThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter)
{
    HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST_F(ThreadLocalBlocksTest, VariablesStartOnSixteenByteBoundariesWithTheirValues)
{
    const std::uint32_t smallInitial = 0x11223344;
    const std::uint64_t largeInitial = 0x5566778899AABBCC;
    Variables variables{Zel::RegisterThreadLocal(sizeof smallInitial, &smallInitial),
                        Zel::RegisterThreadLocal(sizeof largeInitial, &largeInitial)};
    EXPECT_EQ(variables.small % 16, 0u);
    EXPECT_EQ(variables.large, variables.small + 16);

    RunOnCreatedThread(&ReadVariables, &variables);
    EXPECT_EQ(variables.smallSeen, smallInitial);
    EXPECT_EQ(variables.largeSeen, largeInitial);

    // The main thread's block predates the variables; a fresh block has them.
    EXPECT_EQ(Zel::GetThreadLocal(variables.large), nullptr);
    Zel::InitThreadLocalBlock();
    ASSERT_NE(Zel::GetThreadLocal(variables.large), nullptr);
    EXPECT_EQ(*static_cast<std::uint64_t*>(Zel::GetThreadLocal(variables.large)), largeInitial);
}

TEST_F(ThreadLocalBlocksTest, EachThreadChangesOnlyItsOwnCopy)
{
    const std::uint32_t initial = 7;
    Variables variables{Zel::RegisterThreadLocal(sizeof initial, &initial), 0};
    Zel::InitThreadLocalBlock();
    *static_cast<std::uint32_t*>(Zel::GetThreadLocal(variables.small)) = 8;

    RunOnCreatedThread(
        [](LPVOID parameter) -> DWORD {
            auto* v = static_cast<Variables*>(parameter);
            auto* value = static_cast<std::uint32_t*>(Zel::GetThreadLocal(v->small));
            v->smallSeen = *value;
            *value = 9;
            return 0;
        },
        &variables);
    EXPECT_EQ(variables.smallSeen, 7u);
    EXPECT_EQ(*static_cast<std::uint32_t*>(Zel::GetThreadLocal(variables.small)), 8u);
}

TEST_F(ThreadLocalBlocksTest, FreedBlockGivesNoVariables)
{
    ASSERT_TRUE(Zel::HasThreadLocalSlot());
    ASSERT_NE(Zel::GetThreadLocal(0), nullptr);
    Zel::FreeThreadLocalBlock();
    EXPECT_EQ(Zel::GetThreadLocal(0), nullptr);
    Zel::InitThreadLocalBlock();
    EXPECT_NE(Zel::GetThreadLocal(0), nullptr);
}

} // namespace
