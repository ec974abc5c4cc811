// The module's saved player list as a joining player sees it: the
// characters it may choose.
#include <algorithm>
#include <cstdio>

#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"

namespace {

CExoText TextFor(CExoLocText name, std::int32_t language)
{
    CExoText text;
    name.GetString(language, text, 0);
    return text;
}

} // namespace

void CQVSModule::BuildCharacterList(const CQVSPlayer& player, std::vector<CQVCharacterListEntry>& list) const
{
    const std::int32_t language = player.GetLanguage();
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        const PlayerEntry& entry = m_players[index];
        const CExoText first = TextFor(entry.firstName, language);
        const CExoText last = TextFor(entry.lastName, language);
        const bool repeated = std::any_of(list.begin(), list.end(), [&](const CQVCharacterListEntry& listed) {
            return TextFor(listed.firstName, language) == first && TextFor(listed.lastName, language) == last;
        });
        if (repeated) {
            continue;
        }
        CQVCharacterListEntry character;
        character.firstName = entry.firstName;
        character.lastName = entry.lastName;
        character.kind = CQVCharacterListEntry::kKindModulePlayer;
        char number[16];
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(index));
        character.resName = CResName(number);
        list.push_back(character);
    }
}
