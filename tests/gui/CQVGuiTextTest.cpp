// GUI texts: talk-table words (with the command key's one substitution),
// font names resolved with the director's size letter, the fitted size the
// tooltip asks for, and the edit box's buffer.
#include "gui/CQVGuiText.h"

#include <gtest/gtest.h>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiEditText.h"
#include "render/gui/CVorGUIString.h"
#include "render/textures/TextureLoading.h"
#include "resources/CResGFF.h"
#include "resources/CTlkTable.h"
#include "GuiDrawTestSupport.h"

namespace {

// Follows a text from its style to the string that is drawn: the style takes its words from a
// literal or the talk table and resolves a font name, and the text hands the result on to its
// string. The fixture writes fonts and a talk table as served files and installs the table as a
// global around each test. The font size option is shared state, which two of the tests set before
// they make a text. The last test covers the edit box, which shows its buffer through the same
// style.
class CQVGuiTextTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        WriteFile("guitalk.tlk", DataTools::BuildTlk(DataTools::GuiTalkTable()));
        Publish();
        // The table is opened after Publish, which follows the writing of the files, and becomes
        // the global one only if the open worked.
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\guitalk", 0));
        SetTlkTable(&m_talk);
    }
    void TearDown() override
    {
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    CTlkTable m_talk;
};

TEST_F(CQVGuiTextTest, OnlyTheCommandKeyStringSaysCmdForCtrl)
{
    CQVGuiText text;
    text.GetStyle().SetStrRef(DataTools::GuiStrings::kCommandKey);
    // Both places read CMD, so the substitution does not stop at the first.
    EXPECT_STREQ(text.GetStyle().GetText().GetChars(), "Hold CMD to pause; CMD again resumes");
    text.GetStyle().SetStrRef(DataTools::GuiStrings::kOtherCtrl);
    EXPECT_STREQ(text.GetStyle().GetText().GetChars(), "CTRL steps");
    // -1 only marks the text literal; a reference without text is empty.
    text.GetStyle().SetStrRef(-1);
    EXPECT_STREQ(text.GetStyle().GetText().GetChars(), "CTRL steps");
    text.GetStyle().SetStrRef(7);
    EXPECT_TRUE(text.GetStyle().GetText().IsEmpty());
}

TEST_F(CQVGuiTextTest, FontsTakeTheSizeLetterOfTheFontSizeOption)
{
    Options().fontSize = 1;
    CQVGuiText text;
    CQVGuiTextInfo style(CExoText("quay"), "dialogfont16x16", {1, 1, 1}, 9, 1.0f);
    text.SetStyle({0, 0, 100, 40}, style, 1.0f);
    EXPECT_TRUE(text.GetStyle().GetResolvedFont() == "dialogfont16x16a");
    ASSERT_NE(text.GetString(), nullptr);
    EXPECT_STREQ(text.GetString()->GetFontName(), "dialogfont16x16a");

    Options().fontSize = 2;
    // The letter is put on the plain name afresh, giving b and not ab, and the new name goes on to
    // the string too.
    text.GetStyle().RefreshFont();
    EXPECT_STREQ(text.GetString()->GetFontName(), "dialogfont16x16b");

    // The console's font has no sizes; a name of 16 characters leaves no
    // room for the letter and is used as it stands.
    text.GetStyle().SetFontName("fnt_console");
    EXPECT_STREQ(text.GetString()->GetFontName(), "fnt_console");
    text.GetStyle().SetFontName("harbourmastersfo");
    EXPECT_TRUE(text.GetStyle().GetResolvedFont() == "harbourmastersfo");
}

