/*
 * Answers the window's questions by looking up the host's client on each call and falling back to
 * zero, false or null when there is none. Install and remove bracket the period in which the
 * window and the console can reach these answers.
 */
#include "platform/entry/ClientWindowServices.h"

#include <memory>

#include "client/CClientExoApp.h"
#include "client/CheatConsoleCommands.h"
#include "platform/entry/CAppHost.h"
#include "server/app/CQVWorldClock.h"

namespace Zel {

std::int32_t ClientWindowServices::GetLanguage() const
{
    const CClientExoApp* client = GetHostClient();
    return client ? static_cast<std::int32_t>(client->GetLanguage()) : 0;
}

void ClientWindowServices::ClearMouseLook()
{
    if (CClientExoApp* client = GetHostClient())
        client->ClearMouseLook();
}

bool ClientWindowServices::IsKeyRecording() const
{
    const CClientExoApp* client = GetHostClient();
    return client && client->IsKeyRecording();
}

std::FILE* ClientWindowServices::GetConsoleKeyRecorder() const
{
    const CClientExoApp* client = GetHostClient();
    return client ? client->GetConsoleKeyRecorder() : nullptr;
}

// Either the client or its timer may be absent, and both cases give 0, which a caller cannot tell
// from a clock reading zero.
std::uint64_t ClientWindowServices::GetWorldClockMicroseconds() const
{
    const CClientExoApp* client = GetHostClient();
    const CQVWorldClock* timer = client ? client->GetWorldTimer() : nullptr;
    return timer ? timer->ClockMicroseconds() : 0;
}

namespace {

// Holds no state and has static storage, so the pointer given to the window stays valid until it
// is removed.
ClientWindowServices g_services;

} // namespace

void InstallClientWindowServices()
{
    SetWindowClientServices(&g_services);
    InstallCheatConsoleCommands();
}

void RemoveClientWindowServices()
{
    RemoveCheatConsoleCommands();
    SetWindowClientServices(nullptr);
}

} // namespace Zel
