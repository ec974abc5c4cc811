/*
 * Answers the movie player's questions from the client's core and options, which are read on each
 * call, so a changed setting counts at once.
 */
#include "client/ClientMovieHost.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"

namespace {

constexpr std::uint8_t kFullMovieVolume = 100;

} // namespace

void ClientMovieHost::StopAreaAmbientSound()
{
    const CClientAppCore* const core = m_app.GetCore();
    // Without options or a loaded module the area stays null and no sound is touched; the core
    // itself must exist.
    CQVCArea* const area = core->options != nullptr && core->loadedModule != nullptr
                               ? core->loadedModule->GetArea()
                               : nullptr;
    if (area != nullptr) {
        area->GetAmbientSound().Stop(true);
    }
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
