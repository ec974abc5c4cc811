// What the character-generation tests share: the rules, the hub's layouts,
// tables, names and strings served from the GUI test folder, and a level-1
// creature of a class to build, with the hub made for it on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GuiFixture.h"
#include "client/CQVCCreature.h"
#include "datatools/CharGenData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiControl.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiQuickOrCustomPanel.h"
#include "gui/frontend/CQVGuiQuickPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CTlkTable.h"
#include "support/ScopedRules.h"

namespace Zel::Test {

class CharGenFixture : public GuiFixture {
protected:
    static constexpr std::uint8_t kScout = 1;

    void SetUp() override
    {
        GuiFixture::SetUp();
        WriteRuleTables(m_folder);
        std::string error;
        ASSERT_TRUE(DataTools::WriteCharGenData(m_folder, &error)) << error;
        ASSERT_TRUE(DataTools::WriteConfirmLayout(m_folder, &error)) << error;
        DataTools::TlkFileSpec talk = DataTools::RuleTableTexts(DataTools::BuildRuleTableSet());
        DataTools::AddMessageBoxStrings(talk);
        DataTools::AddCharGenStrings(talk);
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "cgtalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":cgtalk"), 0));
        SetTlkTable(&m_talk);
        m_rules = std::make_unique<ScopedRules>();
        m_creature = std::make_unique<CQVCCreature>();
        m_creature->GetStats().SetClass(0, kScout, 1);
        Zel::srand(7);
    }

    void TearDown() override
    {
        if (m_hub != nullptr && m_director->HasPanel(m_hub) != 0)
            m_hub->Close();
        m_director->Update(0.0f);
        // Step panels left open go with the test.
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels())) {
            if (panel != &m_director->GetMessageBox() && panel != m_director->GetTooltipPanel()) {
                m_director->RemovePanel(panel);
                delete panel;
            }
        }
        m_director.reset();
        m_creature.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    // The hub as the class selection opens it: modal, over the whole screen,
    // with the quick-or-custom choice above it.
    CQVGuiMainCharGen& OpenHub()
    {
        m_hub = new CQVGuiMainCharGen(m_director.get(), m_creature.get(), nullptr);
        m_director->AddPanel(m_hub, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        return *m_hub;
    }

    // A click on the control.
    static void Press(CQVGuiControl& control) { control.HandleInputEvent(GuiEvent::kAccept, true); }

    CQVGuiPanel* TopPanel() const { return m_director->GetTopModalPanel(); }
    bool MessageBoxShows(std::uint32_t stringRef)
    {
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        return TopPanel() == &box &&
               box.GetMessageLabel().GetText().GetStyle().GetText() == m_director->GetTalkTableText(stringRef);
    }
    // The confirmation answered with OK or Cancel.
    void Answer(bool confirm)
    {
        m_director->GetMessageBox().HandleInputEvent(confirm ? GuiEvent::kMessageOk : GuiEvent::kMessageCancel, true);
    }

    CQVCLevelUpStats& Stats() { return m_creature->GetStats(); }

    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CQVCCreature> m_creature;
    CQVGuiMainCharGen* m_hub = nullptr;
};

} // namespace Zel::Test
