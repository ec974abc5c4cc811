// An area's music changed by scripts, and placed sound objects played,
// stopped, moved and retuned.
#include <gtest/gtest.h>

#include <limits>

#include "CommandFamilyFixture.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSSoundObject.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Adds one helper to the command family fixture. The tests call commands by number, then compare
// the server object's fields with what the client was sent.
class ScriptCommandsMusicTest : public CommandFamilyFixture {
protected:
    // Take hands over the waiting messages of one major and removes them, so each call reports
    // only what was sent since the last one, in sending order.
    std::vector<std::uint8_t> SentMinors(std::uint8_t major)
    {
        std::vector<std::uint8_t> minors;
        for (const auto& message : m_client.Take(major)) {
            minors.push_back(message.minor);
        }
        return minors;
    }
};

// Hands each command an object of the wrong kind: the module where an area is expected, the area
// where a sound object is. A command must still take its arguments and leave exactly the result it
// owes.
TEST_F(ScriptCommandsMusicTest, EveryCommandKeepsTheStackBalanced)
{
    const ObjectId notArea = ModuleId();
    const ObjectId notSound = m_area->GetId();
    std::vector<CommandCase> rows;
    // The bounds are inclusive, so this makes eight rows, 425 to 432. All share one argument list,
    // although 425 also runs on the object alone.
    for (std::int32_t command = 425; command <= 432; ++command) {
        rows.push_back({command, {ObjectArg(notArea), IntArg(4)}, 1, R::None()});
    }
    // Unlike the eight above, 569 owes a result, so it has to push 0 even when there is no area to
    // read.
    rows.push_back({569, {ObjectArg(notArea)}, 1, R::Int(0)});
    rows.push_back({124, {ObjectArg(notSound), FloatArg(1.5f)}, 2, R::None()});
    // 188, 689 and 691 return a value, so they push a default for the wrong kind of object; the
    // setters around them push nothing.
    rows.push_back({188, {ObjectArg(notSound)}, 1, R::Float()});
    rows.push_back({413, {ObjectArg(notSound)}, 1, R::None()});
    rows.push_back({414, {ObjectArg(notSound)}, 1, R::None()});
    rows.push_back({415, {ObjectArg(notSound), IntArg(5)}, 2, R::None()});
    rows.push_back({416, {ObjectArg(notSound), VectorArg({1, 2, 3})}, 2, R::None()});
    rows.push_back({689, {ObjectArg(notSound)}, 1, R::Float()});
    rows.push_back({690, {ObjectArg(notSound), FloatArg(0.5f)}, 2, R::None()});
    rows.push_back({691, {ObjectArg(notSound)}, 1, R::Int(0)});
    rows.push_back({745, {ObjectArg(notSound), FloatArg(2.5f)}, 2, R::None()});
    ExpectCases(rows, kInvalidObjectId, 0);
}

TEST_F(ScriptCommandsMusicTest, TheAreasMusicFollowsTheScript)
{
    CQVSAmbientSound& music = m_area->GetAmbientSound();
    const ObjectId area = m_area->GetId();
    // Cleared first, so the 1 read after the call can only come from command 425.
    music.musicPlaying = 0;
    ASSERT_EQ(Call(425, {ObjectArg(area)}), 0);
    EXPECT_EQ(music.musicPlaying, 1) << "one argument plays the music";
    struct Case {
        std::int32_t command;
        std::int32_t value;
        // Points into the live area's sound and is read after the call, so it shows the new value.
        const std::int32_t* field;
        std::int32_t expected;
    };
    // The on and off commands ignore the number they are given: 7 becomes 0 for 426, 1 for 430 and
    // 0 for 431. Row order matters: 431 clears what 430 has just set, and the 13 of the last row
    // is read back by 569 below.
    const Case cases[] = {
        {426, 7, &music.musicPlaying, 0},        {427, 2500, &music.musicDelay, 2500},
        {428, 11, &music.musicDay, 11},          {429, 12, &music.musicNight, 12},
        {430, 7, &music.battleMusicPlaying, 1},  {431, 7, &music.battleMusicPlaying, 0},
        {432, 13, &music.musicBattle, 13},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(c.command, {ObjectArg(area), IntArg(c.value)}), 0);
        EXPECT_EQ(*c.field, c.expected) << c.command;
    }
    // The table left the delay at 2500, so 0 shows that an omitted argument is written as 0 and
    // doesn't keep the old value.
    ASSERT_EQ(Call(427, {ObjectArg(area)}), 0);
    EXPECT_EQ(music.musicDelay, 0) << "the delay left out is 0";
    ASSERT_EQ(Call(569, {ObjectArg(area)}), 0);
    EXPECT_EQ(PopIntResult(), 13);
}

