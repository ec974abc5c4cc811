// The mini-game's engine commands on a loaded race: the server's command
// implementer reaches the client area's mini-game through the link the
// client installs, and the mini-game objects' own rules decide what a
// script may set. The defaults for ids of the wrong kind, the edge cases of
// the values, and an event script that asks for the built-in reaction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "datatools/ScriptAssembler.h"
#include "minigames/CQVMGGunBank.h"
#include "minigames/CQVMiniGameScriptLink.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CServerMiniGameLink.h"

namespace {

using namespace MiniGameTest;
using DataTools::GffField;

constexpr ObjectId kNone = 255;

class MiniGameScriptCommandsTest : public MiniGameFixture {
protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        m_machine = std::make_unique<CScriptVirtualMachine>();
        m_machine->SetCommandImplementer(&m_commands);
        SetScriptVirtualMachine(m_machine.get());
        SetServerMiniGameLink(&m_link);
    }

    void TearDown() override
    {
        SetServerMiniGameLink(nullptr);
        m_area.reset();
        SetScriptVirtualMachine(nullptr);
        m_machine.reset();
        MiniGameFixture::TearDown();
    }

    // A race with the player's plain bank, a rival with an aiming one, a
    // trigger enemy and a rock.
    void LoadRace()
    {
        WriteLayout({{kTrack, 0, 0, 0}, {kEnemyTrack, 2, 0, 0}}, {{kRock, 5, 5, 0}});
        DataTools::MiniGameBlock block = RaceBlock();
        block.player.gunBanks = {DataTools::MakeGunBank(0, kGun, kShot, 10, 1.0f, 0.5f, 20.0f, 2)};
        DataTools::MiniGameFollower rival = Rival({GffField::UInt32("Hit_Points", 40)});
        rival.gunBanks = {DataTools::MakeGunBank(0, kGun, kShot, 5, 2.0f, 1.0f, 20.0f, 1, 100.0f, 30.0f, 20.0f)};
        rival.scripts = m_rivalScripts;
        DataTools::MiniGameFollower trigger = Rival({GffField::UInt8("Trigger", 1)});
        block.enemies = {rival, trigger};
        ASSERT_TRUE(LoadArea(block, false));
        ASSERT_EQ(Game().GetEnemyCount(), 2);
        ASSERT_EQ(Game().GetObstacleCount(), 1);
    }

    void AddScript(const std::string& name, const std::string& source) const
    {
        std::string code;
        std::string error;
        ASSERT_TRUE(DataTools::AssembleScriptCode(source, code, error)) << error;
        WriteFile(name + ".zqp", DataTools::CompiledScriptFile(code));
    }

    // Arguments, pushed last first so that the first is popped first.
    using Push = std::function<void(CScriptVirtualMachine&)>;
    static Push Int(std::int32_t value)
    {
        return [value](CScriptVirtualMachine& machine) { machine.PushInt(value); };
    }
    static Push Float(float value)
    {
        return [value](CScriptVirtualMachine& machine) { machine.PushFloat(value); };
    }
    static Push Object(std::int32_t index)
    {
        return [index](CScriptVirtualMachine& machine) { machine.PushObjectId(static_cast<ObjectId>(index)); };
    }
    static Push Text(const char* text)
    {
        return [text](CScriptVirtualMachine& machine) { machine.PushText(CExoText(text)); };
    }
    static Push Vec(const Vector& value)
    {
        return [value](CScriptVirtualMachine& machine) { machine.PushVector(value); };
    }

