// The sound system on OpenAL Soft's loopback device: where a sound is heard
// from, what the modes, the clock and the volume do to the mix, and what is
// opened with sound disabled or no device at all.
#include "audio/CExoSoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestSupport.h"
#include "audio/CExoSoundSource.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoText.h"
#include "support/WarningsLog.h"

namespace {

using Zel::Test::ChannelLevels;
using Zel::Test::kSilence;

// Plays short generated tones through a sound system and judges what it hears by the root mean
// square of each channel in a rendered stretch. Two times run apart here: Render moves the mix
// forward, while m_clock moves only when a test adds to it, and Update then lets delays and fades
// catch up. Tests that compare loudness therefore measure a reference stretch first and check
// later stretches against it. SoundDeviceTest publishes no sound system of its own, so its tests
// decide which device, if any, is opened.
class CExoSoundSystemTest : public Zel::Test::SoundFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it creates m_sound and the folder that the next two calls use.
        SoundFixture::SetUp();
        // At 22050 frames a second, "tone" lasts 1000 ms and "blip" 500 ms. "broken" stops at 30
        // bytes, inside the WAVE headers and before any sample.
        AddWaves({{"tone", Tone()}, {"blip", Tone(11025)}, {"broken", Tone().substr(0, 30)}});
        // Standing at the origin, looking along +y with +z up: +x is right.
        m_sound->SetListener(Vector{0.0f, 0.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, Vector{0.0f, 0.0f, 1.0f});
    }
};

TEST_F(CExoSoundSystemTest, OneShotSoundsAreHeardFromWhereTheyArePlaced)
{
    struct Case {
        const char* what;
        bool positional;
        Vector position;
        double rightOverLeftAtLeast;
        // The upper bound is infinite on the right because a nearly silent left channel can make
        // the ratio as large as it likes.
        double rightOverLeftAtMost;
    };
    const Case cases[] = {
        {"right of the listener", true, {3.0f, 0.0f, 0.0f}, 2.0, INFINITY},
        {"left of the listener", true, {-3.0f, 0.0f, 0.0f}, 0.0, 0.5},
        {"without position", false, {}, 0.9, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.positional) {
            // The call returns the sound's length in milliseconds: 11025 / 22050 of a second is
            // 500.
            EXPECT_EQ(m_sound->PlaySoundOneShot3D(CExoText("blip"), 15, 0, 0, c.position, 0.0f), 500);
        } else {
            m_sound->PlaySoundOneShot(CExoText("blip"), 21);
        }
        const ChannelLevels levels = m_loopback.Render(100);
        // Without this check silence would pass the left case, since 0 / 1e-9 is 0 and lies within
        // 0 to 0.5.
        EXPECT_GT(levels.left + levels.right, 0.1);
        const double ratio = levels.right / std::max(levels.left, 1e-9);
        EXPECT_GE(ratio, c.rightOverLeftAtLeast);
        EXPECT_LE(ratio, c.rightOverLeftAtMost);
        // The rest of the half second, then the finished sound is freed.
        m_loopback.Render(450);
        m_sound->Update();
        EXPECT_LT(m_loopback.Render(50).left, kSilence);
    }
}

TEST_F(CExoSoundSystemTest, PauseAllSilencesEverySoundUntilResumed)
{
    CExoSoundSource loop("tone");
    loop.SetLooping(true);
    // Looping does not change the answer, which is the length of one pass.
    EXPECT_EQ(loop.Play(), 1000u);
    const double playing = m_loopback.Render(50).left;
    EXPECT_GT(playing, 0.1);

    m_sound->SetSoundMode(kSoundModePauseAll);
    EXPECT_TRUE(m_sound->IsPaused());
    EXPECT_LT(m_loopback.Render(50).left, kSilence);
    // A sound started while everything is paused waits for the resume.
    m_sound->PlaySoundOneShot(CExoText("blip"), 21);
    // Update must not start the waiting sound while the pause holds.
    m_sound->Update();
    EXPECT_LT(m_loopback.Render(50).left, kSilence);
    EXPECT_TRUE(loop.IsPlaying()) << "paused, not stopped";

    m_sound->SetSoundMode(kSoundModeResumeAll);
    EXPECT_FALSE(m_sound->IsPaused());
    // The loop alone would give about 1.0 times its earlier level, so passing 1.5 takes the
    // one-shot as well.
    EXPECT_GT(m_loopback.Render(50).left, playing * 1.5) << "the loop and the one-shot sound together";
}

