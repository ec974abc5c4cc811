/*
 * Decodes a movie's pictures into plane buffers on demand and plays its sound along the way. Open
 * sets up the video, which must work, and then the sound, which may be absent. The caller gets the
 * buffer description, registers it, and then repeats DoFrame, Wait until it returns false, and
 * NextFrame. Video and sound share one demuxer, so sound packets met on the way to the next
 * picture are decoded and queued then. Pacing rests on the frame number and a start time that
 * Pause moves, not on the sound.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/movie/FFmpegMedia.h"
#include "platform/movie/MovieSound.h"

namespace Zel {

namespace {

// Plane rows start on this boundary, as the GL upload prefers; a movie whose
// width is not a multiple of it has a pitch larger than its width.
constexpr std::uint32_t kPlanePitchAlignment = 16;
// Used when a stream states no frame rate.
constexpr int kDefaultFrameRate = 25;
// Video decodes on threads of the decoder's own, one per core.
constexpr int kAutomaticThreads = 0;
// Larger pictures are refused: their planes would take gigabytes.
constexpr int kMaxMovieDimension = 8192;
// Why the last open failed.
std::string g_lastError;

// Rounds up to the next multiple of 16: 854 gives 869 / 16 = 54 and so 864, while 640 stays 640.
std::uint32_t AlignedPitch(std::uint32_t width)
{
    return (width + kPlanePitchAlignment - 1) / kPlanePitchAlignment * kPlanePitchAlignment;
}

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

// The number of video packets, for containers that do not state a frame
// count: read from a second opening so the playing one stays at its start.
std::uint32_t CountVideoPackets(const char* path, int streamIndex)
{
    std::string ignored;
    const FormatPtr format = OpenMediaFile(path, ignored);
    if (!format)
        return 0;
    PacketPtr packet(av_packet_alloc());
    std::uint32_t count = 0;
    // Takes one packet for one picture and reads the file to its end, so the cost grows with its
    // length. A result of 0 makes OpenVideo refuse the movie.
    while (packet && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == streamIndex)
            ++count;
        av_packet_unref(packet.get());
    }
    return count;
}

bool HasAlpha(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
}

bool IsFullRange(const AVCodecContext& codec)
{
    return codec.color_range == AVCOL_RANGE_JPEG || codec.pix_fmt == AV_PIX_FMT_YUVJ420P ||
           codec.pix_fmt == AV_PIX_FMT_YUVJ422P || codec.pix_fmt == AV_PIX_FMT_YUVJ444P;
}

} // namespace

// The state that needs FFmpeg's types. OpenVideo settles planeFormat and GetFrameBuffersInfo lays
// out memory by it, so it must not change afterwards. The frames and the packet are reused and
// unreferenced after each use.
struct MovieDecoder::Media {
    FormatPtr format;
    CodecPtr video;
    CodecPtr audio;
    int videoStream = -1;
    int audioStream = -1;
    FramePtr picture{av_frame_alloc()};
    FramePtr samples{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    ResamplerPtr resampler;
    std::vector<std::int16_t> converted;
    AVPixelFormat planeFormat = AV_PIX_FMT_YUV420P;
    int soundChannels = 0;
    bool endOfFile = false;
    bool videoDrained = false;
};

// The pointer is into a shared string: a later failed open may change it, and a successful one
// leaves the older text in place.
const char* GetLastMovieError()
{
    return g_lastError.c_str();
}

MovieDecoder::MovieDecoder() : m_media(std::make_unique<Media>()) {}

MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const char* path, std::uint32_t, const MovieClock& clock)
{
    if (!path) {
        g_lastError = "no movie path";
        return nullptr;
    }
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder());
    const Media& media = *decoder->m_media;
    if (!media.picture || !media.samples || !media.packet) {
        g_lastError = "out of memory";
        return nullptr;
    }
    decoder->m_clock = clock;
    if (!decoder->OpenVideo(path))
        return nullptr;
    decoder->OpenSound();
    return decoder;
}

bool MovieDecoder::OpenVideo(const char* path)
{
    Media& media = *m_media;
    media.format = OpenMediaFile(path, g_lastError);
    if (!media.format)
        return false;
    media.videoStream = av_find_best_stream(media.format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (media.videoStream < 0) {
        g_lastError = std::string("no video stream in '") + path + "'";
        return false;
    }
    const AVStream* video = media.format->streams[media.videoStream];
    media.video = OpenDecoder(*video, kAutomaticThreads);
    if (!media.video || media.video->width <= 0 || media.video->height <= 0) {
        g_lastError = std::string("cannot decode the video of '") + path + "'";
        return false;
    }
    if (media.video->width > kMaxMovieDimension || media.video->height > kMaxMovieDimension) {
        g_lastError = std::string("the picture of '") + path + "' is larger than " +
                      std::to_string(kMaxMovieDimension) + " pixels a side";
        return false;
    }

    m_width = static_cast<std::uint32_t>(media.video->width);
    m_height = static_cast<std::uint32_t>(media.video->height);
    // The average rate comes first, then FFmpeg's estimate r_frame_rate, then 25 / 1. Rate and
    // divisor stay a fraction, such as 30000 / 1001, so long movies do not drift from rounding.
    AVRational rate = video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0 ? video->avg_frame_rate
                                                                                    : video->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = {kDefaultFrameRate, 1};
    m_frameRate = static_cast<std::uint32_t>(rate.num);
    m_frameRateDivisor = static_cast<std::uint32_t>(rate.den);
    m_frames = video->nb_frames > 0 ? static_cast<std::uint32_t>(video->nb_frames)
                                    : CountVideoPackets(path, media.videoStream);
    if (m_frames == 0) {
        g_lastError = std::string("no frames in '") + path + "'";
        return false;
    }
    if (IsFullRange(*media.video))
        m_flags |= kMovieFlagFullRange;
    if (HasAlpha(media.video->pix_fmt))
        media.planeFormat = AV_PIX_FMT_YUVA420P;
    return true;
}

void MovieDecoder::OpenSound()
{
    Media& media = *m_media;
    media.audioStream = av_find_best_stream(media.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (media.audioStream >= 0)
        media.audio = OpenDecoder(*media.format->streams[media.audioStream], 1);
    if (!media.audio)
        return;
    // A file with six channels is mixed down to two; mono stays mono. If a step here fails,
    // m_sound stays null and the other methods skip sound.
    media.soundChannels = std::min(media.audio->ch_layout.nb_channels, kMaxPlayedChannels);
    media.resampler = OpenSampleConverter(*media.audio, media.soundChannels);
    if (media.resampler)
        m_sound = MovieSound::Create(media.audio->sample_rate, media.soundChannels);
}

void MovieDecoder::SetTrackVolume(int track, int volume)
{
    if (track != 0 || !m_sound)
        return;
    m_sound->SetGain(static_cast<float>(std::clamp(volume, 0, kMovieFullVolume)) / kMovieFullVolume);
}

// Lays both sets of planes in one block. A picture 853 wide has chroma (853 + 1) / 2 = 427 wide on
// a pitch of 432, so an odd last column still has its colour. A further call replaces the block,
// and pointers from an earlier description then no longer hold.
void MovieDecoder::GetFrameBuffersInfo(MovieFrameBuffers& buffers)
{
    buffers = {};
    buffers.yWidth = m_width;
    buffers.yHeight = m_height;
    buffers.chromaWidth = (m_width + 1) / 2;
    buffers.chromaHeight = (m_height + 1) / 2;
    const bool alpha = m_media->planeFormat == AV_PIX_FMT_YUVA420P;
    buffers.hasPlane[kMoviePlaneY] = buffers.hasPlane[kMoviePlaneCr] = buffers.hasPlane[kMoviePlaneCb] = true;
    buffers.hasPlane[kMoviePlaneAlpha] = alpha;

    const std::uint32_t lumaPitch = AlignedPitch(buffers.yWidth);
    const std::uint32_t chromaPitch = AlignedPitch(buffers.chromaWidth);
    const std::size_t lumaSize = std::size_t{lumaPitch} * buffers.yHeight;
    const std::size_t chromaSize = std::size_t{chromaPitch} * buffers.chromaHeight;
    const std::size_t setSize = lumaSize * (alpha ? 2 : 1) + chromaSize * 2;
    // The array comes zeroed, which gives luma its black, so only chroma needs filling. A zeroed
    // alpha plane is fully transparent until a picture is written.
    m_planeMemory = std::make_unique<std::uint8_t[]>(setSize * kMovieBufferSets);
    for (int set = 0; set < kMovieBufferSets; ++set) {
        std::uint8_t* next = m_planeMemory.get() + setSize * static_cast<std::size_t>(set);
        // Black in either range: luma 0 and chroma at its midpoint.
        buffers.sets[set][kMoviePlaneY] = {next, lumaPitch};
        next += lumaSize;
        buffers.sets[set][kMoviePlaneCr] = {next, chromaPitch};
        std::memset(next, 128, chromaSize);
        next += chromaSize;
        buffers.sets[set][kMoviePlaneCb] = {next, chromaPitch};
        std::memset(next, 128, chromaSize);
        next += chromaSize;
        if (alpha)
            buffers.sets[set][kMoviePlaneAlpha] = {next, lumaPitch};
    }
}

void MovieDecoder::RegisterFrameBuffers(MovieFrameBuffers* buffers)
{
    m_registered = buffers;
}

std::uint64_t MovieDecoder::Now() const
{
    return m_clock.counter ? m_clock.counter() : 0;
}

// Frames count from 1, so frame 1 starts at 0 and frameNumber must not be 0. At 25 / 1 and
// 1000000000 ticks a second, frame 26 starts at 25 * 1 / 25 = 1 second, or 1000000000 ticks.
std::uint64_t MovieDecoder::FrameStartTicks(std::uint32_t frameNumber) const
{
    const std::uint64_t frequency = m_clock.frequency ? m_clock.frequency() : 1;
    // In floating point: a file's rate and divisor may be anything, and the
    // product of both with a nanosecond counter overflows 64 bits.
    const double seconds = static_cast<double>(frameNumber - 1) * m_frameRateDivisor / m_frameRate;
    // A rate so slow that the frame starts past the counter's range leaves
    // it at the counter's last tick.
    const double ticks = seconds * static_cast<double>(frequency);
    // This is 2 to the power 64, the first double too large for the counter's type; converting
    // such a value would be undefined.
    constexpr double kFirstBeyond = 18446744073709551616.0;
    return ticks >= kFirstBeyond ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(ticks);
}

// Leaves the next picture in media.picture, or returns false when the stream is used up or the
// decoder fails. The decoder is asked first and gets a packet only when it answers EAGAIN, so
// pictures it already holds come out before more is sent.
bool MovieDecoder::DecodeNextPicture()
{
    Media& media = *m_media;
    while (true) {
        const int received = avcodec_receive_frame(media.video.get(), media.picture.get());
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN) || media.videoDrained)
            return false;
        // At the end of the file the decoder may still hold delayed pictures. A null packet puts
        // it in drain mode, and the loop goes on taking pictures until it reports the end; without
        // this the last ones would be lost.
        if (media.endOfFile) {
            avcodec_send_packet(media.video.get(), nullptr);
            media.videoDrained = true;
            continue;
        }
        if (av_read_frame(media.format.get(), media.packet.get()) < 0) {
            media.endOfFile = true;
            continue;
        }
        if (media.packet->stream_index == media.videoStream)
            avcodec_send_packet(media.video.get(), media.packet.get());
        else if (media.packet->stream_index == media.audioStream && media.resampler)
            FeedSound();
        av_packet_unref(media.packet.get());
    }
}

void MovieDecoder::FeedSound()
{
    Media& media = *m_media;
    if (avcodec_send_packet(media.audio.get(), media.packet.get()) < 0)
        return;
    while (avcodec_receive_frame(media.audio.get(), media.samples.get()) == 0) {
        if (m_sound) {
            media.converted.clear();
            const int frames =
                AppendConvertedSamples(*media.resampler, *media.samples, media.soundChannels, media.converted);
            m_sound->Queue(media.converted.data(), frames);
        }
        av_frame_unref(media.samples.get());
    }
}

void MovieDecoder::DoFrame()
{
    // The clock starts with the first decode, so time spent between Open and playback does not
    // make the first frames late.
    if (!m_started) {
        m_started = true;
        m_startTicks = Now();
    }
    Media& media = *m_media;
    // Calling again without NextFrame decodes nothing, as the counts are equal. If the frame
    // number is ahead by more than one, the pictures between are decoded and dropped, since later
    // ones may build on them.
    while (m_decodedFrames < m_frameNumber) {
        if (!DecodeNextPicture()) {
            // The stream ended before the frame count its header gave: the
            // current frame becomes the last, so playback ends on it.
            m_frames = m_frameNumber;
            return;
        }
        ++m_decodedFrames;
        if (m_decodedFrames < m_frameNumber) {
            av_frame_unref(media.picture.get());
            continue;
        }
        const AVFrame& picture = *media.picture;
        // sws_getCachedContext keeps the old scaler when the parameters match and otherwise frees
        // it and makes another, so ownership is released to it and taken back. A picture of
        // another size is scaled to the size found at open.
        media.scaler.reset(sws_getCachedContext(media.scaler.release(), picture.width, picture.height,
                                                static_cast<AVPixelFormat>(picture.format), static_cast<int>(m_width),
                                                static_cast<int>(m_height), media.planeFormat, SWS_BILINEAR, nullptr,
                                                nullptr, nullptr));
        if (media.scaler && m_registered) {
            // Keep the range of the source so the flags word describes the planes.
            const int fullRange = (m_flags & kMovieFlagFullRange) != 0 ? 1 : 0;
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(media.scaler.get(), coefficients, fullRange, coefficients, fullRange, 0, 1 << 16,
                                     1 << 16);
            // Writes to the set not on show: from 0 to 1, then back to 0. currentSet moves only
            // after the scaling, so it does not name a set still being written.
            const int set = (m_registered->currentSet + 1) % kMovieBufferSets;
            const MoviePlaneBuffer* planes = m_registered->sets[set];
            // FFmpeg orders the planes Y, Cb, Cr, alpha.
            std::uint8_t* destinations[4] = {planes[kMoviePlaneY].buffer, planes[kMoviePlaneCb].buffer,
                                             planes[kMoviePlaneCr].buffer, planes[kMoviePlaneAlpha].buffer};
            const int pitches[4] = {static_cast<int>(planes[kMoviePlaneY].pitch),
                                    static_cast<int>(planes[kMoviePlaneCb].pitch),
                                    static_cast<int>(planes[kMoviePlaneCr].pitch),
                                    static_cast<int>(planes[kMoviePlaneAlpha].pitch)};
            if (destinations[0] && destinations[1] && destinations[2]) {
                sws_scale(media.scaler.get(), picture.data, picture.linesize, 0, picture.height, destinations,
                          pitches);
                m_registered->currentSet = set;
            }
        }
        av_frame_unref(media.picture.get());
    }
}

// Resuming moves the start by the length of the pause: started at 1000, paused at 5000 and resumed
// at 8000 gives a start of 4000, and the elapsed time is 4000 before and after. A repeated call
// with the same state returns early, or m_pausedAt would be overwritten.
void MovieDecoder::Pause(bool on)
{
    if (on == m_paused)
        return;
    m_paused = on;
    if (on)
        m_pausedAt = Now();
    else
        m_startTicks += Now() - m_pausedAt;
    if (m_sound)
        m_sound->Pause(on);
}

// A frame stays until the next one's start: at 25 frames a second frame 1 is held for 40 ms. While
// paused this stays true, so the caller has to go on pumping events and calling Pause.
bool MovieDecoder::Wait()
{
    if (m_paused)
        return true;
    return Now() - m_startTicks < FrameStartTicks(m_frameNumber + 1);
}

void MovieDecoder::NextFrame()
{
    if (m_frameNumber < m_frames)
        ++m_frameNumber;
}

} // namespace Zel
