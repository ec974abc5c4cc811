// The character sheet and the power chains. A frame of the sheet, with every
// value label written again from the shown creature (classes, vitality,
// abilities, saves, experience, ten effect icons), should take at most 1.25
// times as long as drawing the same controls with the refresh skipped. And
// building the power chains over 1,000 powers (every one shown) should take
// at most 3 times as long as sorting them once. Runs on SDL's offscreen
// driver; a machine without an OpenGL ES 2.0 context fails the sheet's runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiCharacterData.h"
#include "datatools/GuiDrawData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiSkillFlow.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Not a multiple of three, so the last chain is cut short: id 999 has priority 0 and nothing
// follows it.
constexpr std::int32_t kPowers = 1000;

// The rule tables, and 1,000 powers in chains of three when asked, served
// from the bench folder and made into the published rules.
class RulesScene {
public:
    // The order matters: the manager is published first, the tables are on disk before their
    // folder becomes a source, and the rules are made and published last. SheetScene adds more
    // files to the same folder afterwards.
    RulesScene(const char* folder, bool manyPowers) : m_folder(folder), m_manager(8 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        if (manyPowers) {
            DataTools::TwoDATable& spells = set.tables.at("spells").table;
            // The stock rows go, so that a power's id is also its row number, from 0 to 999.
            spells.rows.clear();
            for (std::int32_t id = 0; id < kPowers; ++id) {
                // The column goes by parity and the chain number by threes, wrapping at 97, so
                // neighbouring ids split between the columns and later ids join earlier chains.
                // Ids 0 and 2 get FORCEFRIENDLY 0 with priorities 0 and 2, id 1 gets FORCEHOSTILE
                // 0, and id 292 (292 / 3 = 97, wrapped to 0) gets FORCEFRIENDLY 0 with priority 1.
                DataTools::SetCells(spells, static_cast<std::size_t>(id),
                                    {{"Label", "Power" + std::to_string(id)},
                                     {"Name", "1"},
                                     {"IconResRef", "ip_power"},
                                     {id % 2 == 0 ? "FORCEFRIENDLY" : "FORCEHOSTILE", std::to_string(id / 3 % 97)},
                                     {"FORCEPRIORITY", std::to_string(id % 3)},
                                     {"UserType", "1"},
                                     {"ForcePoints", "10"}});
            }
        }
        std::string error;
        std::filesystem::create_directories(m_folder.Path() / "data");
        DataTools::WriteRuleTableSet(set, m_folder.Path() / "data", &error);
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":data"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
    }
    // Each global pointer is cleared before the object behind it dies; the manager itself goes
    // later, with the members.
    ~RulesScene()
    {
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
    }

    std::filesystem::path Data() const { return m_folder.Path() / "data"; }
    CExoResourceManager& Manager() { return m_manager; }

private:
    // Declared first and so destroyed last: the folder outlives the manager that serves files from
    // it.
    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    std::unique_ptr<CQVRules> m_rules;
};

// The sheet showing a traveller of two classes with ten effect icons.
class SheetScene {
public:
    // Everything the sheet will show must be in place before OnActivate, so the steps run from
    // data files to client, server creature, client copy and party, and only then to the sheet.
    SheetScene() : m_rules("{kApplicationSupportFolderType}\\benchsheet", false)
    {
        InstallResourceProviders();
        std::string error;
        for (const DataTools::GuiFont& font : DataTools::GuiFonts()) {
            const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(font.font);
            DataTools::WriteDataFile(m_rules.Data() / (std::string(font.name) + ".tga"), files.tga, &error);
            DataTools::WriteDataFile(m_rules.Data() / (std::string(font.name) + ".txi"), files.txi, &error);
        }
        DataTools::WriteCharacterData(m_rules.Data(), &error);
        DataTools::WriteConfirmLayout(m_rules.Data(), &error);
        // The folder became a source before the fonts and layouts were written, so it is rebuilt
        // to take them in.
        m_rules.Manager().RebuildDirectorySource(CExoText(Bench::kAlias) + CExoText(":data"));
        m_client.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<CQVGuiDirector>(&m_client);
        m_director->SetScreenSize(1024, 768);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->hitPoints = 20;
        m_traveller->maxHitPoints = 30;
        m_traveller->GetStatistics().Classes[0].ClassLevel = 3;
        // Ten icons numbered 0 to 9 share one picture, and their third field alternates between 0
        // and 1.
        for (std::uint16_t icon = 0; icon < 10; ++icon)
            m_traveller->statusIcons.push_back({icon, CResName("hud_queue"), icon % 2, icon});
        const ObjectId id = CClientExoApp::ServerToClientObjectId(m_traveller->GetId());
        ObjectId copyId = id;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(id);
        m_client.GetObjectTable()->AddObjectWithId(copyId, m_copy);
        // The copy holds a plain pointer to the traveller, which the destructor clears before the
        // traveller is freed.
        m_copy->SetServerObject(m_traveller.get());
        m_copy->GetStats().ClassCount = 2;
        m_copy->GetStats().Classes[0].ClassId = 0;
        m_copy->GetStats().Classes[1].ClassId = 3;
        m_client.SetPlayerCreatureId(id);
        m_client.GetCore()->party.AddMember(id);
        m_sheet = std::make_unique<CQVGuiInGameCharacter>(m_director.get());
        m_sheet->OnActivate();
        // Drawn once first, so that every picture is loaded.
        BeginGUIDraw();
        m_sheet->Draw(0.0f);
        EndGUIDraw();
        // Textures still waiting after the first draw are handled here, outside the timed loop.
        ServicePendingTextures();
    }
    // The sheet goes before the director it was given, and the copy lets go of the traveller
    // before that is freed. The client and its object table, which owns the copy, go afterwards as
    // members, and the rules go last.
    ~SheetScene()
    {
        m_sheet.reset();
        m_client.GetCore()->party.Clear();
        m_copy->SetServerObject(nullptr);
        m_traveller.reset();
        m_server.reset();
        m_director.reset();
    }

