#include "audio/CExoSoundStream.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <AL/al.h>

#include "audio/CExoSoundSystem.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "platform/WinRuntime.h"
#include "platform/movie/FFmpegMedia.h"
#include "resources/CResName.h"

namespace {

// The folders the flags choose between; the voice files lie in folders of
// their own (StreamWaveFileName).
constexpr const char* kMusicFolder = "HD0:STREAMMUSIC\\";
constexpr const char* kSoundFolder = "HD0:STREAMSOUNDS\\";

// A quarter second a buffer, four buffers queued: a second of sound stands
// ready, so that a slow frame does not starve the source.
constexpr int kChunkMilliseconds = 250;
constexpr int kMillisecondsPerSecond = 1000;
constexpr std::size_t kBufferCount = 4;

// What a file may state before it sizes the buffers.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;
constexpr int kMaxFileChannels = 8;

void WarnUnplayable(const std::string& path, const std::string& reason)
{
    const std::string text = "The sound stream '" + path + "' cannot be played: " + reason;
    ReportExoWarning(__LINE__, __FILE_NAME__, text.c_str());
}

} // namespace

// The sound of one file, decoded on demand into interleaved signed 16-bit
// samples of one or two channels.
class CExoSoundStream::Decoder {
public:
    // Null, with the reason, when the file holds no sound that can be
    // decoded or states a rate or channel count out of range. With mono
    // every channel is mixed into one, as OpenAL places only such sound.
    static std::unique_ptr<Decoder> Open(const std::string& path, bool mono, std::string& error)
    {
        auto decoder = std::unique_ptr<Decoder>(new Decoder());
        return decoder->OpenFile(path, mono, error) ? std::move(decoder) : nullptr;
    }

    int GetSampleRate() const { return m_codec->sample_rate; }
    int GetChannels() const { return m_channels; }

