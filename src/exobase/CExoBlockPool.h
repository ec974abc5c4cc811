// A memory resource for many small blocks of a few sizes that one thread
// makes and drops often, as the server's per-player records of what each
// client was sent: every size class keeps the blocks given back and hands
// them out again first, and new blocks are cut from large chunks of their
// class, so that neither costs more than a few instructions. Larger or
// more aligned requests go to the upstream resource. The chunks are given
// back when the pool is destroyed.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

class CExoBlockPool final : public std::pmr::memory_resource {
public:
    // Blocks of up to this many bytes come from the pool.
    static constexpr std::size_t kLargestBlock = 1024;
    // The size classes' step, and the alignment every pooled block has.
    static constexpr std::size_t kBlockStep = 16;

    explicit CExoBlockPool(std::pmr::memory_resource* upstream = std::pmr::new_delete_resource());
    ~CExoBlockPool() override;
    CExoBlockPool(const CExoBlockPool&) = delete;
    CExoBlockPool& operator=(const CExoBlockPool&) = delete;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
    };
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kClassCount = kLargestBlock / kBlockStep;

    static bool IsPooled(std::size_t bytes, std::size_t alignment)
    {
        return bytes <= kLargestBlock && alignment <= kBlockStep;
    }
    // The size class of a pooled request: 0 for 1 to 16 bytes, and so on.
    static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kBlockStep; }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    // A new block of the class, cut from the current chunk or a new one.
    void* CutBlock(std::size_t sizeClass);

    std::pmr::memory_resource* m_upstream;
    std::array<FreeBlock*, kClassCount> m_free{};
    Chunk* m_chunks = nullptr;
    // Each class cuts its own chunks, so that blocks of one size lie side
    // by side, as the records a pass walks in turn do.
    std::array<std::byte*, kClassCount> m_cut{};
    std::array<std::byte*, kClassCount> m_cutEnd{};
};
