/*
 * Looks up single preference values in a key-value text file and converts them to booleans or
 * integers. A getter builds the path from the environment and the application identifier, reads
 * the file afresh and parses the found text. A missing path, file or key, or text that does not
 * parse, ends in the caller's default. The identifier is the only changing state and sits behind a
 * mutex, so it should be replaced before the first look-up that depends on it.
 */
#include "platform/Preferences.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <strings.h>

#include "platform/BundleInfo.h"
#include "platform/LocalizedStrings.h"

namespace Zel {

namespace {

constexpr const char* kPreferencesFileName = "preferences.txt";

struct BooleanWord {
    const char* word;
    bool value;
};
constexpr BooleanWord kBooleanWords[] = {
    {"true", true},
    {"false", false},
    {"yes", true},
    {"no", false},
};

// Guards the identifier and its replaced flag together. It is not recursive, so
// GetPreferencesFilePath must not be called while holding it.
std::mutex g_applicationIdLock;
std::string g_applicationId = kBundleIdentifier;
bool g_applicationIdReplaced = false;

std::string ApplicationId()
{
    std::lock_guard guard(g_applicationIdLock);
    return g_applicationId;
}

// The file is read on every look-up: preferences are read a handful of times
// at start-up, and a fresh read needs no cache to keep in step with the file.
std::optional<std::string> ReadPreference(const std::string& key)
{
    const std::string path = GetPreferencesFilePath();
    KeyValueMap entries;
    if (path.empty() || !ReadKeyValueFile(path, entries))
        return std::nullopt;
    const auto entry = entries.find(key);
    if (entry == entries.end())
        return std::nullopt;
    return entry->second;
}

// Accepts the whole text or nothing: "12" gives 12, while "12x", " 12", "+12" and the overflowing
// "2147483648" give no value.
std::optional<std::int32_t> ParseInteger(const std::string& text)
{
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBoolean(const std::string& text)
{
    // Words are tried before numbers and ignore case, so "YES" is true; "0" then falls through to
    // false and "-3" to true.
    for (const BooleanWord& word : kBooleanWords) {
        if (strcasecmp(text.c_str(), word.word) == 0)
            return word.value;
    }
    if (const std::optional<std::int32_t> number = ParseInteger(text))
        return *number != 0;
    return std::nullopt;
}

} // namespace

bool GetPrefBool(const std::string& key, bool defaultValue)
{
    const std::optional<std::string> text = ReadPreference(key);
    return text ? ParseBoolean(*text).value_or(defaultValue) : defaultValue;
}

std::int32_t GetPrefInt(const std::string& key, std::int32_t defaultValue)
{
    const std::optional<std::string> text = ReadPreference(key);
    return text ? ParseInteger(*text).value_or(defaultValue) : defaultValue;
}

void SetPrefsApplicationId(const std::string& identifier)
{
    std::lock_guard guard(g_applicationIdLock);
    // An empty identifier is ignored without using up the single replacement, so a later call can
    // still set one.
    if (g_applicationIdReplaced || identifier.empty())
        return;
    g_applicationId = identifier;
    g_applicationIdReplaced = true;
}

std::string GetPreferencesFilePath()
{
    std::string folder;
    const char* const configHome = std::getenv("XDG_CONFIG_HOME");
    const char* const home = std::getenv("HOME");
    // A relative value is invalid by the XDG base-directory rule, and would
    // name a different file each time the current folder changes.
    if (configHome && configHome[0] == '/')
        folder = configHome;
    else if (home && *home)
        folder = std::string(home) + "/.config";
    else
        return {};
    // With only HOME=/home/u set, this gives /home/u/.config/, the identifier, then
    // /preferences.txt.
    return folder + "/" + ApplicationId() + "/" + kPreferencesFileName;
}

} // namespace Zel
