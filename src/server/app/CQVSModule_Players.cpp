// The module's saved player list as a joining player sees it: the
// characters it may choose.
#include <cstdio>
#include <utility>

#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"

void CQVSModule::BuildCharacterList(const CQVSPlayer& player, std::vector<CQVCharacterListEntry>& list) const
{
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        const PlayerEntry& entry = m_players[index];
        CQVCharacterListEntry character;
        character.firstName = entry.firstName;
        character.lastName = entry.lastName;
        character.kind = CQVCharacterListEntry::kKindModulePlayer;
        char number[16];
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(index));
        character.resName = CResName(number);
        AddCharacterListEntry(list, std::move(character), player.GetLanguage());
    }
}
