/*
 * Turns table cells into texts and numbers for item descriptions. A cell read goes through
 * CellInt, CellText or CellString, which check table and row first; CellText then resolves the
 * number it found through Text. Subtype tables are cached in file-wide state for as long as a
 * SubtypeTableScope lives, with no locking, so descriptions must not be built on several threads
 * at once.
 */
#include "server/combat/ItemDescriptionText.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/app/CServerClientLink.h"
#include "server/rules/CQVRules.h"

namespace ItemDescription {

namespace {

// Resource names are at most this long; a longer cell names no table.
constexpr int kMaxResourceName = 16;

// A null table records a load that failed, so the name is not tried again.
struct LoadedTable {
    CExoText name;
    std::unique_ptr<C2DA> table;
};

// The tables the innermost scope loaded, and that scope.
SubtypeTableScope* g_scope = nullptr;
// Nested scopes share this one list; it is emptied when the outermost scope ends.
std::vector<LoadedTable> g_loaded;

bool IsBlank(char c)
{
    // The cast matters: isspace is undefined for negative values, which a char above 127 can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::unique_ptr<C2DA> LoadTable(const CExoText& name)
{
    auto table = std::make_unique<C2DA>(CResName(name), false);
    if (!table->LoadTable()) {
        return nullptr;
    }
    return table;
}

} // namespace

std::string Text(std::uint32_t stringRef)
{
    CExoText text;
    CServerClientLink* const link = GetServerClientLink();
    // Falls back to the rules text when there is no client link or the link does not supply the
    // string.
    if (link == nullptr || !link->GetTlkString(stringRef, text)) {
        text = GetRulesText(static_cast<std::int32_t>(stringRef));
    }
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

bool CellInt(const C2DA* table, std::int32_t row, const char* column, std::int32_t& value)
{
    std::int32_t read = 0;
    if (table == nullptr || row < 0 || row >= table->GetRowCount() || !table->GetInt(row, CExoText(column), read)) {
        return false;
    }
    // Written only on success, so a caller can preset a default and ignore the result.
    value = read;
    return true;
}

bool CellText(const C2DA* table, std::int32_t row, const char* column, std::string& text)
{
    std::int32_t reference = 0;
    // A negative number is no string reference, and text is then left as it was.
    if (!CellInt(table, row, column, reference) || reference < 0) {
        return false;
    }
    text = Text(static_cast<std::uint32_t>(reference));
    return true;
}

bool CellString(const C2DA* table, std::int32_t row, const char* column, CExoText& value)
{
    CExoText read;
    if (table == nullptr || row < 0 || row >= table->GetRowCount() || !table->GetString(row, CExoText(column), read) ||
        read.IsEmpty()) {
        return false;
    }
    value = read;
    return true;
}

// The result is borrowed: inside a scope it lasts until the outermost scope ends, outside one only
// as long as holder keeps it.
const C2DA* LoadSubtypeTable(const CExoText& name, std::unique_ptr<C2DA>& holder)
{
    if (name.IsEmpty() || name.Length() > kMaxResourceName) {
        return nullptr;
    }
    if (g_scope == nullptr) {
        holder = LoadTable(name);
        return holder.get();
    }
    for (const LoadedTable& loaded : g_loaded) {
        // Names are compared without regard to case, so two spellings of one name share a table.
        if (loaded.name.EqualsNoCaseAscii(name)) {
            return loaded.table.get();
        }
    }
    // A table that failed stays failed for the rest of the description.
    g_loaded.push_back({name, LoadTable(name)});
    // The pointer stays good when the vector grows, because only the owning pointers move, not the
    // tables they own.
    return g_loaded.back().table.get();
}

// Remembers the scope that was current, so scopes must end in the reverse order of their start.
SubtypeTableScope::SubtypeTableScope() : m_outer(g_scope)
{
    g_scope = this;
}

SubtypeTableScope::~SubtypeTableScope()
{
    g_scope = m_outer;
    // An inner scope leaves the tables alone, since the outer description may still be using them.
    if (g_scope == nullptr) {
        g_loaded.clear();
    }
}

// Walks the text once: blanks, a word, blanks, the sign if one is asked for, then the number.
// "Bonus +12" with '+' gives 12; with '-' it gives 0, as the sign does not match.
std::int64_t ReadNumberAfterWord(const std::string& text, char sign)
{
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size && IsBlank(text[at])) {
        ++at;
    }
    if (at == size) {
        return 0;
    }
    while (at < size && !IsBlank(text[at])) {
        ++at;
    }
    while (at < size && IsBlank(text[at])) {
        ++at;
    }
    if (sign != 0) {
        if (at == size || text[at] != sign) {
            return 0;
        }
        ++at;
        while (at < size && IsBlank(text[at])) {
            ++at;
        }
    }
    // A number may carry its own sign even after the required one: "Bonus + -3" with '+' gives -3.
    bool negative = false;
    if (at < size && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == size || std::isdigit(static_cast<unsigned char>(text[at])) == 0) {
        return 0;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; at < size && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        // Capping at 2147483648 on each digit keeps the next multiplication by ten well inside 64
        // bits, however long the number is.
        value = std::min(kLimit + 1, value * 10 + (text[at] - '0'));
    }
    // The cap is one above the largest positive value, so a negative number can reach -2147483648
    // while a positive one stops at 2147483647.
    return negative ? -value : std::min(value, kLimit);
}

std::string BonusRange(std::int64_t low, std::int64_t high)
{
    std::string range = "+";
    range += Number(low);
    if (low != high) {
        range += "-";
        range += Number(high);
    }
    return range;
}

} // namespace ItemDescription
