#include "platform/entry/WinMain.h"

#include <cstdio>
#include <iterator>
#include <memory>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoSystem.h"
#include "exobase/ConsoleCommands.h"
#include "exobase/VersionInfo.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CNetLayer.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "platform/Preferences.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/ClientWindowServices.h"
#include "platform/entry/ExoInputWindowAdapter.h"
#include "platform/entry/RenderWindowProc.h"
#include "platform/win32/GDI.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/SystemParameters.h"
#include "platform/win32/SystemTime.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"
#include "render/CVorpen.h"
#include "render/gui/DebugText.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr GLbitfield kClearColourDepthStencil = 0x4500;
constexpr GLenum kCullFace = 0x0B44;
constexpr GLenum kDepthTest = 0x0B71;
constexpr GLenum kLighting = 0x0B50;
constexpr GLenum kTexture2D = 0x0DE1;
constexpr GLenum kBlend = 0x0BE2;
constexpr GLenum kAlphaTest = 0x0BC0;
constexpr GLenum kSourceAlpha = 770;
constexpr GLenum kOneMinusSourceAlpha = 771;

// Seconds the console's lines stay on screen.
constexpr float kConsoleTextSeconds = 5.0f;
// The colours of the console's cursor and of the frame rate.
constexpr float kConsoleCursorColour[4] = {0.7f, 0.7f, 0.3f, 1.0f};
constexpr float kFrameRateColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Window class and window styles of the render window.
constexpr UINT kRenderWindowClassStyle = 11;
constexpr DWORD kRenderWindowExtendedStyle = 0x40000;
constexpr DWORD kRenderWindowStyle = 0x2CA0000;

// Mode of the in-game director while the in-game interface is up, and the
// game-record mode that forbids the background quick save.
constexpr std::int32_t kInGameInterfaceMode = 1;
constexpr std::int32_t kNoQuickSaveMode = 2;

struct EntryRun {
    // Set at any time from the start on: a quit read while the program
    // starts up ends it before the first frame.
    std::int32_t quit = 0;
    // The word parameter of a quit message read while loading.
    WPARAM quitCode = 0;
    bool showFps = false;
    bool firstRun = false;
    bool displayChangeInProgress = false;
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    HWND parentWindow = nullptr;
    DWORD previousFpsTime = 0;
    std::uint64_t framesDrawn = 0;
};

EntryRun g_run;

// Each frame is drawn over the whole display mode the window was made for;
// the window modes put it where the window shows it.
void SetFrameViewport()
{
    const Zel::EntryState& state = Zel::GetEntryState();
    SetViewportUnshifted(0, 0, state.screenWidth, state.screenHeight);
}

CServerExoApp* Server()
{
    CAppHost* host = GetAppHost();
    return host ? host->GetServer() : nullptr;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    windowClass.style = kRenderWindowClassStyle;
    windowClass.lpfnWndProc = RenderWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, reinterpret_cast<const char*>(101));
    windowClass.hbrBackground = GetStockObject(4);
    windowClass.lpszClassName = "Render Window";
    RegisterClassA(&windowClass);
    return CreateWindowExA(kRenderWindowExtendedStyle, "Render Window",
                           GetVersionInfo().productTitle.GetChars(), kRenderWindowStyle, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           instance, nullptr);
}

// A first run is one whose settings file has no "Disable Sound" key yet; it
// gets the key and the start-up movies.
void ReadSoundSwitch()
{
    CExoSettingsFile settings;
    CExoText value;
    if (settings.ReadEntry(value, kSettingsFileName, "Sound Options", "Disable Sound")) {
        SetSoundDisabled(value.ToInt() != 0);
        return;
    }
    g_run.firstRun = true;
    CExoText zero;
    zero.Format("%d", 0);
    settings.WriteEntry(zero, kSettingsFileName, "Sound Options", "Disable Sound");
}

void SetDisplayGLState()
{
    glClearColor(0, 0, 0, 0);
    glEnable(kCullFace);
    glEnable(kDepthTest);
    glEnable(kLighting);
    glEnable(kTexture2D);
    glEnable(kBlend);
    glBlendFunc(kSourceAlpha, kOneMinusSourceAlpha);
    glEnable(kAlphaTest);
    Zel::GetEntryState().displayChangeRequest = 0;
    glClearColor(0, 0, 0, 0);
}

void StartUp(HINSTANCE instance, int showCommand)
{
    Zel::ChangeToResourceFolder();
    Zel::SetStatusBarVisible(false);
    g_run.showFps = Zel::GetPrefBool("MacShowFPS", false);
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    ExecuteCommandFile("config.txt");

    auto* system = new CExoSystem();
    SetExoSystem(system);
    system->SetUpAliases(kAliasOverrideFileName);

    SetAppHost(new CAppHost());
    CreateRenderWindow(instance, showCommand);
    Zel::SaveAndDisableDesktopSettings();
    ReadSoundSwitch();
    Zel::GetEntryState().idleCallback = PumpMessagesWhileLoading;
}

