// Reading ahead: the prefetch queue served one step a client frame on the
// base library's background reader, and the prefetch thread that adds the
// sources of the next module.
#include <utility>

#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoDiskFile.h"
#include "platform/win32/Threads.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoPackedFile.h"
#include "resources/CExoResourceManager.h"
#include "resources/CExoResourceManager_Internal.h"
#include "resources/CRes.h"

using namespace ResourceManagerInternal;

namespace {

// The prefetch thread's exit code when the manager stops it.
constexpr DWORD kPrefetchThreadExitCode = 1;

// The resource types a module prefetch looks for.
constexpr std::uint16_t kTypeModuleArchive = 2011;
constexpr std::uint16_t kTypeResourceImage = 3002;
constexpr std::uint16_t kTypeSavedResourceImage = 3009;

// The aliases a module's sources lie under.
constexpr const char* kImagesAlias = "RIMS:";
constexpr const char* kModulesAlias = "MODULES:";
constexpr const char* kCurrentGameAlias = "CURRENTGAME:";

// The suffixes of a module's area images under "RIMS:" and of the image that
// holds a module's content in place of its archive.
constexpr const char* kAreaImageSuffix = "_a";
constexpr const char* kAreaExtraImageSuffix = "_adx";
constexpr const char* kModuleImageSuffix = "_s";

// A module name becomes part of file paths, so it is held to the characters
// of resource names.
constexpr int kMaxModuleNameLength = 16;

// Every character is checked against fixed ASCII ranges, so the answer does not depend on the
// locale. Colons, dots, slashes and backslashes are refused, which keeps the name a single path
// component behind an alias: "abc_01" passes with its 6 characters, while "a.b" fails at index 1.
bool IsValidModuleName(const CExoText& name)
{
    const int length = name.Length();
    if (length < 1 || length > kMaxModuleNameLength) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        const char c = name.GetChar(i);
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

} // namespace

// The waits call the function without testing it first, and calling an empty std::function throws,
// so the one given here must be callable.
void CExoResourceManager::SetSleepCall(std::function<void(std::uint32_t)> sleep)
{
    ScopedLock lock(m_lock);
    m_sleep = std::move(sleep);
}

// ---------------------------------------------------------------------------
// The prefetch queue

void CExoResourceManager::ServicePrefetchQueue()
{
    ScopedLock lock(m_lock);
    if (m_prefetchQueue.GetCount() == 0) {
        return;
    }
    // The head is remembered across frames, because a read started in one step is completed in a
    // later one and must find the same resource.
    if (m_backgroundResource == nullptr) {
        m_backgroundResource = m_prefetchQueue.GetAtPos(m_prefetchQueue.GetHeadPos());
    }
    CRes& resource = *m_backgroundResource;
    // A detached resource has no source to read from and a loaded one needs no read. Taking it off
    // the queue uses up this step; the next resource gets its turn with the next call.
    if (resource.m_id == kInvalidResId || resource.HasFlag(CRes::kFlagLoaded)) {
        Dequeue(resource);
        return;
    }
    if (resource.HasFlag(CRes::kFlagReadInFlight)) {
        // An unfinished read is left for a later frame, so the client frame does not sleep here.
        if (IsBackgroundReaderDone()) {
            FinishBackgroundRead();
        }
        return;
    }
    switch (StartBackgroundRead(resource)) {
    case BackgroundStart::Started:
        // From here until the flag is cleared the buffer belongs to the reader.
        // FinishBackgroundRead and AbandonBackgroundRead act only while the flag is set.
        resource.SetFlag(CRes::kFlagReadInFlight, true);
        break;
    case BackgroundStart::Served:
        // Loaded now; it leaves the queue at the next step.
        break;
    case BackgroundStart::Failed:
        // Left at the head it would be tried every frame and hold up every
        // resource behind it.
        ReportReadAheadFailure(resource, "could not be started");
        Dequeue(resource);
        break;
    }
}

bool CExoResourceManager::FinishBackgroundRead()
{
    ScopedLock lock(m_lock);
    CRes* const resource = m_backgroundResource;
    if (resource == nullptr || !resource->HasFlag(CRes::kFlagReadInFlight)) {
        return false;
    }
    WaitForBackgroundReader();
    CExoAsyncFileReader* const reader = GetExoAsyncFileReader();
    // Without its reader the read cannot be vouched for.
    const bool complete =
        reader != nullptr && resource->m_dataSize > 0 &&
        reader->GetBytesRead() == static_cast<std::size_t>(resource->m_dataSize);
    ReleaseBackgroundFile();
    // The flag has to be cleared before Dequeue, which abandons a read still in flight and would
    // drop the bytes that have just arrived.
    resource->SetFlag(CRes::kFlagReadInFlight, false);
    Dequeue(*resource);
    if (!complete) {
        ReportReadAheadFailure(*resource, "fell short");
    } else {
        resource->m_requestCount = 0;
    }
    return FinishRead(*resource, complete);
}

// Only Started leaves a read for a later step to complete. Served means that the data was loaded
// within this call, and Failed that nothing is in flight.
CExoResourceManager::BackgroundStart CExoResourceManager::StartBackgroundRead(CRes& resource)
{
    CExoKeyTable* const table = FindTableOf(&resource);
    if (table == nullptr) {
        return BackgroundStart::Failed;
    }
    const int kind = SourceKindOfId(resource.m_id);
    // Image bytes are served in place, and without a background reader a
    // read is done at once.
    if (kind == kSourceImage || GetExoAsyncFileReader() == nullptr) {
        return ReadData(resource, *table) ? BackgroundStart::Served : BackgroundStart::Failed;
    }
    switch (kind) {
    case kSourceDirectory:
        return StartDirectoryRead(resource, *table);
    case kSourceKeyFile:
        // A key file source spans several packed files, so the data file index within the id picks
        // the one to read. An archive is a single packed file, at index 0.
        return StartPackedRead(resource, table->SharePackedFile(static_cast<int>(
                                             GetResIdDataFileIndex(resource.m_id))));
    default:
        return StartPackedRead(resource, table->SharePackedFile(0));
    }
}

CExoResourceManager::BackgroundStart CExoResourceManager::StartDirectoryRead(
    CRes& resource, const CExoKeyTable& table)
{
    // The file stays in a local until size and buffer are settled, so a failing return closes it
    // and leaves the background members untouched.
    auto file = std::make_unique<CExoDiskFile>(DirectoryResourcePath(table, *resource.m_keyEntry),
                                               resource.m_keyEntry->type, "rb");
    const std::int64_t size = file->GetSize();
    if (size <= 0 || size > kMaxDataSize ||
        !AllocateData(resource, static_cast<std::int32_t>(size))) {
        return BackgroundStart::Failed;
    }
    // The member must own the file before the read starts, as the file has to stay open after this
    // method returns; ReleaseBackgroundFile closes it.
    m_backgroundFile = std::move(file);
    m_backgroundFile->ReadAsync(resource.m_data, 1, static_cast<std::size_t>(size));
    return BackgroundStart::Started;
}

CExoResourceManager::BackgroundStart CExoResourceManager::StartPackedRead(
    CRes& resource, std::shared_ptr<CExoPackedFile> packedFile)
{
    if (!packedFile) {
        return BackgroundStart::Failed;
    }
    // This acquire is balanced by exactly one release: below when the read cannot start, otherwise
    // in ReleaseBackgroundFile.
    packedFile->AcquireAsyncFile();
    const std::uint32_t size = packedFile->GetEntrySize(resource.m_id);
    // The tests run in this order so that nothing is allocated without a handle or for an empty
    // entry. The entry size is unsigned: 2147483648 would turn negative in the signed 32-bit size,
    // so the limit is checked before the cast.
    const bool allocated = packedFile->GetAsyncFileHandle() != nullptr && size > 0 &&
                           size <= kMaxDataSize &&
                           AllocateData(resource, static_cast<std::int32_t>(size));
    if (!allocated || !packedFile->ReadEntryAsync(resource.m_id, resource.m_data, size)) {
        packedFile->ReleaseAsyncFile();
        // The buffer is dropped only if this call allocated it, which also gives its size back to
        // the budget.
        if (allocated) {
            DropData(resource);
        }
        return BackgroundStart::Failed;
    }
    m_backgroundPackedFile = std::move(packedFile);
    return BackgroundStart::Started;
}

bool CExoResourceManager::IsBackgroundReaderDone() const
{
    const CExoAsyncFileReader* const reader = GetExoAsyncFileReader();
    // A missing reader counts as done; otherwise WaitForBackgroundReader would loop forever.
    return reader == nullptr || reader->IsDone();
}

void CExoResourceManager::WaitForBackgroundReader() const
{
    while (!IsBackgroundReaderDone()) {
        m_sleep(kBackgroundReadPollMilliseconds);
    }
}

// At most one of the two holders is set by a started read, and calling this with neither set does
// nothing. The asynchronous handle is released before the shared reference, which may be the last
// one on the packed file.
void CExoResourceManager::ReleaseBackgroundFile()
{
    if (m_backgroundPackedFile) {
        m_backgroundPackedFile->ReleaseAsyncFile();
        m_backgroundPackedFile.reset();
    }
    m_backgroundFile.reset();
}

void CExoResourceManager::AbandonBackgroundRead()
{
    CRes* const resource = m_backgroundResource;
    if (resource == nullptr || !resource->HasFlag(CRes::kFlagReadInFlight)) {
        return;
    }
    // The wait must come first: the reader may still be writing into the buffer and using the
    // file, and both are let go of next.
    WaitForBackgroundReader();
    ReleaseBackgroundFile();
    resource->SetFlag(CRes::kFlagReadInFlight, false);
    DropData(*resource);
}

void CExoResourceManager::ReportReadAheadFailure(const CRes& resource, const char* what) const
{
    CExoText warning;
    if (resource.m_keyEntry != nullptr) {
        warning.Format("Reading ahead of resource \"%s\" of type %u %s",
                       resource.m_keyEntry->name.GetText().GetChars(),
                       static_cast<unsigned>(resource.m_keyEntry->type), what);
    } else {
        warning.Format("Reading ahead of a resource without a source %s", what);
    }
    ReportManagerWarning(__FILE_NAME__, __LINE__, warning);
}

// ---------------------------------------------------------------------------
// Module prefetch

void CExoResourceManager::StartPrefetchThread()
{
    // Made suspended: the thread's first pass runs on the first request.
    m_prefetchThread = CreateThread(nullptr, 0, &CExoResourceManager::PrefetchThreadProc, this,
                                    CREATE_SUSPENDED, nullptr);
}

// Call this without holding the manager's lock: the thread takes that lock in each pass, so
// waiting for its exit while holding it could block forever. A prefetch already running is
// completed first.
void CExoResourceManager::StopPrefetchThread()
{
    if (m_prefetchThread == nullptr) {
        return;
    }
    // Set before the resume, so that the woken thread sees it in its loop condition and leaves
    // instead of suspending itself again.
    m_stopPrefetchThread = true;
    // Resumes are counted by the thread layer, so this one reaches the thread
    // even when it comes before the thread has suspended itself.
    ResumeThread(m_prefetchThread);
    WaitForSingleObject(m_prefetchThread, INFINITE);
    CloseHandle(m_prefetchThread);
    // With the handle null a second stop does nothing, and a later request would run its prefetch
    // on the calling thread.
    m_prefetchThread = nullptr;
}

DWORD CExoResourceManager::PrefetchThreadProc(LPVOID parameter)
{
    auto* const manager = static_cast<CExoResourceManager*>(parameter);
    while (!manager->m_stopPrefetchThread) {
        manager->m_lock.Lock();
        // A resume without a new request, such as the one that stops the thread, finds no pending
        // state and does no work.
        if (manager->m_prefetchState == kPrefetchPending) {
            manager->PrefetchModule();
        }
        // The lock is given up before the thread suspends itself; a suspended owner would block
        // every other user of the manager.
        manager->m_lock.Unlock();
        SuspendThread(manager->m_prefetchThread);
    }
    return kPrefetchThreadExitCode;
}

void CExoResourceManager::RequestModulePrefetch(const CExoText& module, bool load, bool savedGame)
{
    // This wait takes no lock, because the thread needs the lock to carry out the pending prefetch
    // and change the state.
    while (m_prefetchState == kPrefetchPending) {
        m_sleep(kModulePrefetchPollMilliseconds);
    }
    {
        ScopedLock lock(m_lock);
        m_moduleName = module;
        m_prefetchLoad = load;
        m_prefetchSavedGame = savedGame;
        // Cleared so that a prefetch that fails early, for instance on a refused name, does not
        // show the bits of the previous one.
        m_prefetchResult = 0;
        m_prefetchState = kPrefetchPending;
        if (m_prefetchThread == nullptr) {
            PrefetchModule();
            return;
        }
    }
    ResumeThread(m_prefetchThread);
}

bool CExoResourceManager::HasModuleResource(const CExoText& name, std::uint16_t type) const
{
    // The look-up covers all enabled sources, so a match need not come from the directory source
    // that PrefetchModule has just added.
    return LookUpKey(CResName(name), type, nullptr, nullptr);
}

// Runs with the lock held by its caller, on the prefetch thread or on the requesting one. Every
// path must end by setting a state other than pending, or the next request would wait forever.
void CExoResourceManager::PrefetchModule()
{
    const CExoText& name = m_moduleName;
    if (!IsValidModuleName(name)) {
        CExoText warning;
        warning.Format("Module name \"%s\" refused for prefetching", name.GetChars());
        ReportManagerWarning(__FILE_NAME__, __LINE__, warning);
        m_prefetchState = kPrefetchFailed;
        return;
    }
    std::uint8_t result = 0;
    const auto finish = [&](bool done, bool fromImage) {
        // The result is stored before the state, since the loader reads both without the lock and
        // takes the bits as soon as the state is no longer pending.
        m_prefetchResult = result;
        m_prefetchState = !done       ? kPrefetchFailed
                          : fromImage ? kPrefetchDoneFromImage
                                      : kPrefetchDone;
    };
    const CExoText images = kImagesAlias;
    if (!m_prefetchLoad) {
        // An image-only prefetch reports through the state alone; the result bits stay 0 even when
        // the image was added.
        finish(AddImageSource(images + name), false);
        return;
    }

    // The area images are found through the permanent "RIMS:" directory
    // source; one that is found but cannot be added sends the module to its
    // copy in the game in progress.
    bool areaImagesAdded = true;
    const struct {
        const char* suffix;
        std::uint8_t bit;
    } areaImages[] = {{kAreaImageSuffix, kPrefetchedAreaImage},
                      {kAreaExtraImageSuffix, kPrefetchedAreaExtraImage}};
    for (const auto& image : areaImages) {
        // An area image that does not exist is no failure. For "abc01" with both images added the
        // result is 0x10 | 0x20 = 0x30; if "RIMS:abc01_a" exists but cannot be added, "_adx" is
        // not tried.
        if (areaImagesAdded && HasModuleResource(name + image.suffix, kTypeResourceImage)) {
            areaImagesAdded = AddImageSource(images + name + image.suffix);
            result |= areaImagesAdded ? image.bit : 0;
        }
    }

    // Stays true when neither an archive nor a "_s" image is found, so only a source that was
    // found and then refused counts as a failure.
    bool added = true;
    bool fromImage = false;
    if (areaImagesAdded) {
        const CExoText modules = kModulesAlias;
        // The directory source is there just to make the module's files visible to
        // HasModuleResource. Names are compared exactly, so deleting "MODULES:" below leaves
        // "MODULES:abc01" in place.
        AddDirectorySource(modules);
        if (HasModuleResource(name, kTypeModuleArchive)) {
            // Priority 2 places the archive behind the resource images in look-up order, so an
            // area image added above wins over it for the same key.
            added = AddArchiveSource(modules + name, kPriorityAfterImages);
            result |= added ? kPrefetchedModuleArchive : 0;
        } else if (HasModuleResource(name + kModuleImageSuffix, kTypeResourceImage)) {
            added = AddImageSource(modules + name + kModuleImageSuffix);
            result |= added ? kPrefetchedModuleImage : 0;
            fromImage = added;
        }
        DeleteDirectorySource(modules);

        // A module without its own copy in the game in progress ends here, with or without a
        // "CURRENTGAME:" image. A saved module, or one whose source could not be added, goes on to
        // the archive below.
        if (added && !m_prefetchSavedGame) {
            const CExoText currentGame = kCurrentGameAlias;
            AddDirectorySource(currentGame);
            if (HasModuleResource(name, kTypeSavedResourceImage) ||
                HasModuleResource(name, kTypeResourceImage)) {
                added = AddImageSource(currentGame + name);
                result |= added ? kPrefetchedGameImage : 0;
            }
            DeleteDirectorySource(currentGame);
            finish(added, fromImage);
            return;
        }
    }

    // The module's copy inside the game in progress.
    const bool gameArchiveAdded =
        AddArchiveSource(CExoText(kCurrentGameAlias) + name, kPriorityAfterImages);
    result |= gameArchiveAdded ? kPrefetchedGameArchive : 0;
    // Sources added earlier stay and keep their bits. A saved module with its "_s" image and its
    // game archive gives 0x08 | 0x04 = 0x0C and counts as done from the image; if the archive
    // cannot be added the state is failed, though bit 0x08 remains.
    finish(gameArchiveAdded, fromImage);
}
