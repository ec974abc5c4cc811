// The server's party, camera, sound and map pin messages on the client: the
// party lists read and dropped, the camera turned and re-moded, the placed
// sounds started, stopped and moved, the area's music and ambient loop
// switched and faded (on OpenAL Soft's loopback device), and the pins of
// the current area's map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundTestSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMapPin.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVClientOptions.h"
#include "datatools/RuleTableSet.h"
#include "datatools/WaveBuilder.h"
#include "game/CGameObjectTable.h"
#include "client/CQVCameraOnAStick.h"
#include "support/ScopedRules.h"
#include "support/ServerRecord.h"

namespace {

using Zel::Test::kSilence;

using Record = Zel::Test::ServerRecord;

// These numbers are the family byte of a record; the second argument of Record is the kind within
// that family.
constexpr std::uint8_t kParty = 14;
constexpr std::uint8_t kCamera = 16;
constexpr std::uint8_t kSound = 23;
constexpr std::uint8_t kMapPin = 32;
constexpr std::uint8_t kAmbient = 40;
constexpr std::uint32_t kGulls = 0x80000042;
constexpr std::uint32_t kWaypoint = 0x80000077;
// Track and loop constants are row numbers: 2 and 3 in the ambientmusic table, 1 in ambientsound.
// SetUp fills those rows, and the records name them.
constexpr std::int32_t kQuayTrack = 2;
constexpr std::int32_t kTideTrack = 3;
constexpr std::int32_t kLoopRow = 1;

// Fixture with a complete module (area, camera, ambient settings and one placed sound) that the
// app does not know of until EnterModule is called. Tests can therefore send the same record with
// and without a current module. Sound is rendered through a loopback device, so levels can be
// measured.
class ClientPartySoundTest : public Zel::Test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetCells(set.tables["ambientmusic"].table, kQuayTrack,
                            {{"Description", "quay"}, {"Resource", "mus_quay"}});
        DataTools::SetCells(set.tables["ambientmusic"].table, kTideTrack,
                            {{"Description", "tide"}, {"Resource", "mus_tide"}});
        DataTools::SetCells(set.tables["ambientsound"].table, kLoopRow,
                            {{"Description", "gulls"}, {"Resource", "amb_gulls"}});
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:tables"));
        AddWaves({{"amb_gulls", Tone()}, {"snd_gull", Tone()}});
        m_system.GetPathAliases().AddAlias("HD0", "{kApplicationSupportFolderType}\\soundtest");
        // The music tracks are written as files under streammusic, whereas the loop and the gull
        // sound go in through AddWaves. The names must match the Resource cells set above.
        for (const char* name : {"mus_quay", "mus_tide"}) {
            std::string error;
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "streammusic" / (std::string(name) + ".wav"),
                                                 Tone(22050 * 4), &error))
                << error;
        }
        // Created only after the table folder has been added to the resource manager, so the rows
        // set above are in place by then.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        m_app.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_module.SetArea(std::make_unique<CQVCArea>());
        m_module.CreateCamera();
        // The area starts with the quay track by day and the gull loop at volume 100; these are
        // the values the music test finds after Start.
        CQVCAmbientSound::Settings settings;
        settings.musicDay = kQuayTrack;
        settings.ambientSndDay = kLoopRow;
        settings.ambientSndDayVol = 100;
        Ambient().CopySettings(settings);
        auto* const gulls = new CQVCSoundObject();
        gulls->SetSounds({CResName("snd_gull")});
        gulls->SetLooping(true);
        ObjectId id = kGulls;
        // Records name a placed sound by its id, so the object has to be in the app's table under
        // kGulls before any of them can reach it.
        ASSERT_EQ(m_app.GetObjectTable()->AddObjectWithId(id, gulls), CGameObjectTable::kResultOk);
        m_gulls = gulls;
    }

    void TearDown() override
    {
        // The app holds a plain pointer to m_module, which is declared after m_app and so
        // destroyed before it. Clearing the pointer keeps the app from being left with a dead
        // module.
        m_app.GetCore()->loadedModule = nullptr;
        // Reset by hand because members are destroyed only after TearDown has returned, when the
        // base fixture's parts would already be down.
        m_rules.reset();
        SoundFixture::TearDown();
    }

    void EnterModule() { m_app.GetCore()->loadedModule = &m_module; }
    CQVCAmbientSound& Ambient() { return m_module.GetArea()->GetAmbientSound(); }

    bool Dispatch(const Record& record)
    {
        return m_message.HandleServerMessage(record.Get().data(), static_cast<std::uint32_t>(record.Get().size()));
    }

    // Mixes a stretch as frames would, the sound system updated before each.
    double Run(int milliseconds)
    {
        double level = 0.0;
        // Time moves in steps of 50 ms, so a length that is no multiple of 50 is rounded up. The
        // clock advances before Update, which lets fades see the new time before the step is
        // mixed.
        for (int done = 0; done < milliseconds; done += 50) {
            m_clock.milliseconds += 50;
            m_sound->Update();
            // Each step overwrites the level, so the caller gets the left channel of the last 50
            // ms and not an average over the stretch.
            level = m_loopback.Render(50).left;
        }
        return level;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
    CQVCModule m_module;
    CQVCSoundObject* m_gulls = nullptr;
};

