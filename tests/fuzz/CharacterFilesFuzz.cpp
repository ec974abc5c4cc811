// Fuzzes a player's character file as the server takes it in: an input is a
// selector byte and the "BIC " file. Bit 0 clear: the file is uploaded by
// the player's client, kept as the server's temporary character and loaded
// as the player's creature. Bit 0 set: the file lies in the server's vault,
// which the player's character list reads (names, portrait and classes of
// each file), and the player logs in with it by name. A creature that loads
// enters the game; the module is an empty one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "WorldFuzzing.h"
#include "server/app/CQVCharacterListEntry.h"
#include "server/app/CQVSPlayer.h"

namespace {

constexpr const char* kVaultFile = "vault/fz_char.bic";
constexpr const char* kVaultName = "fz_char";
// The "Login" kinds of a character the client sends: a file it uploads,
// and a vault file it names.
constexpr std::int32_t kUploadedCharacter = 1;
constexpr std::int32_t kNamedCharacter = 2;
constexpr std::uint32_t kPlayerId = 7;

void SetUp()
{
    WorldFuzzing::SetUp();
    CExoPathAliases& aliases = GetExoSystem()->GetPathAliases();
    aliases.AddAlias("SERVERVAULT", "{kApplicationSupportFolderType}\\fuzz\\vault");
    aliases.AddAlias("TEMP", "{kApplicationSupportFolderType}\\fuzztemp");
    std::filesystem::create_directories(ArchiveFuzzing::DevicePath("{kApplicationSupportFolderType}\\fuzztemp"));
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const bool inVault = (input.TakeByte() & 1) != 0;
    const std::string file = input.TakeRest();
    CServerAppCore* const core = WorldFuzzing::Server()->GetCore();
    CQVSPlayer player(kPlayerId);
    if (!inVault) {
        core->ReceiveCharacter(kUploadedCharacter, player, CExoText(),
                               reinterpret_cast<const std::uint8_t*>(file.data()),
                               static_cast<std::uint32_t>(file.size()));
        return 0;
    }
    ArchiveFuzzing::WriteOnly(kVaultFile, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    std::vector<CQVCharacterListEntry> list;
    player.ListVaultCharacters(list);
    FuzzRequire(list.size() <= 1);
    for (const CQVCharacterListEntry& entry : list) {
        FuzzRequire(entry.classes.size() <= CQVCharacterListEntry::kMaxClasses);
    }
    core->ReceiveCharacter(kNamedCharacter, player, CExoText(kVaultName), nullptr, 0);
    return 0;
}
