/*
 * Builds one template of initial bytes from the registered variables and hands each thread a
 * private copy through a TLS index. Registration returns an offset that stays the same in every
 * copy, so a lookup is the block's address plus that offset. The index has to be allocated before
 * a block can be set up; without it, setting up and freeing do nothing and lookups give null. The
 * template's lock covers registration, copying and the allocation of the index.
 */
#include "platform/win32/ThreadLocalBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/KernelServices.h"

namespace Zel {

namespace {

constexpr std::size_t kVariableAlignment = 16;
constexpr std::size_t kTemplateReserve = 4096;

// Storage unit of a block, so that every variable keeps its alignment.
struct alignas(kVariableAlignment) BlockCell {
    std::byte bytes[kVariableAlignment];
};

struct ThreadLocalBlock {
    std::size_t size;
    std::unique_ptr<BlockCell[]> cells;
};

struct Template {
    std::mutex lock;
    std::vector<std::byte> bytes;
};

// Registrations run during static initialisation, so the template is made on
// first use.
Template& GetTemplate()
{
    static Template instance;
    return instance;
}

std::atomic<DWORD> g_slot{TLS_OUT_OF_INDEXES};

std::size_t AlignUp(std::size_t size)
{
    return (size + kVariableAlignment - 1) / kVariableAlignment * kVariableAlignment;
}

ThreadLocalBlock* CurrentBlock()
{
    const DWORD slot = g_slot;
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<ThreadLocalBlock*>(TlsGetValue(slot));
}

std::unique_ptr<ThreadLocalBlock> CopyTemplate()
{
    Template& source = GetTemplate();
    std::lock_guard guard(source.lock);
    auto block = std::make_unique<ThreadLocalBlock>();
    // The size stays unrounded while the storage is rounded up to whole cells. Variables of 4, 8
    // and 1 bytes get offsets 0, 16 and 32, so the size is 33 and three cells are made.
    block->size = source.bytes.size();
    block->cells = std::make_unique<BlockCell[]>(AlignUp(block->size) / kVariableAlignment);
    std::memcpy(block->cells.get(), source.bytes.data(), block->size);
    return block;
}

} // namespace

std::size_t RegisterThreadLocal(std::size_t size, const void* initialBytes)
{
    Template& target = GetTemplate();
    std::lock_guard guard(target.lock);
    if (target.bytes.empty())
        target.bytes.reserve(kTemplateReserve);
    const std::size_t offset = AlignUp(target.bytes.size());
    target.bytes.resize(offset + size);
    const auto* initial = static_cast<const std::byte*>(initialBytes);
    std::copy(initial, initial + size, target.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return offset;
}

void AllocThreadLocalSlot()
{
    Template& source = GetTemplate();
    std::lock_guard guard(source.lock);
    // Tested under the lock, so two threads arriving together cannot both allocate an index.
    if (g_slot == TLS_OUT_OF_INDEXES && !source.bytes.empty())
        g_slot = TlsAlloc();
}

bool HasThreadLocalSlot()
{
    return g_slot != TLS_OUT_OF_INDEXES;
}

void InitThreadLocalBlock()
{
    const DWORD slot = g_slot;
    if (slot == TLS_OUT_OF_INDEXES)
        return;
    FreeThreadLocalBlock();
    std::unique_ptr<ThreadLocalBlock> block = CopyTemplate();
    // Ownership passes to the TLS slot only when the value was stored; otherwise the unique_ptr
    // frees the block.
    if (TlsSetValue(slot, block.get()))
        block.release();
}

void FreeThreadLocalBlock()
{
    const DWORD slot = g_slot;
    if (slot == TLS_OUT_OF_INDEXES)
        return;
    delete static_cast<ThreadLocalBlock*>(TlsGetValue(slot));
    // Cleared so that a later lookup on this thread finds no block instead of the freed one.
    TlsSetValue(slot, nullptr);
}

void* GetThreadLocal(std::size_t offset)
{
    ThreadLocalBlock* block = CurrentBlock();
    if (!block || offset >= block->size)
        return nullptr;
    return reinterpret_cast<std::byte*>(block->cells.get()) + offset;
}

} // namespace Zel
