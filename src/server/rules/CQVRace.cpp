/*
 * Loads a race's feat ids into a plain list that HasFeat searches from the front, and resolves its
 * names on each call.
 */
#include "server/rules/CQVRace.h"

#include <algorithm>
#include <limits>

#include "server/rules/CQVRules.h"
#include "server/rules/RuleTableReads.h"

void CQVRace::LoadFeatTable(const CExoText& tableName)
{
    const RuleTableReads::LoadedTable table{CResName(tableName)};
    const int column = table->FindColumn("FeatIndex");
    // Keeps the list's size within the 16 bits GetRacialFeatCount returns.
    const int rows = RuleTableReads::RowsThatFit(*table, std::numeric_limits<std::uint16_t>::max());
    racialFeats.assign(static_cast<std::size_t>(rows), 0);
    for (int row = 0; row < rows; ++row) {
        RuleTableReads::IntWhenRead(*table, row, column, racialFeats[row]);
    }
}

bool CQVRace::HasFeat(std::uint32_t featId) const
{
    // Entries are 16 bits wide, so a featId above 65,535 matches none.
    return std::find(racialFeats.begin(), racialFeats.end(), featId) != racialFeats.end();
}

CExoText CQVRace::GetNameText() const
{
    return GetRulesText(name);
}

CExoText CQVRace::GetConverNameText() const
{
    return GetRulesText(converName);
}

CExoText CQVRace::GetConverNameLowerText() const
{
    return GetRulesText(converNameLower);
}
