// The one object through which the engine finds and loads its data. Data
// lives in sources (key files with their DAK files, directories, ERF-style
// archives and resource images), each indexed by a CExoKeyTable. The manager
// answers where a (name, type) lives in a fixed order of precedence, loads a
// resource's bytes when it is pinned and keeps released resources cached
// until its memory budget runs short. The client makes the one manager at
// start-up and publishes it with SetExoResourceManager; every CRes operation
// forwards to it.
//
// Two kinds of loading ahead of need: resources asked for with CRes::Prefetch
// wait on a queue whose head the client frame reads on the base library's
// background reader, one step a frame; and the manager's own thread adds the
// sources of the next module while the main thread draws the load bar.
//
// The manager's recursive lock guards the source lists, the key tables and
// every resource's bookkeeping: each public operation holds it, so the
// prefetch thread may add and remove sources while the main thread looks
// resources up. The thread holds it for a whole module prefetch, so the
// folders it adds for a moment are never seen by a look-up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "exobase/CExoLinkedList.h"
#include "exobase/CExoMutex.h"
#include "exobase/CExoText.h"
#include "platform/WinTypes.h"
#include "platform/win32/HANDLE_Mac.h"
#include "resources/CResName.h"

class CExoDiskFile;
class CExoKeyTable;
class CExoPackedFile;
class CExoTextList;
class CRes;
struct CExoKeyEntry;

class CExoResourceManager {
public:
    // The budget is half the memory the device reports free, between these
    // bounds; a device reporting no more than kSmallMemory gets the minimum.
    static constexpr std::int64_t kMinimumBudget = 16 * 1024 * 1024;
    static constexpr std::int64_t kMaximumBudget = 1024 * 1024 * 1024;
    static constexpr std::int64_t kSmallMemory = 32 * 1024 * 1024 + 1;
    // A freeing pass stops once it has given this much back to the budget.
    static constexpr std::int64_t kFreeingPassTarget = 1024 * 1024;

    // Archives of these priorities are searched before and after the
    // resource images; any other priority is never searched.
    static constexpr int kPriorityBeforeImages = 1;
    static constexpr int kPriorityAfterImages = 2;

    // The states of a module prefetch, which the module loader polls.
    static constexpr std::uint8_t kPrefetchIdle = 0;
    static constexpr std::uint8_t kPrefetchPending = 1;
    // Done, and the module's content came from its "_s" resource image.
    static constexpr std::uint8_t kPrefetchDoneFromImage = 2;
    static constexpr std::uint8_t kPrefetchDone = 3;
    static constexpr std::uint8_t kPrefetchFailed = 4;
    // The result bits: which sources the last module prefetch added.
    static constexpr std::uint8_t kPrefetchedGameImage = 0x01;      // "CURRENTGAME:" image
    static constexpr std::uint8_t kPrefetchedModuleArchive = 0x02;  // "MODULES:" archive
    static constexpr std::uint8_t kPrefetchedGameArchive = 0x04;    // "CURRENTGAME:" archive
    static constexpr std::uint8_t kPrefetchedModuleImage = 0x08;    // "MODULES:" "_s" image
    static constexpr std::uint8_t kPrefetchedAreaImage = 0x10;      // "RIMS:" "_a" image
    static constexpr std::uint8_t kPrefetchedAreaExtraImage = 0x20; // "RIMS:" "_adx" image

    // How long a pin of a resource read in the background sleeps between
    // looks at the reader, and a module request between looks at a pending
    // prefetch.
    static constexpr std::uint32_t kBackgroundReadPollMilliseconds = 5;
    static constexpr std::uint32_t kModulePrefetchPollMilliseconds = 10;

    // The budget from the memory the device reports.
    CExoResourceManager();
    // A fixed budget, for tools and tests.
    explicit CExoResourceManager(std::int64_t budgetLimit);
    // Stops the prefetch thread, abandons a background read in flight and
    // deletes every source. Resources that outlive the manager are left
    // detached, with their data.
    ~CExoResourceManager();
    CExoResourceManager(const CExoResourceManager&) = delete;
    CExoResourceManager& operator=(const CExoResourceManager&) = delete;

    static std::int64_t ComputeBudgetLimit(std::uint64_t memoryTotal);
    std::int64_t GetBudgetLimit() const { return m_budgetLimit; }
    // Limit minus the bytes charged; negative when the charges exceed it.
    std::int64_t GetBudgetRemaining() const;

