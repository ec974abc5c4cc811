// Localised strings from the bundle's string tables: UTF-8 text files named
// "<table>.strings" (the name in lower case) in the bundle's resource folder. Registered tables are
// searched most recent first; the runner registers "ZelCore" in front of the
// game's "Localizable". Also home of the key = value text format that the
// string tables and the preferences file share.
#pragma once

#include <string>
#include <unordered_map>

namespace Zel {

// Puts a table name in front of the search list.
void RegisterStringTable(const std::string& name);

// The text of key (both in the engine's 8-bit text, the system code page)
// from the first registered table that holds it, else defaultText.
std::string GetLocalizedString(const std::string& key, const std::string& defaultText);

// The same search on UTF-8 text, with no conversion. The application identity
// reads the language through it, because the conversion to the system code
// page needs that language first.
std::string GetLocalizedStringUtf8(const std::string& key, const std::string& defaultText);

// Tables are read once and kept; this makes the next look-up read them again
// (after the resource folder or its files changed).
void ForgetLoadedStringTables();

// Lines "key = value": blanks around key and value are trimmed, blank lines,
// lines starting with '#' and lines without '=' are skipped, and a later line
// replaces an earlier one with the same key. False when the file cannot be
// opened.
using KeyValueMap = std::unordered_map<std::string, std::string>;
bool ReadKeyValueFile(const std::string& path, KeyValueMap& entries);

} // namespace Zel
