// The item description text and the upgrade slot text, read through a
// talk table that shows the engine's strings as their numbers ("{31385}")
// and the item-property tables' texts as they are.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "ItemFixture.h"
#include "datatools/ItemPropertyTables.h"
#include "server/combat/ItemDescriptionText.h"

namespace {

namespace Kind = DataTools::ItemPropertyKind;

// Also the threshold in NumberTalkLink: a reference below it is shown as its number even when the
// rule tables have a text for it. A name that should appear as words needs a reference from here
// up.
constexpr std::uint32_t kTidecutName = 49490;
constexpr std::uint32_t kFeatFourName = 49491;
constexpr std::uint16_t kTidecutFeat = 40;
constexpr std::uint16_t kKindLostTable = 60;

// Answers with the number in braces or with a table text, so the expected strings pin which engine
// string is used without depending on its wording: 38566 comes out as {38566}, while 49491 comes
// out as Feat Four.
class NumberTalkLink : public ItemClientLink {
public:
    bool GetTlkString(std::uint32_t stringRef, CExoText& text) override
    {
        const auto found = texts.find(stringRef);
        const bool tableText = found != texts.end() && stringRef >= kTidecutName;
        text = tableText ? CExoText(found->second.c_str()) : CExoText(("{" + std::to_string(stringRef) + "}").c_str());
        return true;
    }

    // Looked up on each call, so a test may change an entry after SetUp and the next description
    // shows it.
    std::map<std::uint32_t, std::string> texts;
};

// Takes the cost value before the subtype, the other way round from GetPropertyTexts and
// AppendPropertyLine. The defaults give the property no parameter text and tie it to no upgrade
// slot.
CQVItemPropertyEntry Entry(std::uint16_t kind, std::uint16_t cost, std::uint16_t subtype = 0,
                              std::uint8_t parameter = 255, std::uint8_t slot = CQVItemPropertyEntry::kUnset)
{
    CQVItemPropertyEntry entry;
    entry.kind = kind;
    entry.costValue = cost;
    entry.subtype = subtype;
    entry.parameterValue = parameter;
    entry.upgradeSlot = slot;
    entry.usable = 1;
    return entry;
}

class ItemDescriptionTest : public ItemFixture {
protected:
    // Base item rows of the tests.
    static constexpr std::int32_t kSword = 9;
    // This row and the next show their description alone. The tests give them an attack bonus to
    // prove that no line comes of it.
    static constexpr std::int32_t kPlainThing = 10;
    static constexpr std::int32_t kGear = 11;
    static constexpr std::int32_t kBareArmour = 12;
    static constexpr std::int32_t kRifle = 13;