TEST_F(ScriptCommandsMusicTest, SoundObjectsAreRetunedAndTold)
{
    Hero();
    CQVSSoundObject& sound = Make<CQVSSoundObject>(3.0f);
    const ObjectId id = sound.GetId();
    // Commands take the server's id, while the link to the client records its calls under the
    // client's id.
    const ObjectId clientId = ServerToClientObjectId(id);
    // Discards sound messages sent while the object was set up, so the later list holds only what
    // the commands sent.
    m_client.Take(CQVSMessage::kMajorSoundObject);

    // The volume is held to 0-127 and sent only when it changes.
    for (const auto& [volume, stored] : {std::pair{200, 127}, {-5, 0}, {-9, 0}, {60, 60}}) {
        ASSERT_EQ(Call(415, {ObjectArg(id), IntArg(volume)}), 0);
        EXPECT_EQ(sound.volume, stored);
    }
    // Four calls give two sends because the clamped value is compared with the stored one: 200
    // becomes the 127 already held, and -9 becomes the 0 that -5 has just stored.
    EXPECT_EQ(m_familyLink.volumes, (std::vector<std::pair<ObjectId, std::int32_t>>{{clientId, 0}, {clientId, 60}}));
    ASSERT_EQ(Call(691, {ObjectArg(id)}), 0);
    EXPECT_EQ(PopIntResult(), 60);

    ASSERT_EQ(Call(124, {ObjectArg(id), FloatArg(1.25f)}), 0);
    ASSERT_EQ(Call(124, {ObjectArg(id), FloatArg(1.25f)}), 0);
    // The second call repeats 1.25, so only the first reaches the client.
    EXPECT_EQ(m_familyLink.pitches, (std::vector<std::pair<ObjectId, float>>{{clientId, 1.25f}}));
    ASSERT_EQ(Call(188, {ObjectArg(id)}), 0);
    EXPECT_EQ(PopFloatResult(), 1.25f);
    ASSERT_EQ(Call(690, {ObjectArg(id), FloatArg(0.3f)}), 0);
    ASSERT_EQ(Call(689, {ObjectArg(id)}), 0);
    EXPECT_EQ(PopFloatResult(), 0.3f);

    ASSERT_EQ(Call(414, {ObjectArg(id)}), 0);
    EXPECT_EQ(sound.active, 0);
    ASSERT_EQ(Call(413, {ObjectArg(id)}), 0);
    EXPECT_EQ(sound.active, 1);
    const CommandArgument there = VectorArg({5, 6, 7});
    ASSERT_EQ(Call(416, {ObjectArg(id), there}), 0);
    // The same place again must send nothing; the message list below holds a single position
    // entry.
    ASSERT_EQ(Call(416, {ObjectArg(id), there}), 0);
    // A place that is not a finite point is refused: the sound stays put.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    // One bad coordinate on each axis in turn, since any one of them is enough for a refusal. NaN
    // compares unequal even to itself, so a plain check for an unchanged place would not stop it.
    for (const Vector& nowhere : {Vector{nan, 6, 7}, Vector{5, endless, 7}, Vector{5, 6, -endless}}) {
        ASSERT_EQ(Call(416, {ObjectArg(id), VectorArg(nowhere)}), 0);
    }
    EXPECT_EQ(sound.GetPosition(), (Vector{5, 6, 7}));
    // The list also shows that the volume, pitch and 690 calls above sent no message of this
    // major. Reading it empties the queue for the check at the end.
    EXPECT_EQ(SentMinors(CQVSMessage::kMajorSoundObject),
              (std::vector<std::uint8_t>{CQVSMessage::kSoundObjectStop, CQVSMessage::kSoundObjectPlay,
                                         CQVSMessage::kSoundObjectPosition}));

    // A fade stops the object without telling the players; its seconds
    // saturate as milliseconds.
    ASSERT_EQ(Call(745, {ObjectArg(id), FloatArg(2.5f)}), 0);
    EXPECT_EQ(sound.active, 0);
    // The largest float times 1000 is beyond a 32-bit integer, so it becomes INT32_MAX. The sound
    // is already stopped here, yet the fade is still passed on.
    ASSERT_EQ(Call(745, {ObjectArg(id), FloatArg(std::numeric_limits<float>::max())}), 0);
    EXPECT_EQ(m_familyLink.fadeOuts,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{clientId, 2500}, {clientId, INT32_MAX}}));
    EXPECT_TRUE(SentMinors(CQVSMessage::kMajorSoundObject).empty());
}

} // namespace
