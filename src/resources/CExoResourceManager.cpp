/*
 * Finds resources by name and type in four kinds of sources and keeps their bytes in memory under
 * a budget. A look-up walks the key tables in a fixed search order and yields a key entry, to
 * which one resource object is attached; the entry's id later leads Demand back to the table and
 * file to read. Demand pins the data, the last Release parks it on the release list, and a read
 * short of budget frees parked data. Locking methods call one another while holding m_lock, so the
 * lock must let the same thread in again.
 */
#include "resources/CExoResourceManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoTextList.h"
#include "exobase/FileUtilities.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/Threads.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoPackedFile.h"
#include "resources/CExoResourceManager_Internal.h"
#include "resources/CRes.h"

using namespace ResourceManagerInternal;

namespace {

CExoResourceManager* g_resourceManager = nullptr;

constexpr std::uint16_t kModuleContentTypes[] = {2009, 2010, 2012, 2025, 2027, 2029,
                                                 2030, 2032, 2035, 2040, 2042, 2044,
                                                 2046, 2051, 2056, 2058, 3003};

// The base bits of a table's number field, by kind - 1.
constexpr std::uint32_t kTableNumberBases[] = {kTableNumberBaseKeyFile, kTableNumberBaseDirectory,
                                               kTableNumberBaseArchive, kTableNumberBaseImage};

} // namespace

CExoResourceManager* GetExoResourceManager()
{
    return g_resourceManager;
}

// Stores the pointer and takes no ownership. The manager's destructor clears it if it still names
// that manager.
void SetExoResourceManager(CExoResourceManager* manager)
{
    g_resourceManager = manager;
}

CExoResourceManager::CExoResourceManager()
    : m_sleep([](std::uint32_t milliseconds) { Sleep(milliseconds); })
{
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    m_budgetLimit = ComputeBudgetLimit(status.dwTotalPhys);
    m_budgetRemaining = m_budgetLimit;
    // Comes last because the thread may run at once and must find the budget and the sleep
    // function already set.
    StartPrefetchThread();
}

// Takes the limit as given: neither the machine's memory nor the bounds of ComputeBudgetLimit play
// a part.
CExoResourceManager::CExoResourceManager(std::int64_t budgetLimit)
    : m_budgetLimit(budgetLimit), m_budgetRemaining(budgetLimit),
      m_sleep([](std::uint32_t milliseconds) { Sleep(milliseconds); })
{
    StartPrefetchThread();
}

CExoResourceManager::~CExoResourceManager()
{
    // The rest of the destructor walks the lists without taking m_lock, so the thread has to be
    // gone first.
    StopPrefetchThread();
    if (g_resourceManager == this) {
        g_resourceManager = nullptr;
    }
    // The reader must be done with a buffer before its resource is left to
    // itself.
    AbandonBackgroundRead();
    m_backgroundResource = nullptr;
    // Resources can outlive the manager. Their positions are cleared so that none goes on pointing
    // at a node of a list that is about to be destroyed.
    for (CExoLinkedListPosition position = m_releaseList.GetHeadPos(); position != nullptr;) {
        m_releaseList.GetAtPos(position)->m_releasePosition = nullptr;
        m_releaseList.GetNext(position);
    }
    for (CExoLinkedListPosition position = m_prefetchQueue.GetHeadPos(); position != nullptr;) {
        m_prefetchQueue.GetAtPos(position)->m_prefetchPosition = nullptr;
        m_prefetchQueue.GetNext(position);
    }
    // Key entries go with their tables, so both directions of the link between entry and resource
    // are cut here. The resources keep the data they hold.
    for (const SourceList& sources : m_sources) {
        for (const auto& table : sources) {
            for (std::uint32_t slot = 0; slot < table->GetCapacity(); ++slot) {
                if (CRes* const resource = table->GetEntry(slot).resource) {
                    DetachFromEntry(*resource);
                }
            }
        }
    }
}

// Small machines get the fixed minimum; above kSmallMemory the budget is half the memory, capped
// at kMaximumBudget. For example, 1,000,000,000 bytes give 500,000,000 unless the cap is lower.
std::int64_t CExoResourceManager::ComputeBudgetLimit(std::uint64_t memoryTotal)
{
    if (memoryTotal <= static_cast<std::uint64_t>(kSmallMemory)) {
        return kMinimumBudget;
    }
    return static_cast<std::int64_t>(
        std::min(memoryTotal / 2, static_cast<std::uint64_t>(kMaximumBudget)));
}

// The value can be negative: AllocateData goes ahead over budget once nothing is left to free.
std::int64_t CExoResourceManager::GetBudgetRemaining() const
{
    ScopedLock lock(m_lock);
    return m_budgetRemaining;
}

// ---------------------------------------------------------------------------
// Sources

CExoResourceManager::SourceList* CExoResourceManager::GetSources(int kind)
{
    // Kinds run from kSourceKeyFile to kSourceImage and are stored at kind - 1. Any other value
    // gives null, which AddSource and RemoveSource turn into a false result.
    return kind >= kSourceKeyFile && kind <= kSourceImage ? &m_sources[kind - 1] : nullptr;
}