TEST_F(CExoSoundSystemTest, DelaysAndFadesFollowTheClock)
{
    m_sound->PlaySoundOneShot(CExoText("tone"), 21, 200);
    m_sound->Update();
    // Rendering 50 ms leaves m_clock where it was, so the whole delay of 200 is still to come.
    EXPECT_LT(m_loopback.Render(50).left, kSilence) << "not due yet";
    m_clock.milliseconds += 200;
    m_sound->Update();
    // This one-shot lasts a second and only 200 ms of it are rendered in this test, so it stays in
    // every later measurement.
    const double full = m_loopback.Render(50).left;
    EXPECT_GT(full, 0.1);

    CExoSoundSource loop("tone");
    loop.SetLooping(true);
    loop.Play();
    const double both = m_loopback.Render(50).left;
    loop.FadeOut(1000);
    m_clock.milliseconds += 500;
    m_sound->Update();
    // This stretch is thrown away, so that the next one is measured after the mixer has settled on
    // the new gain.
    m_loopback.Render(50);
    // What the loop adds is both - full, and half of it should remain: with full at 0.3 and both
    // at 0.6, 0.45 is expected, give or take 0.045.
    EXPECT_NEAR(m_loopback.Render(50).left, full + (both - full) * 0.5, full * 0.15) << "halfway down";
    m_clock.milliseconds += 500;
    m_sound->Update();
    // A looping sound has no end of its own, so it is the completed fade that stopped it.
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(CExoSoundSystemTest, VolumesClampAndScaleTheSound)
{
    CExoSoundSource source("tone");
    struct Case {
        std::int32_t volume;
        std::int32_t kept;
    };
    for (const Case& c : {Case{500, 127}, Case{-5, 0}, Case{64, 64}}) {
        source.SetVolume(c.volume);
        EXPECT_EQ(source.GetVolume(), c.kept);
    }
    source.SetVolume(127);
    // The tone is not looped, but the test renders just 190 ms of its second, so the silence at
    // volume 0 is not the sound running out.
    source.Play();
    const double full = m_loopback.Render(50).left;
    source.SetVolume(64);
    m_loopback.Render(20);
    // Volume scales amplitude linearly: 64 / 127 is about 0.504.
    EXPECT_NEAR(m_loopback.Render(50).left / full, 64.0 / 127.0, 0.05);
    source.SetVolume(0);
    m_loopback.Render(20);
    EXPECT_LT(m_loopback.Render(50).left, kSilence);
}

TEST_F(CExoSoundSystemTest, TheOptionsVolumeOfTheGroupsCategoryScalesAPlayingSound)
{
    CExoSoundSource loop("tone");
    loop.SetLooping(true);
    loop.Play();
    m_loopback.Render(20);
    const double full = m_loopback.Render(50).left;
    struct Case {
        const char* what;
        std::int32_t group;
        float effects;
        float voice;
        double share;
    };
    const Case cases[] = {
        {"an effect at half the effects volume", 22, 0.5f, 1.0f, 0.5},
        {"an effect with voices off", 22, 1.0f, 0.0f, 1.0},
        {"a voice at a quarter of the voice volume", kPriorityGroupVoiceOver, 1.0f, 0.25f, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the group and both volumes, so nothing carries over from the one before.
        // The loop is never restarted, so the changes have to reach a sound already playing.
        loop.SetPriorityGroup(c.group);
        m_sound->SetEffectsVolume(c.effects);
        m_sound->SetVoiceVolume(c.voice);
        m_loopback.Render(20);
        EXPECT_NEAR(m_loopback.Render(50).left / full, c.share, 0.05);
    }
}

TEST_F(CExoSoundSystemTest, ABadOrMissingFilePlaysNothing)
{
    for (const char* name : {"broken", "missing", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_sound->PlaySoundOneShot3D(CExoText(name), 22, 0, 0, Vector{1.0f, 0.0f, 0.0f}, 0.0f), 0);
        EXPECT_LT(m_loopback.Render(50).left, kSilence);
    }
    // Only the file that exists but can't be read is looked for in the log.
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("refused broken.wav"), std::string::npos);
}

TEST_F(CExoSoundSystemTest, TheModeStackHoldsTenAndPauseAndResumeStayOffIt)
{
    for (std::int32_t mode = 1; mode <= 11; ++mode) {
        // The calls pass 1, 2, 3, 4, 2, 2, 7, 8, 9, 10 and 11. A repeated mode takes a place of
        // its own, so the tenth fills the stack.
        m_sound->SetSoundMode(mode == 5 || mode == 6 ? 2 : mode);
    }
    EXPECT_EQ(m_sound->GetMode(), 10) << "the eleventh found the stack full";
    m_sound->SetSoundMode(kSoundModePauseAll);
    EXPECT_EQ(m_sound->GetMode(), 10);
    // Mode 0 pops instead of pushing, which uncovers the 9 beneath.
    m_sound->SetSoundMode(0);
    EXPECT_EQ(m_sound->GetMode(), 9);
    // Nine modes are left, so the last three pops find the stack empty and must do no harm.
    for (int pop = 0; pop < 12; ++pop) {
        m_sound->SetSoundMode(0);
    }
    EXPECT_EQ(m_sound->GetMode(), 0);
    EXPECT_TRUE(m_sound->IsPaused()) << "popping leaves the pause alone";
}

// The room's environment: its preset's reverb rings on after a sound has
// ended at the room's mix, and not at all with a dry one; numbers out of
// range are held to the generic room and to a mix of 0 to 1.
TEST_F(CExoSoundSystemTest, TheRoomsReverbRingsOnAfterASoundAtItsMix)
{
    struct Case {
        const char* what;
        std::int32_t preset;
        float mix;
        std::int32_t keptPreset;
        float keptMix;
        bool rings;
    };
    const Case cases[] = {
        {"a hangar, wet", 10, 1.0f, 10, 1.0f, true},
        {"a hangar, dry", 10, 0.0f, 10, 0.0f, false},
        {"a mix above 1 is full", 10, 3.0f, 10, 1.0f, true},
        {"a mix that is no number is dry", 10, NAN, 10, 0.0f, false},
        {"a preset past the list is the generic room", 99, 0.5f, 0, 0.5f, true},
        {"a negative one too", -4, 0.5f, 0, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sound->SetEnvironment(c.preset, c.mix);
        EXPECT_EQ(m_sound->GetEnvironmentPreset(), c.keptPreset);
        EXPECT_FLOAT_EQ(m_sound->GetEnvironmentMix(), c.keptMix);
        // The kept values are compared before this because they don't depend on the extension. The
        // skip leaves the whole test, not just this case.
        if (!m_sound->HasEnvironmentEffects())
            GTEST_SKIP() << "OpenAL has no effects extension here";
        m_sound->PlaySoundOneShot(CExoText("blip"), 21);
        m_sound->Update();
        // 520 ms outlast the 500 ms blip, so the stretch measured next holds nothing but reverb.
        m_loopback.Render(520);
        const double tail = m_loopback.Render(100).left;
        if (c.rings)
            EXPECT_GT(tail, kSilence * 5) << tail;
        else
            EXPECT_LT(tail, kSilence) << tail;
        // The tail dies away before the next case.
        m_sound->SetEnvironment(0, 0.0f);
        m_loopback.Render(3000);
        m_sound->Update();
    }
}

class SoundDeviceTest : public testing::Test {
protected:
    void SetUp() override { SetExoSystem(&m_system); }
    void TearDown() override
    {
        // The flag outlives a test, so it is cleared here even when an ASSERT has ended the test
        // early.
        SetSoundDisabled(false);
        SetExoSystem(nullptr);
    }

    CExoSystem m_system;
};

TEST_F(SoundDeviceTest, DisabledSoundOpensNoDeviceAndNoDeviceRunsSilentLoggedOnce)
{
    // A context left current by an earlier test would make the null check below meaningless.
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    SetSoundDisabled(true);
    {
        CExoSoundSystem disabled;
        EXPECT_FALSE(disabled.HasDevice());
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
    }
    SetSoundDisabled(false);
    // The log may already hold earlier warnings, so only the text added after this size is
    // searched.
    const std::size_t before = Zel::Test::ReadWarningsLog().size();
    // The clock is declared before the system that reads it, and so is destroyed after it.
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem silent(nullptr, clock);
    EXPECT_FALSE(silent.HasDevice());
    silent.PlaySoundOneShot(CExoText("tone"), 21);
    silent.SetListener(Vector{}, Vector{0.0f, 1.0f, 0.0f}, Vector{0.0f, 0.0f, 1.0f});
    silent.Update();
    const std::string log = Zel::Test::ReadWarningsLog().substr(before);
    const std::string warning = "No sound device could be opened";
    // This has to be an ASSERT: npos + 1 wraps to 0, so with no warning at all the check for a
    // second one would still pass.
    ASSERT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_EQ(log.find(warning, log.find(warning) + 1), std::string::npos) << log;
}

// Without a device the environment is kept and nothing plays it.
TEST_F(SoundDeviceTest, WithoutADeviceTheEnvironmentIsOnlyKept)
{
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem silent(nullptr, clock);
    silent.SetEnvironment(8, 0.25f);
    EXPECT_EQ(silent.GetEnvironmentPreset(), 8);
    EXPECT_FLOAT_EQ(silent.GetEnvironmentMix(), 0.25f);
    EXPECT_FALSE(silent.HasEnvironmentEffects());
}

TEST_F(SoundDeviceTest, TheAudioSessionSuspendPausesTheDevice)
{
    CExoSoundSystem sound;
    ASSERT_TRUE(sound.HasDevice());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    // AudioSessionSuspend takes no system as an argument and reaches this one through the
    // published pointer.
    SetSoundSystem(&sound);
    AudioSessionSuspend(true);
    EXPECT_TRUE(IsAudioSessionSuspended());
    EXPECT_TRUE(sound.IsDevicePaused());
    AudioSessionSuspend(false);
    EXPECT_FALSE(sound.IsDevicePaused());
    // Withdrawn before the local system is destroyed, or the published pointer would dangle.
    SetSoundSystem(nullptr);
}

} // namespace