    // Appends up to frames frames to samples, fewer only at the end of the
    // file; 0 once it has no more.
    int Read(std::vector<std::int16_t>& samples, int frames)
    {
        const auto wanted = static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_channels);
        while (m_pending.size() - m_pendingStart < wanted && DecodeMore()) {
        }
        const std::size_t taken = std::min(wanted, m_pending.size() - m_pendingStart);
        samples.insert(samples.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart),
                       m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart + taken));
        m_pendingStart += taken;
        if (m_pendingStart == m_pending.size()) {
            m_pending.clear();
            m_pendingStart = 0;
        }
        return static_cast<int>(taken / static_cast<std::size_t>(m_channels));
    }

    // Back to the first sample; false when the file cannot seek. A file
    // whose whole sound is kept is not sought again.
    bool Rewind()
    {
        if (m_wholeKept) {
            m_pending.assign(m_whole.begin(), m_whole.end());
            m_pendingStart = 0;
            return true;
        }
        if (av_seek_frame(m_format.get(), m_stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
            return false;
        }
        avcodec_flush_buffers(m_codec.get());
        m_pending.clear();
        m_pendingStart = 0;
        m_endOfFile = false;
        m_finished = false;
        m_whole.clear();
        m_keepingWhole = true;
        return true;
    }

private:
    Decoder() = default;

    bool OpenFile(const std::string& path, bool mono, std::string& error)
    {
        if (!m_frame || !m_packet) {
            error = "out of memory";
            return false;
        }
        m_format = Zel::OpenMediaFile(path.c_str(), error);
        if (!m_format) {
            return false;
        }
        m_stream = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_stream < 0) {
            error = "no sound in it";
            return false;
        }
        m_codec = Zel::OpenDecoder(*m_format->streams[m_stream], 1);
        if (!m_codec) {
            error = "its sound cannot be decoded";
            return false;
        }
        const int rate = m_codec->sample_rate;
        const int channels = m_codec->ch_layout.nb_channels;
        if (rate < kMinSampleRate || rate > kMaxSampleRate || channels < 1 || channels > kMaxFileChannels) {
            error = "a rate of " + std::to_string(rate) + " Hz in " + std::to_string(channels) +
                    " channels is out of range";
            return false;
        }
        m_channels = mono ? 1 : std::min(channels, Zel::kMaxPlayedChannels);
        // A file no longer than a chunk is kept whole once decoded, so that
        // looping it rewinds in memory: one of a few samples is rewound
        // thousands of times a chunk.
        m_keepLimit = static_cast<std::size_t>(rate) * kChunkMilliseconds / kMillisecondsPerSecond *
                      static_cast<std::size_t>(m_channels);
        m_converter = Zel::OpenSampleConverter(*m_codec, m_channels);
        if (!m_converter) {
            error = "its samples cannot be converted";
            return false;
        }
        // A file cut short after its header opens well and holds nothing.
        while (m_pending.empty() && DecodeMore()) {
        }
        if (m_pending.empty()) {
            error = "it holds no samples";
            return false;
        }
        return true;
    }

    // Decodes the next frame of sound into the pending samples; false at
    // the end of the file or at a fault past which nothing can be read.
    bool DecodeMore()
    {
        while (!m_finished) {
            const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
            if (received == 0) {
                const std::size_t before = m_pending.size();
                Zel::AppendConvertedSamples(*m_converter, *m_frame, m_channels, m_pending);
                av_frame_unref(m_frame.get());
                KeepDecoded(before);
                return true;
            }
            if (received != AVERROR(EAGAIN) || m_endOfFile) {
                m_finished = true;
                m_wholeKept = m_keepingWhole && !m_whole.empty();
                break;
            }
            if (av_read_frame(m_format.get(), m_packet.get()) < 0) {
                m_endOfFile = true;
                avcodec_send_packet(m_codec.get(), nullptr);
                continue;
            }
            // A damaged packet is skipped: the decoder goes on with the next.
            if (m_packet->stream_index == m_stream) {
                avcodec_send_packet(m_codec.get(), m_packet.get());
            }
            av_packet_unref(m_packet.get());
        }
        return false;
    }

    void KeepDecoded(std::size_t from)
    {
        if (!m_keepingWhole) {
            return;
        }
        if (m_whole.size() + (m_pending.size() - from) > m_keepLimit) {
            m_keepingWhole = false;
            m_whole.clear();
            return;
        }
        m_whole.insert(m_whole.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(from), m_pending.end());
    }

    Zel::FormatPtr m_format;
    Zel::CodecPtr m_codec;
    Zel::ResamplerPtr m_converter;
    Zel::FramePtr m_frame{av_frame_alloc()};
    Zel::PacketPtr m_packet{av_packet_alloc()};
    int m_stream = -1;
    int m_channels = 1;
    std::vector<std::int16_t> m_pending;
    std::size_t m_pendingStart = 0;
    bool m_endOfFile = false;
    bool m_finished = false;
    // The whole sound of a short file, gathered while it is decoded from
    // its start; kept once its end is reached within the limit.
    std::vector<std::int16_t> m_whole;
    std::size_t m_keepLimit = 0;
    bool m_keepingWhole = true;
    bool m_wholeKept = false;
};

CExoSoundStream::CExoSoundStream() = default;

CExoSoundStream::~CExoSoundStream()
{
    Stop();
    if (m_system != nullptr) {
        m_system->RemoveStream(this);
    }
}

void CExoSoundStream::AttachToSystem(CExoSoundSystem& system)
{
    if (m_system == &system) {
        return;
    }
    if (m_system != nullptr) {
        Stop();
        m_system->RemoveStream(this);
    }
    m_system = &system;
    system.AddStream(this);
}

std::string CExoSoundStream::FindFile() const
{
    const CExoText aliased = m_waveFolder != 0    ? StreamWaveFileName(m_name)
                             : m_musicFolder != 0 ? CExoText(kMusicFolder) + m_name
                                                  : CExoText(kSoundFolder) + m_name;
    const std::uint16_t other = m_type == kTypeWav ? kTypeMp3 : kTypeWav;
    for (const std::uint16_t type : {m_type, other}) {
        const CExoText resolved = ResolveAliasedFileName(aliased, type);
        char path[Zel::kMaxPathBuffer];
        std::error_code ignored;
        if (!resolved.IsEmpty() && Zel::TranslateWindowsPathChecked(resolved.GetChars(), path, sizeof(path)) &&
            std::filesystem::is_regular_file(path, ignored)) {
            return path;
        }
    }
    return std::string();
}

