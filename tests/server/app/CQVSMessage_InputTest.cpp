// The player's commands ('p' 6) on the creature the player controls: which
// actions each queues, where and in which group, what it answers, and the
// bodies it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace DataTools;

constexpr const char* kModule = "tst_pier";

class InputMessagesTest : public PlayerInModuleFixture {
protected:
    // The running module with the player's creature standing in its area.
    CQVSCreature& EnterArea()
    {
        ModuleDescription description;
        description.name = kModule;
        description.areas.push_back(ModuleArea{"tst_pier", "Pier", {}, {}, {}, {}});
        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = BuildModuleFiles(description);
        Write(std::string("modules/") + kModule + ".mod", BuildErf(archive));
        EXPECT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        EXPECT_TRUE(Core().RunModule());
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        CQVSCreature& hero = *m_server->FindCreature(Player().GetControlledObject());
        Dispatch(CQVSMessage::kMajorArea, CQVSMessage::kAreaLoaded, {});
        m_client.net.DrainIncoming(true);
        m_client.received.clear();
        return hero;
    }

    bool Dispatch(std::uint8_t major, std::uint8_t minor, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> record{'p', major, minor};
        record.insert(record.end(), bytes.begin(), bytes.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    bool Input(std::uint8_t minor, const std::vector<std::uint8_t>& body = {})
    {
        return Dispatch(CQVSMessage::kMajorInput, minor, body);
    }

    static std::vector<std::int32_t> Types(const CQVSCreature& creature)
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : creature.GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }

    static std::vector<std::uint8_t> Move(ObjectId area, float x, float y, std::uint8_t run = 0)
    {
        return RecordBytes().Id(area).F(x).F(y).F(0.0f).U8(run).B(1).B(0).U8(0).Id(kInvalidObjectId).Take();
    }
};

// One case per command: the body, the answer and the queue it leaves, from
// an empty queue on the commandable creature.
TEST_F(InputMessagesTest, EachCommandQueuesItsActionsAndAnswers)
{
    CQVSCreature& hero = EnterArea();
    const ObjectId self = hero.GetId();
    const ObjectId area = hero.GetAreaId();
    const ObjectId other = area;
    const std::vector<std::int32_t> none;
    struct Case {
        const char* what;
        std::uint8_t minor;
        std::vector<std::uint8_t> body;
        bool answer;
        std::vector<std::int32_t> queue;
    };
    const Case cases[] = {
        {"a walk", 1, Move(area, 4.0f, 3.0f), true, {kActionMoveToPoint}},
        {"a walk to no area", 1, Move(0x1234, 4.0f, 3.0f), false, none},
        {"a door closed by its code", 3, RecordBytes().Id(other).U16(10021).Take(), true, {20}},
        {"a door opened by any other", 3, RecordBytes().Id(other).U16(10022).Take(), true, {21}},
        {"a door with a byte too many", 3, RecordBytes().Id(other).U16(10022).U8(0).Take(), false, none},
        {"an animation of itself", 4, RecordBytes().U16(5).Id(self).F(0).F(0).F(0).Take(), true,
         {kActionPlayAnimation}},
        {"an animation facing an object", 4, RecordBytes().U16(5).Id(other).F(0).F(0).F(0).Take(), true,
         {kActionFaceObject, kActionPlayAnimation}},
        {"an animation facing a point", 4, RecordBytes().U16(5).Id(kInvalidObjectId).F(1).F(2).F(0).Take(),
         true, {kActionFacePoint, kActionPlayAnimation}},
        {"a talk", 8, RecordBytes().Id(other).Take(), true, {kActionStartConversation}},
        {"a talk cut short", 8, RecordBytes().U8(0).Take(), false, none},
        {"a walk in a direction", 29, RecordBytes().F(1).F(0).U16(0).U8(0).U8(1).Take(), true,
         {kActionMoveInDirection}},
        {"a facing", 28, RecordBytes().F(0).F(1).Take(), false, none},
        {"no effect", 16, RecordBytes().U8(0).U32(0).U8(0).U8(0).U8(0).Take(), false, none},
        {"unused 15", 15, {}, false, none},
        {"unused 19", 19, {}, false, none},
        {"unused 27", 27, {}, false, none},
        {"unused 32", 32, {}, false, none},
        {"past the table", 37, {}, false, none},
        {"the queue cleared", 34, {}, true, none},
    };
    for (const Case& c : cases) {
        hero.RemoveAllActions();
        hero.playerMove = {};
        EXPECT_EQ(Input(c.minor, c.body), c.answer) << c.what;
        EXPECT_EQ(Types(hero), c.queue) << c.what;
    }
    // The animation of the creature itself goes in front of what it does.
    hero.RemoveAllActions();
    Input(1, Move(area, 4.0f, 3.0f));
    Input(4, RecordBytes().U16(5).Id(self).F(0).F(0).F(0).Take());
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionPlayAnimation, kActionMoveToPoint}));
}

