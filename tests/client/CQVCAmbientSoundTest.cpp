// The client area's ambient sound on OpenAL Soft's loopback device: the day
// or night loop of a server area's settings heard at its volume once the
// area's sounds start, the stops of saves, load screens and movies, the
// sound modes, and the server's changes to the settings; and the server's
// one-shot sounds through the client's link.
#include "client/CQVCAmbientSound.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/SoundTestSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "client/ClientMovieHost.h"
#include "datatools/RuleTableSet.h"
#include "server/app/CServerClientLink.h"
#include "support/ScopedRules.h"

namespace {

using Zel::Test::kSilence;

// Measures ambient loops by rendering short stretches and comparing their level with the day wave
// played alone at full volume. The fixture maps sound rows to two waves of different loudness, so
// a ratio tells both which loop plays and at which volume out of 127. Settings are copied into an
// ambient sound first and are heard only after Start; later changes act on the loop already
// playing. Fades need both the manual clock and an Update of the sound system to move. The last
// two tests reach the sounds through the client, once by way of its loaded area and once through
// the server's link.
constexpr std::int32_t kDayRow = 3;
constexpr std::int32_t kNightRow = 4;
constexpr std::int32_t kUnnamedRow = 5;

class ClientAmbientSoundTest : public Zel::Test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& sounds = set.tables["ambientsound"].table;
        DataTools::SetCells(sounds, kDayRow, {{"Description", "harbour"}, {"Resource", "amb_day"}});
        DataTools::SetCells(sounds, kNightRow, {{"Description", "frogs"}, {"Resource", "amb_night"}});
        // The cell contains the name of an existing wave behind a path. It must play nothing, so
        // silence shows that the cell was refused and not cut down to amb_day.
        DataTools::SetCells(sounds, kUnnamedRow, {{"Description", "nothing"}, {"Resource", "../amb_day"}});
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:tables"));
        // The night loop is quieter, so that the two can be told apart.
        AddWaves({{"amb_day", Tone()},
                  {"amb_night", DataTools::BuildWave({.frames = 22050, .amplitude = 0.2})},
                  {"thud", Tone(11025)}});
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        m_settings.ambientSndDay = kDayRow;
        m_settings.ambientSndNight = kNightRow;
        m_settings.ambientSndDayVol = 100;
        m_settings.ambientSndNitVol = 60;

        // The day wave on its own gives the level that stands for volume 127. Stopping it keeps it
        // out of the measurements that follow.
        CExoSoundSource reference("amb_day");
        reference.Play();
        m_fullDay = m_loopback.Render(50).left;
        reference.Stop();
    }

    void TearDown() override
    {
        m_rules.reset();
        SoundFixture::TearDown();
    }

    // Rendering also moves playback on, so each call measures the next stretch and not the same
    // one again.
    double Level() { return m_loopback.Render(50).left; }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    // The settings an area message brings.
    CQVCAmbientSound::Settings m_settings;
    double m_fullDay = 0.0;
};

TEST_F(ClientAmbientSoundTest, TheDayLoopIsHeardAtItsVolumeOnceTheAreasSoundsStart)
{
    ASSERT_GT(m_fullDay, 0.1);
    CQVCAmbientSound ambient;
    ambient.CopySettings(m_settings);
    EXPECT_LT(Level(), kSilence) << "nothing before the area's sounds start";

    ambient.Start();
    // Volume 100 of 127 should give about 0.79 of the reference.
    EXPECT_NEAR(Level() / m_fullDay, 100.0 / 127.0, 0.05);

    // A movie's full stop: nothing comes back by itself.
    ambient.Stop(true);
    // After Stop(true) a Restart stays silent and only a new Start helps, whereas Stop(false)
    // below leaves the loop ready for Restart.
    EXPECT_LT(Level(), kSilence);
    ambient.Restart();
    EXPECT_LT(Level(), kSilence);
    EXPECT_FALSE(ambient.IsPlaying());

    // A save's partial stop comes back with the restart.
    ambient.Start();
    ambient.Stop(false);
    EXPECT_LT(Level(), kSilence);
    ambient.Restart();
    EXPECT_GT(Level(), 0.5 * m_fullDay);

    m_sound->SetSoundMode(kSoundModePauseAll);
    EXPECT_LT(Level(), kSilence);
    m_sound->SetSoundMode(kSoundModeResumeAll);
    EXPECT_NEAR(Level() / m_fullDay, 100.0 / 127.0, 0.05);

    // By night the night loop, at the night volume: 0.2 of full scale where
    // the day's is 0.5.
    ambient.SetNight(true);
    // 0.2 / 0.5 is 0.4, and 0.4 * 60 / 127 is about 0.19. The night loop at the day volume would
    // give 0.31 and the day loop at the night volume 0.47, both outside the tolerance.
    EXPECT_NEAR(Level() / m_fullDay, 0.4 * 60.0 / 127.0, 0.03);
}