    void Call(std::int32_t command, const std::vector<Push>& arguments, std::int32_t caller = 0x7F000000)
    {
        m_commands.SetCaller(static_cast<ObjectId>(caller), 1);
        for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
            (*argument)(*m_machine);
        }
        ASSERT_EQ(m_commands.DispatchCommand(command, static_cast<std::int32_t>(arguments.size())), 0) << command;
    }
    std::int32_t IntOf(std::int32_t command, const std::vector<Push>& arguments, std::int32_t caller = 0x7F000000)
    {
        Call(command, arguments, caller);
        std::int32_t value = -12345;
        EXPECT_EQ(m_machine->PopInt(value), 1) << command;
        return value;
    }
    float FloatOf(std::int32_t command, const std::vector<Push>& arguments, std::int32_t caller = 0x7F000000)
    {
        Call(command, arguments, caller);
        float value = -12345.0f;
        EXPECT_EQ(m_machine->PopFloat(value), 1) << command;
        return value;
    }
    ObjectId ObjectOf(std::int32_t command, const std::vector<Push>& arguments, std::int32_t caller = 0x7F000000)
    {
        Call(command, arguments, caller);
        ObjectId value = 12345;
        EXPECT_EQ(m_machine->PopObjectId(value), 1) << command;
        return value;
    }
    std::string TextOf(std::int32_t command, const std::vector<Push>& arguments, std::int32_t caller = 0x7F000000)
    {
        Call(command, arguments, caller);
        CExoText value;
        EXPECT_EQ(m_machine->PopText(value), 1) << command;
        return value.IsEmpty() ? std::string() : std::string(value.GetChars());
    }
    Vector VectorOf(std::int32_t command, const std::vector<Push>& arguments = {})
    {
        Call(command, arguments);
        Vector value{-1.0f, -1.0f, -1.0f};
        EXPECT_EQ(m_machine->PopVector(value), 1) << command;
        return value;
    }
    std::int32_t StackCount() const { return m_machine->GetInternal().GetStack().GetCount(); }

    std::int32_t PlayerIndex() const { return Player().GetIndex(); }
    CQVMiniEnemy& RivalEnemy() const { return *Game().GetEnemy(0); }
    std::int32_t RivalIndex() const { return RivalEnemy().GetIndex(); }

    std::vector<std::pair<std::string, std::string>> m_rivalScripts;
    CQVVirtualMachineCommands m_commands;
    std::unique_ptr<CScriptVirtualMachine> m_machine;
    CQVMiniGameScriptLink m_link{[this]() { return m_area != nullptr ? m_area->GetMiniGame() : nullptr; }};
};

