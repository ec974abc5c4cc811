/*
 * Indexes one resource source as an open-addressed hash table, probed linearly from a slot
 * computed from name and type. BuildTable dispatches to the builder of the source's kind; a
 * builder sizes the table with AllocateEntries and fills it with AddKey, and LookUpKey later walks
 * the same probe path. Entries point to resources in use, so a table about to go needs
 * DestroyTable first, and RebuildTable sets the old entries aside until their resources have a new
 * place. Packed files are held by shared ownership, so one may outlive the table.
 */
#include "resources/CExoKeyTable.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "exobase/CExoArray.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoTextList.h"
#include "resources/CExoPackedFile.h"
#include "resources/CExoResourceManager.h"

namespace {

// The standard table of the reflected CRC-32 polynomial.
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320;

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < table.size(); ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) {
            // Runs one byte value through eight shift steps, low bit first. Index 128 shifts seven
            // times down to 1, and the eighth step then yields the polynomial itself, so
            // table[128] is 0xEDB88320.
            value = (value & 1) != 0 ? (value >> 1) ^ kCrcPolynomial : value >> 1;
        }
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

std::uint32_t ComputeStringCrc(const char* text, std::uint32_t maximumLength)
{
    std::uint32_t crc = 0;
    if (text == nullptr) {
        return crc;
    }
    for (std::uint32_t index = 0; index < maximumLength && text[index] != 0; ++index) {
        const auto character = static_cast<std::uint8_t>(text[index]);
        // The low byte of the running value, mixed with the character, picks the table word; the
        // other three bytes move down. As the start value is 0, a one-character text "a" hashes to
        // kCrcTable[0x61].
        crc = kCrcTable[(character ^ crc) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

CExoKeyTable::CExoKeyTable() = default;

CExoKeyTable::~CExoKeyTable()
{
    Clear();
}

void CExoKeyTable::Clear()
{
    // The index is dropped explicitly because a share given out by SharePackedFile can keep the
    // packed file alive after the list is cleared.
    for (const auto& packedFile : m_packedFiles) {
        packedFile->DropIndex();
    }
    m_packedFiles.clear();
    m_entries.reset();
    // Must go to 0 along with the entries: AddKey and LookUpKey test it before they touch a slot
    // or divide by it in StartSlot.
    m_capacity = 0;
}

bool CExoKeyTable::BuildTable(int kind, const CExoText& name, std::uint32_t number)
{
    // Refused before Clear, so this failure leaves the present index, kind and number as they
    // were. A builder's failure does clear the index but keeps kind, name and number, which
    // RebuildTable needs for another attempt.
    if (name.IsEmpty()) {
        return false;
    }
    Clear();
    m_kind = kind;
    m_name = name;
    m_number = number;
    bool built = false;
    switch (kind) {
    case kSourceKeyFile:
        built = BuildFromKeyFile();
        break;
    case kSourceDirectory:
        built = BuildFromDirectory();
        break;
    case kSourceArchive:
        built = BuildFromEncapsulatedFile();
        break;
    case kSourceImage:
        built = BuildFromResourceImage();
        break;
    default:
        break;
    }
    if (!built) {
        Clear();
    }
    return built;
}

bool CExoKeyTable::BuildFromDirectory()
{
    CExoArray<CExoText> fileNames;
    if (const CExoSystem* system = GetExoSystem()) {
        system->GetDirectoryContents(fileNames, m_name, kResourceTypeNone, false,
                                     kDirectoryOrderFound);
    }
    const auto fileCount = static_cast<std::uint64_t>(fileNames.GetCount());
    if (!AllocateEntries(GetCapacityForKeys(fileCount))) {
        return false;
    }
    // The shift pushes the kind's base bit out of the 32-bit number. For 0x80000005 it leaves
    // 0x00500000, the id becomes 0xC0500000, and AddKey adds 5 << 14 for 0xC0514000. Files of one
    // directory share this id; the key tells them apart.
    const auto id = static_cast<std::int32_t>(kResIdKindDirectory | (m_number << kResIdDataFileShift));
    for (int index = 0; index < fileNames.GetCount(); ++index) {
        const std::uint16_t type = CExoResourceManager::GetTypeOfFile(fileNames[index]);
        const CResName name = CExoResourceManager::GetResNameOfFile(fileNames[index]);
        if (type != kResourceTypeNone && name.IsSet()) {
            AddKey(name, type, id);
        }
    }
    // An empty or missing directory is a source without files.
    return true;
}

// Computed in 64 bits so that doubling cannot wrap. No keys give 1 slot, 3 keys give 7.
std::uint32_t CExoKeyTable::GetCapacityForKeys(std::uint64_t keyCount)
{
    // Beyond 32 bits the allocation fails and so does the build.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        2 * keyCount + 1, std::numeric_limits<std::uint32_t>::max()));
}

bool CExoKeyTable::AllocateEntries(std::uint32_t capacity)
{
    m_entries.reset(capacity > 0 ? new (std::nothrow) CExoKeyEntry[capacity] : nullptr);
    // A failed allocation leaves capacity 0, which the other methods treat as an empty table.
    m_capacity = m_entries ? capacity : 0;
    return m_entries != nullptr || capacity == 0;
}

// Needs a nonzero capacity. The type is added to each character, but the mask keeps just the low
// byte: 'a' (0x61) with type 2057 (0x809) sums to 0x86A and contributes 0x6A. Types that differ by
// a multiple of 256 therefore start at the same slot, and the probe must compare the full type.
std::uint32_t CExoKeyTable::StartSlot(const CResName& name, std::uint16_t type) const
{
    std::uint32_t hash = 0;
    const char* const chars = name.GetBytes();
    for (int index = 0; index < CResName::kLength && chars[index] != 0; ++index) {
        const std::uint32_t character = static_cast<std::uint8_t>(AsciiLower(chars[index]));
        hash = kCrcTable[(hash ^ (character + type)) & 0xFF] ^ (hash >> 8);
    }
    return hash % m_capacity;
}

CExoKeyEntry* CExoKeyTable::AddKey(const CResName& name, std::uint16_t type, std::int32_t id)
{
    // An entry index of 16383 fits; 16384 sets bit 14, the lowest table-number bit, and is
    // refused.
    if (!name.IsSet() || m_capacity == 0 ||
        (static_cast<std::uint32_t>(id) & kResIdTableNumberBits) != 0) {
        return nullptr;
    }
    // Assigned just as in LookUpKey, so both hash and compare the same form of the name.
    CResName storedName;
    storedName = name;
    const std::uint32_t start = StartSlot(storedName, type);
    std::uint32_t slot = start;
    // Stops at a free slot or at the key itself; coming back to the start means the table is full.
    // Since a free slot ends a probe, emptying a single slot would hide keys stored beyond it.
    while (m_entries[slot].name.IsSet() &&
           !(m_entries[slot].type == type && m_entries[slot].name == storedName)) {
        slot = NextSlot(slot);
        if (slot == start) {
            return nullptr;
        }
    }
    CExoKeyEntry& entry = m_entries[slot];
    if (entry.name.IsSet()) {
        return nullptr;
    }
    entry.name = storedName;
    entry.type = type;
    entry.id = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) |
                                         ((m_number << kResIdTableNumberShift) & kResIdTableNumberBits));
    return &entry;
}

CExoKeyEntry* CExoKeyTable::LookUpKey(const CResName& name, std::uint16_t type) const
{
    if (!name.IsSet() || m_capacity == 0) {
        return nullptr;
    }
    // Keys are stored lower-cased and the hash folds case, so a name that
    // still holds capitals (one copied unchanged from a field) is compared
    // in lower case too rather than missing a key it hashes next to.
    CResName storedName;
    storedName = name;
    const std::uint32_t start = StartSlot(storedName, type);
    std::uint32_t slot = start;
    do {
        CExoKeyEntry& entry = m_entries[slot];
        if (!entry.name.IsSet()) {
            return nullptr;
        }
        if (entry.type == type && entry.name == storedName) {
            return &entry;
        }
        // With no free slot left, the return to the start is what ends a search for an absent key.
        slot = NextSlot(slot);
    } while (slot != start);
    return nullptr;
}

std::unique_ptr<CExoTextList> CExoKeyTable::GetNamesOfType(std::uint16_t type) const
{
    if (type == kResourceTypeNone) {
        return nullptr;
    }
    auto names = std::make_unique<CExoTextList>(CExoTextList::kOrderSorted,
                                                CExoTextList::kDuplicatesIgnore, 0);
    // Slots are visited in hash order, so the order of the result comes from the sorted list.
    for (std::uint32_t slot = 0; slot < m_capacity; ++slot) {
        if (m_entries[slot].name.IsSet() && m_entries[slot].type == type) {
            auto name = std::make_unique<CExoText>(m_entries[slot].name.GetText());
            names->Add(name);
        }
    }
    return names->GetCount() > 0 ? std::move(names) : nullptr;
}

int CExoKeyTable::CountKeys(bool all) const
{
    int count = 0;
    for (std::uint32_t slot = 0; slot < m_capacity; ++slot) {
        const CExoKeyEntry& entry = m_entries[slot];
        if (entry.name.IsSet() && (all || !CExoResourceManager::IsModuleContentType(entry.type))) {
            ++count;
        }
    }
    return count;
}

void CExoKeyTable::AddPackedFile(std::unique_ptr<CExoPackedFile> packedFile)
{
    // Becomes shared here so that SharePackedFile can give out shares. The order of adding is the
    // index both getters take.
    m_packedFiles.emplace_back(std::move(packedFile));
}

CExoPackedFile* CExoKeyTable::GetPackedFile(int index) const
{
    return index >= 0 && index < GetPackedFileCount() ? m_packedFiles[index].get() : nullptr;
}

std::shared_ptr<CExoPackedFile> CExoKeyTable::SharePackedFile(int index) const
{
    return index >= 0 && index < GetPackedFileCount() ? m_packedFiles[index] : nullptr;
}

void CExoKeyTable::DestroyTable(CExoResourceManager& manager)
{
    // Set before the manager is asked for another source, as it can read the flag through
    // IsDisabled.
    m_disabled = true;
    for (std::uint32_t slot = 0; slot < m_capacity; ++slot) {
        CExoKeyEntry& entry = m_entries[slot];
        if (entry.resource != nullptr && !manager.MoveResourceToOtherSource(entry)) {
            manager.DetachResourceFromSource(entry);
        }
    }
}

bool CExoKeyTable::RebuildTable(CExoResourceManager& manager)
{
    m_disabled = true;
    // Moved out before BuildTable, whose Clear would otherwise destroy the entries and with them
    // the record of which resources are attached.
    std::unique_ptr<CExoKeyEntry[]> oldEntries = std::move(m_entries);
    const std::uint32_t oldCapacity = m_capacity;
    // Resources of the old build may point into an old resource image; they
    // hold their own share of it.
    std::vector<std::shared_ptr<CExoPackedFile>> oldPackedFiles = std::move(m_packedFiles);
    m_packedFiles.clear();
    m_capacity = 0;

    // A copy, because BuildTable assigns its name argument to m_name.
    const CExoText name = m_name;
    const bool built = BuildTable(m_kind, name, m_number);
    // Runs even after a failed build: the table is then empty, LookUpKey finds nothing, and the
    // attached resources are moved or detached. The old packed files drop their indexes after this
    // step.
    ReattachResources(manager, oldEntries.get(), oldCapacity);
    oldEntries.reset();
    for (const auto& packedFile : oldPackedFiles) {
        packedFile->DropIndex();
    }
    oldPackedFiles.clear();
    TakeOverOverriddenResources(manager);
    m_disabled = false;
    return built;
}

void CExoKeyTable::ReattachResources(CExoResourceManager& manager, const CExoKeyEntry* oldEntries,
                                     std::uint32_t oldCapacity)
{
    for (std::uint32_t slot = 0; slot < oldCapacity; ++slot) {
        // The manager is handed this copy, as the old entries are const and are discarded once the
        // loop is done.
        CExoKeyEntry entry = oldEntries[slot];
        if (entry.resource == nullptr) {
            continue;
        }
        CExoKeyEntry* const newEntry = LookUpKey(entry.name, entry.type);
        if (newEntry != nullptr && newEntry->resource == nullptr) {
            manager.KeepResourceAt(*entry.resource, *newEntry);
        } else if (!manager.MoveResourceToOtherSource(entry)) {
            manager.DetachResourceFromSource(entry);
        }
    }
}

void CExoKeyTable::TakeOverOverriddenResources(CExoResourceManager& manager)
{
    for (std::uint32_t slot = 0; slot < m_capacity; ++slot) {
        CExoKeyEntry& entry = m_entries[slot];
        CExoKeyTable* table = nullptr;
        CExoKeyEntry* served = nullptr;
        // If the manager answers with this same entry, its null resource fails the test and
        // nothing moves. A resource is taken from another table only where this one takes
        // precedence.
        if (entry.name.IsSet() && entry.resource == nullptr &&
            manager.LookUpKey(entry.name, entry.type, &table, &served) &&
            served->resource != nullptr && manager.Precedes(*this, *table)) {
            manager.MoveResource(*served, entry);
        }
    }
}