    // Sources. A source is named by its aliased name ("HD0:chitin",
    // "MODULES:", "RIMS:" + module name) and compared with that text exactly.
    // Adding a name already present rebuilds that source. A kind holds at
    // most 63 sources: a further one is refused.
    bool AddSource(const CExoText& name, int kind, int priority);
    bool AddKeyFileSource(const CExoText& name);
    bool AddDirectorySource(const CExoText& name);
    bool AddArchiveSource(const CExoText& name, int priority);
    bool AddImageSource(const CExoText& name);
    // Destroys the source, moving its resources to the sources that serve
    // their keys next; false when there is none of that name and kind.
    bool RemoveSource(const CExoText& name, int kind);
    bool RemoveKeyFileSource(const CExoText& name);
    bool DeleteDirectorySource(const CExoText& name);
    bool RemoveArchiveSource(const CExoText& name);
    bool RemoveImageSource(const CExoText& name);
    // Rebuilds the first directory source whose name equals the given one
    // without regard to ASCII case; false when there is none.
    bool RebuildDirectorySource(const CExoText& name);
    // Changes whenever a source is added, rebuilt or removed. A holder that
    // keeps a resource bound between uses (and so keeps its data parked)
    // lets go of it when this changes, since the key may now be served by
    // another file, or by a rewritten one.
    std::uint32_t GetSourceGeneration() const
    {
        return m_sourceGeneration.load(std::memory_order_relaxed);
    }

    // The first enabled table holding (name, type), in the order: directories,
    // archives of priority 1, images, archives of priority 2, key files; each
    // kind newest first. False, both outputs null, when none does.
    bool LookUpKey(const CResName& name, std::uint16_t type, CExoKeyTable** table,
                   CExoKeyEntry** entry) const;
    // kind, when given, receives the finding table's kind.
    bool HasResource(const CResName& name, std::uint16_t type, int* kind = nullptr) const;
    bool HasResourceInKind(const CResName& name, std::uint16_t type, int kind) const;
    // Every name of the type, sorted and without duplicates; null when none.
    std::unique_ptr<CExoTextList> GetNamesOfType(std::uint16_t type, bool archivesOnly) const;
    // The names of the type in the source the resource is attached to; null
    // when it is attached to none or that source is disabled.
    std::unique_ptr<CExoTextList> GetNamesOfTypeInSourceOf(std::uint16_t type,
                                                           const CRes* resource) const;
    // CountKeys of the source the resource is attached to; -1 when none.
    int CountKeysInSourceOf(const CRes* resource, bool all) const;
    // Scripts, areas, templates, dialogs, palettes, journals and paths.
    static bool IsModuleContentType(std::uint16_t type);
    // The characters before the first "." cut to 16 and lower-cased; the
    // empty name when there is no "." or the text starts with one.
    static CResName GetResNameOfFile(const CExoText& fileName);
    // The type of the (at most) three characters after the first "."; 0xFFFF
    // when there is no "." or the extension is unknown.
    static std::uint16_t GetTypeOfFile(const CExoText& fileName);

    // Resource objects, for CResHelper. Find answers the object attached to
    // the key with one more holder, or null. Attach gives an unattached object
    // to the key's entry when it has none; it answers whether the key exists.
    // Detach drops a holder and answers the holders left; at 0 the object is
    // detached and its parked data freed, and the caller deletes it.
    CRes* FindResourceObject(const CResName& name, std::uint16_t type);
    bool AttachResourceObject(const CResName& name, std::uint16_t type, CRes* resource);
    int DetachResourceObject(CRes* resource);
    bool GetNameAndType(const CRes& resource, CResName& name, std::uint16_t& type) const;

    // The bodies of CRes::Pin, CRes::Unpin, CRes::Prefetch,
    // CRes::CancelPrefetch and CRes::ReadPrefix.
    std::uint8_t* Demand(CRes* resource);
    int Release(CRes* resource);
    bool Prefetch(CRes* resource);
    int CancelPrefetch(CRes* resource);
    bool ReadPrefix(CRes* resource, int count, void* buffer);
    // One step of reading ahead, once a client frame: completes the
    // background read of the queue head once the reader is done with it, or
    // starts it. A head that cannot be read, or whose read fails, leaves the
    // queue with a warning, so it never holds up the ones behind it.
    void ServicePrefetchQueue();
    // Completes the background read in flight (waiting for the reader if it
    // is not done): the resource leaves the queue and parses its data; false
    // when there is none in flight, the read fell short or the data is
    // rejected.
    bool FinishBackgroundRead();