// Without a mini-game the mini-game's and the player's commands give their
// defaults; then, in a race, ids that name no object of the kind do.
TEST_F(MiniGameScriptCommandsTest, IdsOfTheWrongKindGiveTheDefaults)
{
    EXPECT_EQ(ObjectOf(611, {}), kNone) << "no mini-game, no player";
    EXPECT_EQ(FloatOf(608, {}), 0.0f);
    EXPECT_EQ(IntOf(612, {}), 0);
    EXPECT_EQ(VectorOf(641), Vector{});

    LoadRace();
    const std::int32_t rock = Game().GetObstacle(0)->GetIndex();
    const std::int32_t trigger = Game().GetEnemy(1)->GetIndex();
    EXPECT_EQ(ObjectOf(611, {}), static_cast<ObjectId>(PlayerIndex()));
    EXPECT_EQ(IntOf(616, {Object(300)}), 0) << "index 300 is outside the table";
    EXPECT_EQ(IntOf(616, {Object(rock)}), 0) << "an obstacle is no follower";
    EXPECT_EQ(IntOf(616, {Object(RivalIndex())}), 40);
    EXPECT_EQ(ObjectOf(613, {Int(2)}), kNone) << "the enemy count is past the list";
    EXPECT_EQ(ObjectOf(613, {Int(-1)}), kNone);
    EXPECT_EQ(ObjectOf(613, {Int(1)}), static_cast<ObjectId>(trigger));
    EXPECT_EQ(ObjectOf(615, {Int(0)}), static_cast<ObjectId>(rock));
    EXPECT_EQ(IntOf(587, {}), -1) << "no calling object";
    EXPECT_EQ(IntOf(595, {}, rock), -1) << "an obstacle is no follower";
    EXPECT_EQ(IntOf(595, {}, PlayerIndex()), 0);
    EXPECT_EQ(ObjectOf(594, {}, rock), kNone);
    EXPECT_EQ(IntOf(627, {Object(PlayerIndex()), Int(1)}), 0) << "the player has one bank";
    EXPECT_EQ(IntOf(627, {Object(PlayerIndex()), Int(0)}), 10);
    EXPECT_EQ(TextOf(625, {Object(rock), Int(0)}), "");
    EXPECT_EQ(TextOf(626, {Object(PlayerIndex()), Int(0)}), kGun);
    EXPECT_EQ(TextOf(597, {Object(rock)}), kRock);

    // What each object is.
    struct Kinds {
        std::int32_t index;
        std::int32_t follower, player, enemy, isTrigger, obstacle;
    };
    for (const Kinds& k : {Kinds{PlayerIndex(), 1, 1, 0, 0, 0}, Kinds{RivalIndex(), 1, 0, 1, 0, 0},
                           Kinds{trigger, 1, 0, 1, 1, 1}, Kinds{rock, 0, 0, 0, 0, 1}, Kinds{300, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(IntOf(599, {Object(k.index)}), k.follower);
        EXPECT_EQ(IntOf(600, {Object(k.index)}), k.player);
        EXPECT_EQ(IntOf(601, {Object(k.index)}), k.enemy);
        EXPECT_EQ(IntOf(602, {Object(k.index)}), k.isTrigger);
        EXPECT_EQ(IntOf(603, {Object(k.index)}), k.obstacle);
    }
    EXPECT_EQ(ObjectOf(585, {Text(kRock)}), static_cast<ObjectId>(rock));
    EXPECT_EQ(ObjectOf(585, {Text("zt_nowhere")}), kNone);
    EXPECT_EQ(StackCount(), 0);
}

// The values' own rules decide what a script sets.
TEST_F(MiniGameScriptCommandsTest, SettersKeepTheObjectsRules)
{
    LoadRace();
    const std::int32_t player = PlayerIndex();
    const std::int32_t rival = RivalIndex();

    // 604 takes hit points above 0 only; 590 records the player's loss
    // halved, and the default damage applies it.
    Call(604, {Object(rival), Int(0)});
    Call(604, {Object(rival), Int(-3)});
    EXPECT_EQ(RivalEnemy().GetHitPoints(), 40);
    Call(604, {Object(rival), Int(25)});
    EXPECT_EQ(IntOf(616, {Object(rival)}), 25);
    const std::int32_t playerPoints = Player().GetHitPoints();
    Call(590, {Object(player), Int(-10)});
    EXPECT_EQ(IntOf(606, {}, player), -5);
    EXPECT_EQ(Player().GetHitPoints(), playerPoints - 5);

    // The clip planes: near the smaller, far the larger.
    Call(610, {Float(500.0f), Float(10.0f)});
    EXPECT_EQ(FloatOf(608, {}), 10.0f);
    EXPECT_EQ(FloatOf(609, {}), 500.0f);

    // 656 moves the start offset (and the offset before the start), never
    // "TunnelInfinite".
    Call(718, {Vec({0.0f, 360.0f, 0.0f})});
    Call(656, {Vec({1.0f, 0.0f, 0.0f})});
    EXPECT_EQ(VectorOf(655), (Vector{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(VectorOf(717), (Vector{0.0f, 360.0f, 0.0f}));

    // "Accel_Secs" is the player's acceleration, taken when not negative.
    Call(651, {Float(2.5f)});
    Call(651, {Float(-1.0f)});
    EXPECT_EQ(FloatOf(645, {}), 2.5f);
    EXPECT_EQ(Player().GetAcceleration(), 2.5f);

    // A plain bank has no spread: 0.0, and setting it changes nothing; the
    // rival's aiming bank takes >= 0 or exactly -1.
    for (std::int32_t command = 661; command <= 664; ++command) {
        Call(command, {Object(player), Int(0), Float(3.0f)});
        Call(command, {Object(rival), Int(0), Float(3.0f)});
    }
    for (std::int32_t command = 657; command <= 660; ++command) {
        EXPECT_EQ(FloatOf(command, {Object(player), Int(0)}), 0.0f) << command;
        EXPECT_EQ(FloatOf(command, {Object(rival), Int(0)}), 3.0f) << command;
    }
    EXPECT_EQ(IntOf(640, {Object(player), Int(0)}), 0);
    EXPECT_EQ(IntOf(640, {Object(rival), Int(0)}), 1);
    Call(661, {Object(rival), Int(0), Float(-1.0f)});
    Call(663, {Object(rival), Int(0), Float(-1.0f)});
    EXPECT_EQ(FloatOf(657, {Object(rival), Int(0)}), -1.0f);
    EXPECT_EQ(FloatOf(659, {Object(rival), Int(0)}), 3.0f);

    // A bullet speed of 0 is taken, a lifespan of 0 is not.
    Call(636, {Object(player), Int(0), Float(0.0f)});
    Call(637, {Object(player), Int(0), Float(0.0f)});
    EXPECT_EQ(FloatOf(629, {Object(player), Int(0)}), 0.0f);
    EXPECT_EQ(FloatOf(630, {Object(player), Int(0)}), 1.0f);
    Call(632, {Object(player), Int(0), Text("..\\zt_shot")});
    EXPECT_EQ(TextOf(625, {Object(player), Int(0)}), kShot) << "a path is no model name";

    // The sound slots are 0 and 1.
    Call(688, {Object(player), Int(2), Int(50)});
    Call(688, {Object(player), Int(0), Int(60)});
    Call(684, {Object(player), Int(1), Int(7)});
    EXPECT_EQ(IntOf(687, {Object(player), Int(2)}), 0);
    EXPECT_EQ(IntOf(687, {Object(player), Int(0)}), 60);
    EXPECT_EQ(IntOf(683, {Object(player), Int(1)}), 7);
    EXPECT_EQ(IntOf(685, {Object(player), Int(1)}), 0);

    // Loops by the kind's rule: an enemy takes 1 and -1 only.
    Call(622, {Object(rival), Int(3)});
    EXPECT_EQ(IntOf(621, {Object(rival)}), 1);
    Call(622, {Object(player), Int(3)});
    EXPECT_EQ(IntOf(621, {Object(player)}), 3);

    // Invincibility runs for its period once started.
    Call(648, {Object(rival), Float(2.0f)});
    EXPECT_EQ(IntOf(665, {Object(rival)}), 0);
    Call(666, {Object(rival)});
    EXPECT_EQ(IntOf(665, {Object(rival)}), 1);
    EXPECT_EQ(FloatOf(642, {Object(rival)}), 2.0f);
    EXPECT_EQ(StackCount(), 0);
}

// A rival whose OnHitBullet script reads the bullet and asks for the
// built-in reaction takes the bullet's damage, once.
TEST_F(MiniGameScriptCommandsTest, AnOnHitBulletScriptCallingTheDefaultAppliesTheDamage)
{
    AddScript("zt_hitbullet", "CALL_COMMAND 587 0        ; GetMGLastBulletDamage\n"
                              "CONSTANT int 0\n"
                              "GREATER ii\n"
                              "JUMP_IF_ZERO done\n"
                              "CALL_COMMAND 591 0        ; MGDefaultBulletHit\n"
                              "done:\n"
                              "RETURN\n");
    m_rivalScripts = {{"OnHitBullet", "zt_hitbullet"}};
    LoadRace();
    CQVMGBulletDefinition shot;
    shot.damage = 7;
    shot.targetType = CQVMGBulletDefinition::kTargetEnemy;
    RivalEnemy().RecordBulletHit(shot, PlayerIndex(), "hitbullet", {});
    RivalEnemy().HandleBulletHit(false);
    EXPECT_EQ(RivalEnemy().GetHitPoints(), 33);
    EXPECT_EQ(ObjectOf(589, {}, RivalIndex()), static_cast<ObjectId>(PlayerIndex()));
    EXPECT_EQ(TextOf(639, {}, RivalIndex()), "hitbullet");

    shot.damage = 0;
    RivalEnemy().RecordBulletHit(shot, PlayerIndex(), "hitbullet", {});
    RivalEnemy().HandleBulletHit(false);
    EXPECT_EQ(RivalEnemy().GetHitPoints(), 33) << "the script left the harmless shot alone";
    EXPECT_EQ(StackCount(), 0);
}

} // namespace
