// A frame of the heads-up display in a fight: three members' portraits with
// their bars and effect markers, the combat bar with a queue of actions,
// the notices and the menu, with all of the display's per-frame work (the
// party's numbers, the action lists, the queue, the message line), should
// take at most 1.3 times as long as the GUI director drawing the same
// layout's controls alone. Runs on SDL's offscreen driver; a machine
// without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <array>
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
#include "datatools/GuiDrawData.h"
#include "datatools/GuiHudData.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\benchhud";

// Three members on the display's layout, the leader in a fight with four
// actions queued, each member with beneficial and harmful effect icons.
class HudScene {
public:
    HudScene() : m_folder(kFolder), m_manager(8 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        InstallResourceProviders();
        for (const DataTools::GuiFont& font : DataTools::GuiFonts()) {
            const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(font.font);
            Write(std::string(font.name) + ".tga", files.tga);
            Write(std::string(font.name) + ".txi", files.txi);
        }
        std::string error;
        std::filesystem::create_directories(m_folder.Path() / "tex");
        DataTools::WriteHudData(m_folder.Path() / "tex", &error);
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":tex"));
        m_client.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<CQVGuiDirector>(&m_client);
        m_director->SetScreenSize(1024, 768);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        for (std::size_t n = 0; n < m_members.size(); ++n) {
            m_members[n] = std::make_unique<CQVSCreature>();
            m_members[n]->hitPoints = 20;
            m_members[n]->maxHitPoints = 30;
            for (std::uint16_t icon = 0; icon < 6; ++icon)
                m_members[n]->statusIcons.push_back({icon, CResName("hud_queue"), icon % 2, icon});
            const ObjectId id = CClientExoApp::ServerToClientObjectId(m_members[n]->GetId());
            ObjectId copyId = id;
            m_copies[n] = new CQVCCreature();
            m_copies[n]->SetObjectId(id);
            m_client.GetObjectTable()->AddObjectWithId(copyId, m_copies[n]);
            m_copies[n]->SetServerObject(m_members[n].get());
            m_client.GetCore()->party.AddMember(id);
        }
        m_client.SetPlayerCreatureId(m_copies[0]->GetId());
        m_client.GetCore()->combatCameraOn = 1;
        CQVSCombatRound& round = m_members[0]->GetCombatRound();
        round.roundStarted = 1;
        for (int action = 0; action < 4; ++action) {
            auto scheduled = std::make_unique<CQVSRoundAction>();
            scheduled->actionType = action % 2 == 0 ? CQVSRoundAction::kAttack : CQVSRoundAction::kEquip;
            round.scheduledActions.push_back(std::move(scheduled));
        }
        m_members[0]->QueueAction(63, 1, {});
        m_hud = std::make_unique<CQVGuiMainInterface>(m_director.get());
        m_plain = std::make_unique<CQVGuiMainInterface>(m_director.get());
        for (std::int32_t type : {0, 1, 7}) {
            m_hud->ShowNotification(type);
            m_plain->ShowNotification(type);
        }
        // Both draw once first, so that every picture is loaded.
        BeginGUIDraw();
        m_hud->Draw(0.0f);
        m_plain->CQVGuiPanel::Draw(0.0f);
        EndGUIDraw();
        ServicePendingTextures();
    }
    ~HudScene()
    {
        m_hud.reset();
        m_plain.reset();
        m_client.GetCore()->party.Clear();
        for (CQVCCreature* copy : m_copies)
            copy->SetServerObject(nullptr);
        for (auto& member : m_members)
            member.reset();
        m_server.reset();
        m_director.reset();
        SetExoResourceManager(nullptr);
    }

    CQVGuiMainInterface& Hud() { return *m_hud; }
    // A display made from the same layout, drawn as a plain panel.
    CQVGuiMainInterface& Plain() { return *m_plain; }

private:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "tex" / name, bytes, &error);
    }

    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    CClientExoApp m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CServerExoApp> m_server;
    std::array<std::unique_ptr<CQVSCreature>, 3> m_members;
    // Owned by the client's object table.
    std::array<CQVCCreature*, 3> m_copies{};
    std::unique_ptr<CQVGuiMainInterface> m_hud;
    std::unique_ptr<CQVGuiMainInterface> m_plain;
};

bool Start(benchmark::State& state)
{
    return Bench::StartDrawing(state, 1024, 768);
}

void BM_HudFrame(benchmark::State& state)
{
    if (!Start(state))
        return;
    HudScene scene;
    for (auto _ : state) {
        scene.Hud().Update(0.016f);
        scene.Hud().Draw(0.016f);
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HudLayoutControlsAlone(benchmark::State& state)
{
    if (!Start(state))
        return;
    HudScene scene;
    // The same controls shown: the portraits, the combat bar and the
    // notices as the display's own frame left them.
    scene.Hud().Draw(0.016f);
    scene.Plain().Draw(0.016f);
    for (auto _ : state) {
        scene.Plain().CQVGuiPanel::Draw(0.016f);
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_HudLayoutControlsAlone)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a frame of the heads-up display in a fight within 1.3x of the GUI director drawing its layout's controls",
     Bench::TimeWithin("BM_HudLayoutControlsAlone", "BM_HudFrame", 1.3)},
});

ZEL_BENCHMARK_MAIN()
