// What the fuzz targets over rule tables share: a list of cell edits taken
// from the input, made to copies of a set's tables, written into the fuzz
// folder (which then holds only this input's tables) and served there ahead
// of the set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "datatools/RuleTableSet.h"

namespace RuleTableEdits {

// Sets up the format readers' fuzzing and serves the whole set from a
// folder of its own, under the edits.
inline void ServeSet(const DataTools::RuleTableSet& set)
{
    constexpr const char* kRulesAlias = "FUZZRULES";
    constexpr const char* kRulesFolder = "{kApplicationSupportFolderType}\\fuzzrules";
    FormatReaderFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias(kRulesAlias, kRulesFolder);
    std::string error;
    DataTools::WriteRuleTableSet(set, ArchiveFuzzing::DevicePath(kRulesFolder), &error);
    GetExoResourceManager()->AddDirectorySource(CExoText(kRulesAlias) + CExoText(":"));
}

// At most mostEdits edits: each a byte picking one of the names, a row and a
// column byte and the cell's text (with its length).
inline void Apply(FuzzInput& input, const DataTools::RuleTableSet& set, const std::vector<std::string>& names,
                  std::size_t mostEdits)
{
    std::map<std::string, DataTools::RuleTableFile> edited;
    for (std::size_t edit = 0; edit < mostEdits && !input.IsEmpty(); ++edit) {
        const std::string& name = names[input.TakeByte() % names.size()];
        const std::size_t row = input.TakeByte();
        const std::size_t column = input.TakeByte();
        const std::string text = input.TakePart();
        auto found = edited.find(name);
        if (found == edited.end()) {
            found = edited.emplace(name, set.tables.at(name)).first;
        }
        DataTools::TwoDATable& table = found->second.table;
        if (table.columns.empty()) {
            continue;
        }
        while (table.rows.size() <= row) {
            table.rows.push_back({std::to_string(table.rows.size()), {}});
        }
        std::vector<std::string>& cells = table.rows[row].cells;
        cells.resize(std::max(cells.size(), column % table.columns.size() + 1));
        cells[column % table.columns.size()] = text;
    }
    ArchiveFuzzing::WriteOnly("edits", nullptr, 0);
    for (const auto& [name, file] : edited) {
        const std::string bytes = DataTools::BuildRuleTableFile(file);
        ArchiveFuzzing::Write(name + ".2da", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    static const bool added = manager->AddDirectorySource("FUZZ:");
    (void)added;
    manager->RebuildDirectorySource("FUZZ:");
}

} // namespace RuleTableEdits