// The display the client asked for, made (or made again) now.
void ServeDisplayChange()
{
    const Zel::EntryState& state = Zel::GetEntryState();
    if (state.displayChangeRequest == 0)
        return;
    const bool fullScreen = state.displayChangeRequest == 2;
    CClientExoApp* client = GetHostClient();
    if (client && client->GetCore()->endMovieMusic)
        ChangeDisplayMode(640, 480, 32, fullScreen);
    else
        ChangeDisplayMode(state.screenWidth, state.screenHeight, state.colourDepth, fullScreen);
}

// The client's own start-up; false when it failed.
bool StartClient()
{
    CClientExoApp* client = GetHostClient();
    if (client->StartUp(0, CExoText(), CExoText(), CExoText()) != 0)
        return false;
    // From here on the render window reads the client: the console key of
    // the talk table's language, the mouse-look mark, the key recording.
    Zel::InstallClientWindowServices();
    client->CreateSessionObjects();
    client->SetInputActive(1, 0);
    ExecuteCommandFile("startup.txt");
    GLRender::SetPackedColour(0, 0, 0, 0);
    for (std::int32_t stage = 0; stage < static_cast<std::int32_t>(std::size(CServerClientLink::kLoadBarStageShares));
         ++stage)
        client->SetLoadBarStageShare(stage, CServerClientLink::kLoadBarStageShares[stage]);
    // A first run's start-up movies play on the display the client asked
    // for, made for them now; otherwise the first frame makes it.
    if (g_run.firstRun) {
        ServeDisplayChange();
        client->PlayStartupMovies();
    }
    SetFrameViewport();
    client->ShowMainMenu();
    return true;
}

// Drains the message queue; false when a quit message was read.
bool PumpMessages(WPARAM* lastWParam)
{
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        const BOOL notQuit = GetMessageA(&message, nullptr, 0, 0);
        *lastWParam = message.wParam;
        if (!notQuit)
            return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (g_run.quit)
            return true;
    }
    return true;
}

// Enter closes the console and leaves its line for the loop to run, so the
// line runs whether or not the console is still open.
void ServeConsole()
{
    Zel::ConsoleLine& console = Zel::GetConsoleLine();
    if (console.open) {
        AddTimedDebugText(">", 0, 0, kConsoleTextSeconds);
        AddTimedDebugText(console.text.c_str(), 2, 0, kConsoleTextSeconds);
    }
    if (!console.execute)
        return;
    const char* output = ExecuteCommandLine(console.text.c_str());
    AddTimedDebugText(output, 0, 1, kConsoleTextSeconds);
    console.text.clear();
    console.cursor = 0;
    console.execute = false;
}

void DrawConsoleCursor()
{
    const Zel::ConsoleLine& console = Zel::GetConsoleLine();
    if (!console.open)
        return;
    DrawDebugTextInColour(kConsoleCursorColour, "_", console.cursor + 2, 0);
}

void DrawFrameRate()
{
    if (!g_run.showFps)
        return;
    const DWORD now = timeGetTime();
    const DWORD elapsed = now - g_run.previousFpsTime;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", elapsed ? 1000.0 / elapsed : 0.0);
    DrawDebugTextInColour(kFrameRateColour, text, 0, 0);
    g_run.previousFpsTime = timeGetTime();
}

void PresentFrame()
{
    HDC deviceContext = GetDC(g_run.mainWindow);
    if (SwapBuffers(deviceContext))
        ++g_run.framesDrawn;
    SetFrameViewport();
    ReleaseDC(g_run.mainWindow, deviceContext);
}

void RunOneFrame()
{
    ServeDisplayChange();
    const bool moviePlaying = IsHostMoviePlaying();
    if (!moviePlaying)
        glClear(kClearColourDepthStencil);
    DisableLight0();

    g_run.quit |= GetHostClient()->RunFrame();
    if (CAppHost* host = GetAppHost())
        g_run.quit |= host->RunServerTick();

    ServeConsole();
    if (!moviePlaying)
        DrawDebugText();
    DrawConsoleCursor();
    DrawFrameRate();
    if (!moviePlaying && Zel::GetEntryState().displayChangeRequest == 0)
        PresentFrame();
    GetHostClient()->EndFrame();
}

// Runs frames until the quit flag is set or a quit message is read; the
// result is the word parameter of the last message read. A quit that came
// during start-up is kept, so the loop then runs no frame.
WPARAM RunFrameLoop()
{
    WPARAM lastWParam = g_run.quitCode;
    while (!g_run.quit) {
        if (!PumpMessages(&lastWParam) || g_run.quit)
            break;
        RunOneFrame();
    }
    return lastWParam;
}

