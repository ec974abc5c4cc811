// A class entry of the rules: one row of the "CLASSES" table, by class id.
// This form holds the class's names, which creature statistics and the talk
// table's class tokens show.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class C2DA;

class CQVClass {
public:
    // Reads the row's "Name" and "Lower" string references; a cell that does
    // not read stores 0.
    void LoadNames(const C2DA& table, int row);

    // The talk-table texts (main variant) of the name references.
    CExoText GetNameText() const;
    CExoText GetLowerText() const;

    std::int32_t GetName() const { return m_name; }
    std::int32_t GetLower() const { return m_lower; }

private:
    std::int32_t m_name = -1;
    std::int32_t m_lower = 0;
};
