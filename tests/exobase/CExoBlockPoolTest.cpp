/*
 * Checks a memory resource that serves small blocks from chunks, sorted into size classes, and
 * passes other requests to an upstream resource. A counting upstream shows how many requests get
 * through and whether all memory comes back. The tests look at addresses directly, to prove
 * alignment, reuse within a class and the side-by-side placement of equal sizes, and finally run a
 * real container on the pool.
 */
#include "exobase/CExoBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <vector>

namespace {

// Counts what reaches the upstream resource and what it still holds.
class CountingResource final : public std::pmr::memory_resource {
public:
    // This count only rises and measures the cost to the upstream; held also falls on release, so
    // a nonzero value at the end means memory was not returned.
    int allocations = 0;
    int held = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++allocations;
        ++held;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        --held;
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

TEST(CExoBlockPoolTest, BlocksAreAlignedApartAndReusedOnlyWhenGivenBack)
{
    CountingResource upstream;
    {
        // The inner scope ends the pool before held is checked, since chunks go back upstream at
        // the latest when the pool is destroyed.
        CExoBlockPool pool(&upstream);
        // Every size class, a few of each, filled to their last byte.
        std::vector<std::pair<void*, std::size_t>> blocks;
        // Size 0 is included: an empty request must still yield an aligned block.
        for (std::size_t size = 0; size <= CExoBlockPool::kLargestBlock; size += 7) {
            for (int copy = 0; copy < 3; ++copy) {
                void* const block = pool.allocate(size, alignof(std::max_align_t));
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % CExoBlockPool::kBlockStep, 0u) << size;
                // Each block is filled with the low byte of its own index, so block 257 carries 1.
                // Any overlap with a later block changes the earlier one's pattern, which the next
                // loop finds.
                std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
                blocks.emplace_back(block, size);
            }
        }
        for (std::size_t n = 0; n < blocks.size(); ++n) {
            const auto* const bytes = static_cast<const std::uint8_t*>(blocks[n].first);
            for (std::size_t at = 0; at < blocks[n].second; ++at) {
                ASSERT_EQ(bytes[at], n & 0xFF) << "block " << n << " overwritten at " << at;
            }
        }
        // Pooled blocks cost the upstream a chunk per class now and then,
        // not a call each.
        EXPECT_LE(upstream.allocations, static_cast<int>(CExoBlockPool::kLargestBlock / CExoBlockPool::kBlockStep));

        // A block given back is the next of its class; other classes keep theirs.
        void* const given = blocks[5].first;
        // Sizes were added three at a time, 0, 0, 0, 7, 7, 7, so index 5 is a block of 7 bytes.
        const std::size_t size = blocks[5].second;
        pool.deallocate(given, size, alignof(std::max_align_t));
        // The larger request must come first, while the returned block is still free; after the
        // next line has taken it, this check would prove nothing.
        EXPECT_NE(pool.allocate(size + CExoBlockPool::kBlockStep, 8), given);
        EXPECT_EQ(pool.allocate(size, 8), given);
    }
    EXPECT_EQ(upstream.held, 0) << "the pool's chunks outlived it";
}

TEST(CExoBlockPoolTest, BlocksOfOneSizeLieSideBySideWhateverComesBetween)
{
    // A record and its index node, in turn, as a player's first pass adds them.
    CExoBlockPool pool;
    auto* const record = static_cast<std::byte*>(pool.allocate(256, 8));
    auto* const node = static_cast<std::byte*>(pool.allocate(24, 8));
    // Each class draws from its own run of memory, so the node does not separate the two records.
    // The 24-byte requests below lie 32 apart, because the size is rounded up to its class.
    EXPECT_EQ(pool.allocate(256, 8), record + 256);
    EXPECT_EQ(pool.allocate(24, 8), node + 32);
}

TEST(CExoBlockPoolTest, LargeAndOverAlignedBlocksGoToTheUpstream)
{
    CountingResource upstream;
    CExoBlockPool pool(&upstream);
    struct Case {
        std::size_t bytes;
        std::size_t alignment;
    };
    // Each request breaks one limit only: the first is one byte too large with ordinary alignment,
    // the second is small but needs 64-byte alignment.
    for (const Case& request : {Case{CExoBlockPool::kLargestBlock + 1, 8}, Case{64, 64}}) {
        const int before = upstream.held;
        void* const block = pool.allocate(request.bytes, request.alignment);
        EXPECT_EQ(upstream.held, before + 1) << request.bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % request.alignment, 0u);
        pool.deallocate(block, request.bytes, request.alignment);
        // The count drops at once, so such a block is handed back and not kept for reuse.
        EXPECT_EQ(upstream.held, before) << request.bytes;
    }
}

TEST(CExoBlockPoolTest, ServesAContainerThatGrowsAndShrinks)
{
    CExoBlockPool pool;
    std::pmr::list<std::uint64_t> list(&pool);
    // Holds the address of each live node; 5000 distinct entries show that no node was handed out
    // twice.
    std::set<const void*> nodes;
    for (std::uint64_t n = 0; n < 5000; ++n) {
        list.push_front(n);
        nodes.insert(&list.front());
    }
    EXPECT_EQ(nodes.size(), 5000u);
    std::uint64_t expected = 4999;
    for (const std::uint64_t value : list) {
        ASSERT_EQ(value, expected--);
    }
    list.clear();
    // The nodes given back serve the next ones.
    for (std::uint64_t n = 0; n < 5000; ++n) {
        // Exactly as many nodes are requested as clear gave back, so each must come from the
        // recorded set.
        list.push_back(n);
        EXPECT_TRUE(nodes.count(&list.back()) == 1);
    }
}

} // namespace
