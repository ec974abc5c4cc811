/*
 * Checks how models are found, loaded, shared and given back by name. Most tests write small
 * models into a folder, add that folder as a resource source, ask the cache for a name, then look
 * at the returned pointers, the error log and the warnings. Loading counts no reference for the
 * caller, so the tests return what they took, and a supermodel goes with the model that holds it.
 * The fixture compares the cache and arena counts before and after a test, so a model left behind
 * fails the test that left it.
 */
#include "render/models/ModelCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatools/BinaryModelWriter.h"
#include "render/models/BinaryModel.h"
#include "render/models/Model.h"
#include "render/models/ModelTestSupport.h"
#include "resources/CResMDL.h"
#include "resources/ResourceManagerFixture.h"

namespace {

using namespace DataTools;
using ModelTest::Release;

// Returns the whole log as raw bytes, or an empty string when the file cannot be opened. That lets
// a test compare with "" to show that nothing was logged.
std::string ReadErrorLog()
{
    std::string contents;
    if (std::FILE* file = Zel::fopen(kModelErrorLogFileName, "rb")) {
        char chunk[256];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            contents.append(chunk, got);
        std::fclose(file);
    }
    return contents;
}

// Doubles as a leak check: TearDown expects the counts that SetUp noted, so a test must release
// its models before it ends.
class ModelCacheTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        // A log left by an earlier run would otherwise be read as this test's output.
        Zel::remove(kModelErrorLogFileName);
        // The counts are taken as a baseline instead of being expected to be zero, so models
        // already cached when the test starts do not disturb it.
        m_cached = GetCachedModelCount();
        m_arenas = GetModelArenaCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(GetCachedModelCount(), m_cached);
        EXPECT_EQ(GetModelArenaCount(), m_arenas);
        Zel::remove(kModelErrorLogFileName);
        ResourceManagerFixture::TearDown();
    }

    // Writes the model's files under the resource name given, then makes the
    // folder a source.
    void AddModels(const std::vector<std::pair<std::string, ModelSpec>>& models)
    {
        // The resource name comes from the pair and the model's own name from its spec. Keeping
        // them apart is what allows a file "alias" to hold a model named "actual".
        for (const auto& [resourceName, spec] : models) {
            const BinaryModelFiles files = WriteBinaryModel(spec);
            Write("models/" + resourceName + ".mdl", files.mdl);
            if (!files.mdx.empty())
                Write("models/" + resourceName + ".mdx", files.mdx);
        }
        // The folder becomes a source after its files are written, so they are already there when
        // it is added.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:models"));
    }

    std::size_t m_cached = 0;
    std::size_t m_arenas = 0;
};

TEST_F(ModelCacheTest, NullNamesTouchNoResource)
{
    // A loadable model is stored under the name "null", so the null results below show that the
    // name itself is refused, not that a file was lacking.
    AddModels({{"null", CubeModel("null")}});
    for (const char* name : {"NULL", "null", "NuLl", ""})
        EXPECT_EQ(FindOrLoadModel(name), nullptr) << name;
    EXPECT_EQ(FindOrLoadModel(nullptr), nullptr);
    EXPECT_EQ(Manager().FindResourceObject(CResName("null"), CResMDL::kResourceType), nullptr);
    EXPECT_EQ(GetCachedModelCount(), m_cached);
}

TEST_F(ModelCacheTest, CaseVariantNamesSitSideBySide)
{
    // Constructing a model is enough to enter it in the cache; there is no separate call to add
    // it. Two names that differ in case alone are both kept, and a lookup may return either.
    Model* upper = new Model("Barrel");
    Model* lower = new Model("barrel");
    Model* before = new Model("anvil");
    Model* after = new Model("crate");
    Model* found = FindCachedModel("BARREL");
    EXPECT_TRUE(found == upper || found == lower);
    EXPECT_EQ(FindCachedModel("anvil"), before);
    EXPECT_EQ(FindCachedModel("Crate"), after);
    // "chest" falls alphabetically between "barrel" and "crate", so this tries a miss in the
    // middle of the names and not past their end.
    EXPECT_EQ(FindCachedModel("chest"), nullptr);
    for (Model* model : {upper, lower, before, after})
        Release(model);
    EXPECT_EQ(FindCachedModel("barrel"), nullptr);
}

TEST_F(ModelCacheTest, ResourcesAreReadOnceByName)
{
    AddModels({{"crate", CubeModel("crate")}});
    Model* model = FindOrLoadModel("Crate");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(FindOrLoadModel("CRATE"), model);
    EXPECT_EQ(GetCachedModelCount(), m_cached + 1);
    // A name without a resource gives null and leaves the error log empty; the log is for models
    // that were read.
    EXPECT_EQ(FindOrLoadModel("missing"), nullptr);
    EXPECT_EQ(ReadErrorLog(), "");
    Release(model);
}

TEST_F(ModelCacheTest, AModelUnderAnotherNameIsLoggedAndCachedUnderItsOwn)
{
    AddModels({{"alias", CubeModel("actual")}});
    Model* first = FindOrLoadModel("alias");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "actual");
    EXPECT_EQ(ReadErrorLog(), "Names Differ: actual alias");
    EXPECT_EQ(FindCachedModel("actual"), first);
    EXPECT_EQ(FindCachedModel("alias"), nullptr);

    // Asked for again by the other name, it is read and logged again.
    Zel::remove(kModelErrorLogFileName);
    Model* second = FindOrLoadModel("alias");
    ASSERT_NE(second, nullptr);
    // Since the cache knows the model as "actual", the lookup of "alias" misses and the file is
    // read anew. Two models named "actual" then exist together, and both have to be released.
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadErrorLog(), "Names Differ: actual alias");
    Release(first);
    Release(second);
}

