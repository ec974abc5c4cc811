/*
 * Checks a localized text value that keeps one string per language and gender, plus a reference
 * into a talk table to fall back on. The first tests fill values by hand and read them back by key
 * or by index, also after copies, moves and clears. The fixture at the end builds a main talk
 * table and its companion on disk and resolves references through them. SetTlkTable sets one
 * pointer that all values look through, so a test that sets it has to clear it before its table is
 * destroyed.
 */
#include "resources/CExoLocText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestFolder.h"
#include "datatools/TlkBuilder.h"
#include "resources/CTlkTable.h"

namespace {

std::string Text(const CExoLocText& value, int language, int gender)
{
    CExoText text;
    return value.GetLocalString(language, text, gender) ? text.GetChars() : "<none>";
}

TEST(CExoLocTextTest, FormsAreKeptPerLanguageAndGender)
{
    struct Case {
        int language;
        int gender;
        std::int32_t id;
    };
    // An id is twice the language plus the gender, so {2, 1} gives 5 and {4, 0} gives 8. Language
    // 0 ignores the gender, and both its rows give 0.
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0}, {1, 0, 2}, {1, 1, 3}, {2, 1, 5}, {4, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CExoLocText::GetEntryId(c.language, c.gender), c.id)
            << c.language << "/" << c.gender;
    }

    CExoLocText value;
    // Stored with gender 1 but expected back as {0, 0} below, because language 0 drops the gender.
    value.SetString(0, "neutral", 1);
    value.SetString(1, "male", 0);
    value.SetString(1, "female", 1);
    value.SetString(2, "second, female", 1);
    // Language 0 has one form, whatever the gender.
    EXPECT_EQ(Text(value, 0, 0), "neutral");
    EXPECT_EQ(Text(value, 1, 0), "male");
    EXPECT_EQ(Text(value, 1, 1), "female");
    EXPECT_EQ(Text(value, 2, 0), "<none>");
    // Setting a form again replaces it and moves it to the end.
    value.SetString(1, "male again", 0);
    // Five calls have been made, but the last one replaced "male", so four forms remain.
    EXPECT_EQ(value.GetStringCount(), 4);

    struct Entry {
        int language;
        int gender;
        std::string text;
    };
    const std::vector<Entry> expected = {
        {0, 0, "neutral"}, {1, 1, "female"}, {2, 1, "second, female"}, {1, 0, "male again"}};
    for (int index = 0; index < value.GetStringCount(); ++index) {
        // No form uses -1, so a getter that left its outputs untouched would fail the comparisons
        // below.
        int language = -1;
        int gender = -1;
        CExoText text;
        ASSERT_TRUE(value.GetStringByIndex(index, language, text, gender));
        EXPECT_EQ(language, expected[index].language) << index;
        EXPECT_EQ(gender, expected[index].gender) << index;
        EXPECT_EQ(text.GetChars(), expected[index].text) << index;
        EXPECT_EQ(value.GetStringLengthByIndex(index), text.Length());
    }
    int language = 0;
    int gender = 0;
    CExoText text;
    // Four forms take the indices 0 to 3, which makes 4 the first index past the end.
    EXPECT_FALSE(value.GetStringByIndex(4, language, text, gender));
    EXPECT_EQ(value.GetStringLengthByIndex(4), 0);

    value.ClearStrings();
    EXPECT_EQ(value.GetStringCount(), 0);
    EXPECT_EQ(Text(value, 1, 1), "<none>");
}

TEST(CExoLocTextTest, LookUpsWithAndWithoutATalkTable)
{
    CExoLocText value;
    EXPECT_EQ(value.GetStringRef(), CExoLocText::kNoStringRef);
    CExoText text("unchanged");
    // With no table set and no local form there is nothing to answer from. This relies on earlier
    // tests having cleared the table pointer.
    EXPECT_FALSE(value.GetString(0, text, 0));
    EXPECT_FALSE(value.GetString(3, text, 1));

    // The talk table answers the reference that names no text with the empty
    // text, which is given but not kept.
    CTlkTable table;
    // The table is a local variable, so the pointer has to be reset before the test returns. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach the reset.
    SetTlkTable(&table);
    EXPECT_TRUE(value.GetString(1, text, 1));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(value.GetStringCount(), 0);
    // A reference the table does not hold gives nothing.
    value.SetStringRef(42);
    EXPECT_FALSE(value.GetString(1, text, 1));
    EXPECT_FALSE(value.GetStringNoCache(0, text, 0));
    // A local form comes first.
    value.SetString(1, "local", 1);
    EXPECT_TRUE(value.GetString(1, text, 1));
    EXPECT_STREQ(text.GetChars(), "local");
    SetTlkTable(nullptr);
}

