// Module prefetch on the manager's own thread: which of a module's images and
// archives it adds, the state and result bits it ends with, requests made
// while one is pending, and look-ups on the main thread that never see the
// folders the thread adds for a moment.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "platform/PlatformCore.h"
#include "resources/CExoKeyTable.h"

namespace {

using DataTools::ArchiveEntry;
using DataTools::ErfKind;
using ResourceManager = CExoResourceManager;

constexpr std::uint16_t kTypeArea = 2012;

class ModulePrefetchTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        ResourceManagerFixture::SetUp();
        // Folder names are lower case on disk.
        for (const char* alias : {"RIMS", "MODULES", "CURRENTGAME"}) {
            const std::string folder = std::string(kFolder) + "\\" + alias;
            m_system.GetPathAliases().AddAlias(alias, folder.c_str());
        }
        NewManager();
    }

    // A manager with the permanent "RIMS:" directory source, whose waits for
    // a pending prefetch give up the processor instead of sleeping.
    void NewManager()
    {
        UseBudget(kDefaultBudget);
        Manager().SetSleepCall([](std::uint32_t) { std::this_thread::yield(); });
        Manager().AddDirectorySource("RIMS:");
    }

    // One area resource named after the file that holds it.
    static std::string Image(const std::string& area)
    {
        return DataTools::BuildRim({{area, kTypeArea, area}});
    }
    static std::string Archive(ErfKind kind, const std::string& area)
    {
        return DataTools::BuildErf({.kind = kind, .entries = {{area, kTypeArea, area}}});
    }

    std::uint8_t PrefetchAndWait(const char* module, bool load, bool savedGame)
    {
        Manager().RequestModulePrefetch(module, load, savedGame);
        while (Manager().GetPrefetchState() == ResourceManager::kPrefetchPending) {
            std::this_thread::yield();
        }
        return Manager().GetPrefetchState();
    }

    // The kind of source that serves the area resource, 0 when none does.
    int KindServing(const char* area) const
    {
        int kind = 0;
        return Manager().HasResource(area, kTypeArea, &kind) ? kind : 0;
    }
};

TEST_F(ModulePrefetchTest, AddsTheSourcesTheModuleHas)
{
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Files files;
        bool load;
        bool savedGame;
        std::uint8_t state;
        std::uint8_t result;
        // Area resources and the kind of source that serves each afterwards.
        std::vector<std::pair<const char*, int>> served;
    };
    const Case cases[] = {
        {"only the image", {{"rims/m01.rim", Image("only")}}, false, false,
         ResourceManager::kPrefetchDone, 0, {{"only", kSourceImage}}},
        {"only the image, which is missing", {}, false, false, ResourceManager::kPrefetchFailed, 0,
         {}},
        {"area images and module archive",
         {{"rims/m01_a.rim", Image("area")},
          {"rims/m01_adx.rim", Image("areadx")},
          {"modules/m01.mod", Archive(ErfKind::Mod, "module")}},
         true, false, ResourceManager::kPrefetchDone,
         ResourceManager::kPrefetchedAreaImage | ResourceManager::kPrefetchedAreaExtraImage |
             ResourceManager::kPrefetchedModuleArchive,
         {{"area", kSourceImage}, {"areadx", kSourceImage}, {"module", kSourceArchive}}},
        {"content image and the game's image",
         {{"modules/m01_s.rim", Image("content")}, {"currentgame/m01.rim", Image("game")}},
         true, false, ResourceManager::kPrefetchDoneFromImage,
         ResourceManager::kPrefetchedModuleImage | ResourceManager::kPrefetchedGameImage,
         {{"content", kSourceImage}, {"game", kSourceImage}}},
        {"saved game: the game's archive",
         {{"modules/m01.mod", Archive(ErfKind::Mod, "module")},
          {"currentgame/m01.sav", Archive(ErfKind::Sav, "saved")}},
         true, true, ResourceManager::kPrefetchDone,
         ResourceManager::kPrefetchedModuleArchive | ResourceManager::kPrefetchedGameArchive,
         {{"module", kSourceArchive}, {"saved", kSourceArchive}}},
        {"an area image that cannot be added",
         {{"rims/m01_a.rim", "not an image"},
          {"currentgame/m01.sav", Archive(ErfKind::Sav, "saved")}},
         true, false, ResourceManager::kPrefetchDone, ResourceManager::kPrefetchedGameArchive,
         {{"saved", kSourceArchive}}},
        {"a module archive that cannot be added", {{"modules/m01.mod", "not an archive"}}, true,
         false, ResourceManager::kPrefetchFailed, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        for (const auto& [fileName, bytes] : c.files) {
            Write(fileName, bytes);
        }
        NewManager();
        EXPECT_EQ(Manager().GetPrefetchState(), ResourceManager::kPrefetchIdle);
        EXPECT_EQ(PrefetchAndWait("M01", c.load, c.savedGame), c.state);
        EXPECT_EQ(Manager().GetPrefetchResult(), c.result);
        for (const auto& [area, kind] : c.served) {
            EXPECT_EQ(KindServing(area), kind) << area;
        }
        // The folders searched on the way are sources no more.
        EXPECT_FALSE(Manager().DeleteDirectorySource("MODULES:"));
        EXPECT_FALSE(Manager().DeleteDirectorySource("CURRENTGAME:"));
    }
}

TEST_F(ModulePrefetchTest, NamesThatAreNoResourceNamesAreRefused)
{
    Write("rims/m01.rim", Image("only"));
    for (const char* name : {"", "..\\m01", "m01:x", "a_name_over_16_ch"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PrefetchAndWait(name, false, false), ResourceManager::kPrefetchFailed);
    }
    EXPECT_NE(Warnings().find("Module name \"..\\m01\" refused"), std::string::npos);
    EXPECT_EQ(PrefetchAndWait("m01", false, false), ResourceManager::kPrefetchDone);
}

TEST_F(ModulePrefetchTest, ARequestWaitsForThePendingOne)
{
    Write("rims/first.rim", Image("first"));
    Write("rims/second.rim", Image("second"));
    for (int round = 0; round < 20; ++round) {
        NewManager();
        Manager().RequestModulePrefetch("first", false, false);
        EXPECT_EQ(PrefetchAndWait("second", false, false), ResourceManager::kPrefetchDone);
        EXPECT_EQ(KindServing("first"), kSourceImage);
        EXPECT_EQ(KindServing("second"), kSourceImage);
    }
}

TEST_F(ModulePrefetchTest, LookUpsNeverSeeTheFoldersAddedOnTheWay)
{
    // A loose file in the modules folder would outrank the archive while the
    // thread has "MODULES:" added.
    Write("base.erf", Archive(ErfKind::Erf, "shared"));
    Write("modules/shared.are", "loose");
    Write("modules/m01.mod", Archive(ErfKind::Mod, "module"));
    ASSERT_TRUE(Manager().AddArchiveSource("ARC:base", ResourceManager::kPriorityAfterImages));
    const auto holder = std::make_unique<CResHelper<TestRes, kTypeArea>>();
    holder->SetResName("shared");
    for (int round = 0; round < 20; ++round) {
        Manager().RequestModulePrefetch("m01", true, true);
        do {
            EXPECT_EQ(KindServing("shared"), kSourceArchive);
            TestRes* const resource = holder->GetRes();
            const std::uint8_t* const data = resource->Pin();
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 6), "shared");
            resource->Unpin();
        } while (Manager().GetPrefetchState() == ResourceManager::kPrefetchPending);
    }
}

} // namespace
