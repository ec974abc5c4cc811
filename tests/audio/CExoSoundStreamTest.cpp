// Streamed sounds on OpenAL Soft's loopback device: which folder and file a
// stream plays, that it is fed a little at a time by the sound system's
// update, loops, pauses, fades and stops, the volume its group and the
// options give it, where it is heard from, and the refusal of bad files.
#include "audio/CExoSoundStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SoundTestSupport.h"
#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundSystem.h"
#include "datatools/WaveBuilder.h"
#include "exobase/CExoText.h"
#include "support/WarningsLog.h"

namespace {

using Zel::Test::ChannelLevels;
using Zel::Test::kSilence;

// The alias HD0 stands for this folder during each test; it is deleted before and after, so no
// test plays a file that another left behind.
constexpr const char* kDriveFolder = "{kApplicationSupportFolderType}\\streamtest";
// The update runs this often while a test renders, as a frame would.
constexpr int kFrameMilliseconds = 50;

// Both channels added, so the thresholds below hold for the sum and a sound panned to one side
// still counts.
double Loudness(const ChannelLevels& levels)
{
    return levels.left + levels.right;
}

class CExoSoundStreamTest : public Zel::Test::SoundFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the aliases and the sound system used below are its
        // members.
        SoundFixture::SetUp();
        m_system.GetPathAliases().AddAlias("HD0", kDriveFolder);
        m_drive = Zel::Test::DevicePath(kDriveFolder);
        std::filesystem::remove_all(m_drive);
        // Standing at the origin, looking along +y with +z up: +x is right.
        m_sound->SetListener(Vector{0.0f, 0.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, Vector{0.0f, 0.0f, 1.0f});
    }

    void TearDown() override
    {
        // The streams of a test are locals of its body and are gone by now, so none still plays a
        // file as the folder is deleted.
        std::filesystem::remove_all(m_drive);
        SoundFixture::TearDown();
    }

    // Writes "<folder>/<file>" below the drive.
    void WriteStream(const std::string& folder, const std::string& file, const std::string& bytes) const
    {
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it; the test then
        // fails at its own Play as well.
        ASSERT_TRUE(DataTools::WriteDataFile(m_drive / folder / file, bytes, &error)) << error;
    }

    // A mono wave of that length at 22050 frames a second; 0.4 seconds make 8820 frames.
    static std::string Seconds(double seconds)
    {
        return DataTools::BuildWave(
            {.sampleRate = 22050, .channels = 1, .frames = static_cast<std::uint32_t>(22050 * seconds)});
    }

    // Mixes the given length a frame at a time, the update running before
    // each frame as the program's loop runs it; the levels of the last frame.
    ChannelLevels Run(int milliseconds)
    {
        ChannelLevels last;
        // The clock and the rendered audio advance together, 50 ms a pass, so what is timed by the
        // clock and what is timed by samples stay in step. A length that is no multiple of 50
        // rounds up. Tests that call Render directly move the audio on without the clock or the
        // update.
        for (int done = 0; done < milliseconds; done += kFrameMilliseconds) {
            m_clock.milliseconds += kFrameMilliseconds;
            m_sound->Update();
            last = m_loopback.Render(kFrameMilliseconds);
        }
        return last;
    }

    std::filesystem::path m_drive;
};

