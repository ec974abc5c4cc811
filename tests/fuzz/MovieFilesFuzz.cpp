// Fuzzes a movie file as the movie player opens and plays it: an input is
// the file. The decoder opens it (its video stream, sizes, frame rate,
// frame count and planes, and its sound should it have one), the player's
// description of the decoder's plane buffers is registered as the playback
// registers it, and up to the first frames are decoded, each frame's planes
// then read as its upload reads them. What the demuxers and
// decoders make of the bytes is theirs; the decoder's checks of what they
// give are what is searched.
#include <cstdint>
#include <memory>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "platform/movie/MovieDecoder.h"

namespace {

constexpr int kMostFrames = 6;

std::uint64_t Counter()
{
    static std::uint64_t ticks = 0;
    return ticks += 1000;
}

std::uint64_t Frequency()
{
    return 1000000;
}

// Reads every plane of the current set as the frame's upload reads it: each
// row of the plane's width at the buffer's pitch.
void TouchFrame(const Zel::MovieFrameBuffers& buffers)
{
    volatile std::uint8_t sum = 0;
    for (int plane = 0; plane < Zel::kMoviePlaneCount; ++plane) {
        if (!buffers.hasPlane[plane]) {
            continue;
        }
        const bool chroma = plane == Zel::kMoviePlaneCr || plane == Zel::kMoviePlaneCb;
        const std::uint32_t width = chroma ? buffers.chromaWidth : buffers.yWidth;
        const std::uint32_t height = chroma ? buffers.chromaHeight : buffers.yHeight;
        const Zel::MoviePlaneBuffer& buffer = buffers.sets[buffers.currentSet][plane];
        FuzzRequire(buffer.buffer != nullptr && buffer.pitch >= width);
        for (std::uint32_t row = 0; row < height; ++row) {
            for (std::uint32_t column = 0; column < width; ++column) {
                sum = static_cast<std::uint8_t>(sum + buffer.buffer[static_cast<std::size_t>(row) * buffer.pitch + column]);
            }
        }
    }
}

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.mov", data, size);
    const std::string path = (ArchiveFuzzing::Folder() / "input.mov").string();
    std::unique_ptr<Zel::MovieDecoder> decoder = Zel::MovieDecoder::Open(path.c_str(), 0, {Counter, Frequency});
    if (!decoder) {
        return 0;
    }
    FuzzRequire(decoder->GetWidth() > 0 && decoder->GetHeight() > 0 && decoder->GetFrameCount() > 0);
    // The playback's own description, pointed at the decoder's buffers.
    Zel::MovieFrameBuffers buffers;
    decoder->GetFrameBuffersInfo(buffers);
    decoder->RegisterFrameBuffers(&buffers);
    decoder->SetTrackVolume(0, Zel::kMovieFullVolume / 2);
    for (int frame = 0; frame < kMostFrames && decoder->GetFrameNumber() <= decoder->GetFrameCount(); ++frame) {
        decoder->DoFrame();
        FuzzRequire(buffers.currentSet >= 0 && buffers.currentSet < Zel::kMovieBufferSets);
        TouchFrame(buffers);
        decoder->Wait();
        decoder->NextFrame();
    }
    decoder.reset();
    return 0;
}
