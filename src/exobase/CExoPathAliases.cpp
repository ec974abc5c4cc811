/*
 * Turns "ALIAS:name" into a path by way of a list of folders sorted by upper-cased alias name.
 * AddAlias keeps the order and the closing backslash that ResolveFileName relies on when it joins
 * folder and name. GetAliasPath does the lookup, and the base system object supplies the
 * extension.
 */
#include "exobase/CExoPathAliases.h"

#include <algorithm>
#include <string>
#include <vector>

#include "exobase/CExoSystem.h"

namespace {

struct CExoPathAlias {
    CExoText name;
    CExoText directory;
};

} // namespace

class CExoPathAliasesInternal {
public:
    // Returned when no alias matches.
    const CExoText empty{};
    // In ascending name order.
    std::vector<CExoPathAlias> aliases;
};

CExoPathAliases::CExoPathAliases() : m_internal(std::make_unique<CExoPathAliasesInternal>()) {}

CExoPathAliases::~CExoPathAliases() = default;

void CExoPathAliases::AddAlias(const CExoText& name, const CExoText& directory)
{
    if (directory.IsEmpty()) {
        return;
    }
    CExoPathAlias alias{name.ToUpper(), directory};
    if (directory.GetChar(directory.Length() - 1) != '\\') {
        alias.directory = directory + "\\";
    }
    std::vector<CExoPathAlias>& aliases = m_internal->aliases;
    // Strictly greater, so an equal name is inserted behind those already there and the first one
    // added keeps winning.
    const auto isGreater = [&](const CExoPathAlias& other) { return other.name > alias.name; };
    aliases.insert(std::find_if(aliases.begin(), aliases.end(), isGreater), std::move(alias));
}

// The result refers into the alias list or to the shared empty text; a later AddAlias may move the
// entries, so copy it to keep it.
const CExoText& CExoPathAliases::GetAliasPath(const CExoText& text, int count) const
{
    if (text.IsEmpty()) {
        return m_internal->empty;
    }
    const int length = count == 0 ? text.Length() : count;
    for (const CExoPathAlias& alias : m_internal->aliases) {
        // A shortened alias matches too: "MOD" finds "MODULES" unless an earlier name also begins
        // with "MOD".
        if (alias.name.PrefixEqualsNoCase(text, length)) {
            return alias.directory;
        }
    }
    return m_internal->empty;
}

CExoText CExoPathAliases::ResolveFileName(const CExoText& aliasedName, std::uint16_t type) const
{
    const int colon = aliasedName.FindCharacter(':');
    // Besides a missing colon, this stops a leading one, whose count of 0 would make GetAliasPath
    // match the whole text.
    if (colon < 1) {
        return CExoText();
    }
    const CExoText& directory = GetAliasPath(aliasedName, colon);
    if (directory.IsEmpty()) {
        return CExoText();
    }
    const char* rest = aliasedName.GetChars() + colon + 1;
    if (*rest == '\\') {
        ++rest;
    }
    // With "MODULES" bound to "data\", both "MODULES:area01" and "MODULES:\area01" give
    // "data\area01" before the extension.
    CExoText path = directory + rest;
    const CExoSystem* system = GetExoSystem();
    const CExoText& extension =
        system != nullptr ? system->GetExtensionOfType(type) : m_internal->empty;
    if (!extension.IsEmpty()) {
        path = path + "." + extension;
    }
    return path;
}

CExoText AfterFirstColon(const CExoText& aliasedName)
{
    const std::string text = aliasedName.GetChars();
    const std::size_t colon = text.find(':');
    // Only the first colon splits, so "A:b:c" gives "b:c", and a name ending in its only colon
    // gives the empty text.
    return colon == std::string::npos ? aliasedName : CExoText(text.substr(colon + 1).c_str());
}