    void SetUp() override
    {
        ItemFixture::SetUp();
        SetServerClientLink(&m_talk);
    }

    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::AddItemPropertyTables(set);
        set.texts[kTidecutName] = "Tidecut: Deep";
        set.texts[kFeatFourName] = "Feat Four";
        DataTools::SetCells(set.tables["feat"].table, 4, {{"Label", "FeatFour"}, {"Name", std::to_string(kFeatFourName)}});
        // A kind whose subtype table is missing.
        DataTools::SetCells(set.tables["itempropdef"].table, kKindLostTable,
                            {{"Name", std::to_string(kFeatFourName)}, {"SubTypeResRef", "IPRP_LOST"}});
        DataTools::SetCells(set.tables["feat"].table, kTidecutFeat,
                            {{"Label", "Tidecut"}, {"Name", std::to_string(kTidecutName)}});
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        // Cells that both weapons share: damage 1d8, threat 2 for a range of 19-20, multiplier 3,
        // and DamageFlags 2, which is bit 1. The empty cells blank those columns, so that a feat,
        // range or size line appears only where a weapon sets its own cell afterwards.
        const std::map<std::string, std::string> weapon = {
            {"WeaponType", "1"}, {"DamageFlags", "2"}, {"NumDice", "1"},    {"DieToRoll", "8"},
            {"CritThreat", "2"}, {"CritHitMult", "3"}, {"ItemType", "1"},   {"ReqFeat0", ""},
            {"ReqFeat1", ""}, {"ReqFeat2", ""}, {"ReqFeat3", ""}, {"ReqFeat4", ""},
            {"DEXBONUS", ""}, {"BaseAC", ""}, {"RangedWeapon", ""}, {"WeaponSize", ""}};
        DataTools::SetCells(items, kSword, weapon);
        DataTools::SetCells(items, kSword, {{"label", "tidesword"}, {"ReqFeat0", "5"}, {"ReqFeat1", "6"},
                                            {"ReqFeat2", "4"}, {"ReqFeat3", std::to_string(kTidecutFeat)}});
        DataTools::SetCells(items, kRifle, weapon);
        // The fraction in 25.7 shows that the range line cuts it off: the text says 25m, where
        // rounding would give 26m.
        DataTools::SetCells(items, kRifle,
                            {{"label", "rifle"}, {"RangedWeapon", "1"}, {"MaxAttackRange", "25.7"}, {"WeaponSize", "2"}});
        DataTools::SetCells(items, kPlainThing, {{"label", "trinket"}, {"ItemType", "46"}});
        DataTools::SetCells(items, kGear, {{"label", "gear"}, {"ItemType", "6"}});
        // BaseAC 0 makes the armour number in a text come from the properties alone. Being no
        // weapon, this item shows no feat, damage or critical lines, which keeps the defence and
        // use cases short.
        DataTools::SetCells(items, kBareArmour,
                            {{"label", "smock"}, {"ModelType", "1"}, {"BaseAC", "0"}, {"ItemType", "15"}});
        // Copied last, so that the names added above are in the link's map too.
        m_talk.texts = set.texts;
    }

    CQVSItem* Item(std::int32_t base, std::initializer_list<CQVItemPropertyEntry> properties,
                   const char* description = "About it")
    {
        CQVSItem* const item = NewItem(base);
        item->staticProperties = properties;
        item->identifiedDescription.SetString(0, CExoText(description), 0);
        return item;
    }

    static std::string Text(const CExoText& text) { return text.GetChars(); }

    NumberTalkLink m_talk;
};

TEST_F(ItemDescriptionTest, ItemsWithoutLinesAndAnEmptyDescriptionShowTheirFixedParts)
{
    EXPECT_EQ(Text(Item(kPlainThing, {Entry(Kind::kAttackBonus, 2)})->GetDescriptionText()), "About it");
    EXPECT_EQ(Text(Item(kGear, {Entry(Kind::kAttackBonus, 2)})->GetDescriptionText()), "About it");
    // Not a weapon: the attack line, the empty line that ends the attack
    // section, then the fixed text of an empty description.
    EXPECT_EQ(Text(Item(kBareArmour, {Entry(Kind::kAttackPenalty, 2)}, "")->GetDescriptionText()),
              "{38566}: -2\n\n{32172}");
    // Armour of BaseAC 0 with nothing to add shows no armour line.
    EXPECT_EQ(Text(Item(kBareArmour, {})->GetDescriptionText()), "\nAbout it");
}

// One sword goes through the sections in their order: feats, base damage, damage bonuses,
// critical, attack. The single enhancement point shows twice, in the base damage of 2-9 and as +1
// in the attack line.
TEST_F(ItemDescriptionTest, AWeaponListsItsFeatsDamageCriticalAndBonusLines)
{
    // The feat cells name 5, 6, 4 and 40 in that order. In the name of feat 40 the colon turns
    // into a dash with a space on each side, and the space that followed the colon gives the
    // second blank before Deep.
    CQVSItem* const sword = Item(kSword, {Entry(Kind::kEnhancement, 1), Entry(Kind::kDamageVersus, 3, 1, 1)});
    // Feat 4 alone of 4, 5 and 6; the colon becomes a dash, its space kept.
    // Kinetic (bit 1) is physical; the enhancement adds 1 to 1-8; the
    // damage against beasts is 1d4 of energy.
    EXPECT_EQ(Text(sword->GetDescriptionText()), "{38536}:\n"
                                                 "Feat Four\n"
                                                 "Tidecut -  Deep\n"
                                                 "\n"
                                                 "{31385}: {38552}, 2-9\n\n"
                                                 "Energy: +1-4 {1395} Beasts\n\n"
                                                 "{38571}:\n19-20,x3\n\n"
                                                 "{38566}: +1\n"
                                                 "\n"
                                                 "About it");
}

