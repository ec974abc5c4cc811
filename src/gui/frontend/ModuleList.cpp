/*
 * Collects module file names from the module folders and merges them into one list of base names.
 * ListModulesOnDisk drives this: AddFilesOf fills one list per file type, kept in order by
 * InsertSorted, and MergeModuleNames walks both side by side. The merge relies on that order.
 * IsPlainModuleName stands apart and checks a single name.
 */
#include "gui/frontend/ModuleList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"

namespace ModuleList {

namespace {

constexpr std::uint16_t kTypeMod = 2011;
constexpr std::uint16_t kTypeRim = 3002;
constexpr std::size_t kExtensionLength = 4;
constexpr std::size_t kMaxResourceName = 16;
constexpr int kLiveFolders = 6;
// The scripts' half of a resource image.
constexpr const char* kScriptImageSuffix = "_s.rim";

std::string Lower(const std::string& text)
{
    std::string lower = text;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F may have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Ignores case, so "Hall_S.rim" is left out while "Hall.rim" counts. A name of four characters or
// fewer would have no base left.
bool IsModuleFile(const std::string& name)
{
    return name.size() > kExtensionLength && Lower(name).find(kScriptImageSuffix) == std::string::npos;
}

// The base name of the next module file at or after the index (moved past
// what is no module); none once the list is through.
std::optional<std::string> NextBase(const std::vector<std::string>& names, std::size_t& index)
{
    // Moves the caller's index past skipped files but not past the one found, so asking again
    // gives the same name until the caller steps on.
    while (index < names.size() && !IsModuleFile(names[index]))
        ++index;
    if (index >= names.size())
        return std::nullopt;
    return names[index].substr(0, names[index].size() - kExtensionLength);
}

void AddFilesOf(const CExoText& folder, std::vector<std::string>& rims, std::vector<std::string>& mods)
{
    const CExoSystem* const system = GetExoSystem();
    if (system == nullptr)
        return;
    // The pairs hold pointers, so the names land in the caller's lists although the pairs are
    // copies.
    for (auto [type, list] : {std::pair{kTypeRim, &rims}, std::pair{kTypeMod, &mods}}) {
        CExoArray<CExoText> names;
        if (!system->GetDirectoryContents(names, folder, type, false, kDirectoryOrderFound))
            continue;
        for (int index = 0; index < names.GetCount(); ++index)
            InsertSorted(*list, names[index].GetChars());
    }
}

} // namespace

void InsertSorted(std::vector<std::string>& names, const std::string& name)
{
    const std::string key = Lower(name);
    // Needs a list already sorted without regard to case. Equal names go after those present:
    // "Beta" put into alpha, beta, gamma lands at index 2.
    const auto at = std::upper_bound(names.begin(), names.end(), key,
                                     [](const std::string& wanted, const std::string& listed) {
                                         return wanted < Lower(listed);
                                     });
    names.insert(at, name);
}

std::vector<std::string> MergeModuleNames(const std::vector<std::string>& rims, const std::vector<std::string>& mods)
{
    std::vector<std::string> merged;
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        const std::optional<std::string> rim = NextBase(rims, i);
        const std::optional<std::string> mod = NextBase(mods, j);
        if (!rim && !mod)
            break;
        // A list that is through never gives the next name, whatever the
        // other's names sort after.
        if (rim && (!mod || Lower(*rim) <= Lower(*mod))) {
            merged.push_back(*rim);
            ++i;
            if (mod && *rim == *mod)
                ++j;
        } else {
            merged.push_back(*mod);
            ++j;
        }
    }
    return merged;
}

bool IsPlainModuleName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxResourceName)
        return false;
    // Refuses control characters, spaces, and the separators of paths and aliases. Taking the
    // character as unsigned keeps bytes above 0x7F from counting as negative and so as below a
    // space.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7F || c == '\\' || c == '/' || c == ':';
    });
}

std::vector<std::string> ListModulesOnDisk()
{
    std::vector<std::string> rims;
    std::vector<std::string> mods;
    AddFilesOf(CExoText("MODULES:"), rims, mods);
    const CExoSystem* const system = GetExoSystem();
    // Without a system the loop does not run and the result is empty, as AddFilesOf adds nothing
    // either.
    for (int live = 1; system != nullptr && live <= kLiveFolders; ++live) {
        char alias[16];
        std::snprintf(alias, sizeof alias, "live%d", live);
        if (system->GetPathAliases().GetAliasPath(CExoText(alias), 0).IsEmpty())
            continue;
        AddFilesOf(CExoText(alias) + CExoText(":modules"), rims, mods);
    }
    return MergeModuleNames(rims, mods);
}

} // namespace ModuleList
