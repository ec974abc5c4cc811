/*
 * Builds a character list without repeats by comparing names as text in one language, scanning the
 * list on each addition.
 */
#include "server/app/CQVCharacterListEntry.h"

#include <algorithm>
#include <utility>

#include "exobase/CExoText.h"

namespace {

CExoText TextFor(CExoLocText name, std::int32_t language)
{
    CExoText text;
    name.GetString(language, text, 0);
    return text;
}

} // namespace

void AddCharacterListEntry(std::vector<CQVCharacterListEntry>& list, CQVCharacterListEntry entry,
                           std::int32_t language)
{
    // Both texts are taken before entry is moved into the list. A shared first name alone is no
    // repeat.
    const CExoText first = TextFor(entry.firstName, language);
    const CExoText last = TextFor(entry.lastName, language);
    const bool repeated = std::any_of(list.begin(), list.end(), [&](const CQVCharacterListEntry& listed) {
        return TextFor(listed.firstName, language) == first && TextFor(listed.lastName, language) == last;
    });
    if (!repeated) {
        list.push_back(std::move(entry));
    }
}