void ShutDown()
{
    Zel::RemoveClientWindowServices();
    if (CAppHost* host = GetAppHost()) {
        host->StopServer();
        host->GetClient()->ReleaseSession();
        host->GetClient()->Shutdown();
    }
    Zel::RestoreDesktopSettings();
    delete GetAppHost();
    SetAppHost(nullptr);
    delete GetExoSystem();
    SetExoSystem(nullptr);
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand)
{
    g_run = EntryRun{};
    StartUp(instance, showCommand);
    if (!StartClient()) {
        // A client that cannot start is a failed run: the exit code says so,
        // and the runner ends the process with everything left standing.
        std::fprintf(stderr, "The client application failed to start.\n");
        return 1;
    }
    const WPARAM exitCode = RunFrameLoop();
    ShutDown();
    std::printf("Frames drawn: %llu\n", static_cast<unsigned long long>(g_run.framesDrawn));
    return static_cast<int>(exitCode);
}

void CreateRenderWindow(HINSTANCE instance, int)
{
    SetVersionInfo();
    CExoText& buildNumber = GetVersionInfo().buildNumber;
    buildNumber = buildNumber + CExoText(" Graphics ") + CExoText(GLRender::GetRendererIdText());
    HWND window = CreateMainWindow(instance);
    if (window)
        g_run.mainWindow = window;
    g_run.instance = instance;
    g_run.parentWindow = nullptr;
}

void ChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t depth,
                       bool fullScreen)
{
    CVorpen* renderer = GetVorpen();
    if (!renderer)
        return;
    CClientExoApp* client = GetHostClient();
    if (client)
        client->LockInput(CClientExoApp::kDisplayChangeLock);
    const bool wasInProgress = g_run.displayChangeInProgress;
    const std::int32_t windowMode = renderer->GetWindowMode();
    g_run.displayChangeInProgress = true;

    renderer->Shutdown(0, (windowMode != 1 || !fullScreen) ? 1 : 0);
    // The old window goes once nothing uses it any more (below), so that no
    // dead window is left to take messages: each would get the close at exit.
    const HWND oldWindow = g_run.mainWindow;
    g_run.mainWindow = CreateMainWindow(g_run.instance);

    std::int32_t refreshRate = Zel::GetEntryState().refreshRate;
    if (fullScreen) {
        int gameWidth = 0;
        int gameHeight = 0;
        Zel::GetGameScreenSize(&gameWidth, &gameHeight);
        width = gameWidth;
        height = gameHeight;
        std::uint8_t bits = static_cast<std::uint8_t>(depth);
        renderer->FindDisplayMode(&width, &height, &bits, &refreshRate, 1);
        depth = bits;
    }
    renderer->CreateWindowContext(g_run.parentWindow, g_run.mainWindow, width, height, depth, refreshRate,
                                  fullScreen ? 1 : 0, depth, depth);
    GLRender::ApplyGraphicsSettings();
    ShowWindow(g_run.mainWindow, 5);
    SetDisplayGLState();

    // The input object is made again for the new window; the device it had
    // selected carries over.
    const CExoInput* oldInput = GetExoInput();
    const std::uint8_t selectedDevice = oldInput ? oldInput->GetSelectedDevice() : kNoSelectedDevice;
    SetExoInput(nullptr);
    SetExoInput(std::make_unique<CExoInput>(g_run.instance, g_run.mainWindow));
    if (selectedDevice != kNoSelectedDevice)
        GetExoInput()->SelectDevice(selectedDevice);
    Zel::RegisterExoInputWithWindow();
    if (oldWindow)
        DestroyWindow(oldWindow);
    // The drawn pointer's model is made for the new display when the
    // platform has a pointer and the player chose the drawn one over the
    // platform's: a model read before the first display has nothing to draw
    // with.
    if (client != nullptr && CExoInput::HasPointerDevice()) {
        const CQVClientOptions* const options = client->GetOptions();
        client->SetSoftwareCursor(options == nullptr || !options->hardwareMouse);
    }

    DeactivateApp();
    if (client && client->AreInputMappingsLoaded())
        client->RegisterInputMappings();
    ActivateApp();

    if (!wasInProgress)
        g_run.displayChangeInProgress = false;
    if (client)
        client->UnlockInput(CClientExoApp::kDisplayChangeLock);
}