const CExoResourceManager::SourceList* CExoResourceManager::GetSources(int kind) const
{
    return kind >= kSourceKeyFile && kind <= kSourceImage ? &m_sources[kind - 1] : nullptr;
}

// Adding a name its kind already has rebuilds that table in place: it keeps its number, its
// position and its old priority, and the priority passed in is ignored.
bool CExoResourceManager::AddSource(const CExoText& name, int kind, int priority)
{
    ScopedLock lock(m_lock);
    SourceList* const sources = GetSources(kind);
    if (sources == nullptr) {
        return false;
    }
    // A new or rebuilt source may change where the resource read in the
    // background lives, and a rebuild closes the files the read uses.
    AbandonBackgroundRead();
    // One bit for each table number in use by this kind. Numbers 1, 2 and 4 give binary 10110, and
    // the loop below then stops at 3, the lowest free number.
    std::uint64_t usedNumbers = 0;
    for (const auto& table : *sources) {
        if (table->GetName() == name) {
            table->RebuildTable(*this);
            ++m_sourceGeneration;
            return true;
        }
        // The modulo keeps the shift below the 64 bits of the mask.
        usedNumbers |= std::uint64_t{1} << (table->GetTableNumber() % 64);
    }
    // A number freed by a removed source is handed out again, so an old id may come to name
    // another source's table; FindTableOf guards against that.
    std::uint32_t number = 1;
    while (number <= kMaxTableNumber && (usedNumbers & (std::uint64_t{1} << number)) != 0) {
        ++number;
    }
    // Table number 0 would be shared with another source and its ids would
    // name that source's entries.
    if (number > kMaxTableNumber) {
        CExoText warning;
        warning.Format("Resource source \"%s\" refused: its kind already has %u sources",
                       name.GetChars(), kMaxTableNumber);
        ReportManagerWarning(__FILE_NAME__, __LINE__, warning);
        return false;
    }
    auto table = std::make_unique<CExoKeyTable>();
    // The table joins the list only once it is built, so a failure here leaves the sources as they
    // were.
    if (!table->BuildTable(kind, name, kTableNumberBases[kind - 1] | number)) {
        return false;
    }
    table->SetPriority(priority);
    // Look-ups run from the front of the list, so the source added last hides equal keys in older
    // sources of the same kind and, for archives, the same priority.
    sources->insert(sources->begin(), std::move(table));
    // Raised here on an add, a rebuild or a removal, so a remembered value shows whether the set
    // of sources has changed since.
    ++m_sourceGeneration;
    return true;
}

// The priority 0 has no effect: the search order compares priorities for archives only.
bool CExoResourceManager::AddKeyFileSource(const CExoText& name)
{
    return AddSource(name, kSourceKeyFile, 0);
}

bool CExoResourceManager::AddDirectorySource(const CExoText& name)
{
    return AddSource(name, kSourceDirectory, 0);
}

// Only kPriorityBeforeImages and kPriorityAfterImages put the archive into the search order. With
// another value it is added, yet LookUpKey does not find its keys.
bool CExoResourceManager::AddArchiveSource(const CExoText& name, int priority)
{
    return AddSource(name, kSourceArchive, priority);
}

bool CExoResourceManager::AddImageSource(const CExoText& name)
{
    return AddSource(name, kSourceImage, 0);
}

bool CExoResourceManager::RemoveSource(const CExoText& name, int kind)
{
    ScopedLock lock(m_lock);
    SourceList* const sources = GetSources(kind);
    if (sources == nullptr) {
        return false;
    }
    const auto found = std::find_if(sources->begin(), sources->end(),
                                    [&](const auto& table) { return table->GetName() == name; });
    if (found == sources->end()) {
        return false;
    }
    // Must come before DestroyTable, since the read may be using a file that belongs to this
    // table.
    AbandonBackgroundRead();
    (*found)->DestroyTable(*this);
    // The table goes away with its entries, so DestroyTable has to run while the table is still
    // whole.
    sources->erase(found);
    ++m_sourceGeneration;
    return true;
}

bool CExoResourceManager::RemoveKeyFileSource(const CExoText& name)
{
    return RemoveSource(name, kSourceKeyFile);
}

bool CExoResourceManager::DeleteDirectorySource(const CExoText& name)
{
    return RemoveSource(name, kSourceDirectory);
}

bool CExoResourceManager::RemoveArchiveSource(const CExoText& name)
{
    return RemoveSource(name, kSourceArchive);
}

bool CExoResourceManager::RemoveImageSource(const CExoText& name)
{
    return RemoveSource(name, kSourceImage);
}

