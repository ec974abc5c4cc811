// The player's level-up (29/0) read by the server: the ability byte at every
// fourth level, the choices checked against the rule tables, the verdict and
// the notice that another level waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// The tests send level-up records as the player's client would and read two separate results:
// whether the handler accepted the record's form, and which verdict it sent back. A well-formed
// request that breaks the rules is handled and answered with minor 2, a granted one with minor 1,
// while a malformed body makes the handler return false and gets no answer. AddRules supplies the
// experience table and SetUp a first-level hero. The single test then raises that hero step by
// step, so its order matters.
class LevelUpMessagesTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Entry n is what level n needs for level n + 1: 1000, 3000, 6000...
        for (int level = 0; level <= 20; ++level) {
            DataTools::SetCells(set.tables["exptable"].table, static_cast<std::size_t>(level),
                                {{"XP", std::to_string(500 * level * (level + 1))}});
        }
    }
    void SetUp() override
    {
        ItemFixture::SetUp();
        CQVSCreatureStatistics& stats = Hero().GetStatistics();
        stats.Classes[0].ClassId = 0;
        stats.Classes[0].ClassLevel = 1;
        m_client.received.clear();
    }

    // Returns the handler's own result, which tells whether the body could be read, not whether
    // the level was granted.
    bool Send(const std::vector<std::uint8_t>& body)
    {
        std::vector<std::uint8_t> record{'p', 29, 0};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }
    // Class 0, no skills, no points; the feat and its count; nothing
    // learnt or given up.
    static std::vector<std::uint8_t> Level(std::vector<std::uint8_t> ability, std::uint8_t feats = 0,
                                           std::uint16_t feat = 0)
    {
        // Without an ability byte the class is at index 0, six zero bytes follow, and the feat
        // count lands at index 7. An ability byte moves everything behind the class up by one.
        std::vector<std::uint8_t> body{0};
        body.insert(body.end(), ability.begin(), ability.end());
        body.insert(body.end(), {0, 0, 0, 0, 0, 0, feats});
        for (std::uint8_t index = 0; index < feats; ++index) {
            // Feat numbers go low byte first: 0xFFF0 becomes F0 FF.
            body.push_back(static_cast<std::uint8_t>(feat));
            body.push_back(static_cast<std::uint8_t>(feat >> 8));
        }
        body.insert(body.end(), {0, 0});
        return body;
    }
    // Taking the messages also removes them, so each call reports only the verdicts since the one
    // before. It checks on the way that a verdict has no body.
    std::vector<std::uint8_t> Verdicts()
    {
        std::vector<std::uint8_t> minors;
        for (const auto& message : m_client.Take(29)) {
            EXPECT_TRUE(message.body.empty());
            minors.push_back(message.minor);
        }
        return minors;
    }
    std::size_t Levels() const { return m_hero->GetStatistics().LevelStats.size(); }
};

TEST_F(LevelUpMessagesTest, TheVerdictFollowsTheExperienceAndAnotherLevelIsAnnounced)
{
    CQVSCreatureStatistics& stats = Hero().GetStatistics();
    const std::size_t before = Levels();
    ASSERT_TRUE(Send(Level({})));
    EXPECT_EQ(Verdicts(), std::vector<std::uint8_t>{2}) << "too little experience";
    EXPECT_EQ(Levels(), before);

    // The first level needs 1000, so this gives 10000. That also covers the 3000 and 6000 of the
    // next two levels, which is why another level waits after the first and the step to level 4
    // further down can succeed.
    stats.SetExperience(stats.GetExperienceForNextLevel() * 10, 0);
    ASSERT_TRUE(stats.CanLevelUp());
    // Drops whatever the new experience itself caused to be sent, so the feedback found below must
    // come from the level-up.
    m_client.received.clear();
    ASSERT_TRUE(Send(Level({})));
    EXPECT_EQ(Verdicts(), std::vector<std::uint8_t>{1});
    EXPECT_EQ(Levels(), before + 1);
    EXPECT_EQ(stats.GetTotalLevel(0), 2);
    EXPECT_FALSE(m_client.Take(18).empty()) << "feedback 11: another level waits";

    std::vector<std::uint8_t> broken = Level({});
    // Index 7 is the feat count. Three feats need six bytes, but only the two closing zeros are
    // left.
    broken[7] = 3;
    EXPECT_FALSE(Send(broken)) << "a feat count past the body's end";
    EXPECT_TRUE(Verdicts().empty()) << "no answer to a broken body";
    ASSERT_TRUE(Send(Level({}, 1, 0xFFF0)));
    EXPECT_EQ(Verdicts(), std::vector<std::uint8_t>{2}) << "a feat the table lacks";
    EXPECT_EQ(Levels(), before + 1);

    // Level 3 to 4: the ability byte comes.
    stats.Classes[0].ClassLevel = 3;
    // A body without the ability byte is one byte short at this level, so it is refused as
    // unreadable rather than answered with a verdict.
    EXPECT_FALSE(Send(Level({})));
    EXPECT_TRUE(Verdicts().empty());
    ASSERT_TRUE(Send(Level({6})));
    EXPECT_EQ(Verdicts(), std::vector<std::uint8_t>{1});
}

} // namespace
