// An area's ambient sound changed by scripts and told to the players in the
// area, the client's screen effect switched off, the autosave request and
// the leader the director would restore.
#include <gtest/gtest.h>

#include "CommandFamilyFixture.h"
#include "server/app/CQVSMessage.h"
#include "server/world/CQVSAmbientSound.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

class ScriptCommandsAmbientSoundTest : public CommandFamilyFixture {
protected:
    // The area sound messages received: minor, flag, value.
    struct Sent {
        std::uint8_t minor;
        bool flag;
        std::int32_t value;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> SentSounds()
    {
        std::vector<Sent> sent;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorAreaSound)) {
            BodyReader body(message);
            const bool flag = body->ReadBool();
            const std::int32_t value = message.minor == CQVSMessage::kAmbientSoundPlay ? 0 : body->ReadInt32(32);
            sent.push_back({message.minor, flag, value});
        }
        return sent;
    }
    ObjectId Area() const { return m_area->GetId(); }
};

TEST_F(ScriptCommandsAmbientSoundTest, EveryCommandKeepsTheStackBalanced)
{
    const ObjectId notArea = ModuleId();
    ExpectCases({
        {433, {ObjectArg(notArea)}, 1, R::None()},
        {434, {ObjectArg(notArea)}, 1, R::None()},
        {435, {ObjectArg(notArea), IntArg(4)}, 1, R::None()},
        {436, {ObjectArg(notArea), IntArg(4)}, 1, R::None()},
        {510, {}, 0, R::None()},
        {512, {}, 0, R::None()},
        {567, {ObjectArg(notArea), IntArg(4)}, 1, R::None()},
        {568, {ObjectArg(notArea), IntArg(4)}, 1, R::None()},
        {757, {}, 0, R::None()},
    }, kInvalidObjectId, 0);
    EXPECT_EQ(m_area->GetAmbientSound().ambientSndDay, 1) << "an id that is no area changes nothing";
}

TEST_F(ScriptCommandsAmbientSoundTest, ChangesReachThePlayersInTheArea)
{
    Hero();
    CQVSAmbientSound& sound = m_area->GetAmbientSound();
    sound.ambientSndDayVol = 30;
    m_client.Take(CQVSMessage::kMajorAreaSound);
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::vector<Sent> sent;
    };
    const ObjectId area = Area();
    const Case cases[] = {
        // Play is sent every time; the flag is not compared.
        {433, {ObjectArg(area)}, {{6, true, 0}}},
        {433, {ObjectArg(area)}, {{6, true, 0}}},
        {434, {ObjectArg(area)}, {{6, false, 0}}},
        // A track equal to the current one sends nothing.
        {435, {ObjectArg(area), IntArg(1)}, {}},
        {435, {ObjectArg(area), IntArg(9)}, {{7, true, 9}}},
        {436, {ObjectArg(area), IntArg(8)}, {{7, false, 8}}},
        // Volumes outside 0-100 are ignored; one left out is 0.
        {567, {ObjectArg(area), IntArg(101)}, {}},
        {567, {ObjectArg(area), IntArg(-1)}, {}},
        {567, {ObjectArg(area)}, {{8, true, 0}}},
        {568, {ObjectArg(area), IntArg(100)}, {{8, false, 100}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(c.command, c.arguments), 0);
        EXPECT_EQ(SentSounds(), c.sent) << c.command;
    }
    EXPECT_EQ(sound.ambientSndDay, 9);
    EXPECT_EQ(sound.ambientSndNight, 8);
    EXPECT_EQ(sound.ambientSndDayVol, 0);
    EXPECT_EQ(sound.ambientSndNitVol, 100);
}

TEST_F(ScriptCommandsAmbientSoundTest, RequestsReachTheServerAndTheClient)
{
    ASSERT_EQ(Call(510, {}), 0);
    EXPECT_EQ(m_familyLink.screenEffects, std::vector<std::int32_t>{CommandFamilyClientLink::kCleared});
    EXPECT_FALSE(m_server->IsAutoSaveRequested());
    ASSERT_EQ(Call(512, {}), 0);
    EXPECT_TRUE(m_server->IsAutoSaveRequested());
    // With no conversation running the stored leader is still forgotten.
    ASSERT_EQ(Call(757, {}), 0);
    EXPECT_EQ(m_familyLink.leaderRestoresCancelled, 1);
}

} // namespace
