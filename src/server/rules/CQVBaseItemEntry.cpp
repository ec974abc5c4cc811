/*
 * Turns one row of the base item table into an entry's typed fields and builds names and answers
 * from them. Load does all the reading; the other methods look only at the stored fields, so they
 * give defaults until it has run. Most cells are narrowed to the width of their field, while a few
 * are written only when the cell can be read and otherwise keep a set default. The icon and model
 * names share FormatName, which joins the stored item class with a number and sometimes a letter.
 */
#include "server/rules/CQVBaseItemEntry.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "server/rules/CQVRules.h"
#include "server/rules/RuleTableReads.h"

namespace {

// The columns are numbered from 0, so they run from "ReqFeat0" to "ReqFeat4".
constexpr int kRequiredFeatColumns = 5;

// A single letter "A" to "J", in either case, gives 1 to 10; anything else 1.
std::uint8_t BodyVariationOf(const CExoText& text)
{
    if (text.Length() == 1) {
        // toupper is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the cast to unsigned char.
        const int letter = std::toupper(static_cast<unsigned char>(text.GetChar(0)));
        if (letter >= 'A' && letter <= 'J') {
            // For example "c" becomes 'C', and 'C' - 'A' + 1 gives 3.
            return static_cast<std::uint8_t>(letter - 'A' + 1);
        }
    }
    return 1;
}

} // namespace

void CQVBaseItemEntry::Load(const C2DA& table, int row)
{
    const RuleTableReads::RowReader cells(table, row);
    // A cell of -1 is stored as 0xFFFFFFFF, the field's own default, and GetNameText casts it back
    // to -1.
    Name = static_cast<std::uint32_t>(cells.Int("Name"));
    EquipableSlots = static_cast<std::uint32_t>(cells.Int("EquipableSlots"));
    WeaponWield = static_cast<std::uint8_t>(cells.Int("WeaponWield"));
    WeaponType = static_cast<std::uint8_t>(cells.Int("WeaponType"));
    DamageFlags = static_cast<std::uint32_t>(cells.Int("DamageFlags"));
    MinRange = static_cast<std::uint32_t>(cells.Int("MinRange"));
    MaxRange = static_cast<std::uint32_t>(cells.Int("MaxRange"));
    ModelType = static_cast<std::uint8_t>(cells.Int("ModelType"));
    ChargesStarting = static_cast<std::uint8_t>(cells.Int("ChargesStarting"));
    RangedWeapon = static_cast<std::uint8_t>(cells.Int("RangedWeapon"));
    WeaponSize = static_cast<std::uint8_t>(cells.Int("WeaponSize"));
    NumDice = static_cast<std::uint8_t>(cells.Int("NumDice"));
    DieToRoll = static_cast<std::uint8_t>(cells.Int("DieToRoll"));
    CritThreat = static_cast<std::uint8_t>(cells.Int("CritThreat"));
    CritHitMult = static_cast<std::uint8_t>(cells.Int("CritHitMult"));
    BaseCost = cells.Float("BaseCost");
    Stacking = static_cast<std::uint16_t>(cells.Int("Stacking"));
    Description = static_cast<std::uint32_t>(cells.Int("Description"));
    MinProps = static_cast<std::uint8_t>(cells.Int("MinProps"));
    MaxProps = static_cast<std::uint8_t>(cells.Int("MaxProps"));
    PropColumn = static_cast<std::uint8_t>(cells.Int("PropColumn"));
    StorePanel = static_cast<std::uint8_t>(cells.Int("StorePanel"));
    StorePanelSort = static_cast<std::uint8_t>(cells.Int("StorePanelSort"));
    MaxAttackRange = cells.Float("MaxAttackRange");
    PrefAttackDist = cells.Float("PrefAttackDist");
    const CExoText itemClass = cells.Text("ItemClass");
    // Clearing all 12 bytes first ends the text: strncpy writes at most 11 and adds no terminator
    // when the source is that long or longer. A class of 14 characters keeps its first 11.
    std::memset(ItemClass, 0, sizeof ItemClass);
    std::strncpy(ItemClass, itemClass.GetChars(), kItemClassLength);
    PartEnvMap = static_cast<std::uint32_t>(cells.Int("PartEnvMap"));
    DefaultIcon = cells.Text("DefaultIcon");
    DefaultModel = cells.Text("DefaultModel");
    CanRotateIcon = static_cast<std::uint32_t>(cells.Int("CanRotateIcon"));
    Container = static_cast<std::uint32_t>(cells.Int("Container"));
    GenderSpecific = static_cast<std::uint32_t>(cells.Int("GenderSpecific"));
    cells.IntWhenRead("InvSoundType", InvSoundType);

    // Loading the same entry again must replace the feats, not add to them.
    m_requiredFeats.clear();
    for (int index = 0; index < kRequiredFeatColumns; ++index) {
        CExoText label;
        label.Format("ReqFeat%d", index);
        std::uint16_t feat = 0;
        // Only cells that can be read are kept, so the list has no gaps: with "ReqFeat0" and
        // "ReqFeat2" filled, the second lands at index 1 and the count is 2.
        if (cells.IntWhenRead(label.GetChars(), feat)) {
            m_requiredFeats.push_back(feat);
        }
    }

    if (!cells.IntWhenRead("BaseItemStatRef", BaseItemStatRef)) {
        BaseItemStatRef = -1;
    }
    RotateOnGround = static_cast<std::uint8_t>(cells.Int("RotateOnGround"));
    TenthLBS = static_cast<std::uint8_t>(cells.Int("TenthLBS"));
    BaseAC = static_cast<std::uint8_t>(cells.Int("BaseAC"));
    // 255 stands in for a cell without a number, so that it stays distinct from a written 0.
    if (!cells.IntWhenRead("AC_Enchant", AC_Enchant)) {
        AC_Enchant = 255;
    }
    WeaponMatType = static_cast<std::uint8_t>(cells.Int("WeaponMatType"));
    ArmorCheckPen = static_cast<std::uint8_t>(cells.Int("ArmorCheckPen"));
    AmmunitionType = static_cast<std::uint8_t>(cells.Int("AmmunitionType"));
    PoweredItem = static_cast<std::uint32_t>(cells.Int("PoweredItem"));
    PoweredSnd = cells.Text("PoweredSnd");
    PowerUpSnd = cells.Text("PowerUpSnd");
    PowerDownSnd = cells.Text("PowerDownSnd");
    ItemType = static_cast<std::uint8_t>(cells.Int("ItemType"));
    cells.IntWhenRead("DEXBONUS", DEXBONUS);
    BodyVar = BodyVariationOf(cells.Text("BodyVar"));
    cells.IntWhenRead("SpecFeat", SpecFeat);
    cells.IntWhenRead("FocFeat", FocFeat);
    TinnikOrHuman = static_cast<std::uint8_t>(cells.Int("TinnikOrHuman"));
    cells.IntWhenRead("DenySubrace", DenySubrace);
    CExoText armorType;
    // The text goes through a local so that the field changes only when the cell is found.
    if (table.GetString(row, "ArmorType", armorType)) {
        ArmorType = armorType;
    }
    // Loading resets the multiplier, so a saved one has to be restored after this, not before.
    CostMultiplier = 1.0f;
}

