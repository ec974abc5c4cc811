// Reading ahead: resources asked for with Prefetch are read on the background
// reader one step a frame from every kind of source; a pin waits for a read in
// flight; a cancelled, deleted or moved resource is let go of only once the
// reader is done with its buffer; and a head that cannot be read leaves the
// queue with a warning instead of holding up the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveTestData.h"
#include "BackgroundReadingFixture.h"
#include "datatools/Archives.h"
#include "resources/CExoKeyTable.h"

namespace {

using DataTools::ArchiveEntry;
using DataTools::Packing;

using BackgroundReadingTest = BackgroundReadingFixture;

// How the entries lie in the source "ARC:src".
enum class Layout { Directory, KeyFile, PackedKeyFile, Erf, PackedErf, Image };

// The order of `files` matters, because the failure test cuts bytes off the last one. `kind` goes
// to both AddSource and RemoveSource, so a layout is removed under the same kind it was added
// with.
struct SourceFiles {
    int kind;
    std::vector<std::pair<std::string, std::string>> files;
};

// Turns the same entries into the files of one layout, with names relative to the test folder. The
// directory layout gives each file the extension .txt whatever type its entry states, so it suits
// text entries only.
SourceFiles FilesOf(Layout layout, const std::vector<ArchiveEntry>& entries)
{
    switch (layout) {
    case Layout::Directory: {
        SourceFiles source{kSourceDirectory, {}};
        for (const ArchiveEntry& entry : entries) {
            source.files.emplace_back("src/" + entry.name + ".txt", entry.data);
        }
        return source;
    }
    case Layout::KeyFile:
    case Layout::PackedKeyFile: {
        // Both key file layouts share this branch. The set is built under the name "texts.dak"
        // either way; only the name the file is written under changes, to "texts.dzk" for packed
        // data. The key file comes first and the data file last, where the cutting helper looks
        // for it.
        const Packing packing = layout == Layout::KeyFile ? Packing::Plain : Packing::Lzma;
        const DataTools::KeyFileSet set =
            DataTools::BuildKeyFileSet({{"texts.dak", entries}}, packing);
        return {kSourceKeyFile,
                {{"src.key", set.key},
                 {packing == Packing::Plain ? "texts.dak" : "texts.dzk", set.dataFiles[0]}}};
    }
    case Layout::Erf:
        return {kSourceArchive, {{"src.erf", DataTools::BuildErf({.entries = entries})}}};
    case Layout::PackedErf:
        return {kSourceArchive,
                {{"src.ezf", DataTools::BuildErf({.entries = entries, .packing = Packing::Lzma})}}};
    case Layout::Image:
        return {kSourceImage, {{"src.rim", DataTools::BuildRim(entries)}}};
    }
    // Each enumerator returns from the switch, so this is reached only with a value outside the
    // enumeration. It then yields kind 0 and no files.
    return {};
}

// The `true` queues the resource as the name is set, so callers need no Prefetch of their own. The
// order of calls is the order in the queue. The caller must keep the holder alive, since resetting
// it deletes the resource.
std::unique_ptr<TextHolder> HoldAndPrefetch(const char* name)
{
    auto holder = std::make_unique<TextHolder>();
    holder->SetResName(name, true);
    return holder;
}

TEST_F(BackgroundReadingTest, EverySourceKindIsReadAheadOneStepAFrame)
{
    struct Case {
        const char* what;
        Layout layout;
        // Reads take a step to start and one to finish; image bytes are
        // served at once and leave the queue at the next step.
        int steps;
    };
    // With two resources a file-backed source needs start, finish, start, finish: 4 steps. The
    // image needs 3: the first is served, the first leaves the queue, the second is served. The
    // step in which the second would leave is not counted, as both are loaded by then.
    const Case cases[] = {
        {"directory", Layout::Directory, 4},
        {"key file", Layout::KeyFile, 4},
        {"key file with a compressed DAK file", Layout::PackedKeyFile, 4},
        {"erf", Layout::Erf, 4},
        {"compressed erf", Layout::PackedErf, 4},
        {"resource image", Layout::Image, 3},
    };
    const std::vector<ArchiveEntry> entries = {{"first", kTypeTxt, EntryBytes(3000, 21)},
                                               {"second", kTypeTxt, EntryBytes(70000, 22)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager and one folder serve all the cases, so files of the previous layout are
        // cleared before the next one is written.
        std::filesystem::remove_all(m_folder);
        const SourceFiles source = FilesOf(c.layout, entries);
        for (const auto& [fileName, bytes] : source.files) {
            Write(fileName, bytes);
        }
        ASSERT_TRUE(
            Manager().AddSource("ARC:src", source.kind, CExoResourceManager::kPriorityAfterImages));
        {
            // The holders live in an inner scope so that both resources are gone before the source
            // is removed and the budget is compared.
            const auto first = HoldAndPrefetch("first");
            const auto second = HoldAndPrefetch("second");
            EXPECT_EQ(StepsUntilLoaded({first->GetRes(), second->GetRes()}), c.steps);
            EXPECT_EQ(first->GetRes()->Data(), entries[0].data);
            EXPECT_EQ(second->GetRes()->Data(), entries[1].data);
            // Pinning finds the bytes present.
            EXPECT_EQ(PinnedText(*second), entries[1].data);
            // Still one load after the pin: a second would mean that pinning had read the bytes
            // again.
            EXPECT_EQ(second->GetRes()->GetLoads(), 1);
        }
        EXPECT_TRUE(Manager().RemoveSource("ARC:src", source.kind));
        // The budget is checked in each round, so a buffer that leaks is reported under the layout
        // that leaked it.
        EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    }
    // StepsUntilLoaded waits on the reader directly, not through the manager's sleep call. An
    // empty list therefore shows that servicing the queue and pinning loaded data never made the
    // manager wait.
    EXPECT_TRUE(m_sleeps.empty());
    EXPECT_EQ(Warnings(), "");
}

TEST_F(BackgroundReadingTest, APinWaitsForTheReadInFlight)
{
    Write("dir/res.txt", "read ahead");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = HoldAndPrefetch("res");
    // The gate starts open, so it has to be closed before the queue is serviced; otherwise the
    // read could be over before the test looks at it.
    m_gate.Set(false);
    Manager().ServicePrefetchQueue();
    // The reader has not got past the gate: nothing to finish yet.
    Manager().ServicePrefetchQueue();
    EXPECT_EQ(holder->GetRes()->GetLoads(), 0);
    // Servicing the queue must not wait for an unfinished read. This also ensures that the waits
    // examined below all come from the pin.
    ASSERT_TRUE(m_sleeps.empty());

    // The pin does not hang on the closed gate: its first wait calls the fixture's sleep function,
    // which records the wait and opens the gate.
    EXPECT_EQ(PinnedText(*holder), "read ahead");
    ASSERT_FALSE(m_sleeps.empty());
    for (const std::uint32_t milliseconds : m_sleeps) {
        EXPECT_EQ(milliseconds, CExoResourceManager::kBackgroundReadPollMilliseconds);
    }
    // The pin took over the read in flight. Two loads would mean that it had started a read of its
    // own.
    EXPECT_EQ(holder->GetRes()->GetLoads(), 1);
    // The queue is empty now.
    Manager().ServicePrefetchQueue();
    EXPECT_EQ(holder->GetRes()->GetLoads(), 1);
}

TEST_F(BackgroundReadingTest, CancellingRequests)
{
    Write("dir/twice.txt", "twice");
    Write("dir/once.txt", "once");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto twice = Hold("twice");
    const auto once = Hold("once");
    TestRes* const requestedTwice = twice->GetRes();
    // Requests are counted, not merged: two calls here need two cancellations, so the single
    // cancel below reports 1 left.
    EXPECT_TRUE(requestedTwice->Prefetch());
    EXPECT_TRUE(requestedTwice->Prefetch());
    EXPECT_TRUE(once->GetRes()->Prefetch());
    EXPECT_EQ(requestedTwice->CancelPrefetch(), 1);
    // One request left keeps it queued.
    EXPECT_EQ(StepsUntilLoaded({requestedTwice, once->GetRes()}), 4);

    EXPECT_EQ(PinnedText(*twice), "twice");
    // The pin has been released, so the data may be freed. Looping until nothing is left to free
    // brings the resource back to the unloaded state that the next request needs.
    while (Manager().FreeReleasedResources()) {
    }
    ASSERT_EQ(requestedTwice->GetDataPointer(), nullptr);
    EXPECT_TRUE(requestedTwice->Prefetch());
    // The queue is not serviced between request and cancellation, so no read has started and there
    // is nothing to wait for.
    EXPECT_EQ(requestedTwice->CancelPrefetch(), 0);
    Manager().ServicePrefetchQueue();
    // The one load is that of the first round; a second would mean that the cancelled request was
    // still queued.
    EXPECT_EQ(requestedTwice->GetLoads(), 1);
}

TEST_F(BackgroundReadingTest, CancellingTheLastRequestWaitsForTheReaderBeforeFreeing)
{
    Write("dir/res.txt", EntryBytes(50000, 5));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = Hold("res");
    TestRes* const resource = holder->GetRes();
    ASSERT_TRUE(resource->Prefetch());
    // The gate is closed before the queue is serviced, so the cancellation below meets a read that
    // has started but cannot finish.
    m_gate.Set(false);
    Manager().ServicePrefetchQueue();
    bool bufferKeptWhileWaiting = true;
    // The hook runs inside each wait before the gate is opened, when the worker may still have to
    // write into the buffer. Combining with &= keeps a single bad wait visible after later good
    // ones.
    m_onWait = [&] { bufferKeptWhileWaiting &= resource->GetDataPointer() != nullptr; };

    EXPECT_EQ(resource->CancelPrefetch(), 0);
    EXPECT_FALSE(m_sleeps.empty());
    EXPECT_TRUE(bufferKeptWhileWaiting);
    // The reader must already be done when the cancellation returns, since the buffer is gone by
    // then and a late write would land in freed memory.
    EXPECT_TRUE(m_reader->IsDone());
    EXPECT_EQ(resource->GetDataPointer(), nullptr);
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    Manager().ServicePrefetchQueue();
    // A load here would mean that the resource had stayed in the queue after its last request was
    // cancelled.
    EXPECT_EQ(resource->GetLoads(), 0);
}

TEST_F(BackgroundReadingTest, TheBufferOfAReadInFlightIsNotGivenBack)
{
    const std::string bytes = EntryBytes(50000, 7);
    Write("dir/res.txt", bytes);
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto holder = HoldAndPrefetch("res");
    TestRes* const resource = holder->GetRes();
    m_gate.Set(false);
    Manager().ServicePrefetchQueue();
    const std::uint8_t* const buffer = resource->GetDataPointer();
    ASSERT_NE(buffer, nullptr);

    // FreeData leaves the buffer alone while the read is in flight, and does so without waiting.
    // The same pointer afterwards shows that it was neither freed nor replaced.
    Manager().FreeData(resource);
    EXPECT_EQ(resource->GetDataPointer(), buffer);
    // The number of steps is not the point here, only that the read still completes within the
    // limit of the helper.
    ASSERT_NE(StepsUntilLoaded({resource}), -1);
    EXPECT_EQ(resource->Data(), bytes);
}

TEST_F(BackgroundReadingTest, DeletingOrMovingAResourceWaitsForItsRead)
{
    struct Case {
        const char* what;
        // The holder is passed by reference to its unique_ptr so that a case can destroy the
        // resource itself, not just act on the manager.
        std::function<void(CExoResourceManager&, std::unique_ptr<TextHolder>&)> act;
        // What the resource holds once the queue has run; "<deleted>" when
        // the resource went, "<none>" when it no longer has a source.
        std::string afterwards;
    };
    const Case cases[] = {
        {"resource deleted",
         [](CExoResourceManager&, std::unique_ptr<TextHolder>& holder) { holder.reset(); },
         "<deleted>"},
        {"source rebuilt",
         [](CExoResourceManager& manager, std::unique_ptr<TextHolder>&) {
             manager.AddDirectorySource("ARC:base");
         },
         "base"},
        {"source rebuilt by its other name",
         [](CExoResourceManager& manager, std::unique_ptr<TextHolder>&) {
             // The name differs from the added one only in case, yet it must reach the same source
             // and so wait for the read from it.
             manager.RebuildDirectorySource("arc:BASE");
         },
         "base"},
        {"source removed",
         [](CExoResourceManager& manager, std::unique_ptr<TextHolder>&) {
             manager.DeleteDirectorySource("ARC:base");
         },
         "<none>"},
        // Any new source may change what serves the key, so the read starts
        // again; the resource stays with the source it is attached to.
        {"another source added",
         [](CExoResourceManager& manager, std::unique_ptr<TextHolder>&) {
             manager.AddDirectorySource("ARC:mods");
         },
         "base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        // Both folders hold "res" with different text, so the text that is loaded later tells
        // which source served it. Only the base folder is a source at first; the last case adds
        // the other.
        Write("base/res.txt", "base");
        Write("mods/res.txt", "mods");
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:base"));
        auto holder = Hold("res");
        TestRes* const resource = holder->GetRes();
        ASSERT_TRUE(resource->Prefetch());
        m_gate.Set(false);
        Manager().ServicePrefetchQueue();
        // The list spans all cases. Without clearing it, a wait from an earlier case could satisfy
        // the check that this action waited.
        m_sleeps.clear();
        bool bufferKeptWhileWaiting = true;
        m_onWait = [&] { bufferKeptWhileWaiting &= resource->GetDataPointer() != nullptr; };

        c.act(Manager(), holder);
        // The hook refers to locals of this round and to a resource that may now be deleted, so it
        // must be gone before anything else can wait.
        m_onWait = nullptr;
        EXPECT_FALSE(m_sleeps.empty());
        EXPECT_TRUE(bufferKeptWhileWaiting);
        if (c.afterwards == "<deleted>") {
            EXPECT_EQ(TestRes::s_live, 0);
            // The queue is serviced once more after the deletion; an entry left behind would make
            // the manager touch a deleted resource.
            Manager().ServicePrefetchQueue();
        } else if (c.afterwards == "<none>") {
            Manager().ServicePrefetchQueue();
            EXPECT_EQ(resource->GetLoads(), 0);
            EXPECT_EQ(PinnedText(*holder), "<null>");
        } else {
            // Two steps show that the read was started afresh. Had the old one been kept, it would
            // be finished by now and a single step would do.
            EXPECT_EQ(StepsUntilLoaded({resource}), 2);
            EXPECT_EQ(resource->Data(), c.afterwards);
        }
        // The resource goes before its sources do. The calls below run in every case, including
        // those where a source was already removed or never added, so their results are not
        // checked.
        holder.reset();
        Manager().DeleteDirectorySource("ARC:base");
        Manager().DeleteDirectorySource("ARC:mods");
        EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    }
}

TEST_F(BackgroundReadingTest, AReadThatFailsLeavesTheQueue)
{
    // "first" is named for its place in the queue but lies last in the data. Cutting 100 bytes off
    // the end of the file thus damages its 9000 bytes and leaves "second" whole.
    const std::vector<ArchiveEntry> entries = {{"second", kTypeTxt, EntryBytes(2000, 31)},
                                               {"first", kTypeTxt, EntryBytes(9000, 32)}};
    struct Case {
        const char* what;
        Layout layout;
        // Spoils the source's files after the source was added.
        std::function<void(const std::filesystem::path&, const SourceFiles&)> spoil;
        std::string warning;
    };
    // The count is captured by value because the returned function outlives this call. The last
    // file is the data file of a key file layout, so the key file stays intact, or the only file
    // of an archive.
    const auto cutBy = [](std::size_t bytes) {
        return [=](const std::filesystem::path& folder, const SourceFiles& source) {
            const auto path = folder / source.files.back().first;
            std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
        };
    };
    const Case cases[] = {
        {"file gone before its read",
         Layout::Directory,
         [](const std::filesystem::path& folder, const SourceFiles&) {
             std::filesystem::remove(folder / "src" / "first.txt");
         },
         "Reading ahead of resource \"first\" of type 10 could not be started"},
        // The compressed entry is read when its read is handed over.
        {"compressed entry cut short", Layout::PackedErf, cutBy(100),
         "Reading ahead of resource \"first\" of type 10 could not be started"},
        {"data file cut short", Layout::KeyFile, cutBy(100),
         "Reading ahead of resource \"first\" of type 10 fell short"},
        {"data refused", Layout::Directory,
         [](const std::filesystem::path& folder, const SourceFiles&) {
             std::ofstream(folder / "src" / "first.txt", std::ios::trunc) << kRejectedData;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        // Two cases expect the very same warning text, so a log left from the earlier one would
        // let the later one pass without a warning.
        Zel::remove(kWarningsLogFileName);
        const SourceFiles source = FilesOf(c.layout, entries);
        for (const auto& [fileName, bytes] : source.files) {
            Write(fileName, bytes);
        }
        ASSERT_TRUE(
            Manager().AddSource("ARC:src", source.kind, CExoResourceManager::kPriorityAfterImages));
        // The damage is done only after the source was added from intact files, so the failure
        // shows up in the read and not in the adding.
        c.spoil(m_folder, source);
        {
            const auto first = HoldAndPrefetch("first");
            const auto second = HoldAndPrefetch("second");
            // What is printed to standard output while the queue runs is swallowed and dropped;
            // the warnings are checked through the log.
            testing::internal::CaptureStdout();
            // Only "second" is waited for, as "first" never loads. A failed head that stayed in
            // the queue would block it, and the result would be -1.
            EXPECT_NE(StepsUntilLoaded({second->GetRes()}), -1);
            testing::internal::GetCapturedStdout();
            // The failed read must also have given its buffer back, not just left the queue.
            EXPECT_EQ(first->GetRes()->GetDataPointer(), nullptr);
            EXPECT_EQ(second->GetRes()->Data(), entries[0].data);
            if (c.warning.empty()) {
                EXPECT_EQ(Warnings(), "");
            } else {
                EXPECT_NE(Warnings().find(c.warning), std::string::npos) << Warnings();
            }
        }
        EXPECT_TRUE(Manager().RemoveSource("ARC:src", source.kind));
        EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    }
}

} // namespace
