// Fuzzes the credits over a "credits" table made from the input: a row
// count byte, then each row's string reference (two bytes; the low ones name
// the talk table's empty, short, long and many-lined texts, the rest name
// nothing), then the frames' time steps until ten simulated minutes have
// passed or the panel closes (a byte of 255 is a tap). Whatever the rows,
// the text's alpha stays within 0..1, the row never passes the count, the
// pages are over within their five seconds each, and once the text has
// scrolled out (no font here: at once) and no music plays the panel closes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiScreensData.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "resources/CTlkTable.h"

namespace {

constexpr const char* kLayouts = "{kApplicationSupportFolderType}\\fuzzcredits";
constexpr float kMinutes = 600.0f;
// A page fades in and stays three seconds and is gone two more; a frame
// ends at most one of its two phases, whatever its step, so a page may take
// up to two of the longest steps more.
constexpr float kLongestStep = 254.0f / 64.0f;
constexpr float kPageSeconds = 5.0f + 2.0f * kLongestStep;
constexpr std::uint8_t kTap = 255;
constexpr std::int32_t kCancel = 46;

void Fail(const char* what)
{
    std::fprintf(stderr, "credits fuzz: %s\n", what);
    std::abort();
}

void SetUp()
{
    FormatReaderFuzzing::SetUp();
    std::string error;
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath(kLayouts);
    if (!DataTools::WriteDataFile(folder / "credits.gui", DataTools::BuildGuiLayout(DataTools::CreditsLayout()),
                                  &error))
        Fail(error.c_str());
    DataTools::TlkFileSpec talk;
    DataTools::SetTlkString(talk, 1, "The Lantern Quay");
    DataTools::SetTlkString(talk, 2, std::string(2000, 'w'));
    std::string lines;
    for (int line = 0; line < 400; ++line)
        lines += "Ropes and tar\n";
    DataTools::SetTlkString(talk, 3, lines);
    if (!DataTools::WriteDataFile(folder / "creditstalk.tlk", DataTools::BuildTlk(talk), &error))
        Fail(error.c_str());
    GetExoSystem()->GetPathAliases().AddAlias("FUZZCREDITS", kLayouts);
    GetExoResourceManager()->AddDirectorySource("FUZZCREDITS:");
    static CTlkTable table;
    if (!table.OpenFile(CExoText("FUZZCREDITS:creditstalk"), 0))
        Fail("the talk table does not open");
    SetTlkTable(&table);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t rows = input.TakeByte();
    DataTools::TwoDATable table{{"Name"}, {}, {}};
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint32_t reference = input.TakeByte() | std::uint32_t{input.TakeByte()} << 8;
        table.rows.push_back({std::to_string(row), {std::to_string(reference)}});
    }
    const std::string bytes = DataTools::BuildTextTwoDA(table);
    ArchiveFuzzing::WriteOnly("credits.2da", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    static const bool added = GetExoResourceManager()->AddDirectorySource("FUZZ:");
    (void)added;
    GetExoResourceManager()->RebuildDirectorySource("FUZZ:");

    CQVGuiDirector director(nullptr);
    director.SetScreenSize(1024, 768);
    CQVGuiInGameCredits credits(&director, CExoText("fuzz_song"));
    if (credits.GetRowCount() != rows)
        Fail("the panel lost rows of the table");
    float elapsed = 0.0f;
    bool closed = false;
    bool scrolledOut = false;
    while (elapsed < kMinutes && !closed) {
        const std::uint8_t byte = input.IsEmpty() ? 64 : input.TakeByte();
        if (byte == kTap) {
            credits.HandleInputEvent(kCancel, true);
        } else {
            const float step = static_cast<float>(byte) / 64.0f;
            credits.Draw(step);
            elapsed += step;
        }
        closed = (credits.GetFlags() & CQVGuiPanelFlags::kDeletePending) != 0;
        const float alpha = credits.GetTextLabel().GetText().GetStyle().GetAlpha();
        if (!std::isfinite(alpha) || alpha < 0.0f || alpha > 1.0f)
            Fail("the text's alpha left 0..1");
        // The next row to show: 1 once the first is up, even with none.
        if (credits.GetCurrentRow() > std::max<std::uint32_t>(credits.GetRowCount(), 1))
            Fail("the row passed the count");
        if (closed)
            break;
        // A frame that found the text scrolled out with no music closes the
        // panel on the next.
        if (scrolledOut && !credits.IsPageMode() && byte != kTap && byte != 0)
            Fail("the credits ended but the panel stayed");
        scrolledOut = !credits.IsPageMode() && credits.HasScrolledToEnd();
        if (credits.IsPageMode() && elapsed > kPageSeconds * static_cast<float>(rows) + kPageSeconds)
            Fail("the pages outlasted their time");
    }
    return 0;
}