void PumpMessagesWhileLoading()
{
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            g_run.quit = 1;
            g_run.quitCode = message.wParam;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void PumpLoadingFrame(bool stepServer, bool guiOnly, float timeStep)
{
    if (Zel::GetEntryState().snapshotSwitch)
        return;
    RenderFrameHousekeeping();
    CClientExoApp* client = GetHostClient();
    CQVGuiDirector* director = client ? client->GetGuiDirector() : nullptr;
    if (guiOnly) {
        if (director)
            director->Render(timeStep);
    } else {
        const bool moviePlaying = IsHostMoviePlaying();
        if (!moviePlaying) {
            glClear(kClearColourDepthStencil);
            DisableLight0();
        }
        if (director)
            director->Render(timeStep);
        if (!moviePlaying) {
            Zel::ConsoleLine& console = Zel::GetConsoleLine();
            if (console.open) {
                AddTimedDebugText(">", 0, 0, kConsoleTextSeconds);
                AddTimedDebugText(console.text.c_str(), 2, 0, kConsoleTextSeconds);
            }
            DrawDebugText();
            PresentFrame();
        }
    }
    PumpMessagesWhileLoading();
    CNetLayer* clientNet = client ? client->GetNetLayer() : nullptr;
    if (stepServer && GetAppHost()) {
        if (CServerExoApp* server = Server()) {
            server->RunTick();
            PumpMessagesWhileLoading();
            if (clientNet)
                clientNet->DrainIncoming(false);
        }
        if (clientNet)
            clientNet->DrainIncoming(false);
    }
    if (CExoSoundSystem* sound = GetSoundSystem())
        sound->Update();
    if (clientNet)
        clientNet->UpdateConnectionState(0x400000);
    if (director)
        director->Render(0);
}

void SetClearColorFromString(const char* text)
{
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    if (text && std::sscanf(text, "%f %f %f %f", &red, &green, &blue, &alpha) == 4)
        glClearColor(red, green, blue, alpha);
}

void PauseForBackground()
{
    CAppHost* host = GetAppHost();
    if (!host)
        return;
    Zel::EntryState& state = Zel::GetEntryState();
    CClientExoApp* client = host->GetClient();
    state.clientWasPaused = client->GetPauseBits(CClientExoApp::kPlayerPauseBit) ? 1 : 0;
    if (!state.clientWasPaused) {
        client->SetPauseBit(CClientExoApp::kPlayerPauseBit, 1, nullptr);
        state.pausedByBackground = true;
    }
    state.backgroundStartTime = Zel::CurrentFileTime();
    if (GetMiniGameKind() != 0 && !state.miniGamePauseLatch) {
        state.miniGamePauseRequest = 1;
        state.miniGamePauseLatch = true;
    }
}

namespace {

bool CanQuickSave(CAppHost& host, CQVSClient** player)
{
    CServerExoApp* server = host.GetServer();
    if (!server)
        return false;
    *player = server->FindClientByPlayerId(0, 1);
    CQVSCreature* creature = server->FindCreature(server->GetPlayerCreatureId());
    if (!*player || !creature || !creature->LookUpArea())
        return false;
    CClientExoApp* client = host.GetClient();
    if (GetMiniGameKind() != 0 || client->IsMoviePlaying())
        return false;
    CQVGuiInGameDirector* director = client->GetInGameGuiDirector();
    if (!director || director->GetMode() != kInGameInterfaceMode ||
        !director->GetMainInterfacePanel())
        return false;
    return host.GetGameRecord().mode != kNoQuickSaveMode &&
           client->GetCore()->loadedModule != nullptr;
}

} // namespace

void QuickSaveForBackground()
{
    CAppHost* host = GetAppHost();
    CQVSClient* player = nullptr;
    if (!host || !CanQuickSave(*host, &player))
        return;
    Zel::EntryState& state = Zel::GetEntryState();
    CServerExoApp* server = host->GetServer();
    state.snapshotSwitch = false;
    server->SaveGame(0, CExoText("QUICKSAVE"), player, 0);
    state.snapshotSwitch = true;
    server->RunTick();
    CAppHost::GameRecord& record = host->GetGameRecord();
    record.state = 0;
    record.mode = 0;
    record.words[1] = 0;
}

void ResumeFromBackground()
{
    CAppHost* host = GetAppHost();
    if (!host)
        return;
    Zel::EntryState& state = Zel::GetEntryState();
    if (!state.clientWasPaused)
        host->GetClient()->SetPauseBit(CClientExoApp::kPlayerPauseBit, 0, nullptr);
    const std::uint64_t duration = Zel::CurrentFileTime() - state.backgroundStartTime;
    state.accumulatedBackgroundTime += duration;
}

std::int32_t MovieInputLockHook(std::int32_t value)
{
    return value;
}

std::int32_t LoadFinishedHook(std::int32_t value)
{
    return value;
}

std::int32_t ServerTickHook(std::int32_t value)
{
    return value;
}

namespace Zel {

HWND GetMainWindow()
{
    return g_run.mainWindow;
}

std::uint64_t GetFramesDrawn()
{
    return g_run.framesDrawn;
}

} // namespace Zel
