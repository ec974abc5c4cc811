// The application's preferences: switches kept outside the engine's settings
// file, read as booleans or integers with a default for a missing key. They
// live in "preferences.txt" (lines "key = value") in the folder named by the
// preferences application identifier under the user's configuration folder.
// Reads are safe from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Zel {

// The value of key when it holds a boolean ("true", "false", "yes", "no") or
// an integer (non-zero is true), else defaultValue.
bool GetPrefBool(const std::string& key, bool defaultValue);
// The value of key when it holds a 32-bit integer, else defaultValue.
std::int32_t GetPrefInt(const std::string& key, std::int32_t defaultValue);

// Replaces the identifier of the current application (the bundle identifier)
// with identifier; only the first call changes it.
void SetPrefsApplicationId(const std::string& identifier);

// $XDG_CONFIG_HOME when it is an absolute path (else $HOME/.config) /
// identifier / "preferences.txt"; empty when neither is set.
std::string GetPreferencesFilePath();

} // namespace Zel
