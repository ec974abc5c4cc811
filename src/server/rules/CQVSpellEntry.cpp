/*
 * Load turns one table row into typed fields: words become small codes through the NamedCode
 * tables, the force columns become talent codes, and the two list cells become normalised text
 * with their numbers parsed beside it. It delegates to LoadTalentCodes and LoadProjectile, and
 * each of these sets all of its own fields, so an entry can be loaded again without keeping old
 * values there. The getters then work on the loaded fields; the name text and the adjusted force
 * point cost also consult the rules on each call.
 */
#include "server/rules/CQVSpellEntry.h"

#include <cmath>
#include <limits>

#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/RuleTableReads.h"

namespace {

struct NamedCode {
    const char* text;
    std::uint32_t code;
};

// The codes of a cell's lower-cased text; 0 for any other text.
template <std::size_t N>
std::uint32_t CodeOf(const CExoText& text, const NamedCode (&codes)[N])
{
    // Only the cell is lower-cased, so the texts in the code tables must be written in lower case
    // or they can never match.
    const CExoText lower = text.ToLower();
    for (const NamedCode& named : codes) {
        if (lower == named.text) {
            return named.code;
        }
    }
    return 0;
}

// Animation codes of "CastAnim"; there is no code 5.
constexpr NamedCode kCastAnimations[] = {{"self", 1},  {"dark", 2},  {"up", 3},
                                         {"area", 4},  {"point", 6}, {"touch", 6},
                                         {"throw", 7}, {"jump", 8},  {"monster", 9}};
// Projectile path codes of "ProjType".
constexpr NamedCode kProjectilePaths[] = {
    {"homing", 1}, {"ballistic", 2}, {"highballistic", 3}, {"accelerating", 5}, {"spiral", 6},
    {"linked", 7}, {"bounce", 8},    {"burst", 9},         {"grenade", 11},     {"test", 50}};
constexpr NamedCode kSpawnPoints[] = {{"hand", 1}, {"head", 2}, {"throw", 3}};
constexpr NamedCode kOrientations[] = {{"target", 1}, {"path", 2}};

// Talent kinds of the force columns, in the order they are read.
struct TalentColumn {
    const char* label;
    std::int32_t kind;
};
// This order decides the order of the talent codes and so what each index of GetTalentCode means.
constexpr TalentColumn kTalentColumns[] = {
    {"FORCEFRIENDLY", 3}, {"FORCEHOSTILE", 1}, {"FORCEPASSIVE", 2}};

bool IsListSeparator(char character)
{
    return character == '_' || character == ':';
}

// The first character of a cell's text, 0 for an empty cell.
char FirstCharacter(const CExoText& text)
{
    return text.GetChar(0);
}

} // namespace

