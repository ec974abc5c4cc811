/*
 * Checks what an area's ambient sound stores, what it sends to the player and what survives a
 * save. The fixture puts a creature controlled by the joined player into the area, since without
 * such a listener no message goes out. Tests then call setters on the area's sound object and read
 * the captured area-sound messages back, field by field. Capturing is cumulative until Sent takes
 * the messages, so a test has to drain those of its preparation before it counts or expects
 * silence.
 */
#include "server/world/CQVSAmbientSound.h"

#include <gtest/gtest.h>

#include "AreaFixture.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSMessage.h"
#include "server/world/CQVSPlaceable.h"

namespace {

class AmbientSoundTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        // The area has to exist before the creature, because Make assigns its object to the
        // fixture's current area.
        CQVSArea& area = MakeArea();
        CQVSCreature& hero = Make<CQVSCreature>(1.0f);
        Player().SetControlledCreature(hero.GetId());
        // Drops anything sent during setup, so that a test counts only the messages it causes.
        m_client.Take(CQVSMessage::kMajorAreaSound);
        m_sound = &area.GetAmbientSound();
        m_hero = &hero;
    }

    std::vector<CapturingClient::Received> Sent() { return m_client.Take(CQVSMessage::kMajorAreaSound); }

    // Points into the area, so it must not be used once TearDown has reset the area.
    CQVSAmbientSound* m_sound = nullptr;
    CQVSCreature* m_hero = nullptr;
};

TEST_F(AmbientSoundTest, SomeSettersSendEveryTimeAndOthersOnlyOnAChange)
{
    struct Case {
        const char* what;
        void (*set)(CQVSAmbientSound&, std::int32_t);
        std::int32_t value;
        // Messages expected from two calls with the same value: 2 when the setter sends on every
        // call, 1 when the second call changes nothing and stays silent.
        std::size_t sentTwice;
    };
    // For the setters that send only on a change, the value must differ from the starting one, or
    // the first call would be silent too. The delay of 900, for example, differs from the 5000 a
    // new sound object starts with.
    const Case cases[] = {
        {"music on", [](CQVSAmbientSound& s, std::int32_t v) { s.PlayMusic(v); }, 1, 2},
        {"day track", [](CQVSAmbientSound& s, std::int32_t v) { s.SetMusicDay(v); }, 2, 2},
        {"ambient on", [](CQVSAmbientSound& s, std::int32_t v) { s.PlayAmbient(v); }, 1, 2},
        {"night track", [](CQVSAmbientSound& s, std::int32_t v) { s.SetMusicNight(v); }, 7, 1},
        {"delay", [](CQVSAmbientSound& s, std::int32_t v) { s.SetMusicDelay(v); }, 900, 1},
        {"battle on", [](CQVSAmbientSound& s, std::int32_t v) { s.PlayBattleMusic(v); }, 1, 1},
        {"battle track", [](CQVSAmbientSound& s, std::int32_t v) { s.SetMusicBattle(v); }, 6, 1},
        {"day ambient", [](CQVSAmbientSound& s, std::int32_t v) { s.SetAmbientDay(v); }, 8, 1},
        {"night ambient", [](CQVSAmbientSound& s, std::int32_t v) { s.SetAmbientNight(v); }, 9, 1},
        {"day volume", [](CQVSAmbientSound& s, std::int32_t v) { s.SetAmbientDayVolume(v); }, 40, 1},
        {"night volume", [](CQVSAmbientSound& s, std::int32_t v) { s.SetAmbientNightVolume(v); }, 50, 1},
    };
    for (const Case& c : cases) {
        c.set(*m_sound, c.value);
        c.set(*m_sound, c.value);
        EXPECT_EQ(Sent().size(), c.sentTwice) << c.what;
    }
    EXPECT_EQ(m_sound->musicNight, 7);
    EXPECT_EQ(m_sound->ambientSndNitVol, 50);
}

TEST_F(AmbientSoundTest, MessagesCarryTheChoiceAndTheValue)
{
    m_sound->SetMusicDay(12);
    m_sound->SetAmbientNightVolume(100);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kAmbientMusicTrack);
    // The flag comes before the number and tells day from night: true with the day track 12, false
    // with the night volume 100.
    BodyReader day(sent[0]);
    EXPECT_TRUE(day->ReadBool());
    EXPECT_EQ(day->ReadInt32(32), 12);
    EXPECT_EQ(sent[1].minor, CQVSMessage::kAmbientSoundVolume);
    BodyReader volume(sent[1]);
    EXPECT_FALSE(volume->ReadBool());
    EXPECT_EQ(volume->ReadInt32(32), 100);
}

