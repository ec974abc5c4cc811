// What the abilities, skills, feats and powers screens' tests share: the
// rule tables and the screens' layouts and strings in the GUI test folder,
// the rules built from them, a new character of the first class (the
// soldier) at level 1 and the director's shared message box, whose notice
// the screens show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GuiFixture.h"
#include "client/CQVCCreature.h"
#include "datatools/CharGenStatsData.h"
#include "datatools/ChoicePanelsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CTlkTable.h"
#include "support/ScopedRules.h"

namespace Zel::Test {

class CharGenStatsFixture : public GuiFixture {
protected:
    static constexpr std::uint8_t kSoldier = 0;

    void SetUp() override
    {
        GuiFixture::SetUp();
        m_set = DataTools::BuildRuleTableSet();
    }

    void TearDown() override
    {
        for (CQVGuiPanel* screen : m_screens) {
            m_director->RemovePanel(screen);
            delete screen;
        }
        m_screens.clear();
        m_creature.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    DataTools::TwoDATable& Table(const std::string& name) { return m_set.tables[name].table; }

    // Writes the tables, the strings and the layouts, builds the rules and
    // makes the character: the soldier at level 1 with all abilities 8 and
    // the base Intelligence given.
    void LoadRules(std::uint8_t intelligence = 8)
    {
        WriteRuleTables(m_folder / "rules", m_set);
        DataTools::TlkFileSpec talk = DataTools::RuleTableTexts(m_set);
        // The rule tables' texts must leave the screens' strings alone.
        ASSERT_LT(talk.entries.size(), DataTools::CharGenStatsStrings::kFirstAbilityDescription);
        DataTools::AddCharGenStatsStrings(talk);
        DataTools::AddChoiceStrings(talk);
        DataTools::AddMessageBoxStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "dialog.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(DataTools::WriteConfirmLayout(m_folder, &error)) << error;
        ASSERT_TRUE(DataTools::WriteCharGenStatsLayouts(m_folder, &error)) << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":rules")));
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        ASSERT_TRUE(m_talk.OpenFile((CExoText(kAlias) + CExoText(":dialog")).GetChars(), 0));
        SetTlkTable(&m_talk);
        m_rules = std::make_unique<ScopedRules>();
        m_creature = std::make_unique<CQVCCreature>();
        CQVCLevelUpStats& stats = m_creature->GetStats();
        stats.Race = 0;
        stats.ChangeClass(0, kSoldier);
        stats.ChangeClassLevel(0, 1);
        stats.SetBaseStrength(8);
        stats.SetBaseDexterity(8, 0);
        stats.SetBaseConstitution(8);
        stats.SetBaseWisdom(8);
        stats.SetBaseCharisma(8);
        stats.SetBaseIntelligence(intelligence);
        stats.AbilityPoints = CQVCLevelUpStats::kStartingAbilityPoints;
    }

    // The screen as its opener shows it: made for the director and added
    // modal over the whole screen. The director deletes it when it goes.
    template <typename Screen>
    Screen& Open(bool levelUp)
    {
        auto* screen = new Screen(m_director.get(), m_creature.get(), levelUp);
        m_director->AddPanel(screen, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
        m_screens.push_back(screen);
        return *screen;
    }

    // The text of the shared message box while it is the top panel; empty
    // otherwise. Answering it takes it away.
    CExoText Notice()
    {
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        if (m_director->GetTopModalPanel() != &box)
            return CExoText();
        return box.GetMessageLabel().GetText().GetStyle().GetText();
    }
    void AnswerNotice(bool ok)
    {
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        box.HandleInputEvent(ok ? GuiEvent::kMessageOk : GuiEvent::kMessageCancel, true);
    }
    CExoText Text(std::uint32_t stringRef) { return m_talk.GetText(stringRef); }
    // A frame's passes, which carry out the removals asked for: the
    // screens the director deleted are forgotten.
    void Frame()
    {
        std::erase_if(m_screens, [](CQVGuiPanel* screen) { return IsGoing(*screen); });
        m_director->Update(0.0f);
        m_director->Render(0.0f);
    }
    static bool IsGoing(const CQVGuiPanel& panel)
    {
        return (panel.GetFlags() & CQVGuiPanelFlags::kDeletePending) != 0;
    }
    static CExoText Caption(const CQVGuiButton& button) { return button.GetCaption().GetStyle().GetText(); }
    static CExoText TextOf(const CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    // Presses a button as the pointer does: its accept event.
    static void Press(CQVGuiButton& button) { button.HandleInputEvent(GuiEvent::kAccept, true); }

    DataTools::RuleTableSet m_set;
    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CQVCCreature> m_creature;
    // The screens opened and not yet deleted by the director.
    std::vector<CQVGuiPanel*> m_screens;
};

} // namespace Zel::Test
