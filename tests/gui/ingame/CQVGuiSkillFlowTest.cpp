// The skill flow rows: where a row puts its nodes and arrows, how each node
// state styles a node and its arrow, the power and feat chains built from
// the rules for a creature, and the selection's moves.
#include <gtest/gtest.h>

#include "datatools/AbilityChainsData.h"
#include "gui/ingame/CQVGuiSkillFlow.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/ScopedRules.h"
#include "../GuiFixture.h"

namespace {

namespace Power = DataTools::PowerChain;
namespace Feat = DataTools::FeatChain;
using Flow = CQVGuiSkillFlow;

// The test data flows one way: chains are written as rule tables, read through a resource source,
// and used by a list built for one creature. The members are declared so that the statistics are
// also destroyed before the rules.
class SkillFlowTest : public Zel::Test::GuiFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below use its m_folder and m_resources.
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::AddPowerChains(set);
        DataTools::AddFeatChains(set);
        Zel::Test::WriteRuleTables(m_folder, set);
        // A failed assertion ends SetUp here with m_rules and m_statistics still null. gtest then
        // skips the test body but still runs TearDown, where resetting a null pointer does
        // nothing.
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        // The rules come after the tables are written and their folder is a source, and before the
        // statistics that are made under them.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        m_statistics = std::make_unique<CQVSCreatureStatistics>(nullptr);
        // A force user (class 3) with points for one chain power.
        m_statistics->Classes[0].ClassId = 3;
        m_statistics->Classes[0].ClassLevel = 1;
        m_statistics->CurrentForce = static_cast<std::int16_t>(Power::kCost);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the creature goes before the rules, and the base with its resources
        // last.
        m_statistics.reset();
        m_rules.reset();
        GuiFixture::TearDown();
    }

    // Returns all three ids as one value, so a test compares a whole row at once. A node without a
    // form reads -1, which keeps a master form in place 2 even when the improved form is missing.
    static std::array<std::int32_t, 3> Ids(const Flow& row)
    {
        return {row.GetNodeId(0), row.GetNodeId(1), row.GetNodeId(2)};
    }
    // The row of the list whose base node holds the id.
    static const Flow* RowOf(const CQVGuiSkillFlowList& list, std::int32_t id)
    {
        // Only node 0 is compared, so the id of an improved or master form finds nothing even when
        // its row is listed. The result is null when no row has that base.
        for (std::size_t index = 0; index < list.GetRowCount(); ++index) {
            if (list.GetRow(index)->GetNodeId(0) == id)
                return list.GetRow(index);
        }
        return nullptr;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CQVSCreatureStatistics> m_statistics;
};

TEST_F(SkillFlowTest, ARowPlacesItsThreeNodesAndTwoArrowsAndDrawsAnArrowOnlyIntoAPresentNode)
{
    Flow row;
    // The width fits three nodes of 40 with gaps of 61: 0 to 40, 101 to 141, 202 to 242. Each
    // arrow starts 14 past the node on its left, 40 + 14 = 54 and 141 + 14 = 155.
    row.SetExtent({0, 0, 242, 40});
    EXPECT_EQ(row.GetFrame(0).GetExtent().left, 0);
    EXPECT_EQ(row.GetFrame(1).GetExtent().left, 101);
    EXPECT_EQ(row.GetFrame(2).GetExtent().left, 202);
    EXPECT_EQ(row.GetIndent(2).GetExtent().width, 40);
    EXPECT_EQ(row.GetArrow(0).GetExtent().left, 54);
    EXPECT_EQ(row.GetArrow(1).GetExtent().left, 155);
    EXPECT_EQ(row.GetArrow(0).GetExtent().top, 4);
    EXPECT_EQ(row.GetArrow(1).GetExtent().top, 4);

    // A base and a master form: arrow 2 only. Without the improved form
    // every point answers the base.
    row.SetNode(0, 7, CResName("ip_a"));
    // Arrow indices count from 0 and lag the node by one: arrow 0 leads into node 1, arrow 1 into
    // node 2. Filling node 2 therefore draws arrow 1, although node 1 before it is empty.
    row.SetNode(2, 9, CResName("ip_c"));
    EXPECT_FALSE(row.IsArrowDrawn(0));
    EXPECT_TRUE(row.IsArrowDrawn(1));
    EXPECT_EQ(row.NodeAtPoint(210, 20), 7);
    // With node 1 filled, the point decides: 120 falls in 101 to 141 and 210 in 202 to 242. 170
    // lies in the gap from 141 to 202 and falls back to the base.
    row.SetNode(1, 8, CResName("ip_b"));
    EXPECT_EQ(row.NodeAtPoint(10, 20), 7);
    EXPECT_EQ(row.NodeAtPoint(120, 20), 8);
    EXPECT_EQ(row.NodeAtPoint(210, 20), 9);
    EXPECT_EQ(row.NodeAtPoint(170, 20), 7) << "between the nodes";
    // Nodes 1 and 2 still hold 8 and 9, yet the point over node 2 answers empty: without a base
    // the row answers for none of its nodes.
    row.SetNode(0, Flow::kEmptyNode, CResName());
    EXPECT_EQ(row.NodeAtPoint(210, 20), Flow::kEmptyNode);
}