TEST_F(ModelCacheTest, LoadingFilesOfACachedNameGivesTheCachedModel)
{
    AddModels({{"crate", CubeModel("crate")}});
    Model* cached = FindOrLoadModel("crate");
    ASSERT_NE(cached, nullptr);
    // Counted after the first load, so the later check shows that reading files of a cached name
    // leaves no additional arena.
    const std::size_t arenas = GetModelArenaCount();
    std::string mdl = WriteBinaryModel(CubeModel("CRATE")).mdl;
    std::string mdx = WriteBinaryModel(CubeModel("CRATE")).mdx;
    EXPECT_EQ(LoadModelFromFiles(ModelTest::MemoryFile(mdl), ModelTest::MemoryFile(mdx)), cached);
    EXPECT_EQ(GetCachedModelCount(), m_cached + 1);
    EXPECT_EQ(GetModelArenaCount(), arenas);

    // A name not cached yet stays.
    mdl = WriteBinaryModel(CubeModel("fresh")).mdl;
    // The second file is still the one made for "CRATE"; it fits because both cubes come from
    // CubeModel with just the name changed.
    Model* fresh = LoadModelFromFiles(ModelTest::MemoryFile(mdl), ModelTest::MemoryFile(mdx));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FindCachedModel("fresh"), fresh);
    EXPECT_EQ(LoadModelFromFiles(nullptr, nullptr), nullptr);
    Release(fresh);
    Release(cached);
}

TEST_F(ModelCacheTest, SupermodelChainsHoldOneReferenceEach)
{
    AddModels({{"rider", SuperModelLink("rider", "walker")},
               {"walker", SuperModelLink("walker", "being")},
               {"being", SuperModelLink("being", "NULL")}});
    Model* rider = FindOrLoadModel("rider");
    ASSERT_NE(rider, nullptr);
    Model* walker = rider->superModel;
    ASSERT_NE(walker, nullptr);
    Model* being = walker->superModel;
    ASSERT_NE(being, nullptr);
    EXPECT_STREQ(being->GetName(), "being");
    EXPECT_EQ(being->superModel, nullptr);
    // Each link holds one reference to the next model. The rider has none, as nothing links to it
    // and loading adds none for the caller.
    EXPECT_EQ(walker->GetReferenceCount(), 1);
    EXPECT_EQ(being->GetReferenceCount(), 1);
    EXPECT_EQ(rider->GetReferenceCount(), 0);
    EXPECT_EQ(GetCachedModelCount(), m_cached + 3);
    // Giving the model back frees its chain with it.
    Release(rider);
}

TEST_F(ModelCacheTest, SupermodelCyclesAreCutWithAWarning)
{
    // The self link is written in capitals, so the check for a cycle has to ignore case. In the
    // pair, ping keeps pong and it is pong's link back to ping that is cut.
    AddModels({{"selfish", SuperModelLink("selfish", "SELFISH")},
               {"ping", SuperModelLink("ping", "pong")},
               {"pong", SuperModelLink("pong", "ping")}});
    Model* selfish = FindOrLoadModel("selfish");
    ASSERT_NE(selfish, nullptr);
    EXPECT_EQ(selfish->superModel, nullptr);

    Model* ping = FindOrLoadModel("ping");
    ASSERT_NE(ping, nullptr);
    ASSERT_NE(ping->superModel, nullptr);
    EXPECT_EQ(ping->superModel->superModel, nullptr);
    EXPECT_NE(Warnings().find("without its supermodel ping, which leads back to it"), std::string::npos) << Warnings();
    // Releasing ping takes pong with it, so pong needs no release of its own.
    Release(selfish);
    Release(ping);
}

TEST_F(ModelCacheTest, SupermodelChainsStopAtTheirLimit)
{
    // Forty linked models exceed the limit, and the chain is cut before it gets to link39, whose
    // supermodel has no file.
    std::vector<std::pair<std::string, ModelSpec>> chain;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "link" + std::to_string(i);
        chain.emplace_back(name, SuperModelLink(name, "link" + std::to_string(i + 1)));
    }
    AddModels(chain);
    Model* first = FindOrLoadModel("link0");
    ASSERT_NE(first, nullptr);
    // Starts at 1 to count link0 itself, since the loop counts just the supermodels.
    int length = 1;
    for (Model* model = first; model->superModel != nullptr; model = model->superModel)
        ++length;
    EXPECT_EQ(length, kMaxSuperModelChain);
    EXPECT_NE(Warnings().find("longer than 32"), std::string::npos);
    Release(first);
}

TEST_F(ModelCacheTest, TextModelsAreNeverRunAsCommands)
{
    // A command file is no model; a model's lines are read, never run, so
    // its "exit" line ends nothing.
    Write("models/scripted.mdl", "newmodel scripted\nexit\n");
    Write("models/tq_quiet.mdl", "model tq_quiet\nexit\nnode dummy tq_quiet\nparent NULL\nendnode\nendmodel\n");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:models"));
    EXPECT_EQ(FindOrLoadModel("scripted"), nullptr);
    EXPECT_NE(Warnings().find("scripted.mdl: the text does not start with"), std::string::npos);
    Model* quiet = FindOrLoadModel("tq_quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_STREQ(quiet->GetNodeName(*quiet->rootNode), "tq_quiet");
    // The count goes from 0 to 1 and back to 0, which frees the model; TearDown's counts would
    // show it otherwise.
    quiet->AddReference();
    quiet->ReleaseReference();
}

} // namespace