TEST_F(AmbientSoundTest, EachSettingGoesOutUnderItsOwnMinorWithItsFields)
{
    // Leaves a field of the case unchecked and unread. For the delay this makes the 32-bit number
    // the first thing read from the body.
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        void (*set)(CQVSAmbientSound&);
        std::uint8_t minor;
        int flag;
        int value;
    };
    const Case cases[] = {
        {"music on", [](CQVSAmbientSound& s) { s.PlayMusic(1); }, CQVSMessage::kAmbientMusicPlay, 1, kNone},
        {"delay", [](CQVSAmbientSound& s) { s.SetMusicDelay(700); }, CQVSMessage::kAmbientMusicDelay, kNone, 700},
        {"night track", [](CQVSAmbientSound& s) { s.SetMusicNight(4); }, CQVSMessage::kAmbientMusicTrack, 0, 4},
        {"battle on", [](CQVSAmbientSound& s) { s.PlayBattleMusic(1); }, CQVSMessage::kBattleMusicPlay, 1, kNone},
        {"battle track", [](CQVSAmbientSound& s) { s.SetMusicBattle(3); }, CQVSMessage::kBattleMusicTrack, kNone, 3},
        {"ambient off", [](CQVSAmbientSound& s) { s.PlayAmbient(0); }, CQVSMessage::kAmbientSoundPlay, 0, kNone},
        {"day ambient", [](CQVSAmbientSound& s) { s.SetAmbientDay(5); }, CQVSMessage::kAmbientSoundTrack, 1, 5},
        {"day volume", [](CQVSAmbientSound& s) { s.SetAmbientDayVolume(60); }, CQVSMessage::kAmbientSoundVolume, 1, 60},
    };
    for (const Case& c : cases) {
        c.set(*m_sound);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].minor, c.minor) << c.what;
        BodyReader body(sent[0]);
        // The order of the two reads matters, because the reader advances through the body and the
        // flag precedes the number.
        if (c.flag != kNone)
            EXPECT_EQ(body->ReadBool(), c.flag != 0) << c.what;
        if (c.value != kNone)
            EXPECT_EQ(body->ReadInt32(32), c.value) << c.what;
    }
}

TEST_F(AmbientSoundTest, VolumesOutsideTheRangeAreIgnored)
{
    m_sound->SetAmbientDayVolume(30);
    // Takes the message for 30, so that the check for silence below covers only the refused
    // volumes.
    Sent();
    for (std::int32_t volume : {101, -1, 1000}) {
        m_sound->SetAmbientDayVolume(volume);
        EXPECT_EQ(m_sound->ambientSndDayVol, 30) << volume;
    }
    EXPECT_TRUE(Sent().empty());
    // The upper limit is inclusive: 100 is stored and sent, while 101 left the volume at 30.
    m_sound->SetAmbientDayVolume(100);
    EXPECT_EQ(m_sound->ambientSndDayVol, 100);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(AmbientSoundTest, OnlyPlayersWithACreatureInTheAreaHearOfIt)
{
    CQVSArea elsewhere(kInvalidObjectId);
    m_hero->AssignArea(&elsewhere);
    // This setter sends even when the value stays the same, so repeating 4 in the three cases is
    // deliberate: the silence comes from the missing listener and not from an unchanged track.
    m_sound->SetMusicDay(4);
    EXPECT_TRUE(Sent().empty()) << "creature in another area";

    // The placeable stands in the right area, so what rules the player out is that the controlled
    // object is not a creature.
    CQVSPlaceable& console = Make<CQVSPlaceable>(2.0f);
    Player().SetControlledCreature(console.GetId());
    m_sound->SetMusicDay(4);
    EXPECT_TRUE(Sent().empty()) << "controls no creature";

    Player().SetControlledCreature(kInvalidObjectId);
    m_sound->SetMusicDay(4);
    EXPECT_TRUE(Sent().empty()) << "controls nothing";
    // The track is stored even though nobody was told of it.
    EXPECT_EQ(m_sound->musicDay, 4);
}

TEST_F(AmbientSoundTest, SavedValuesComeBackWithMusicAndAmbientOn)
{
    // Each number differs from the others, so two fields swapped in saving or reading would show
    // up below.
    m_sound->SetMusicDelay(7000);
    m_sound->SetMusicDay(11);
    m_sound->SetMusicNight(12);
    m_sound->SetMusicBattle(13);
    m_sound->SetAmbientDay(14);
    m_sound->SetAmbientNight(15);
    m_sound->SetAmbientDayVolume(60);
    m_sound->SetAmbientNightVolume(70);
    // The switches are set to the opposite of what is expected after reading: music and ambient
    // come back on though they were off, and battle music comes back off though it was on.
    m_sound->PlayMusic(0);
    m_sound->PlayAmbient(0);
    m_sound->PlayBattleMusic(1);

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "GIT "));
    CResGFFStruct properties;
    ASSERT_TRUE(file.WriteStruct(properties, root, "AreaProperties", 100));
    m_sound->SaveToGff(file, properties);

    // A second object takes the values, so nothing checked below can be left over from the setters
    // above.
    CQVSAmbientSound restored(m_area->GetId());
    CResGFFStruct read;
    ASSERT_TRUE(file.ReadStruct(read, root, "AreaProperties"));
    EXPECT_EQ(restored.ReadFields(file, read), 1);
    EXPECT_EQ(restored.musicDelay, 7000);
    EXPECT_EQ(restored.musicDay, 11);
    EXPECT_EQ(restored.musicNight, 12);
    EXPECT_EQ(restored.musicBattle, 13);
    EXPECT_EQ(restored.ambientSndDay, 14);
    EXPECT_EQ(restored.ambientSndNight, 15);
    EXPECT_EQ(restored.ambientSndDayVol, 60);
    EXPECT_EQ(restored.ambientSndNitVol, 70);
    EXPECT_EQ(restored.musicPlaying, 1);
    EXPECT_EQ(restored.ambientPlaying, 1);
    EXPECT_EQ(restored.battleMusicPlaying, 0);

    // A structure without any of the fields makes ReadFields return 0, and the delay stays at its
    // starting 5000 instead of dropping to zero.
    CQVSAmbientSound empty(m_area->GetId());
    CResGFFStruct none;
    ASSERT_TRUE(file.WriteStruct(none, root, "Nothing", 101));
    EXPECT_EQ(empty.ReadFields(file, none), 0);
    EXPECT_EQ(empty.musicDelay, 5000) << "absent fields keep their values";
}

} // namespace