    // Hands the prefetch thread the module whose sources to add: all of them
    // when load is set, else only its image under "RIMS:". savedGame tells
    // that the game in progress holds its own copy of the module. Waits for a
    // prefetch still pending first. Without a thread the prefetch runs at
    // once. A name other than 1 to 16 letters, digits, '_' or '-' fails.
    void RequestModulePrefetch(const CExoText& module, bool load, bool savedGame);
    // Read without the lock by the module loader, which polls until the
    // state is no longer pending and then takes the result bits.
    std::uint8_t GetPrefetchState() const { return m_prefetchState; }
    std::uint8_t GetPrefetchResult() const { return m_prefetchResult; }

    // Replaces the platform's Sleep in the waits on the background reader and
    // on a pending prefetch, so that tests need not wait on the clock.
    void SetSleepCall(std::function<void(std::uint32_t milliseconds)> sleep);

    // Frees parked resources, the most recently released first, until the
    // budget has grown by kFreeingPassTarget; true when anything was freed.
    bool FreeReleasedResources();
    // Frees the buffer of a resource that is not parked and gives its size
    // back to the budget, for a class that replaces its bytes by others.
    // Nothing is freed while a background read into the buffer is in flight.
    void FreeData(CRes* resource);

    // Whole-file and directory operations on aliased names (FileUtilities.h).
    bool QueryFreeDiskSpace(const CExoText& aliasedPath, std::uint64_t& freeSpace) const;
    bool MakeDirectory(const CExoText& aliasedPath) const;
    bool DeleteAliasedFile(const CExoText& aliasedName, std::uint16_t type) const;
    bool EmptyDirectory(const CExoText& aliasedDirectory, bool removeSubdirectories,
                        bool recurse) const;
    bool DeleteDirectory(const CExoText& aliasedDirectory, bool deleteFiles,
                         bool removeSubdirectories) const;
    bool CopyAliasedFile(const CExoText& sourceName, const CExoText& targetName,
                         std::uint16_t sourceType, std::uint16_t targetType) const;

    // The key tables' part in moving resources while a source is destroyed or
    // rebuilt; the lock is held by the operation that does so.
    //
    // to takes the resource of from. A pinned resource is marked so that its
    // data goes with its last pin; an unpinned one has its parked data freed,
    // so that the next pin reads from its new source.
    void MoveResource(CExoKeyEntry& from, CExoKeyEntry& to);
    // The same to the entry the sources answer for from's key now (the table
    // of from is disabled); false when none answers or that entry has a
    // resource of its own.
    bool MoveResourceToOtherSource(CExoKeyEntry& from);
    // Detaches the resource of from. A pinned one keeps its data and id until
    // its last pin; an unpinned one has its parked data freed and id -1.
    void DetachResourceFromSource(CExoKeyEntry& from);
    // Attaches the resource to the entry that now holds its key in the same,
    // rebuilt source; its data stays.
    void KeepResourceAt(CRes& resource, CExoKeyEntry& entry);
    // Whether look-ups ask first before second.
    bool Precedes(const CExoKeyTable& first, const CExoKeyTable& second) const;

    // Called by the destructor of every CRes. A background read into it is
    // waited for and abandoned first.
    void ForgetResource(CRes& resource);

private:
    using SourceList = std::vector<std::unique_ptr<CExoKeyTable>>;
    static constexpr int kSourceKindCount = 4;

    enum class BackgroundStart { Failed, Started, Served };

    SourceList* GetSources(int kind);
    const SourceList* GetSources(int kind) const;
    // Visits the tables in look-up order, disabled ones included, until visit
    // answers true; answers whether it did.
    template <typename Visit>
    bool VisitInSearchOrder(Visit visit) const;
    // The table of the resource's id: the id's kind and table number.
    CExoKeyTable* FindTableOfId(std::int32_t id) const;
    // The table of an attached resource; null for a detached one.
    CExoKeyTable* FindTableOf(const CRes* resource) const;

