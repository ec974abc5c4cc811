/*
 * Opens local media files and decoders and turns decoded sound into interleaved 16-bit samples. A
 * caller opens the file first, picks a stream from the returned context, opens a decoder for it
 * and, for sound, builds a converter from that opened decoder; decoded sound frames then go
 * through AppendConvertedSamples. Each opener returns an owning pointer, null on failure, so a
 * step that fails half way frees what was made before it. Nothing is remembered here between
 * calls: what carries over lives in the FFmpeg objects the caller holds.
 */
#include "platform/movie/FFmpegMedia.h"

#include <algorithm>

extern "C" {
#include <libavutil/opt.h>
}

namespace Zel {

namespace {

constexpr const char* kAllowedProtocols = "file";

} // namespace

std::string MediaErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

FormatPtr OpenMediaFile(const char* path, std::string& error)
{
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kAllowedProtocols, 0);
    const int result = avformat_open_input(&format, path, nullptr, &options);
    // The open leaves in the dictionary the options it did not take, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (result < 0) {
        error = std::string("cannot open '") + path + "': " + MediaErrorText(result);
        return nullptr;
    }
    // Owned only from here: a failed avformat_open_input has already freed the context itself,
    // while a failure below must close it.
    FormatPtr owned(format);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        error = std::string("cannot read the streams of '") + path + "'";
        return nullptr;
    }
    return owned;
}

CodecPtr OpenDecoder(const AVStream& stream, int threads)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    // The thread count is read when the codec opens, so it has to be set before avcodec_open2.
    context->thread_count = threads;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

ResamplerPtr OpenSampleConverter(const AVCodecContext& decoder, int channels)
{
    if (channels < 1 || channels > kMaxPlayedChannels || decoder.sample_rate <= 0)
        return nullptr;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* converter = nullptr;
    // This FFmpeg's declaration takes the layouts without const; it only
    // reads them.
    auto* const inLayout = const_cast<AVChannelLayout*>(&decoder.ch_layout);
    // Input and output rates are the same, so only the sample format and the channel layout
    // change: six channels of float at 48000 Hz become two of 16-bit at 48000 Hz.
    const bool made = swr_alloc_set_opts2(&converter, &outLayout, AV_SAMPLE_FMT_S16, decoder.sample_rate, inLayout,
                                          decoder.sample_fmt, decoder.sample_rate, 0, nullptr) == 0 &&
                      swr_init(converter) == 0;
    av_channel_layout_uninit(&outLayout);
    if (!made) {
        swr_free(&converter);
        return nullptr;
    }
    return ResamplerPtr(converter);
}

namespace {

// A decoder may give frames unlike what its stream's header promised (a
// file whose header names one channel holding stereo frames): the
// converter is set again from the frame, its output kept, so that a
// converter is never fed planes it was not made for.
bool TakesFrame(SwrContext& converter, const AVFrame& frame)
{
    if (frame.nb_samples <= 0 || !frame.extended_data || frame.ch_layout.nb_channels < 1 || frame.sample_rate <= 0)
        return false;
    std::int64_t rate = 0;
    std::int64_t outRate = 0;
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    AVChannelLayout layout = {};
    AVChannelLayout outLayout = {};
    bool ok = av_opt_get_int(&converter, "in_sample_rate", 0, &rate) >= 0 &&
              av_opt_get_int(&converter, "out_sample_rate", 0, &outRate) >= 0 &&
              av_opt_get_sample_fmt(&converter, "in_sample_fmt", 0, &format) >= 0 &&
              av_opt_get_chlayout(&converter, "in_chlayout", 0, &layout) >= 0 &&
              av_opt_get_chlayout(&converter, "out_chlayout", 0, &outLayout) >= 0;
    if (ok && (rate != frame.sample_rate || format != frame.format ||
               av_channel_layout_compare(&layout, &frame.ch_layout) != 0)) {
        SwrContext* same = &converter;
        auto* const inLayout = const_cast<AVChannelLayout*>(&frame.ch_layout);
        ok = swr_alloc_set_opts2(&same, &outLayout, AV_SAMPLE_FMT_S16, static_cast<int>(outRate), inLayout,
                                 static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) == 0 &&
             swr_init(&converter) == 0;
    }
    av_channel_layout_uninit(&layout);
    av_channel_layout_uninit(&outLayout);
    return ok;
}

} // namespace

int AppendConvertedSamples(SwrContext& converter, const AVFrame& frame, int channels,
                           std::vector<std::int16_t>& samples)
{
    if (!TakesFrame(converter, frame))
        return 0;
    // An upper bound per channel that also counts samples the converter still holds, so the room
    // made below is enough. For a capacity of 1024 and two channels, the vector grows by 2048
    // values.
    const int capacity = swr_get_out_samples(&converter, frame.nb_samples);
    if (capacity <= 0)
        return 0;
    const std::size_t start = samples.size();
    samples.resize(start + static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels));
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
    const int frames = swr_convert(&converter, &out, capacity, const_cast<const std::uint8_t**>(frame.extended_data),
                                   frame.nb_samples);
    // Cuts the vector back to what was written: 1000 frames in two channels keep 2000 of those
    // 2048 values, and an error, which is negative, restores the old length.
    samples.resize(start + static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(channels));
    return std::max(frames, 0);
}

} // namespace Zel
