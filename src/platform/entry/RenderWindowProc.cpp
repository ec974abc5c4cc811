#include "platform/entry/RenderWindowProc.h"

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "platform/entry/CAppHost.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"
#include "render/CVorpen.h"
#include "server/CServerExoApp.h"

namespace {

// The window-close reason the client is told.
constexpr std::int32_t kCloseReasonWindow = 16;

bool g_appActive = false;

} // namespace

LRESULT RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CAppHost* host = GetAppHost();
    if (message == WM_CLOSE && host) {
        // The window is never destroyed here: the client ends the program,
        // which tears the window down in order.
        host->GetClient()->OnWindowClose(kCloseReasonWindow);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void DeactivateApp()
{
    if (!g_appActive)
        return;
    CAppHost* host = GetAppHost();
    if (host) {
        if (CServerExoApp* server = host->GetServer()) {
            host->serverWasPaused = server->IsPaused(CClientExoApp::kPlayerPauseBit) ? 1 : 0;
            if (!host->serverWasPaused)
                server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, true);
        }
        host->GetClient()->SetInputActive(0, 0);
    }
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->SetSoundMode(kSoundModePauseAll);
    g_appActive = false;
}

void ActivateApp()
{
    if (g_appActive)
        return;
    g_appActive = true;
    CAppHost* host = GetAppHost();
    if (!host)
        return;
    CServerExoApp* server = host->GetServer();
    if (server && !host->serverWasPaused)
        server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
    CClientExoApp* client = host->GetClient();
    client->SetInputActive(1, 0);
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->SetSoundMode(kSoundModeResumeAll);
    CQVClientOptions* options = client->GetOptions();
    if (CVorpen* renderer = GetVorpen(); renderer && options)
        renderer->SetGamma(1, options->gamma[0], options->gamma[1]);
}

bool IsAppActive()
{
    return g_appActive;
}

namespace Zel {

ConsoleLine& GetConsoleLine()
{
    static ConsoleLine line;
    return line;
}

} // namespace Zel
