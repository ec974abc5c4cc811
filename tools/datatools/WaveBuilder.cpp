/*
 * Turns a WaveTone into the bytes of a sound file, held in a string. ToneAt supplies the samples
 * of both writers: BuildWave puts PCM samples after a 44-byte header, while BuildMp3 hands blocks
 * of them to FFmpeg and gathers the packets through Encode. ParseWaveRecipe fills a WaveTone from
 * text and checks the range of each value.
 */
#include "datatools/WaveBuilder.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "datatools/ByteWriter.h"
#include "platform/movie/FFmpegMedia.h"

namespace DataTools {

namespace {

// The sample of every channel of one frame, full scale at amplitude 1.
double ToneAt(const WaveTone& tone, std::uint32_t frame)
{
    // The product runs from the left in doubles, so dividing by the integer sample rate drops no
    // fraction. At 1000 Hz and a rate of 8000, frame 2 has phase pi/2 and gives the full
    // amplitude.
    const double phase = 2.0 * std::numbers::pi * tone.frequency * frame / tone.sampleRate;
    return tone.amplitude * std::sin(phase);
}

constexpr std::int64_t kMp3BitRate = 64000;

// Whether the encoder takes the sample format.
bool Takes(const AVCodec& encoder, AVSampleFormat format)
{
    for (const AVSampleFormat* each = encoder.sample_fmts; each != nullptr && *each != AV_SAMPLE_FMT_NONE; ++each) {
        if (*each == format) {
            return true;
        }
    }
    return false;
}

// Hands the encoder a frame (null to drain it) and appends every packet it
// gives back.
bool Encode(AVCodecContext& encoder, const AVFrame* frame, AVPacket& packet, std::string& out)
{
    if (avcodec_send_frame(&encoder, frame) < 0) {
        return false;
    }
    // The encoder can hold samples back, so one frame may yield no packet or several.
    while (avcodec_receive_packet(&encoder, &packet) == 0) {
        out.append(reinterpret_cast<const char*>(packet.data), static_cast<std::size_t>(packet.size));
        av_packet_unref(&packet);
    }
    return true;
}

} // namespace

std::string BuildMp3(const WaveTone& tone)
{
    const AVCodec* const codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (codec == nullptr) {
        return std::string();
    }
    const bool planarFloat = Takes(*codec, AV_SAMPLE_FMT_FLTP);
    // Both accepted formats are planar, so the sample loop can write each channel to its own
    // plane.
    if (!planarFloat && !Takes(*codec, AV_SAMPLE_FMT_S16P)) {
        return std::string();
    }
    Zel::CodecPtr encoder(avcodec_alloc_context3(codec));
    Zel::FramePtr frame(av_frame_alloc());
    Zel::PacketPtr packet(av_packet_alloc());
    if (!encoder || !frame || !packet) {
        return std::string();
    }
    encoder->sample_rate = static_cast<int>(tone.sampleRate);
    encoder->sample_fmt = planarFloat ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16P;
    encoder->bit_rate = kMp3BitRate;
    av_channel_layout_default(&encoder->ch_layout, tone.channels);
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) {
        return std::string();
    }
    // avcodec_open2 sets frame_size, so the frame is sized only after it; av_frame_get_buffer in
    // turn needs the sample count, format and channel layout in place.
    frame->nb_samples = encoder->frame_size;
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0) {
        return std::string();
    }
    std::string out;
    for (std::uint32_t start = 0; start < tone.frames; start += static_cast<std::uint32_t>(frame->nb_samples)) {
        // The encoder may still hold a reference to the last buffer, so the frame must be made
        // writable before its samples are overwritten.
        if (av_frame_make_writable(frame.get()) < 0) {
            return std::string();
        }
        for (int index = 0; index < frame->nb_samples; ++index) {
            const std::uint32_t at = start + static_cast<std::uint32_t>(index);
            // The last block is filled up with silence. With 576 samples a block, a tone of 22050
            // frames takes 39 blocks, and the last 414 samples are zero.
            const double value = at < tone.frames ? ToneAt(tone, at) : 0.0;
            for (int channel = 0; channel < tone.channels; ++channel) {
                if (planarFloat) {
                    reinterpret_cast<float*>(frame->extended_data[channel])[index] = static_cast<float>(value);
                } else {
                    reinterpret_cast<std::int16_t*>(frame->extended_data[channel])[index] =
                        static_cast<std::int16_t>(std::lround(value * 32767.0));
                }
            }
        }
        frame->pts = start;
        if (!Encode(*encoder, frame.get(), *packet, out)) {
            return std::string();
        }
    }
    // The null frame drains what the encoder still holds; without it the end of the tone could be
    // lost.
    return Encode(*encoder, nullptr, *packet, out) ? out : std::string();
}

