#include "resources/CQVNameGen.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"

namespace {

using Block = CResLTR::Block;

constexpr float kRandMax = 32767.0f;
// An end is tried once the name is at least (draw mod this) letters long, so
// names have 4 to 12 letters.
constexpr int kEndDrawModulus = 12;
// Below this length a dead end restarts the name instead of dropping its
// last letter.
constexpr std::size_t kMinLengthToShorten = 4;

const char* const kFilterTable = "NameFilter";
const char* const kFilterColumn = "Name";

float DrawUniform()
{
    return static_cast<float>(Zel::rand()) / kRandMax;
}

// The first letter whose cumulative value exceeds the draw; -1 when none.
int ChooseLetter(std::span<const float> block, float draw)
{
    for (std::size_t k = 0; k < block.size(); ++k) {
        if (draw < block[k]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The letters ChooseLetter can give for some draw in [0, 1]: letter k is
// given for the draws from the largest value before it (or 0) up to its own
// value. A visitor answering true ends the walk, and the walk answers true.
template <typename Visit>
bool AnyDrawableLetter(std::span<const float> block, Visit visit)
{
    float below = 0.0f;
    for (std::size_t k = 0; k < block.size(); ++k) {
        if (below < block[k] && below <= 1.0f && visit(static_cast<int>(k))) {
            return true;
        }
        below = std::max(below, block[k]);
    }
    return false;
}

// True when some first letter can be drawn with some second and third letter
// after it; a table without one never starts a name, however often drawn.
bool HasDrawableStart(const CResLTR& table)
{
    return AnyDrawableLetter(table.GetSingleLetterBlock(Block::Start), [&](int first) {
        return AnyDrawableLetter(table.GetDoubleLetterBlock(Block::Start, first), [&](int second) {
            return AnyDrawableLetter(table.GetTripleLetterBlock(Block::Start, first, second),
                                     [](int) { return true; });
        });
    });
}

// True when a row of "NameFilter" lists the name, ignoring case. The table
// is loaded for each name, and a missing table lists nothing.
bool IsFiltered(const CExoText& name)
{
    C2DA filter(kFilterTable, false);
    if (!filter.LoadTable()) {
        return false;
    }
    CExoText listed;
    for (int row = 0; row < filter.GetRowCount(); ++row) {
        if (filter.GetString(row, kFilterColumn, listed) && listed.EqualsNoCaseAscii(name)) {
            return true;
        }
    }
    return false;
}

// The table-name prefix of a race; empty for a race without tables. Race 4
// takes the elf or the human tables with equal odds.
CExoText RacePrefix(std::uint16_t raceCode)
{
    switch (raceCode) {
    case 0:
        return "dwarf";
    case 1:
        return "elf";
    case 2:
        return "gnome";
    case 3:
        return "halfling";
    case 4:
        return (Zel::rand() & 1) != 0 ? "elf" : "human";
    case 5:
        return "halforc";
    case 6:
        return "human";
    default:
        return CExoText();
    }
}

} // namespace

CQVNameGen::~CQVNameGen()
{
    ReleaseTable();
}

bool CQVNameGen::LoadTable(const CExoText& name)
{
    ReleaseTable();
    SetResName(CResName(name));
    CResLTR* const table = GetRes();
    m_tableHeld = table != nullptr && table->Pin() != nullptr;
    return m_tableHeld;
}

void CQVNameGen::ReleaseTable()
{
    if (m_tableHeld) {
        m_tableHeld = false;
        GetRes()->Unpin();
    }
}

CExoText CQVNameGen::GenerateName(std::uint8_t targetLength)
{
    for (int attempt = 0; attempt <= kMaxFilterRetries; ++attempt) {
        const CExoText name = MakeName(targetLength);
        if (name.IsEmpty() || !IsFiltered(name)) {
            return name;
        }
        // A listed name is replaced by one made without aim.
        targetLength = 0;
    }
    return CExoText();
}

CExoText CQVNameGen::MakeName(std::uint8_t targetLength) const
{
    const CResLTR* const table = m_tableHeld ? GetRes() : nullptr;
    if (table == nullptr || !table->IsParsed() || table->GetLetterCount() == 0 ||
        !HasDrawableStart(*table)) {
        return CExoText();
    }
    std::vector<int> letters;
    for (int restart = 0; restart <= kMaxRestarts; ++restart) {
        if (!StartName(*table, letters)) {
            return CExoText();
        }
        if (GrowName(*table, targetLength, letters) == Growth::Complete) {
            std::string name;
            for (const int letter : letters) {
                name.push_back(CResLTR::GetLetter(letter));
            }
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            return CExoText(name.c_str());
        }
    }
    return CExoText();
}

// The first three letters: a first letter on its own, then one after it,
// then one after the two; when the second or third has no letter, the start
// is drawn again from the first.
bool CQVNameGen::StartName(const CResLTR& table, std::vector<int>& letters) const
{
    for (int draw = 0; draw < kMaxStartDraws; ++draw) {
        const int first = ChooseLetter(table.GetSingleLetterBlock(Block::Start), DrawUniform());
        if (first < 0) {
            continue;
        }
        const int second =
            ChooseLetter(table.GetDoubleLetterBlock(Block::Start, first), DrawUniform());
        if (second < 0) {
            continue;
        }
        const int third =
            ChooseLetter(table.GetTripleLetterBlock(Block::Start, first, second), DrawUniform());
        if (third < 0) {
            continue;
        }
        letters = {first, second, third};
        return true;
    }
    return false;
}

// Adds letters after the last two until an end letter completes the name. A
// middle letter that cannot follow drops the last letter instead, unless the
// name is too short to lose one.
CQVNameGen::Growth CQVNameGen::GrowName(const CResLTR& table, std::uint8_t targetLength,
                                        std::vector<int>& letters) const
{
    for (int step = 0; step < kMaxGrowthSteps; ++step) {
        const std::size_t length = letters.size();
        const int previous = letters[length - 2];
        const int last = letters[length - 1];
        const float draw = DrawUniform();
        const int endDraw = Zel::rand();
        const bool tryEnd =
            length >= static_cast<std::size_t>(endDraw % kEndDrawModulus) ||
            (targetLength != 0 && length == static_cast<std::size_t>(targetLength) - 1);
        if (tryEnd) {
            const int letter =
                ChooseLetter(table.GetTripleLetterBlock(Block::End, previous, last), draw);
            if (letter < 0) {
                return Growth::Restart;
            }
            letters.push_back(letter);
            return Growth::Complete;
        }
        const int letter =
            ChooseLetter(table.GetTripleLetterBlock(Block::Middle, previous, last), draw);
        if (letter >= 0) {
            letters.push_back(letter);
        } else if (length >= kMinLengthToShorten) {
            letters.pop_back();
        } else {
            return Growth::Restart;
        }
    }
    return Growth::Restart;
}

CExoText CQVNameGen::GenerateRandomName(std::uint16_t raceCode, std::uint8_t kindFlags,
                                        int totalLength)
{
    // Animals have a race code but no tables of their own.
    const CExoText prefix = raceCode == kRaceAnimal ? CExoText() : RacePrefix(raceCode);
    if (prefix.IsEmpty()) {
        return CExoText();
    }
    const CExoText male = prefix + "m";
    const CExoText female = prefix + "f";
    const CExoText last = prefix + "l";
    switch (kindFlags) {
    case kKindMaleFirstName:
        return SingleName(male, totalLength);
    case kKindFemaleFirstName:
        return SingleName(female, totalLength);
    case kKindLastName:
        return SingleName(last, totalLength);
    case kKindMaleFirstName | kKindLastName:
        return FullName(male, last, totalLength);
    case kKindFemaleFirstName | kKindLastName:
        return FullName(female, last, totalLength);
    default:
        return CExoText();
    }
}

// A table held from an earlier request is used again when it is the one
// asked for.
CExoText CQVNameGen::SingleName(const CExoText& table, int totalLength)
{
    if (!(m_tableHeld && GetResName() == CResName(table)) && !LoadTable(table)) {
        return CExoText();
    }
    return GenerateName(static_cast<std::uint8_t>(totalLength));
}

CExoText CQVNameGen::NameFromTable(const CExoText& table, std::uint8_t targetLength, bool& loaded)
{
    loaded = LoadTable(table);
    if (!loaded) {
        return CExoText();
    }
    const CExoText name = GenerateName(targetLength);
    ReleaseTable();
    return name;
}

// Without a total length, one name from each table. With one, the first name
// is aimed at n letters, n drawn from [L/3, 2L/3), and the last name at the
// rest; a pair that does not come out moves letters from the last name to
// the first, then the next smaller n is tried.
CExoText CQVNameGen::FullName(const CExoText& firstTable, const CExoText& lastTable,
                              int totalLength)
{
    ReleaseTable();
    bool loaded = false;
    if (totalLength <= 0) {
        const CExoText first = NameFromTable(firstTable, 0, loaded);
        const CExoText last = loaded ? NameFromTable(lastTable, 0, loaded) : CExoText();
        return first.IsEmpty() || last.IsEmpty() ? CExoText() : first + " " + last;
    }
    const std::int64_t third = totalLength / 3;
    std::int64_t firstLength = third == 0 ? Zel::rand() : Zel::rand() % third + third;
    const std::int64_t limit = std::int64_t{totalLength} * 2 / 3;
    std::int64_t lastLength = totalLength - firstLength;
    int pairs = 0;
    for (; firstLength > 0; --firstLength, ++lastLength) {
        for (std::int64_t i = firstLength, f = lastLength; i < limit; ++i, --f) {
            if (++pairs > kMaxFullNamePairs) {
                return CExoText();
            }
            const CExoText first = NameFromTable(firstTable, static_cast<std::uint8_t>(i), loaded);
            if (!loaded) {
                return CExoText();
            }
            const CExoText last = NameFromTable(lastTable, static_cast<std::uint8_t>(f), loaded);
            if (!loaded) {
                return CExoText();
            }
            if (!first.IsEmpty() && !last.IsEmpty()) {
                return first + " " + last;
            }
        }
    }
    return CExoText();
}