TEST_F(ItemDescriptionTest, WeaponSectionsFollowTheirProperties)
{
    struct Case {
        const char* what;
        std::int32_t base;
        std::vector<CQVItemPropertyEntry> properties;
        // Starts after the feat lines and reaches only as far as the case cares; the loop compares
        // it as a prefix.
        std::string expected;
    };
    const std::string noFeats = "{38536}:\nFeat Four\nTidecut -  Deep\n\n";
    // In the second case the threat goes from 2 to 4, giving 17-20, and of the two dice the
    // larger, cost 6 or 2-12, counts alone. In the third, cost 2 of subtype 1 shares the weapon's
    // own damage bit and turns 1-8 into 3-10, while subtypes 0 and 2 add up to +2. In the last, 3
    // comes off both ends of 1-8, so the low end falls to -2 and is not held at zero.
    const Case cases[] = {
        {"no damage still shows the damage lines of kinds 12, 16 and 11",
         kSword,
         {Entry(31, 0), Entry(Kind::kDamageVersus, 2, 0, 0), Entry(Kind::kEdge, 1, 1),
          Entry(Kind::kDamageBonus, 4, 3), Entry(Kind::kDamageBonus, 3, 5)},
         "{31385}: 0\nKinetic: +2 {1395} Wreckers\n\nHoned Edge: +2 (+1)\n\nDamage Bonus: +1-6 Frost, +1-4 Flame\n\n"},
        {"keen doubles the threat; massive criticals add their dice",
         kSword,
         {Entry(28, 0), Entry(49, 6), Entry(49, 3)},
         "{31385}: {38552}, 1-8\n\n{38571}:\n17-20,x3 +2-12\n\n"},
        {"a physical bonus counts in the base damage, others apart as one physical group",
         kSword,
         {Entry(Kind::kDamageBonus, 2, 1), Entry(Kind::kDamageBonus, 1, 0), Entry(Kind::kDamageBonus, 1, 2)},
         "{31385}: {38552}, 3-10\n\nDamage Bonus: +2 {38552}\n\n"},
        {"a penalty lowers both ends",
         kSword,
         {Entry(15, 3)},
         "{31385}: {38552}, -2-5\n\n"},
    };
    for (const Case& test : cases) {
        CQVSItem* const item = NewItem(test.base);
        item->staticProperties = test.properties;
        const std::string text = Text(item->GetDescriptionText());
        const std::string expected = noFeats + test.expected;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << test.what;
        // A case whose expected part stops before the critical section must still show the plain
        // critical line later on. The keen case is left out because it brings its own.
        if (test.expected.find("{38571}") == std::string::npos) {
            EXPECT_NE(text.find("{38571}:\n19-20,x3\n\n"), std::string::npos) << test.what;
        }
    }
}

TEST_F(ItemDescriptionTest, RangeOnHitAndSizeLinesOfARifle)
{
    // Three on-hit entries give two lines. Cost value 1 comes out as the number 16 and cost value
    // 0 as 14.
    CQVSItem* const rifle = Item(kRifle, {Entry(Kind::kOnHit, 1, 2, 1), Entry(Kind::kOnHit, 0, 10, 0),
                                          Entry(Kind::kOnHit, 0, 11, 0)});
    // No feat heading appears, as the ReqFeat cells are blank. There is no attack bonus either,
    // and the lone line break before the description is the end of that empty section.
    EXPECT_EQ(Text(rifle->GetDescriptionText()),
              "{31385}: {38552}, 1-8\n\n"
              "{38565}: 25m\n\n"
              "{38571}:\n19-20,x3\n\n"
              "{38583}: Slow 50% {38574}, 6 {47878}, {49135} 16\n\n"
              "{38583}: Sunder , DC 14\n\n"
              "{42145}\n\n"
              "\nAbout it");
}

