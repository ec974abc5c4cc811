// The players and characters as the server tells the client of them: the
// list of connected players, and the player's own character handed back.
#include <algorithm>
#include <list>
#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/CQVCPlayer.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr std::uint8_t kPlayerListWhole = 1;
constexpr std::uint8_t kPlayerListAdd = 2;
constexpr std::uint8_t kPlayerListRemove = 3;
constexpr std::uint8_t kDownloadFile = 2;
constexpr std::uint8_t kDownloadVaultSave = 3;
// Numbers up to this one come alone in the message. The two above it, 0xFFFE and 0xFFFF, are
// followed by a 16-character name, so this bound decides how many bytes ReadPlayerRecord reads.
constexpr std::uint16_t kLastNumberedPortrait = 0xFFFD;
constexpr std::uint16_t kNamedFemalePortrait = 0xFFFE;
constexpr std::uint16_t kTypeImage = 3;

// The portrait of a player's creature past the numbered ones of the
// portraits table: the named image when it exists, else the stand-in
// picture of its kind.
CResName NamedPortraitOf(std::uint16_t id, const CResName& received)
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    // The empty name and the missing manager are ruled out first, so HasResource is asked only
    // about a real name.
    if (!received.GetText().IsEmpty() && manager != nullptr && manager->HasResource(received, kTypeImage)) {
        return received;
    }
    // The caller passes only ids above 0xFFFD, so the male picture here stands for 0xFFFF.
    return CResName(id == kNamedFemalePortrait ? "po_hu_f_99_" : "po_hu_m_99_");
}

} // namespace

// Handles the player list: a removal carries one id, an addition one record, and the whole list a
// count byte followed by that many records. False means an unknown minor, a body of the wrong
// length or the removal of an unlisted player.
bool CQVCMessage::HandlePlayerList(std::uint8_t minor)
{
    if (IsReadPastEnd()) {
        return false;
    }
    std::list<std::unique_ptr<CQVCPlayer>>& players = m_app.GetCore()->players;
    if (minor == kPlayerListRemove) {
        const std::uint32_t id = ReadUInt32(32);
        // The length is checked before the search, so a body cut short cannot remove a player by a
        // half-read id.
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        const auto found = std::find_if(players.begin(), players.end(),
                                        [id](const auto& player) { return player->playerId == id; });
        if (found == players.end()) {
            return false;
        }
        players.erase(found);
        return true;
    }
    std::uint32_t count = 1;
    if (minor == kPlayerListWhole) {
        // The old list goes before the records are read. A bad record therefore leaves the list
        // holding just the players read up to it.
        players.clear();
        count = ReadUInt8(8);
    } else if (minor != kPlayerListAdd) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!ReadPlayerRecord()) {
            return false;
        }
    }
    return !HasUnreadData();
}

// Reads one record into locals and touches the list only after the read proves complete, so a
// record cut short changes no player.
bool CQVCMessage::ReadPlayerRecord()
{
    const std::uint32_t id = ReadUInt32(32);
    const ObjectId controlled = ReadUInt64();
    const CExoText playerName = ReadText(32);
    const bool details = ReadBool();
    ObjectId creatureId = kInvalidObjectId;
    CExoText fullName;
    std::uint16_t portraitId = 0;
    CResName portraitName;
    if (details) {
        creatureId = ReadUInt64();
        const CExoText first = ReadLocText();
        const CExoText last = ReadLocText();
        // A lone first name gets no trailing space: "Mira" and "" give "Mira", "Mira" and "Dol"
        // give "Mira Dol".
        fullName = last.IsEmpty() ? first : first + CExoText(" ") + last;
        portraitId = ReadUInt16(16);
        if (portraitId > kLastNumberedPortrait) {
            portraitName = ReadResName(16);
        }
    }
    if (IsReadPastEnd()) {
        return false;
    }
    std::list<std::unique_ptr<CQVCPlayer>>& players = m_app.GetCore()->players;
    auto found =
        std::find_if(players.begin(), players.end(), [id](const auto& player) { return player->playerId == id; });
    if (found == players.end()) {
        auto made = std::make_unique<CQVCPlayer>();
        made->playerId = id;
        // New players go to the front, so records for 1, 2 and 3 read into an empty list stand as
        // 3, 2, 1.
        players.push_front(std::move(made));
        found = players.begin();
    }
    CQVCPlayer& player = **found;
    player.controlledObject = controlled;
    player.playerName = playerName;
    // Without details the creature's name, id and portrait from an earlier record stay as they
    // were.
    if (details) {
        player.creatureName = fullName;
        player.creatureId = creatureId;
        player.SetPortrait(portraitId);
        if (portraitId > kLastNumberedPortrait)
            player.portraitName = NamedPortraitOf(portraitId, portraitName);
    }
    return true;
}

bool CQVCMessage::HandleCharacterDownload(std::uint8_t minor)
{
    CClientAppCore& core = *m_app.GetCore();
    if (minor == kDownloadFile) {
        // The two texts are read only to move past them to the byte count.
        ReadLocText();
        ReadLocText();
        const std::uint32_t count = ReadUInt32(32);
        const std::uint8_t* const bytes = ReadBytes(count);
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        core.SetDownloadedCharacter(bytes, count, 0);
        return true;
    }
    if (minor == kDownloadVaultSave) {
        const CExoText fileName = ReadText(32);
        const bool ownFolder = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        // The file name travels through the same call as a file's bytes. Its last argument is 1
        // only when the message's flag is set.
        core.SetDownloadedCharacter(reinterpret_cast<const std::uint8_t*>(fileName.GetChars()),
                                    static_cast<std::uint32_t>(fileName.Length()), ownFolder ? 1 : 0);
        return true;
    }
    return false;
}
