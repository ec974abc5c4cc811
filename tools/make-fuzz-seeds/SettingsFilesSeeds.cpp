// Seeds of the settings-file fuzz target: a section and a key (each with its
// 16-bit length), then a file that is read as an INI-style settings file and
// as a "key = value" file.
#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

std::string Seed(const std::string& section, const std::string& key, const std::string& file)
{
    DataTools::ByteWriter seed;
    seed.PutU16(static_cast<std::uint16_t>(section.size()));
    seed.PutBytes(section);
    seed.PutU16(static_cast<std::uint16_t>(key.size()));
    seed.PutBytes(key);
    seed.PutBytes(file);
    return seed.Take();
}

std::vector<std::string> SettingsFilesSeeds()
{
    return {
        Seed("Sound Options", "Volume",
             "[Sound Options]\nVolume=80\nMute = 0\n\n[Game Options]\nDifficulty=2\n"),
        Seed("Alias", "HD0", "[Alias]\r\nHD0=.\\data\r\n; a comment\r\n[Alias]\r\nHD0=again\r\n"),
        Seed("", "key", "# a comment\nkey = yes\nnumber = -12\nbroken line\nkey = no\n"),
        Seed("Game Options", "Name", "\"Greeting\" = \"Hello\\nthere\";\nName=\xC3\xA9t\xC3\xA9\n"),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("settings_files", SettingsFilesSeeds);