TEST_F(CExoSoundStreamTest, AStreamPlaysTheFileOfItsNameFromTheFolderItsFlagsChoose)
{
    WriteStream("streammusic", "theme.wav", Seconds(1));
    WriteStream("streamwaves", "line.wav", Seconds(1));
    WriteStream("streamsounds", "hum.wav", Seconds(1));
    // A conversation's voice of 16 characters starting "n" lies two folders
    // down.
    WriteStream("streamwaves/qopal/venrit", "nqopalvenritxyzw.wav", Seconds(1));
    // The two folder flags and the type go to Play as they stand; the result is 1 for a stream
    // that starts and 0 for one that does not.
    struct Case {
        const char* name;
        std::uint16_t type;
        std::int32_t waveFolder;
        std::int32_t musicFolder;
        std::int32_t result;
    };
    // The wave flag wins when both are set, and neither flag means "streamsounds". A .wav file is
    // found under either type. In the long name "qopal" is characters 2 to 6 and "venrit" 7 to 12,
    // the two folders it lies in. The last rows fail: "theme" is not looked for outside the chosen
    // folder, and a name that climbs to another folder is refused although the file it points at
    // exists.
    const Case cases[] = {
        {"theme", CExoSoundStream::kTypeMp3, 0, 1, 1},
        {"theme", CExoSoundStream::kTypeWav, 0, 1, 1},
        {"line", CExoSoundStream::kTypeMp3, 1, 0, 1},
        {"line", CExoSoundStream::kTypeMp3, 1, 1, 1},
        {"hum", CExoSoundStream::kTypeWav, 0, 0, 1},
        {"nqopalvenritxyzw", CExoSoundStream::kTypeMp3, 1, 0, 1},
        {"theme", CExoSoundStream::kTypeMp3, 1, 0, 0},
        {"missing", CExoSoundStream::kTypeMp3, 0, 1, 0},
        {"", CExoSoundStream::kTypeMp3, 0, 1, 0},
        {"..\\streammusic\\theme", CExoSoundStream::kTypeWav, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(c.waveFolder != 0 ? " waves" : "") + (c.musicFolder != 0 ? " music" : ""));
        // A new stream for each row, so the sound of one row ends with its scope and cannot be
        // measured in the next.
        CExoSoundStream stream;
        EXPECT_EQ(stream.Play(CExoText(c.name), c.type, c.waveFolder, c.musicFolder, 0), c.result);
        EXPECT_EQ(stream.IsPlaying(), c.result == 1);
        // The name is kept even when the stream did not start.
        EXPECT_STREQ(stream.GetResName().GetChars(), c.name);
        const double level = Loudness(Run(kFrameMilliseconds));
        if (c.result == 1) {
            EXPECT_GT(level, 0.2);
        } else {
            EXPECT_LT(level, kSilence);
        }
    }
}

