// The name step: a generated name before one was accepted, the accepted one
// after; what typing keeps of the name and what accepting stores.
#include "gui/frontend/CQVGuiNameChargen.h"

#include <gtest/gtest.h>

#include <string>

#include "CharGenFixture.h"

namespace {

using Zel::Test::CharGenFixture;

// Drives the quick character path through the fixture's hub: a helper brings up the name step,
// keys are typed into its edit box, and the tests compare what the box shows with what the hub and
// the creature stats hold afterwards. Panels are reached through the hub on each visit, so one
// test can leave the step and come back to it.
class CQVGuiNameChargenTest : public CharGenFixture {
protected:
    // The quick path's name step, its portrait taken.
    CQVGuiNameChargen& OpenNameStep()
    {
        // The hub is opened and the portrait taken on the first call only. Later calls press the
        // step button again on the same hub, so a name accepted earlier is still there.
        if (m_hub == nullptr) {
            OpenHub();
            Press(m_hub->GetQuickOrCustomPanel()->GetQuickButton());
            m_hub->GetQuickPanel()->OnPortraitChosen();
        }
        Press(m_hub->GetQuickPanel()->GetSteps().GetStep(1).button);
        auto* name = dynamic_cast<CQVGuiNameChargen*>(TopPanel());
        EXPECT_NE(name, nullptr);
        return *name;
    }

    // Clears the box first, because it opens with a name already in it, then sends one key at a
    // time so that the box's own filter and length limit apply. Setting the text directly would
    // not go through HandleKey.
    static void Type(CQVGuiNameChargen& panel, const std::string& keys)
    {
        panel.GetEditBox().GetText().SetText(CExoText());
        for (const char key : keys)
            panel.GetEditBox().HandleKey(static_cast<unsigned char>(key));
    }
    static std::string Shown(CQVGuiNameChargen& panel) { return panel.GetEditBox().GetText().GetBuffer().GetChars(); }
};

TEST_F(CQVGuiNameChargenTest, TheNameOpensGeneratedAndReopensAsAccepted)
{
    CQVGuiNameChargen& first = OpenNameStep();
    const std::string generated = Shown(first);
    EXPECT_FALSE(generated.empty());
    EXPECT_NE(generated.find(' '), std::string::npos) << "a first and a last name";
    Type(first, "Tamsel Hollin");
    Press(first.GetAcceptButton());
    EXPECT_EQ(m_hub->GetCharacterName(), CExoText("Tamsel Hollin"));
    EXPECT_EQ(m_hub->GetQuickPanel()->GetStep(), 2);
    m_director->Update(0.0f);

    // Back to the name step: it shows the accepted name; backing out keeps it.
    m_hub->GetQuickPanel()->HandleInputEvent(GuiEvent::kCancel, true);
    CQVGuiNameChargen& again = OpenNameStep();
    EXPECT_EQ(Shown(again), "Tamsel Hollin");
    Type(again, "Someone Else");
    Press(again.GetBackButton());
    EXPECT_EQ(Stats().GetFullName(), CExoText("Tamsel Hollin"));
    EXPECT_EQ(m_hub->GetCharacterName(), CExoText("Tamsel Hollin"));
}

TEST_F(CQVGuiNameChargenTest, WhatIsTypedIsKeptLiterallyWithinEighteenCharacters)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    // The 19 letters a to s must stop at r, the 18th. The literal after \x1F is split because e is
    // a hex digit and would otherwise become part of the escape.
    const Case cases[] = {
        {"trailing blanks go, leading stay", "  Brenna  ", "  Brenna"},
        {"a 19th letter is ignored", "Abcdefghijklmnopqrs", "Abcdefghijklmnopqr"},
        {"control codes are refused", std::string("Ma\x01r\x1F" "en"), "Maren"},
        {"tokens are not expanded", "<FirstName>", "<FirstName>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CQVGuiNameChargen& panel = OpenNameStep();
        Type(panel, test.typed);
        Press(panel.GetAcceptButton());
        EXPECT_EQ(std::string(Stats().GetFirstName().GetChars()), test.stored);
        EXPECT_EQ(std::string(m_hub->GetCharacterName().GetChars()), test.stored);
        m_director->Update(0.0f);
        // Accepting moved the quick panel to step 2; cancelling there leads back, so the next case
        // can open the name step again.
        m_hub->GetQuickPanel()->HandleInputEvent(GuiEvent::kCancel, true);
    }
}

TEST_F(CQVGuiNameChargenTest, AnEmptyNameIsRefusedWithAMessage)
{
    CQVGuiNameChargen& panel = OpenNameStep();
    Type(panel, "");
    Press(panel.GetAcceptButton());
    EXPECT_TRUE(MessageBoxShows(CQVGuiNameChargen::kEmptyNameMessage));
    EXPECT_FALSE(m_director->GetMessageBox().GetCancelButton().IsVisible());
    Answer(true);
    EXPECT_EQ(TopPanel(), &panel) << "the name step stays open";
    EXPECT_EQ(m_hub->GetQuickPanel()->GetStep(), 1);
}

} // namespace
