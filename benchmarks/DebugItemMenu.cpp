// The item-creation debug menu's second level over 5,000 item templates of
// one base item type in a folder of the run's own, beside the demo's: the
// sub-menu's fill (every template's TemplateResRef and BaseItem read, a
// captioned row for each match, the list laid out) should take at most
// twice as long as reading the BaseItem of every template alone, as the
// server reads a template. Runs on SDL's offscreen driver on the built demo
// data, whose fonts caption the rows; a machine without an OpenGL ES 2.0
// context fails the run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/DataFolder.h"
#include "datatools/ItemBuilder.h"
#include "exobase/CExoTextList.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCreateItemSubMenu.h"
#include "resources/CResGFF.h"

namespace {

constexpr int kTemplates = 5000;
// A base item type none of the demo's own templates has.
constexpr std::int32_t kBaseItem = 12;
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\bench_itemmenu";

class TemplateFolder {
public:
    TemplateFolder()
    {
        m_ready = m_environment.IsReady();
        if (!m_ready)
            return;
        char path[Zel::kMaxPathBuffer];
        m_ready = Zel::TranslateWindowsPathChecked(kFolder, path, sizeof path);
        m_path = path;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        for (int index = 0; index < kTemplates && m_ready; ++index) {
            DataTools::ItemTemplate item;
            item.baseItem = kBaseItem;
            item.tag = "bn_flare" + std::to_string(index);
            item.templateResRef = item.tag;
            item.name = "Signal Flare";
            m_ready = DataTools::WriteDataFile(m_path / (item.tag + ".uti"), DataTools::BuildItemTemplate(item),
                                               nullptr);
        }
        GetExoSystem()->GetPathAliases().AddAlias(Bench::kAlias, kFolder);
        m_ready = m_ready && GetExoResourceManager()->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_client = std::make_unique<CClientExoApp>();
        m_director = std::make_unique<CQVGuiDirector>(m_client.get());
        m_director->SetScreenSize(1024, 768);
        m_client->GetCore()->guiDirector = m_director.get();
        m_menu = std::make_unique<CQVGuiCreateItemSubMenu>(m_director.get());
    }

    ~TemplateFolder()
    {
        m_menu.reset();
        if (m_client != nullptr)
            m_client->GetCore()->guiDirector = nullptr;
        m_director.reset();
        m_client.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    bool IsReady() const { return m_ready; }
    CQVGuiCreateItemSubMenu& Menu() { return *m_menu; }

private:
    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    std::filesystem::path m_path;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CQVGuiCreateItemSubMenu> m_menu;
};

TemplateFolder& Folder()
{
    static TemplateFolder folder;
    return folder;
}

void BM_ItemSubMenuFill(benchmark::State& state)
{
    if (!Folder().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    CQVGuiCreateItemSubMenu& menu = Folder().Menu();
    for (auto _ : state) {
        menu.FillForBaseItem(kBaseItem);
        benchmark::DoNotOptimize(menu.GetOptionsList().GetItemCount());
    }
    if (menu.GetOptionsList().GetItemCount() != kTemplates + 1)
        state.SkipWithError("the menu did not list every template");
    menu.Reset();
}
BENCHMARK(BM_ItemSubMenuFill)->Unit(benchmark::kMillisecond);

void BM_TemplateBaseItemsAlone(benchmark::State& state)
{
    if (!Folder().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    CExoResourceManager& manager = *GetExoResourceManager();
    std::int64_t matches = 0;
    for (auto _ : state) {
        const std::unique_ptr<CExoTextList> names =
            manager.GetNamesOfType(CQVGuiCreateItemSubMenu::kTemplateType, false);
        for (int index = 0; names != nullptr && index < names->GetCount(); ++index) {
            const CResGFF file(CQVGuiCreateItemSubMenu::kTemplateType, CExoText("UTI "), CResName(*names->GetAt(index)));
            CResGFFStruct root;
            bool found = false;
            if (file.IsLoaded() && file.GetRootStruct(root) && file.ReadInt32(root, "BaseItem", found, 0) == kBaseItem &&
                found)
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
    if (matches != kTemplates * static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("not every template was read");
}
BENCHMARK(BM_TemplateBaseItemsAlone)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the item sub-menu over 5,000 templates within 2x of reading their BaseItem alone",
     Bench::TimeWithin("BM_TemplateBaseItemsAlone", "BM_ItemSubMenuFill", 2.0)},
});

ZEL_BENCHMARK_MAIN()
