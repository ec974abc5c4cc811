// What every reader of media files on FFmpeg shares: owners of its objects,
// the opening of a local file and of a decoder, and the conversion of
// decoded sound to the interleaved signed 16-bit samples OpenAL plays. The
// movie decoder and the streamed music and voices of the sound system read
// their files through these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace Zel {

// Sound is handed to OpenAL in at most two channels.
constexpr int kMaxPlayedChannels = 2;

struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// FFmpeg's text for an error code.
std::string MediaErrorText(int code);

// Opens the local file at path (the container is found from its content)
// and reads its stream information; null with the reason in error. Only
// the file protocol is allowed: names come from game data, and none may
// reach a network or pipe resource.
FormatPtr OpenMediaFile(const char* path, std::string& error);

// A decoder for the stream on the given number of threads (0: one per
// core); null when there is none or it does not open.
CodecPtr OpenDecoder(const AVStream& stream, int threads);

// Converts the decoder's sound to interleaved signed 16-bit samples at its
// own rate, in channels (1 or 2) channels; null when it cannot.
ResamplerPtr OpenSampleConverter(const AVCodecContext& decoder, int channels);

// Appends the frame's samples, converted, to samples; the number of frames
// appended (0 on failure). A frame unlike the converter's input (its
// format, rate or channels) sets the converter again to take it.
int AppendConvertedSamples(SwrContext& converter, const AVFrame& frame, int channels,
                           std::vector<std::int16_t>& samples);

} // namespace Zel
