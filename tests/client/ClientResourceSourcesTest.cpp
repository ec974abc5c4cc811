// The client's start-up makes the resource manager and adds the sources every
// session reads from: the key file with its DAK file, the patch and texture
// archives, the global resource image and the override folder; each client
// frame reads one step ahead; shutdown takes it all down again.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ClientFolderFixture.h"
#include "client/CClientExoApp.h"
#include "datatools/Archives.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CRes.h"
#include "resources/CResHelper.h"

namespace {

constexpr std::uint16_t kTypeTxt = 10;
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\clientdata";

class LoadCountingRes : public CRes {
public:
    bool OnDataLoaded() override
    {
        ++loads;
        return true;
    }
    int loads = 0;
};

DataTools::ArchiveEntry Entry(const char* name, const char* text)
{
    return {name, kTypeTxt, text};
}

class ClientResourceSourcesTest : public Zel::Test::ClientFolderFixture {
protected:
    ClientResourceSourcesTest() : ClientFolderFixture(kFolder) {}
};

TEST_F(ClientResourceSourcesTest, StartUpFindsEverySourceOfTheResourceFolder)
{
    const DataTools::KeyFileSet keyFile = DataTools::BuildKeyFileSet(
        {{"data\\base.dak", {Entry("fromkey", "key file"), Entry("shared", "key file")}}});
    Write("chitin.key", keyFile.key);
    Write("data/base.dak", keyFile.dataFiles[0]);
    Write("patch.erf", DataTools::BuildErf({.entries = {Entry("frompatch", "patch"),
                                                         Entry("shared", "patch")}}));
    Write("override/textures.erf",
          DataTools::BuildErf({.entries = {Entry("fromtextures", "textures")}}));
    Write("rims/global.rim", DataTools::BuildRim({Entry("fromglobal", "global image")}));
    Write("override/loose.txt", "loose file");

    CClientExoApp client;
    ASSERT_EQ(client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
    CExoResourceManager* const manager = GetExoResourceManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        int kind;
        std::string text;
    };
    const Case cases[] = {
        {"fromkey", kSourceKeyFile, "key file"},
        {"frompatch", kSourceArchive, "patch"},
        {"fromtextures", kSourceArchive, "textures"},
        {"fromglobal", kSourceImage, "global image"},
        {"loose", kSourceDirectory, "loose file"},
        // The patch answers before the key file.
        {"shared", kSourceArchive, "patch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int kind = 0;
        EXPECT_TRUE(manager->HasResource(c.name, kTypeTxt, &kind));
        EXPECT_EQ(kind, c.kind);
        CResHelper<CRes, kTypeTxt> holder;
        holder.SetResName(c.name);
        const std::uint8_t* const data = holder.GetRes()->Pin();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(holder.GetRes()->GetDataSize())),
                  c.text);
        holder.GetRes()->Unpin();
    }

    {
        // Client frames read a requested resource ahead: one starts the read,
        // a later one finishes it once the reader is done.
        CResHelper<LoadCountingRes, kTypeTxt> holder;
        holder.SetResName("fromkey", true);
        constexpr int kFrameLimit = 100000;
        int frames = 0;
        while (holder.GetRes()->loads == 0 && frames < kFrameLimit) {
            EXPECT_EQ(client.RunFrame(), 0);
            ++frames;
            std::this_thread::yield();
        }
        EXPECT_EQ(holder.GetRes()->loads, 1);
        EXPECT_GE(frames, 2);
    }

    client.Shutdown();
    EXPECT_EQ(GetExoResourceManager(), nullptr);
}

} // namespace
