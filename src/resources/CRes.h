// The base of every loaded resource: the bytes of one (name, type) key of the
// resource manager and the bookkeeping that lets the manager load them on
// demand, keep them after their users are done and free them when memory
// runs short. Each resource format derives from it and parses the bytes in
// OnDataLoaded. One object serves every holder of the same key
// (CResHelper); users bracket each use of the bytes with Pin and Unpin and
// never keep the data pointer past the matching Unpin.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoLinkedListInternal.h"
#include "resources/CResName.h"

class CExoPackedFile;
struct CExoKeyEntry;

class CRes {
public:
    // State flags.
    static constexpr std::uint32_t kFlagLoaded = 0x004;
    // A background read into the data is in flight.
    static constexpr std::uint32_t kFlagReadInFlight = 0x010;
    // Unpinned: parked on the manager's release list with the data kept for
    // reuse. Pinned: the data is to be freed when the last pin goes.
    static constexpr std::uint32_t kFlagReleaseMark = 0x100;
    // The extra bytes allocated before or after the data for the classes that
    // ask for them.
    static constexpr int kLeadingSpaceBytes = 10;
    static constexpr int kTrailingSpaceBytes = 14;

    CRes();
    // A pinned resource is a programming error: its bytes are kept alive (a
    // user may still read them) and a warning is reported. Otherwise its data
    // is freed and it leaves every list of the manager.
    virtual ~CRes();
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    // Called just before the data is freed, so that the class drops every
    // pointer into it.
    virtual bool OnDataFreed();
    // Called once the whole data is present: the class checks it and builds
    // its views; false rejects the data.
    virtual bool OnDataLoaded();

    // Makes the data present and adds a pin; null when the resource cannot be
    // read or its data is rejected (the pin count is then unchanged).
    std::uint8_t* Pin();
    // Drops a pin: the count before the drop while pins remain, 0 when the
    // last one went (the data is parked, or freed when marked), -1 when there
    // was no pin.
    int Unpin();
    // Asks for the data to be read ahead; false when it is already loaded.
    bool Prefetch();
    // Withdraws a request; the requests that remain.
    int CancelPrefetch();

    std::uint16_t GetPinCount() const { return m_pinCount; }
    std::uint8_t* GetDataPointer() const { return m_data; }
    std::int32_t GetDataSize() const { return m_dataSize; }
    // The name and type of the key the resource is attached to; false when it
    // is attached to none.
    bool GetNameAndType(CResName& name, std::uint16_t& type) const;
    // Reads the first count bytes of the resource straight from its source
    // without loading it; true on success.
    bool ReadPrefix(int count, void* buffer);
    // True the first time the resource's file is refused while its source
    // stays as indexed (always for a resource attached to no file), so that
    // each reader of a bad file does not name it again.
    bool NoteRefusal() const;

protected:
    // The model and texture classes that need room around their data set
    // these in their constructors.
    void SetLeadingSpace(bool on) { m_leadingSpace = on; }
    void SetTrailingSpace(bool on) { m_trailingSpace = on; }
    // For a class that turns its file into bytes of its own: once the file's
    // buffer went back with CExoResourceManager::FreeData, the data points at
    // those bytes, which the class owns and drops in OnDataFreed. False, and
    // nothing changes, while the resource still holds a buffer of the
    // manager's.
    bool PointDataAt(std::uint8_t* data, std::int32_t size);

private:
    friend class CExoResourceManager;

    bool IsPinned() const { return m_pinCount != 0; }
    bool HasFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(std::uint32_t flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    // The data lives in a buffer of the resource's own, charged to the
    // manager's budget, not inside a resource image held in memory.
    bool OwnsData() const { return m_allocation != nullptr; }

    std::uint16_t m_pinCount = 0;
    std::uint16_t m_requestCount = 0;
    std::int32_t m_id = -1;
    std::uint32_t m_flags = 0;
    // The data, inside m_allocation, or inside a resource image.
    std::uint8_t* m_data = nullptr;
    std::unique_ptr<std::uint8_t[]> m_allocation;
    // The resource image the data points into, kept in memory while it does.
    std::shared_ptr<CExoPackedFile> m_imageFile;
    CExoKeyEntry* m_keyEntry = nullptr;
    std::int32_t m_dataSize = 0;
    std::int32_t m_holderCount = 0;
    bool m_leadingSpace = false;
    bool m_trailingSpace = false;
    // The resource's nodes in the manager's release list and prefetch queue;
    // null when it is not there.
    CExoLinkedListPosition m_releasePosition = nullptr;
    CExoLinkedListPosition m_prefetchPosition = nullptr;
};
