// Fuzzes the client's reading of the player's settings file: each input is
// the file, which the options load. What they load must stay in range (the
// brightness and volumes in 0..100, the camera rates finite), and once saved
// and loaded again the options must save and load to the same values.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"

namespace {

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

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = ArchiveFuzzing::DevicePath(kSettingsFileName);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    CQVClientOptions options;
    options.Load();
    FuzzRequire(InRange(options));
    if (options.Save() == 0)
        return 0;
    CQVClientOptions saved;
    saved.Load();
    FuzzRequire(InRange(saved) && saved.Save() == 1);
    CQVClientOptions again;
    again.Load();
    FuzzRequire(Values(again) == Values(saved));
    return 0;
}
