// A racial type of the rules: one row of the "RacialTypes" table, by race
// index. This form holds the race's names, which creature statistics and the
// talk table's race tokens show.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class C2DA;

class CQVRace {
public:
    // Reads the row's "Name", "ConverName" and "ConverNameLower" string
    // references; a cell that does not read stores 0.
    void LoadNames(const C2DA& table, int row);

    // The talk-table texts (main variant) of the name references.
    CExoText GetNameText() const;
    CExoText GetConverNameText() const;
    CExoText GetConverNameLowerText() const;

private:
    std::int32_t m_name = -1;
    std::int32_t m_converName = 0;
    std::int32_t m_converNameLower = 0;
};
