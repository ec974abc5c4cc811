// Field files read through the engine's own loaders, each beside one pass
// touching the same file's bytes: a long conversation (its entries, replies,
// links and animations, as a conversation starts), and the creatures of a
// saved area's instance file, each read whole (statistics, scripts,
// inventory, local variables, the saved common state) and made into a
// creature, as an area of a saved game loads them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "TouchBytes.h"
#include "datatools/DialogBuilder.h"
#include "datatools/RuleTableSet.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "server/app/CQVSDialog.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-loaders";
constexpr std::size_t kResourceBudget = 64u * 1024 * 1024;
constexpr std::uint16_t kTypeGit = 2023;
constexpr int kCreatures = 400;
constexpr int kItemsPerCreature = 8;
constexpr int kVariablesPerCreature = 6;
constexpr std::uint16_t kTypeDlg = 2029;
// About 750 bytes an entry and its reply: a conversation of about 3 MB.
constexpr int kDialogNodes = 4000;

// The files, written once (the saved instance file from live creatures),
// and the engine objects that read them.
class LoaderFiles {
public:
    LoaderFiles() : m_folder(kFolder)
    {
        std::filesystem::create_directories(m_folder.Path());
        DataTools::WriteRuleTableSet(DataTools::BuildRuleTableSet(), m_folder.Path(), nullptr);
        m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
        SetExoResourceManager(m_resources.get());
        m_resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        m_server = std::make_unique<CServerExoApp>();
        // Served once written: a folder source lists its files as it is added.
        std::filesystem::create_directories(m_folder.Path() / "files");
        WriteSavedArea();
        WriteDialog();
        m_resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":files"));
        m_areaBytes = ReadBytes("savedarea.git");
        m_dialogBytes = ReadBytes("longtalk.dlg");
        m_area = std::make_unique<CResGFF>(kTypeGit, "GIT ", CResName("savedarea"));
        m_dialog = std::make_unique<CResGFF>(kTypeDlg, "DLG ", CResName("longtalk"));
    }

    ~LoaderFiles()
    {
        m_dialog.reset();
        m_area.reset();
        m_server.reset();
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
    }

    LoaderFiles(const LoaderFiles&) = delete;
    LoaderFiles& operator=(const LoaderFiles&) = delete;

    static LoaderFiles& Get()
    {
        static LoaderFiles files;
        return files;
    }

    const CResGFF& Area() const { return *m_area; }
    const std::vector<char>& AreaBytes() const { return m_areaBytes; }
    const CResGFF& Dialog() const { return *m_dialog; }
    const std::vector<char>& DialogBytes() const { return m_dialogBytes; }

