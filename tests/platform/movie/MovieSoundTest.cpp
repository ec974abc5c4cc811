#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MovieTestSupport.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MoviePlayback.h"

namespace Zel::Test {
namespace {

constexpr ALCint kMixRate = 22050;
// Mixed at every presented frame: the length of a frame at 10 frames a
// second.
constexpr ALCsizei kFramesPerPresent = kMixRate / 10;

// An OpenAL loopback device made current for the test: the movie's sound
// plays in it, and the test mixes its output by hand.
class LoopbackSound {
public:
    LoopbackSound()
    {
        const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        m_device = open ? open(nullptr) : nullptr;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_SHORT_SOFT, ALC_FREQUENCY, kMixRate, 0};
        m_context = m_device ? alcCreateContext(m_device, attributes) : nullptr;
        if (m_context)
            alcMakeContextCurrent(m_context);
    }
    ~LoopbackSound()
    {
        alcMakeContextCurrent(nullptr);
        if (m_context)
            alcDestroyContext(m_context);
        if (m_device)
            alcCloseDevice(m_device);
    }
    LoopbackSound(const LoopbackSound&) = delete;
    LoopbackSound& operator=(const LoopbackSound&) = delete;

    bool IsReady() const { return m_context && m_render; }

    // Mixes the next stretch and keeps its loudest sample.
    void Mix()
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(kFramesPerPresent) * 2);
        m_render(m_device, samples.data(), kFramesPerPresent);
        for (const std::int16_t sample : samples)
            m_peak = std::max(m_peak, std::abs(static_cast<int>(sample)));
    }
    int Peak() const { return m_peak; }

private:
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
    int m_peak = 0;
};

class MovieSoundTest : public MovieGLTest {};

TEST_F(MovieSoundTest, SoundTrackPlaysAtTheTrackVolume)
{
    const std::filesystem::path clip = MovieTestFolder() / "tone.bik";
    ASSERT_TRUE(WriteClip(clip, {{{"black", 5}}, 32, 24, 10, true}));
    struct Case {
        const char* name;
        float volume;
        int minimumPeak;
        int maximumPeak;
    };
    // The tone is recorded at an eighth of full scale; the mixer's dither
    // leaves a least significant bit or two in silence.
    const Case cases[] = {
        {"full volume", 1.0f, 2000, 4096},
        {"half volume", 0.5f, 1000, 1500},
        {"silent", 0.0f, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackSound sound;
        if (!sound.IsReady())
            GTEST_SKIP() << "OpenAL has no loopback device here";
        PlaybackScript script;
        script.onPresent = [&sound] { sound.Mix(); };
        std::uint8_t skipped = 0;
        {
            const ScriptedMoviePlatform platform(script);
            PlayMovieFile(clip.string().c_str(), &skipped, c.volume);
        }
        EXPECT_EQ(script.presented.size(), 5u);
        EXPECT_GE(sound.Peak(), c.minimumPeak);
        EXPECT_LE(sound.Peak(), c.maximumPeak);
    }
}

} // namespace
} // namespace Zel::Test
