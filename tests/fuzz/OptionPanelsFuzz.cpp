// Fuzzes the option panels over what the player's settings file says. An
// input is the settings file's text (a part with its length), which the
// options load; the rest drives the panels: each byte opens one of them
// over the top one, or sends the top panel an event (accept, cancel, the
// second accept, the back key, the defaults, directions, scrolling), taps
// one of its controls or highlights one. Whatever the file and the taps,
// every value a panel shows stays in its set: the sliders within 0..their
// maximum, the volumes the mixer takes finite and in 0..1, the stored
// volumes no more than the sliders' 100 once the sound panel has shown
// them, the mouse-button swap 0 or 1 once its box was tapped.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiOptionPanelsData.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiSlider.h"
#include "gui/frontend/CQVGuiInGameAutoPause.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "gui/frontend/CQVGuiOptionsMouse.h"
#include "gui/frontend/CQVGuiOptionsSound.h"
#include "gui/frontend/OptionPanel.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr std::size_t kMostActions = 96;
constexpr std::size_t kMostOpenPanels = 6;
constexpr std::int32_t kEvents[] = {39, 40, 42, 45, 46, 47, 48, 49, 50, 57, 58, 63, 64, 500, 501};

void SetUp()
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(16 * 1024 * 1024);
    SetExoResourceManager(&manager);
    std::string error;
    DataTools::WriteOptionPanelData(ArchiveFuzzing::Folder(), &error);
    manager.AddDirectorySource("FUZZ:");
    static CExoSoundSystem sound(nullptr, GetPlatformTimeSource());
    SetSoundSystem(&sound);
}

void WriteSettings(const std::string& text)
{
    const std::filesystem::path path = ArchiveFuzzing::DevicePath(kSettingsFileName);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ShareInRange(float share)
{
    return std::isfinite(share) && share >= 0.0f && share <= 1.0f;
}

void Check(CQVGuiPanel& panel, const CQVClientOptions& options)
{
    for (CQVGuiControl* const control : panel.GetControls()) {
        if (const CQVGuiSlider* const slider = control != nullptr ? control->AsSlider() : nullptr)
            FuzzRequire(slider->GetValue() >= 0 && slider->GetValue() <= slider->GetMaxValue());
    }
    const CExoSoundSystem& sound = *GetSoundSystem();
    FuzzRequire(ShareInRange(sound.GetMusicVolume()) && ShareInRange(sound.GetVoiceVolume()) &&
                ShareInRange(sound.GetEffectsVolume()));
    if (dynamic_cast<CQVGuiOptionsSound*>(&panel) != nullptr)
        FuzzRequire(options.musicVolume <= 100 && options.voiceoverVolume <= 100 &&
                    options.soundEffectsVolume <= 100 && options.movieVolume <= 100);
}

CQVGuiPanel* OpenPanel(CQVGuiDirector& director, std::uint8_t kind)
{
    switch (kind % 5) {
    case 0:
        return OptionPanel::Open<CQVGuiOptionsMain>(&director);
    case 1:
        return OptionPanel::Open<CQVGuiOptionsFeedback>(&director);
    case 2:
        return OptionPanel::Open<CQVGuiOptionsSound>(&director);
    case 3:
        return OptionPanel::Open<CQVGuiOptionsMouse>(&director);
    default:
        return OptionPanel::Open<CQVGuiInGameAutoPause>(&director);
    }
}

void Act(FuzzInput& input, CQVGuiDirector& director, CQVClientOptions& options)
{
    bool toggled = false;
    for (std::size_t action = 0; action < kMostActions && !input.IsEmpty(); ++action) {
        const std::uint8_t byte = input.TakeByte();
        CQVGuiPanel* top = director.GetTopModalPanel();
        if (top == nullptr || (byte % 4 == 0 && director.GetModalStack().size() < kMostOpenPanels)) {
            top = OpenPanel(director, byte >> 2);
        } else if (byte % 4 == 1) {
            const std::int32_t event = kEvents[(byte >> 2) % std::size(kEvents)];
            top->HandleInputEvent(event, true);
            top->HandleInputEvent(event, false);
        } else if (!top->GetControls().empty()) {
            CQVGuiControl* const control = top->GetControls()[(byte >> 2) % top->GetControls().size()];
            if (control != nullptr) {
                const std::int32_t event = byte % 4 == 2 ? 39 : 0;
                auto* const mouse = dynamic_cast<CQVGuiOptionsMouse*>(top);
                toggled = toggled || (event == 39 && mouse != nullptr && control == &mouse->GetReverseButtonsBox());
                control->HandleInputEvent(event, true);
                control->HandleInputEvent(event, false);
            }
        }
        director.Update(0.1f);
        if (CQVGuiPanel* const shown = director.GetTopModalPanel())
            Check(*shown, options);
    }
    if (toggled)
        FuzzRequire(options.reverseMouseButtons == 0 || options.reverseMouseButtons == 1);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    WriteSettings(input.TakePart());
    {
        CClientExoApp client;
        client.GetCore()->options = std::make_unique<CQVClientOptions>();
        CQVClientOptions& options = *client.GetCore()->options;
        options.Load();
        CQVGuiDirector director(&client);
        director.SetScreenSize(1024, 768);
        Act(input, director, options);
        director.DeleteOwnedPanels();
    }
    return 0;
}