TEST(CExoLocTextTest, DisplayTime)
{
    CExoLocText value;
    value.SetString(1, "ten chars!", 0);
    value.SetString(2, "", 0);
    // The time is 1 second plus 0.11 for each character: ten characters give 1 + 1.1 = 2.1. An
    // empty or missing form gives 0, not the base second.
    EXPECT_FLOAT_EQ(value.GetDisplayTime(1, 0), 2.1f);
    EXPECT_FLOAT_EQ(value.GetDisplayTime(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(value.GetDisplayTime(3, 0), 0.0f);
}

TEST(CExoLocTextTest, CopiesAndEquality)
{
    CExoLocText original;
    original.SetStringRef(7);
    original.SetString(1, "one", 1);
    original.SetString(3, "three", 0);

    const CExoLocText copy(original);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.GetStringRef(), 7u);
    EXPECT_EQ(Text(copy, 3, 0), "three");

    CExoLocText assigned;
    assigned = original;
    CExoLocText& self = assigned;
    // Self-assignment must not clear the forms before copying them, or the comparison below would
    // fail.
    assigned = self;
    EXPECT_TRUE(assigned == original);

    struct Form {
        int language;
        int gender;
        const char* text;
    };
    struct Case {
        const char* what;
        std::uint32_t stringRef;
        std::vector<Form> forms;
        bool equal;
    };
    // Each case is compared with reference 7 and the forms {1, 1, "one"} and {3, 0, "three"}. The
    // order of the forms does not count; the reference, the keys and the exact text do.
    const Case cases[] = {
        {"same forms in another order", 7, {{3, 0, "three"}, {1, 1, "one"}}, true},
        {"one text differs", 7, {{1, 1, "one"}, {3, 0, "THREE"}}, false},
        {"a form of the other gender", 7, {{1, 0, "one"}, {3, 0, "three"}}, false},
        {"fewer forms", 7, {{1, 1, "one"}}, false},
        {"no forms", 7, {}, false},
        {"other reference", 8, {{1, 1, "one"}, {3, 0, "three"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExoLocText other;
        other.SetStringRef(c.stringRef);
        for (const Form& form : c.forms) {
            other.SetString(form.language, form.text, form.gender);
        }
        EXPECT_EQ(original == other, c.equal);
        // Checked from both sides, since a comparison that walked the forms of just one value
        // would miss extra forms in the other.
        EXPECT_EQ(other == original, c.equal);
        EXPECT_EQ(original != other, !c.equal);
    }

    CExoLocText first;
    CExoLocText second;
    first.SetStringRef(3);
    second.SetStringRef(3);
    EXPECT_TRUE(first == second);

    // An empty form is not matched by a form the other value does not have.
    first.SetString(1, "", 0);
    // Both values now hold one form, so comparing counts is not enough to tell them apart. The
    // lookup has to keep "not found" apart from "found but empty".
    second.SetString(2, "two", 0);
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(second == first);
}

TEST(CExoLocTextTest, MovesTakeTheFormsAndLeaveAFreshValue)
{
    CExoLocText source;
    source.SetStringRef(7);
    source.SetString(1, "one", 1);

    const CExoLocText moved(std::move(source));
    EXPECT_EQ(moved.GetStringRef(), 7u);
    EXPECT_EQ(Text(moved, 1, 1), "one");
    // The moved-from value reads as a fresh one and takes forms again.
    EXPECT_EQ(source.GetStringRef(), CExoLocText::kNoStringRef);
    EXPECT_EQ(source.GetStringCount(), 0);
    source.SetString(2, "two", 0);
    EXPECT_EQ(Text(source, 2, 0), "two");

    CExoLocText assigned;
    assigned.SetString(3, "three", 0);
    // The target's own form for language 3 must go: a move assignment replaces the forms and does
    // not merge them.
    assigned = std::move(source);
    EXPECT_EQ(Text(assigned, 2, 0), "two");
    EXPECT_EQ(Text(assigned, 3, 0), "<none>");

    // Values of several forms move and copy whole, in their order.
    CExoLocText several;
    for (const int language : {3, 1, 2}) {
        several.SetString(language, std::to_string(language).c_str(), 0);
    }
    // Language 1 was set second and now moves behind language 2, giving the order 3, 2, 1.
    several.SetString(1, "one again", 0);
    const auto forms = [](const CExoLocText& value) {
        std::string all;
        for (int index = 0; index < value.GetStringCount(); ++index) {
            int language = 0;
            int gender = 0;
            CExoText text;
            value.GetStringByIndex(index, language, text, gender);
            all += std::to_string(language) + ":" + text.GetChars() + " ";
        }
        return all;
    };
    EXPECT_EQ(forms(several), "3:3 2:2 1:one again ");
    CExoLocText copied;
    // Gives the target a form of its own, which the copy below has to drop.
    copied.SetString(4, "four", 0);
    copied = several;
    EXPECT_EQ(forms(copied), "3:3 2:2 1:one again ");
    CExoLocText taken(std::move(several));
    EXPECT_EQ(forms(taken), "3:3 2:2 1:one again ");
    EXPECT_EQ(several.GetStringCount(), 0);
    several.SetString(5, "five", 0);
    EXPECT_EQ(forms(several), "5:five ");
    taken = std::move(several);
    EXPECT_EQ(forms(taken), "5:five ");
    // The source has since been moved from, refilled and moved again, so this shows that the copy
    // owns its forms.
    EXPECT_EQ(forms(copied), "3:3 2:2 1:one again ");

    // Copying a value that never held a form clears the target's forms.
    const CExoLocText fresh;
    assigned = fresh;
    EXPECT_EQ(assigned.GetStringCount(), 0);
    EXPECT_TRUE(assigned == fresh);
}

// Resolving through a talk table of a main file and its "F" companion.
class CExoLocTextTalkTableTest : public ArchiveTestFolder {
protected:
    void SetUp() override
    {
        ArchiveTestFolder::SetUp();
        // The position in the list is the string reference: 0 is "Door", 1 is "Guard" and 2 has no
        // text.
        const DataTools::TlkFileSpec main = {
            .entries = {{.text = "Door"}, {.text = "Guard"}, {}}};
        DataTools::TlkFileSpec feminine = main;
        feminine.entries[1].text = "Guardswoman";
        Write("dialog.tlk", DataTools::BuildTlk(main));
        Write("dialogf.tlk", DataTools::BuildTlk(feminine));
        // Only the main file is named; the companion is picked up along with it. If opening fails,
        // the test body is skipped but TearDown still runs.
        ASSERT_TRUE(m_table.OpenFile("ARC:dialog", 0));
        SetTlkTable(&m_table);
    }

    void TearDown() override
    {
        // m_table dies with the fixture, so the pointer to it is cleared first.
        SetTlkTable(nullptr);
        ArchiveTestFolder::TearDown();
    }

    CTlkTable m_table;
};

TEST_F(CExoLocTextTalkTableTest, FormsComeFromTheTalkTable)
{
    struct Case {
        std::uint32_t stringRef;
        int language;
        int gender;
        bool found;
        const char* text;
    };
    // The two files differ only in string 1, so only that one shows which file answered. Reference
    // 7 lies past the three entries and finds nothing.
    const Case cases[] = {
        {1, 0, 0, true, "Guard"},
        // Language 0 has only the main form.
        {1, 0, 1, true, "Guard"},
        {1, 2, 0, true, "Guard"},
        {1, 2, 1, true, "Guardswoman"},
        {0, 2, 1, true, "Door"},
        {7, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CExoLocText value;
        value.SetStringRef(c.stringRef);
        CExoText text;
        // The lookup that does not cache has to come first: after GetString has kept a form, the
        // count of 0 below could no longer hold.
        EXPECT_EQ(value.GetStringNoCache(c.language, text, c.gender), c.found);
        EXPECT_STREQ(text.GetChars(), c.text);
        EXPECT_EQ(value.GetStringCount(), 0);
        EXPECT_EQ(value.GetString(c.language, text, c.gender), c.found);
        EXPECT_STREQ(text.GetChars(), c.text);
        // A text fetched from the table is kept as a local form.
        EXPECT_EQ(value.GetStringCount(), c.found ? 1 : 0);
    }

    // An entry without text is given, but not kept.
    CExoLocText empty;
    empty.SetStringRef(2);
    CExoText text;
    EXPECT_TRUE(empty.GetString(1, text, 0));
    EXPECT_EQ(empty.GetStringCount(), 0);
}

TEST_F(CExoLocTextTalkTableTest, SettingWhatTheTableGives)
{
    CExoLocText door;
    door.SetStringRef(0);
    door.SetString(0, "Door", 0);
    // The text is the same as the table's, yet it is still stored as a local form.
    EXPECT_EQ(door.GetStringCount(), 1);
    door.SetString(1, "Porte", 0);
    EXPECT_EQ(door.GetStringCount(), 2);

    // A value holding talk-table copies equals one of the same reference
    // without local forms.
    CExoLocText plain;
    plain.SetStringRef(0);
    EXPECT_TRUE(plain == door);
    // "Door" has four characters, so the time is 1 + 4 * 0.11 = 1.44.
    EXPECT_FLOAT_EQ(door.GetDisplayTime(0, 0), 1.44f);
}

} // namespace