std::int32_t CExoSoundStream::Play(const CExoText& name, std::uint16_t type, std::int32_t waveFolder,
                                   std::int32_t musicFolder, std::int32_t)
{
    Stop();
    m_name = name;
    m_filePath.clear();
    m_type = type;
    m_waveFolder = waveFolder;
    m_musicFolder = musicFolder;
    // The name becomes a file name: only a plain resource name is looked up.
    if (name.IsEmpty() || !CResName::IsPlainName(name)) {
        return 0;
    }
    if (m_system == nullptr && GetSoundSystem() != nullptr) {
        AttachToSystem(*GetSoundSystem());
    }
    const std::string path = FindFile();
    if (path.empty()) {
        return 0;
    }
    m_filePath = path;
    std::string error;
    m_decoder = Decoder::Open(path, m_positional, error);
    if (m_decoder == nullptr) {
        WarnUnplayable(path, error);
        return 0;
    }
    if (m_system == nullptr || !m_system->HasDevice()) {
        m_decoder.reset();
        return 1;
    }
    if (!MakeObjects()) {
        WarnUnplayable(path, "no sound source is free");
        m_decoder.reset();
        return 0;
    }
    StartSound();
    return 1;
}

std::int32_t CExoSoundStream::Restart()
{
    return Play(m_name, m_type, m_waveFolder, m_musicFolder);
}

bool CExoSoundStream::MakeObjects()
{
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        return false;
    }
    m_buffers.resize(kBufferCount);
    alGenBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        m_buffers.clear();
        ReleaseObjects();
        return false;
    }
    m_freeBuffers = m_buffers;
    return true;
}

void CExoSoundStream::StartSound()
{
    m_active = true;
    m_ended = false;
    m_paused = false;
    m_fade.Clear();
    ApplyVolume();
    ApplyPlacement();
    Refill();
    m_heldBySystem = m_system->IsPaused();
    if (!m_heldBySystem) {
        alSourcePlay(m_source);
    }
}

bool CExoSoundStream::QueueChunk(std::uint32_t buffer)
{
    const int chunkFrames = m_decoder->GetSampleRate() * kChunkMilliseconds / kMillisecondsPerSecond;
    m_chunk.clear();
    int frames = 0;
    // A looping stream goes on from the file's start within the chunk, so
    // that even a short file loops without a gap. A file that gives nothing
    // even from its start ends the stream rather than rewinding for ever.
    bool rewound = false;
    while (frames < chunkFrames) {
        const int read = m_decoder->Read(m_chunk, chunkFrames - frames);
        if (read > 0) {
            frames += read;
            rewound = false;
        } else if (!m_looping || rewound || !m_decoder->Rewind()) {
            break;
        } else {
            rewound = true;
        }
    }
    if (frames == 0) {
        return false;
    }
    const ALenum format = m_decoder->GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, m_chunk.data(), static_cast<ALsizei>(m_chunk.size() * sizeof(std::int16_t)),
                 m_decoder->GetSampleRate());
    alSourceQueueBuffers(m_source, 1, &buffer);
    return true;
}

void CExoSoundStream::Refill()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint played = 0; played < processed; ++played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(buffer);
    }
    while (!m_ended && !m_freeBuffers.empty()) {
        if (!QueueChunk(m_freeBuffers.back())) {
            m_ended = true;
            break;
        }
        m_freeBuffers.pop_back();
    }
}

