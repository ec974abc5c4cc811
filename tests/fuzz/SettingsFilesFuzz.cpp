// Fuzzes the readers of the engine's text settings: the INI-style settings
// file, and the "key = value" files of the preferences and the string
// tables. An input is a section and a key (each a part with its length) and
// the file, which each reader reads in turn. The settings file's entry is
// then written and must read back as written.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "exobase/CExoSettingsFile.h"
#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/Preferences.h"

namespace {

// The settings file is named as the engine names its own: a path the file
// layer maps into the program's folder.
const std::string kSettingsName = std::string(ArchiveFuzzing::kFolder) + "\\settings.ini";
constexpr const char* kApplicationId = "fuzz";
constexpr const char* kStringTable = "fuzz";
// Keys every input is also asked for.
constexpr const char* kFixedKeys[] = {"", "key", "Sound", "#", "="};

void SetUp()
{
    ArchiveFuzzing::SetUp();
    const std::filesystem::path config = ArchiveFuzzing::Folder() / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Zel::SetPrefsApplicationId(kApplicationId);
    std::filesystem::create_directories(config / kApplicationId);
    Zel::SetBundleResourceFolder(ArchiveFuzzing::Folder().string());
    Zel::RegisterStringTable(kStringTable);
}

void ReadKeyValueFiles(const std::string& key)
{
    for (const char* asked : kFixedKeys) {
        Zel::GetPrefBool(asked, false);
        Zel::GetPrefInt(asked, 0);
        Zel::GetLocalizedString(asked, "");
    }
    Zel::GetPrefBool(key, true);
    Zel::GetPrefInt(key, -1);
    Zel::GetLocalizedString(key, "default");
    Zel::GetLocalizedStringUtf8(key, "default");
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string section = input.TakePart();
    const std::string key = input.TakePart();
    const std::string file = input.TakeRest();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    ArchiveFuzzing::WriteOnly("settings.ini", bytes, file.size());
    ArchiveFuzzing::Write(std::string("config/") + kApplicationId + "/preferences.txt", bytes,
                          file.size());
    ArchiveFuzzing::Write(std::string(kStringTable) + ".strings", bytes, file.size());
    Zel::ForgetLoadedStringTables();
    ReadKeyValueFiles(key);

    CExoSettingsFileInternal settings;
    CExoText value;
    for (const char* asked : kFixedKeys) {
        settings.ReadEntry(value, kSettingsName.c_str(), section.c_str(), asked);
    }
    settings.ReadEntry(value, kSettingsName.c_str(), section.c_str(), key.c_str());
    const CExoText written("written value");
    if (settings.WriteEntry(written, kSettingsName.c_str(), section.c_str(), key.c_str())) {
        // Read from the file again, not from the cache.
        CExoSettingsFileInternal reread;
        CExoText readBack;
        FuzzRequire(reread.ReadEntry(readBack, kSettingsName.c_str(), section.c_str(), key.c_str()) &&
                    readBack == written);
    }
    return 0;
}