    bool ReadData(CRes& resource, CExoKeyTable& table);
    bool ReadFromDirectory(CRes& resource, const CExoKeyTable& table);
    bool ReadFromPackedFile(CRes& resource, const std::shared_ptr<CExoPackedFile>& packedFile);
    // Acquires the packed file the first time it is read from and keeps that
    // reference while the file lives: opening and closing the file around
    // every entry read costs more than reading a 64 KB entry. The manager
    // holds no share of the file, so it still closes when its source goes.
    void KeepOpen(const std::shared_ptr<CExoPackedFile>& packedFile);
    bool ReadFromImage(CRes& resource, const CExoKeyTable& table);
    // Lets the class parse data read in full; rejected or incomplete data is
    // freed again at once.
    bool FinishRead(CRes& resource, bool complete);
    bool ReadPrefixFromDirectory(CRes& resource, const CExoKeyTable& table, int count,
                                 void* buffer);

    // Charges the size, freeing parked resources while the budget is short
    // (it may go negative), and gives the resource a buffer for it.
    bool AllocateData(CRes& resource, std::int32_t size);
    // Frees the data of an unpinned resource; false, changing nothing, while
    // a background read into it is in flight.
    bool FreeParkedData(CRes& resource);
    // Lets go of the data and gives a buffer's size back to the budget.
    void DropData(CRes& resource);
    void Park(CRes& resource);
    void Unpark(CRes& resource);
    // Takes the resource off the prefetch queue; a background read into it
    // is abandoned first.
    void Dequeue(CRes& resource);
    void DetachFromEntry(CRes& resource);

    // Background reading (CExoResourceManager_Prefetch.cpp).
    void StartPrefetchThread();
    void StopPrefetchThread();
    static DWORD PrefetchThreadProc(LPVOID manager);
    void PrefetchModule();
    // Whether a look-up finds the name of the text with the type.
    bool HasModuleResource(const CExoText& name, std::uint16_t type) const;
    BackgroundStart StartBackgroundRead(CRes& resource);
    BackgroundStart StartDirectoryRead(CRes& resource, const CExoKeyTable& table);
    BackgroundStart StartPackedRead(CRes& resource, std::shared_ptr<CExoPackedFile> packedFile);
    bool IsBackgroundReaderDone() const;
    void WaitForBackgroundReader() const;
    // Lets go of the file the background read holds.
    void ReleaseBackgroundFile();
    // Waits for the reader to be done with the buffer of the read in flight,
    // then frees the buffer and clears the in-flight flag; the resource stays
    // queued, to be read again from the source that serves it then.
    void AbandonBackgroundRead();
    void ReportReadAheadFailure(const CRes& resource, const char* what) const;

    std::int64_t m_budgetLimit = 0;
    std::int64_t m_budgetRemaining = 0;
    // Indexed by kind - 1; each list newest first.
    std::array<SourceList, kSourceKindCount> m_sources;
    std::atomic<std::uint32_t> m_sourceGeneration{0};
    // Unpinned resources whose data is kept, most recently released first.
    CExoLinkedList<CRes> m_releaseList;
    // Resources asked for reading ahead, first asked first.
    CExoLinkedList<CRes> m_prefetchQueue;
    // Bytes of resources deleted while still pinned: a user may still read
    // them, so they live as long as the manager.
    std::vector<std::shared_ptr<void>> m_keptBuffers;
    mutable CExoMutex m_lock;
    // The packed files KeepOpen holds a reference on.
    std::vector<std::weak_ptr<CExoPackedFile>> m_openPackedFiles;

    // The queue head being read ahead (null when none is), and the file its
    // read holds: the packed file whose asynchronous handle it acquired, or
    // the file of a directory source. The packed file is shared so that the
    // read can be let go of whatever happens to its table.
    CRes* m_backgroundResource = nullptr;
    std::shared_ptr<CExoPackedFile> m_backgroundPackedFile;
    std::unique_ptr<CExoDiskFile> m_backgroundFile;
    std::function<void(std::uint32_t)> m_sleep;

    // The module prefetch, handed to the prefetch thread under the lock.
    HANDLE m_prefetchThread = nullptr;
    std::atomic<bool> m_stopPrefetchThread{false};
    std::atomic<std::uint8_t> m_prefetchState{kPrefetchIdle};
    std::atomic<std::uint8_t> m_prefetchResult{0};
    CExoText m_moduleName;
    bool m_prefetchLoad = false;
    bool m_prefetchSavedGame = false;
};

// The program's resource manager; null before the client makes it and after
// it is deleted.
CExoResourceManager* GetExoResourceManager();
void SetExoResourceManager(CExoResourceManager* manager);
