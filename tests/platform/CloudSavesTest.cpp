/*
 * Runs the cloud save path on real files: one folder plays the container, a CloudDocumentClient
 * looks into it, and a CloudManager compares the dates of its cloud.zip and the local archive and
 * unpacks the newer one below the unzip root. Building the manager already makes a first look, so
 * files which that look should see must be in place before. Later looks come from UpdateFileList,
 * from CloudFilesChanged or through the C entry points. TakeChanged reports an unpacking and
 * clears the report. The last test needs no files and only checks how the unzip folder's path is
 * formed.
 */
#include "platform/CloudSaves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "SdlLogCapture.h"
#include "datatools/ZipBuilder.h"
#include "platform/AppIdentity.h"
#include "platform/CloudDocumentClient.h"
#include "platform/CloudManager.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Zel::CloudDocumentClient;
using Zel::CloudFileItem;
using Zel::CloudManager;
using Zel::Test::ReadFile;
using Zel::Test::WriteFile;

// Dates are set on the files, so no test depends on how fast it runs.
const fs::file_time_type kLocalArchiveDate = fs::file_time_type::clock::now() - 48h;

// Gives each test an empty tree with two sides: container/ holds the cloud copy, app/ the local
// archive and the unpacked save.
class CloudSavesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The variable must be set before the tests run, since getenv gives null for a missing one
        // and no path can be built from null.
        m_root = fs::path(std::getenv("XDG_DATA_HOME")) / "cloud-test";
        // Clears what a run that ended before TearDown left behind. A missing folder is no error
        // here.
        fs::remove_all(m_root);
        m_container = m_root / "container";
        m_localArchive = m_root / "app" / "cloud.zip";
        m_unzipRoot = m_root / "app" / "saves" / "-00002 - cloud";
        // Only the container is made. app/ stays missing, so a test starts without a local archive
        // unless it puts one there.
        fs::create_directories(m_container);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Puts an archive of files into the container, dated date.
    void PutCloudArchive(const std::vector<DataTools::ZipEntry>& files, fs::file_time_type date)
    {
        // A failed assertion leaves only this helper: the date below is then not set, but the
        // calling test goes on.
        ASSERT_TRUE(DataTools::BuildZip((m_container / "cloud.zip").string(), files));
        // The date must be set after the archive is written, because writing sets it to the
        // present.
        fs::last_write_time(m_container / "cloud.zip", date);
    }

    // The text is no valid zip, which is enough where only the file's date counts. It also lets a
    // test see whether the local archive was replaced.
    void PutLocalArchive(fs::file_time_type date)
    {
        WriteFile(m_localArchive, "the archive applied last");
        fs::last_write_time(m_localArchive, date);
    }

    // Reads the date back from the disk, so the item matches what a look at the container would
    // find.
    CloudFileItem ContainerItem() const
    {
        return {"cloud.zip", fs::last_write_time(m_container / "cloud.zip")};
    }

    fs::path m_root;
    fs::path m_container;
    fs::path m_localArchive;
    fs::path m_unzipRoot;
};

TEST_F(CloudSavesTest, ANewerArchiveIsUnpackedOnceAndReportedOnce)
{
    PutLocalArchive(kLocalArchiveDate);
    PutCloudArchive({{"savegame.sav", "cloud save"}, {"sub/screen.tga", "image"}},
                    kLocalArchiveDate + 1h);
    // The client must outlive the manager that is given it, so it is declared first and destroyed
    // last.
    CloudDocumentClient client(m_container);
    // The capture has to start before the manager is built, since the messages checked below are
    // written during its construction.
    const Zel::Test::SdlLogCapture log;
    CloudManager manager(client, m_localArchive, m_unzipRoot, false);

    EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "cloud save");
    EXPECT_EQ(ReadFile(m_unzipRoot / "sub" / "screen.tga"), "image");
    // The marker text is gone: the local archive now holds the container's bytes.
    EXPECT_EQ(ReadFile(m_localArchive), ReadFile(m_container / "cloud.zip"));
    EXPECT_TRUE(log.Contains("iCloud filename found 'cloud.zip'"));
    EXPECT_TRUE(log.Contains("Unzipping cloud.zip since it's newer"));
    EXPECT_TRUE(manager.TakeChanged());
    EXPECT_FALSE(manager.TakeChanged());

    // The same archive told of again, and a look at an unchanged container,
    // leave the cloud save alone.
    WriteFile(m_unzipRoot / "savegame.sav", "played on since");
    manager.CloudFilesChanged({ContainerItem()});
    client.UpdateFileList();
    // Another unpacking would have put "cloud save" back over this text.
    EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "played on since");
    EXPECT_FALSE(manager.TakeChanged());

    // A later archive is unpacked when the container is looked at again.
    PutCloudArchive({{"savegame.sav", "newer cloud save"}}, kLocalArchiveDate + 2h);
    // The new archive is dated about 46 hours ago. It counts as newer only because the archive
    // applied before is remembered by its container date (47 hours ago) and not by the moment it
    // was unpacked.
    client.UpdateFileList();
    EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "newer cloud save");
    EXPECT_TRUE(manager.TakeChanged());
}

