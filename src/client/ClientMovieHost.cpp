#include "client/ClientMovieHost.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"

namespace {

constexpr std::uint8_t kFullMovieVolume = 100;

} // namespace

void ClientMovieHost::StopAreaAmbientSound()
{
    // The sound to stop is that of the loaded module's current area. The
    // client loads no module yet (GetModule stays null), so no area sound
    // plays and there is nothing to stop.
}

bool ClientMovieHost::IsEndMovieMusicOn() const
{
    return m_app.GetCore()->endMovieMusic != 0;
}

std::uint8_t ClientMovieHost::GetMovieVolume() const
{
    const CQVClientOptions* const options = m_app.GetOptions();
    return options != nullptr ? options->movieVolume : kFullMovieVolume;
}