TEST_F(CExoSoundStreamTest, TheUpdateFeedsTheStreamALittleAtATimeUntilItsEnd)
{
    WriteStream("streammusic", "long.wav", Seconds(3));
    CExoSoundStream stream;
    ASSERT_EQ(stream.Play(CExoText("long"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // Without the update the queue holds a second of the three.
    EXPECT_GT(Loudness(m_loopback.Render(900)), 0.2);
    // 900 ms and 200 ms pass the one second queued. Render is called directly because Run would
    // call the update and refill the queue.
    m_loopback.Render(200);
    EXPECT_LT(Loudness(m_loopback.Render(kFrameMilliseconds)), kSilence) << "ran dry";
    // The update refills it and the sound goes on to the end.
    EXPECT_GT(Loudness(Run(1800)), 0.2);
    // One second was heard before the queue ran dry and 1800 ms since, so 200 ms of the three
    // seconds are left.
    EXPECT_TRUE(stream.IsPlaying());
    // 300 ms outlast the 200 ms left; the stream must then report its own end without a call to
    // Stop.
    Run(300);
    EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence);
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(CExoSoundStreamTest, ALoopingStreamStartsAgainAtItsEndAndAnotherEnds)
{
    WriteStream("streammusic", "short.wav", Seconds(0.4));
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        CExoSoundStream stream;
        stream.SetLooping(looping);
        ASSERT_EQ(stream.Play(CExoText("short"), CExoSoundStream::kTypeWav, 0, 1), 1);
        // 1500 ms is almost four lengths of the 400 ms file, so the looping stream is in its
        // fourth pass while the other ended long before.
        const double level = Loudness(Run(1500));
        if (looping) {
            EXPECT_GT(level, 0.2);
        } else {
            EXPECT_LT(level, kSilence);
        }
        EXPECT_EQ(stream.IsPlaying(), looping);
    }
    // A file shorter than a chunk fills whole chunks: a second stands queued.
    WriteStream("streammusic", "blip.wav", Seconds(0.1));
    CExoSoundStream blip;
    blip.SetLooping(true);
    ASSERT_EQ(blip.Play(CExoText("blip"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // No update runs here: 850 ms and the 50 ms measured next stay inside the queued second, which
    // takes nine passes of the 100 ms file.
    m_loopback.Render(850);
    EXPECT_GT(Loudness(m_loopback.Render(kFrameMilliseconds)), 0.2);
    // A file of a few samples loops thousands of times a chunk, all kept
    // from its one decoding: the stream goes on, the update stays quick.
    WriteStream("streammusic", "tick.wav", DataTools::BuildWave({.sampleRate = 192000, .channels = 2, .frames = 3}));
    CExoSoundStream tick;
    tick.SetLooping(true);
    ASSERT_EQ(tick.Play(CExoText("tick"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // Three frames at 192000 a second last about 16 microseconds, so this one second holds 64000
    // passes of the file.
    Run(1000);
    EXPECT_TRUE(tick.IsPlaying());
}

TEST_F(CExoSoundStreamTest, PauseKeepsThePlaceAndResumeGoesOnFromIt)
{
    WriteStream("streammusic", "second.wav", Seconds(1));
    CExoSoundStream stream;
    ASSERT_EQ(stream.Play(CExoText("second"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // Leaves 400 ms of the second to be heard after the pause.
    Run(600);
    stream.Pause();
    EXPECT_FALSE(stream.IsPlaying());
    // The pause is longer than the whole file; a place that moved on with the clock would be past
    // the end by the resume.
    EXPECT_LT(Loudness(Run(2000)), kSilence);
    stream.Resume();
    EXPECT_TRUE(stream.IsPlaying());
    // The 400 ms left, then the end.
    EXPECT_GT(Loudness(Run(300)), 0.2);
    // 300 ms and 150 ms make 450, past the 400 ms that were left.
    Run(150);
    EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence);
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(CExoSoundStreamTest, FadeOutLowersTheVolumeLinearlyAndStopsAtItsEnd)
{
    WriteStream("streammusic", "loop.wav", Seconds(1));
    CExoSoundStream stream;
    stream.SetLooping(true);
    ASSERT_EQ(stream.Play(CExoText("loop"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // The level before the fade, against which the halfway level is measured.
    const double full = Loudness(Run(100));
    stream.FadeOut(1000);
    Run(500);
    // Render leaves the clock at 500 of the fade's 1000 ms, so the gain holds still at half while
    // this frame is measured.
    EXPECT_NEAR(Loudness(m_loopback.Render(kFrameMilliseconds)), full * 0.5, full * 0.1) << "halfway down";
    EXPECT_TRUE(stream.IsPlaying());
    // The clock stands at 950 ms, one frame short of the fade's end, and the stream must still
    // count as playing; the next frame reaches 1000 ms and stops it.
    Run(450);
    EXPECT_TRUE(stream.IsPlaying());
    Run(kFrameMilliseconds);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence);
}

TEST_F(CExoSoundStreamTest, StopSilencesTheStreamAndRestartPlaysItFromItsStart)
{
    WriteStream("streammusic", "second.wav", Seconds(1));
    {
        // The inner scope ends the stream's life while the test can still listen.
        CExoSoundStream stream;
        ASSERT_EQ(stream.Play(CExoText("second"), CExoSoundStream::kTypeWav, 0, 1), 1);
        // 300 ms are left at the stop; a restart that went on from there would be silent well
        // before the 900 ms checked below.
        Run(700);
        stream.Stop();
        EXPECT_FALSE(stream.IsPlaying());
        EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence);
        EXPECT_EQ(stream.Restart(), 1);
        EXPECT_TRUE(stream.IsPlaying());
        // From its start: the whole second, not the 300 ms left.
        EXPECT_GT(Loudness(Run(900)), 0.2);
    }
    // 900 of the restarted stream's 1000 ms were played, so the silence comes from its destruction
    // and not from the end of the file.
    EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence) << "gone with the stream";
}

TEST_F(CExoSoundStreamTest, TheVolumeIsTheStreamsTimesTheOptionsVolumeOfItsGroupsCategory)
{
    WriteStream("streammusic", "loop.wav", Seconds(1));
    CExoSoundStream reference;
    reference.SetLooping(true);
    ASSERT_EQ(reference.Play(CExoText("loop"), CExoSoundStream::kTypeWav, 0, 1), 1);
    // The level of a stream with its default group and volume, which the shares below multiply.
    // Title music at volume 127 has to match it.
    const double full = Loudness(Run(100));
    // Without this the looping reference would add its own level to every measurement below.
    reference.Stop();

    struct Case {
        const char* what;
        std::int32_t group;
        std::int32_t volume;
        float music;
        float voice;
        float effects;
        double share;
    };
    // In the first five rows the category under test has a volume unlike the other two, so a group
    // put in the wrong category gives a wrong level. Stream volumes run to 127: 64 gives 64 / 127,
    // about 0.504, and 500 counts as 127.
    const Case cases[] = {
        {"title music at full", kPriorityGroupTitleMusic, 127, 1.0f, 0.0f, 0.0f, 1.0},
        {"conversation music at half the music volume", kPriorityGroupConversationMusic, 127, 0.5f, 1.0f, 1.0f,
         0.5},
        {"voice over at a quarter of the voice volume", kPriorityGroupVoiceOver, 127, 1.0f, 0.25f, 1.0f, 0.25},
        {"a bark voice with voices off", kPriorityGroupBarkVoice, 127, 1.0f, 0.0f, 1.0f, 0.0},
        {"an effect group at half the effects volume", 15, 127, 1.0f, 1.0f, 0.5f, 0.5},
        {"a stream at half its volume", kPriorityGroupTitleMusic, 64, 1.0f, 1.0f, 1.0f, 64.0 / 127.0},
        {"a volume above the top", kPriorityGroupTitleMusic, 500, 1.0f, 1.0f, 1.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sound->SetMusicVolume(c.music, 0);
        m_sound->SetVoiceVolume(c.voice);
        m_sound->SetEffectsVolume(c.effects);
        CExoSoundStream stream;
        stream.SetLooping(true);
        stream.SetPriorityGroup(c.group);
        stream.SetVolume(c.volume);
        ASSERT_EQ(stream.Play(CExoText("loop"), CExoSoundStream::kTypeWav, 0, 1), 1);
        // The tolerance is a share of the full level, not of the expected one, so the row that
        // expects 0 still has room for a trace of sound.
        EXPECT_NEAR(Loudness(Run(100)), full * c.share, full * 0.05);
    }

    // An option changed while the stream plays applies at once.
    CExoSoundStream music;
    music.SetLooping(true);
    music.SetPriorityGroup(kPriorityGroupConversationMusic);
    // The options outlive the rows above, so the music volume is set again before the change is
    // tested.
    m_sound->SetMusicVolume(1.0f, 0);
    ASSERT_EQ(music.Play(CExoText("loop"), CExoSoundStream::kTypeWav, 0, 1), 1);
    Run(100);
    m_sound->SetMusicVolume(0.5f, 0);
    // The mixer eases into a new gain over its first frame.
    EXPECT_NEAR(Loudness(Run(100)), full * 0.5, full * 0.05);
    // Conversation music follows the music volume alone; muting the voices must leave it at half.
    m_sound->SetVoiceVolume(0.0f);
    EXPECT_NEAR(Loudness(Run(100)), full * 0.5, full * 0.05) << "not a voice";
}

TEST_F(CExoSoundStreamTest, APositionalStreamIsHeardFromWhereItStandsUnlessItsListenerOptionIsOff)
{
    WriteStream("streamwaves", "voice.wav", Seconds(1));
    WriteStream("streamwaves", "stereo.wav", DataTools::BuildWave({.sampleRate = 22050, .channels = 2}));
    struct Case {
        const char* what;
        const char* name;
        bool positional;
        bool listenerOption;
        double rightOverLeftAtLeast;
        double rightOverLeftAtMost;
    };
    // The ratio is right over left: at least 2 for a sound placed to the right, about 1 for one
    // heard alike on both sides. OpenAL by default pans only mono buffers, so the stereo row
    // covers a file that would stay centred if handed over as it is.
    const Case cases[] = {
        {"placed right of the listener", "voice", true, true, 2.0, INFINITY},
        {"a stereo file placed right", "stereo", true, true, 2.0, INFINITY},
        {"placed right, listener option off", "voice", true, false, 0.9, 1.1},
        {"without position", "voice", false, true, 0.9, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExoSoundStream stream;
        stream.SetLooping(true);
        stream.SetPriorityGroup(kPriorityGroupBarkVoice);
        stream.SetPositional(c.positional);
        stream.SetListenerOption(c.listenerOption);
        // Three units along +x, the listener's right as SetUp turned it; the position is given in
        // every row, also where it must have no effect.
        stream.SetPosition(Vector{3.0f, 0.0f, 0.0f});
        ASSERT_EQ(stream.Play(CExoText(c.name), CExoSoundStream::kTypeMp3, 1, 0), 1);
        const ChannelLevels levels = Run(100);
        EXPECT_GT(Loudness(levels), 0.05);
        // The floor keeps a silent left channel from dividing by zero; the ratio is then very
        // large, which the rows without an upper bound accept.
        const double ratio = levels.right / std::max(levels.left, 1e-9);
        EXPECT_GE(ratio, c.rightOverLeftAtLeast);
        EXPECT_LE(ratio, c.rightOverLeftAtMost);
    }
}

TEST_F(CExoSoundStreamTest, PauseAllHoldsTheStreamUntilTheResume)
{
    WriteStream("streammusic", "second.wav", Seconds(1));
    CExoSoundStream stream;
    ASSERT_EQ(stream.Play(CExoText("second"), CExoSoundStream::kTypeWav, 0, 1), 1);
    Run(500);
    // Unlike Pause on the stream itself, this mode leaves IsPlaying true while nothing is heard.
    m_sound->SetSoundMode(kSoundModePauseAll);
    EXPECT_LT(Loudness(Run(2000)), kSilence);
    EXPECT_TRUE(stream.IsPlaying()) << "held, not stopped";
    m_sound->SetSoundMode(kSoundModeResumeAll);
    EXPECT_GT(Loudness(Run(400)), 0.2) << "the half second left";
    // 400 ms and 150 ms make 550, past the 500 ms left when the mode was set.
    Run(150);
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(CExoSoundStreamTest, TheFadeAllModeFadesEverySoundAndStreamOutOverHalfASecond)
{
    AddWaves({{"tone", Tone()}});
    WriteStream("streammusic", "loop.wav", Seconds(1));
    CExoSoundStream stream;
    stream.SetLooping(true);
    ASSERT_EQ(stream.Play(CExoText("loop"), CExoSoundStream::kTypeWav, 0, 1), 1);
    CExoSoundSource sound("tone");
    sound.SetLooping(true);
    sound.Play();
    // Measured with the stream and the source sounding together, so the halfway check covers the
    // sum of both.
    const double full = Loudness(Run(100));
    m_sound->SetSoundMode(kSoundModeFadeAll);
    EXPECT_EQ(m_sound->GetMode(), kSoundModeFadeAll);
    // Half of the 500 ms fade; the Render that follows keeps the clock there. The second 250 ms
    // reach its end, where both must have stopped.
    Run(250);
    EXPECT_NEAR(Loudness(m_loopback.Render(kFrameMilliseconds)), full * 0.5, full * 0.1) << "halfway down";
    Run(250);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_LT(Loudness(Run(kFrameMilliseconds)), kSilence);
}

TEST_F(CExoSoundStreamTest, AnMp3PlaysAndTheContentNotTheExtensionTellsTheKind)
{
    const std::string mp3 = DataTools::BuildMp3({.sampleRate = 22050, .channels = 1, .frames = 22050});
    if (mp3.empty()) {
        // An empty result stands for a missing encoder, and the skip leaves the test before a file
        // is written.
        GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
    }
    WriteStream("streammusic", "song.mp3", mp3);
    WriteStream("streammusic", "mislabelled.wav", mp3);
    WriteStream("streammusic", "wavemislabelled.mp3", Seconds(1));
    // All three are asked for as MP3, yet one is MP3 data in a .wav file and one is wave data in a
    // .mp3 file; each must play by what its bytes are.
    for (const char* name : {"song", "mislabelled", "wavemislabelled"}) {
        SCOPED_TRACE(name);
        CExoSoundStream stream;
        ASSERT_EQ(stream.Play(CExoText(name), CExoSoundStream::kTypeMp3, 0, 1), 1);
        EXPECT_GT(Loudness(Run(500)), 0.2);
        // The encoder's padding aside, the second plays out.
        Run(800);
        EXPECT_FALSE(stream.IsPlaying());
    }
}

// A compressed sound's frames each say their own channels and rate, and may
// change them within a file: mono frames followed by stereo ones, at
// another rate, once fed a converter planes it was not made for.
TEST_F(CExoSoundStreamTest, FramesThatChangeTheirChannelsAndRateWithinAFilePlayOn)
{
    struct Case {
        const char* name;
        DataTools::WaveTone first;
        DataTools::WaveTone then;
    };
    // Each first part lasts half a second, 11025 frames at 22050, and each second part a whole
    // one, also at 44100 frames a second. The rows cover more channels, fewer channels, and both
    // values changing at once.
    const Case cases[] = {
        {"monothenstereo", {.sampleRate = 22050, .channels = 1, .frames = 11025},
         {.sampleRate = 22050, .channels = 2, .frames = 22050}},
        {"stereothenmono", {.sampleRate = 22050, .channels = 2, .frames = 11025},
         {.sampleRate = 22050, .channels = 1, .frames = 22050}},
        {"ratechange", {.sampleRate = 22050, .channels = 1, .frames = 11025},
         {.sampleRate = 44100, .channels = 2, .frames = 44100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = DataTools::BuildMp3(c.first);
        const std::string then = DataTools::BuildMp3(c.then);
        if (first.empty() || then.empty()) {
            GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
        }
        // MP3 frames carry their own headers, so two files put end to end make one stream that
        // changes midway.
        WriteStream("streammusic", c.name + std::string(".mp3"), first + then);
        CExoSoundStream stream;
        ASSERT_EQ(stream.Play(CExoText(c.name), CExoSoundStream::kTypeMp3, 0, 1), 1);
        // Ends at 400 ms, before the change at 500; the next run ends at 900 ms, inside the second
        // part, and Run returns the level of its last frame only.
        EXPECT_GT(Loudness(Run(400)), 0.2);
        // Past the change, the second part is heard too.
        EXPECT_GT(Loudness(Run(500)), 0.2);
    }
}

TEST_F(CExoSoundStreamTest, ABadFileIsRefusedAndLoggedByName)
{
    std::string noChannels = Seconds(1);
    // The channel count is stored low byte first, so clearing this byte turns 1 into 0.
    noChannels[DataTools::WaveLayout::kChannels] = 0;
    std::string hugeRate = Seconds(1);
    // Read low byte first, these bytes are 2147483647, the largest signed 32-bit value.
    hugeRate.replace(DataTools::WaveLayout::kSampleRate, 4, std::string("\xff\xff\xff\x7f", 4));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The rows go from data with no header at all, through a header cut at 30 bytes and a whole
    // header without samples, to whole files with one bad field.
    const Case cases[] = {
        {"garbage", std::string(4096, '\x5a')},
        {"empty", std::string()},
        {"cutheader", Seconds(1).substr(0, 30)},
        {"nosamples", Seconds(1).substr(0, DataTools::WaveLayout::kSamples)},
        {"nochannels", noChannels},
        {"hugerate", hugeRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStream("streammusic", c.name + std::string(".wav"), c.bytes);
        // The log keeps growing over the rows, so only what is added after this size belongs to
        // this one.
        const std::size_t before = Zel::Test::ReadWarningsLog().size();
        CExoSoundStream stream;
        // Looping is the harder case for a file without samples: starting it again at its end
        // would never fill a chunk, so Play has to refuse it beforehand.
        stream.SetLooping(true);
        EXPECT_EQ(stream.Play(CExoText(c.name), CExoSoundStream::kTypeWav, 0, 1), 0);
        EXPECT_FALSE(stream.IsPlaying());
        EXPECT_LT(Loudness(Run(100)), kSilence);
        const std::string log = Zel::Test::ReadWarningsLog().substr(before);
        EXPECT_NE(log.find("streammusic/" + std::string(c.name) + ".wav"), std::string::npos) << log;
    }
}

TEST_F(CExoSoundStreamTest, WithoutADeviceAFileThatOpensAnswersOneAndPlaysNothing)
{
    WriteStream("streammusic", "second.wav", Seconds(1));
    // The global pointer is cleared before the system it names is destroyed, and the silent system
    // takes its place before a stream is made.
    SetSoundSystem(nullptr);
    m_sound.reset();
    CExoSoundSystem silent(nullptr, m_clock);
    SetSoundSystem(&silent);
    CExoSoundStream stream;
    // The result tells whether the file opened, not whether it is heard: 1 here although IsPlaying
    // stays false, and 0 for a missing file even without a device.
    EXPECT_EQ(stream.Play(CExoText("second"), CExoSoundStream::kTypeWav, 0, 1), 1);
    EXPECT_EQ(stream.Play(CExoText("missing"), CExoSoundStream::kTypeWav, 0, 1), 0);
    EXPECT_FALSE(stream.IsPlaying());
    silent.Update();
    // The silent system is a local of this test, so the global pointer must let go of it before
    // the scope ends.
    SetSoundSystem(nullptr);
}

} // namespace
