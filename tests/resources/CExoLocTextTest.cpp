#include "resources/CExoLocText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0}, {1, 0, 2}, {1, 1, 3}, {2, 1, 5}, {4, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CExoLocText::GetEntryId(c.language, c.gender), c.id)
            << c.language << "/" << c.gender;
    }

    CExoLocText value;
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
    EXPECT_EQ(value.GetStringCount(), 4);

    struct Entry {
        int language;
        int gender;
        std::string text;
    };
    const std::vector<Entry> expected = {
        {0, 0, "neutral"}, {1, 1, "female"}, {2, 1, "second, female"}, {1, 0, "male again"}};
    for (int index = 0; index < value.GetStringCount(); ++index) {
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
    EXPECT_FALSE(value.GetString(0, text, 0));
    EXPECT_FALSE(value.GetString(3, text, 1));

    // The talk table answers the reference that names no text with the empty
    // text, which is given but not kept.
    CTlkTable table;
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
        EXPECT_EQ(other == original, c.equal);
        EXPECT_EQ(original != other, !c.equal);
    }

    CExoLocText first;
    CExoLocText second;
    first.SetStringRef(3);
    second.SetStringRef(3);
    EXPECT_TRUE(first == second);
}

} // namespace
