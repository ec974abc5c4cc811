/*
 * Keeps handle bookkeeping in a base class and the storage behind each handle in two derived
 * kinds, one over GL buffer objects and one over plain memory. The free list, the lock flags and
 * the allocated flags are shared state; each kind adds arrays indexed by the same handle, so Grow
 * has to enlarge them together with the base arrays. In the buffer kind, writes land in a system
 * copy. Unlock either marks that copy for a whole upload, sent when the buffer is next fetched for
 * drawing, or sends the changed range at once. The functions at the end forward to the current
 * manager.
 */
#include "render/device/RequestPool.h"

#include <algorithm>
#include <cstring>

#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"

namespace GLRender {

// Does not call Grow, since a virtual call made here would not reach the derived class. Each
// derived constructor therefore sizes its own arrays to kInitialRequestHandles, matching
// m_capacity.
RequestPoolManager::RequestPoolManager()
    : m_locked(kInitialRequestHandles, 0), m_allocated(kInitialRequestHandles, 0)
{
    // Pushed in ascending order, so the first allocation takes the highest.
    for (std::uint32_t handle = 0; handle < kInitialRequestHandles; ++handle)
        m_freeHandles.push_back(handle);
}

bool RequestPoolManager::IsAllocated(RequestHandle handle) const
{
    // The tests run left to right: negative handles such as -1 and handles beyond the capacity are
    // rejected before m_allocated is indexed.
    return handle >= 0 && static_cast<std::uint32_t>(handle) < m_capacity && m_allocated[handle] != 0;
}

bool RequestPoolManager::IsLocked(RequestHandle handle) const
{
    return IsAllocated(handle) && m_locked[handle] != 0;
}

RequestHandle RequestPoolManager::TakeHandle()
{
    // Growth doubles the capacity. With all 100 handles taken, the call returns 100 and stacks 101
    // to 199, so the following call returns 199.
    if (m_freeHandles.empty()) {
        // Handle C is handed out at once; C+1 ... 2C-1 go on the stack.
        const std::uint32_t first = m_capacity;
        const std::uint32_t newCapacity = m_capacity * 2;
        // The derived arrays grow before the new handle is returned, because Alloc indexes them
        // with it straight away.
        Grow(newCapacity);
        m_locked.resize(newCapacity, 0);
        m_allocated.resize(newCapacity, 0);
        for (std::uint32_t handle = first + 1; handle < newCapacity; ++handle)
            m_freeHandles.push_back(handle);
        m_capacity = newCapacity;
        m_allocated[first] = 1;
        return static_cast<RequestHandle>(first);
    }
    const auto handle = static_cast<RequestHandle>(m_freeHandles.back());
    m_freeHandles.pop_back();
    m_locked[handle] = 0;
    m_allocated[handle] = 1;
    return handle;
}

// Does not check the handle, so callers test IsAllocated first. The handle goes on top of the
// stack and is the next one given out. Clearing the lock flag means a request freed while locked
// does not come back locked.
void RequestPoolManager::ReleaseHandle(RequestHandle handle)
{
    m_freeHandles.push_back(handle);
    m_locked[handle] = 0;
    m_allocated[handle] = 0;
}

// ---------------------------------------------------------------------------
// Buffer objects

RequestPoolManagerVBO::RequestPoolManagerVBO() : m_entries(kInitialRequestHandles) {}

// Needs the GL context that owns the buffers to be current. After DropBuffers the names are 0 and
// nothing is deleted for them.
RequestPoolManagerVBO::~RequestPoolManagerVBO()
{
    for (Entry& entry : m_entries) {
        if (entry.name != 0)
            glDeleteBuffers(1, &entry.name);
    }
}

void RequestPoolManagerVBO::Grow(std::uint32_t newCapacity)
{
    m_entries.resize(newCapacity);
}

// Overwrites entry.name without deleting the old buffer, so the caller must have deleted it or
// have none. Target and size must already be set in the entry. With null data the storage is
// reserved but its contents are undefined. The new buffer stays bound to its target.
void RequestPoolManagerVBO::CreateBuffer(RequestHandle handle, const void* data)
{
    Entry& entry = m_entries[handle];
    glGenBuffers(1, &entry.name);
    glBindBuffer(entry.target, entry.name);
    glBufferData(entry.target, entry.size, data, GL_DYNAMIC_DRAW);
}

RequestHandle RequestPoolManagerVBO::Alloc(bool indexData, std::uint32_t size, int lockMode)
{
    if (size == 0)
        return kNoRequest;
    const RequestHandle handle = TakeHandle();
    // Taken only after TakeHandle, which may grow m_entries and move its elements; an earlier
    // reference would dangle.
    Entry& entry = m_entries[handle];
    entry.lockMode = lockMode;
    entry.size = size;
    entry.target = indexData ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    CreateBuffer(handle, nullptr);
    return handle;
}

void* RequestPoolManagerVBO::Lock(RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode)
{
    if (!IsAllocated(handle) || m_locked[handle] != 0)
        return nullptr;
    Entry& entry = m_entries[handle];
    // Only offset 0 together with size 0 means the whole request; a size of 0 at another offset
    // stays an empty range.
    if (offset == 0 && size == 0)
        size = entry.size;
    // Summed in 64 bits so that a large offset cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32
    // bits and pass the test.
    if (static_cast<std::uint64_t>(offset) + size > entry.size)
        return nullptr;
    glBindBuffer(entry.target, entry.name);
    entry.lockMode = lockMode;
    m_locked[handle] = 1;
    // The copy is made on the first lock, filled with zeros, and kept after unlocking, so later
    // locks see the bytes written before. Nothing is read back from GL, not even for a read-only
    // lock.
    if (!entry.copy)
        entry.copy = std::make_unique<std::uint8_t[]>(entry.size);
    entry.lockedOffset = offset;
    entry.lockedSize = size;
    return entry.copy.get() + offset;
}

void RequestPoolManagerVBO::Unlock(RequestHandle handle)
{
    if (!IsAllocated(handle) || m_locked[handle] == 0)
        return;
    m_locked[handle] = 0;
    Entry& entry = m_entries[handle];
    glBindBuffer(entry.target, entry.name);
    if (entry.lockMode == kLockReadOnly)
        return;
    // A whole-request write is only marked, so several full rewrites before a draw cost one
    // upload. A partial one is sent now: locking 32 bytes at offset 64 of a 256-byte request sends
    // just those 32 bytes.
    if (entry.lockedOffset == 0 && entry.lockedSize == entry.size) {
        entry.dirty = true;
        return;
    }
    // A pending whole upload covers a partial change too.
    if (!entry.dirty)
        glBufferSubDataARB(entry.target, entry.lockedOffset, entry.lockedSize, entry.copy.get() + entry.lockedOffset);
}

void RequestPoolManagerVBO::UploadIfDirty(RequestHandle handle, GLenum bindTarget)
{
    Entry& entry = m_entries[handle];
    if (!entry.dirty)
        return;
    glBindBuffer(bindTarget, entry.name);
    // Respecifies the entire store instead of updating it in place, so the old contents need not
    // be preserved by the driver. A request that was never locked has no copy and passes null,
    // which leaves the contents undefined.
    glBufferData(bindTarget, entry.size, entry.copy.get(), GL_DYNAMIC_DRAW);
    entry.dirty = false;
}

// Returns the name without promising that it is bound: the array binding changes only when an
// upload was pending. The caller has to bind it.
std::uintptr_t RequestPoolManagerVBO::GetArrayBuffer(RequestHandle handle)
{
    if (!IsAllocated(handle))
        return 0;
    UploadIfDirty(handle, GL_ARRAY_BUFFER);
    return m_entries[handle].name;
}

std::uintptr_t RequestPoolManagerVBO::BindIndexBuffer(RequestHandle handle)
{
    if (!IsAllocated(handle))
        return 0;
    // Bound even when nothing is pending, because the returned 0 is an offset into whichever index
    // buffer is bound at the draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_entries[handle].name);
    UploadIfDirty(handle, GL_ELEMENT_ARRAY_BUFFER);
    return 0;
}

void RequestPoolManagerVBO::Free(RequestHandle handle)
{
    // A second free would hand the handle to two owners.
    if (!IsAllocated(handle))
        return;
    ReleaseHandle(handle);
    Entry& entry = m_entries[handle];
    if (entry.name != 0)
        glDeleteBuffers(1, &entry.name);
    entry.name = 0;
    entry.size = 0;
    // Ends the life of pointers obtained from Lock. Target, size and lock mode are set again by
    // the next Alloc that gets this handle.
    entry.copy.reset();
}

void RequestPoolManagerVBO::Resize(RequestHandle handle, std::uint32_t size)
{
    if (!IsAllocated(handle) || size == 0)
        return;
    Entry& entry = m_entries[handle];
    const std::uint32_t oldSize = entry.size;
    if (entry.name != 0)
        glDeleteBuffers(1, &entry.name);
    entry.size = size;
    // The handle stays the same but the GL name may change, so a name fetched before the resize
    // must not be used after it.
    CreateBuffer(handle, nullptr);
    // The kept range starts as zeros; the next lock makes a copy of the new
    // size.
    const std::uint32_t kept = std::min(oldSize, size);
    // New storage has undefined contents, hence the explicit zeros. Going from 100 to 300 bytes
    // clears bytes 0 to 99; going from 300 to 100 clears all 100.
    if (kept > 0) {
        const std::vector<std::uint8_t> zeros(kept, 0);
        glBufferSubDataARB(entry.target, 0, kept, zeros.data());
    }
    entry.copy.reset();
}

std::uint32_t RequestPoolManagerVBO::GetSize(RequestHandle handle) const
{
    return IsAllocated(handle) ? m_entries[handle].size : 0;
}

GLuint RequestPoolManagerVBO::GetBufferName(RequestHandle handle) const
{
    return IsAllocated(handle) ? m_entries[handle].name : 0;
}

bool RequestPoolManagerVBO::IsDirty(RequestHandle handle) const
{
    return IsAllocated(handle) && m_entries[handle].dirty;
}

// Must run while the old context is still current. One element is recorded per entry, including
// free ones, so a position in the two lists equals the handle.
void RequestPoolManagerVBO::DropBuffers()
{
    m_hadBuffer.clear();
    m_droppedSizes.clear();
    for (Entry& entry : m_entries) {
        const bool hasBuffer = entry.name != 0;
        m_hadBuffer.push_back(hasBuffer ? 1 : 0);
        m_droppedSizes.push_back(hasBuffer ? entry.size : 0);
        if (hasBuffer) {
            glDeleteBuffers(1, &entry.name);
            entry.name = 0;
        }
    }
}

void RequestPoolManagerVBO::RestoreBuffers()
{
    // Bounded by both lists, since the entries may have grown after the drop. Handles keep their
    // numbers, while the GL names are new.
    for (std::size_t handle = 0; handle < m_hadBuffer.size() && handle < m_entries.size(); ++handle) {
        if (m_hadBuffer[handle] == 0)
            continue;
        Entry& entry = m_entries[handle];
        entry.size = m_droppedSizes[handle];
        // A request that was never locked has no copy and gets storage of the right size with
        // undefined contents.
        CreateBuffer(static_cast<RequestHandle>(handle), entry.copy.get());
    }
    m_hadBuffer.clear();
    m_hadBuffer.shrink_to_fit();
    m_droppedSizes.clear();
    m_droppedSizes.shrink_to_fit();
}

// ---------------------------------------------------------------------------
// System memory

RequestPoolManagerSys::RequestPoolManagerSys() : m_blocks(kInitialRequestHandles), m_sizes(kInitialRequestHandles, 0)
{
}

void RequestPoolManagerSys::Grow(std::uint32_t newCapacity)
{
    m_blocks.resize(newCapacity);
    m_sizes.resize(newCapacity, 0);
}

RequestHandle RequestPoolManagerSys::Alloc(bool, std::uint32_t size, int)
{
    if (size == 0)
        return kNoRequest;
    const RequestHandle handle = TakeHandle();
    m_blocks[handle] = std::make_unique<std::uint8_t[]>(size);
    m_sizes[handle] = size;
    return handle;
}

// The lock mode is ignored and the range is only checked against the size, again in 64 bits.
void* RequestPoolManagerSys::Lock(RequestHandle handle, std::uint32_t offset, std::uint32_t size, int)
{
    if (!IsAllocated(handle) || m_locked[handle] != 0)
        return nullptr;
    if (static_cast<std::uint64_t>(offset) + size > m_sizes[handle])
        return nullptr;
    m_locked[handle] = 1;
    return m_blocks[handle].get();
}

// Only the flag changes: drawing reads the block itself, so there is nothing to upload.
void RequestPoolManagerSys::Unlock(RequestHandle handle)
{
    if (IsAllocated(handle))
        m_locked[handle] = 0;
}

// The address holds until the request is freed or resized, as both replace the block.
std::uintptr_t RequestPoolManagerSys::GetArrayBuffer(RequestHandle handle)
{
    return IsAllocated(handle) ? reinterpret_cast<std::uintptr_t>(m_blocks[handle].get()) : 0;
}

std::uintptr_t RequestPoolManagerSys::BindIndexBuffer(RequestHandle handle)
{
    return GetArrayBuffer(handle);
}

void RequestPoolManagerSys::Free(RequestHandle handle)
{
    if (!IsAllocated(handle))
        return;
    ReleaseHandle(handle);
    m_blocks[handle].reset();
    m_sizes[handle] = 0;
}

void RequestPoolManagerSys::Resize(RequestHandle handle, std::uint32_t size)
{
    if (!IsAllocated(handle) || size == 0)
        return;
    auto block = std::make_unique<std::uint8_t[]>(size);
    // Copies the smaller of the two sizes while the old block is still alive. Growing from 100 to
    // 300 bytes keeps 100 and leaves 200 zeros, since make_unique clears the new block.
    std::memcpy(block.get(), m_blocks[handle].get(), std::min(size, m_sizes[handle]));
    m_blocks[handle] = std::move(block);
    m_sizes[handle] = size;
}

std::uint32_t RequestPoolManagerSys::GetSize(RequestHandle handle) const
{
    return IsAllocated(handle) ? m_sizes[handle] : 0;
}

} // namespace GLRender

// The result is both returned and, when handle is not null, stored through it, so a failed request
// overwrites the caller's variable with -1. The fourth argument is ignored.
GLRender::RequestHandle RequestPoolAlloc(bool indexData, std::uint32_t size, int lockMode, int,
                                         GLRender::RequestHandle* handle)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    const GLRender::RequestHandle result = pool ? pool->Alloc(indexData, size, lockMode) : GLRender::kNoRequest;
    if (handle)
        *handle = result;
    return result;
}

void* RequestPoolLock(GLRender::RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    return pool ? pool->Lock(handle, offset, size, lockMode) : nullptr;
}

void RequestPoolUnlock(GLRender::RequestHandle handle)
{
    if (GLRender::RequestPoolManager* pool = GLRender::GetRequestPool())
        pool->Unlock(handle);
}

void RequestPoolFree(GLRender::RequestHandle handle)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    if (pool && handle != GLRender::kNoRequest)
        pool->Free(handle);
}

void RequestPoolResize(GLRender::RequestHandle handle, std::uint32_t size)
{
    if (GLRender::RequestPoolManager* pool = GLRender::GetRequestPool())
        pool->Resize(handle, size);
}