void CExoSoundStream::Service(std::uint32_t now)
{
    if (!m_active || m_source == 0) {
        return;
    }
    if (m_fade.IsRunning()) {
        if (!m_fade.Advance(now)) {
            Stop();
            return;
        }
        ApplyVolume();
    }
    if (m_paused || m_heldBySystem) {
        return;
    }
    Refill();
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0) {
        // Played to its end.
        Stop();
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A source that ran dry while a frame was late stops; it goes on with
    // the new samples.
    if (state != AL_PLAYING) {
        alSourcePlay(m_source);
    }
    if (m_positional && !m_listenerOption) {
        ApplyPlacement();
    }
}

void CExoSoundStream::Stop()
{
    ReleaseObjects();
    m_decoder.reset();
    m_active = false;
    m_ended = false;
    m_paused = false;
    m_heldBySystem = false;
    m_fade.Clear();
}

bool CExoSoundStream::IsPlaying() const
{
    if (!m_active || m_paused) {
        return false;
    }
    if (m_heldBySystem || !m_ended) {
        return true;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void CExoSoundStream::Pause()
{
    if (!m_active || m_paused) {
        return;
    }
    m_paused = true;
    if (!m_heldBySystem) {
        alSourcePause(m_source);
    }
}

void CExoSoundStream::Resume()
{
    if (!m_paused) {
        return;
    }
    m_paused = false;
    if (!m_heldBySystem) {
        alSourcePlay(m_source);
    }
}

void CExoSoundStream::FadeOut(std::uint32_t milliseconds)
{
    if (!m_active) {
        return;
    }
    if (milliseconds == 0 || m_system == nullptr) {
        Stop();
        return;
    }
    m_fade.Start(m_system->GetTime(), milliseconds);
}

void CExoSoundStream::PauseForSystem(bool pause)
{
    if (!m_active) {
        return;
    }
    if (pause && !m_heldBySystem) {
        m_heldBySystem = true;
        if (!m_paused) {
            alSourcePause(m_source);
        }
    } else if (!pause && m_heldBySystem) {
        m_heldBySystem = false;
        if (!m_paused) {
            alSourcePlay(m_source);
        }
    }
}

void CExoSoundStream::DetachFromSystem()
{
    Stop();
    m_system = nullptr;
}

void CExoSoundStream::SetVolume(std::int32_t volume)
{
    m_volume = std::clamp(volume, 0, kMaxVolume);
    ApplyVolume();
}

void CExoSoundStream::SetPriorityGroup(std::int32_t group)
{
    m_priorityGroup = group;
    ApplyVolume();
    ApplyPlacement();
}

void CExoSoundStream::SetPositional(bool positional)
{
    m_positional = positional;
    ApplyPlacement();
}

void CExoSoundStream::SetPosition(const Vector& position)
{
    m_position = position;
    ApplyPlacement();
}

void CExoSoundStream::SetListenerOption(bool on)
{
    m_listenerOption = on;
    ApplyPlacement();
}

void CExoSoundStream::ApplyVolume() const
{
    if (m_source == 0 || m_system == nullptr) {
        return;
    }
    const CExoSoundPriorityGroup group = CExoSoundSystem::GetPriorityGroup(m_priorityGroup);
    alSourcef(m_source, AL_GAIN,
              m_fade.GetGain() * SoundGain(m_volume, group.volume) * m_system->GetCategoryVolume(group.category));
}

void CExoSoundStream::ApplyPlacement() const
{
    if (m_source == 0) {
        return;
    }
    const CExoSoundPriorityGroup group = CExoSoundSystem::GetPriorityGroup(m_priorityGroup);
    if (!m_positional || m_listenerOption) {
        PlaceSoundSource(m_source, group, m_positional, m_position);
        return;
    }
    ALfloat listener[3] = {0.0f, 0.0f, 0.0f};
    alGetListenerfv(AL_POSITION, listener);
    const float distance =
        std::hypot(m_position.x - listener[0], m_position.y - listener[1], m_position.z - listener[2]);
    // In the listener's own space, where it looks along -z.
    PlaceSoundSource(m_source, group, false, Vector());
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, -distance);
}

void CExoSoundStream::ReleaseObjects()
{
    if (m_source != 0) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        m_source = 0;
    }
    if (!m_buffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        m_buffers.clear();
    }
    m_freeBuffers.clear();
}