CExoText CQVBaseItemEntry::GetNameText() const
{
    return GetRulesText(static_cast<std::int32_t>(Name));
}

std::uint16_t CQVBaseItemEntry::GetRequiredFeat(std::uint32_t index) const
{
    // The index is unsigned, so a negative number passed in becomes a huge one and also gives
    // kNoFeat.
    return index < m_requiredFeats.size() ? m_requiredFeats[index] : kNoFeat;
}

CResName CQVBaseItemEntry::FormatName(const char* prefix, int number, char letter) const
{
    CExoText name;
    // With prefix "i", class "abc", letter 'm' and number 7 this gives "iabc_m_007"; without a
    // letter, or for an item that is not gender-specific, "iabc_007". Numbers are padded to three
    // digits but not cut, so 1000 keeps four.
    if (letter != 0 && GenderSpecific != 0) {
        name.Format("%s%s_%c_%03d", prefix, ItemClass, letter, number);
    } else {
        name.Format("%s%s_%03d", prefix, ItemClass, number);
    }
    return CResName(name);
}

CResName CQVBaseItemEntry::GetIconName(int number, char letter) const
{
    return FormatName("i", number, letter);
}

CResName CQVBaseItemEntry::GetModelResName(int number, char letter) const
{
    return FormatName("", number, letter);
}

bool CQVBaseItemEntry::IsTwoHanded() const
{
    // This is not the opposite of IsOneHanded: a value such as 0 is in neither set, and both
    // methods return false for it.
    return WeaponWield == 3 || WeaponWield == 5 || WeaponWield == 6;
}

bool CQVBaseItemEntry::IsOneHanded() const
{
    return WeaponWield == 1 || WeaponWield == 2 || WeaponWield == 4;
}