TEST_F(ClientAmbientSoundTest, TheServersChangesReachTheLoopPlaying)
{
    CQVCAmbientSound ambient;
    ambient.CopySettings(m_settings);
    ambient.Start();
    ambient.SetDayAmbientVolume(50);
    EXPECT_NEAR(Level() / m_fullDay, 50.0 / 127.0, 0.05);
    ambient.SetNightAmbientVolume(20);
    EXPECT_NEAR(Level() / m_fullDay, 50.0 / 127.0, 0.05) << "the night volume waits for the night";

    // The day setting takes any row. Here it gets the quieter wave while the day volume of 50
    // stays, so about 0.16 is expected.
    ambient.SetAmbientDay(kNightRow);
    EXPECT_NEAR(Level() / m_fullDay, 0.4 * 50.0 / 127.0, 0.03) << "the new day sound replaces the old";
    ambient.SetAmbientDay(kUnnamedRow);
    EXPECT_LT(Level(), kSilence) << "a cell that is no resource name plays nothing";
    // Being switched on is separate from being heard: the setting stays on though the row has
    // nothing to play, and a valid row brings the loop back without another switch.
    EXPECT_TRUE(ambient.IsAmbientOn());
    ambient.SetAmbientDay(kDayRow);

    // Switched off, the loop fades out over six seconds.
    ambient.PlayAmbient(0);
    // The state changes at once, while the sound itself still fades.
    EXPECT_FALSE(ambient.IsAmbientOn());
    // Half of the fade leaves half of the volume, 0.5 * 50 / 127 or about 0.2. The clock alone
    // changes nothing audible; Update applies the new level, and a short stretch is rendered and
    // dropped before measuring.
    m_clock.milliseconds += CQVCAmbientSound::kAmbientFadeMs / 2;
    m_sound->Update();
    m_loopback.Render(20);
    EXPECT_NEAR(Level() / m_fullDay, 0.5 * 50.0 / 127.0, 0.05);
    m_clock.milliseconds += CQVCAmbientSound::kAmbientFadeMs / 2;
    m_sound->Update();
    EXPECT_LT(Level(), kSilence);
    ambient.PlayAmbient(1);
    EXPECT_GT(Level(), 0.2 * m_fullDay);

    ambient.SetMusicDelay(0);
    ambient.SetMusicDelay(-3);
    // Neither 0 nor -3 replaced the delay that came with the settings.
    EXPECT_EQ(ambient.musicDelay, m_settings.musicDelay) << "only delays above 0 are kept";
    ambient.SetMusicDelay(2500);
    EXPECT_EQ(ambient.musicDelay, 2500);
}

TEST_F(ClientAmbientSoundTest, AMovieListStopsTheCurrentAreasSoundEntirely)
{
    CClientExoApp app;
    CQVCModule module;
    module.SetArea(std::make_unique<CQVCArea>());
    CQVCArea& area = *module.GetArea();
    area.GetAmbientSound().CopySettings(m_settings);
    area.GetAmbientSound().Start();
    ClientMovieHost host(app);

    // The stop needs both a loaded module and the client's options. Each is supplied in turn, so
    // the first two calls must leave the loop playing and the third ends it.
    host.StopAreaAmbientSound();
    EXPECT_TRUE(area.GetAmbientSound().IsPlaying()) << "no module is loaded";
    app.GetCore()->loadedModule = &module;
    host.StopAreaAmbientSound();
    EXPECT_TRUE(area.GetAmbientSound().IsPlaying()) << "the client has not started";
    app.GetCore()->options = std::make_unique<CQVClientOptions>();
    host.StopAreaAmbientSound();
    EXPECT_FALSE(area.GetAmbientSound().IsPlaying());
    EXPECT_LT(Level(), kSilence);
    // The module is declared after the client and destroyed before it, so the client must not keep
    // pointing at it.
    app.GetCore()->loadedModule = nullptr;
}

TEST_F(ClientAmbientSoundTest, TheServersOneShotSoundsPlayThroughTheClient)
{
    CClientExoApp app;
    m_sound->SetListener(Vector{0.0f, 0.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, Vector{0.0f, 0.0f, 1.0f});
    // The client has to exist before the link is fetched, since it is the one that answers the
    // server.
    CServerClientLink& link = *GetServerClientLink();
    // The answer is the sound's length in milliseconds: 11025 frames at 22050 per second last 500.
    // The listener at the origin looks along y with z up, so a sound at x = 2 is to the right.
    EXPECT_EQ(link.PlaySoundOneShot3D(CExoText("thud"), 22, Vector{2.0f, 0.0f, 0.0f}), 500);
    const Zel::Test::ChannelLevels placed = m_loopback.Render(50);
    EXPECT_GT(placed.right, 4.0 * placed.left);
    // Lets the placed sound run out, so that the next level belongs to the second one alone.
    m_loopback.Render(500);
    link.PlaySoundOneShot(CExoText("thud"), 11);
    EXPECT_GT(m_loopback.Render(50).left, 0.1);
    SetSoundSystem(nullptr);
    EXPECT_EQ(link.PlaySoundOneShot3D(CExoText("thud"), 22, Vector{}), 0) << "without a sound system";
}

} // namespace