// Matches the name without regard to ASCII case and rebuilds the first match. True says that the
// directory was found, not how the rebuild went.
bool CExoResourceManager::RebuildDirectorySource(const CExoText& name)
{
    ScopedLock lock(m_lock);
    for (const auto& table : m_sources[kSourceDirectory - 1]) {
        if (table->GetName().EqualsNoCaseAscii(name)) {
            AbandonBackgroundRead();
            table->RebuildTable(*this);
            ++m_sourceGeneration;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Look-up and enumeration

template <typename Visit>
bool CExoResourceManager::VisitInSearchOrder(Visit visit) const
{
    // An archive of any other priority is never searched.
    const auto visitKind = [&](int kind, int archivePriority) {
        // Disabled tables are visited too: LookUpKey skips them itself, while Precedes needs them
        // for its ranking.
        for (const auto& table : m_sources[kind - 1]) {
            if ((kind != kSourceArchive || table->GetPriority() == archivePriority) &&
                visit(*table)) {
                return true;
            }
        }
        return false;
    };
    // The first visit that returns true ends the walk. A key present in both a directory and a key
    // file is therefore served from the directory, and archives rank before or after images
    // according to their priority.
    return visitKind(kSourceDirectory, 0) || visitKind(kSourceArchive, kPriorityBeforeImages) ||
           visitKind(kSourceImage, 0) || visitKind(kSourceArchive, kPriorityAfterImages) ||
           visitKind(kSourceKeyFile, 0);
}

// Both outputs may be null pointers. Those given are written in either case, with null when the
// key is not found.
bool CExoResourceManager::LookUpKey(const CResName& name, std::uint16_t type,
                                    CExoKeyTable** table, CExoKeyEntry** entry) const
{
    ScopedLock lock(m_lock);
    CExoKeyTable* foundTable = nullptr;
    CExoKeyEntry* foundEntry = nullptr;
    VisitInSearchOrder([&](CExoKeyTable& candidate) {
        if (!candidate.IsDisabled()) {
            foundEntry = candidate.LookUpKey(name, type);
            foundTable = foundEntry ? &candidate : nullptr;
        }
        // Returning true at the first hit is what makes earlier sources override later ones.
        return foundEntry != nullptr;
    });
    if (table != nullptr) {
        *table = foundTable;
    }
    if (entry != nullptr) {
        *entry = foundEntry;
    }
    return foundEntry != nullptr;
}

// The kind is written only when the resource is found; otherwise the caller's variable keeps its
// value.
bool CExoResourceManager::HasResource(const CResName& name, std::uint16_t type, int* kind) const
{
    CExoKeyTable* table = nullptr;
    if (!LookUpKey(name, type, &table, nullptr)) {
        return false;
    }
    if (kind != nullptr) {
        *kind = table->GetKind();
    }
    return true;
}

// Looks at the whole list of the kind without the search order, so an archive counts here whatever
// its priority, even one that LookUpKey would pass over.
bool CExoResourceManager::HasResourceInKind(const CResName& name, std::uint16_t type,
                                            int kind) const
{
    ScopedLock lock(m_lock);
    const SourceList* const sources = GetSources(kind);
    return sources != nullptr &&
           std::any_of(sources->begin(), sources->end(), [&](const auto& table) {
               return !table->IsDisabled() && table->LookUpKey(name, type) != nullptr;
           });
}

// A name held by several sources is listed once, because the list ignores duplicates. When there
// are no names the result is null, not an empty list.
std::unique_ptr<CExoTextList> CExoResourceManager::GetNamesOfType(std::uint16_t type,
                                                                  bool archivesOnly) const
{
    ScopedLock lock(m_lock);
    auto names = std::make_unique<CExoTextList>(CExoTextList::kOrderSorted,
                                                CExoTextList::kDuplicatesIgnore, 0);
    const auto addNamesOf = [&](const CExoKeyTable& table) {
        const std::unique_ptr<CExoTextList> tableNames =
            table.IsDisabled() ? nullptr : table.GetNamesOfType(type);
        for (int index = 0; tableNames && index < tableNames->GetCount(); ++index) {
            // The text is copied because tableNames and its texts are destroyed when this call
            // ends.
            auto name = std::make_unique<CExoText>(*tableNames->GetAt(index));
            names->Add(name);
        }
    };
    // An archive of another priority is never searched, so its names are
    // names no pin could load.
    for (const auto& table : m_sources[kSourceArchive - 1]) {
        if (table->GetPriority() == kPriorityBeforeImages ||
            table->GetPriority() == kPriorityAfterImages) {
            addNamesOf(*table);
        }
    }
    if (!archivesOnly) {
        // The order of the kinds does not matter here, as the list sorts what is added.
        for (const int kind : {kSourceImage, kSourceDirectory, kSourceKeyFile}) {
            for (const auto& table : m_sources[kind - 1]) {
                addNamesOf(*table);
            }
        }
    }
    return names->GetCount() > 0 ? std::move(names) : nullptr;
}

std::unique_ptr<CExoTextList> CExoResourceManager::GetNamesOfTypeInSourceOf(
    std::uint16_t type, const CRes* resource) const
{
    ScopedLock lock(m_lock);
    const CExoKeyTable* const table = FindTableOf(resource);
    return table && !table->IsDisabled() ? table->GetNamesOfType(type) : nullptr;
}

// The result -1 means the resource has no source, which keeps it apart from a source with 0 keys.
// Unlike the name query above, this also answers for a disabled table.
int CExoResourceManager::CountKeysInSourceOf(const CRes* resource, bool all) const
{
    ScopedLock lock(m_lock);
    const CExoKeyTable* const table = FindTableOf(resource);
    return table ? table->CountKeys(all) : -1;
}

// The search is linear, so the type list need not stay sorted when a type is added.
bool CExoResourceManager::IsModuleContentType(std::uint16_t type)
{
    return std::find(std::begin(kModuleContentTypes), std::end(kModuleContentTypes), type) !=
           std::end(kModuleContentTypes);
}

CResName CExoResourceManager::GetResNameOfFile(const CExoText& fileName)
{
    const int dot = fileName.FindCharacter('.');
    // The dot must follow at least one character: "chair.mdl" has it at 5 and gives "chair", while
    // ".mdl" has it at 0 and gives an empty name.
    return dot > 0 ? CResName(fileName.Left(dot)) : CResName();
}

std::uint16_t CExoResourceManager::GetTypeOfFile(const CExoText& fileName)
{
    return GetTypeOfFileName(fileName);
}

CExoKeyTable* CExoResourceManager::FindTableOfId(std::int32_t id) const
{
    if (id == kInvalidResId) {
        return nullptr;
    }
    const std::uint32_t number = GetResIdTableNumber(id);
    // Table numbers are handed out separately for each kind, so the kind has to select the list
    // before the number can select the table.
    for (const auto& table : m_sources[SourceKindOfId(id) - 1]) {
        if (table->GetTableNumber() == number) {
            return table.get();
        }
    }
    return nullptr;
}

// Gives null for a null or detached resource too, so callers need to test only the result.
CExoKeyTable* CExoResourceManager::FindTableOf(const CRes* resource) const
{
    // A detached resource may keep an id whose table number another source
    // has taken since.
    return resource && resource->m_keyEntry ? FindTableOfId(resource->m_id) : nullptr;
}

// ---------------------------------------------------------------------------
// Resource objects

CRes* CExoResourceManager::FindResourceObject(const CResName& name, std::uint16_t type)
{
    ScopedLock lock(m_lock);
    CExoKeyEntry* entry = nullptr;
    if (!LookUpKey(name, type, nullptr, &entry) || entry->resource == nullptr) {
        return nullptr;
    }
    // The caller becomes one more holder and gives that up through DetachResourceObject.
    ++entry->resource->m_holderCount;
    return entry->resource;
}

// True means that the key exists, not that the resource was attached: with a null resource, or an
// entry that already has one, nothing changes and the result is still true.
bool CExoResourceManager::AttachResourceObject(const CResName& name, std::uint16_t type,
                                               CRes* resource)
{
    ScopedLock lock(m_lock);
    CExoKeyEntry* entry = nullptr;
    if (!LookUpKey(name, type, nullptr, &entry)) {
        return false;
    }
    if (resource != nullptr && entry->resource == nullptr) {
        KeepResourceAt(*resource, *entry);
        resource->m_holderCount = 1;
    }
    return true;
}

// Returns the holders left. With two holders the first call returns 1 and leaves the link alone;
// the second returns 0, cuts the link and frees the data unless it is pinned. Pinned data stays
// for those using it until Release.
int CExoResourceManager::DetachResourceObject(CRes* resource)
{
    ScopedLock lock(m_lock);
    if (resource == nullptr) {
        return 0;
    }
    if (resource->m_holderCount >= 2) {
        return --resource->m_holderCount;
    }
    resource->m_holderCount = 0;
    DetachFromEntry(*resource);
    if (!resource->IsPinned()) {
        FreeParkedData(*resource);
    }
    return 0;
}

// Fails for a detached resource and then leaves both outputs untouched, since name and type are
// kept in the key entry only.
bool CExoResourceManager::GetNameAndType(const CRes& resource, CResName& name,
                                         std::uint16_t& type) const
{
    ScopedLock lock(m_lock);
    if (resource.m_keyEntry == nullptr) {
        return false;
    }
    name = resource.m_keyEntry->name;
    type = resource.m_keyEntry->type;
    return true;
}

void CExoResourceManager::DetachFromEntry(CRes& resource)
{
    // The entry may have passed to another resource by now, and that link must survive. The
    // resource's id is left as it was.
    if (resource.m_keyEntry != nullptr && resource.m_keyEntry->resource == &resource) {
        resource.m_keyEntry->resource = nullptr;
    }
    resource.m_keyEntry = nullptr;
}

void CExoResourceManager::ForgetResource(CRes& resource)
{
    ScopedLock lock(m_lock);
    // Comes first: a background read could otherwise still be writing into the buffer that is
    // freed or moved below.
    Dequeue(resource);
    if (resource.IsPinned()) {
        ReportManagerWarning(__FILE_NAME__, __LINE__,
                             "A resource was deleted while pinned; its data is kept");
        if (resource.m_allocation) {
            // Users of the pin still hold a pointer into this buffer, so ownership moves to the
            // manager. The bytes are not credited back, and the kept buffer goes on counting
            // against the budget.
            m_keptBuffers.emplace_back(std::shared_ptr<std::uint8_t[]>(std::move(resource.m_allocation)));
        }
        if (resource.m_imageFile) {
            // Pinned image data lies inside the image, so the whole image has to be kept alive.
            m_keptBuffers.emplace_back(std::move(resource.m_imageFile));
        }
    } else {
        FreeParkedData(resource);
    }
    // FreeParkedData returns early when there is no data, so the list node is removed here in any
    // case.
    Unpark(resource);
    DetachFromEntry(resource);
}

// ---------------------------------------------------------------------------
// Demand and release

std::uint8_t* CExoResourceManager::Demand(CRes* resource)
{
    ScopedLock lock(m_lock);
    if (resource == nullptr || resource->m_id == kInvalidResId) {
        return nullptr;
    }
    // Each successful Demand adds one pin and needs one Release. A null result has added none.
    if (resource->HasFlag(CRes::kFlagLoaded) && resource->m_data != nullptr) {
        if (!resource->IsPinned() && resource->m_releasePosition != nullptr) {
            Unpark(*resource);
            // A mark left standing would make the next Release throw the data away instead of
            // parking it. A mark set on a pinned resource is not touched here, because it says
            // that the data is out of date.
            resource->SetFlag(CRes::kFlagReleaseMark, false);
        }
        ++resource->m_pinCount;
        return resource->m_data;
    }
    if (resource->HasFlag(CRes::kFlagReadInFlight)) {
        // The bytes are already being read, so that read is completed and its buffer used instead
        // of starting a second one.
        if (!FinishBackgroundRead()) {
            return nullptr;
        }
        ++resource->m_pinCount;
        return resource->m_data;
    }
    CExoKeyTable* const table = FindTableOf(resource);
    if (table == nullptr || !ReadData(*resource, *table)) {
        return nullptr;
    }
    // With the data in memory, a queued prefetch has nothing left to do.
    Dequeue(*resource);
    ++resource->m_pinCount;
    return resource->m_data;
}

// Returns -1 for a null or unpinned resource and 0 when the last pin goes. Before that it returns
// the count as it stood before the call: with 3 pins it returns 3 and leaves 2.
int CExoResourceManager::Release(CRes* resource)
{
    ScopedLock lock(m_lock);
    if (resource == nullptr) {
        return -1;
    }
    if (resource->m_imageFile) {
        resource->m_imageFile->ReleaseFile();
    }
    if (resource->m_pinCount >= 2) {
        return resource->m_pinCount--;
    }
    if (resource->m_pinCount == 0) {
        return -1;
    }
    resource->m_pinCount = 0;
    // A class that gave its buffer back with FreeData leaves nothing to keep;
    // parked without data it would never leave the release list.
    if (resource->m_data == nullptr) {
        resource->SetFlag(CRes::kFlagReleaseMark, false);
        return 0;
    }
    // Unmarked data is still current. It is parked, so that Demand can hand it out again without a
    // read until the budget needs the space.
    if (!resource->HasFlag(CRes::kFlagReleaseMark)) {
        Park(*resource);
        return 0;
    }
    // Marked while pinned: the data came from a source that has gone or
    // changed, so it is not kept.
    Park(*resource);
    FreeParkedData(*resource);
    resource->SetFlag(CRes::kFlagReleaseMark, false);
    return 0;
}

// Queues the resource once but counts each request: two calls give one queue node and a count of
// 2, and it then takes two cancels to remove it.
bool CExoResourceManager::Prefetch(CRes* resource)
{
    ScopedLock lock(m_lock);
    if (resource == nullptr || resource->HasFlag(CRes::kFlagLoaded)) {
        return false;
    }
    if (resource->m_prefetchPosition == nullptr) {
        resource->m_prefetchPosition = m_prefetchQueue.AddTail(resource);
    }
    ++resource->m_requestCount;
    return true;
}

// Returns the requests still open. Only the cancel that brings the count to 0 takes the resource
// off the queue.
int CExoResourceManager::CancelPrefetch(CRes* resource)
{
    ScopedLock lock(m_lock);
    if (resource == nullptr || resource->HasFlag(CRes::kFlagLoaded) ||
        resource->m_requestCount == 0) {
        return 0;
    }
    if (--resource->m_requestCount == 0) {
        Dequeue(*resource);
    }
    return resource->m_requestCount;
}

void CExoResourceManager::Park(CRes& resource)
{
    // One node per resource: a second would outlive the resource.
    Unpark(resource);
    // FreeReleasedResources also starts at the head, so the data released last is the first to be
    // freed.
    resource.m_releasePosition = m_releaseList.AddHead(&resource);
    // The mark has two uses: together with a list node it means parked, and on a pinned resource,
    // where MoveResource sets it, it tells Release to drop the data.
    resource.SetFlag(CRes::kFlagReleaseMark, true);
}

// Does nothing for a resource that is not parked. It leaves the mark set, so a caller that keeps
// the data has to clear it.
void CExoResourceManager::Unpark(CRes& resource)
{
    if (resource.m_releasePosition != nullptr) {
        m_releaseList.Remove(resource.m_releasePosition);
        resource.m_releasePosition = nullptr;
    }
}

void CExoResourceManager::Dequeue(CRes& resource)
{
    // The read must be given up before the caller goes on, because it works on this resource's
    // buffer.
    if (&resource == m_backgroundResource) {
        AbandonBackgroundRead();
        m_backgroundResource = nullptr;
    }
    if (resource.m_prefetchPosition != nullptr) {
        m_prefetchQueue.Remove(resource.m_prefetchPosition);
        resource.m_prefetchPosition = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Reading

bool CExoResourceManager::ReadData(CRes& resource, CExoKeyTable& table)
{
    // The id encodes the kind of source. A key file source spreads its entries over several data
    // files, so there the id also gives the file's index; archives, handled by the default case,
    // and images have a single file at index 0.
    switch (SourceKindOfId(resource.m_id)) {
    case kSourceDirectory:
        return ReadFromDirectory(resource, table);
    case kSourceImage:
        return ReadFromImage(resource, table);
    case kSourceKeyFile:
        return ReadFromPackedFile(
            resource,
            table.SharePackedFile(static_cast<int>(GetResIdDataFileIndex(resource.m_id))));
    default:
        return ReadFromPackedFile(resource, table.SharePackedFile(0));
    }
}

bool CExoResourceManager::ReadFromDirectory(CRes& resource, const CExoKeyTable& table)
{
    bool complete = false;
    {
        // The inner block ends the file object's life before FinishRead runs the resource's own
        // loading code.
        CExoDiskFile file(DirectoryResourcePath(table, *resource.m_keyEntry),
                          resource.m_keyEntry->type, "rb");
        const std::int64_t size = file.GetSize();
        // An empty file counts as a failure here, whereas ReadPrefixFromDirectory accepts one. The
        // upper bound is tested before the size is narrowed to 32 bits.
        if (size <= 0 || size > kMaxDataSize ||
            !AllocateData(resource, static_cast<std::int32_t>(size))) {
            return false;
        }
        complete = file.Read(resource.m_data, 1, static_cast<std::size_t>(size)) ==
                   static_cast<std::size_t>(size);
    }
    return FinishRead(resource, complete);
}

bool CExoResourceManager::ReadFromPackedFile(CRes& resource,
                                             const std::shared_ptr<CExoPackedFile>& packedFile)
{
    if (!packedFile) {
        return false;
    }
    KeepOpen(packedFile);
    const std::uint32_t size = packedFile->GetEntrySize(resource.m_id);
    const bool allocated =
        size > 0 && size <= kMaxDataSize && AllocateData(resource, static_cast<std::int32_t>(size));
    const bool complete =
        allocated && packedFile->ReadEntry(resource.m_id, resource.m_data, size) == size;
    // Without a buffer there is nothing to undo, so FinishRead is skipped. After a short read it
    // runs and drops the buffer.
    return allocated && FinishRead(resource, complete);
}

void CExoResourceManager::KeepOpen(const std::shared_ptr<CExoPackedFile>& packedFile)
{
    bool kept = false;
    // Drops files that no longer exist and, in the same pass, looks for this one. Weak pointers
    // are used so that the list does not keep a removed source's file alive.
    std::erase_if(m_openPackedFiles, [&](const std::weak_ptr<CExoPackedFile>& open) {
        const std::shared_ptr<CExoPackedFile> file = open.lock();
        kept = kept || file == packedFile;
        return file == nullptr;
    });
    // The file is acquired only when it joins the list, so later reads find it open and the list
    // accounts for a single reference.
    if (!kept) {
        packedFile->AcquireFile();
        m_openPackedFiles.push_back(packedFile);
    } else if (packedFile->GetFileHandle() == nullptr) {
        // It did not open last time; it may now.
        packedFile->ReleaseFile();
        // Paired with the release above, this tries to open the file again without adding a second
        // reference.
        packedFile->AcquireFile();
    }
}

bool CExoResourceManager::ReadFromImage(CRes& resource, const CExoKeyTable& table)
{
    std::shared_ptr<CExoPackedFile> image = table.SharePackedFile(0);
    std::uint8_t* const bytes = image ? image->GetEntryPointer(resource.m_id) : nullptr;
    const std::uint32_t size = image ? image->GetEntrySize(resource.m_id) : 0;
    if (bytes == nullptr || size == 0 || size > kMaxDataSize) {
        return false;
    }
    // The data points straight into the image: nothing is allocated and the budget is not charged.
    resource.m_data = bytes;
    resource.m_dataSize = static_cast<std::int32_t>(size);
    // Sharing ownership keeps the image in memory for as long as this resource uses it, even after
    // its source is removed.
    resource.m_imageFile = std::move(image);
    return FinishRead(resource, true);
}

bool CExoResourceManager::FinishRead(CRes& resource, bool complete)
{
    // The loaded flag is set only if the resource accepts its data.
    if (complete && resource.OnDataLoaded()) {
        resource.SetFlag(CRes::kFlagLoaded, true);
        return true;
    }
    // Runs before DropData, while the bytes still exist. It is also called after a short read,
    // when OnDataLoaded never ran, so a resource class has to cope with that.
    resource.OnDataFreed();
    DropData(resource);
    return false;
}

// Copies the first bytes of an entry into the caller's buffer without loading or pinning the
// resource.
bool CExoResourceManager::ReadPrefix(CRes* resource, int count, void* buffer)
{
    ScopedLock lock(m_lock);
    CExoKeyTable* const table = FindTableOf(resource);
    if (table == nullptr || buffer == nullptr || count <= 0) {
        return false;
    }
    const std::int32_t id = resource->m_id;
    std::uint32_t wanted = static_cast<std::uint32_t>(count);
    bool complete = false;
    switch (SourceKindOfId(id)) {
    case kSourceDirectory:
        return ReadPrefixFromDirectory(*resource, *table, count, buffer);
    case kSourceImage: {
        CExoPackedFile* const image = table->GetPackedFile(0);
        complete = image != nullptr && image->ReadEntry(id, buffer, wanted) == wanted;
        break;
    }
    case kSourceKeyFile: {
        CExoPackedFile* const dataFile =
            table->GetPackedFile(static_cast<int>(GetResIdDataFileIndex(id)));
        if (dataFile == nullptr) {
            return false;
        }
        dataFile->AcquireFile();
        // The request is cut to the entry's size: 160 bytes asked of a 100-byte entry read 100 and
        // succeed. The image and archive cases ask for the full count.
        wanted = std::min(dataFile->GetEntrySize(id), wanted);
        complete = dataFile->ReadEntry(id, buffer, wanted) == wanted;
        dataFile->ReleaseFile();
        break;
    }
    default: {
        CExoPackedFile* const archive = table->GetPackedFile(0);
        if (archive == nullptr) {
            return false;
        }
        archive->AcquireFile();
        complete = archive->ReadEntry(id, buffer, wanted) == wanted;
        if (complete) {
            // Unpinned data the resource still holds is given up, so the size set below is that of
            // the prefix. Pinned data stays, and its size with it.
            FreeParkedData(*resource);
        }
        archive->ReleaseFile();
        break;
    }
    }
    // The size tells the caller how much was read, unless it is the size of
    // data the resource holds.
    if (complete && resource->m_data == nullptr) {
        resource->m_dataSize = static_cast<std::int32_t>(wanted);
    }
    return complete;
}

bool CExoResourceManager::ReadPrefixFromDirectory(CRes& resource, const CExoKeyTable& table,
                                                  int count, void* buffer)
{
    CExoDiskFile file(DirectoryResourcePath(table, *resource.m_keyEntry), resource.m_keyEntry->type,
                      "rb");
    const std::int64_t size = file.GetSize();
    if (size < 0) {
        return false;
    }
    // A file of 40 bytes with a count of 160 gives 40, and the call succeeds with 40 recorded as
    // the size.
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size, count));
    if (file.Read(buffer, 1, wanted) != wanted) {
        return false;
    }
    if (resource.m_data == nullptr) {
        resource.m_dataSize = static_cast<std::int32_t>(wanted);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Memory

bool CExoResourceManager::AllocateData(CRes& resource, std::int32_t size)
{
    // Frees parked data until the size fits or a pass frees nothing, then allocates either way.
    // With 1000 left, a size of 4000 and nothing parked, the budget ends at -3000.
    while (m_budgetRemaining < size && FreeReleasedResources()) {
    }
    const std::size_t dataOffset = resource.m_leadingSpace ? CRes::kLeadingSpaceBytes : 0;
    // Leading space takes precedence: a resource that asks for both gets only the leading bytes.
    const std::size_t extra = resource.m_leadingSpace    ? CRes::kLeadingSpaceBytes
                              : resource.m_trailingSpace ? CRes::kTrailingSpaceBytes
                                                         : 0;
    const std::size_t dataSize = static_cast<std::size_t>(size);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[dataSize + extra]);
    if (!buffer) {
        return false;
    }
    std::memset(buffer.get(), 0, dataOffset);
    // Only the padding is cleared, as the read fills the rest. With leading space the count here
    // is 0; with trailing space the memset above clears 0 bytes and this one clears all of the
    // extra.
    std::memset(buffer.get() + dataOffset + dataSize, 0, extra - dataOffset);
    // The padding is not charged. DropData and FreeData credit m_dataSize back, so that field must
    // keep this value for as long as the buffer lives.
    m_budgetRemaining -= size;
    resource.m_data = buffer.get() + dataOffset;
    resource.m_allocation = std::move(buffer);
    resource.m_dataSize = size;
    return true;
}

bool CExoResourceManager::FreeReleasedResources()
{
    ScopedLock lock(m_lock);
    const std::int64_t budgetBefore = m_budgetRemaining;
    bool freed = false;
    CExoLinkedListPosition position = m_releaseList.GetHeadPos();
    // One pass stops once it has regained kFreeingPassTarget bytes. Image data regains none but
    // still counts as freed.
    while (position != nullptr && m_budgetRemaining - budgetBefore < kFreeingPassTarget) {
        CRes* const resource = m_releaseList.GetAtPos(position);
        // Advances before the call below, which removes the current node from the list.
        m_releaseList.GetNext(position);
        // The call stands left of the || so that it runs for each resource; the other way round,
        // the first success would stop further freeing.
        freed = FreeParkedData(*resource) || freed;
    }
    return freed;
}

// Works on unparked data as well. It refuses when there is no data, when the data is pinned or
// while a background read is in flight.
bool CExoResourceManager::FreeParkedData(CRes& resource)
{
    if (resource.m_data == nullptr || resource.IsPinned()) {
        return false;
    }
    resource.OnDataFreed();
    if (resource.HasFlag(CRes::kFlagReadInFlight)) {
        return false;
    }
    Unpark(resource);
    DropData(resource);
    return true;
}

void CExoResourceManager::DropData(CRes& resource)
{
    // Bytes inside a resource image were never charged.
    if (resource.OwnsData()) {
        // Must come before m_dataSize is set to 0, or the bytes would never return to the budget.
        m_budgetRemaining += resource.m_dataSize;
        resource.m_allocation.reset();
    }
    resource.m_imageFile.reset();
    resource.m_data = nullptr;
    resource.m_dataSize = 0;
    resource.SetFlag(CRes::kFlagLoaded | CRes::kFlagReadInFlight | CRes::kFlagReleaseMark, false);
}

// Lets a pinned resource give up its own buffer early. Pins and the loaded flag stay as they are;
// Demand also tests m_data, so the next one reads the data again.
void CExoResourceManager::FreeData(CRes* resource)
{
    ScopedLock lock(m_lock);
    // The background reader may still be writing into a buffer read ahead.
    if (resource == nullptr || !resource->OwnsData() || resource->m_releasePosition != nullptr ||
        resource->HasFlag(CRes::kFlagReadInFlight)) {
        return;
    }
    m_budgetRemaining += resource->m_dataSize;
    resource->m_allocation.reset();
    resource->m_data = nullptr;
    resource->m_dataSize = 0;
}

// ---------------------------------------------------------------------------
// Moving resources between sources

void CExoResourceManager::MoveResource(CExoKeyEntry& from, CExoKeyEntry& to)
{
    CRes* const resource = from.resource;
    if (resource == nullptr) {
        return;
    }
    from.resource = nullptr;
    KeepResourceAt(*resource, to);
    // Users of a pinned resource go on with the old bytes, and the mark makes the last Release
    // drop them. Unpinned data is freed at once, so the next Demand reads from the new source.
    if (resource->IsPinned()) {
        resource->SetFlag(CRes::kFlagReleaseMark, true);
    } else {
        FreeParkedData(*resource);
    }
}

bool CExoResourceManager::MoveResourceToOtherSource(CExoKeyEntry& from)
{
    CExoKeyEntry* to = nullptr;
    // If the look-up finds the entry being left, that entry still has its resource and the move is
    // refused. It succeeds only when another source's free entry is found first.
    if (from.resource == nullptr || !LookUpKey(from.name, from.type, nullptr, &to) ||
        to->resource != nullptr) {
        return false;
    }
    MoveResource(from, *to);
    return true;
}

void CExoResourceManager::DetachResourceFromSource(CExoKeyEntry& from)
{
    CRes* const resource = from.resource;
    if (resource == nullptr) {
        return;
    }
    from.resource = nullptr;
    resource->m_keyEntry = nullptr;
    // A pinned resource keeps its data and its old id; without a key entry FindTableOf ignores
    // that id. An unpinned one gets the invalid id, on which Demand returns null.
    if (!resource->IsPinned()) {
        FreeParkedData(*resource);
        resource->m_id = kInvalidResId;
    }
}

// Link, back link and id have to change together, because FindTableOf tests the entry but searches
// by the id. The resource's former entry is left for the caller to clear.
void CExoResourceManager::KeepResourceAt(CRes& resource, CExoKeyEntry& entry)
{
    entry.resource = &resource;
    resource.m_keyEntry = &entry;
    resource.m_id = entry.id;
}

bool CExoResourceManager::Precedes(const CExoKeyTable& first, const CExoKeyTable& second) const
{
    int rank = 0;
    int firstRank = -1;
    int secondRank = -1;
    // The visitor always returns false, so the walk covers the whole order and numbers the tables
    // from 0. Ranks 1 and 3 give true; the same table passed twice gives false.
    VisitInSearchOrder([&](const CExoKeyTable& table) {
        firstRank = &table == &first ? rank : firstRank;
        secondRank = &table == &second ? rank : secondRank;
        ++rank;
        return false;
    });
    // A table that is never searched precedes nothing.
    return firstRank >= 0 && (secondRank < 0 || firstRank < secondRank);
}

// ---------------------------------------------------------------------------
// File utilities

bool CExoResourceManager::QueryFreeDiskSpace(const CExoText& aliasedPath,
                                             std::uint64_t& freeSpace) const
{
    // The leading :: here and in the methods below selects the free function of the same name.
    // Without it the method would call itself without end.
    return ::QueryFreeDiskSpace(aliasedPath, freeSpace);
}

bool CExoResourceManager::MakeDirectory(const CExoText& aliasedPath) const
{
    return ::MakeDirectory(aliasedPath);
}

bool CExoResourceManager::DeleteAliasedFile(const CExoText& aliasedName, std::uint16_t type) const
{
    return ::DeleteAliasedFile(aliasedName, type);
}

bool CExoResourceManager::EmptyDirectory(const CExoText& aliasedDirectory,
                                         bool removeSubdirectories, bool recurse) const
{
    return ::EmptyDirectory(aliasedDirectory, removeSubdirectories, recurse);
}

bool CExoResourceManager::DeleteDirectory(const CExoText& aliasedDirectory, bool deleteFiles,
                                          bool removeSubdirectories) const
{
    return ::DeleteDirectory(aliasedDirectory, deleteFiles, removeSubdirectories);
}

bool CExoResourceManager::CopyAliasedFile(const CExoText& sourceName, const CExoText& targetName,
                                          std::uint16_t sourceType,
                                          std::uint16_t targetType) const
{
    // Both names come before both types. Source and target share their types, so swapping them
    // would still compile and copy the wrong way.
    return ::CopyAliasedFile(sourceName, targetName, sourceType, targetType);
}