TEST_F(CloudSavesTest, OnlyAnArchiveNewerThanTheLocalOneIsUnpacked)
{
    struct Case {
        const char* label;
        bool localArchive;
        fs::file_time_type cloudDate;
        bool unpacked;
    };
    // The comparison is strict, so an equal date unpacks nothing. Without a local archive there is
    // nothing to compare with, and even the older date of the first case is accepted.
    const Case cases[] = {
        {"older than the local archive", true, kLocalArchiveDate - 1h, false},
        {"as old as the local archive", true, kLocalArchiveDate, false},
        {"no local archive", false, kLocalArchiveDate - 1h, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the save and the local archive of the case before; a leftover savegame.sav would
        // satisfy the existence check by itself.
        fs::remove_all(m_root / "app");
        if (c.localArchive)
            PutLocalArchive(kLocalArchiveDate);
        PutCloudArchive({{"savegame.sav", "cloud save"}}, c.cloudDate);
        CloudDocumentClient client(m_container);
        CloudManager manager(client, m_localArchive, m_unzipRoot, false);
        EXPECT_EQ(fs::exists(m_unzipRoot / "savegame.sav"), c.unpacked);
        EXPECT_EQ(manager.TakeChanged(), c.unpacked);
    }
}

TEST_F(CloudSavesTest, TheDeleteFlagDecidesWhetherEarlierFilesStay)
{
    for (const bool deleteRoot : {false, true}) {
        SCOPED_TRACE(deleteRoot);
        fs::remove_all(m_root / "app");
        // stale.sav is not in the archive and shows whether the folder was emptied; savegame.sav
        // is in it and must be overwritten with either flag.
        WriteFile(m_unzipRoot / "stale.sav", "from an earlier archive");
        WriteFile(m_unzipRoot / "savegame.sav", "earlier");
        PutCloudArchive({{"savegame.sav", "cloud save"}}, kLocalArchiveDate);
        CloudDocumentClient client(m_container);
        CloudManager manager(client, m_localArchive, m_unzipRoot, deleteRoot);
        EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "cloud save");
        EXPECT_EQ(fs::exists(m_unzipRoot / "stale.sav"), !deleteRoot);
    }
}

TEST_F(CloudSavesTest, ARefusedArchiveLeavesTheCloudSaveAsItWas)
{
    WriteFile(m_unzipRoot / "savegame.sav", "kept");
    // The good entry comes first, so unpacking straight into the save folder would already have
    // replaced savegame.sav by the time the bad name is met.
    PutCloudArchive({{"savegame.sav", "replaced"}, {"../../escape.txt", "x"}}, kLocalArchiveDate);
    CloudDocumentClient client(m_container);
    // The delete flag is on, the harder case: the old folder may only be cleared once the whole
    // archive has been accepted.
    CloudManager manager(client, m_localArchive, m_unzipRoot, true);

    EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "kept");
    // Two levels up from the unzip root is app/. From a working folder directly inside app/ the
    // same name would lead to m_root, hence the second check.
    EXPECT_FALSE(fs::exists(m_root / "app" / "escape.txt"));
    EXPECT_FALSE(fs::exists(m_root / "escape.txt"));
    EXPECT_FALSE(manager.TakeChanged());
    // Nothing of the attempt is left beside the local archive.
    for (const auto& entry : fs::directory_iterator(m_root / "app"))
        EXPECT_TRUE(entry.path().filename() == "saves" || entry.path().filename() == "cloud.zip")
            << entry.path();
}

