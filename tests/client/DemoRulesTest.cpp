// The demo data's rules: the client started on the built demo data makes
// its rules when it makes its session objects, and every rule table loads.
#include <gtest/gtest.h>

#include "DemoDataFixture.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "resources/C2DA.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellTable.h"

namespace {

using DemoRulesTest = DemoDataFixture;

TEST_F(DemoRulesTest, TheSessionStartsWithTheDemoRulesLoaded)
{
    CClientExoApp client;
    ASSERT_EQ(client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
    client.CreateSessionObjects();
    CQVRules* const rules = GetRules();
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(rules->GetTableSet()->Load());
    for (int slot = 0; slot < CQVRulesTableSet::kSlotCount; ++slot) {
        const auto name = static_cast<CQVRulesTableSet::Slot>(slot);
        EXPECT_TRUE(rules->GetTableSet()->GetTable(name)->IsLoaded())
            << CQVRulesTableSet::GetSlotName(name);
    }
    EXPECT_EQ(rules->GetClassCount(), 6);
    EXPECT_STREQ(rules->GetClass(0)->GetNameText().GetChars(), "Soldier");
    EXPECT_GT(rules->GetFeatCount(), 0);
    EXPECT_GT(rules->GetSpellTable()->GetCount(), 0);
    // A critical hit's rumble (pattern 20): both motors fade out within
    // half a second.
    const std::vector<RumblePatternRecord>& patterns = client.GetCore()->rumblePatterns;
    ASSERT_EQ(patterns.size(), 21u);
    EXPECT_EQ(patterns[20].looping, 0);
    EXPECT_FLOAT_EQ(patterns[20].StrengthAt(0, 0.2f), 0.5f);
    EXPECT_TRUE(patterns[20].IsFinished(0.4f));
    // Level 1 passes at no experience, so that a new character's first
    // fight brings a level-up; each level after needs more than the last.
    EXPECT_EQ(rules->GetExperienceForLevel(1), 0u);
    for (int level = 2; level <= 20; ++level) {
        EXPECT_GT(rules->GetExperienceForLevel(level), rules->GetExperienceForLevel(level - 1)) << level;
    }
    client.ReleaseSession();
    EXPECT_EQ(GetRules(), nullptr);
    client.Shutdown();
}

} // namespace