TEST_F(ItemDescriptionTest, BonusDefenceAndUseLines)
{
    struct Case {
        const char* what;
        std::vector<CQVItemPropertyEntry> statics;
        std::vector<CQVItemPropertyEntry> uses;
        std::int32_t charges;
        std::int32_t maxCharges;
        std::string expected;
    };
    // Versus: 1 + 2 = 3 for subtype 0 and 5 for subtype 1, with the heading on the first line
    // only. Armour: BaseAC 0 plus the larger of 1 and 3. Charges: 6 of 10 shown as 3/5 means two
    // charges for each use. The blessings of 2 and 1 do not add up either: the larger one shows.
    const Case cases[] = {
        {"versus lines sum by subtype after the attack heading",
         {Entry(Kind::kAttackVersus, 1, 0), Entry(Kind::kAttackVersus, 5, 1), Entry(Kind::kAttackVersus, 2, 0)},
         {},
         0,
         0,
         "{38566}: +3 {1395} Wreckers\n+5 {1395} Beasts\n\n"},
        {"armour bonuses add to the base, the best one alone when enchanted",
         {Entry(Kind::kArmourBonus, 1), Entry(Kind::kArmourBonus, 3)},
         {},
         0,
         0,
         "\n{38593}: 3\n\n"},
        {"charges show what is left of the most",
         {},
         {Entry(Kind::kUse, 5)},
         6,
         10,
         "\n{41899}: 3/5\n\n"},
        {"unlimited uses and a single use",
         {},
         {Entry(Kind::kUse, 7), Entry(Kind::kUse, 1)},
         0,
         0,
         "\n{41899}: {41900}\n\n{783}\n\n"},
        {"a named bonus puts its colon back before the amount",
         {Entry(Kind::kBlessing, 2), Entry(Kind::kBlessing, 1)},
         {},
         0,
         0,
         "\nTide Blessing: +2\n\n"},
    };
    for (const Case& test : cases) {
        CQVSItem* const item = NewItem(kBareArmour);
        item->staticProperties = test.statics;
        item->useProperties = test.uses;
        item->charges = test.charges;
        item->maxCharges = test.maxCharges;
        item->identifiedDescription.SetString(0, CExoText("About it"), 0);
        // The whole text is compared here, unlike in the weapon cases, so an extra line anywhere
        // fails the case.
        EXPECT_EQ(Text(item->GetDescriptionText()), test.expected + "About it") << test.what;
    }
}

TEST_F(ItemDescriptionTest, UpgradeSlotsListTheirLinesSortedUnderAHeading)
{
    // Four entries sit in slot 1 and one in slot 2. The enhancement of 0 gives an empty line, and
    // sorting by characters puts it first. "Damage Bonus vs." comes before "Damage Bonus:" because
    // a space sorts before a colon, and the line starting with a brace goes last.
    CQVSItem* const item = Item(kSword, {Entry(Kind::kEnhancement, 2, 0, 255, 1),
                                         Entry(Kind::kDamageBonus, 4, 3, 255, 1),
                                         Entry(Kind::kEnhancement, 0, 0, 255, 1),
                                         Entry(Kind::kDamageVersus, 3, 2, 1, 1),
                                         Entry(Kind::kAttackBonus, 1, 0, 255, 2)});
    // The slot is not installed: its properties are described all the same.
    EXPECT_EQ(Text(item->GetUpgradeDescription(1)),
              "{1545}:\n"
              "\n"
              "Damage Bonus vs.: Machines, 1d4, Energy\n"
              "Damage Bonus: Frost, 1d6\n"
              "{375} +2, {31385} +2\n");
    EXPECT_EQ(Text(item->GetUpgradeDescription(2)), "{1545}:\nAttack Bonus: +1\n");
    EXPECT_EQ(Text(item->GetUpgradeDescription(3)), "");
    // A subtype table that cannot be loaded gives no line; a physical
    // damage subtype is named by the engine's text.
    std::vector<CExoText> lines;
    // The arguments are kind, subtype, cost and parameter: subtype 1 is physical, and cost 3 is
    // 1d4.
    CQVSItem::AppendPropertyLine(Kind::kDamageBonus, 1, 3, 255, lines);
    CQVSItem::AppendPropertyLine(kKindLostTable, 0, 0, 255, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Text(lines[0]), "Damage Bonus: {38552}, 1d4");
}