TEST_F(SkillFlowTest, EachStateStylesTheNodeAndTheArrowIntoIt)
{
    struct Case {
        std::uint8_t state;
        bool selected;
        float icon;
        float indent;
        float frame;
        float arrow;
    };
    // Selection raises the frame to 1 in the states tried both ways, 0 and 3, and leaves the other
    // alphas alone. Unselected, the frame depends on the state: 0 for states 0, 3 and 5, half for
    // 1, full for 4 and 7. Only state 3 dims the indent and hides the arrow.
    const Case cases[] = {
        {0, false, 0.25f, 1.0f, 0.0f, 1.0f}, {0, true, 0.25f, 1.0f, 1.0f, 1.0f},
        {1, false, 1.0f, 1.0f, 0.5f, 1.0f},  {2, true, 1.0f, 1.0f, 1.0f, 1.0f},
        {3, false, 0.25f, 0.25f, 0.0f, 0.0f}, {3, true, 0.25f, 0.25f, 1.0f, 0.0f},
        {4, false, 1.0f, 1.0f, 1.0f, 1.0f},  {5, false, 1.0f, 1.0f, 0.0f, 0.25f},
        {6, true, 1.0f, 1.0f, 1.0f, 1.0f},   {7, false, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& test : cases) {
        Flow row;
        // State 3 first dims the icon, the indent and the arrow, so a state that failed to set one
        // of them again would show the leftover value. Node 1 is used because arrow 0 leads into
        // it.
        row.SetNodeState(1, 3);
        row.SetNodeSelected(1, test.selected);
        row.SetNodeState(1, test.state);
        SCOPED_TRACE(testing::Message() << "state " << int(test.state) << " selected " << test.selected);
        EXPECT_FLOAT_EQ(row.GetIcon(1).GetStyle().GetAlpha(), test.icon);
        EXPECT_FLOAT_EQ(row.GetIndent(1).GetStyle().GetAlpha(), test.indent);
        EXPECT_FLOAT_EQ(row.GetFrame(1).GetStyle().GetAlpha(), test.frame);
        EXPECT_FLOAT_EQ(row.GetArrow(0).GetStyle().GetAlpha(), test.arrow);
        // The pulse follows the selection alone. State 4 unselected has a full frame but no pulse,
        // so the frame's alpha does not tell whether a node is selected.
        EXPECT_EQ((row.GetFrame(1).GetStyle().GetBits() & CQVGuiBorderInfo::kPulsing) != 0, test.selected);
    }
    Flow row;
    // On node 1 this state takes arrow 0 to alpha 0. On node 0 it must not touch that arrow, which
    // belongs to the next node.
    row.SetNodeState(0, 3);
    EXPECT_FLOAT_EQ(row.GetArrow(0).GetStyle().GetAlpha(), 1.0f) << "node 0 has no arrow";
    row.SetNodeSelected(0, true);
    row.SetNodeState(0, 3);
    EXPECT_EQ(row.GetFrame(0).GetStyle().GetColour(), (Vector{0.74f, 0.11f, 0.0f}));
}

TEST_F(SkillFlowTest, PowerChainsKeepTheKnownFormsThatCanBePaidForUnlessAllAreShown)
{
    CQVGuiSkillFlowList list;
    // The creature knows no power yet, so these rows come from the chains alone.
    list.BuildPowers(*m_statistics, true);
    // Tier 0 first: friendly (kind 3), passive (2), hostile (1).
    ASSERT_GE(list.GetRowCount(), 3u);
    ASSERT_NE(RowOf(list, Power::kMend), nullptr);
    EXPECT_EQ(Ids(*RowOf(list, Power::kMend)), (std::array<std::int32_t, 3>{Power::kMend, Power::kMendImproved,
                                                                            Power::kMendMaster}));
    EXPECT_EQ(Ids(*RowOf(list, Power::kStun)), (std::array<std::int32_t, 3>{Power::kStun, -1, Power::kStunMaster}));
    EXPECT_EQ(RowOf(list, Power::kStillMind)->GetNodeId(1), -1);
    EXPECT_EQ(RowOf(list, Power::kMend)->GetIconName(1), CResName("ip_mendwounds2"));
    const std::vector<std::int32_t> sorted = CQVGuiSkillFlowList::SortedPowers();
    // Gives the position of an id in the sorted list, or the list's size for an id that is not in
    // it.
    const auto at = [&](std::int32_t id) { return std::find(sorted.begin(), sorted.end(), id) - sorted.begin(); };
    EXPECT_LT(at(Power::kMend), at(Power::kStillMind));
    EXPECT_LT(at(Power::kStillMind), at(Power::kStun));
    EXPECT_LT(at(Power::kStun), at(Power::kMendImproved));

    // Known: the whole Mend chain and Stun; the points pay for one cost but
    // the good improved form costs the neutral creature (GoodEvil 0) more.
    for (const std::int32_t id : {Power::kMend, Power::kMendImproved, Power::kMendMaster, Power::kStun})
        m_statistics->AddKnownSpell(0, static_cast<std::uint32_t>(id));
    m_statistics->GoodEvil = 100;
    // A build replaces the earlier rows. Still Mind is not known and gets no row, and Stun loses
    // the master form it had when all were shown, because only its base is known.
    list.BuildPowers(*m_statistics, false);
    ASSERT_EQ(list.GetRowCount(), 2u);
    EXPECT_EQ(Ids(*list.GetRow(0)), (std::array<std::int32_t, 3>{Power::kMend, Power::kMendImproved,
                                                                 Power::kMendMaster}));
    EXPECT_EQ(Ids(*list.GetRow(1)), (std::array<std::int32_t, 3>{Power::kStun, -1, -1}));
    m_statistics->CurrentForce = 1;
    list.BuildPowers(*m_statistics, false);
    // Stun's row stays as well: the points decide about follow-up forms, not about bases.
    ASSERT_EQ(list.GetRowCount(), 2u);
    EXPECT_EQ(Ids(*list.GetRow(0)), (std::array<std::int32_t, 3>{Power::kMend, -1, -1}))
        << "the improved forms it cannot afford now are left out, the base stays";
}

TEST_F(SkillFlowTest, OwnedFeatChainsHoldOnlyTheFollowUpsTheCreatureHas)
{
    // The improved form is skipped on purpose: the master must stay in node 2 with -1 before it,
    // not move up.
    m_statistics->AddFeat(Feat::kGuard);
    m_statistics->AddFeat(Feat::kGuardMaster);
    CQVGuiSkillFlowList list;
    list.BuildOwnedFeats(*m_statistics);
    ASSERT_EQ(list.GetRowCount(), 1u);
    EXPECT_EQ(Ids(*list.GetRow(0)), (std::array<std::int32_t, 3>{Feat::kGuard, -1, Feat::kGuardMaster}));
    EXPECT_EQ(list.GetRow(0)->GetIconName(0), CResName("if_guardstance"));
    m_statistics->AddFeat(Feat::kDrawMaster);
    list.BuildOwnedFeats(*m_statistics);
    EXPECT_EQ(list.GetRowCount(), 1u) << "a master form without its base makes no row";
}

TEST_F(SkillFlowTest, TheSelectionMovesAlongPresentNodesAndWrapsOverTheRows)
{
    CQVGuiSkillFlowList list;
    // An empty list has nothing to select, so both calls answer -1 instead of reaching for a row.
    EXPECT_EQ(list.Navigate(GuiEvent::kDown), -1);
    EXPECT_EQ(list.SelectFirst(), -1);
    list.BuildPowers(*m_statistics, true);
    const std::size_t rows = list.GetRowCount();
    list.SetAllNodeStates(Flow::kStatePlain);
    ASSERT_EQ(list.SelectFirst(), Power::kMend);
    EXPECT_TRUE(list.GetRow(0)->IsNodeSelected(0));
    EXPECT_EQ(list.Navigate(GuiEvent::kRight), Power::kMendImproved);
    // One node is selected at a time: moving on clears the node that was left.
    EXPECT_FALSE(list.GetRow(0)->IsNodeSelected(0));
    EXPECT_EQ(list.Navigate(GuiEvent::kStickRight), Power::kMendMaster);
    // Nodes do not wrap as rows do: at the last node a move right keeps the selection and answers
    // the same id.
    EXPECT_EQ(list.Navigate(GuiEvent::kRight), Power::kMendMaster);
    // Down onto a lone base: node 0.
    const std::int32_t next = list.Navigate(GuiEvent::kDown);
    EXPECT_EQ(list.GetSelectedRow(), 1u);
    EXPECT_EQ(list.GetSelectedNode(), 0u);
    EXPECT_EQ(next, list.GetRow(1)->GetNodeId(0));
    EXPECT_EQ(list.Navigate(GuiEvent::kRight), next) << "no node right of a lone base";
    list.SelectFirst();
    // Up from row 0 lands on the last row, rows - 1, and down from there returns to row 0.
    EXPECT_EQ(list.Navigate(GuiEvent::kUp), list.GetRow(rows - 1)->GetNodeId(0));
    EXPECT_EQ(list.Navigate(GuiEvent::kStickDown), Power::kMend);
    // An event that is no direction moves nothing and answers the current id.
    EXPECT_EQ(list.Navigate(GuiEvent::kAccept), Power::kMend);

    // Selecting by id reaches any node of a chain, not just a base, and clears the selection left
    // on row 0.
    list.SelectNode(Power::kStunMaster);
    EXPECT_EQ(list.GetSelectedId(), Power::kStunMaster);
    EXPECT_FALSE(list.GetRow(0)->IsNodeSelected(0));
    EXPECT_TRUE(RowOf(list, Power::kStun)->GetFrame(2).GetStyle().GetAlpha() > 0.0f);
    // The state is set by id too, and lands on node 2 because Stun has no improved form in node 1.
    list.SetNodeStateById(Power::kStunMaster, Flow::kStateOutOfReach);
    EXPECT_EQ(RowOf(list, Power::kStun)->GetNodeState(2), Flow::kStateOutOfReach);
}

} // namespace
