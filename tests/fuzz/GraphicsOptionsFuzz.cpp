// Fuzzes the graphics option screens over an edited "texpacks" table and
// a settings file of the input's own. The input starts with a list of edits
// (a count byte, then for each a row byte, a column byte and the cell's text
// with its length) made to "texpacks"; then the settings file's text (with
// its length), which the client options load; then the stored anisotropy
// (four bytes), anti-aliasing and brightness (a byte each) put over what
// was loaded, and a byte of the device's capabilities (bit 0 multisampling,
// bit 1 anisotropic filtering). The rest are the player's presses on the
// graphics screen and the advanced screen it opens (arrows, switches,
// defaults, the slider's steps, Back and Cancel) until the input ends.
// Whatever was stored, every pending value stays in its set (the samples 0
// to 8 in steps of 2, the anisotropy a power of two up to 16, the texture
// pack a row of the table) and so does every value Back applies; the
// brightness never passes the slider's end.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiOptionPanelsData.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsGraphicsAdvanced.h"
#include "platform/EntryState.h"
#include "render/device/GLRender.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr std::size_t kMostEdits = 12;
constexpr std::size_t kMostPresses = 96;
constexpr const char* kRulesFolder = "{kApplicationSupportFolderType}\\fuzzrules";

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
    return tables;
}

CClientExoApp& Client()
{
    static CClientExoApp* const client = [] {
        auto* const made = new CClientExoApp();
        made->GetCore()->options = std::make_unique<CQVClientOptions>();
        return made;
    }();
    return *client;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
    std::string error;
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath(kRulesFolder);
    DataTools::WriteOptionPanelData(folder, &error);
    GetExoResourceManager()->RebuildDirectorySource("FUZZRULES:");
    Client();
}

bool InSet(std::int32_t value, std::initializer_list<std::int32_t> set)
{
    for (const std::int32_t member : set) {
        if (member == value)
            return true;
    }
    return false;
}

void CheckPending(const CQVGuiOptionsGraphicsAdvanced& panel)
{
    FuzzRequire(InSet(panel.GetPendingAntiAliasing(), {0, 2, 4, 6, 8}));
    FuzzRequire(InSet(panel.GetPendingAnisotropy(), {1, 2, 4, 8, 16}));
    const std::int32_t texture = panel.GetPendingTextureQuality();
    if (panel.GetLastTextureRow() >= 0)
        FuzzRequire(texture >= 0 && texture <= panel.GetLastTextureRow());
}

void Tap(CQVGuiControl& control)
{
    control.HandleInputEvent(GuiEvent::kAccept, true);
    control.HandleInputEvent(GuiEvent::kAccept, false);
}

// One press on the top screen.
void Press(CQVGuiDirector& director, CQVGuiOptionsGraphics& graphics, std::uint8_t byte)
{
    CQVGuiPanel* const top = director.GetTopModalPanel();
    if (auto* const advanced = dynamic_cast<CQVGuiOptionsGraphicsAdvanced*>(top)) {
        CQVGuiControl* const targets[] = {
            &advanced->GetAntiAliasLeft(),  &advanced->GetAntiAliasRight(), &advanced->GetTextureLeft(),
            &advanced->GetTextureRight(),   &advanced->GetAnisotropyLeft(), &advanced->GetAnisotropyRight(),
            &advanced->GetFrameBufferBox(), &advanced->GetSoftShadowsBox(), &advanced->GetVSyncBox(),
            &advanced->GetDefaultButton(),  &advanced->GetBackButton(),     &advanced->GetCancelButton()};
        CQVGuiControl& target = *targets[byte % std::size(targets)];
        const bool closing = &target == &advanced->GetBackButton() || &target == &advanced->GetCancelButton();
        const bool applied = &target == &advanced->GetBackButton();
        Tap(target);
        if (!closing) {
            CheckPending(*advanced);
        } else if (applied) {
            const CQVClientOptions& options = *Client().GetOptions();
            FuzzRequire(InSet(options.antiAliasing, {0, 2, 4, 6, 8}));
            FuzzRequire(InSet(options.anisotropy, {1, 2, 4, 8, 16}));
        }
    } else if (top == &graphics) {
        switch (byte % 6) {
        case 0:
            Tap(graphics.GetAdvancedButton());
            if (auto* const opened = dynamic_cast<CQVGuiOptionsGraphicsAdvanced*>(director.GetTopModalPanel()))
                CheckPending(*opened);
            break;
        case 1:
            Tap(graphics.GetShadowsBox());
            break;
        case 2:
            Tap(graphics.GetGrassBox());
            break;
        case 3:
            Tap(graphics.GetDefaultButton());
            break;
        default:
            graphics.SetFocusedControl(&graphics.GetGammaSlider(), false);
            graphics.HandleInputEvent(byte % 6 == 4 ? GuiEvent::kLeft : GuiEvent::kRight, true);
            break;
        }
        FuzzRequire(Client().GetOptions()->brightness <= graphics.GetGammaSlider().GetMaxValue());
    }
    director.Update(0.0f);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    static const std::vector<std::string> names{"texpacks"};
    RuleTableEdits::Apply(input, Tables(), names, input.TakeByte() % (kMostEdits + 1));
    const std::string settings = input.TakePart();
    std::ofstream(ArchiveFuzzing::DevicePath(kSettingsFileName), std::ios::binary | std::ios::trunc)
        .write(settings.data(), static_cast<std::streamsize>(settings.size()));
    CQVClientOptions& options = *Client().GetOptions();
    options.Load();
    std::uint32_t anisotropy = 0;
    for (int shift = 0; shift < 32; shift += 8)
        anisotropy |= std::uint32_t{input.TakeByte()} << shift;
    options.anisotropy = static_cast<std::int32_t>(anisotropy);
    options.antiAliasing = input.TakeByte();
    options.brightness = input.TakeByte();
    const std::uint8_t capabilities = input.TakeByte();
    GLRender::SetCapabilityMaskForTest(((capabilities & 1) != 0 ? GLRender::kCapMultisample : 0u) |
                                       ((capabilities & 2) != 0 ? GLRender::kCapAnisotropic : 0u));
    {
        CQVGuiDirector director(&Client());
        director.SetScreenSize(1024, 768);
        auto* const graphics = new CQVGuiOptionsGraphics(&director);
        graphics->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
        director.AddPanel(graphics, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        FuzzRequire(options.brightness <= graphics->GetGammaSlider().GetMaxValue());
        for (std::size_t press = 0; press < kMostPresses && !input.IsEmpty(); ++press)
            Press(director, *graphics, input.TakeByte());
        // The director deletes the screens still open as it goes.
    }
    GLRender::ResetRenderOptionsForTest();
    Zel::GetEntryState().displayChangeRequest = 0;
    return 0;
}
