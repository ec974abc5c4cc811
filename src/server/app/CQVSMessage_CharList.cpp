// The character list: the client asks which characters its player may
// join with, and the server answers with the player's vault characters and
// the module's saved player list.
#include <algorithm>
#include <vector>

#include "server/app/CQVCharacterListEntry.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"

namespace {

// The list counts its entries in 16 bits.
constexpr std::size_t kMaxListedCharacters = 0xFFFF;

} // namespace

// Serves two requests. A file request is answered at once through SendCharacterFile; a list
// request only puts the player among the core's waiting players, so a true result there means
// queued, not answered.
bool CQVSMessage::HandleCharList(CQVSPlayer& player, std::uint8_t minor, std::uint32_t bodyLength)
{
    if (minor == kCharListFileRequest) {
        // Both fields are read before either is judged: a short body shows only once the reads
        // have run past its end, and leftover bytes refuse the request as well.
        const std::uint8_t kind = ReadUInt8(8);
        const CExoText name = ReadResName(16).GetText();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // The name becomes part of a file name: a plain resource name, or
        // the player list's element number, only.
        if (kind != CQVSPlayer::kRequestListedCharacter && !CServerAppCore::IsPlainModuleName(name)) {
            return false;
        }
        return SendCharacterFile(player, kind, name);
    }
    // A list request has no body, so a single extra byte refuses it.
    if (minor != kCharListRequest || bodyLength != 0) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    return core != nullptr && core->AddWaitingPlayer(player.GetPlayerId());
}

// Vault characters are gathered first and the module works on the same list afterwards. With no
// module loaded the answer still goes out, holding the vault characters alone.
bool CQVSMessage::SendCharacterList(const CQVSPlayer& player)
{
    std::vector<CQVCharacterListEntry> list;
    player.ListVaultCharacters(list);
    CServerExoApp* const server = GetServerExoApp();
    if (const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr) {
        module->BuildCharacterList(player, list);
    }
    // The capped count drives both the 16-bit field and the loop, so the two agree. Uncapped,
    // 70000 entries would be announced as 4464 while 70000 followed.
    const std::size_t count = std::min(list.size(), kMaxListedCharacters);
    BeginWrite(64, static_cast<std::int32_t>(player.GetPlayerId()), 0);
    WriteUInt16(static_cast<std::uint16_t>(count), 16);
    for (std::size_t index = 0; index < count; ++index) {
        const CQVCharacterListEntry& entry = list[index];
        WriteLocStringForPlayer(entry.firstName, 0);
        WriteLocStringForPlayer(entry.lastName, 0);
        WriteResName(entry.resName, 16);
        WriteUInt8(entry.kind, 8);
        WriteUInt16(entry.portraitId, 16);
        WriteResName(entry.portraitName, 16);
        // Same rule as for the entries: the byte written must equal the number of class and level
        // pairs after it, or the client would misread every later entry.
        const std::size_t classes = std::min(entry.classes.size(), CQVCharacterListEntry::kMaxClasses);
        WriteUInt8(static_cast<std::uint8_t>(classes), 8);
        for (std::size_t slot = 0; slot < classes; ++slot) {
            WriteInt32(entry.classes[slot].classId, 32);
            WriteUInt8(entry.classes[slot].level, 8);
        }
    }
    return Send(player.GetPlayerId(), kMajorCharList, kCharListAnswer);
}

// The file is built before the message is begun, so a request that yields no file returns false
// with nothing written or sent.
bool CQVSMessage::SendCharacterFile(const CQVSPlayer& player, std::uint8_t kind, const CExoText& name)
{
    std::vector<std::uint8_t> file;
    if (!player.BuildRequestedCharacterFile(kind, name, file)) {
        return false;
    }
    // The size grows with the file: 1000 bytes of file ask for 1024, the extra 24 being for the
    // kind, name and length ahead of it.
    BeginWrite(static_cast<std::int32_t>(file.size()) + 24, static_cast<std::int32_t>(player.GetPlayerId()), 0);
    WriteUInt8(kind, 8);
    WriteResName(CResName(name), 16);
    WriteUInt32(static_cast<std::uint32_t>(file.size()), 32);
    WriteBytes(file.data(), static_cast<std::uint32_t>(file.size()));
    return Send(player.GetPlayerId(), kMajorCharList, kCharListFile);
}
