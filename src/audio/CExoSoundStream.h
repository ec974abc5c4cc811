// A sound played from its file as it is read, never held whole: the title,
// load and conversation music and the spoken voices. The file, a WAV or an
// MP3 (told apart by its content, whatever its extension), lies in the
// stream folder its flags choose; it is decoded a quarter second at a time
// into a small ring of OpenAL buffers that the sound system's per-frame
// update refills, and rewound at its end while the stream loops. The volume
// is the stream's times its priority group's times the options' volume of
// the group's category. Whoever plays a stream owns it; it plays through the
// program's sound system and stays silent without one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSupport.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"

class CExoSoundSystem;

class CExoSoundStream {
public:
    static constexpr std::int32_t kMaxVolume = 127;
    // The resource types a stream is asked for; either kind of file plays
    // under either.
    static constexpr std::uint16_t kTypeWav = 4;
    static constexpr std::uint16_t kTypeMp3 = 8;

    CExoSoundStream();
    // Stops the sound and closes its file.
    ~CExoSoundStream();
    CExoSoundStream(const CExoSoundStream&) = delete;
    CExoSoundStream& operator=(const CExoSoundStream&) = delete;

    // Opens the file of the name and starts it from its beginning: from
    // "HD0:STREAMWAVES" with the wave-folder flag, else from
    // "HD0:STREAMMUSIC" with the music-folder flag, else from
    // "HD0:STREAMSOUNDS"; the extension of the type is tried first, then the
    // other one. 1 when it started (or, without a sound device, when the
    // file opened and would play), 0 when no file of the name exists or the
    // one found cannot be played, which is logged with the file's name. The
    // last value is accepted for the callers' shape and has no meaning here.
    std::int32_t Play(const CExoText& name, std::uint16_t type, std::int32_t waveFolder, std::int32_t musicFolder,
                      std::int32_t extra = 0);
    // Plays the last file played again from its beginning, as Play did.
    std::int32_t Restart();
    // Stops the sound and closes its file.
    void Stop();
    // Pauses a playing stream where it is; Resume goes on from there.
    void Pause();
    void Resume();
    // Lowers the volume linearly to nothing over the given length, then
    // stops.
    void FadeOut(std::uint32_t milliseconds);
    // True while its sound plays (also while the sound system holds every
    // sound), false once stopped, paused or played to its end.
    bool IsPlaying() const;
    // The OpenAL source the sound plays through; 0 while it has none.
    std::uint32_t GetALSource() const { return m_source; }
    // The name last played.
    const CExoText& GetResName() const { return m_name; }
    // The device path of the file the last Play found; empty when it found
    // none.
    const std::string& GetFilePath() const { return m_filePath; }

    // At the end of its file a looping stream starts again.
    void SetLooping(bool looping) { m_looping = looping; }
    // Clamped to 0..127.
    void SetVolume(std::int32_t volume);
    std::int32_t GetVolume() const { return m_volume; }
    // The group's volume, distances and volume category.
    void SetPriorityGroup(std::int32_t group);
    std::int32_t GetPriorityGroup() const { return m_priorityGroup; }
    // A positional stream is placed in the world and fades with its
    // distance from the listener; any other plays at the listener. A stream
    // that is positional as it starts plays its file in one channel.
    void SetPositional(bool positional);
    void SetPosition(const Vector& position);
    // On (the default), a positional stream is heard from where it stands
    // around the listener; off, each update puts it straight ahead at its
    // distance, so that it fades with the distance but never pans.
    void SetListenerOption(bool on);

    // Plays through this system from now on; a stream plays through the
    // program's sound system (GetSoundSystem) unless it was attached to
    // another before it first played.
    void AttachToSystem(CExoSoundSystem& system);
    // The sound system's service: each frame refills the queue and moves
    // the fade on; mode 5 holds the sound and 6 lets it go on; a volume
    // change of the options is applied; a system that goes takes the
    // stream's sound objects with it.
    void Service(std::uint32_t now);
    void PauseForSystem(bool pause);
    void ApplyVolume() const;
    void DetachFromSystem();

private:
    class Decoder;

    // The device path of the first file of the name that exists, empty when
    // none does.
    std::string FindFile() const;
    bool MakeObjects();
    void StartSound();
    // Decodes the next chunk into the buffer and queues it; false once the
    // file has no more to give.
    bool QueueChunk(std::uint32_t buffer);
    void Refill();
    void ApplyPlacement() const;
    void ReleaseObjects();

    CExoSoundSystem* m_system = nullptr;
    std::unique_ptr<Decoder> m_decoder;
    std::vector<std::int16_t> m_chunk;
    std::uint32_t m_source = 0;
    std::vector<std::uint32_t> m_freeBuffers;
    std::vector<std::uint32_t> m_buffers;

    CExoText m_name;
    std::string m_filePath;
    std::uint16_t m_type = kTypeMp3;
    std::int32_t m_waveFolder = 0;
    std::int32_t m_musicFolder = 0;

    std::int32_t m_volume = kMaxVolume;
    std::int32_t m_priorityGroup = 0;
    Vector m_position;
    bool m_positional = false;
    bool m_listenerOption = true;
    bool m_looping = false;

    // From the start until stopped or played to the end.
    bool m_active = false;
    // The file has given its last sample.
    bool m_ended = false;
    bool m_paused = false;
    // Started or paused while the system held every sound.
    bool m_heldBySystem = false;
    SoundFade m_fade;
};