std::string BuildWave(const WaveTone& tone)
{
    const std::uint32_t sampleBytes = tone.bitsPerSample / 8u;
    const std::uint32_t frameBytes = tone.channels * sampleBytes;
    const std::uint32_t dataSize = tone.frames * frameBytes;
    ByteWriter out;
    out.PutBytes("RIFF");
    // The RIFF size leaves out the first 8 bytes. The default tone has 22050 frames of 2 bytes, so
    // dataSize is 44100 and this field 36 + 44100 = 44136.
    out.PutU32(static_cast<std::uint32_t>(WaveLayout::kSamples - 8 + dataSize));
    out.PutBytes("WAVE");
    out.PutBytes("fmt ");
    out.PutU32(16);
    out.PutU16(1);
    out.PutU16(tone.channels);
    out.PutU32(tone.sampleRate);
    out.PutU32(tone.sampleRate * frameBytes);
    out.PutU16(static_cast<std::uint16_t>(frameBytes));
    out.PutU16(tone.bitsPerSample);
    out.PutBytes("data");
    out.PutU32(dataSize);
    for (std::uint32_t frame = 0; frame < tone.frames; ++frame) {
        const double value = ToneAt(tone, frame);
        for (std::uint16_t channel = 0; channel < tone.channels; ++channel) {
            if (sampleBytes == 1) {
                // 8-bit WAVE samples are unsigned around 128, so full scale runs from 1 to 255;
                // 16-bit ones are signed, from -32767 to 32767.
                out.PutU8(static_cast<std::uint8_t>(std::lround(128.0 + value * 127.0)));
            } else {
                out.PutU16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))));
            }
        }
    }
    return out.Take();
}

bool ParseWaveRecipe(const std::string& text, WaveTone& tone, std::string& error)
{
    // The lines fill a separate tone that starts from the defaults, so a bad line leaves the
    // caller's tone untouched.
    WaveTone parsed;
    double seconds = static_cast<double>(parsed.frames) / parsed.sampleRate;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == ';') {
            continue;
        }
        // Stays false for an unknown keyword as well as for a missing or out-of-range value.
        bool good = false;
        if (keyword == "rate") {
            good = static_cast<bool>(words >> parsed.sampleRate) && parsed.sampleRate >= 1000 &&
                   parsed.sampleRate <= 192000;
        } else if (keyword == "channels") {
            good = static_cast<bool>(words >> parsed.channels) && (parsed.channels == 1 || parsed.channels == 2);
        } else if (keyword == "bits") {
            good = static_cast<bool>(words >> parsed.bitsPerSample) &&
                   (parsed.bitsPerSample == 8 || parsed.bitsPerSample == 16);
        } else if (keyword == "seconds") {
            good = static_cast<bool>(words >> seconds) && seconds > 0.0 && seconds <= 60.0;
        } else if (keyword == "frequency") {
            good = static_cast<bool>(words >> parsed.frequency) && parsed.frequency > 0.0;
        } else if (keyword == "amplitude") {
            good = static_cast<bool>(words >> parsed.amplitude) && parsed.amplitude >= 0.0 && parsed.amplitude <= 1.0;
        }
        if (!good) {
            error = "line " + std::to_string(number) + ": \"" + line + "\" is not a recipe line";
            return false;
        }
    }
    // Counted after the last line so that rate and seconds may come in either order. A recipe with
    // only "rate 8000" keeps the default length of one second and gets 8000 frames.
    parsed.frames = static_cast<std::uint32_t>(std::lround(seconds * parsed.sampleRate));
    tone = parsed;
    return true;
}

} // namespace DataTools
