// The ambient sound of a client area: its looping background sound and its
// music stream. The movie queue stops it entirely before a list of movies
// plays; the audio layer starts it.
#pragma once

class CQVCAmbientSound {
public:
    // Stops the background sound; a full stop also stops the music stream
    // and clears the playing state, so that nothing resumes by itself.
    void Stop(bool fullStop);
    // Starts the background sound again when the area's sound is meant to
    // be on; after a full stop nothing restarts.
    void Restart() { ambientPlaying = playing; }

    bool ambientPlaying = false;
    bool musicPlaying = false;
    // Whether the area's sound is meant to be on; kept by a partial stop.
    bool playing = false;
};