private:
    std::vector<char> ReadBytes(const char* name) const
    {
        std::ifstream bytes(m_folder.Path() / "files" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(bytes), {}};
    }

    // Entries and replies linked in a long chain, each entry offering three
    // replies under conditions, with a camera and an animation.
    void WriteDialog() const
    {
        DataTools::DialogSpec dialog;
        for (int index = 0; index < kDialogNodes; ++index) {
            DataTools::DialogNodeSpec entry;
            entry.speaker = "harbour_keeper";
            entry.text = "The tide turns at the fourth bell; the barges wait for no one.";
            entry.script = "talk_tide";
            entry.sound = "vo_keeper_01";
            entry.quest = "quay_barges";
            entry.questEntry = 10;
            entry.delay = 2;
            entry.cameraAngle = 6;
            entry.cameraId = 1;
            entry.listener = "traveller";
            entry.animations.push_back({"harbour_keeper", 28});
            for (int link = 0; link < 3; ++link) {
                entry.links.push_back({static_cast<std::uint32_t>((index + link) % kDialogNodes), "talk_cond", {}});
            }
            dialog.entries.push_back(entry);
            DataTools::DialogNodeSpec reply;
            reply.text = "Then I had best find a barge before the bell.";
            reply.script = "talk_reply";
            reply.links.push_back({static_cast<std::uint32_t>((index + 1) % kDialogNodes), "", {}});
            dialog.replies.push_back(reply);
        }
        dialog.starting.push_back({0, "", {}});
        const std::string bytes = DataTools::BuildDialog(dialog);
        std::ofstream(m_folder.Path() / "files" / "longtalk.dlg", std::ios::binary) << bytes;
    }

    void WriteSavedArea() const
    {
        CResGFF file;
        CResGFFStruct root;
        file.CreateEmpty(root, "GIT ");
        CResGFFList list;
        file.WriteList(list, root, "Creature List");
        for (int index = 0; index < kCreatures; ++index) {
            CQVSCreature creature;
            CQVSCreatureStatistics& statistics = creature.GetStatistics();
            statistics.Classes[0].ClassId = 0;
            statistics.Classes[0].ClassLevel = 1 + index % 5;
            statistics.FirstName.SetString(0, CExoText("Harbour"), 0);
            statistics.LastName.SetString(0, CExoText("Keeper"), 0);
            creature.tag = CExoText("quay_keeper");
            for (int item = 0; item < kItemsPerCreature; ++item) {
                auto* held = new CQVSItem();
                held->baseItem = item % 3;
                held->tag = CExoText("crate_goods");
                held->name.SetString(0, CExoText("Goods"), 0);
                creature.ReceiveItem(held, kInvalidObjectId, kInvalidObjectId, 0);
            }
            for (int variable = 0; variable < kVariablesPerCreature; ++variable) {
                creature.localVariables.SetInt(CExoText("count_") + CExoText(std::to_string(variable).c_str()),
                                               variable, true);
            }
            CResGFFStruct entry;
            file.AppendListItem(entry, list, 4);
            creature.SaveToGff(file, entry);
        }
        file.SaveToFile("BENCH:files\\savedarea", kTypeGit);
    }

    Bench::BenchFolder m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<CQVRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::vector<char> m_areaBytes;
    std::vector<char> m_dialogBytes;
    std::unique_ptr<CResGFF> m_area;
    std::unique_ptr<CResGFF> m_dialog;
};

void BM_LoadSavedCreatures(benchmark::State& state)
{
    const LoaderFiles& files = LoaderFiles::Get();
    const CResGFF& file = files.Area();
    if (!file.IsLoaded()) {
        state.SkipWithError("the saved instance file did not load");
        return;
    }
    std::vector<std::unique_ptr<CQVSCreature>> loaded;
    loaded.reserve(kCreatures);
    for (auto _ : state) {
        CResGFFStruct root;
        file.GetRootStruct(root);
        CResGFFList list;
        file.ReadList(list, root, "Creature List");
        const std::uint32_t count = file.GetListSize(list);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct entry;
            file.GetListItem(entry, list, index);
            auto creature = std::make_unique<CQVSCreature>();
            if (creature->LoadInstance(file, entry, 1) == 0) {
                state.SkipWithError("a saved creature did not load");
                return;
            }
            loaded.push_back(std::move(creature));
        }
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(files.AreaBytes().size()));
}

void BM_LoadDialog(benchmark::State& state)
{
    const LoaderFiles& files = LoaderFiles::Get();
    const CResGFF& file = files.Dialog();
    CQVSDialog dialog;
    for (auto _ : state) {
        if (!dialog.Load(file, 1) || dialog.entries.size() != kDialogNodes) {
            state.SkipWithError("the conversation did not load");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(files.DialogBytes().size()));
}

void BM_TouchDialogBytes(benchmark::State& state)
{
    Bench::TouchBytes(state, LoaderFiles::Get().DialogBytes());
}

void BM_TouchSavedAreaBytes(benchmark::State& state)
{
    Bench::TouchBytes(state, LoaderFiles::Get().AreaBytes());
}

BENCHMARK(BM_TouchDialogBytes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadDialog)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TouchSavedAreaBytes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadSavedCreatures)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

// The field-file goal judged on an engine loader: the conversation's reader
// builds nothing but the conversation, so its time is the reads and the
// values they return. The saved creatures are measured beside it: their
// load also makes and files each creature and its items.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the conversation loader reading a long conversation within 20x of touching its bytes",
     Bench::TimeWithin("BM_TouchDialogBytes", "BM_LoadDialog", 20.0)},
});

ZEL_BENCHMARK_MAIN()
