// The rule tables a game's data holds: every table the rules object reads
// when it is built (the open table set, ranges, experience, difficulty,
// feats, skills, classes with their progressions, racial types, base items,
// powers, item-property cost and parameter tables and the card game's
// decks), each with the columns the engine reads. Tables whose rows the
// rules turn into records hold a few invented rows; the others are
// header-only. Tests load rules from it, changing the few cells that matter
// to them, and the demo data tool fills in every table its readable sources
// do not provide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

struct RuleTableFile {
    TwoDATable table{};
    // Written in the binary form rather than the text form.
    bool binary = false;
};

struct RuleTableSet {
    // By resource name, lower case ("feat", "classes", "cls_atk_1", ...).
    std::map<std::string, RuleTableFile> tables{};
    // The texts of the string references the tables name, by reference.
    std::map<std::uint32_t, std::string> texts{};
};

// The full set; its texts take references from firstTextRef up.
RuleTableSet BuildRuleTableSet(std::uint32_t firstTextRef = 0);

// The set's "Movies" table: rows labelled by their movie's name, more than
// the 88 the client's record of seen movies holds.
inline constexpr std::size_t kMovieRowCount = 90;
std::string MovieRowName(std::size_t row);

// Sets cells of a row by column label, adding the row (and the rows before
// it, empty) and any missing column; a label differing only in case names
// the same column, as the engine reads it. Rows are labelled by their index.
void SetCells(TwoDATable& table, std::size_t row, const std::map<std::string, std::string>& cells);

// Gives each feat id a "feat" row with a label and a name unless it has a
// name already: a creature learns only the feats the table names.
void AddFeatRows(RuleTableSet& set, std::initializer_list<std::uint16_t> ids);

// A talk table holding the set's texts; references without a text are
// absent.
TlkFileSpec RuleTableTexts(const RuleTableSet& set);

// The file of one table, "<name>.2da", in its form.
std::string BuildRuleTableFile(const RuleTableFile& file);

// Writes every table of the set into folder as "<name>.2da"; false with a
// message in error when a file cannot be written.
bool WriteRuleTableSet(const RuleTableSet& set, const std::filesystem::path& folder,
                       std::string* error);

} // namespace DataTools
