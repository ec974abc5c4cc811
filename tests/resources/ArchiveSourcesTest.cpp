// Every kind of packed source, added to the resource manager, serves the
// bytes of its entries to the resources pinned from it: key files with plain
// and compressed DAK files, ERF-style archives of each kind and the
// compressed ERF variant, and resource images.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestData.h"
#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "resources/CExoKeyTable.h"

namespace {

using DataTools::ArchiveEntry;
using DataTools::ErfKind;
using DataTools::Packing;

using ArchiveSourcesTest = ResourceManagerFixture;

// Sizes run from 120 to 70000 bytes; the largest is past 65535, so a size cut to 16 bits would
// show.
std::vector<ArchiveEntry> TextEntries()
{
    return {{"readme", kTypeTxt, EntryBytes(5000, 11)},
            {"credits", kTypeTxt, EntryBytes(120, 12)},
            {"notes", kTypeTxt, EntryBytes(70000, 13)}};
}

TEST_F(ArchiveSourcesTest, EveryKindServesItsEntries)
{
    // The files of a source, by name in the folder.
    using Files = std::vector<std::pair<std::string, std::string>>;
    // build returns the name and bytes of each file to write. name carries no extension, so
    // ARC:module stands for whichever kind of file the case wrote.
    struct Case {
        const char* what;
        int kind;
        const char* name;
        std::function<Files(const std::vector<ArchiveEntry>&)> build;
    };
    // Returns a builder, not the files. The inner lambda copies packing, because it runs after
    // keyFile has returned and a reference would dangle.
    const auto keyFile = [](Packing packing) {
        return [=](const std::vector<ArchiveEntry>& entries) {
            // The set is built under the name texts.dak for both packings; only the file written
            // to disk changes its extension.
            const DataTools::KeyFileSet set =
                DataTools::BuildKeyFileSet({{"texts.dak", entries}}, packing);
            return Files{{"chitin.key", set.key},
                         {packing == Packing::Lzma ? "texts.dzk" : "texts.dak", set.dataFiles[0]}};
        };
    };
    const auto archive = [](ErfKind kind, Packing packing) {
        return [=](const std::vector<ArchiveEntry>& entries) {
            // A compressed archive gets one extension whatever its kind; a plain one gets the
            // extension of its kind.
            const std::string extension = packing == Packing::Lzma
                                              ? DataTools::kPackedErfExtension
                                              : DataTools::ExtensionOf(kind);
            return Files{{"module." + extension,
                          DataTools::BuildErf({.kind = kind, .entries = entries, .packing = packing})}};
        };
    };
    const Case cases[] = {
        {"key file", kSourceKeyFile, "ARC:chitin", keyFile(Packing::Plain)},
        {"key file with a compressed DAK file", kSourceKeyFile, "ARC:chitin",
         keyFile(Packing::Lzma)},
        {"erf", kSourceArchive, "ARC:module", archive(ErfKind::Erf, Packing::Plain)},
        {"compressed erf", kSourceArchive, "ARC:module", archive(ErfKind::Erf, Packing::Lzma)},
        {"mod", kSourceArchive, "ARC:module", archive(ErfKind::Mod, Packing::Plain)},
        {"sav", kSourceArchive, "ARC:module", archive(ErfKind::Sav, Packing::Plain)},
        {"hak", kSourceArchive, "ARC:module", archive(ErfKind::Hak, Packing::Plain)},
        {"zbm", kSourceArchive, "ARC:module", archive(ErfKind::Zbm, Packing::Plain)},
        {"resource image", kSourceImage, "ARC:module",
         [](const std::vector<ArchiveEntry>& entries) {
             return Files{{"module.rim", DataTools::BuildRim(entries)}};
         }},
    };
    const std::vector<ArchiveEntry> entries = TextEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases reuse the base names chitin, texts and module, so files of the last case must not
        // be there to be found in place of this one's.
        std::filesystem::remove_all(m_folder);
        for (const auto& [fileName, bytes] : c.build(entries)) {
            Write(fileName, bytes);
        }
        ASSERT_TRUE(Manager().AddSource(c.name, c.kind, CExoResourceManager::kPriorityAfterImages));
        for (const ArchiveEntry& entry : entries) {
            // The holder goes at the end of each round, before the source it was filled from is
            // removed.
            const std::unique_ptr<TextHolder> holder = Hold(entry.name.c_str());
            EXPECT_EQ(PinnedText(*holder), entry.data) << entry.name;
        }
        // Each case serves the same three entry names, so a source left in place could answer for
        // the next one.
        EXPECT_TRUE(Manager().RemoveSource(c.name, c.kind));
    }
    // The loop does not empty the log, so a warning from any of the cases fails here.
    EXPECT_EQ(Warnings(), "");
}

} // namespace
