// What the movie queue needs from the client application, which lies above
// the base library: stopping the current area's ambient sound before a list
// plays, the ending's own-music flag and the options' movie volume. The
// client installs its answer once it has started; with none installed
// movies play at full volume and nothing is stopped.
#pragma once

#include <cstdint>

class CExoMovieHost {
public:
    virtual ~CExoMovieHost() = default;
    // Stops the current area's ambient sound and music entirely, when the
    // client has options and its module has a current area.
    virtual void StopAreaAmbientSound() = 0;
    // True while the ending plays its own music: movies then play silent.
    virtual bool IsEndMovieMusicOn() const = 0;
    // The options' movie volume, 0-100.
    virtual std::uint8_t GetMovieVolume() const = 0;
};

// The installed host, not owned; null for none.
void SetMovieHost(CExoMovieHost* host);
CExoMovieHost* GetMovieHost();
