// A merchant's screen opened by a script: the visit's price bonuses, the
// store panel for the customer, and the store told that it was opened.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CommandFamilyFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSStore.h"

namespace {

using namespace ScriptVm;

constexpr std::int32_t kOpenStore = 378;

class ScriptCommandsStoreTest : public CommandFamilyFixture {};

// The bonuses are held to -100..100 and two arguments clear them; the panel
// is asked for, and the store's opened event names the customer. An id
// that names no store does nothing at all.
TEST_F(ScriptCommandsStoreTest, OpenStoreSetsTheVisitsBonusesAndTellsTheStore)
{
    CQVSStore& store = Make<CQVSStore>(1.0f);
    CQVSCreature& customer = Make<CQVSCreature>(2.0f);
    struct Case {
        std::vector<CommandArgument> bonuses;
        std::int32_t markUp;
        std::int32_t markDown;
    };
    const Case cases[] = {
        {{IntArg(250), IntArg(-250)}, 100, -100},
        {{IntArg(-20), IntArg(30)}, -20, 30},
        {{}, 0, 0},
    };
    for (const Case& test : cases) {
        std::vector<CommandArgument> arguments{ObjectArg(store.GetId()), ObjectArg(customer.GetId())};
        arguments.insert(arguments.end(), test.bonuses.begin(), test.bonuses.end());
        store.lastOpener = kInvalidObjectId;
        ASSERT_EQ(Call(kOpenStore, arguments), 0);
        EXPECT_EQ(store.bonusMarkUp, test.markUp);
        EXPECT_EQ(store.bonusMarkDown, test.markDown);
        RunDueEvents();
        EXPECT_EQ(store.lastOpener, customer.GetId()) << "the opened event came from the customer";
    }
    EXPECT_EQ(m_familyLink.storesShown,
              (std::vector<std::pair<ObjectId, ObjectId>>(3, {store.GetId(), customer.GetId()})));

    m_familyLink.storesShown.clear();
    ASSERT_EQ(Call(kOpenStore, {ObjectArg(customer.GetId()), ObjectArg(customer.GetId())}), 0);
    EXPECT_TRUE(m_familyLink.storesShown.empty()) << "a creature is no store";
}

} // namespace
