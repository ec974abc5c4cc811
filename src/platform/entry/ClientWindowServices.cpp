#include "platform/entry/ClientWindowServices.h"

#include <memory>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/ConsoleCommand.h"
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

std::uint64_t ClientWindowServices::GetWorldClockMicroseconds() const
{
    const CClientExoApp* client = GetHostClient();
    const CQVWorldClock* timer = client ? client->GetWorldTimer() : nullptr;
    return timer ? timer->ClockMicroseconds() : 0;
}

namespace {

ClientWindowServices g_services;

// The console's "infiniteuses": items are used without spending charges
// or uses until it is given again.
void ToggleInfiniteUses()
{
    const CClientExoApp* client = GetHostClient();
    if (CQVClientOptions* options = client ? client->GetOptions() : nullptr)
        options->infiniteUses = options->infiniteUses != 0 ? 0 : 1;
}

std::unique_ptr<ConsoleCommand> g_infiniteUses;

} // namespace

void InstallClientWindowServices()
{
    SetWindowClientServices(&g_services);
    g_infiniteUses = std::make_unique<ConsoleCommand>("infiniteuses", &ToggleInfiniteUses);
}

void RemoveClientWindowServices()
{
    g_infiniteUses.reset();
    SetWindowClientServices(nullptr);
}

} // namespace Zel
