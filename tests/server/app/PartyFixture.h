// A started server core for the party tests: the rule tables with the
// "NPC" and "Plot" rows the party reads, a client link that keeps what the
// party tells the client and holds the GUI state the party table saves, and
// companions made as server creatures.
#pragma once

#include <memory>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/RuleTableSet.h"
#include "server/app/CQVSPartyState.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ScopedRules.h"

// The client's side of the party: formation changes, status summaries and
// the in-game director's saved state.
class PartyClientLink : public CountingClientLink {
public:
    void SetPartyMember(ObjectId clientId, std::int32_t flag) override { joined.push_back({clientId, flag}); }
    void ResetPartyFollowModes() override { ++followResets; }
    void AddStatusSummaryEvent(std::int32_t type, std::int32_t value) override { summaries.push_back({type, value}); }
    TutorialRecord GetTutorialWindowsShown() const override { return tutorial; }
    void SetTutorialWindowsShown(const TutorialRecord& record) override { tutorial = record; }
    std::int32_t GetLastGuiPanel() const override { return lastPanel; }
    void SetLastGuiPanel(std::int32_t panel) override { lastPanel = panel; }
    std::vector<FeedbackLine> GetFeedbackLog() const override { return feedback; }
    void AddFeedbackMessage(const CExoText& text, std::uint32_t type, std::uint8_t color) override
    {
        feedback.push_back({text, type, color});
    }
    std::vector<ConversationLine> GetConversationLog() const override { return conversation; }
    void AddConversationLogLine(const CExoText& line, const CExoText& speaker) override
    {
        conversation.push_back({speaker, line});
    }

    std::vector<std::pair<ObjectId, std::int32_t>> joined;
    std::vector<std::pair<std::int32_t, std::int32_t>> summaries;
    std::int32_t followResets = 0;
    TutorialRecord tutorial{};
    std::int32_t lastPanel = 0;
    std::vector<FeedbackLine> feedback;
    std::vector<ConversationLine> conversation;
};

class PartyFixture : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
        for (std::size_t slot = 0; slot <= CQVSPartyState::kPlayerXPRow; ++slot) {
            DataTools::SetCells(tables.tables["npc"].table, slot, {{"PercentXP", "100"}});
        }
        DataTools::SetCells(tables.tables["npc"].table, 2, {{"PercentXP", "50"}});
        DataTools::TwoDATable& plot = tables.tables["plot"].table;
        DataTools::SetCells(plot, 0, {{"Label", "none"}, {"XP", "0"}});
        DataTools::SetCells(plot, 1, {{"Label", "rescue"}, {"XP", "150"}});
        DataTools::SetCells(plot, 2, {{"Label", "hoard"}, {"XP", "2000000000"}});
        Zel::Test::WriteRuleTables(m_folder / "rules", tables);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        StartServer();
        SetServerClientLink(&m_partyLink);
    }

    void TearDown() override
    {
        StopServer();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CQVSPartyState& Party() { return Core().GetPartyState(); }

    // A server creature, owned as the server's creatures are by its object
    // table until the party deletes it or the server stops.
    CQVSCreature& MakeCompanion() { return *new CQVSCreature(); }

    // Makes the slot available and its new creature a member.
    CQVSCreature& Recruit(std::int32_t slot)
    {
        CQVSCreature& creature = MakeCompanion();
        MakeAvailable(slot);
        EXPECT_EQ(Party().AddPartyMember(slot, creature.GetId()), 1);
        return creature;
    }

    // Availability as the party table gives it, without a creature file.
    void MakeAvailable(std::int32_t slot);

    PartyClientLink m_partyLink;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};
