// Fuzzes a streamed sound's file as the music stream plays it: an input is
// the file "HD0:STREAMMUSIC\input.wav", whatever its content. The stream
// opens it (its sound, rate and channels), fills its queue looping, so that
// a short file is rewound into each chunk, and is fed by a few of the sound
// system's updates on OpenAL's null device. What the demuxers and decoders
// make of the bytes is theirs; the stream's checks of what they give are
// what is searched.
#include <cstdint>

#include "ArchiveFuzzing.h"
#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "exobase/CExoText.h"

namespace {

constexpr int kUpdates = 4;

void SetUp()
{
    ArchiveFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias("HD0", ArchiveFuzzing::kFolder);
    static CExoSoundSystem sound;
    SetSoundSystem(&sound);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("streammusic/input.wav", data, size);
    CExoSoundStream stream;
    stream.SetLooping(true);
    if (stream.Play(CExoText("input"), CExoSoundStream::kTypeWav, 0, 1) == 1) {
        for (int update = 0; update < kUpdates; ++update) {
            GetSoundSystem()->Update();
        }
    }
    return 0;
}
