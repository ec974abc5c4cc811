/*
 * Serves small requests from a free list per size class, cuts from that class's current chunk when
 * the list is empty, and passes other requests upstream. Chunks of all classes share one linked
 * list, which the destructor walks to return them, ending the life of any block still in use.
 */
#include "exobase/CExoBlockPool.h"

namespace {

// The chunk's link takes the first step, so blocks stay aligned.
constexpr std::size_t kChunkHeader = CExoBlockPool::kBlockStep;
static_assert(kChunkHeader >= sizeof(void*));

} // namespace

CExoBlockPool::CExoBlockPool(std::pmr::memory_resource* upstream) : m_upstream(upstream) {}

CExoBlockPool::~CExoBlockPool()
{
    while (m_chunks != nullptr) {
        Chunk* const next = m_chunks->next;
        m_upstream->deallocate(m_chunks, kChunkBytes, kBlockStep);
        m_chunks = next;
    }
}

void* CExoBlockPool::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (!IsPooled(bytes, alignment)) {
        return m_upstream->allocate(bytes, alignment);
    }
    const std::size_t sizeClass = ClassOf(bytes);
    if (FreeBlock* const block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    return CutBlock(sizeClass);
}

void CExoBlockPool::do_deallocate(void* block, std::size_t bytes, std::size_t alignment)
{
    // Size and alignment must match the allocation, since they alone choose between upstream and a
    // class's list.
    if (!IsPooled(bytes, alignment)) {
        m_upstream->deallocate(block, bytes, alignment);
        return;
    }
    const std::size_t sizeClass = ClassOf(bytes);
    m_free[sizeClass] = new (block) FreeBlock{m_free[sizeClass]};
}

void* CExoBlockPool::CutBlock(std::size_t sizeClass)
{
    // A 40-byte request has class 2 and so gets 48 bytes.
    const std::size_t size = (sizeClass + 1) * kBlockStep;
    std::byte*& cut = m_cut[sizeClass];
    // Both pointers start null, so a class's first cut finds 0 bytes left and takes a chunk.
    if (static_cast<std::size_t>(m_cutEnd[sizeClass] - cut) < size) {
        // The old chunk's remnant, smaller than a block, goes unused.
        auto* const chunk = static_cast<std::byte*>(m_upstream->allocate(kChunkBytes, kBlockStep));
        m_chunks = new (chunk) Chunk{m_chunks};
        cut = chunk + kChunkHeader;
        m_cutEnd[sizeClass] = chunk + kChunkBytes;
    }
    void* const block = cut;
    cut += size;
    return block;
}