TEST_F(CQVGuiTextTest, FittedSizeIsTheNarrowestWidthKeepingTheHeight)
{
    struct Case {
        const char* text;
        std::int32_t width, height;
    };
    Options().fontSize = 1;
    // Glyphs of 8 x 12 ("dialogfont16x16a"): one line is 13 high with the
    // extra pixel of fonts under 16. A line fits a width it stays below.
    const Case cases[] = {
        {"ab cd", 50, 13},
        {"wharf stairs", 100, 13},
        {"I", 20, 13},
        // A text that fits the last step answers that step.
        {"", 10, 1},
    };
    // The expected widths are tens. "ab cd" is 5 x 8 = 40 wide, which is not below 40, so it takes
    // 50; "wharf stairs" is 12 x 8 = 96 and takes 100.
    for (const Case& c : cases) {
        CQVGuiText text;
        text.SetStyle({0, 0, 0, 0}, CQVGuiTextInfo(CExoText(c.text), "dialogfont16x16", {1, 1, 1}, 9, 1.0f),
                      1.0f);
        // Textures still waiting are served before the size is asked for, since the fit rests on
        // the font's glyphs.
        ServicePendingTextures();
        std::int32_t width = 0;
        std::int32_t height = 0;
        text.GetFittedSize(width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        // The line height comes from the font, so it is 13 for the empty text too, whose fitted
        // height is 1.
        EXPECT_EQ(text.GetLineHeight(), 13);
    }
}

TEST_F(CQVGuiTextTest, TextStructSetsWordsFontColourAndAlignment)
{
    CResGFF layout;
    CResGFFStruct root;
    ASSERT_TRUE(layout.CreateEmpty(root, "GUI "));
    CResGFFStruct fields;
    // TEXT names two things: the struct inside the root and, within it, the field with the words.
    // The load below is given the root and finds the struct by name.
    ASSERT_TRUE(layout.WriteStruct(fields, root, "TEXT", 0));
    layout.WriteText(fields, CExoText("Ledger"), "TEXT");
    layout.WriteVector(fields, Vector{0.0f, 0.66f, 0.98f}, "COLOR");
    layout.WriteInt32(fields, 18, "ALIGNMENT");
    layout.WriteUInt8(fields, 1, "PULSING");
    CQVGuiText text;
    text.LoadFromLayout(layout, root, "TEXT");
    EXPECT_STREQ(text.GetStyle().GetText().GetChars(), "Ledger");
    EXPECT_EQ(text.GetStyle().GetStrRef(), -1);
    EXPECT_EQ(text.GetStyle().GetBaseColor().z, 0.98f);
    EXPECT_EQ(text.GetStyle().GetAlignment(), 18);
    EXPECT_TRUE(text.GetStyle().IsPulsing());
    EXPECT_TRUE(text.GetStyle().GetResolvedFont() == "dialogfont16x16b") << "the default font, large";
    ASSERT_NE(text.GetString(), nullptr);
    EXPECT_EQ(text.GetString()->GetAlignment(), 18);

    // The struct now holds both a literal and a reference, and the reference wins.
    layout.WriteUInt32(fields, DataTools::GuiStrings::kHelpText, "STRREF");
    text.LoadFromLayout(layout, root, "TEXT");
    EXPECT_STREQ(text.GetString()->GetText(), "Opens the ledger");
}

TEST_F(CQVGuiTextTest, EditTextKeepsItsMaximumAndShowsTheCursorMark)
{
    struct Case {
        const char* buffer;
        const char* appended;
        const char* result;
    };
    const Case cases[] = {
        {"abcdefgh", "i", "abcdefgh"},
        {"abcdefg", "hi", "abcdefgh"},
        {"abc", "de", "abcde"},
    };
    for (const Case& c : cases) {
        CQVGuiEditText edit;
        edit.SetMaxLength(8);
        edit.SetText(CExoText(c.buffer));
        // Text past the maximum is cut, not refused whole: "abcdefg" and "hi" would make 9
        // characters, so the h goes in and the i is lost.
        edit.AppendText(CExoText(c.appended));
        EXPECT_STREQ(edit.GetBuffer().GetChars(), c.result) << c.buffer << " + " << c.appended;
    }

    CQVGuiEditText edit;
    edit.Backspace();
    EXPECT_TRUE(edit.GetBuffer().IsEmpty());
    edit.SetCursorShown(true);
    EXPECT_STREQ(edit.GetStyle().GetText().GetChars(), "_");
    edit.AppendText(CExoText("quay"));
    edit.Backspace();
    // The mark is part of the shown words and not of the buffer, so the backspace takes the y and
    // the mark follows the a.
    EXPECT_STREQ(edit.GetStyle().GetText().GetChars(), "qua_");
    EXPECT_EQ(edit.GetStyle().GetStrRef(), -1);
}

} // namespace
