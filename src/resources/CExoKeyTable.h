// The index of one resource source: a hash table from (resource name, type)
// to a key entry holding the resource's id and, while the resource is in use,
// the CRes attached to it. The resource manager keeps one table per source it
// adds (a key file with its DAK files, a directory, an ERF-style archive or a
// resource image) and asks them in its order of precedence; the table owns
// the packed files its entries are read from.
//
// The resource id names where the bytes are:
//   bits 31-30  source kind: 00 key file, 01 resource image, 10 archive,
//               11 directory
//   bits 29-20  key files: the DAK file's index in the key file; other
//               kinds: the table number again
//   bits 19-14  the table number, 1-63
//   bits 13-0   the entry's index in its packed file; 0 for directories
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class CExoPackedFile;
class CExoResourceManager;
class CExoTextList;
class CRes;

// The kinds of source, as the resource manager's AddSource takes them.
enum ResourceSourceKind : int {
    kSourceKeyFile = 1,
    kSourceDirectory = 2,
    kSourceArchive = 3,
    kSourceImage = 4,
};

// The bits a table's number field carries above its table number, by kind.
inline constexpr std::uint32_t kTableNumberBaseKeyFile = 0x00000000;
inline constexpr std::uint32_t kTableNumberBaseDirectory = 0x80000000;
inline constexpr std::uint32_t kTableNumberBaseArchive = 0x40000000;
inline constexpr std::uint32_t kTableNumberBaseImage = 0x20000000;
// Table numbers are the low bits of a table's number field.
inline constexpr std::uint32_t kTableNumberFieldMask = 0x0FFFFFFF;
// Table numbers fill six bits of an id, and 0 names no table.
inline constexpr std::uint32_t kMaxTableNumber = 63;

inline constexpr std::int32_t kInvalidResId = -1;
inline constexpr std::uint32_t kResIdKindMask = 0xC0000000;
inline constexpr std::uint32_t kResIdKindKeyFile = 0x00000000;
inline constexpr std::uint32_t kResIdKindImage = 0x40000000;
inline constexpr std::uint32_t kResIdKindArchive = 0x80000000;
inline constexpr std::uint32_t kResIdKindDirectory = 0xC0000000;
inline constexpr int kResIdDataFileShift = 20;
inline constexpr std::uint32_t kResIdDataFileMask = 0x3FF;
inline constexpr int kResIdTableNumberShift = 14;
inline constexpr std::uint32_t kResIdTableNumberBits = 0x000FC000;
inline constexpr std::uint32_t kResIdEntryIndexMask = 0x3FFF;
// The largest entry index an id can hold.
inline constexpr std::uint32_t kMaxResIdEntryIndex = kResIdEntryIndexMask;

inline std::uint32_t GetResIdKind(std::int32_t id)
{
    return static_cast<std::uint32_t>(id) & kResIdKindMask;
}
inline std::uint32_t GetResIdTableNumber(std::int32_t id)
{
    return (static_cast<std::uint32_t>(id) & kResIdTableNumberBits) >> kResIdTableNumberShift;
}
inline std::uint32_t GetResIdDataFileIndex(std::int32_t id)
{
    return (static_cast<std::uint32_t>(id) >> kResIdDataFileShift) & kResIdDataFileMask;
}
inline std::uint32_t GetResIdEntryIndex(std::int32_t id)
{
    return static_cast<std::uint32_t>(id) & kResIdEntryIndexMask;
}

// One slot of a key table. A free slot has the empty name, id -1 and type
// 0xFFFF.
struct CExoKeyEntry {
    CResName name;
    CRes* resource = nullptr;
    std::int32_t id = kInvalidResId;
    std::uint16_t type = 0xFFFF;
    // The file's refusal was reported: every later reader refuses it the
    // same way, until its source is indexed again.
    bool refusalReported = false;
};

// The hash of talk-table token names and of key-table keys: the reflected
// CRC-32 table applied without the usual inversions. n = 0 or no text
// answers 0; otherwise at most n bytes are used, stopping at a zero byte.
std::uint32_t ComputeStringCrc(const char* text, std::uint32_t maximumLength);

class CExoKeyTable {
public:
    // Empty, nameless and enabled.
    CExoKeyTable();
    // Every packed file drops its index and is deleted, a resource image once
    // no resource holds a share of it.
    ~CExoKeyTable();
    CExoKeyTable(const CExoKeyTable&) = delete;
    CExoKeyTable& operator=(const CExoKeyTable&) = delete;

