// The character sheet on the "character" layout over a running server: the
// values it reads from the shown creature's client copy and server creature
// with their colours, the effect icons, the alignment slider, the turning
// preview, the automatic level-up's question and the AI script choice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "client/CQVCCreature.h"
#include "datatools/GuiCharacterData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiScriptSelect.h"
#include "gui/CQVGuiButtonToggle.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"
#include "../GuiFixture.h"

namespace {

using Sheet = CQVGuiInGameCharacter;

// The same three colours mark scores, modifiers and points: raised above the base, unchanged, or
// lowered.
const Vector kRaised{0.28f, 0.92f, 0.11f};
const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kLowered{0.74f, 0.11f, 0.0f};
// The type number that the drain effect below carries, so that the server creature treats it as a
// lowered ability.
constexpr std::uint16_t kAbilityDecrease = 37;

// The sheet takes its values from two places, and the fixture supplies both: the client copy gives
// classes, levels, hit points and force points, while the server creature gives ability scores,
// modifiers, temporary hit points and effect icons. A test that changes one side has to know which
// one the label reads.
class CharacterSheetTest : public Zel::Test::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        const DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        Zel::Test::WriteRuleTables(m_folder, set);
        DataTools::TlkFileSpec talk = DataTools::RuleTableTexts(set);
        // The sheet's and the message box's strings join the rule texts before the talk file is
        // built. The tests compare whole sentences, which come from this file.
        DataTools::AddCharacterStrings(talk);
        DataTools::AddMessageBoxStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "sheettalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "aiscripts.2da",
                                             DataTools::BuildTextTwoDA(DataTools::AiScriptsTable()), &error))
            << error;
        // The message box and the script choice have layouts of their own. They are needed next to
        // the sheet's because the level-up question and event 41 open those panels from it.
        ASSERT_TRUE(DataTools::WriteConfirmLayout(m_folder, &error)) << error;
        AddLayout("scriptselect", DataTools::ScriptSelectLayout());
        AddLayout("character", DataTools::CharacterLayout());
        ASSERT_TRUE(m_talk.OpenFile("GUITEST:sheettalk", 0));
        SetTlkTable(&m_talk);
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        m_hero->AssignArea(m_area.get());
        CQVSCreatureStatistics& statistics = m_hero->GetStatistics();
        // The base scores that later checks start from: the drain test expects Strength to go from
        // this 14 down to 12.
        statistics.SetStr(14);
        statistics.SetWis(10);
        statistics.SetCha(8);
        statistics.Classes[0].ClassId = 0;
        statistics.Classes[0].ClassLevel = 1;
        ObjectId id = CClientExoApp::ServerToClientObjectId(m_hero->GetId());
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(id);
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, m_copy), CGameObjectTable::kResultOk);
        // The link leads the sheet from the client copy to the server creature. The teardown has
        // to cut it before the creature is deleted.
        m_copy->SetServerObject(m_hero.get());
        m_copy->GetStats().Classes[0].ClassId = 0;
        m_copy->GetStats().Classes[0].ClassLevel = 1;
        m_client.SetPlayerCreatureId(id);
        Core().party.AddMember(id);
        Core().StartInGameGuiDirector();
        m_sheet = std::make_unique<Sheet>(m_director.get());
    }
    // The sheet goes first and the rules go after the server. SetServerObject(nullptr) comes
    // before m_hero.reset() so that the copy, which the fixture does not delete, holds no pointer
    // to a destroyed creature.
    void TearDown() override
    {
        m_sheet.reset();
        m_copy->SetServerObject(nullptr);
        Core().DeleteInGameGuiDirector();
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    static CExoText Text(CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    static Vector Colour(CQVGuiLabel& label) { return label.GetText().GetStyle().GetColor(); }
    // The sheet reads its values again when it is drawn, so a test calls this after each change. A
    // time of 0 keeps anything that runs on time from moving.
    void Refresh() { m_sheet->Draw(0.0f); }
    float PreviewHeading() const
    {
        const Vector facing = m_sheet->GetPreviewCreature().GetOrientation();
        // The facing vector is turned into degrees between -180 and 180, with 0 along the x axis.
        // Turning one way makes the angle negative, which is what the turn test expects.
        return std::atan2(facing.y, facing.x) * 180.0f / 3.14159265f;
    }

    CTlkTable m_talk;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    CQVCCreature* m_copy = nullptr;
    std::unique_ptr<Sheet> m_sheet;
};

TEST_F(CharacterSheetTest, TheSheetShowsTheCreaturesValuesColouredByTheirAdjustments)
{
    CQVCCreatureStats& stats = m_copy->GetStats();
    CQVSCreatureStatistics& statistics = m_hero->GetStatistics();
    // Two classes: the later (a force user) comes first.
    stats.ClassCount = 2;
    stats.Classes[0].ClassLevel = 3;
    stats.Classes[1].ClassId = 3;
    stats.Classes[1].ClassLevel = 2;
    stats.CurrentHitPoints = 17;
    stats.MaxHitPoints = 20;
    // The force figure adds the bonus to the current points, 6 + 2 = 8 of 9, and the bonus is what
    // gives it the raised colour.
    stats.CurrentForcePoints = 6;
    stats.BonusForcePoints = 2;
    stats.MaxForcePoints = 9;
    stats.GoodEvil = 100;
    statistics.GoodEvil = 100;
    m_sheet->OnActivate();
    Refresh();
    EXPECT_EQ(Text(m_sheet->GetClassLabel(0)), CExoText("Warden"));
    EXPECT_EQ(Text(m_sheet->GetLevelLabel(0)), CExoText("2"));
    EXPECT_EQ(Text(m_sheet->GetClassLabel(1)), CExoText("Soldier"));
    EXPECT_EQ(Text(m_sheet->GetLevelLabel(1)), CExoText("3"));
    EXPECT_EQ(Text(m_sheet->GetVitalityStat()), CExoText("17/20"));
    EXPECT_EQ(Colour(m_sheet->GetVitalityStat()), kNormal);
    EXPECT_TRUE(m_sheet->GetForceStat().IsVisible());
    EXPECT_EQ(Text(m_sheet->GetForceStat()), CExoText("8/9"));
    EXPECT_EQ(Colour(m_sheet->GetForceStat()), kRaised);
    // The slider runs against the alignment: the highest alignment puts it at 0.
    EXPECT_EQ(m_sheet->GetAlignmentSlider().GetValue(), 0) << "alignment 100";

    // Modifiers as the statistics keep them.
    statistics.StrMod = 3;
    statistics.WisMod = 0;
    statistics.ChaMod = -1;
    m_hero->temporaryHitPoints = 5;
    Refresh();
    EXPECT_EQ(Text(m_sheet->GetAbilityModifier(Sheet::kStrength)), CExoText("+3"));
    EXPECT_EQ(Text(m_sheet->GetAbilityModifier(Sheet::kWisdom)), CExoText("0"));
    EXPECT_EQ(Text(m_sheet->GetAbilityModifier(Sheet::kCharisma)), CExoText("-1"));
    // Temporary hit points change the colour even though current and maximum stay as they were.
    EXPECT_EQ(Colour(m_sheet->GetVitalityStat()), kRaised) << "temporary hit points";
    EXPECT_EQ(Colour(m_sheet->GetAbilityScore(Sheet::kStrength)), kNormal);

    // Strength drained below its base.
    auto* const drain = new CGameEffectData(1);
    drain->type = kAbilityDecrease;
    drain->SetDurationType(2);
    drain->SetInt(0, 0);
    drain->SetInt(1, 2);
    ASSERT_EQ(m_hero->ApplyGameEffect(drain, 0, 0), 1);
    Refresh();
    EXPECT_EQ(Text(m_sheet->GetAbilityScore(Sheet::kStrength)), CExoText("12"));
    EXPECT_EQ(Colour(m_sheet->GetAbilityScore(Sheet::kStrength)), kLowered);
    // The modifier takes the lowered colour along with its score. Wisdom stays normal, which shows
    // that the colour is worked out for each ability on its own.
    EXPECT_EQ(Colour(m_sheet->GetAbilityModifier(Sheet::kStrength)), kLowered);
    EXPECT_EQ(Colour(m_sheet->GetAbilityScore(Sheet::kWisdom)), kNormal);

    // One class that is no force user; a level past the XP table.
    stats.ClassCount = 1;
    statistics.Classes[0].ClassLevel = 1;
    Refresh();
    EXPECT_FALSE(m_sheet->GetForceStat().IsVisible());
    EXPECT_FALSE(m_sheet->GetForceCaption().IsVisible());
    EXPECT_EQ(Text(m_sheet->GetClassLabel(1)), CExoText());
    EXPECT_TRUE(m_sheet->GetNextLevelCaption().IsVisible());
    // Whether a next level is shown depends on the server creature's level. At the size of the
    // table there is no further row to read, so the caption and the figure are both hidden.
    statistics.Classes[0].ClassLevel = CQVRules::kExperienceLevels;
    Refresh();
    EXPECT_FALSE(m_sheet->GetNextLevelCaption().IsVisible());
    EXPECT_FALSE(m_sheet->GetNeededXp().IsVisible());
}

TEST_F(CharacterSheetTest, TenEffectIconsShowWithTheMoreMarkAndFewerHideTheRest)
{
    m_sheet->OnActivate();
    // Twelve icons are two more than the sheet can show. They are named by their position, so ie_9
    // in the last place proves that the first ten are shown in order.
    for (std::uint16_t row = 0; row < 12; ++row)
        m_hero->statusIcons.push_back({row, CResName(("ie_" + std::to_string(row)).c_str()), 1, 0});
    Refresh();
    for (std::int32_t icon = 0; icon < Sheet::kEffectIcons; ++icon)
        EXPECT_TRUE(m_sheet->GetEffectIcon(icon).IsVisible()) << icon;
    EXPECT_EQ(m_sheet->GetEffectIcon(9).GetBorder().GetStyle().GetFill(), CResName("ie_9"));
    EXPECT_TRUE(m_sheet->GetMoreLabel().IsVisible());
    m_hero->statusIcons.resize(3);
    Refresh();
    // The icons past the third were visible a moment ago and have to be hidden again, not just
    // left unfilled. With 3 icons for ten places the mark for more goes as well.
    for (std::int32_t icon = 0; icon < Sheet::kEffectIcons; ++icon)
        EXPECT_EQ(m_sheet->GetEffectIcon(icon).IsVisible(), icon < 3) << icon;
    EXPECT_FALSE(m_sheet->GetMoreLabel().IsVisible());
}

TEST_F(CharacterSheetTest, TheAutomaticLevelUpAsksForTheLevelsTheExperienceReachesAndOkLevelsUp)
{
    // Rows 2-4 of the XP table ask 1,000, 3,000 and 6,000.
    m_copy->GetStats().Experience = 5999;
    m_hero->GetStatistics().Experience = 5999;
    // The count goes up the table and stops at the first row that asks for more than the
    // experience given. 5999 passes 1,000 and 3,000 and stops at row 4; 999 stops at row 2.
    EXPECT_EQ(Sheet::GetLevelReached(1, 5999), 4);
    EXPECT_EQ(Sheet::GetLevelReached(1, 999), 2);
    EXPECT_EQ(Sheet::GetLevelReached(5, 0xFFFFFFFF), CQVRules::kExperienceLevels - 1)
        << "the count stops at the table's last row";
    m_sheet->OnActivate();
    Refresh();
    ASSERT_TRUE(m_sheet->GetAutoButton().IsVisible());
    // Nothing while the server has not said a level-up waits.
    m_sheet->GetAutoButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
    // The flag sits in the in-game director, not in the sheet. With enough experience but no flag,
    // the button shows and its press does nothing.
    Core().inGameGuiDirector->SetLevelUpAvailable(true);
    m_sheet->GetAutoButton().HandleInputEvent(GuiEvent::kAccept, true);
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    ASSERT_EQ(m_director->GetTopModalPanel(), &box);
    // Both numbers are filled into the text: the level the creature has now and the one that
    // GetLevelReached gives for 5999.
    EXPECT_EQ(box.GetMessageLabel().GetText().GetStyle().GetText(),
              CExoText("Your experience takes you from level 1 to level 4. Level up at once?"));
    // Accepting the box is what starts the level-up. The check reads the server creature and asks
    // only that its level has risen above 1.
    box.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_GT(m_hero->GetStatistics().GetTotalLevel(0), 1);
}

TEST_F(CharacterSheetTest, TheHeldTurnButtonTurnsTheModelAtOnceThenEveryTenthOfASecond)
{
    m_sheet->OnActivate();
    Refresh();
    EXPECT_NEAR(PreviewHeading(), 0.0f, 0.01f);
    // The press itself turns the model by 10 degrees. After that the button's Draw collects time:
    // 0.05 is too little, 0.05 + 0.06 passes a tenth of a second and turns it again, and a further
    // 0.1 gives the third turn.
    m_sheet->GetTurnButton().OnPress();
    EXPECT_NEAR(PreviewHeading(), -10.0f, 0.01f);
    m_sheet->GetTurnButton().Draw(0.05f);
    EXPECT_NEAR(PreviewHeading(), -10.0f, 0.01f);
    m_sheet->GetTurnButton().Draw(0.06f);
    EXPECT_NEAR(PreviewHeading(), -20.0f, 0.01f);
    m_sheet->GetTurnButton().Draw(0.1f);
    EXPECT_NEAR(PreviewHeading(), -30.0f, 0.01f);
    // The press left the button holding the director's capture, so the test gives it back by hand.
    // Event 60 then turns the model the other way, from -30 to -20.
    m_director->ReleaseCapture(&m_sheet->GetTurnButton());
    m_sheet->HandleInputEvent(60, true);
    EXPECT_NEAR(PreviewHeading(), -20.0f, 0.01f);
}

TEST_F(CharacterSheetTest, EventFortyOneOpensTheScriptChoiceOnTheLeadersRowAndAcceptWritesIt)
{
    // The state is set before the panel opens, because the panel looks for the row whose state
    // matches the creature's and selects that one.
    m_hero->GetStatistics().AIState = static_cast<std::uint16_t>(DataTools::kAiScriptStates[2]);
    m_sheet->OnActivate();
    m_sheet->HandleInputEvent(GuiEvent::kEvent41, true);
    CQVGuiScriptSelect& select = m_sheet->GetScriptSelect();
    ASSERT_EQ(m_director->GetTopModalPanel(), &select);
    ASSERT_EQ(select.GetScriptCount(), 3u);
    EXPECT_EQ(select.GetRowList().GetSelectedIndex(), 2);
    for (std::int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(select.GetRowList().GetItem(row)->AsButtonToggle()->IsSelected(), row == 2) << row;

    // Highlighting a row shows its description; Back writes nothing.
    select.GetRowList().SetSelectedIndex(1, false);
    select.GetRowList().GetItem(1)->HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(select.GetDescriptionLabel().GetText().GetStyle().GetText(),
              CExoText("Fights from range and steps back from those who close in."));
    select.GetBackButton().HandleInputEvent(GuiEvent::kAccept, true);
    // Closing takes effect at the director's next update, so HasPanel is asked only after it. The
    // same holds for Accept below.
    m_director->Update(0.0f);
    EXPECT_EQ(m_director->HasPanel(&select), 0);
    // Row 1 was the selected row when Back was pressed, so an unchanged state shows that selecting
    // alone does not write to the creature.
    EXPECT_EQ(m_hero->GetStatistics().AIState, DataTools::kAiScriptStates[2]);

    // Accept writes the selected row's state; reopening selects it.
    m_sheet->HandleInputEvent(GuiEvent::kEvent41, true);
    select.GetRowList().SetSelectedIndex(1, false);
    select.GetAcceptButton().HandleInputEvent(GuiEvent::kAccept, true);
    m_director->Update(0.0f);
    EXPECT_EQ(m_director->HasPanel(&select), 0);
    EXPECT_EQ(m_hero->GetStatistics().AIState, DataTools::kAiScriptStates[1]);
    // Opening the panel again proves that the selection is taken from the creature's new state.
    m_sheet->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(select.GetRowList().GetSelectedIndex(), 1);
}

} // namespace