TEST_F(ItemDescriptionTest, BadRowsCostsAndParametersLeaveTheirTextsOut)
{
    // The four texts start with marks of their own, so that an output left alone can be told from
    // one that was emptied. GetPropertyTexts writes an output only when its row exists.
    CExoText name("old name");
    CExoText subtype("old subtype");
    CExoText cost("old cost");
    CExoText parameter("old parameter");
    const CQVSItem* const item = Item(kSword, {});
    item->GetPropertyTexts(500, 0, 1, 1, name, subtype, cost, parameter);
    EXPECT_EQ(Text(name), "old name") << "a kind beyond the table";
    // The kind is valid this time, so its name is written while the other three keep their marks:
    // each output is judged on its own.
    item->GetPropertyTexts(Kind::kDamageVersus, 999, 65000, 200, name, subtype, cost, parameter);
    EXPECT_EQ(Text(name), "Damage Bonus vs.");
    EXPECT_EQ(Text(subtype), "old subtype") << "a subtype beyond its table";
    EXPECT_EQ(Text(cost), "old cost") << "a cost value beyond its table";
    EXPECT_EQ(Text(parameter), "old parameter") << "a parameter beyond its table";
    // Huge dice stay whole; a number read from a text saturates.
    std::int64_t low = 0;
    std::int64_t high = 0;
    CQVSItem::GetDamageDice(6, low, high);
    EXPECT_EQ(high, 12);
    // The second argument is the sign that must stand before the digits, or 0 for none. The result
    // is the bare amount: "-4" read with a minus gives 4, and a text without the sign gives 0. The
    // number here is too large for 32 bits and is held at 2147483647.
    EXPECT_EQ(ItemDescription::ReadNumberAfterWord("Honed +99999999999", '+'),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ItemDescription::ReadNumberAfterWord("Honed", '+'), 0);
    EXPECT_EQ(ItemDescription::ReadNumberAfterWord("Honed -4", '-'), 4);
    EXPECT_EQ(ItemDescription::ReadNumberAfterWord("Mend 7", 0), 7);
}

TEST_F(ItemDescriptionTest, ANamedBonusWithoutAColonIsFollowedByItsAmount)
{
    for (auto& [reference, text] : m_talk.texts) {
        if (text == "Tide Blessing: Luck")
            text = "Tide Luck";
    }
    // With a colon, the amount replaces what follows it, so Luck would go. Without one the whole
    // text stays and the amount is joined on with no space.
    EXPECT_EQ(Text(Item(kBareArmour, {Entry(Kind::kBlessing, 3)})->GetDescriptionText()), "\nTide Luck+3\n\nAbout it");
}

TEST_F(ItemDescriptionTest, TextsThatLookLikeFormatsStayText)
{
    // Used as a format string, this name would have its %s and %n acted on. It has to come through
    // unchanged but for its colon.
    m_talk.texts[kTidecutName] = "Tidecut: %s%n %d";
    const std::string text = Text(Item(kSword, {})->GetDescriptionText());
    EXPECT_NE(text.find("Tidecut -  %s%n %d\n"), std::string::npos) << text;
}

} // namespace