TEST_F(CloudSavesTest, AnUploadThatCannotBePackedIsReportedAndStoresNothing)
{
    CloudDocumentClient client(m_container);
    CloudManager manager(client, m_localArchive, m_unzipRoot, false);
    const Zel::Test::SdlLogCapture log;
    EXPECT_FALSE(manager.Upload(m_root / "no such save"));
    EXPECT_TRUE(log.Contains("IosCloudUpload: cannot pack"));
    EXPECT_FALSE(fs::exists(m_container / "cloud.zip"));
}

TEST_F(CloudSavesTest, DocumentNamesStayInsideTheContainer)
{
    CloudDocumentClient client(m_container);
    // Gives "../outside" a real target, so a name that got through could read, change or delete
    // something.
    WriteFile(m_root / "outside", "outside");
    std::vector<std::uint8_t> data;
    // A document name has to be one plain file name. Even "sub/doc", which would stay below the
    // container, is refused by all three calls.
    for (const char* name : {"", ".", "..", "../outside", "sub/doc"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(client.SaveAndCloseDocument(name, {1, 2, 3}));
        EXPECT_FALSE(client.RetrieveDocument(name, data));
        EXPECT_FALSE(client.DeleteDocument(name));
    }
    EXPECT_EQ(ReadFile(m_root / "outside"), "outside");
}

// The entry points share one manager for the whole process. The checks before start-up therefore
// hold only if nothing in the same process has called StartCloudSaves earlier.
TEST_F(CloudSavesTest, TheEntryPointsUploadRestoreAndDelete)
{
    const fs::path save = m_root / "app" / "saves" / "000001 - quick save";
    WriteFile(save / "savegame.sav", "my game");
    Zel::CloudSaveSettings settings;
    settings.container = m_container;
    settings.localArchive = m_localArchive;
    settings.unzipRoot = m_unzipRoot;

    EXPECT_EQ(IosCloudIsAvailable(), 0) << "before start-up";
    // Without a manager the upload does nothing, and the save folder it names is a valid one, so
    // only the missing start-up can be the cause.
    IosCloudUpload(save.c_str());
    EXPECT_FALSE(fs::exists(m_container / "cloud.zip"));

    Zel::StartCloudSaves(settings);
    EXPECT_EQ(IosCloudIsAvailable(), 1);
    IosCloudUpload(save.c_str());
    ASSERT_TRUE(fs::exists(m_container / "cloud.zip"));

    // The container's copy is made the newer one, as another device would.
    fs::last_write_time(m_container / "cloud.zip", fs::file_time_type::clock::now() + 1h);
    // The new date must have been noticed by the time this call returns, as no refresh is asked
    // for here. The second call gives 0 because the first took the report.
    EXPECT_EQ(IosCloudTakeChanged(), 1);
    EXPECT_EQ(IosCloudTakeChanged(), 0);
    EXPECT_EQ(ReadFile(m_unzipRoot / "savegame.sav"), "my game");

    IosCloudDelete();
    EXPECT_FALSE(fs::exists(m_container / "cloud.zip"));

    const Zel::Test::SdlLogCapture log;
    // Starting twice is tolerated: the manager of the first start is found and a message is
    // logged.
    Zel::StartCloudSaves(settings);
    EXPECT_TRUE(log.Contains("IosCloudInit: s_manager is already set"));
}

TEST(CloudUnzipFolder, TheApplicationFolderIsMatchedInAnyCase)
{
    // The expected paths use the name as the application spells it, so "ZERUN" in the first case
    // must come out in that spelling. A first folder with another name is kept as given.
    const std::string app = Zel::GetAppNameForFiles();
    struct Case {
        fs::path unzipRoot;
        fs::path expected;
    };
    const Case cases[] = {
        {"ZERUN/saves/-00002 - cloud", fs::path("/docs") / app / "saves" / "-00002 - cloud"},
        {app + "/saves/x", fs::path("/docs") / app / "saves" / "x"},
        {"Other/saves/x", "/docs/Other/saves/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::CloudUnzipFolder("/docs", c.unzipRoot), c.expected) << c.unzipRoot;
}

} // namespace