void CQVSpellEntry::Load(const C2DA& table, int row)
{
    using RuleTableReads::RowReader;
    const RowReader cells(table, row);
    Category = static_cast<std::uint32_t>(cells.Int("Category"));
    MaxCR = static_cast<std::uint32_t>(cells.Int("MaxCR"));
    // Normalising comes first, so the kept text has a separator on both sides of every number and
    // the parsed numbers come from that same text.
    SetPrerequisites(NormaliseList(cells.Text("Prerequisites")));
    SetMasterSpells(NormaliseList(cells.Text("MasterSpell")));
    Label = cells.Text("Label");
    Name = static_cast<std::uint32_t>(cells.Int("Name"));
    ForcePoints = static_cast<std::uint8_t>(cells.Int("ForcePoints"));
    GoodEvil = FirstCharacter(cells.Text("GoodEvil"));
    SpellDesc = static_cast<std::uint32_t>(cells.Int("SpellDesc"));
    IconResRef = cells.Text("IconResRef");
    // Only the first character of the cell is kept.
    Range = cells.Text("Range").Left(1);
    TargetType = static_cast<std::uint16_t>(cells.Int("TargetType"));
    ImpactScript = cells.Text("ImpactScript");
    // The results of the four reads below are not checked, so this preset is what stands for a
    // class without a level.
    Warden = Envoy = Watcher = Inate = kNoLevel;
    cells.IntWhenRead("Warden", Warden);
    cells.IntWhenRead("Envoy", Envoy);
    cells.IntWhenRead("Watcher", Watcher);
    cells.IntWhenRead("Inate", Inate);
    ConjTime = static_cast<std::uint32_t>(cells.Int("ConjTime"));
    ConjSoundMale = cells.Text("ConjSoundMale");
    ConjSoundFemale = cells.Text("ConjSoundFemale");
    ConjSoundVFX = cells.Text("ConjSoundVFX");
    ConjHeadVisual = cells.Text("ConjHeadVisual");
    ConjHandVisual = cells.Text("ConjHandVisual");
    ConjGrndVisual = cells.Text("ConjGrndVisual");
    CastTime = static_cast<std::uint32_t>(cells.Int("CastTime"));
    CastAnimation = static_cast<std::uint16_t>(CodeOf(cells.Text("CastAnim"), kCastAnimations));
    // One column serves all three phases: conjuring and catching take the code of the cast
    // animation, 0 included when the word is unknown.
    ConjAnimation = CastAnimation;
    CatchAnimation = CastAnimation;
    CastHeadVisual = cells.Text("CastHeadVisual");
    CastHandVisual = cells.Text("CastHandVisual");
    CastSound = cells.Text("CastSound");
    CastGrndVisual = cells.Text("CastGrndVisual");
    CatchTime = static_cast<std::uint32_t>(cells.Int("CatchTime"));
    LoadTalentCodes(table, row);
    // The result is checked here so that a cell holding 0 stays different from a cell that gives
    // no number, which becomes -1.
    if (!cells.IntWhenRead("Counter2", Counter2)) {
        Counter2 = -1;
    }
    LoadProjectile(table, row);
    UserType = static_cast<std::uint8_t>(cells.Int("UserType"));
    AltMessage = static_cast<std::uint32_t>(cells.Int("AltMessage"));
    HostileSetting = cells.Int("HostileSetting") != 0 ? 1 : 0;
    FeatID = static_cast<std::uint16_t>(cells.Int("FeatID"));
    Exclusion = static_cast<std::uint32_t>(cells.Int("Exclusion"));
    RequireItemMask = static_cast<std::uint32_t>(cells.Int("RequireItemMask"));
    ForbidItemMask = static_cast<std::uint32_t>(cells.Int("ForbidItemMask"));
    ItemTargeting = static_cast<std::uint8_t>(cells.Int("ItemTargeting"));
}

void CQVSpellEntry::LoadTalentCodes(const C2DA& table, int row)
{
    const RuleTableReads::RowReader cells(table, row);
    const std::int32_t priority = cells.Int("FORCEPRIORITY");
    // Without this, loading the entry again would append to the codes of the earlier row.
    m_talentCodes.clear();
    for (const TalentColumn& column : kTalentColumns) {
        std::int32_t group = 0;
        // A column without a number adds no code, so an index counts the codes present and not the
        // columns. With only FORCEHOSTILE filled, group 4 and priority 2 give 1 x 1000 + 10 x 4 +
        // 2 = 1042 at index 0.
        if (cells.IntWhenRead(column.label, group)) {
            // Wrapping arithmetic: the cells are data, and a code only needs
            // to be what the three fields give for sensible ones.
            const auto code = static_cast<std::uint32_t>(column.kind) * 1000u +
                              10u * static_cast<std::uint32_t>(group) +
                              static_cast<std::uint32_t>(priority);
            m_talentCodes.push_back(static_cast<std::int32_t>(code));
        }
    }
}

void CQVSpellEntry::LoadProjectile(const C2DA& table, int row)
{
    const RuleTableReads::RowReader cells(table, row);
    Proj = static_cast<std::uint32_t>(cells.Int("Proj"));
    // Without a projectile the other projectile cells are not read, and the fields get the same
    // values as their initialisers in the class. They are assigned here because a reloaded entry
    // may still hold another row's projectile.
    if (Proj == 0) {
        ProjModel = "sp_sumfire";
        ProjType = 1;
        ProjSpwnPoint = 0;
        ProjSound = "amb_e14";
        ProjOrientation = 0;
        return;
    }
    ProjModel = cells.Text("ProjModel");
    ProjType = CodeOf(cells.Text("ProjType"), kProjectilePaths);
    ProjSpwnPoint = static_cast<std::uint8_t>(CodeOf(cells.Text("ProjSpwnPoint"), kSpawnPoints));
    ProjSound = cells.Text("ProjSound");
    ProjOrientation =
        static_cast<std::uint8_t>(CodeOf(cells.Text("ProjOrientation"), kOrientations));
}

