// What the sound tests share: an OpenAL loopback device whose mix a test
// renders and measures, and a fixture with a folder of sound files read
// through a published resource manager and a sound system, published too,
// that plays on the loopback device by a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "datatools/DataFolder.h"
#include "datatools/WaveBuilder.h"
#include "resources/CExoResourceManager.h"
#include "support/AliasedFolderFixture.h"
#include "support/ManualTimeSource.h"

namespace Zel::Test {

// The loudness of each channel of a stretch of the mix, 0 silent to 1 full
// scale.
struct ChannelLevels {
    double left = 0.0;
    double right = 0.0;
};

class LoopbackDevice {
public:
    static constexpr ALCint kMixRate = 22050;

    LoopbackDevice()
    {
        const auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        m_device = open != nullptr ? open(nullptr) : nullptr;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT, ALC_FREQUENCY, kMixRate, 0};
        m_context = m_device != nullptr ? alcCreateContext(m_device, attributes) : nullptr;
    }
    ~LoopbackDevice()
    {
        if (alcGetCurrentContext() == m_context) {
            alcMakeContextCurrent(nullptr);
        }
        if (m_context != nullptr) {
            alcDestroyContext(m_context);
        }
        if (m_device != nullptr) {
            alcCloseDevice(m_device);
        }
    }
    LoopbackDevice(const LoopbackDevice&) = delete;
    LoopbackDevice& operator=(const LoopbackDevice&) = delete;

    ALCcontext* GetContext() const { return m_context; }
    bool IsReady() const { return m_context != nullptr && m_render != nullptr; }

    // Mixes the next stretch of the given length and answers the root mean
    // square of each channel.
    ChannelLevels Render(int milliseconds)
    {
        const auto frames = static_cast<std::size_t>(kMixRate * milliseconds / 1000);
        std::vector<float> samples(frames * 2);
        m_render(m_device, samples.data(), static_cast<ALCsizei>(frames));
        double left = 0.0;
        double right = 0.0;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            left += samples[frame * 2] * samples[frame * 2];
            right += samples[frame * 2 + 1] * samples[frame * 2 + 1];
        }
        return {std::sqrt(left / frames), std::sqrt(right / frames)};
    }

private:
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
};

// Below this a stretch of the mix counts as silent.
inline constexpr double kSilence = 0.001;

class SoundFixture : public AliasedFolderFixture {
protected:
    SoundFixture() : AliasedFolderFixture("SOUNDS", "{kApplicationSupportFolderType}\\soundtest") {}

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        SetSoundDisabled(false);
        m_manager = std::make_unique<CExoResourceManager>(CExoResourceManager::kMinimumBudget);
        SetExoResourceManager(m_manager.get());
        ASSERT_TRUE(m_loopback.IsReady());
        m_sound = std::make_unique<CExoSoundSystem>(m_loopback.GetContext(), m_clock);
        SetSoundSystem(m_sound.get());
    }

    void TearDown() override
    {
        SetSoundSystem(nullptr);
        m_sound.reset();
        SetExoResourceManager(nullptr);
        m_manager.reset();
        AliasedFolderFixture::TearDown();
    }

    // Writes the sound files "<name>.wav" and makes the folder a source.
    void AddWaves(const std::vector<std::pair<std::string, std::string>>& waves)
    {
        for (const auto& [name, bytes] : waves) {
            std::string error;
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / (name + ".wav"), bytes, &error)) << error;
        }
        ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:"));
    }

    // A mono tone a second long at half of full scale.
    static std::string Tone(std::uint32_t frames = 22050)
    {
        return DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = frames, .amplitude = 0.5});
    }

    ManualTimeSource m_clock;
    LoopbackDevice m_loopback;
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<CExoSoundSystem> m_sound;
};

} // namespace Zel::Test