TEST_F(ClientPartySoundTest, TheCameraTurnsByTheFlagsAndTakesItsMode)
{
    CVorBehaviorCameraFollow& follow = *m_module.GetStickCamera();
    const float yaw = follow.yaw;
    // Camera records return false even when they are applied, so the checks below look at the
    // camera's state and not at the result.
    EXPECT_FALSE(Dispatch(Record(kCamera, 1).U8(0x1).Float(2.0f))) << "the family answers false";
    EXPECT_FLOAT_EQ(follow.yaw, yaw) << "without a module nothing turns";

    EnterModule();
    // The angle arrives in radians and is kept in degrees less 90: 1.5707964 is 90 degrees, which
    // gives a yaw of 0.
    EXPECT_FALSE(Dispatch(Record(kCamera, 1).U8(0x1).Float(1.5707964f)));
    EXPECT_NEAR(follow.yaw, 0.0f, 1e-4f) << "a quarter turn less, in degrees";
    const float distance = follow.distance;
    // Flag 0x1 brings the yaw, 0x4 the pitch and 0x8 the last byte; 0x2, the distance, is left
    // out. The yaw is 2.5707964 radians, or about 147.3 degrees, less 90, which gives 57.3. The
    // pitch is taken as it comes.
    Dispatch(Record(kCamera, 1).U8(0x1 | 0x4 | 0x8).Float(1.5707964f + 1.0f).Float(12.0f).U8(9));
    EXPECT_NEAR(follow.yaw, 57.295776f, 1e-3f);
    EXPECT_FLOAT_EQ(follow.pitch, 12.0f);
    EXPECT_FLOAT_EQ(follow.distance, distance) << "no distance flag";
    Dispatch(Record(kCamera, 1).U8(0x2));
    EXPECT_FLOAT_EQ(follow.distance, distance) << "a body cut short changes nothing";

    CQVClientOptions& options = *m_app.GetOptions();
    // Starts from a known value, so that mode 3 can be seen to leave it alone and mode 1 to
    // overwrite it.
    options.lastBasicCameraMode = 0;
    Dispatch(Record(kCamera, 2).U8(3));
    EXPECT_EQ(options.cameraMode, 3);
    EXPECT_EQ(options.lastBasicCameraMode, 0) << "a fixed mode is not remembered as free";
    Dispatch(Record(kCamera, 2).U8(1));
    EXPECT_EQ(options.cameraMode, 1);
    EXPECT_EQ(options.lastBasicCameraMode, 1);
    // With no mode byte in the body, the mode set before stays.
    Dispatch(Record(kCamera, 2));
    EXPECT_EQ(options.cameraMode, 1);

    // The party lists are read; a count past the body stops at its end.
    EXPECT_TRUE(Dispatch(Record(kParty, 1).U32(2).Id(kGulls).Id(kWaypoint)));
    EXPECT_TRUE(Dispatch(Record(kParty, 4).U32(1).Id(kGulls)));
    EXPECT_FALSE(Dispatch(Record(kParty, 3).U32(0x7FFFFFFF).Id(kGulls)));
    // Kind 9 carries a single id without the leading count of kinds 1, 3 and 4.
    EXPECT_TRUE(Dispatch(Record(kParty, 9).Id(kGulls)));
    EXPECT_FALSE(Dispatch(Record(kParty, 2)));
}