CExoText CQVSpellEntry::NormaliseList(const CExoText& text)
{
    CExoText normalised = text;
    // The front is handled first, so the text has at least one character when its last one is
    // looked up below. "12_40" becomes "_12_40_", ":7" becomes ":7_", and an empty text becomes
    // "_" here and gets no second one.
    if (!IsListSeparator(normalised.GetChar(0))) {
        normalised = CExoText("_") + normalised;
    }
    if (!IsListSeparator(normalised.GetChar(normalised.Length() - 1))) {
        normalised = normalised + "_";
    }
    return normalised;
}

std::array<std::int32_t, CQVSpellEntry::kListNumbers> CQVSpellEntry::ParseList(const CExoText& text)
{
    std::array<std::int32_t, kListNumbers> numbers{};
    const int length = text.Length();
    int position = 0;
    // All leading separators are skipped, but after a number only one is. "_12_40_" gives 12, 40,
    // -1, -1, -1, while the doubled separator in "_12__7_" gives an entry of its own: 12, 0, 7,
    // -1, -1.
    while (position < length && IsListSeparator(text.GetChar(position))) {
        ++position;
    }
    for (std::int32_t& number : numbers) {
        number = -1;
        // The loop goes on instead of stopping, so that every remaining entry is set to -1 and not
        // left at the array's initial 0.
        if (position >= length) {
            continue;
        }
        // Every character counts as a digit, as the lists were always read;
        // the sum wraps in unsigned arithmetic rather than overflowing.
        std::uint32_t value = 0;
        while (position < length && !IsListSeparator(text.GetChar(position))) {
            value = value * 10u + static_cast<std::uint32_t>(text.GetChar(position) - '0');
            ++position;
        }
        number = static_cast<std::int32_t>(value);
        // Steps over the separator that ended the number. In a text without a closing separator
        // this goes one past the length, which the test at the top of the loop allows for.
        ++position;
    }
    return numbers;
}

void CQVSpellEntry::SetPrerequisites(const CExoText& text)
{
    // Text and numbers are set together so that they cannot disagree; assigning the public text
    // field alone would leave the old numbers.
    Prerequisites = text;
    prerequisiteSpells = ParseList(text);
}

void CQVSpellEntry::SetMasterSpells(const CExoText& text)
{
    MasterSpell = text;
    masterSpells = ParseList(text);
}

std::uint8_t CQVSpellEntry::GetLevelForClass(std::uint32_t classId) const
{
    switch (classId) {
    case 0:
    case 1:
    case 2:
        return kNoLevel;
    case 3:
        return Warden;
    case 4:
        return Envoy;
    case 5:
        return Watcher;
    default:
        return Inate;
    }
}

CExoText CQVSpellEntry::GetNameText() const
{
    // Load stored the signed cell as unsigned, and the cast turns it back, so a cell of -1 is
    // passed on as -1.
    return GetRulesText(static_cast<std::int32_t>(Name));
}

std::int32_t CQVSpellEntry::GetTalentCode(std::uint32_t index) const
{
    return index < m_talentCodes.size() ? m_talentCodes[index] : -1;
}

std::int32_t CQVSpellEntry::GetForcePointCost(std::uint32_t goodEvil, bool adjust) const
{
    if (!adjust) {
        return ForcePoints;
    }
    // The factor stays 1 for a neutral power or without the table, so the cost is then ForcePoints
    // unchanged.
    float factor = 1.0f;
    const C2DA* const adjustments = GetRulesTable(CQVRulesTableSet::ForceAdjust);
    // One row covers ten points of the caster's value: 0 to 9 use row 0, 57 uses row 5 and 100
    // uses row 10.
    const auto row =
        static_cast<int>(std::min<std::uint32_t>(goodEvil / 10, std::numeric_limits<int>::max()));
    if (adjustments != nullptr && GoodEvil == 'E') {
        adjustments->GetFloatAt(row, GetRulesColumn(RulesColumn::ForceAdjust_EvilCost), factor);
    } else if (adjustments != nullptr && GoodEvil == 'G') {
        adjustments->GetFloatAt(row, GetRulesColumn(RulesColumn::ForceAdjust_GoodCost), factor);
    }
    // The factor is data: a cost it makes non-finite or out of range gives
    // 0 or the nearest representable cost instead of an undefined conversion.
    const double cost = static_cast<double>(factor) * ForcePoints;
    // This must come before the clamp, which lets a NaN through to the integer conversion.
    if (std::isnan(cost)) {
        return 0;
    }
    // The bounds are exact in double, though the upper one is not in float. Within them the
    // fraction is dropped: 15 points at a factor of 1.25 make 18.75 and cost 18.
    return static_cast<std::int32_t>(
        std::clamp(cost, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}
