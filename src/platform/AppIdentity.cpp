#include "platform/AppIdentity.h"

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "platform/BundleInfo.h"
#include "platform/LocalizedStrings.h"

namespace Zel {

namespace {

// The string table of the engine's own texts, searched before the game's.
constexpr const char* kEngineStringTable = "ZelCore";
constexpr const char* kLanguageKey = "LANGUAGE";

struct LanguageName {
    const char* name;
    int index;
};
constexpr LanguageName kLanguageNames[] = {
    {"Chinese", 1}, {"French", 3},  {"German", 4},  {"Italian", 5},
    {"Japanese", 6}, {"Korean", 7}, {"Russian", 8}, {"Spanish", 9},
};

struct AppIdentity {
    std::string displayName;
    std::string nameForFiles;
    int languageIndex = 0;
};

std::once_flag g_identityOnce;
AppIdentity g_identity;

// The configured name, else the display name; ':' cannot stand in a folder
// name on every file system the documents folder may live on.
std::string NameForFiles(std::string configured, const std::string& displayName)
{
    if (configured.empty())
        configured = displayName;
    std::erase(configured, ':');
    return configured;
}

// The language is read as UTF-8: the conversion to the engine's text needs
// the system code page, which is chosen from this very language.
void FillIdentity()
{
    g_identity.displayName = kBundleDisplayName;
    g_identity.nameForFiles = NameForFiles(kBundleAppNameForFiles, g_identity.displayName);
    RegisterStringTable(kEngineStringTable);
    g_identity.languageIndex = LanguageIndexForName(GetLocalizedStringUtf8(kLanguageKey, ""));
}

const AppIdentity& Identity()
{
    std::call_once(g_identityOnce, FillIdentity);
    return g_identity;
}

} // namespace

const std::string& GetAppDisplayName()
{
    return Identity().displayName;
}

const std::string& GetAppNameForFiles()
{
    return Identity().nameForFiles;
}

int GetAppLanguageIndex()
{
    return Identity().languageIndex;
}

int LanguageIndexForName(const std::string& name)
{
    const auto match = std::find_if(std::begin(kLanguageNames), std::end(kLanguageNames),
                                    [&](const LanguageName& language) {
                                        return strcasecmp(language.name, name.c_str()) == 0;
                                    });
    return match != std::end(kLanguageNames) ? match->index : 0;
}

void FillAppIdentity()
{
    Identity();
}

} // namespace Zel