TEST_F(InputMessagesTest, AWalkToTheSameSpotChangesOnlyTheRunCodeAndBadCoordinatesCountAsZero)
{
    CQVSCreature& hero = EnterArea();
    const ObjectId area = hero.GetAreaId();
    ASSERT_TRUE(Input(1, Move(area, 4.0f, 3.0f, 1)));
    EXPECT_TRUE(Input(1, Move(area, 4.05f, 3.0f, 2)));
    EXPECT_EQ(hero.GetQueuedActionCount(), 1);
    EXPECT_EQ(hero.playerMove.runCode, 2);
    EXPECT_TRUE(Input(1, Move(area, 4.2f, 3.0f, 2)));
    ASSERT_EQ(hero.GetQueuedActionCount(), 1) << "the new walk replaces the old";
    float goal = 0.0f;
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(0, goal));
    EXPECT_EQ(goal, 4.2f);

    hero.RemoveAllActions();
    hero.playerMove = {};
    EXPECT_TRUE(
        Input(1, Move(area, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity())));
    ASSERT_EQ(hero.GetQueuedActionCount(), 1);
    float x = 1.0f;
    float y = 1.0f;
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(0, x));
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(1, y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(InputMessagesTest, StopWalkingEndsOnlyADirectionWalkAtTheHead)
{
    CQVSCreature& hero = EnterArea();
    ASSERT_TRUE(Input(29, RecordBytes().F(1).F(0).U16(0).U8(0).U8(1).Take()));
    EXPECT_TRUE(Input(33));
    std::int32_t keepGoing = -1;
    ASSERT_TRUE(hero.GetActionQueue().front().GetInt(5, keepGoing));
    EXPECT_EQ(keepGoing, 0);

    hero.RemoveAllActions();
    Input(1, Move(hero.GetAreaId(), 4.0f, 3.0f));
    EXPECT_TRUE(Input(33));
    EXPECT_EQ(Types(hero), std::vector<std::int32_t>{kActionMoveToPoint});
}

TEST_F(InputMessagesTest, PauseFollowsTheServerOptionAndNeedsNoCreatureToSet)
{
    EnterArea();
    m_server->GetServerOptions()->pauseAndPlay = 0;
    Input(24);
    EXPECT_FALSE(Core().IsPaused(CServerAppCore::kPlayerPause));
    Player().SetControlledCreature(kInvalidObjectId);
    Input(25, RecordBytes().B(1).Take());
    EXPECT_TRUE(Core().IsPaused(CServerAppCore::kPlayerPause));
    EXPECT_FALSE(Input(13)) << "no creature rests";
}

// The step a fighter takes toward a point close by, against the directions
// to the target and to the point.
TEST(InputCombatStep, TheStepFollowsTheAngleBetweenTargetAndPoint)
{
    const Vector origin{0.0f, 0.0f, 0.0f};
    const Vector target{1.0f, 0.0f, 0.0f};
    struct Case {
        Vector point;
        std::int32_t code;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 2},   {{1.0f, 1.0f, 0.0f}, 2},  // 45 degrees is still toward
        {{-1.0f, 0.0f, 0.0f}, 3},  {{-1.0f, 1.0f, 0.0f}, 3},
        {{0.0f, 1.0f, 0.0f}, 4},   {{0.0f, -1.0f, 0.0f}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQVSMessage::CombatStepCode(origin, target, c.point), c.code) << c.point.x << "," << c.point.y;
    }
}

} // namespace
