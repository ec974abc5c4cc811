// Fuzzes the client's reading of the player's settings file and of the key
// mapping. Each input is the settings file (a part with its length) and the
// "keymap" table's text (the rest). The options load the file: what they
// load must stay in range (the brightness and volumes in 0..100, the camera
// rates finite), and once saved and loaded again the options must save and
// load to the same values. The key mapping then loads from the table and the
// file's "Keymapping" section, twice, as a session and a display change do:
// no control may be negative, every scale must be finite, and the second
// load must keep the descriptors and classes of the first and write nothing
// more to the file. The start-up's own display keys must give a size the
// platform accepts, 32 bits deep, at 60 Hz or more below 2000 wide, and a
// refresh rate for the display that is a rate.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "client/CClientAppCore.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDescDetailed.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoSettingsFile.h"
#include "platform/EntryState.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVRules.h"

namespace {

// Past the paired actions and every fixed event.
constexpr std::int32_t kLastEvent = 300;
constexpr int kClassCount = 6;

std::vector<std::string> Values(const CQVClientOptions& options)
{
    std::vector<std::string> values;
    for (const CExoSettingsEntry& entry : options.GetSavedEntries())
        values.push_back(std::string(entry.key.GetChars()) + "=" + entry.value.GetChars());
    return values;
}

bool InRange(const CQVClientOptions& options)
{
    return options.brightness <= 100 && options.musicVolume <= 100 && options.voiceoverVolume <= 100 &&
           options.soundEffectsVolume <= 100 && options.movieVolume <= 100 &&
           std::isfinite(options.GetKeyboardCameraDPS()) && std::isfinite(options.GetKeyboardCameraAcceleration()) &&
           std::isfinite(options.GetKeyboardCameraDeceleration());
}

void WriteSettings(const std::string& text)
{
    const std::filesystem::path path = ArchiveFuzzing::DevicePath(kSettingsFileName);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadSettings()
{
    std::ifstream file(ArchiveFuzzing::DevicePath(kSettingsFileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void CheckOptions()
{
    CQVClientOptions options;
    options.Load();
    FuzzRequire(InRange(options));
    if (options.Save() == 0)
        return;
    CQVClientOptions saved;
    saved.Load();
    FuzzRequire(InRange(saved) && saved.Save() == 1);
    CQVClientOptions again;
    again.Load();
    FuzzRequire(Values(again) == Values(saved));
}

void CheckStartUpReads()
{
    Zel::EntryState& entry = Zel::GetEntryState();
    entry.refreshRate = 60;
    const CClientAppCore::DisplaySettings display = CClientAppCore::ReadDisplaySettings();
    FuzzRequire(IsDisplaySizeAllowed(display.width, display.height));
    FuzzRequire(display.depth == 32);
    FuzzRequire(display.width >= 2000 || display.refreshRate >= 60);
    FuzzRequire(entry.refreshRate > 0 && entry.refreshRate <= CClientAppCore::kMaxRefreshRate);
    static CClientAppCore core;
    core.ReadInterfaceSettings();
}

// What one load left: each event's descriptor and the classes holding it.
struct Mapping {
    std::vector<const CExoInputEventDesc*> descriptors;
    std::vector<std::vector<bool>> classes;

    bool operator==(const Mapping&) const = default;
};

Mapping Capture(const CExoInput& input)
{
    Mapping mapping;
    for (std::int32_t event = 0; event <= kLastEvent; ++event) {
        mapping.descriptors.push_back(input.GetEventDesc(event, -1));
        std::vector<bool>& classes = mapping.classes.emplace_back();
        for (int inputClass = 0; inputClass < kClassCount; ++inputClass)
            classes.push_back(input.GetEventDesc(event, inputClass) != nullptr);
    }
    return mapping;
}

// No control below 0 (the table's negative defaults bind nothing, a saved
// value counts by its low byte) and no scale that is not finite.
bool Bindable(const CExoInputEventDesc& desc)
{
    if (desc.control < 0)
        return false;
    if (desc.IsTwoButtonAxis() && static_cast<const CExoInputeventDesc2ButtonAxis&>(desc).secondControl < 0)
        return false;
    if (!desc.IsDetailed())
        return true;
    const auto& detailed = static_cast<const CExoInputEventDescDetailed&>(desc);
    return std::isfinite(detailed.magnitude) && std::isfinite(detailed.exponent);
}

void CheckKeyMapping(const std::string& keymap)
{
    ArchiveFuzzing::WriteOnly("keymap.2da", reinterpret_cast<const std::uint8_t*>(keymap.data()), keymap.size());
    CExoResourceManager* const manager = GetExoResourceManager();
    static const bool added = manager->AddDirectorySource("FUZZ:");
    (void)added;
    manager->RebuildDirectorySource("FUZZ:");

    // One input object for the run, emptied of the last input's events.
    if (GetExoInput() == nullptr)
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
    CExoInput& input = *GetExoInput();
    input.RemoveAllFromClasses();
    static CClientAppCore core;
    CQVRules rules;
    SetRules(&rules);
    core.LoadKeyMapping();
    const Mapping first = Capture(input);
    const std::string written = ReadSettings();
    core.LoadKeyMapping();
    FuzzRequire(Capture(input) == first);
    FuzzRequire(ReadSettings() == written);
    SetRules(nullptr);
    for (const CExoInputEventDesc* desc : first.descriptors)
        FuzzRequire(desc == nullptr || Bindable(*desc));
}

} // namespace

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string settings = input.TakePart();
    const std::string keymap = input.TakeRest();
    WriteSettings(settings);
    CheckOptions();
    WriteSettings(settings);
    CheckStartUpReads();
    WriteSettings(settings);
    CheckKeyMapping(keymap);
    return 0;
}