TEST_F(ClientPartySoundTest, TheAreasMusicAndAmbientFollowTheServer)
{
    Ambient().Start();
    EXPECT_EQ(Ambient().GetMusicRow(), kQuayTrack);
    EXPECT_TRUE(Ambient().GetMusic().IsPlaying());
    // Kept for two checks: after the delay of 0 just below, and after the refused records at the
    // end.
    const std::int32_t delay = Ambient().musicDelay;
    EXPECT_TRUE(Dispatch(Record(kAmbient, 2).U32(0))) << "without a module the message changes nothing";
    EnterModule();
    EXPECT_TRUE(Dispatch(Record(kAmbient, 2).U32(0)));
    EXPECT_EQ(Ambient().musicDelay, delay) << "a delay of 0 is not kept";

    // A new day track replaces the one playing; a row the table lacks plays
    // nothing.
    EXPECT_TRUE(Dispatch(Record(kAmbient, 3).U32(1).U32(kTideTrack)));
    // In the record, 1 selects the day track and the next number is the row. Row 3 holds
    // "mus_tide", the name the next check expects.
    EXPECT_EQ(Ambient().GetMusicRow(), kTideTrack);
    EXPECT_EQ(Ambient().GetMusic().GetResName(), CExoText("mus_tide"));
    EXPECT_TRUE(Dispatch(Record(kAmbient, 3).U32(1).U32(400)));
    EXPECT_EQ(Ambient().GetMusicRow(), -1);
    EXPECT_FALSE(Ambient().GetMusic().IsPlaying());
    // Naming a valid row again brings the music back, so a row that is not in the table does not
    // switch it off for good.
    EXPECT_TRUE(Dispatch(Record(kAmbient, 3).U32(1).U32(kQuayTrack)));
    EXPECT_TRUE(Ambient().GetMusic().IsPlaying());

    // Switched off, the music fades over 800 ms.
    Run(200);
    EXPECT_TRUE(Dispatch(Record(kAmbient, 1).U32(0)));
    Run(400);
    EXPECT_TRUE(Ambient().GetMusic().IsPlaying()) << "half way through the fade";
    // 400 ms and 600 ms make 1000 ms, past the end of the 800 ms fade, so the track must have
    // stopped.
    Run(600);
    EXPECT_FALSE(Ambient().GetMusic().IsPlaying());
    EXPECT_TRUE(Dispatch(Record(kAmbient, 1).U32(1)));
    EXPECT_TRUE(Ambient().GetMusic().IsPlaying());
    // Fades the music out fully first, so that the levels measured next come from the ambient loop
    // alone.
    Dispatch(Record(kAmbient, 1).U32(0));
    Run(1000);

    // The ambient loop fades over 6000 ms.
    EXPECT_GT(Run(100), 0.1);
    EXPECT_TRUE(Dispatch(Record(kAmbient, 6).U32(0)));
    // Half way through the fade the loop can still be heard; 3000 ms and 3100 ms together pass the
    // 6000 ms.
    EXPECT_GT(Run(3000), kSilence);
    EXPECT_LT(Run(3100), kSilence);

    struct Case {
        Record record;
        bool expected;
    };
    const Case refused[] = {
        {Record(kAmbient, 9).U32(1), false},          // no such setting, unread
        {Record(kAmbient, 0), false},
        {Record(kAmbient, 3).U32(1), false},          // cut short
        {Record(kAmbient, 2).U32(5).U8(0), false},    // a byte too many
        {Record(kAmbient, 8).U32(1).U32(300), true},  // the low 8 bits
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record.Get());
    }
    // 300 is 0x12C, and its low byte 0x2C is 44, so the day volume becomes 44.
    EXPECT_EQ(Ambient().ambientSndDayVol, 300 & 0xFF);
    // The refused record carried a delay of 5 and one byte too many, so the length has to be
    // checked before the value is stored.
    EXPECT_EQ(Ambient().musicDelay, delay);
}