    CQVGuiInGameCharacter& Sheet() { return *m_sheet; }

private:
    // Declared first, so the resource manager and rules exist before the client is constructed and
    // until after it is destroyed.
    RulesScene m_rules;
    CClientExoApp m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSCreature> m_traveller;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
    std::unique_ptr<CQVGuiInGameCharacter> m_sheet;
};

void BM_CharacterSheetFrame(benchmark::State& state)
{
    if (!Bench::StartDrawing(state, 1024, 768))
        return;
    // Built after StartDrawing has succeeded and outside the loop, so the setup isn't timed.
    SheetScene scene;
    for (auto _ : state) {
        BeginGUIDraw();
        scene.Sheet().Draw(0.016f);
        EndGUIDraw();
        // Waits until GL has carried out the frame's commands, so the time covers the drawing and
        // not just its queueing.
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_CharacterSheetFrame)->Unit(benchmark::kMicrosecond);

void BM_CharacterSheetWithoutRefresh(benchmark::State& state)
{
    if (!Bench::StartDrawing(state, 1024, 768))
        return;
    SheetScene scene;
    for (auto _ : state) {
        BeginGUIDraw();
        // The qualified name bypasses the sheet's own Draw and runs the base panel's on the same
        // object, so the labels keep the text written by the draw in SheetScene's constructor.
        scene.Sheet().CQVGuiPanel::Draw(0.016f);
        EndGUIDraw();
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_CharacterSheetWithoutRefresh)->Unit(benchmark::kMicrosecond);

void BM_BuildPowers1000(benchmark::State& state)
{
    RulesScene scene("{kApplicationSupportFolderType}\\benchpowers", true);
    CQVSCreatureStatistics statistics(nullptr);
    CQVGuiSkillFlowList list;
    for (auto _ : state) {
        // One list is reused, so each iteration after the first builds over the rows of the one
        // before.
        list.BuildPowers(statistics, true);
        benchmark::DoNotOptimize(list.GetRowCount());
    }
}
BENCHMARK(BM_BuildPowers1000)->Unit(benchmark::kMicrosecond);

void BM_SortPowers1000(benchmark::State& state)
{
    // Not used by name below, but it must stay alive: SortedPowers is static and takes no
    // arguments, and the scene publishes the rules with the 1,000 powers.
    RulesScene scene("{kApplicationSupportFolderType}\\benchpowers", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(CQVGuiSkillFlowList::SortedPowers());
}
BENCHMARK(BM_SortPowers1000)->Unit(benchmark::kMicrosecond);

} // namespace

// The first name in TimeWithin is the yardstick and the second the run being judged; both must
// match the registered benchmarks. If sorting took 200 microseconds, building could take up to
// 600.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a frame of the character sheet within 1.25x of its controls drawn with the refresh skipped",
     Bench::TimeWithin("BM_CharacterSheetWithoutRefresh", "BM_CharacterSheetFrame", 1.25)},
    {"the power chains built over 1,000 powers within 3x of sorting them once",
     Bench::TimeWithin("BM_SortPowers1000", "BM_BuildPowers1000", 3.0)},
});

ZEL_BENCHMARK_MAIN()
