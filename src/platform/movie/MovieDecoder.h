// The video kit the movie player drives: opens a movie file, describes the
// Y, Cr, Cb (and alpha) planes of its frames, decodes each frame into the
// plane buffers registered with it, paces the frames by a clock, plays the
// movie's sound at a track volume and reports why an open failed. Built on
// FFmpeg's demuxers, decoders and scalers; the sound goes to OpenAL through
// MovieSound. The movie playback loop (MoviePlayback) is its one user.
#pragma once

#include <cstdint>
#include <memory>

namespace Zel {

class MovieSound;

// The planes of a frame, in the order the description lists them.
enum MoviePlane : int {
    kMoviePlaneY = 0,
    kMoviePlaneCr = 1,
    kMoviePlaneCb = 2,
    kMoviePlaneAlpha = 3,
    kMoviePlaneCount = 4,
};

// Frames are decoded into one set of plane buffers while the other holds the
// frame on show.
constexpr int kMovieBufferSets = 2;

// Flags word bit: the planes use the full 0-255 range instead of video range.
constexpr std::uint32_t kMovieFlagFullRange = 0x10;

// The highest track volume; it plays the sound at its recorded level.
constexpr int kMovieFullVolume = 32768;

struct MoviePlaneBuffer {
    std::uint8_t* buffer = nullptr;
    std::uint32_t pitch = 0;
};

// The frame-buffer description: which planes the movie has, their sizes, the
// buffers of each set and which set holds the current frame.
struct MovieFrameBuffers {
    std::uint32_t yWidth = 0;
    std::uint32_t yHeight = 0;
    std::uint32_t chromaWidth = 0;
    std::uint32_t chromaHeight = 0;
    bool hasPlane[kMoviePlaneCount] = {};
    int currentSet = 0;
    MoviePlaneBuffer sets[kMovieBufferSets][kMoviePlaneCount] = {};
};

// The time source that paces frames: a counter and its ticks per second.
struct MovieClock {
    std::uint64_t (*counter)() = nullptr;
    std::uint64_t (*frequency)() = nullptr;
};

class MovieDecoder {
public:
    // The movie at path, or null with the reason in GetLastMovieError. Open
    // flags are accepted for the kit's shape; none is defined.
    static std::unique_ptr<MovieDecoder> Open(const char* path, std::uint32_t openFlags, const MovieClock& clock);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetFrameCount() const { return m_frames; }
    // 1 for the first frame.
    std::uint32_t GetFrameNumber() const { return m_frameNumber; }
    // Frames per second = rate / divisor.
    std::uint32_t GetFrameRate() const { return m_frameRate; }
    std::uint32_t GetFrameRateDivisor() const { return m_frameRateDivisor; }
    std::uint32_t GetFlags() const { return m_flags; }

    // Track 0 is the movie's sound; 0 is silent, kMovieFullVolume full level.
    void SetTrackVolume(int track, int volume);
    // Fills the sizes and planes and points the description at buffers the
    // decoder owns for as long as it lives.
    void GetFrameBuffersInfo(MovieFrameBuffers& buffers);
    // Later decodes write into the buffers the description names (each must
    // hold its plane's rows at its pitch) and set its current set. The
    // description must outlive the decoder or a later registration.
    void RegisterFrameBuffers(MovieFrameBuffers* buffers);
    // Decodes the current frame into the next buffer set and makes that set
    // current. When the stream ends early the last picture stays and the
    // current frame becomes the last.
    void DoFrame();
    // Stops sound and time while on.
    void Pause(bool on);
    // True while it is too early to show the next frame.
    bool Wait();
    // Advances the frame number.
    void NextFrame();

private:
    struct Media;
    MovieDecoder();

    // False with the reason in the last error when the movie cannot play.
    bool OpenVideo(const char* path);
    // A movie whose sound cannot play plays silent.
    void OpenSound();
    bool DecodeNextPicture();
    void FeedSound();
    std::uint64_t Now() const;
    // Counter ticks from the first frame to the start of the given frame.
    std::uint64_t FrameStartTicks(std::uint32_t frameNumber) const;

    std::unique_ptr<Media> m_media;
    std::unique_ptr<MovieSound> m_sound;
    MovieClock m_clock;
    MovieFrameBuffers* m_registered = nullptr;
    std::unique_ptr<std::uint8_t[]> m_planeMemory;

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_frames = 0;
    std::uint32_t m_frameNumber = 1;
    std::uint32_t m_frameRate = 0;
    std::uint32_t m_frameRateDivisor = 1;
    std::uint32_t m_flags = 0;

    std::uint32_t m_decodedFrames = 0;
    bool m_started = false;
    std::uint64_t m_startTicks = 0;
    bool m_paused = false;
    std::uint64_t m_pausedAt = 0;
};

// Why the last Open failed; a printable text, empty before any failure.
const char* GetLastMovieError();

} // namespace Zel
