// Buffer requests: the numbered blocks of vertex and index memory the
// renderer draws from. One process-wide manager hands them out; a caller
// allocates a request, locks it for a writable pointer, fills it, unlocks
// it, and asks for its buffer when it draws. The buffer-object kind keeps
// each request in its own GL buffer with a system copy uploaded on demand,
// and survives the loss of its context (its buffers are dropped and made
// again from the copies); the system kind keeps requests in memory only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/gles1/GLES2Functions.h"

namespace GLRender {

// A request handle: an index into the manager's per-handle arrays; -1 is
// none, and every operation takes it and does nothing.
using RequestHandle = std::int32_t;
constexpr RequestHandle kNoRequest = -1;

// Lock modes: write (1 and 16 alike) or read only (8: unlocking uploads
// nothing).
constexpr int kLockWrite = 1;
constexpr int kLockWriteDiscard = 16;
constexpr int kLockReadOnly = 8;

constexpr std::uint32_t kInitialRequestHandles = 100;

class RequestPoolManager {
public:
    virtual ~RequestPoolManager() = default;
    RequestPoolManager(const RequestPoolManager&) = delete;
    RequestPoolManager& operator=(const RequestPoolManager&) = delete;

    // A new request of size bytes (index data when indexData is set); -1 for
    // size 0.
    virtual RequestHandle Alloc(bool indexData, std::uint32_t size, int lockMode) = 0;
    // A writable pointer offset bytes into the request; null for -1, a
    // locked, free or unknown handle, or a range past the request's end.
    // Offset and size 0 lock the whole request.
    virtual void* Lock(RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode) = 0;
    virtual void Unlock(RequestHandle handle) = 0;
    // Buffer kind: the request's GL buffer name (uploading a pending copy
    // first); system kind: the block's address.
    virtual std::uintptr_t GetArrayBuffer(RequestHandle handle) = 0;
    // The base address for glDrawElements: 0 with the request's buffer bound
    // (buffer kind), the block's address (system kind).
    virtual std::uintptr_t BindIndexBuffer(RequestHandle handle) = 0;
    // Frees a request; unknown and already free handles are ignored.
    virtual void Free(RequestHandle handle) = 0;
    virtual void Resize(RequestHandle handle, std::uint32_t size) = 0;
    virtual std::uint32_t GetSize(RequestHandle handle) const = 0;
    // Before the GL context goes: buffers are deleted, sizes and copies kept.
    virtual void DropBuffers() = 0;
    // After a new context exists: the dropped buffers are made again from
    // their copies.
    virtual void RestoreBuffers() = 0;
    // True for the buffer-object kind.
    virtual bool UsesBufferObjects() const = 0;

    std::uint32_t GetCapacity() const { return m_capacity; }
    bool IsLocked(RequestHandle handle) const;

protected:
    RequestPoolManager();
    // True for a handle inside the capacity that is allocated.
    bool IsAllocated(RequestHandle handle) const;
    // Takes the next free handle, growing every per-handle array (through
    // Grow) when none is left.
    RequestHandle TakeHandle();
    void ReleaseHandle(RequestHandle handle);
    virtual void Grow(std::uint32_t newCapacity) = 0;

    std::vector<std::int64_t> m_freeHandles;
    std::vector<std::int32_t> m_locked;
    std::vector<std::uint8_t> m_allocated;
    std::uint32_t m_capacity = kInitialRequestHandles;
};

class RequestPoolManagerVBO final : public RequestPoolManager {
public:
    RequestPoolManagerVBO();
    ~RequestPoolManagerVBO() override;

    RequestHandle Alloc(bool indexData, std::uint32_t size, int lockMode) override;
    void* Lock(RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode) override;
    void Unlock(RequestHandle handle) override;
    std::uintptr_t GetArrayBuffer(RequestHandle handle) override;
    std::uintptr_t BindIndexBuffer(RequestHandle handle) override;
    void Free(RequestHandle handle) override;
    void Resize(RequestHandle handle, std::uint32_t size) override;
    std::uint32_t GetSize(RequestHandle handle) const override;
    void DropBuffers() override;
    void RestoreBuffers() override;
    bool UsesBufferObjects() const override { return true; }

    GLuint GetBufferName(RequestHandle handle) const;
    bool IsDirty(RequestHandle handle) const;

private:
    void Grow(std::uint32_t newCapacity) override;
    void CreateBuffer(RequestHandle handle, const void* data);
    // Sends the whole copy when it is pending.
    void UploadIfDirty(RequestHandle handle, GLenum bindTarget);

    struct Entry {
        int lockMode = 0;
        GLuint name = 0;
        GLenum target = GL_ARRAY_BUFFER;
        std::uint32_t size = 0;
        std::unique_ptr<std::uint8_t[]> copy;
        std::uint32_t lockedOffset = 0;
        std::uint32_t lockedSize = 0;
        bool dirty = true;
    };
    std::vector<Entry> m_entries;
    // Between DropBuffers and RestoreBuffers: which handles had a buffer.
    std::vector<std::uint8_t> m_hadBuffer;
    std::vector<std::uint32_t> m_droppedSizes;
};

class RequestPoolManagerSys final : public RequestPoolManager {
public:
    RequestPoolManagerSys();
    ~RequestPoolManagerSys() override = default;

    RequestHandle Alloc(bool indexData, std::uint32_t size, int lockMode) override;
    void* Lock(RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode) override;
    void Unlock(RequestHandle handle) override;
    std::uintptr_t GetArrayBuffer(RequestHandle handle) override;
    std::uintptr_t BindIndexBuffer(RequestHandle handle) override;
    void Free(RequestHandle handle) override;
    void Resize(RequestHandle handle, std::uint32_t size) override;
    std::uint32_t GetSize(RequestHandle handle) const override;
    void DropBuffers() override {}
    void RestoreBuffers() override {}
    bool UsesBufferObjects() const override { return false; }

private:
    void Grow(std::uint32_t newCapacity) override;

    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::vector<std::uint32_t> m_sizes;
};

// The one manager (null before the device's first set-up).
RequestPoolManager* GetRequestPool();

} // namespace GLRender

// The free functions the engine's callers use on the one manager; each does
// nothing (answering -1, null or 0) before the manager exists.
GLRender::RequestHandle RequestPoolAlloc(bool indexData, std::uint32_t size, int lockMode, int unused,
                                         GLRender::RequestHandle* handle);
void* RequestPoolLock(GLRender::RequestHandle handle, std::uint32_t offset, std::uint32_t size, int lockMode);
void RequestPoolUnlock(GLRender::RequestHandle handle);
void RequestPoolFree(GLRender::RequestHandle handle);
void RequestPoolResize(GLRender::RequestHandle handle, std::uint32_t size);
