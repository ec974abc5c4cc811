/*
 * Looks a key up in the registered tables in search order, reading a table from its file the first
 * time a search reaches it. Both getters share one search that runs in UTF-8; the system code page
 * version converts the key before it and the value after it. The search order and the loaded
 * tables are one shared state behind a single lock, held even while a file is read.
 */
#include "platform/LocalizedStrings.h"

#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/DeviceServices.h"
#include "platform/StrConv.h"

namespace Zel {

namespace {

// A table value equal to this text counts as a missing key.
constexpr std::string_view kMissingStringSentinel = "@@%%**%%@@";
constexpr std::string_view kStringTableExtension = ".strings";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The carriage return is here because files are read in binary mode, where CRLF line ends leave
// one on each line.
constexpr std::string_view kBlanks = " \t\r";
// Written in a value to stand for a line break.
constexpr std::string_view kLineBreakEscape = "\\n";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // A last non-blank must exist once a first one does: " ab " has first 1 and last 2, so the
    // length is 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The registered table names and the tables read so far. Reads may come from
// any thread, so every use holds the lock.
struct StringTables {
    std::mutex lock;
    std::vector<std::string> searchOrder;
    std::unordered_map<std::string, KeyValueMap> loaded;
};

StringTables& Tables()
{
    static StringTables tables;
    return tables;
}

KeyValueMap ReadStringTable(const std::string& name)
{
    KeyValueMap table;
    ReadKeyValueFile(GetBundleFilePath(name + std::string(kStringTableExtension)), table);
    for (auto& entry : table)
        Replace<char>(entry.second, kLineBreakEscape, "\n", false);
    return table;
}

// A missing table file reads as an empty table, so it is not looked for again.
const KeyValueMap& LoadedTable(StringTables& tables, const std::string& name)
{
    auto found = tables.loaded.find(name);
    if (found == tables.loaded.end())
        found = tables.loaded.emplace(name, ReadStringTable(name)).first;
    // The reference survives later insertions but not the clear in ForgetLoadedStringTables, so
    // the caller keeps the lock while using it.
    return found->second;
}

bool FindLocalizedString(const std::string& key, std::string& value)
{
    StringTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    for (const std::string& name : tables.searchOrder) {
        const KeyValueMap& table = LoadedTable(tables, name);
        const auto entry = table.find(key);
        // A sentinel value does not end the search; a table registered earlier may still supply
        // the key.
        if (entry != table.end() && entry->second != kMissingStringSentinel) {
            value = entry->second;
            return true;
        }
    }
    return false;
}

} // namespace

void RegisterStringTable(const std::string& name)
{
    StringTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    tables.searchOrder.insert(tables.searchOrder.begin(), name);
}

std::string GetLocalizedString(const std::string& key, const std::string& defaultText)
{
    std::string utf8Key;
    StrCopy(utf8Key, key.c_str(), key.size(), {kEncodingSystem, kEncodingUTF8});
    std::string utf8Value;
    // The default skips the conversion, so it must already be in the system code page.
    if (!FindLocalizedString(utf8Key, utf8Value))
        return defaultText;
    std::string text;
    StrCopy(text, utf8Value.c_str(), utf8Value.size(), {kEncodingUTF8, kEncodingSystem});
    return text;
}

std::string GetLocalizedStringUtf8(const std::string& key, const std::string& defaultText)
{
    std::string value;
    return FindLocalizedString(key, value) ? value : defaultText;
}

void ForgetLoadedStringTables()
{
    StringTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    // The search order stays, so no table has to be registered again.
    tables.loaded.clear();
}

// Adds to entries without clearing them first, so keys the file does not name keep their values.
bool ReadKeyValueFile(const std::string& path, KeyValueMap& entries)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    bool firstLine = true;
    while (std::getline(file, line)) {
        std::string_view text = line;
        // The mark is not a blank, so Trim would leave it stuck to the first key.
        if (firstLine && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        firstLine = false;
        text = Trim(text);
        // The first '=' splits the line: "a = b = c" gives key "a" and value "b = c".
        const std::size_t equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(text.substr(0, equals));
        if (!key.empty())
            entries[std::string(key)] = std::string(Trim(text.substr(equals + 1)));
    }
    return true;
}

} // namespace Zel
