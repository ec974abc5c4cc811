// What the item description sources share: talk-table texts through the
// client's cache, checked reads of the item-property tables, the subtype
// tables one description loads (each once, released when it ends), the
// bounded scanf-style number reads of table texts, and the joining of
// numbers and texts (texts are always arguments, never formats).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exobase/CExoText.h"

class C2DA;

namespace ItemDescription {

// String references of the engine's own description texts.
inline constexpr std::uint32_t kTextVersus = 1395;
inline constexpr std::uint32_t kTextDamage = 31385;
inline constexpr std::uint32_t kTextNoDescription = 32172;

// Talk-table string n, through the client's cache when a client runs.
std::string Text(std::uint32_t stringRef);
// The talk-table text a table cell names; false when the cell is missing
// or holds no string reference.
bool CellText(const C2DA* table, std::int32_t row, const char* column, std::string& text);
// An integer cell; false when the table, row or cell is missing.
bool CellInt(const C2DA* table, std::int32_t row, const char* column, std::int32_t& value);
// A text cell; false when it is missing or empty.
bool CellString(const C2DA* table, std::int32_t row, const char* column, CExoText& value);

// The subtype table of the name: the description under way keeps each one
// it loaded; outside one, holder keeps it for the caller. Null when the
// name is no resource name or the table cannot be loaded.
const C2DA* LoadSubtypeTable(const CExoText& name, std::unique_ptr<C2DA>& holder);

// While one lives, the subtype tables loaded are kept and released at its
// end: a description reads each of its tables once.
class SubtypeTableScope {
public:
    SubtypeTableScope();
    ~SubtypeTableScope();
    SubtypeTableScope(const SubtypeTableScope&) = delete;
    SubtypeTableScope& operator=(const SubtypeTableScope&) = delete;

private:
    SubtypeTableScope* m_outer;
};

// The number scanf reads with "%s <sign>%d" (sign '+' or '-') or "%s %d"
// (sign 0): after a first word, optional blanks, the sign when given and
// a decimal number, saturated to 32 bits; 0 when the text does not match.
std::int64_t ReadNumberAfterWord(const std::string& text, char sign);

// "+n" when low and high are equal, else "+low-high".
std::string BonusRange(std::int64_t low, std::int64_t high);

inline std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace ItemDescription
