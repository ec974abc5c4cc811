// Fuzzes the status summary as an autosave brings it back: an input is a
// save's "savenfo" file, whose AUTOSAVEPARAMS struct's STATUSSUMMARY is read
// into the panel's record, and the panel is then shown and closed over the
// demo's layout. Whatever the record holds, the rows it shows stay inside
// the panel, the descriptions never grow past their widest, and closing
// starts the record again with its suppress count kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArchiveFuzzing.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiScreensData.h"
#include "exobase/CExoPathAliases.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiStatusSummary.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/CQVAutoSaveParams.h"

namespace {

constexpr const char* kFolder = "summary";
constexpr const char* kLayouts = "{kApplicationSupportFolderType}\\fuzzgui";

void SetUp()
{
    ArchiveFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias("SAVES", ArchiveFuzzing::kFolder);
    static CExoResourceManager manager(16 * 1024 * 1024);
    SetExoResourceManager(&manager);
    std::string error;
    if (!DataTools::WriteDataFile(ArchiveFuzzing::DevicePath(kLayouts) / "statussummary.gui",
                                  DataTools::BuildGuiLayout(DataTools::StatusSummaryLayout()), &error)) {
        std::fprintf(stderr, "status summary fuzz set-up: %s\n", error.c_str());
        std::abort();
    }
    GetExoSystem()->GetPathAliases().AddAlias("FUZZGUI", kLayouts);
    manager.AddDirectorySource("FUZZGUI:");
}

// The record the save's AUTOSAVEPARAMS carry; the default one when the file
// has none.
CQVStatusSummary ReadRecord()
{
    CQVStatusSummary record;
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText source = CExoText("SAVES:") + CExoText(kFolder);
    if (!manager->AddDirectorySource(source))
        return record;
    {
        CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
        CResGFFStruct root;
        CResGFFStruct params;
        CQVAutoSaveParams resume;
        if (info.GetRootStruct(root) && info.ReadStruct(params, root, "AUTOSAVEPARAMS")) {
            resume.Read(info, params);
            record = resume.statusSummary;
        }
    }
    manager->DeleteDirectorySource(source);
    return record;
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly(std::string(kFolder) + "/savenfo.res", data, size);
    const CQVStatusSummary record = ReadRecord();

    CQVGuiDirector director(nullptr);
    director.SetScreenSize(1024, 768);
    CQVGuiStatusSummary panel(&director);
    if (!panel.CanShow())
        __builtin_trap();
    panel.GetRecord() = record;
    director.AddPanel(&panel, CQVGuiDirector::kAddModal, false);
    const CQVGuiExtent shown = panel.GetExtent();
    for (std::int32_t row = 0; row < CQVGuiStatusSummary::kRows; ++row) {
        const CQVGuiLabel& description = panel.GetDescription(row);
        if (!description.IsVisible())
            continue;
        const CQVGuiExtent extent = description.GetExtent();
        if (extent.width > CQVGuiStatusSummary::kWidestBelow + CQVGuiStatusSummary::kWidthStep ||
            extent.top < 0 || extent.top > shown.height)
            __builtin_trap();
    }
    director.RemovePanel(&panel);
    panel.RaiseHudNotices();
    const CQVStatusSummary& after = panel.GetRecord();
    if (after.suppressed != record.suppressed || after.flags != 0 || after.credits != 0 || after.experience != 0)
        __builtin_trap();
    return 0;
}