    // Stores the kind, the aliased name and the number field (table number
    // ORed with the kind's base bits) and builds the index from the source.
    // An empty name or an unknown kind fails; a failed build leaves the table
    // without entries.
    bool BuildTable(int kind, const CExoText& name, std::uint32_t number);
    // Builds the table again from its source, keeping the resources attached
    // to it where the source still holds them; the others move to the source
    // that now serves their key or are detached.
    bool RebuildTable(CExoResourceManager& manager);
    // Moves or detaches every attached resource before the table is deleted.
    void DestroyTable(CExoResourceManager& manager);

    // The entry of (name, type), or null. The name is compared in lower
    // case, as the keys are stored.
    CExoKeyEntry* LookUpKey(const CResName& name, std::uint16_t type) const;
    // A new list, sorted, of the names of every entry of the type; null when
    // the type is 0xFFFF or no entry has it.
    std::unique_ptr<CExoTextList> GetNamesOfType(std::uint16_t type) const;
    // The keys in use; without all, only those whose type is not module
    // content.
    int CountKeys(bool all) const;

    const CExoText& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    std::uint32_t GetNumber() const { return m_number; }
    std::uint32_t GetTableNumber() const { return m_number & kTableNumberFieldMask; }
    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    bool IsDisabled() const { return m_disabled; }

    // The slots a builder gives a table of keyCount keys: twice the keys and
    // one. With at most half the slots in use, the run of used slots a probe
    // walks (to its key, or to a free slot for an absent key) stays a few
    // slots long however many keys the table holds.
    static std::uint32_t GetCapacityForKeys(std::uint64_t keyCount);
    // For the builders of each kind. AllocateEntries replaces the entries by
    // capacity free slots; false when that many cannot be had.
    bool AllocateEntries(std::uint32_t capacity);
    // Inserts a key with the id's table-number bits replaced by the table's
    // number and answers its entry. Refused (null): the empty name, a key
    // already present (the first stays), a full table, and an id whose entry
    // index does not fit the 14 bits an id gives it, which would otherwise
    // alias another entry.
    CExoKeyEntry* AddKey(const CResName& name, std::uint16_t type, std::int32_t id);
    void AddPackedFile(std::unique_ptr<CExoPackedFile> packedFile);
    int GetPackedFileCount() const { return static_cast<int>(m_packedFiles.size()); }
    // Null for an index outside the table's packed files.
    CExoPackedFile* GetPackedFile(int index) const;
    // A share in the packed file, for the resources whose bytes lie inside a
    // resource image: the image then stays in memory while they use it, also
    // after the table has gone.
    std::shared_ptr<CExoPackedFile> SharePackedFile(int index) const;

    // The slots, used or free.
    std::uint32_t GetCapacity() const { return m_capacity; }
    CExoKeyEntry& GetEntry(std::uint32_t slot) const { return m_entries[slot]; }

private:
    // The builder of each kind. The packed sources are read in
    // CExoKeyTable_Archives.cpp.
    bool BuildFromKeyFile();
    bool BuildFromDirectory();
    bool BuildFromEncapsulatedFile();
    bool BuildFromResourceImage();

    std::uint32_t StartSlot(const CResName& name, std::uint16_t type) const;
    // The slot after this one, wrapping from the last to the first.
    std::uint32_t NextSlot(std::uint32_t slot) const
    {
        return slot + 1 < m_capacity ? slot + 1 : 0;
    }
    // Drops the entries and packed files; the name, kind and number stay.
    void Clear();
    // Hands every resource of the old entries to the new entry of its key,
    // or to another source, or detaches it.
    void ReattachResources(CExoResourceManager& manager, const CExoKeyEntry* oldEntries,
                           std::uint32_t oldCapacity);
    // Takes over the resources of keys this table now serves ahead of the
    // source they are attached to.
    void TakeOverOverriddenResources(CExoResourceManager& manager);

    bool m_disabled = false;
    int m_priority = 0;
    std::uint32_t m_capacity = 0;
    std::unique_ptr<CExoKeyEntry[]> m_entries;
    int m_kind = 0;
    CExoText m_name;
    std::uint32_t m_number = 0;
    std::vector<std::shared_ptr<CExoPackedFile>> m_packedFiles;
};