TEST_F(ClientPartySoundTest, PlacedSoundsStartStopAndMoveWithTheirHeight)
{
    // No object is registered under kWaypoint. The record is well formed, so it is still accepted.
    EXPECT_TRUE(Dispatch(Record(kSound, 2).Id(kWaypoint))) << "no sound object: accepted, inert";
    EXPECT_FALSE(m_gulls->GetSource().IsPlaying());
    EXPECT_TRUE(Dispatch(Record(kSound, 2).Id(kGulls)));
    EXPECT_TRUE(m_gulls->IsPlaying());
    EXPECT_TRUE(m_gulls->GetSource().IsPlaying());
    EXPECT_GT(Run(100), 0.1);
    EXPECT_TRUE(Dispatch(Record(kSound, 3).Id(kGulls)));
    EXPECT_FALSE(m_gulls->IsPlaying());
    // Run returns the level of its last 50 ms, so the sound has to be silent by the end of the 100
    // ms.
    EXPECT_LT(Run(100), kSilence);

    m_gulls->SetHeightOffset(1.5f);
    // The object keeps the height it was sent, 1.0. The offset of 1.5 is added only for the audio
    // source, which therefore stands at 2.5.
    EXPECT_TRUE(Dispatch(Record(kSound, 5).Id(kGulls).Float(4.0f).Float(5.0f).Float(1.0f)));
    EXPECT_FLOAT_EQ(m_gulls->GetPosition().z, 1.0f);
    float position[3] = {};
    // The sound was stopped by a record above; it is started again before the position of its
    // OpenAL source is read.
    m_gulls->Start();
    alGetSource3f(m_gulls->GetSource().GetALSource(), AL_POSITION, &position[0], &position[1], &position[2]);
    EXPECT_FLOAT_EQ(position[2], 2.5f) << "the source stands at the height offset above";

    EXPECT_FALSE(Dispatch(Record(kSound, 5).Id(kGulls).Float(4.0f))) << "cut short";
    EXPECT_FALSE(Dispatch(Record(kSound, 2).Id(kGulls).U8(0))) << "a byte too many";
    EXPECT_FALSE(Dispatch(Record(kSound, 4).Id(kGulls)));
}

TEST_F(ClientPartySoundTest, PinsOfTheCurrentAreaFollowTheServer)
{
    CQVCArea& area = *m_module.GetArea();
    area.AddMapPin(std::make_unique<CQVCMapPin>(kWaypoint, CExoText("Ferry"), true, false));
    // Pin records are refused when there is no current module, unlike the ambient ones, which are
    // accepted without effect.
    EXPECT_FALSE(Dispatch(Record(kMapPin, 4).Float(1.0f).Float(2.0f).Float(0.0f).Text("nets").U32(1)))
        << "no area";
    EnterModule();
    EXPECT_TRUE(Dispatch(Record(kMapPin, 1).Id(kWaypoint).U32(0)));
    EXPECT_FALSE(area.FindMapPin(kWaypoint, false)->IsEnabled());
    // An id that no pin here carries is accepted, and the pin of this area keeps its state.
    EXPECT_TRUE(Dispatch(Record(kMapPin, 1).Id(0x80000099).U32(1))) << "a waypoint of another area";
    EXPECT_FALSE(area.FindMapPin(kWaypoint, false)->IsEnabled());

    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_TRUE(Dispatch(Record(kMapPin, 4).Float(1.0f).Float(2.0f).Float(0.5f).Text("nets").U32(7)));
    }
    // The ferry pin and the two equal ones make three: the same note, place and key do not merge.
    // The assertion also guards the access to index 2.
    ASSERT_EQ(area.GetMapPinCount(), 3) << "each message adds a pin";
    const CQVCMapPin& pin = *area.GetMapPin(2);
    EXPECT_EQ(pin.GetKey(), 7u);
    EXPECT_TRUE(pin.IsPlayerMade());
    EXPECT_TRUE(pin.IsEnabled());
    EXPECT_EQ(pin.GetNote(), CExoText("nets"));
    EXPECT_FLOAT_EQ(pin.GetPosition().z, 0.5f);
    EXPECT_FALSE(Dispatch(Record(kMapPin, 4).Float(1.0f).Float(2.0f).Float(0.5f).Text("nets").U32(7).U8(0)));
    // This record has the right length and is refused for its coordinate alone, which is not a
    // number.
    EXPECT_FALSE(Dispatch(Record(kMapPin, 4).Float(NAN).Float(2.0f).Float(0.5f).Text("fog").U32(8)));
    EXPECT_FALSE(Dispatch(Record(kMapPin, 2).Float(1.0f)));
    // None of the three refused records may leave a half-made pin behind.
    EXPECT_EQ(area.GetMapPinCount(), 3);
}

} // namespace
