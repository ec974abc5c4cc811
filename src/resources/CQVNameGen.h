// Makes up pronounceable names from letter tables (CResLTR). The character
// creation's name panel asks for a random full name of the chosen race and
// gender; a script command asks for a name from the table "names". Every name
// is checked against the 2DA "NameFilter" and made again when it is listed
// there.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResHelper.h"
#include "resources/CResLTR.h"

class CQVNameGen : public CResHelper<CResLTR, CResLTR::kResourceType> {
public:
    // Kind flags of GenerateRandomName.
    static constexpr std::uint8_t kKindMaleFirstName = 1;
    static constexpr std::uint8_t kKindFemaleFirstName = 2;
    static constexpr std::uint8_t kKindLastName = 4;
    // The race code of animals; no table is made for it.
    static constexpr std::uint16_t kRaceAnimal = 0xFFFF;

    // Redraws and retries are capped, so that a table that never yields a
    // letter, or a filter that rejects everything, ends in the empty name
    // instead of a hang.
    static constexpr int kMaxStartDraws = 10000;
    static constexpr int kMaxGrowthSteps = 1000;
    static constexpr int kMaxRestarts = 4;
    static constexpr int kMaxFilterRetries = 100;
    static constexpr int kMaxFullNamePairs = 1000;

    CQVNameGen() = default;
    // Releases a held table before the holder lets go.
    ~CQVNameGen() override;

    // Releases a held table, binds the named one and pins it; true when it
    // is held.
    bool LoadTable(const CExoText& name);
    void ReleaseTable();
    bool IsTableHeld() const { return m_tableHeld; }

    // One name from the held table, aimed at targetLength letters (0 for no
    // aim), that the "NameFilter" table does not list; the empty text when
    // no table is held or generation gives up.
    CExoText GenerateName(std::uint8_t targetLength);
    // A first, last or full name from the race's tables ("<race>m",
    // "<race>f", "<race>l"): kind flags 1, 2 or 4 alone give one name from
    // that one table, which stays held; 5 and 6 give "first last", aimed at
    // totalLength characters when it is above 0, and hold no table after.
    // Other flags, and unknown races, give the empty text.
    CExoText GenerateRandomName(std::uint16_t raceCode, std::uint8_t kindFlags, int totalLength);

private:
    enum class Growth { Complete, Restart };

    // One name from the held table before filtering; empty when giving up.
    CExoText MakeName(std::uint8_t targetLength) const;
    bool StartName(const CResLTR& table, std::vector<int>& letters) const;
    Growth GrowName(const CResLTR& table, std::uint8_t targetLength,
                    std::vector<int>& letters) const;
    // Binds, pins, uses and releases the table; loaded tells whether it was
    // there.
    CExoText NameFromTable(const CExoText& table, std::uint8_t targetLength, bool& loaded);
    CExoText SingleName(const CExoText& table, int totalLength);
    CExoText FullName(const CExoText& firstTable, const CExoText& lastTable, int totalLength);

    bool m_tableHeld = false;
};
