// The client's answers to the engine's movie player: the options' movie
// volume, the ending's own-music flag and stopping the current area's
// ambient sound before a list plays. The client installs one once it has
// started and removes it at shutdown.
#pragma once

#include "exobase/CExoMovieHost.h"

class CClientExoApp;

class ClientMovieHost final : public CExoMovieHost {
public:
    explicit ClientMovieHost(CClientExoApp& app) : m_app(app) {}

    void StopAreaAmbientSound() override;
    bool IsEndMovieMusicOn() const override;
    // Full volume while the client has no options.
    std::uint8_t GetMovieVolume() const override;

private:
    CClientExoApp& m_app;
};
