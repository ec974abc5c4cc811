// The Windows-style entry: start-up, the frame loop and its ways out, the
// application host, and the background pause, quick save and resume.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVBehaviorCameraDialog.h"
#include "client/CQVCAmbientSound.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCameraOnAStick.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCameraDeath.h"
#include "client/CQVCObject.h"
#include "server/world/ProjectileShot.h"
#include "client/CQVCProjectile.h"
#include "client/CQVClientOptions.h"
#include "datatools/CharGenData.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDirectorData.h"
#include "datatools/GuiDrawData.h"
#include "datatools/GuiHudData.h"
#include "datatools/GuiLayoutBuilder.h"
#include "datatools/GuiScreensData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoSystem.h"
#include "exobase/ConsoleCommand.h"
#include "exobase/ConsoleCommands.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiMainMenu.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "gui/ingame/CQVGuiContainer.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "gui/ingame/CQVGuiInGameAbilities.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiSkillInfoBox.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/CQVGuiScriptSelect.h"
#include "datatools/GuiCharacterData.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiInGameMessages.h"
#include "gui/ingame/CQVGuiLoadScreen.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiToolTipPanel.h"
#include "net/CNetLayer.h"
#include "net/MessageMajor.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "platform/LocalNotifications.h"
#include "platform/PlatformCore.h"
#include "platform/Preferences.h"
#include "platform/WinRuntime.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/RenderWindowProc.h"
#include "platform/entry/Runner.h"
#include "platform/entry/WinMain.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"
#include "render/CVorpen.h"
#include "render/device/GLRender.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"
#include "exobase/Quaternion.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLES2Functions.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CombatEffects.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "support/ServerFixture.h"
#include "platform/entry/WinMainFixture.h"
#include "support/WarningsLog.h"

namespace {

namespace fs = std::filesystem;
using namespace Zel::EntryTest;

// The system's quit (SIGINT, SIGTERM) asks nothing: the loop ends before
// another frame, shuts the client down and exits with 0.
TEST_F(WinMainTest, ASystemQuitEndsAtOnceThroughShutdownWithExitZero)
{
    EXPECT_EQ(RunEntry(ScriptedHooks::Action::PlatformQuit), 0);
    EXPECT_EQ(Zel::GetFramesDrawn(), 0u);
    EXPECT_EQ(GetAppHost(), nullptr);
}

TEST_F(WinMainTest, QuitMessageEndsTheLoopWithItsExitCode)
{
    EXPECT_EQ(RunEntry(ScriptedHooks::Action::QuitMessage), 7);
    EXPECT_EQ(Zel::GetFramesDrawn(), 0u);
}

// A long load during start-up (here a start-up script command) reads the
// quit message: the program ends before its first frame, with the quit's
// exit code.
void PumpAfterQuit()
{
    PostQuitMessage(9);
    Zel::GetEntryState().idleCallback();
}
const ConsoleCommand g_quitWhileLoading("testquitwhileloading", &PumpAfterQuit);

TEST_F(WinMainTest, AQuitReadDuringStartUpIsKept)
{
    std::ofstream(m_resources / "startup.txt") << "testquitwhileloading\n";
    // Should the quit be lost, the program is closed after a few frames.
    bool closing = false;
    m_hooks.step = [&] {
        if (!closing && Zel::GetFramesDrawn() >= 3) {
            closing = true;
            m_hooks.action = ScriptedHooks::Action::PlatformQuit;
        }
    };
    EXPECT_EQ(RunEntry(ScriptedHooks::Action::None), 9);
    EXPECT_EQ(Zel::GetFramesDrawn(), 0u);
}

TEST_F(WinMainTest, ADisplayChangeDestroysTheWindowItReplaces)
{
    // The first frame makes the display, and with it a new main window.
    HWND first = nullptr;
    bool checked = false;
    m_hooks.step = [&] {
        if (!first)
            first = Zel::GetMainWindow();
        if (!checked && Zel::GetMainWindow() != first) {
            EXPECT_EQ(Zel::FindWindowRecord(first), nullptr);
            EXPECT_NE(Zel::FindWindowRecord(Zel::GetMainWindow()), nullptr);
            checked = true;
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        }
    };
    EXPECT_EQ(RunEntry(ScriptedHooks::Action::None), 7);
    EXPECT_TRUE(checked);
}

// The client's start-up makes the renderer object, whose window context sets
// the device up with the settings file's graphics options and display; the
// client's end releases it.
TEST_F(WinMainTest, StartUpMakesTheRendererAndItsDevice)
{
    WriteSettings("[Graphics Options]\nGrass=0\n");
    bool checked = false;
    m_hooks.step = [&] {
        if (checked || Zel::GetFramesDrawn() < 1)
            return;
        CVorpen* renderer = GetVorpen();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->GetRenderContext(), nullptr);
        EXPECT_NE(renderer->GetInternalGL(), nullptr);
        EXPECT_NE(GLRender::GetRequestPool(), nullptr);
        EXPECT_NE(GetRendererVertexProgram(0), nullptr);
        EXPECT_EQ(GLRender::GetRenderOptions().grass, 0);
        // The settings' display: an 800 x 600 window.
        EXPECT_NE(renderer->GetWindowMode(), 1);
        EXPECT_EQ(Zel::GetEntryState().screenWidth, 800);
        EXPECT_EQ(Zel::GetEntryState().screenHeight, 600);
        checked = true;
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(checked);
    EXPECT_EQ(GetVorpen(), nullptr);
    EXPECT_EQ(GLRender::GetRequestPool(), nullptr);
    GLRender::EnableGrass();
}

// The client's start-up gives the render window the client's services: the
// console key of the talk table's language (176 for language 2), the key
// recording stamped with the client's world timer, and the mouse-look mark
// that a cancel-mode message clears.
TEST_F(WinMainTest, TheWindowReadsTheClientOnceItHasStarted)
{
    DataTools::TlkFileSpec talkTable;
    talkTable.languageId = 2;
    talkTable.entries = {{.text = "Hello"}};
    std::ofstream(m_resources / "dialog.tlk", std::ios::binary) << DataTools::BuildTlk(talkTable);
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    const fs::path recording = fs::path(std::getenv("HOME")) / "keys.txt";
    Zel::GetConsoleLine() = Zel::ConsoleLine{};

    constexpr WPARAM kConsoleKeyOfLanguage2 = 176;
    bool posted = false;
    bool checked = false;
    m_hooks.step = [&] {
        CClientAppCore* core = GetHostClient()->GetCore();
        if (!posted) {
            core->keyRecording = true;
            core->keyRecorder.reset(std::fopen(recording.c_str(), "w"));
            core->lookHeld = 1;
            PostMessageA(Zel::GetMainWindow(), WM_CHAR, kConsoleKeyOfLanguage2, 0);
            PostMessageA(Zel::GetMainWindow(), WM_CANCELMODE, 0, 0);
            posted = true;
        } else if (!checked && Zel::GetFramesDrawn() >= 1) {
            EXPECT_TRUE(Zel::GetConsoleLine().open);
            EXPECT_EQ(core->lookHeld, 0);
            checked = true;
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(checked);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};

    std::ifstream file(recording);
    const std::string recorded((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int milliseconds = -1;
    char kind = 0;
    int code = 0;
    ASSERT_EQ(std::sscanf(recorded.c_str(), "%d %c %d", &milliseconds, &kind, &code), 3) << recorded;
    EXPECT_GE(milliseconds, 0);
    EXPECT_EQ(kind, 'C');
    EXPECT_EQ(code, 176);
}

TEST_F(WinMainTest, TheConsoleTogglesInfiniteUsesOnceTheClientHasStarted)
{
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    std::vector<std::int32_t> seen;
    m_hooks.step = [&] {
        if (!seen.empty() || GetServerExoApp() == nullptr) {
            return;
        }
        const CQVClientOptions* options = GetHostClient()->GetOptions();
        ASSERT_NE(options, nullptr);
        seen.push_back(options->infiniteUses);
        ExecuteCommandLine("infiniteuses");
        seen.push_back(options->infiniteUses);
        ExecuteCommandLine("infiniteuses");
        seen.push_back(options->infiniteUses);
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_STREQ(ExecuteCommandLine("infiniteuses"), "Function infiniteuses not found") << "gone with the client";
}

void TypeText(const std::string& text)
{
    for (const char character : text) {
        const char one[2] = {character, '\0'};
        PushKey(static_cast<SDL_Keycode>(character), one);
    }
}

// The console as a player uses it, by keys alone: the grave accent opens
// it, Tab completes the command's name, Return runs the line (here it
// turns infinite uses on) and closes the console; Escape closes it again
// and drops its line unrun.
TEST_F(WinMainTest, TheConsoleRunsALineTypedOnTheKeyboardAndEscapeClosesIt)
{
    // The demo's talk table, whose language has the grave accent for its
    // console key.
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    int stage = 0;
    std::uint64_t stageFrame = 0;
    std::int32_t usesAfterReturn = -1;
    std::int32_t usesAfterEscape = -1;
    bool openBeforeEscape = false;
    std::string lineBeforeEscape;
    bool openAfterEscape = true;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr || client->GetOptions() == nullptr || Zel::GetFramesDrawn() < stageFrame + 2)
            return;
        stageFrame = Zel::GetFramesDrawn();
        if (stage == 0) {
            PushKey(SDLK_BACKQUOTE, "`");
            TypeText("infiniteu");
            PushKey(SDLK_TAB);
            PushKey(SDLK_RETURN);
        } else if (stage == 1) {
            usesAfterReturn = client->GetOptions()->infiniteUses;
            PushKey(SDLK_BACKQUOTE, "`");
            TypeText("infiniteuses");
        } else if (stage == 2) {
            openBeforeEscape = Zel::GetConsoleLine().open;
            lineBeforeEscape = Zel::GetConsoleLine().text;
            PushKey(SDLK_ESCAPE);
        } else {
            openAfterEscape = Zel::GetConsoleLine().open;
            usesAfterEscape = client->GetOptions()->infiniteUses;
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        }
        ++stage;
    };
    RunEntry(ScriptedHooks::Action::None);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    EXPECT_EQ(usesAfterReturn, 1) << "Return ran the completed line";
    EXPECT_TRUE(openBeforeEscape);
    EXPECT_EQ(lineBeforeEscape, "infiniteuses");
    EXPECT_FALSE(openAfterEscape) << "Escape closed the console";
    EXPECT_EQ(usesAfterEscape, 1) << "and ran nothing";
}

// The brightest pixel (by its red) of a rectangle of the frame: a glyph
// lights some of its cell's pixels, not all.
std::array<GLubyte, 4> BrightestPixel(GLint x, GLint y, GLsizei width, GLsizei height)
{
    std::vector<GLubyte> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::array<GLubyte, 4> brightest{};
    for (std::size_t at = 0; at < pixels.size(); at += 4)
        if (pixels[at] >= brightest[0])
            std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                      pixels.begin() + static_cast<std::ptrdiff_t>(at + 4), brightest.begin());
    return brightest;
}

// The colours of the first six cells of the top row of the 10 x 14 pixel
// grid, read back after the frame in which the demo ran at least frames
// frames past the first pump that found the client; at that pump, start
// runs once.
constexpr std::uint64_t kFontLoadFrames = 120;

std::vector<std::array<GLubyte, 4>> ReadTopRowCells(ScriptedHooks& hooks, std::uint64_t frames,
                                                    const std::function<void()>& start)
{
    std::uint64_t startedAt = 0;
    std::vector<std::array<GLubyte, 4>> cells;
    hooks.step = [&] {
        if (!GetHostClient() || Zel::GetFramesDrawn() < 1 || !cells.empty())
            return;
        if (startedAt == 0) {
            start();
            startedAt = Zel::GetFramesDrawn();
            return;
        }
        if (Zel::GetFramesDrawn() < startedAt + frames)
            return;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const GLint rows = viewport[3] / 14;
        const GLint columns = viewport[2] / 10;
        const GLint bottom = viewport[1] + (rows - 1) * viewport[3] / rows;
        // Two pixels below the cell too: an underscore sits at a glyph's foot.
        for (GLint column = 0; column < 6; ++column)
            cells.push_back(BrightestPixel(viewport[0] + column * viewport[2] / columns, bottom - 2, 10, 16));
        // The console font may still be loading on a busy machine: the row
        // is read again each frame until its first cell shows, for a while.
        if (cells[0][0] <= 128 && Zel::GetFramesDrawn() < startedAt + frames + kFontLoadFrames) {
            cells.clear();
            return;
        }
        hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, 5);
    return cells;
}

bool Lit(const std::array<GLubyte, 4>& cell)
{
    return cell[0] > 128;
}

// With cheats on, the console key opens the console; each frame then draws
// its prompt, its line and its cursor on the top row in the demo's console
// font.
TEST_F(WinMainTest, TheOpenConsoleDrawsItsLineOnTheTopRow)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    const auto cells = ReadTopRowCells(m_hooks, 2, [] {
        for (const WPARAM key : {WPARAM{'`'}, WPARAM{'a'}, WPARAM{'b'}})
            PostMessageA(Zel::GetMainWindow(), WM_CHAR, key, 0);
    });
    EXPECT_TRUE(Zel::GetConsoleLine().open);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_TRUE(Lit(cells[0])) << "the prompt";
    EXPECT_FALSE(Lit(cells[1]));
    EXPECT_TRUE(Lit(cells[2])) << "the line";
    EXPECT_TRUE(Lit(cells[3]));
    EXPECT_TRUE(Lit(cells[4])) << "the cursor after the line";
    EXPECT_NEAR(cells[4][2], 76, 8) << "drawn in the cursor's yellow";
    EXPECT_FALSE(Lit(cells[5]));
}

// The "MacShowFPS" preference draws the frame rate ("%.2f", at least four
// characters) in white at the top left of every frame.
TEST_F(WinMainTest, TheFrameRatePreferenceDrawsTheRateAtTheTopLeft)
{
    Zel::SetBundleResourceFolder("");
    const fs::path preferences = Zel::GetPreferencesFilePath();
    fs::create_directories(preferences.parent_path());
    std::ofstream(preferences) << "MacShowFPS = 1\n";
    const auto cells = ReadTopRowCells(m_hooks, 1, [] {});
    fs::remove(preferences);
    ASSERT_EQ(cells.size(), 6u);
    for (std::size_t cell = 0; cell < 4; ++cell) {
        EXPECT_TRUE(Lit(cells[cell])) << cell;
        EXPECT_GT(cells[cell][2], 240) << cell;
    }
}

TEST_F(WinMainTest, FirstRunWritesTheSoundSwitch)
{
    WriteSettings("", true);
    RunEntry(ScriptedHooks::Action::QuitMessage);
    CExoSettingsFile settings;
    CExoText value;
    ASSERT_TRUE(settings.ReadEntry(value, kSettingsFile, "Sound Options", "Disable Sound"));
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(IsSoundDisabled());
}

TEST_F(WinMainTest, AnyNonZeroSoundSwitchDisablesSound)
{
    WriteSettings("[Sound Options]\nDisable Sound=5\n");
    RunEntry(ScriptedHooks::Action::QuitMessage);
    EXPECT_TRUE(IsSoundDisabled());
}

// The client's start-up makes the sound system: on a device unless "Disable
// Sound" is set, with its voice counts written back ("Number 3D Voices"
// out of range gives the default) and "Sound Init" back at "0"; shutdown
// deletes it.
TEST_F(WinMainTest, TheClientStartUpMakesTheSoundSystemOnADeviceUnlessSoundIsDisabled)
{
    struct Case {
        const char* disableSound;
        bool device;
    };
    for (const Case& c : {Case{"0", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.disableSound);
        WriteSettings(std::string("[Sound Options]\nDisable Sound=") + c.disableSound +
                      "\nNumber 2D Voices=12\nNumber 3D Voices=9000\n");
        bool checked = false;
        m_hooks.step = [&] {
            if (checked || Zel::GetFramesDrawn() < 1)
                return;
            checked = true;
            const CExoSoundSystem* const sound = GetSoundSystem();
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->HasDevice(), c.device);
            EXPECT_EQ(alcGetCurrentContext() != nullptr, c.device);
            EXPECT_EQ(sound->Get2DVoices(), 12);
            EXPECT_EQ(sound->Get3DVoices(), CExoSoundSystem::kDefault3DVoices);
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        };
        RunEntry(ScriptedHooks::Action::None);
        EXPECT_TRUE(checked);
        EXPECT_EQ(GetSoundSystem(), nullptr);
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
        CExoSettingsFile settings;
        for (const auto& [key, value] : {std::pair{"Sound Init", "0"}, std::pair{"Number 2D Voices", "12"},
                                         std::pair{"Number 3D Voices", "16"}, std::pair{"Force Software", "0"}}) {
            CExoText written;
            ASSERT_TRUE(settings.ReadEntry(written, kSettingsFile, "Sound Options", key)) << key;
            EXPECT_EQ(written, value) << key;
        }
    }
}

// Start-up starts a new game in the first module of the built demo data:
// the server loads it over its ticks, the client runs it once it has
// loaded, and the module's load script runs.
TEST_F(WinMainTest, StartUpLoadsAndRunsTheFirstModule)
{
    Zel::SetBundleResourceFolder("");
    bool running = false;
    bool loadScriptRan = false;
    // What the game start's messages leave behind on each side: the client
    // heard the module loaded (1/1, and asked to run it) and running (1/3);
    // the traveller it then uploaded (2/1) is the player's creature; the
    // client built the module it was described (3/1) and said so (3/2), and
    // the player entered the area whose message (4/1) followed: the client
    // built its area from that message alone, the server's area with the
    // module's entry point. The first object update passes fill the load
    // bar to its end (99); the last one's progress record makes the client
    // say it has the area (4/3), the traveller then stands at the entry and
    // the client, told he is the player's creature (5/2), shows him there
    // with the camera following him. The in-game panels were made once the
    // module was built, and the game shows its heads-up display (state 1).
    bool panelsAtEntry = false;
    std::int32_t interfaceState = 0;
    bool hudShown = false;
    bool entered = false;
    std::int32_t highestBar = 0;
    bool placed = false;
    Vector placedAt;
    Vector entryPoint;
    std::uint8_t entryState = 0;
    bool shownPlaced = false;
    Vector shownAt;
    bool followed = false;
    std::string creatureName;
    std::string moduleName;
    ObjectId shownArea = kInvalidObjectId;
    ObjectId serverArea = kInvalidObjectId;
    std::string shownResource;
    std::string serverResource;
    std::array<std::int32_t, 3> shownEntry{};
    std::array<std::int32_t, 3> moduleEntry{};
    m_hooks.step = [&] {
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        const CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        if (server && server->GetSessionState() == 2)
            running = true;
        if (GetExoSystem() &&
            std::string(GetExoSystem()->GetLog().GetTextBuffer().GetChars()).find("tw_mod_load") != std::string::npos)
            loadScriptRan = true;
        CQVSClient* const local = server != nullptr ? server->FindClientByPlayerId(0, 1) : nullptr;
        const CQVSPlayer* const player = local != nullptr ? local->AsPlayer() : nullptr;
        if (!entered && player != nullptr && player->enteredArea == 1 && client->GetCore()->serverState == 2 &&
            client->GetModule() != nullptr && client->GetModule()->GetArea() != nullptr) {
            entered = true;
            const CQVSCreature* const creature = server->FindCreature(player->GetControlledObject());
            creatureName = creature != nullptr ? creature->GetStatistics().GetFullName().GetChars() : "";
            moduleName = client->GetModule()->GetModuleName().GetChars();
            const CQVCArea& shown = *client->GetModule()->GetArea();
            shownArea = shown.GetId();
            shownResource = shown.GetDescription().resourceName.GetCString();
            std::copy(std::begin(shown.GetDescription().entry), std::end(shown.GetDescription().entry),
                      shownEntry.begin());
            const CQVSArea& area = *server->GetModule()->GetCurrentArea();
            serverArea = CClientExoApp::ServerToClientObjectId(area.GetId());
            serverResource = area.GetResName().GetCString();
            const CQVSModule::Entry& entry = server->GetModule()->GetEntry();
            moduleEntry = {static_cast<std::int32_t>(entry.x), static_cast<std::int32_t>(entry.y),
                           static_cast<std::int32_t>(entry.z)};
            entryPoint = {entry.x, entry.y, entry.z};
            panelsAtEntry = client->GetInGameGuiDirector()->ArePanelsCreated();
        }
        if (client != nullptr && !placed)
            highestBar = std::max(highestBar, client->GetLoadScreen().barPosition);
        if (entered && !placed && PlacedPlayerCreature(*server) != nullptr) {
            placed = true;
            placedAt = PlacedPlayerCreature(*server)->GetPosition();
            entryState = player->playerState;
        }
        const CQVCCreature* const shown = placed ? client->GetCreatureById(client->GetPlayerCreatureId()) : nullptr;
        if (shown != nullptr && !shownPlaced) {
            shownPlaced = true;
            shownAt = shown->GetPosition();
        }
        if (shownPlaced && !followed)
            followed = shown != nullptr &&
                       client->GetModule()->GetStickCamera()->GetFollowed() == shown->GetModelPart(CQVCAnimBase::kPartModel);
        if (followed && interfaceState == 0) {
            const CQVGuiInGameDirector* const director = client->GetInGameGuiDirector();
            interfaceState = director->GetMode();
            hudShown = director->GetHudPanel() != nullptr &&
                       client->GetGuiDirector()->HasPanel(director->GetHudPanel()) != 0;
        }
        if ((running && loadScriptRan && followed) || Zel::GetFramesDrawn() >= 90)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(running);
    EXPECT_TRUE(panelsAtEntry) << "made with the module";
    EXPECT_EQ(interfaceState, 1);
    EXPECT_TRUE(hudShown);
    EXPECT_TRUE(loadScriptRan);
    EXPECT_TRUE(entered);
    EXPECT_EQ(creatureName, "Wren Ashby");
    EXPECT_EQ(moduleName, "zel_tidewater");
    EXPECT_EQ(shownArea, serverArea);
    EXPECT_EQ(shownResource, serverResource);
    EXPECT_FALSE(shownResource.empty());
    EXPECT_EQ(shownEntry, moduleEntry);
    ASSERT_TRUE(placed);
    EXPECT_LT(DistanceXY(placedAt, entryPoint), 1.0f) << "the traveller stands at the entry";
    EXPECT_EQ(entryState, 2) << "in the game";
    EXPECT_EQ(highestBar, 99) << "the first passes fill the load bar";
    ASSERT_TRUE(shownPlaced) << "the client's copy of the traveller";
    EXPECT_LT(DistanceXY(shownAt, entryPoint), 1.0f);
    EXPECT_TRUE(followed) << "the camera follows him";
}

// Before its client reports the area built, the entering traveller's object
// update passes bring the quay around his entry: the passes run while the
// player is still entering, the area completes (the last progress record),
// and his records hold the quay's harbourmaster, strongbox, ferry gate and
// triggers, while the trapped sea chest is never sent.
TEST_F(WinMainTest, TheEnteringTravellersUpdatePassesBringTheQuayBeforeHeReportsIt)
{
    Zel::SetBundleResourceFolder("");
    bool completed = false;
    std::uint8_t stateWhenComplete = 0;
    std::vector<std::string> sent;
    bool chestSent = true;
    m_hooks.step = [&] {
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CQVSClient* const local = server != nullptr ? server->FindClientByPlayerId(0, 1) : nullptr;
        CQVSPlayer* const player = local != nullptr ? local->AsPlayer() : nullptr;
        const CQVSCreature* const creature =
            player != nullptr ? server->FindCreature(player->GetControlledObject()) : nullptr;
        if (!completed && creature != nullptr && player->enteredArea == 1 &&
            creature->pendingAreaId != kInvalidObjectId && creature->pendingAreaDone == 1) {
            completed = true;
            stateWhenComplete = player->playerState;
            CQVSModule* const module = server->GetModule();
            for (const char* tag : {"tw_harbourmaster", "tw_chest", "tw_ferry_gate", "tw_steps", "tw_venom_needle"}) {
                const ObjectId id = module->GetObjectByTag(CExoText(tag), 0);
                if (id != kInvalidObjectId && player->FindSentObjectState(id) != nullptr) {
                    sent.push_back(tag);
                }
            }
            chestSent = player->FindSentObjectState(module->GetObjectByTag(CExoText("tw_sea_chest"), 0)) != nullptr;
        }
        if (completed || Zel::GetFramesDrawn() >= 60)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(completed);
    EXPECT_EQ(stateWhenComplete, 1) << "still entering: no 4/3 was sent";
    EXPECT_EQ(sent, (std::vector<std::string>{"tw_harbourmaster", "tw_chest", "tw_ferry_gate", "tw_steps",
                                              "tw_venom_needle"}));
    EXPECT_FALSE(chestSent) << "a trapped placeable is never sent";
}

// Whether the object stays out of the area's instance file: the player's
// own creatures are saved with the party.
bool SavedWithTheParty(CServerExoApp& server, ObjectId id)
{
    const CQVSCreature* const creature = server.FindCreature(id);
    return creature != nullptr && (creature->IsPlayerCharacter() || creature->IsPlayerControlled());
}

// The quay's instance file places its objects as the game starts: the
// harbourmaster, the landing steps, the locked strongbox, the trapped sea
// chest, the venom needle, the ferry gate and the cellar grating. A saved game's copy of that
// file brings them all back, with their ids, places and traps, into an area
// whose objects were cleared.
void CheckQuayKeepsItsObjects(CServerExoApp& server)
{
    CQVSModule* const module = server.GetModule();
    ASSERT_NE(module, nullptr);
    CQVSArea* const quay = module->GetCurrentArea();
    ASSERT_NE(quay, nullptr);
    const auto find = [&](const char* tag) { return server.FindServerObject(module->GetObjectByTag(CExoText(tag), 0)); };
    ASSERT_NE(find("tw_steps"), nullptr);
    ASSERT_NE(find("tw_steps")->AsServerTrigger(), nullptr);
    ASSERT_NE(find("tw_sea_chest"), nullptr);
    ASSERT_NE(find("tw_chest"), nullptr);
    ASSERT_NE(find("tw_ferry_gate"), nullptr);
    ASSERT_NE(find("tw_venom_needle"), nullptr);
    const ObjectId chestId = find("tw_sea_chest")->GetId();
    std::vector<ObjectId> trapped{chestId, find("tw_venom_needle")->GetId()};
    std::sort(trapped.begin(), trapped.end());
    const auto sortedTrapped = [&] {
        std::vector<ObjectId> ids = quay->GetTrappedObjects();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(sortedTrapped(), trapped);
    ASSERT_NE(find("tw_harbourmaster"), nullptr);
    const ObjectId harbourmasterId = find("tw_harbourmaster")->GetId();
    const Vector harbourmasterAt = find("tw_harbourmaster")->GetPosition();

    CResGFF saved;
    std::vector<ObjectId> players;
    ASSERT_EQ(quay->BuildInstanceFile(saved, players), 1);
    // The player's creatures are kept apart from the instance file;
    // everything else goes and comes back from it.
    std::vector<ObjectId> objects;
    for (const ObjectId id : quay->GetObjectIds()) {
        if (!SavedWithTheParty(server, id)) {
            objects.push_back(id);
        }
    }
    for (const ObjectId id : objects) {
        delete server.FindServerObject(id);
    }
    ASSERT_EQ(find("tw_steps"), nullptr);
    // A loaded game starts from an area of its own, whose trapped list is
    // empty (a removed placeable leaves its entry behind).
    quay->GetTrappedObjects().clear();
    // The saved file's lists of these objects, read as a saved game's.
    CResGFFStruct root;
    ASSERT_TRUE(saved.GetRootStruct(root));
    quay->LoadCreatureList(saved, root, 1, 0);
    quay->LoadItemList(saved, root, 1, 0);
    quay->LoadDoorList(saved, root, 1, 0);
    quay->LoadTriggerList(saved, root, 1, 0);
    quay->LoadEncounterList(saved, root, 1, 0);
    quay->LoadWaypointList(saved, root, 1);
    quay->LoadPlaceableList(saved, root, 1, 0);
    quay->LoadSoundList(saved, root, 1, 0);
    quay->LoadStoreList(saved, root, 1, 0);

    std::vector<ObjectId> loaded;
    for (const ObjectId id : quay->GetObjectIds()) {
        if (!SavedWithTheParty(server, id)) {
            loaded.push_back(id);
        }
    }
    std::sort(objects.begin(), objects.end());
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, objects);
    EXPECT_EQ(sortedTrapped(), trapped);
    const CQVSTrigger* const steps = find("tw_steps")->AsServerTrigger();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->ContainsPoint(Vector{3.0f, 2.0f, 0.0f}), 1);
    EXPECT_EQ(steps->ContainsPoint(Vector{5.0f, 2.0f, 0.0f}), 0);
    CQVSPlaceable* const chest = find("tw_sea_chest")->AsServerPlaceable();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetId(), chestId);
    EXPECT_EQ(chest->GetPosition().x, 18.0f);
    EXPECT_EQ(chest->trap.trapFlag, 1);
    EXPECT_EQ(chest->trap.disarmDC, 18);
    EXPECT_EQ(chest->GetItemRepository().GetCount(), 1);
    CQVSPlaceable* const strongbox = find("tw_chest")->AsServerPlaceable();
    ASSERT_NE(strongbox, nullptr);
    EXPECT_EQ(strongbox->lock.locked, 1);
    const CQVSDoor* const gate = find("tw_ferry_gate")->AsServerDoor();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->linkedToModule, CExoText("zel_tidewater"));
    const CQVSCreature* const harbourmaster = server.FindCreature(harbourmasterId);
    ASSERT_NE(harbourmaster, nullptr);
    EXPECT_EQ(harbourmaster->LookUpArea(), quay);
    EXPECT_EQ(harbourmaster->GetPosition(), harbourmasterAt);
    EXPECT_STREQ(harbourmaster->scriptHeartbeat.GetChars(), "tw_hmaster_hb");
}

TEST_F(WinMainTest, TheDemoQuayKeepsItsObjectsThroughASaveAndLoad)
{
    Zel::SetBundleResourceFolder("");
    bool checked = false;
    m_hooks.step = [&] {
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        if (!checked && server && server->GetSessionState() == 2) {
            checked = true;
            CheckQuayKeepsItsObjects(*server);
        }
        if (checked || Zel::GetFramesDrawn() >= 60)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(checked);
}

// The quay's instance file places the harbourmaster as the game starts;
// once the game runs, his heartbeat script runs with it.
TEST_F(WinMainTest, TheHarbourmasterStandsOnTheQuayAndHisHeartbeatRuns)
{
    Zel::SetBundleResourceFolder("");
    // A second of program time a frame.
    m_hooks.pumpMicroseconds = 1000000;
    bool placed = false;
    bool heartbeatRan = false;
    m_hooks.step = [&] {
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        if (!placed && server && server->GetSessionState() == 2) {
            CQVSModule* const module = server->GetModule();
            CQVSCreature* const harbourmaster =
                server->FindCreature(module->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
            // With no player on the quay he thinks at the lowest level,
            // where heartbeats come seldom.
            placed = harbourmaster != nullptr && harbourmaster->LookUpArea() == module->GetCurrentArea() &&
                     harbourmaster->GetFirstNameText() == CExoText("Hollis");
        }
        if (placed && GetExoSystem() &&
            std::string(GetExoSystem()->GetLog().GetTextBuffer().GetChars()).find("tw_hmaster_hb") != std::string::npos)
            heartbeatRan = true;
        if (heartbeatRan || Zel::GetFramesDrawn() >= 600)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(placed);
    EXPECT_TRUE(heartbeatRan);
}

// Once the program's client has handed the quay to the player, the game
// takes the input, its area plays the demo's ambient loop from the server
// area's settings, and the sound listener stands three quarters of the way
// from the module camera to the traveller it follows.
TEST_F(WinMainTest, TheQuaysAmbientLoopPlaysOnceTheClientShowsTheArea)
{
    Zel::SetBundleResourceFolder("");
    bool checked = false;
    int framesShown = 0;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetCore()->clientModule.get() : nullptr;
        if (checked || module == nullptr || module->GetArea() == nullptr || module->GetCamera() == nullptr ||
            module->GetStickCamera() == nullptr || client->IsLoadingModule())
            return;
        // The traveller starts on the west end of the quay: once the area
        // has shown a frame, its room is the sound room and the scene's
        // current room.
        CQVCArea* const area = module->GetArea();
        const CQVCCreature* const traveller = client->GetCreatureById(client->GetPlayerCreatureId());
        if (++framesShown < 3 && traveller != nullptr)
            return;
        checked = true;
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
        ASSERT_NE(traveller, nullptr);
        const CQVCRoom* const start = area->GetRoomAt(traveller->GetPosition());
        ASSERT_NE(start, nullptr) << "the traveller stands in no room";
        const RoomNode* const startNode = area->GetScene()->GetRoom(start->GetSceneRoomIndex());
        ASSERT_NE(startNode, nullptr);
        EXPECT_STREQ(startNode->name, "tw_quay01");
        EXPECT_EQ(area->GetSoundRoomIndex(), start->GetSceneRoomIndex());
        EXPECT_EQ(area->GetScene()->GetCurrentRoom(), startNode);
        // The game has the input, and the title music is over.
        EXPECT_EQ(client->GetInputMode(), 0);
        EXPECT_EQ(client->GetCore()->titleMusic, nullptr);
        const CQVCAmbientSound& ambient = module->GetArea()->GetAmbientSound();
        EXPECT_TRUE(ambient.IsPlaying());
        EXPECT_TRUE(ambient.GetLoop().IsPlaying());
        EXPECT_EQ(ambient.GetLoop().GetResName(), "ambientsound");
        EXPECT_EQ(ambient.GetLoop().GetVolume(), 60);
        ALfloat listener[3] = {0.0f, 0.0f, 0.0f};
        alGetListenerfv(AL_POSITION, listener);
        const Vector eye = module->GetCamera()->GetPosition();
        const Vector followed = module->GetStickCamera()->GetTargetPoint();
        const Vector expected = eye + (followed - eye) * 0.75f;
        EXPECT_GT((followed - eye).Magnitude(), 1.0f) << "the camera stands back from the traveller";
        EXPECT_NEAR(listener[0], expected.x, 0.01f);
        EXPECT_NEAR(listener[1], expected.y, 0.01f);
        EXPECT_NEAR(listener[2], expected.z, 0.01f);
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(checked);
}

// Start-up ends at the title's main menu: the GUI director shows it, the
// GUI takes the input and the title music plays on the sound device. The
// game the start-up starts takes it away: once the traveller stands on the
// quay, the menu and its music are gone and the game has the input.
TEST_F(WinMainTest, StartUpShowsTheMainMenuUntilTheQuayRuns)
{
    Zel::SetBundleResourceFolder("");
    bool menuShown = false;
    std::int32_t menuMode = -1;
    bool quayRan = false;
    std::int32_t gameMode = -1;
    bool menuLeft = false;
    bool musicPlayed = false;
    bool musicLeft = false;
    std::uint64_t travellerFrame = 0;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        if (client == nullptr)
            return;
        CClientAppCore& core = *client->GetCore();
        CQVGuiDirector* const director = client->GetGuiDirector();
        if (!menuShown && core.mainMenu != nullptr && director != nullptr) {
            menuShown = true;
            menuMode = client->GetInputMode();
            EXPECT_NE(director->HasPanel(core.mainMenu), 0);
            EXPECT_NE(dynamic_cast<CQVGuiMainMenu*>(core.mainMenu), nullptr);
            ASSERT_NE(core.titleMusic, nullptr);
            EXPECT_STREQ(core.titleMusic->GetResName().GetChars(), "ziv_izize_diri");
            musicPlayed = core.titleMusic->IsPlaying() && GetSoundSystem() != nullptr && GetSoundSystem()->HasDevice();
        }
        CQVCModule* const module = core.clientModule.get();
        if (!menuShown || quayRan || module == nullptr || module->GetArea() == nullptr ||
            client->GetCreatureById(client->GetPlayerCreatureId()) == nullptr)
            return;
        // The frame after the one that brought the traveller starts the
        // module.
        if (travellerFrame == 0)
            travellerFrame = Zel::GetFramesDrawn();
        if (Zel::GetFramesDrawn() <= travellerFrame)
            return;
        quayRan = true;
        gameMode = client->GetInputMode();
        musicLeft = core.titleMusic == nullptr;
        menuLeft = core.mainMenu == nullptr &&
                   std::none_of(director->GetPanels().begin(), director->GetPanels().end(), [](CQVGuiPanel* panel) {
                       return dynamic_cast<CQVGuiMainMenu*>(panel) != nullptr;
                   });
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(menuShown);
    EXPECT_EQ(menuMode, 2);
    EXPECT_TRUE(musicPlayed);
    ASSERT_TRUE(quayRan);
    EXPECT_EQ(gameMode, 0);
    EXPECT_TRUE(menuLeft);
    EXPECT_TRUE(musicLeft);
}

// The demo module runs its world as the program runs: the quay's heartbeat
// script every six game seconds, and the module's hour turning with the
// world clock, two minutes of program time to a game hour from 18:00.
TEST_F(WinMainTest, TheQuayBeatsEverySixGameSecondsAndTheHourTurnsAtTheDemosRate)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 1000000;
    std::vector<std::uint64_t> beats;
    std::uint64_t lastStamp = 0;
    std::uint32_t scriptRuns = 0;
    bool started = false;
    std::uint32_t startTime = 0;
    std::uint64_t startProgram = 0;
    bool turned = false;
    std::uint32_t turnHour = 0;
    std::uint32_t turnTime = 0;
    std::uint64_t turnProgram = 0;
    m_hooks.step = [&] {
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        if (server == nullptr || server->GetSessionState() != 2 || server->GetModule() == nullptr)
            return;
        CQVSModule& module = *server->GetModule();
        CQVSArea* const quay = module.GetCurrentArea();
        CQVWorldClock& clock = *server->GetMainClock();
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        clock.CurrentDayAndTime(day, time);
        const std::uint64_t program = GetExoSystem()->GetClock().GetMicroseconds();
        if (!started) {
            started = true;
            startTime = time;
            startProgram = program;
            EXPECT_EQ(module.GetHour(), 18u);
            EXPECT_EQ(clock.GetMinutesPerHour(), 2u);
        }
        std::uint32_t beatDay = 0;
        std::uint32_t beatTime = 0;
        quay->GetLastHeartbeat(beatDay, beatTime);
        const std::uint64_t stamp = static_cast<std::uint64_t>(beatDay) * clock.GetMsPerDay() + beatTime;
        if (beatTime != 0 && stamp != lastStamp) {
            lastStamp = stamp;
            beats.push_back(stamp);
            if (std::string(server->GetAIMaster()->GetStartedScripts().GetChars()).find("tw_quay_hb") !=
                std::string::npos)
                ++scriptRuns;
        }
        if (!turned && module.GetHour() != 18) {
            turned = true;
            turnHour = module.GetHour();
            turnTime = time;
            turnProgram = program;
        }
        if ((turned && beats.size() >= 6) || Zel::GetFramesDrawn() >= 600)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(started);

    // The first stamp only records the time; each later one is a run of
    // the script, six game seconds after the one before.
    ASSERT_GE(beats.size(), 6u);
    EXPECT_EQ(scriptRuns, beats.size() - 1);
    for (std::size_t index = 2; index < beats.size(); ++index)
        EXPECT_EQ(beats[index] - beats[index - 1], 6000u) << index;

    // The module's hour turns to 19 within a few game seconds of the clock,
    // and the clock followed the program's time: a game hour of 120 s.
    constexpr std::uint32_t kMsPerHour = 2 * 60000;
    ASSERT_TRUE(turned);
    EXPECT_EQ(turnHour, 19u);
    EXPECT_GE(startTime, 18 * kMsPerHour);
    EXPECT_GE(turnTime, 19 * kMsPerHour);
    EXPECT_LE(turnTime, 19 * kMsPerHour + 4000);
    EXPECT_EQ(turnTime - startTime, (turnProgram - startProgram) / 1000);
}

// The harbourmaster's talk runs through the program's own client: the
// in-game GUI director its start-up made shows his lines on the cinematic
// panel between the letterbox bars, under the dialogue camera with the
// dialogue input and without the heads-up display; each client frame
// carries the conversation on, the player's taps on the touch reply list
// reach him, and the frame releases the conversation and its panels once it
// ends, giving the game its display, input and camera back: a tap on the
// harbourmaster then selects him.
TEST_F(WinMainTest, TheHarbourmastersTalkReachesTheInGameDirectorThroughTheClientFrame)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 1000000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\harbourtalkshot";
    CQVSCreature* harbourmaster = nullptr;
    std::vector<std::string> lines;
    std::vector<std::size_t> replyCounts;
    std::int32_t questState = -1;
    std::string tga;
    CQVGuiExtent entryBox;
    std::int32_t barHeight = 0;
    CQVGuiExtent topBar;
    CQVGuiExtent bottomBar;
    bool talking = false;
    bool shot = false;
    bool released = false;
    bool panelsDown = false;
    std::int32_t talkInputMode = -1;
    bool talkHudShown = true;
    bool talkDialogueCamera = false;
    std::uint32_t talkLocks = 0;
    std::string talkVoice;
    std::int32_t talkSpeakerAnimation = -1;
    std::int32_t talkListenerAnimation = -1;
    ObjectId talkVoiceSpeaker = kInvalidObjectId;
    std::int32_t afterInputMode = -1;
    bool afterHudShown = false;
    bool afterStickCamera = false;
    bool afterTapped = false;
    ObjectId afterTarget = kInvalidObjectId;
    ObjectId harbourmasterCopy = kInvalidObjectId;
    // His warning, seen from the south quay's static camera as the picture
    // comes up out of black.
    bool warningSeen = false;
    std::int32_t warningCameraKind = -1;
    Vector warningCameraAt{};
    std::array<int, 2> warningHarbourmasterAt{-1, -1};
    bool warningFadeRunning = false;
    bool warningFadeEnded = false;
    int afterFrame = 0;
    // A tap on a reply row: the finger goes down on one frame and lifts on
    // the next.
    std::array<int, 2> tapAt{};
    int tapFrames = 0;
    m_hooks.step = [&] {
        if (afterTarget != kInvalidObjectId || Zel::GetFramesDrawn() >= 200) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        if (server == nullptr || client == nullptr || server->GetSessionState() != 2)
            return;
        CQVGuiInGameDirector* const director = client->GetInGameGuiDirector();
        ASSERT_NE(director, nullptr) << "made by the client's start-up";
        if (harbourmaster == nullptr) {
            // Once the client has the quay's objects the player's traveller
            // enters it; his add record makes his copy beside the
            // harbourmaster's.
            if (PlacedPlayerCreature(*server) == nullptr)
                return;
            harbourmaster = server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
            ASSERT_NE(harbourmaster, nullptr);
            harbourmasterCopy = CClientExoApp::ServerToClientObjectId(harbourmaster->GetId());
            return;
        }
        if (!talking) {
            for (const ObjectId id : {server->GetPlayerCreatureId(), harbourmaster->GetId()}) {
                if (client->GetCreatureById(CClientExoApp::ServerToClientObjectId(id)) == nullptr)
                    return;
            }
            // The game has begun: the module's start handed the player the
            // input, and the display is up.
            if (client->GetCore()->loadingModule != 0 ||
                client->GetGuiDirector()->HasPanel(director->GetHudPanel()) == 0)
                return;
            ASSERT_EQ(harbourmaster->StartConversation(server->GetPlayerCreatureId(), CExoText(), 0), 1);
            EXPECT_EQ(director->GetConversationOwner(), harbourmaster->GetId());
            talking = true;
        }
        if (tapFrames > 0) {
            PushTouch(--tapFrames == 1 ? SDL_FINGERDOWN : SDL_FINGERUP, tapAt[0], tapAt[1]);
            return;
        }
        if (lines.size() < static_cast<std::size_t>(director->GetConversationEntriesShown()))
            lines.emplace_back(director->GetConversationLineText().GetChars());
        auto* const cinematic = static_cast<CQVGuiDialogCinematic*>(director->GetCurrentDialog());
        ASSERT_NE(cinematic, nullptr);
        const CQVGuiDialogLetterbox* const top = director->GetLetterbox(0);
        const CQVGuiDialogLetterbox* const bottom = director->GetLetterbox(1);
        // The first line, once both bars are in and its replies are up: its
        // picture.
        // While his first line is spoken, before the replies.
        if (talkInputMode < 0 && !lines.empty()) {
            talkInputMode = client->GetInputMode();
            talkHudShown = client->GetGuiDirector()->HasPanel(director->GetHudPanel()) != 0;
            talkDialogueCamera = client->GetModule()->GetCameraBehavior<CQVBehaviorCameraDialog>() != nullptr;
            talkLocks = client->GetInputLockReasons();
            if (const CExoSoundStream* const voice = director->GetVoiceOverStream())
                talkVoice = voice->GetResName().GetChars();
            talkVoiceSpeaker = director->GetVoiceOverSpeaker();
            talkSpeakerAnimation = client->GetCreatureById(harbourmasterCopy)->GetCurrentAnimation();
            talkListenerAnimation =
                client->GetCreatureById(CClientExoApp::ServerToClientObjectId(server->GetPlayerCreatureId()))
                    ->GetCurrentAnimation();
        }
        if (!warningSeen && lines.size() == 2) {
            warningSeen = true;
            const CQVBehaviorCameraDialog* const camera =
                client->GetModule()->GetCameraBehavior<CQVBehaviorCameraDialog>();
            warningCameraKind = camera != nullptr ? camera->GetKind() : -1;
            const CQVGuiDialogLetterbox* const cover = director->GetLetterbox(2);
            warningFadeRunning = cover != nullptr && client->GetGuiDirector()->HasPanel(cover) != 0 &&
                                 !cover->IsFadeFinished();
        } else if (warningSeen && lines.size() >= 2 && warningHarbourmasterAt[0] < 0) {
            // A frame on: the camera stands where the behaviour put it.
            warningCameraAt = client->GetModule()->GetCamera()->GetPosition();
            warningHarbourmasterAt = WindowPointOf(*client, harbourmaster->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
        } else if (warningSeen && !warningFadeEnded) {
            const CQVGuiDialogLetterbox* const cover = director->GetLetterbox(2);
            warningFadeEnded = cover == nullptr || cover->IsFadeFinished();
        }
        IosDialogReplies& list = cinematic->GetTopPanel().GetTouchList();
        if (!shot && !lines.empty() && top->IsDone() && bottom->IsDone() && list.GetRowCount() > 0) {
            entryBox = cinematic->GetTopPanel().GetEntryLabel().GetExtent();
            entryBox.left += cinematic->GetTopPanel().GetScreenRect().left;
            entryBox.top += cinematic->GetTopPanel().GetScreenRect().top;
            barHeight = top->GetBarHeight();
            topBar = top->GetExtent();
            bottomBar = bottom->GetExtent();
            client->RequestScreenshot(CExoText(shotName.c_str()));
            shot = true;
            return;
        }
        if (shot && tga.empty()) {
            tga = TakeScreenshotFile(shotName);
            return;
        }
        // Each reply list offered once the picture is taken: the player taps
        // "Not tonight." (row 1), then the farewell.
        const ConversationReplyListView& shown = director->GetConversationReplies();
        if (!tga.empty() && list.GetRowCount() > 0 && replyCounts.size() < lines.size()) {
            replyCounts.push_back(shown.replies.size());
            const std::int32_t row = replyCounts.size() == 1 ? 1 : 0;
            const CQVGuiExtent panel = cinematic->GetTopPanel().GetScreenRect();
            tapAt = {panel.left + list.GetExtent().left + list.GetExtent().width / 2,
                     panel.top + list.GetRowTop(row) + IosDialogReplies::kRowHeight / 2};
            tapFrames = 2;
            return;
        }
        if (released) {
            // The quay again: a tap on the harbourmaster selects him.
            if (!afterTapped && ++afterFrame > 3) {
                tapAt = WindowPointOf(*client, harbourmaster->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
                tapFrames = 2;
                afterTapped = true;
            } else if (afterTapped && afterFrame++ > 8) {
                afterTarget = client->GetCore()->selectedTarget;
            }
            return;
        }
        questState = server->GetPartyState().GetQuestJournal().GetQuestState(CExoText("q_lamps"));
        released = harbourmaster->GetDialog() == nullptr && director->GetConversationOwner() == kInvalidObjectId;
        panelsDown = released && client->GetGuiDirector() != nullptr &&
                     client->GetGuiDirector()->HasPanel(top) == 0 && client->GetGuiDirector()->HasPanel(bottom) == 0 &&
                     client->GetGuiDirector()->HasPanel(cinematic) == 0;
        if (released) {
            afterInputMode = client->GetInputMode();
            afterHudShown = client->GetGuiDirector()->HasPanel(director->GetHudPanel()) != 0;
            afterStickCamera = client->GetModule()->GetStickCamera() != nullptr &&
                               client->GetModule()->GetCameraBehavior<CQVBehaviorCameraDialog>() == nullptr;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(lines, (std::vector<std::string>{"Evening, traveller. The lamps above Orrin Bay have gone dark again.",
                                               "Then mind your step on the quay tonight.",
                                               "The boards are slick with spray."}))
        << "the tapped row's reply index and the list's token reached him; his warning in its two parts";
    EXPECT_EQ(replyCounts, (std::vector<std::size_t>{4, 1})) << "his question, then the farewell";
    EXPECT_NE(questState, 10) << "declining opens no quest";
    EXPECT_TRUE(released);
    EXPECT_TRUE(panelsDown);
    EXPECT_EQ(talkInputMode, 3) << "the dialogue input during the talk";
    EXPECT_FALSE(talkHudShown) << "the heads-up display is covered";
    EXPECT_TRUE(talkDialogueCamera);
    EXPECT_EQ(talkVoice, "tw_hm_evening") << "his greeting's voice";
    EXPECT_EQ(talkVoiceSpeaker, harbourmasterCopy);
    EXPECT_EQ(talkSpeakerAnimation, CQVGuiInGameDirector::kTalkAnimation) << "his line names no animation: he talks";
    EXPECT_EQ(talkListenerAnimation, CQVGuiInGameDirector::kListenAnimation) << "and the traveller listens";
    EXPECT_NE(talkLocks & CQVGuiInGameDirector::kConversationInputLock, 0u) << "the spoken line holds its lock";
    EXPECT_EQ(afterInputMode, 0) << "the game's input back";
    EXPECT_TRUE(afterHudShown) << "the heads-up display back";
    EXPECT_TRUE(afterStickCamera) << "the follow camera back";
    EXPECT_EQ(afterTarget, harbourmasterCopy) << "the quay takes taps";
    EXPECT_EQ(warningCameraKind, CQVBehaviorCameraDialog::kKindStatic) << "his warning's camera angle 6";
    EXPECT_NEAR(warningCameraAt.x, 8.0f, 0.01f) << "at static camera 1 of the quay";
    EXPECT_NEAR(warningCameraAt.y, 0.5f, 0.01f);
    EXPECT_NEAR(warningCameraAt.z, 1.6f, 0.01f) << "its height above its place";
    EXPECT_GT(warningHarbourmasterAt[0], 0) << "looking at the harbourmaster";
    EXPECT_LT(warningHarbourmasterAt[0], 1024);
    EXPECT_GT(warningHarbourmasterAt[1], 0);
    EXPECT_LT(warningHarbourmasterAt[1], 768);
    EXPECT_TRUE(warningFadeRunning) << "the picture comes up out of black";
    EXPECT_TRUE(warningFadeEnded);

    // The bars slid in 165 high; with the replies up the top one holds the
    // line over them, the top panel's 155 and the margin of 5. Both are
    // black, with the white lines along their inner edges, and the line
    // shows in the entry label.
    ASSERT_GT(tga.size(), 18u);
    EXPECT_EQ(barHeight, 165);
    EXPECT_EQ(topBar.top, 0);
    EXPECT_EQ(topBar.height, 160);
    EXPECT_EQ(bottomBar.top, 603);
    EXPECT_EQ(bottomBar.height, 165);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    const auto at = [&](int x, int y) { return TgaPixel(tga, height - 1 - y, x); };
    EXPECT_EQ(at(2, 40), (std::array<int, 3>{0, 0, 0})) << "top bar";
    EXPECT_EQ(at(2, 700), (std::array<int, 3>{0, 0, 0})) << "bottom bar";
    EXPECT_GT(at(2, topBar.height + 1)[1], 200) << "the line under the top bar";
    EXPECT_GT(at(2, bottomBar.top + 1)[1], 200) << "the line over the bottom bar";
    int lit = 0;
    for (int y = entryBox.top; y < entryBox.top + entryBox.height; ++y) {
        for (int x = entryBox.left; x < entryBox.left + entryBox.width; ++x) {
            const std::array<int, 3> pixel = at(x, y);
            lit += pixel[0] > 150 && pixel[2] < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 50) << "the line's letters in the entry label";
}

// The player's attack on the wrecker, sent by the client's own attack
// command, comes back from the server as the attack's reports: its result,
// its roll, its defence and, once a blow lands, its damage reach the in-game
// director's feedback log in the demo's words. After the fight the player
// opens the menu and taps its messages tab: the page lists those lines, and
// its switch button shows the conversations.
TEST_F(WinMainTest, AnAttackOnTheWreckerBringsItsReportsIntoTheFeedbackLog)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 1000000;
    const GuiDisplay display;
    // What the line of each report begins or holds.
    const std::vector<std::pair<int, std::string>> marks = {
        {18, " against defence "}, {20, "Attack: "}, {22, "Defence "}, {23, "Damage "}};
    std::vector<int> seen;
    bool attacked = false;
    enum class Stage { Fight, OpenMenu, TapMessages, ReadMessages, TapShow, ReadShow, Done };
    Stage stage = Stage::Fight;
    ControlClick click;
    std::int32_t listedLines = 0;
    bool attackListed = false;
    bool conversationsShown = false;
    m_hooks.step = [&] {
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 320) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        if (server == nullptr || client == nullptr || server->GetSessionState() != 2 ||
            PlacedPlayerCreature(*server) == nullptr)
            return;
        CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
        auto* const page =
            inGame != nullptr ? dynamic_cast<CQVGuiInGameMessages*>(inGame->GetMenuPage(4)) : nullptr;
        CQVGuiInGameMenu* const bar = inGame != nullptr && inGame->GetPanels() != nullptr
                                          ? inGame->GetPanels()->menuBar.get()
                                          : nullptr;
        switch (stage) {
        case Stage::Fight:
            if (seen.size() == marks.size())
                stage = Stage::OpenMenu;
            break;
        case Stage::OpenMenu:
            if (inGame->IsInGameMenuOpen()) {
                stage = Stage::TapMessages;
            } else if (!inGame->IsFading()) {
                PushKey(SDLK_i, "i");
            }
            return;
        case Stage::TapMessages:
            if (bar != nullptr && click.Step(*bar, bar->GetPageButton(4)))
                stage = Stage::ReadMessages;
            return;
        case Stage::ReadMessages:
            if (page == nullptr || client->GetGuiDirector()->HasPanel(page) == 0)
                return;
            listedLines = page->GetFeedbackList().GetItemCount();
            for (std::int32_t index = 0; index < listedLines; ++index) {
                const CQVGuiLabel* const line = page->GetFeedbackList().GetItem(index)->AsLabel();
                if (line != nullptr &&
                    std::string(line->GetText().GetStyle().GetText().GetChars()).find("Attack: ") != std::string::npos)
                    attackListed = true;
            }
            stage = Stage::TapShow;
            return;
        case Stage::TapShow:
            if (click.Step(*page, page->GetShowButton()))
                stage = Stage::ReadShow;
            return;
        case Stage::ReadShow:
            conversationsShown = page->GetConversationList().IsVisible() && !page->GetFeedbackList().IsVisible();
            stage = Stage::Done;
            return;
        case Stage::Done:
            return;
        }
        CQVSCreature* const wrecker =
            server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_wrecker"), 0));
        ASSERT_NE(wrecker, nullptr);
        const ObjectId wreckerCopy = CClientExoApp::ServerToClientObjectId(wrecker->GetId());
        if (client->GetCreatureById(wreckerCopy) == nullptr)
            return;
        if (!attacked) {
            ASSERT_TRUE(client->GetMessage()->SendInputAttack(wreckerCopy, 0));
            attacked = true;
        }
        for (const auto& line : client->GetInGameGuiDirector()->GetFeedbackLog()) {
            const std::string text = line.text.GetChars();
            for (const auto& [minor, mark] : marks) {
                if (text.find(mark) != std::string::npos && line.category == 128 &&
                    std::find(seen.begin(), seen.end(), minor) == seen.end())
                    seen.push_back(minor);
            }
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{18, 20, 22, 23}));
    EXPECT_GE(listedLines, 4) << "the messages page lists the fight's lines";
    EXPECT_TRUE(attackListed);
    EXPECT_TRUE(conversationsShown) << "the switch button shows the conversations";
}

// A save made in the running game takes its picture of the scene into the
// save's folder, puts up the client's load screen with the module's picture
// (the one the save names) and takes it down, and leaves the reminders of the
// demo's reminder file scheduled. The picture is drawn through the client
// module's camera gob "camera". On the way to the quay a screenshot of a
// frame shows the load screen: the quay's paving stretched over it
// and the bar's green fill. The hint the save's load screen showed goes into
// the conversation log as it goes.
TEST_F(WinMainTest, ASaveInTheRunningGameTakesItsPictureShowsItsLoadScreenAndRemindsThePlayer)
{
    Zel::SetBundleResourceFolder("");
    CancelAllLocalNotifications();
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\saveshot";
    bool shotAsked = false;
    std::string shownHint;
    std::string loggedHint;
    std::string loadTga;
    m_hooks.observe = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        const CQVGuiLoadScreen* const screen =
            client != nullptr && client->GetGuiDirector() != nullptr ? client->GetGuiDirector()->GetLoadScreen()
                                                                     : nullptr;
        if (shotAsked || screen == nullptr || !client->GetLoadScreen().shown ||
            client->GetLoadScreen().caption != 42493 || screen->GetProgressBar().GetCurrentValue() < 40)
            return;
        // The next frame of the module's load takes it.
        client->RequestScreenshot(CExoText(shotName.c_str()));
        shotAsked = true;
    };
    bool saved = false;
    bool checked = false;
    std::string header;
    std::uintmax_t pictureSize = 0;
    std::string screenshotField;
    std::string clientImage;
    bool shownAfter = true;
    m_hooks.step = [&] {
        if (checked || Zel::GetFramesDrawn() >= 120) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        if (server == nullptr || client == nullptr || server->GetSessionState() != 2)
            return;
        if (!saved) {
            // The save is made once the player's traveller stands on the
            // quay the client shows.
            if (PlacedPlayerCreature(*server) == nullptr)
                return;
            ASSERT_EQ(server->SaveGame(5, CExoText("Harbour"), server->FindClientByPlayerId(0, 1), 0), 1);
            saved = true;
            return;
        }
        const CAppLoadRequest& request = GetAppHost()->GetLoadRequest();
        if (request.kind != CAppLoadRequest::kSaveGame || request.finished != 1)
            return;
        ASSERT_EQ(request.result, 0);
        const CExoText folder("SAVES:000005 - Harbour");
        char path[Zel::kMaxPathBuffer];
        const CExoText picture = GetExoSystem()->GetPathAliases().ResolveFileName(folder + CExoText("\\Screen"), 3);
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked(picture.GetChars(), path, sizeof path));
        std::ifstream file(path, std::ios::binary);
        header.assign(18, '\0');
        file.read(header.data(), 18);
        pictureSize = fs::exists(path) ? fs::file_size(path) : 0;
        ASSERT_TRUE(GetExoResourceManager()->AddDirectorySource(folder));
        {
            CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
            CResGFFStruct root;
            ASSERT_TRUE(info.GetRootStruct(root));
            bool found = false;
            screenshotField = info.ReadText(root, "SCREENSHOT", found, CExoText()).GetChars();
        }
        GetExoResourceManager()->DeleteDirectorySource(folder);
        clientImage = client->GetLoadScreen().image.GetChars();
        shownAfter = client->GetLoadScreen().shown;
        // The save's load screen showed one of the demo's story hints: the
        // module it names is found, and a load slower than ten seconds turns
        // it to the next story hint.
        if (!client->GetInGameGuiDirector()->GetConversationLog().empty())
            loggedHint = client->GetInGameGuiDirector()->GetConversationLog().back().text.GetChars();
        for (std::uint32_t hint = 49383; hint <= 49384; ++hint) {
            if (loggedHint == client->GetTlkString(hint).GetChars())
                shownHint = loggedHint;
        }
        loadTga = TakeScreenshotFile(shotName);
        checked = true;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(checked);
    ASSERT_TRUE(shotAsked);
    ASSERT_GT(loadTga.size(), 18u + 1024u * 768u * 3u - 1u) << "a screenshot of the load screen";
    // The paving's grey setts at the centre; the bar's fill at its left end.
    const std::array<int, 3> centre = TgaPixel(loadTga, 767 - 384, 512);
    EXPECT_NEAR(centre[0], centre[2], 12) << "grey";
    EXPECT_GE(centre[1], 80);
    EXPECT_LE(centre[1], 165);
    const std::array<int, 3> bar = TgaPixel(loadTga, 767 - (DataTools::kLoadProgressBar.top + 12),
                                           DataTools::kLoadProgressBar.left + 20);
    EXPECT_NEAR(bar[1], 230, 12) << "green";
    EXPECT_LT(bar[0], 100);
    EXPECT_LT(bar[2], 100);
    EXPECT_FALSE(loggedHint.empty()) << "the save's hint can be read again in the log";
    EXPECT_EQ(loggedHint, shownHint) << "one of the demo's story hints";
    // An uncompressed true-colour TGA of 256 x 256 pixels, 24 bits each.
    ASSERT_EQ(header.size(), 18u);
    EXPECT_EQ(header[2], 2);
    EXPECT_EQ(static_cast<unsigned char>(header[12]) | static_cast<unsigned char>(header[13]) << 8, 256);
    EXPECT_EQ(static_cast<unsigned char>(header[14]) | static_cast<unsigned char>(header[15]) << 8, 256);
    EXPECT_EQ(header[16], 24);
    EXPECT_EQ(pictureSize, 18u + 256u * 256u * 3u);
    EXPECT_EQ(clientImage, "tw_quay_stone") << "the demo module's load-screen row";
    EXPECT_EQ(screenshotField, clientImage);
    EXPECT_FALSE(shownAfter);
    const std::vector<LocalNotification>& reminders = GetScheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 4u);
    for (const LocalNotification& reminder : reminders)
        EXPECT_NE(reminder.body.find("tide"), std::string::npos) << reminder.body;
    EXPECT_EQ(reminders.back().delaySeconds, 2592000);
}

// What the test reads of the world the client shows: the pixels of the
// frame's screenshot at the screen points of world points.
struct ShownPoint {
    const char* what;
    Vector world;
    float x = 0.0f;
    float y = 0.0f;
};

// A new game's first frames show the quay, which the client has from the
// object update records alone, through the module camera, which stands
// behind the traveller at the entry point along its facing: the
// harbourmaster's navy coat, the strongbox's wood, the traveller's ochre
// coat, the crates' pine and the smocks of the pier guard and the wrecker at
// their screen points, the paving of the rooms in
// view, the green of the grass on the verge along the river, and the area's
// fog colour, which is the clear colour, where nothing is drawn. The
// strongbox's front, turned from the lantern above
// it, takes only the area's ambient light; its lid, under the lantern, more.
TEST_F(WinMainTest, TheFirstFramesShowTheQuayThroughTheModuleCamera)
{
    Zel::SetBundleResourceFolder("");
    // A tenth of a second a frame: the lights the gobs take fade in over
    // the frames' time.
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\quayshot";
    std::vector<ShownPoint> points = {
        {"harbourmaster", {10.0f, 6.0f, 1.0f}},
        {"strongbox front", {11.6f, 4.0f, 0.22f}},
        {"strongbox lid", {12.0f, 4.0f, 0.5f}},
        {"west quay paving", {6.0f, 3.0f, 0.0f}},
        {"east quay paving", {16.0f, 3.0f, 0.0f}},
        {"north landing paving", {17.0f, 13.0f, 0.0f}},
        {"river verge", {15.0f, 0.75f, 0.1f}},
        {"crates", {7.5f, 3.0f, 0.5f}},
        {"pier guard", {19.2f, 9.2f, 1.0f}},
        {"wrecker", {13.0f, 13.0f, 1.0f}},
    };
    std::uint64_t firstFrame = 0;
    std::uint64_t requestFrame = 0;
    bool requested = false;
    bool checked = false;
    std::string tga;
    Vector cameraAt;
    Vector fog;
    Vector ambient;
    // The hooks run at every pump, also inside a frame's drawing: the test
    // acts on whole frames drawn.
    m_hooks.step = [&] {
        if (checked || Zel::GetFramesDrawn() >= 120) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (module == nullptr || module->GetArea() == nullptr || module->GetCamera() == nullptr)
            return;
        // The scene alone: the heads-up display's switch is off, as free
        // look turns it off.
        client->GetCore()->hudVisible = 0;
        if (firstFrame == 0)
            firstFrame = Zel::GetFramesDrawn() + 1;
        // Frames for the copies to be made, the camera placed and the
        // textures read.
        constexpr std::uint64_t kFramesToSettle = 30;
        if (Zel::GetFramesDrawn() < firstFrame + kFramesToSettle)
            return;
        Camera& camera = *module->GetCamera();
        if (!requested) {
            // The traveller stands where the server put him.
            const CQVCCreature* const traveller = client->GetCreatureById(client->GetPlayerCreatureId());
            if (traveller == nullptr || traveller->GetModelPart(CQVCAnimBase::kPartModel) == nullptr)
                return;
            points.push_back({"traveller", traveller->GetPosition() + Vector{0.0f, 0.0f, 0.9f}});
            for (ShownPoint& point : points)
                camera.WorldToScreen(false, point.world, point.x, point.y);
            cameraAt = camera.GetPosition();
            fog = module->GetArea()->GetDayLight().fogColor;
            ambient = module->GetArea()->GetScene()->GetAmbientColor();
            client->RequestScreenshot(CExoText(shotName.c_str()));
            requested = true;
            requestFrame = Zel::GetFramesDrawn();
            return;
        }
        if (Zel::GetFramesDrawn() < requestFrame + 2)
            return;
        tga = TakeScreenshotFile(shotName);
        checked = true;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(checked);
    ASSERT_GT(tga.size(), 18u);
    // Behind the entry (4, 6) along +x, raised.
    EXPECT_LT(cameraAt.x, 4.0f);
    EXPECT_NEAR(cameraAt.y, 6.0f, 1e-3f);
    EXPECT_GT(cameraAt.z, 1.0f);
    const auto at = [&](const ShownPoint& point) {
        return TgaPixel(tga, static_cast<int>(point.y), static_cast<int>(point.x));
    };
    const auto red = [](const std::array<int, 3>& bgr) { return bgr[2]; };
    const auto green = [](const std::array<int, 3>& bgr) { return bgr[1]; };
    const auto blue = [](const std::array<int, 3>& bgr) { return bgr[0]; };
    // The coat's navy (30, 50, 120): blue well above red.
    const std::array<int, 3> coat = at(points[0]);
    EXPECT_GT(blue(coat), red(coat) + 40) << "the harbourmaster's navy coat";
    // The strongbox's wood (150, 95, 50) on its front, turned from the
    // lantern: the wood's colour scaled alike in each channel by the light
    // that reaches every face, the area's ambient and the lantern's own.
    const std::array<int, 3> front = at(points[1]);
    const float frontLight = static_cast<float>(red(front)) / 150.0f;
    EXPECT_GE(frontLight, ambient.x - 0.03f) << "at least the area's ambient";
    EXPECT_NEAR(static_cast<float>(green(front)) / 95.0f, frontLight, 0.06f) << "the wood's own colour";
    EXPECT_NEAR(static_cast<float>(blue(front)) / 50.0f, frontLight, 0.08f);
    // Its iron lid (85, 85, 95), turned to the lantern above it, takes the
    // lantern's light on top of that.
    const std::array<int, 3> lid = at(points[2]);
    EXPECT_GT(static_cast<float>(green(lid)) / 85.0f, frontLight + 0.3f) << "the lid under the lantern";
    // The crates' pine (200, 170, 70), and the teal smock (40, 140, 150)
    // of the pier guard and the wrecker, who have no look of their own.
    const std::array<int, 3> crates = at(points[7]);
    EXPECT_GT(red(crates), blue(crates) + 60) << "the crates' pine";
    EXPECT_GT(green(crates), blue(crates) + 40);
    for (std::size_t person = 8; person < 10; ++person) {
        const std::array<int, 3> smock = at(points[person]);
        EXPECT_GT(green(smock), red(smock) + 40) << points[person].what;
        EXPECT_GT(blue(smock), red(smock) + 40) << points[person].what;
    }
    // The traveller's ochre coat (200, 120, 40) right in front of the camera.
    const std::array<int, 3> travellerCoat = at(points.back());
    EXPECT_GT(red(travellerCoat), blue(travellerCoat) + 60) << "the traveller's ochre coat";
    EXPECT_GT(red(travellerCoat), green(travellerCoat) + 20);
    // The paving of each room in view is drawn over the clear colour.
    const std::array<int, 3> clear{static_cast<int>(fog.z * 255), static_cast<int>(fog.y * 255),
                                   static_cast<int>(fog.x * 255)};
    for (std::size_t room = 3; room < 6; ++room) {
        const std::array<int, 3> paving = at(points[room]);
        const int difference = std::abs(red(paving) - red(clear)) + std::abs(green(paving) - green(clear)) +
                               std::abs(blue(paving) - blue(clear));
        EXPECT_GT(difference, 20) << points[room].what;
    }
    const int width = static_cast<unsigned char>(tga[12]) | static_cast<unsigned char>(tga[13]) << 8;
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The tufts on the verge, pale blades tinted by the area's grass colour
    // (a little bluish green): round the verge's point green stands above
    // red and blue, as it does nowhere on the grey paving.
    const auto greenness = [&](const ShownPoint& point) {
        EXPECT_TRUE(point.x >= 4 && point.x < width - 4 && point.y >= 4 && point.y < height - 4) << point.what;
        int sum = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const std::array<int, 3> pixel =
                    TgaPixel(tga, static_cast<int>(point.y) + dy, static_cast<int>(point.x) + dx);
                sum += green(pixel) - std::max(red(pixel), blue(pixel));
            }
        return static_cast<float>(sum) / 81.0f;
    };
    const float verge = greenness(points[6]);
    EXPECT_GT(verge, 2.0f) << "the verge's grass";
    EXPECT_GT(verge, greenness(points[4]) + 5.0f) << "greener than the paving behind it";
    // Nothing is drawn at the top of the frame, above the far mist.
    const std::array<int, 3> sky = TgaPixel(tga, height - 2, width / 2);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(sky[static_cast<std::size_t>(channel)], clear[static_cast<std::size_t>(channel)], 2)
            << "the clear colour, channel " << channel;
}

// The frame that builds the quay's client area draws its scene once behind
// the load screen and shows none of it, so the software renderer makes the code of
// each draw state there: the first frame that shows the quay costs no more
// than twice the tenth (the middle of the ninth to eleventh, which steadies
// it against a stall of the machine).
TEST_F(WinMainTest, TheFirstFrameThatShowsTheQuayCostsNoMoreThanTwiceTheTenth)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\loadshot";
    // Frames are timed by the processor time the program spends on them,
    // its threads together, so that other programs running beside the test
    // do not make a frame look slow.
    const auto processMilliseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    std::vector<double> shown;
    std::string loadFrame;
    std::string previousFrame;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (client == nullptr || Zel::GetFramesDrawn() >= 200) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        // The scene alone: the heads-up display's switch is off, so that its
        // menu and portraits, which may come up before the area's first
        // frame, are not taken for the scene.
        client->GetCore()->hudVisible = 0;
        if (module == nullptr || module->GetArea() == nullptr) {
            // Any frame may be the one that builds the area: each keeps
            // its picture, and the one before it is kept too.
            if (std::string shot = TakeScreenshotFile(shotName); !shot.empty())
                previousFrame = std::move(shot);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            return;
        }
        // The test's own work stays out of the frames it times.
        if (shown.empty())
            loadFrame = TakeScreenshotFile(shotName);
        shown.push_back(processMilliseconds());
        if (shown.size() > 12)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_GT(shown.size(), 12u);
    // The frame that built the area shows the load screen, as the frame
    // before it did: its picture is the same above the hint and the bar and
    // below the frame rate.
    ASSERT_GT(loadFrame.size(), 18u);
    ASSERT_EQ(previousFrame.size(), loadFrame.size());
    const int width = static_cast<unsigned char>(loadFrame[12]) | static_cast<unsigned char>(loadFrame[13]) << 8;
    const int height = static_cast<unsigned char>(loadFrame[14]) | static_cast<unsigned char>(loadFrame[15]) << 8;
    // The pointer cursor stands where start-up put the pointer, at the
    // centre of the drawing area, reaching right and down from it.
    int drawingWidth = 0;
    int drawingHeight = 0;
    Zel::GetGameScreenSize(&drawingWidth, &drawingHeight);
    const auto underCursor = [&](int row, int column) {
        const int x = column - drawingWidth / 2;
        const int y = height - 1 - row - drawingHeight / 2;
        const int side = DataTools::GuiDirectorData::kCursorPixels;
        return x >= 0 && x <= side && y >= 0 && y <= side;
    };
    int differing = 0;
    for (int row = height / 2; row < height * 3 / 4; row += 4)
        for (int column = 0; column < width; column += 4)
            differing += TgaPixel(loadFrame, row, column) != TgaPixel(previousFrame, row, column) &&
                                 !underCursor(row, column)
                             ? 1
                             : 0;
    EXPECT_EQ(differing, 0) << "the frame that built the area showed its scene";
    const auto milliseconds = [&](std::size_t frame) {
        return shown[frame] - shown[frame - 1];
    };
    std::array<double, 3> tenth{milliseconds(9), milliseconds(10), milliseconds(11)};
    std::sort(tenth.begin(), tenth.end());
    EXPECT_LE(milliseconds(1), 2.0 * tenth[1])
        << "the first frame took " << milliseconds(1) << " ms, the tenth " << tenth[1] << " ms";
}

// The frame fills its window. It is drawn over the 800 x 600 display mode
// the window was made for, and a resize of the window (here to 1024 x 768,
// then to 1280 x 720, as a window manager's maximising does) places it as
// the window modes letterbox it: the whole frame shows, unsqueezed, the
// frame rate at its top left. Each size's screenshot holds the
// harbourmaster's coat at the point the module camera gives for him, with
// the coat's width to height as at 1024 x 768; the window's own pixels hold
// the coat where the letterbox puts that point, and the frame rate's first
// glyph at the letterbox's top left (a screenshot is taken before the frame
// rate is drawn).
TEST_F(WinMainTest, TheFrameFillsItsWindowAsTheWindowIsResized)
{
    Zel::SetBundleResourceFolder("");
    const fs::path preferences = Zel::GetPreferencesFilePath();
    fs::create_directories(preferences.parent_path());
    std::ofstream(preferences) << "MacShowFPS = 1\n";
    m_hooks.pumpMicroseconds = 100000;
    // The display mode the window is made for (other tests change it).
    Zel::GetEntryState().screenWidth = 800;
    Zel::GetEntryState().screenHeight = 600;
    const std::string shotName = "{kApplicationSupportFolderType}\\framefill";
    struct Shot {
        int width = 0;
        int height = 0;
        float x = 0.0f;
        float y = 0.0f;
        std::string tga;
        SDL_Rect letterbox{};
        std::array<GLubyte, 4> windowGlyph{};
        std::array<GLubyte, 4> windowCoat{};
    };
    std::vector<Shot> shots(3);
    shots[0].width = 800;
    shots[0].height = 600;
    shots[1].width = 1024;
    shots[1].height = 768;
    shots[2].width = 1280;
    shots[2].height = 720;
    std::size_t stage = 0;
    std::uint64_t stageFrame = 0;
    std::uint64_t requestFrame = 0;
    bool requested = false;
    int firstWidth = 0;
    int firstHeight = 0;
    m_hooks.step = [&] {
        HWND_Mac* const window = Zel::FindWindowRecord(Zel::GetMainWindow());
        if (stage == shots.size() || Zel::GetFramesDrawn() >= 400) {
            // The SDL window outlives the program's window: it gets its
            // size back for the tests after this one.
            if (window && firstWidth > 0)
                SDL_SetWindowSize(window->sdlWindow, firstWidth, firstHeight);
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (module == nullptr || module->GetArea() == nullptr || module->GetCamera() == nullptr || !window)
            return;
        if (firstWidth == 0)
            SDL_GetWindowSize(window->sdlWindow, &firstWidth, &firstHeight);
        Shot& shot = shots[stage];
        if (stageFrame == 0) {
            stageFrame = Zel::GetFramesDrawn();
            if (stage > 0)
                SDL_SetWindowSize(window->sdlWindow, shot.width, shot.height);
            return;
        }
        // Frames for the copies to be made, the camera placed and the
        // console font read.
        if (Zel::GetFramesDrawn() < stageFrame + 30)
            return;
        if (!requested) {
            module->GetCamera()->WorldToScreen(false, {10.0f, 6.0f, 1.0f}, shot.x, shot.y);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            requested = true;
            requestFrame = Zel::GetFramesDrawn();
            return;
        }
        if (Zel::GetFramesDrawn() < requestFrame + 2)
            return;
        shot.tga = TakeScreenshotFile(shotName);
        // The frame rate's first glyph, in the top row's first cell of
        // 10 x 14 client pixels, where the window shows it.
        // A window of the client's size is not letterboxed.
        shot.letterbox = window->viewport.w > 0 ? window->viewport : SDL_Rect{0, 0, window->width, window->height};
        const SDL_Rect& box = shot.letterbox;
        const int glyphX = box.x;
        const int glyphY = box.y + (window->height - 14) * box.h / window->height;
        const int glyphWidth = 10 * box.w / window->width;
        const int glyphHeight = 14 * box.h / window->height;
        std::vector<GLubyte> glyph(static_cast<std::size_t>(glyphWidth * glyphHeight) * 4);
        OpenGLES::GLES2().ReadPixels(glyphX, glyphY, glyphWidth, glyphHeight, GL_RGBA, GL_UNSIGNED_BYTE, glyph.data());
        for (std::size_t at = 0; at < glyph.size(); at += 4)
            shot.windowGlyph[2] = std::max(shot.windowGlyph[2], glyph[at + 2]);
        const int coatX = box.x + static_cast<int>(shot.x * static_cast<float>(box.w) / static_cast<float>(window->width));
        const int coatY = box.y + static_cast<int>(shot.y * static_cast<float>(box.h) / static_cast<float>(window->height));
        OpenGLES::GLES2().ReadPixels(coatX, coatY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shot.windowCoat.data());
        ++stage;
        stageFrame = 0;
        requested = false;
    };
    RunEntry(ScriptedHooks::Action::None);
    fs::remove(preferences);
    ASSERT_EQ(stage, shots.size());

    const auto navy = [](const std::array<int, 3>& bgr) { return bgr[0] > bgr[2] + 40; };
    // The coat's extent through its screen point, in screenshot pixels.
    const auto coatSize = [&](const Shot& shot) {
        const int width = static_cast<unsigned char>(shot.tga[12]) | static_cast<unsigned char>(shot.tga[13]) << 8;
        const int height = static_cast<unsigned char>(shot.tga[14]) | static_cast<unsigned char>(shot.tga[15]) << 8;
        const int row = static_cast<int>(shot.y);
        const int column = static_cast<int>(shot.x);
        int left = column;
        int right = column;
        int bottom = row;
        int top = row;
        while (left > 0 && navy(TgaPixel(shot.tga, row, left - 1)))
            --left;
        while (right + 1 < width && navy(TgaPixel(shot.tga, row, right + 1)))
            ++right;
        while (bottom > 0 && navy(TgaPixel(shot.tga, bottom - 1, column)))
            --bottom;
        while (top + 1 < height && navy(TgaPixel(shot.tga, top + 1, column)))
            ++top;
        return std::pair<float, float>{static_cast<float>(right - left + 1), static_cast<float>(top - bottom + 1)};
    };
    for (const Shot& shot : shots) {
        ASSERT_GE(shot.tga.size(), 18u + 800u * 600u * 3u) << shot.width;
        ASSERT_GT(shot.x, 0.0f);
        ASSERT_LT(shot.x, 800.0f);
        ASSERT_GT(shot.y, 0.0f);
        ASSERT_LT(shot.y, 600.0f);
    }
    const auto [referenceWidth, referenceHeight] = coatSize(shots[1]);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(std::to_string(shot.width) + " x " + std::to_string(shot.height));
        const int width = static_cast<unsigned char>(shot.tga[12]) | static_cast<unsigned char>(shot.tga[13]) << 8;
        const int height = static_cast<unsigned char>(shot.tga[14]) | static_cast<unsigned char>(shot.tga[15]) << 8;
        EXPECT_EQ(width, 800) << "the whole frame of the display mode";
        EXPECT_EQ(height, 600);
        // The letterbox: the frame's 4 : 3 as large as the window holds it,
        // centred.
        const int boxWidth = std::min(shot.width, shot.height * 4 / 3);
        EXPECT_EQ(shot.letterbox.w, boxWidth);
        EXPECT_EQ(shot.letterbox.h, boxWidth * 3 / 4);
        EXPECT_EQ(shot.letterbox.x, (shot.width - boxWidth) / 2);
        EXPECT_TRUE(navy(TgaPixel(shot.tga, static_cast<int>(shot.y), static_cast<int>(shot.x))))
            << "the harbourmaster's navy coat where the camera puts him";
        const auto [coatWidth, coatHeight] = coatSize(shot);
        EXPECT_GT(coatHeight, 10.0f);
        EXPECT_NEAR(coatWidth / coatHeight, referenceWidth / referenceHeight, 0.1f * referenceWidth / referenceHeight)
            << "the coat is not squeezed";
        EXPECT_GT(shot.windowCoat[2], shot.windowCoat[0] + 40) << "the coat where the window shows him";
        EXPECT_GT(shot.windowGlyph[2], 240) << "the frame rate's first glyph at the letterbox's top left";
    }
}

// The gobs of a scene that carry the name (a model's gob carries its model's).
std::ptrdiff_t CountGobsNamed(Scene& scene, const char* name)
{
    const auto& gobs = scene.GetGobs();
    return std::count_if(gobs.begin(), gobs.end(),
                         [name](const Gob* gob) { return std::strcmp(gob->GetName(), name) == 0; });
}

// Each creature, placeable and door of the quay that the server sends has
// one client copy under its id with bit 31, made from its add record alone,
// whose model (every row of them names one) stands in the area's scene
// "mainscene" where the server object stands and faces; the trapped sea
// chest, never sent, has none. A move the server makes reaches the copy's
// model within an update pass; a server object that goes leaves its copy
// until its delete record fades it out. Without a player creature the
// stick camera stands behind the entry point along its facing; once the
// server names the traveller it follows him. The renderer's step is the
// client world clock's.
TEST_F(WinMainTest, TheClientKeepsOneCopyOfEachObjectOfTheQuayWhereItsServerObjectStands)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 50000;
    int stage = 0;
    std::uint64_t stageFrame = 0;
    // Far enough that the copy jumps there rather than walks.
    const Vector moved{16.0f, 3.0f, 0.0f};
    std::uint64_t movedFrame = 0;
    ObjectId strongboxCopy = kInvalidObjectId;
    std::ptrdiff_t strongboxGobs = 0;
    bool keptAfterDelete = false;
    m_hooks.step = [&] {
        if (stage == 5 || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (server == nullptr || module == nullptr || module->GetArea() == nullptr ||
            Zel::GetFramesDrawn() < stageFrame + 1)
            return;
        stageFrame = Zel::GetFramesDrawn();
        CQVSArea& quay = *server->GetModule()->GetCurrentArea();
        CQVCArea& area = *module->GetArea();
        CQVSClient* const local = server->FindClientByPlayerId(0, 1);
        CQVSPlayer* const player = local != nullptr ? local->AsPlayer() : nullptr;
        CQVSCreature* const harbourmaster =
            server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        ASSERT_NE(harbourmaster, nullptr);
        ASSERT_NE(player, nullptr);
        CQVCObject* const copy = client->GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmaster->GetId()));
        Gob* const body = copy != nullptr ? copy->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
        if (stage == 0) {
            // The copies come with the first passes, a creature's body with
            // its looks record.
            if (body == nullptr)
                return;
            for (const ObjectId id : quay.GetObjectIds()) {
                CGameObject* const found =
                    player->FindSentObjectState(id) != nullptr ? client->GetGameObject(id | kClientObjectIdBit) : nullptr;
                const CQVCCreature* const creature = found != nullptr ? found->AsClientCreature() : nullptr;
                if (creature != nullptr && creature->GetModelPart(CQVCAnimBase::kPartModel) == nullptr)
                    return;
            }
            EXPECT_STREQ(area.GetScene()->GetName(), "mainscene");
            EXPECT_EQ(area.GetRoomCount(), 3);
            int shown = 0;
            for (const ObjectId id : quay.GetObjectIds()) {
                CQVSObject* const object = server->FindServerObject(id);
                const std::uint8_t type = object->GetObjectType();
                if (type != kObjectTypeCreature && type != kObjectTypePlaceable && type != kObjectTypeDoor)
                    continue;
                CGameObject* const found = client->GetGameObject(id | kClientObjectIdBit);
                if (player->FindSentObjectState(id) == nullptr) {
                    EXPECT_EQ(found, nullptr) << "never sent: " << object->tag.GetChars();
                    continue;
                }
                ASSERT_NE(found, nullptr) << object->tag.GetChars();
                CQVCObject* const objectCopy = found->AsClientObject();
                ASSERT_NE(objectCopy, nullptr);
                EXPECT_EQ(objectCopy->GetObjectType(), type);
                EXPECT_EQ(object->GetClientObject(), objectCopy);
                EXPECT_EQ(std::count(area.GetObjectIds().begin(), area.GetObjectIds().end(), objectCopy->GetId()), 1);
                const Gob* const model = objectCopy->GetModelPart(CQVCAnimBase::kPartModel);
                ASSERT_NE(model, nullptr) << "every row of the quay's objects names a model: " << object->tag.GetChars();
                ++shown;
                EXPECT_EQ(model->GetScene(), area.GetScene());
                EXPECT_EQ(model->GetPosition(), object->GetPosition()) << object->tag.GetChars();
                const Vector facing = RotateVector(model->GetOrientation(), Vector{0.0f, 1.0f, 0.0f});
                const Vector expected = object->GetOrientation().Normalized();
                EXPECT_NEAR(facing.x, expected.x, 1e-4f) << object->tag.GetChars();
                EXPECT_NEAR(facing.y, expected.y, 1e-4f) << object->tag.GetChars();
            }
            // The harbourmaster, the pier guard and the wrecker, the
            // traveller once he stands there; the crates, the lamp post and
            // the strongbox; the gate.
            EXPECT_GE(shown, 7);
            const CQVSObject* const chest =
                server->FindServerObject(server->GetModule()->GetObjectByTag(CExoText("tw_sea_chest"), 0));
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(client->GetGameObject(chest->GetId() | kClientObjectIdBit), nullptr) << "the trapped chest";
            // The world clock moves on 50 ms a frame as the test drives it.
            EXPECT_FLOAT_EQ(GetFrameTimeStep(), 0.05f);
            // No player creature yet: the camera looks along the entry's
            // facing at the entry point.
            if (client->GetPlayerCreatureId() == kInvalidObjectId) {
                const CQVCameraOnAStick& stick = *module->GetStickCamera();
                EXPECT_EQ(stick.GetFollowed(), nullptr);
                EXPECT_NEAR(stick.GetTargetPoint().x, 4.0f, 1e-4f);
                EXPECT_NEAR(stick.GetTargetPoint().y, 6.0f, 1e-4f);
                EXPECT_NEAR(stick.GetFacing().x, 1.0f, 1e-4f);
            }
            harbourmaster->SetPosition(moved);
            movedFrame = Zel::GetFramesDrawn();
            stage = 1;
            return;
        }
        ASSERT_NE(body, nullptr);
        if (stage == 1) {
            // Within a pass (200 ms, four frames), with a frame to spare.
            if (body->GetPosition() != moved) {
                ASSERT_LT(Zel::GetFramesDrawn(), movedFrame + 6) << "the move did not show within a pass";
                return;
            }
            EXPECT_EQ(copy->GetPosition(), moved);
            // The strongbox goes on the server: its copy stays until its
            // delete record, then fades out and goes.
            CQVSObject* const strongbox =
                server->FindServerObject(server->GetModule()->GetObjectByTag(CExoText("tw_chest"), 0));
            ASSERT_NE(strongbox, nullptr);
            strongboxCopy = CClientExoApp::ServerToClientObjectId(strongbox->GetId());
            strongboxGobs = CountGobsNamed(*area.GetScene(), "tw_chest");
            delete strongbox;
            keptAfterDelete = client->GetGameObject(strongboxCopy) != nullptr;
            stage = 2;
            return;
        }
        if (stage == 2) {
            if (client->GetGameObject(strongboxCopy) != nullptr)
                return;
            EXPECT_TRUE(keptAfterDelete) << "until its delete record";
            EXPECT_EQ(std::count(area.GetObjectIds().begin(), area.GetObjectIds().end(), strongboxCopy), 0);
            EXPECT_EQ(strongboxGobs, 1) << "its model stood in the scene";
            EXPECT_EQ(CountGobsNamed(*area.GetScene(), "tw_chest"), 0) << "its model left the scene";
            stage = 3;
            return;
        }
        // The player's traveller stands on the quay: the camera follows him.
        const CQVCCreature* const traveller = client->GetCreatureById(client->GetPlayerCreatureId());
        if (traveller == nullptr)
            return;
        const CQVCameraOnAStick& stick = *module->GetStickCamera();
        EXPECT_EQ(stick.GetFollowed(), traveller->GetModelPart(CQVCAnimBase::kPartModel));
        stage = 5;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(stage, 5);
}

// Objects that come onto the quay while it shows get their copies too; when
// a copy's row names no model, the warning names the object by its tag and
// the template it was made from, as the server keeps them.
TEST_F(WinMainTest, AWarningAboutAnObjectsModelNamesItsTagAndTemplate)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 50000;
    std::vector<std::string> expected;
    std::string warnings;
    bool spawned = false;
    std::uint64_t spawnFrame = 0;
    m_hooks.step = [&] {
        // A pass brings them, and the guard's looks rebuild his body half a
        // second later.
        if (Zel::GetFramesDrawn() >= 200 || (spawned && Zel::GetFramesDrawn() >= spawnFrame + 20)) {
            warnings = Zel::Test::ReadWarningsLog();
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (spawned || server == nullptr || module == nullptr || module->GetArea() == nullptr)
            return;
        // A pier guard whose appearance has no row in the demo's table, and
        // a stack of crates whose "Placeables" row is past the table's end.
        CQVSArea& quay = *server->GetModule()->GetCurrentArea();
        auto* const guard = new CQVSCreature();
        ASSERT_NE(guard->ReadTemplate(CResName("tw_guard"), 1), 0);
        guard->GetStatistics().Appearance_Type = 7;
        guard->PlaceInArea(&quay, 0, 0, 6.0f, 7.0f, 0.0f);
        auto* const crates = new CQVSPlaceable();
        ASSERT_NE(crates->ReadTemplate(CResName("tw_crate"), 1), 0);
        crates->appearance = 9;
        crates->AddToArea(&quay, Vector{7.0f, 7.0f, 0.0f});
        expected = {"Creature " + std::to_string(CClientExoApp::ServerToClientObjectId(guard->GetId())) +
                        " (tag \"tw_pier_guard\", template \"tw_guard\"): the appearance row 7 names no model",
                    "Placeable " + std::to_string(CClientExoApp::ServerToClientObjectId(crates->GetId())) +
                        " (tag \"tw_crate_stack\", template \"tw_crate\"): the appearance row 9 names no model"};
        spawned = true;
        spawnFrame = Zel::GetFramesDrawn();
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(spawned);
    ASSERT_EQ(expected.size(), 2u);
    for (const std::string& line : expected)
        EXPECT_NE(warnings.find(line), std::string::npos) << line << "\n" << warnings;
}

// The harbourmaster's copy plays the animation the server gives him, by
// the name the "Animations" table gives it: standing, his pause; sent
// walking across the quay, his walk, which bobs his coat from frame to
// frame.
TEST_F(WinMainTest, AWalkingCreaturePlaysItsWalkAndAStandingOneItsPause)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 50000;
    int stage = 0;
    std::uint64_t walkFrame = 0;
    std::vector<float> coatHeights;
    m_hooks.step = [&] {
        if (stage == 3 || Zel::GetFramesDrawn() >= 200) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
        if (server == nullptr || module == nullptr || module->GetArea() == nullptr)
            return;
        CQVSCreature* const harbourmaster =
            server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        ASSERT_NE(harbourmaster, nullptr);
        CQVCObject* const copy = client->GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmaster->GetId()));
        Gob* const body = copy != nullptr ? copy->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
        // His copy and its body come with the first passes.
        if (stage == 0 && body == nullptr)
            return;
        ASSERT_NE(body, nullptr);
        if (stage == 0) {
            EXPECT_NE(body->FindAnimation("pause1", nullptr, nullptr), nullptr) << "standing, he pauses";
            EXPECT_EQ(body->FindAnimation("walk", nullptr, nullptr), nullptr);
            CQVSCreature::MoveRequest request;
            request.point = {6.0f, 6.0f, 0.0f};
            request.areaId = server->GetModule()->GetCurrentArea()->GetId();
            harbourmaster->QueueMoveToPoint(CQVSObject::kNewGroup, request);
            stage = 1;
            return;
        }
        if (stage == 1) {
            if (body->FindAnimation("walk", nullptr, nullptr) == nullptr)
                return;
            walkFrame = Zel::GetFramesDrawn();
            stage = 2;
        }
        // A stride's bob lasts half a second: ten frames show it rise and
        // fall.
        Vector coat;
        Quaternion turn;
        ASSERT_TRUE(body->GetPartLocalTransform("tw_hmaster_coat", &coat, &turn));
        coatHeights.push_back(coat.z);
        if (Zel::GetFramesDrawn() >= walkFrame + 10)
            stage = 3;
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(stage, 3) << "he set off walking";
    const auto [lowest, highest] = std::minmax_element(coatHeights.begin(), coatHeights.end());
    EXPECT_GT(*highest - *lowest, 0.02f) << "the coat bobs between the walk's frames";
}

class AppHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetAppHost(new CAppHost());
        Zel::GetEntryState() = Zel::EntryState{};
    }
    void TearDown() override
    {
        // A pause for the background waits for the next in-game input read,
        // which these tests never make: it must not reach the next test's.
        Zel::GetEntryState().pausedByBackground = false;
        delete GetAppHost();
        SetAppHost(nullptr);
    }
    static CAppHost& Host() { return *GetAppHost(); }
    static CClientExoApp& Client() { return *Host().GetClient(); }
};

TEST_F(AppHostTest, StartServerReplacesTheRunningServer)
{
    Host().StartServer();
    CServerExoApp* first = Host().GetServer();
    ASSERT_NE(first, nullptr);
    Host().StartServer();
    EXPECT_NE(Host().GetServer(), nullptr);
    Host().StopServer();
    EXPECT_EQ(Host().GetServer(), nullptr);
}

TEST_F(AppHostTest, OnlyTwoSlotTablesExist)
{
    EXPECT_NE(Host().GetSlotTable(0), nullptr);
    EXPECT_NE(Host().GetSlotTable(1), nullptr);
    EXPECT_NE(Host().GetSlotTable(0), Host().GetSlotTable(1));
    EXPECT_EQ(Host().GetSlotTable(2), nullptr);
    EXPECT_EQ(Host().GetSlotTable(-1), nullptr);
}

TEST_F(AppHostTest, BackgroundPausesAndResumesThePlayer)
{
    PauseForBackground();
    EXPECT_EQ(Client().GetPauseBits(CClientExoApp::kPlayerPauseBit),
              CClientExoApp::kPlayerPauseBit);
    EXPECT_TRUE(Zel::GetEntryState().pausedByBackground);
    ResumeFromBackground();
    EXPECT_EQ(Client().GetPauseBits(CClientExoApp::kPlayerPauseBit), 0);
}

TEST_F(AppHostTest, ResumeKeepsAPauseThePlayerMade)
{
    Client().SetPauseBit(CClientExoApp::kPlayerPauseBit, 1, nullptr);
    PauseForBackground();
    EXPECT_FALSE(Zel::GetEntryState().pausedByBackground);
    ResumeFromBackground();
    EXPECT_EQ(Client().GetPauseBits(CClientExoApp::kPlayerPauseBit),
              CClientExoApp::kPlayerPauseBit);
}

TEST_F(AppHostTest, QuickSaveNeedsARunningGameInAnArea)
{
    // In the main menu (no server), and with a server but no player in an
    // area, the quick save leaves everything as it was.
    Host().GetGameRecord().state = 1;
    QuickSaveForBackground();
    Host().StartServer();
    QuickSaveForBackground();
    EXPECT_EQ(Host().GetServer()->GetTickCount(), 0u);
    EXPECT_EQ(Host().GetGameRecord().state, 1);
    EXPECT_TRUE(Zel::GetEntryState().snapshotSwitch);
}

TEST_F(AppHostTest, BackgroundHandlersWithoutAHostDoNothing)
{
    delete GetAppHost();
    SetAppHost(nullptr);
    PauseForBackground();
    QuickSaveForBackground();
    ResumeFromBackground();
    EXPECT_EQ(Zel::GetEntryState().backgroundStartTime, 0u);
    SetAppHost(new CAppHost());
}

// Where a panel's control lies on the screen.
CQVGuiExtent ControlOnScreen(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent place = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {place.left + extent.left, place.top + extent.top, extent.width, extent.height};
}

// A panel the GUI test adds over the quay: a frame of flat red corners and
// edges around one navigable control, the bell, whose accepts it counts.
class BellPanel : public CQVGuiPanel {
public:
    explicit BellPanel(CQVGuiDirector* director) : CQVGuiPanel(director)
    {
        LoadLayout("wmt_bellpanel");
        BindControl(&m_bell, "BTN_BELL", true);
        ReleaseLayout();
        m_bell.SetHelpText("Rings the harbour bell");
        m_bell.SetEventHandler(GuiEvent::kAccept, this, &BellPanel::OnBell);
    }
    void OnBell(CQVGuiControl*) { ++rings; }
    CQVGuiExtent BellOnScreen() const { return ControlOnScreen(*this, m_bell); }
    int rings = 0;

private:
    CQVGuiNavigable m_bell;
};

// The GUI's files for the test, in a folder of its own that the step serves.
void WriteBellPanelFiles(const fs::path& folder)
{
    std::string error;
    DataTools::GuiBorderLayout frame{"wmt_red", "wmt_red", "", 0, 16};
    DataTools::GuiPanelLayout layout{
        DataTools::GuiExtent{312, 234, 400, 300},
        {DataTools::GuiBorderField("BORDER", frame)},
        {DataTools::GuiControlLayout{"BTN_BELL", DataTools::GuiExtent{100, 100, 200, 100}, 0}}};
    ASSERT_TRUE(DataTools::WriteDataFile(folder / "wmt_bellpanel.gui", DataTools::BuildGuiLayout(layout), &error))
        << error;
    ASSERT_TRUE(DataTools::WriteDataFile(folder / "wmt_red.tga", DataTools::BuildFlatTga(16, 16, 255, 0, 0), &error))
        << error;
    ASSERT_TRUE(DataTools::WriteDataFile(folder / "wmt_red.txi", DataTools::SharpGuiTxi(), &error)) << error;
}

// The screenshot's bytes, the file removed.
std::string ReadScreenshot(const std::string& shotName)
{
    char path[Zel::kMaxPathBuffer];
    EXPECT_TRUE(Zel::TranslateWindowsPathChecked((shotName + ".tga").c_str(), path, sizeof path));
    std::ifstream file(path, std::ios::binary);
    std::string tga(std::istreambuf_iterator<char>(file), {});
    file.close();
    std::error_code ignored;
    fs::remove(path, ignored);
    return tga;
}

// Where a GUI test's script stands: its stage and the frames drawn since
// the stage began.
template <typename Stage>
struct StageScript {
    explicit StageScript(Stage first) : stage(first) {}
    void Next(Stage to)
    {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    }
    std::uint64_t FramesInStage() const { return Zel::GetFramesDrawn() - stageFrame; }
    // Once the stage has run the frames, asks the client for a screenshot
    // under the name and moves to the stage given.
    void ShootAfter(std::uint64_t frames, CClientExoApp& client, const std::string& shotName, Stage to)
    {
        if (FramesInStage() < frames)
            return;
        client.RequestScreenshot(CExoText(shotName.c_str()));
        Next(to);
    }
    // Two frames after the request, takes the screenshot's bytes and moves
    // to the stage given.
    void ReadShot(const std::string& shotName, std::string& tga, Stage to)
    {
        if (FramesInStage() < 2)
            return;
        tga = ReadScreenshot(shotName);
        Next(to);
    }
    // At the last stage, or when the script has run its frames (200 unless
    // a longer script asks for more), the hooks end the program: true then.
    bool EndsProgram(Stage last, ScriptedHooks& hooks) const
    {
        if (stage != last && Zel::GetFramesDrawn() < frameLimit)
            return false;
        hooks.action = ScriptedHooks::Action::QuitMessage;
        return true;
    }

    Stage stage;
    std::uint64_t stageFrame = 0;
    std::uint64_t frameLimit = 200;
};

// Once the quay is up, a panel added to the GUI director draws over it, a
// click of the player's mouse on its bell accepts the bell once, and with
// tooltips on, resting the pointer on the bell for a second shows its help.
TEST_F(WinMainTest, APanelOverTheQuayTakesTheMouseAndShowsItsHelp)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const fs::path guiFolder = fs::path(std::getenv("HOME")) / "wmtgui";
    fs::create_directories(guiFolder);
    WriteBellPanelFiles(guiFolder);
    const std::string shotName = "{kApplicationSupportFolderType}\\guishot";
    enum class Stage { WaitForQuay, Shoot, ReadShot, Hover, Press, Release, Rest, ReadTooltipShot, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    std::unique_ptr<BellPanel> panel;
    CQVGuiDirector* director = nullptr;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::string tga;
    std::string tooltipTga;
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    CQVGuiExtent tooltipBox;
    int ringsAfterClick = -1;
    bool tooltipShown = false;
    CExoText tooltipText;
    CQVGuiExtent bell;
    const auto next = [&](Stage to) { script.Next(to); };
    const auto framesInStage = [&] { return script.FramesInStage(); };
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        switch (script.stage) {
        case Stage::WaitForQuay: {
            director = DirectorOverTheQuay(client);
            if (director == nullptr)
                return;
            screenWidth = director->GetScreenWidth();
            screenHeight = director->GetScreenHeight();
            GetExoSystem()->GetPathAliases().AddAlias("WMTGUI", guiFolder.string().c_str());
            ASSERT_TRUE(GetExoResourceManager()->AddDirectorySource("WMTGUI:"));
            client->GetOptions()->gameFlags |= CQVClientOptions::kEnableTooltipsBit;
            panel = std::make_unique<BellPanel>(director);
            director->AddPanel(panel.get(), 0, false);
            bell = panel->BellOnScreen();
            next(Stage::Shoot);
            return;
        }
        case Stage::Shoot:
            // Frames for the pictures to be read.
            script.ShootAfter(20, *client, shotName, Stage::ReadShot);
            return;
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Hover);
            return;
        case Stage::Hover: {
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, bell.left + 20, bell.top + 20);
            SDL_PushEvent(&motion);
            next(Stage::Press);
            return;
        }
        case Stage::Press: {
            SDL_Event press = MouseEvent(SDL_MOUSEBUTTONDOWN, bell.left + 20, bell.top + 20);
            SDL_PushEvent(&press);
            next(Stage::Release);
            return;
        }
        case Stage::Release: {
            SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, bell.left + 20, bell.top + 20);
            SDL_PushEvent(&release);
            // The release takes the pointer away; it comes back to rest.
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, bell.left + 30, bell.top + 30);
            SDL_PushEvent(&motion);
            next(Stage::Rest);
            return;
        }
        case Stage::Rest:
            if (framesInStage() == 1)
                ringsAfterClick = panel->rings;
            // A tenth of a second a frame: the tooltip delay is a second.
            if (framesInStage() < 13)
                return;
            tooltipShown = (director->GetStateBits() & CQVGuiDirector::kTooltipShownBit) != 0;
            tooltipText = director->GetTooltipPanel()->GetLabel().GetText().GetStyle().GetText();
            tooltipBox = director->GetTooltipPanel()->GetLabel().GetExtent();
            director->GetPointerPosition(pointerX, pointerY);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::ReadTooltipShot);
            return;
        case Stage::ReadTooltipShot:
            if (framesInStage() < 2)
                return;
            tooltipTga = ReadScreenshot(shotName);
            director->RemovePanel(panel.get());
            panel.reset();
            next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    fs::remove_all(guiFolder);
    ASSERT_EQ(script.stage, Stage::Done);
    EXPECT_EQ(screenWidth, 1024);
    EXPECT_EQ(screenHeight, 768);
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // GUI rows count from the top, the picture's from the bottom.
    const auto at = [&](int x, int y) { return TgaPixel(tga, height - 1 - y, x); };
    for (const auto& [x, y] : {std::pair{320, 240}, std::pair{700, 520}, std::pair{500, 236}, std::pair{314, 400}}) {
        const std::array<int, 3> frame = at(x, y);
        EXPECT_GT(frame[2], 240) << "red frame at " << x << ", " << y;
        EXPECT_LT(frame[1], 20) << "red frame at " << x << ", " << y;
        EXPECT_LT(frame[0], 20) << "red frame at " << x << ", " << y;
    }
    // Inside the frame the quay shows through.
    const std::array<int, 3> inside = at(360, 300);
    EXPECT_FALSE(inside[2] > 240 && inside[1] < 20 && inside[0] < 20) << "the quay inside the frame";
    EXPECT_EQ(ringsAfterClick, 1);
    EXPECT_TRUE(tooltipShown);
    EXPECT_EQ(tooltipText, CExoText("Rings the harbour bell"));
    // The tooltip's dark blue fill starts 15 pixels right of and below the
    // pointer.
    EXPECT_EQ(tooltipBox.left, pointerX + 15);
    EXPECT_EQ(tooltipBox.top, pointerY + 15);
    ASSERT_GT(tooltipTga.size(), 18u);
    const std::array<int, 3> fill = TgaPixel(tooltipTga, height - 1 - (pointerY + 16), pointerX + 16);
    EXPECT_NEAR(fill[2], 12, 8) << "the tooltip's fill";
    EXPECT_NEAR(fill[1], 24, 8);
    EXPECT_NEAR(fill[0], 48, 8);
    const std::array<int, 3> beside = TgaPixel(tooltipTga, height - 1 - (pointerY + 16), pointerX + 13);
    EXPECT_FALSE(std::abs(beside[2] - 12) < 8 && std::abs(beside[1] - 24) < 8 && std::abs(beside[0] - 48) < 8)
        << "left of the tooltip";
}

// The item screens by the player's keys and mouse: the inventory key (I)
// opens the pack on the traveller's gear and the baton he carries; a click
// on the harbourmaster's strongbox (his key opens its lock) and a second
// one walk him there and open it, and its OK takes the stims; the pack then
// shows their stack of five; resting the pointer on the bar's pack tab for
// a second shows its tip and key.
TEST_F(WinMainTest, TheItemScreensOpenByThePlayersKeysAndClicks)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\itemshot";
    enum class Stage {
        WaitForQuay, OpenPack, ShootPack, ReadPack, ClosePack, ClickBox, ClickAgain, SecondClick, WaitForBox, TakeAll,
        WaitForStims, OpenPackAgain, ReadStims, HoverTab, Done
    };
    StageScript<Stage> script(Stage::WaitForQuay);
    CQVGuiDirector* director = nullptr;
    CQVGuiInGameDirector* inGame = nullptr;
    std::vector<std::string> packRows;
    bool secondRowNew = false;
    std::array<int, 2> secondRowPoint{};
    std::string packTga;
    std::string boxTitle;
    std::string stimsCount;
    std::string stimsFrame;
    std::string tip;
    std::array<int, 2> box{};
    ObjectId strongboxId = kInvalidObjectId;
    bool hoveredBox = false;
    const auto rowsOf = [](CQVGuiInGameInventory& inventory) {
        std::vector<std::string> rows;
        for (std::int32_t index = 0; index < inventory.GetItemList().GetItemCount(); ++index) {
            auto* const row = dynamic_cast<CQVGuiButton*>(inventory.GetItemList().GetItem(index));
            rows.push_back(row != nullptr ? row->GetCaption().GetStyle().GetText().GetChars() : "");
        }
        return rows;
    };
    // A click as a player makes it: the pointer there, the press two frames
    // later, the release on the next.
    TimedMouse mouse;
    const auto click = [&mouse](int x, int y) { mouse.MoveAndPress(x, y); };
    m_hooks.step = [&] {
        // The walk to the strongbox takes its time: more frames than other
        // scripts.
        if (script.stage == Stage::Done || Zel::GetFramesDrawn() >= 450) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (mouse.PushDue())
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        auto* const inventory =
            inGame != nullptr ? dynamic_cast<CQVGuiInGameInventory*>(inGame->GetMenuPage(1)) : nullptr;
        switch (script.stage) {
        case Stage::WaitForQuay:
            director = DirectorOverTheQuay(client);
            if (director == nullptr)
                return;
            inGame = client->GetInGameGuiDirector();
            client->GetOptions()->gameFlags |= CQVClientOptions::kEnableTooltipsBit;
            script.Next(Stage::OpenPack);
            return;
        case Stage::OpenPack:
            PushKey(SDLK_i, "i");
            script.Next(Stage::ShootPack);
            return;
        case Stage::ShootPack:
            if (inventory == nullptr || director->HasPanel(inventory) == 0)
                return;
            packRows = rowsOf(*inventory);
            if (auto* const second = dynamic_cast<CQVGuiInGameItemEntry*>(inventory->GetItemList().GetItem(1))) {
                secondRowNew = second->IsNew();
                // A row's extent counts from its list's corner.
                const CQVGuiExtent list = ControlOnScreen(*inventory, inventory->GetItemList());
                const CQVGuiExtent place = second->GetExtent();
                secondRowPoint = {list.left + place.left + place.width - 20, list.top + place.top + place.height / 2};
            }
            script.ShootAfter(10, *client, shotName, Stage::ReadPack);
            return;
        case Stage::ReadPack:
            script.ReadShot(shotName, packTga, Stage::ClosePack);
            return;
        case Stage::ClosePack:
            PushKey(SDLK_i, "i");
            script.Next(Stage::ClickBox);
            return;
        case Stage::ClickBox: {
            CQVCObject* const strongbox = FindCopyByTag(*client, "tw_chest");
            if (strongbox == nullptr || inGame->IsInGameMenuOpen() || script.FramesInStage() < 5)
                return;
            box = WindowPointOf(*client, strongbox->GetPosition() + Vector{0.0f, 0.0f, 0.4f});
            strongboxId = strongbox->GetId();
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, box[0], box[1]);
            SDL_PushEvent(&motion);
            script.Next(Stage::ClickAgain);
            return;
        }
        case Stage::ClickAgain:
            // Once the pointer hovers it: a click selects it, the next acts.
            if (client->GetCore()->hoverId != strongboxId && script.FramesInStage() < 10)
                return;
            hoveredBox = client->GetCore()->hoverId == strongboxId;
            click(box[0], box[1]);
            script.Next(Stage::SecondClick);
            return;
        case Stage::SecondClick:
            if (script.FramesInStage() < 8)
                return;
            click(box[0], box[1]);
            script.Next(Stage::WaitForBox);
            return;
        case Stage::WaitForBox: {
            CQVGuiPanel* const panel = inGame->GetContainerPanel();
            if (panel == nullptr || director->HasPanel(panel) == 0)
                return;
            boxTitle = dynamic_cast<CQVGuiContainer*>(panel)->GetTitle().GetText().GetStyle().GetText().GetChars();
            script.Next(Stage::TakeAll);
            return;
        }
        case Stage::TakeAll: {
            if (script.FramesInStage() < 3)
                return;
            auto* const panel = dynamic_cast<CQVGuiContainer*>(inGame->GetContainerPanel());
            const CQVGuiExtent ok = ControlOnScreen(*panel, panel->GetOkButton());
            click(ok.left + ok.width / 2, ok.top + ok.height / 2);
            script.Next(Stage::WaitForStims);
            return;
        }
        case Stage::WaitForStims: {
            CQVItemRepository& party = server->GetPartyState().GetPartyInventory();
            if (party.FindItemIdByTag(CExoText("tw_stim")) == kInvalidObjectId ||
                director->HasPanel(inGame->GetContainerPanel()) != 0)
                return;
            script.Next(Stage::OpenPackAgain);
            return;
        }
        case Stage::OpenPackAgain:
            if (script.FramesInStage() < 3)
                return;
            PushKey(SDLK_i, "i");
            script.Next(Stage::ReadStims);
            return;
        case Stage::ReadStims: {
            if (inventory == nullptr || director->HasPanel(inventory) == 0 || script.FramesInStage() < 3)
                return;
            for (std::int32_t index = 0; index < inventory->GetItemList().GetItemCount(); ++index) {
                auto* const row = dynamic_cast<CQVGuiInGameItemEntry*>(inventory->GetItemList().GetItem(index));
                if (row != nullptr && row->GetCaption().GetStyle().GetText() == CExoText("Tide Stim")) {
                    stimsCount = row->GetParts().GetCount().GetStyle().GetText().GetChars();
                    stimsFrame = row->GetParts().GetFrame().GetStyle().GetFill().GetCString();
                }
            }
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, 14 + 127 + 54, 32);
            SDL_PushEvent(&motion);
            script.Next(Stage::HoverTab);
            return;
        }
        case Stage::HoverTab:
            // A tenth of a second a frame: the tooltip delay is a second.
            if (script.FramesInStage() < 13)
                return;
            tip = director->GetTooltipPanel()->GetLabel().GetText().GetStyle().GetText().GetChars();
            script.Next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage) << ", hovered "
                                         << hoveredBox;
    // Worn first, then what he carries.
    ASSERT_GE(packRows.size(), 3u);
    EXPECT_EQ(packRows[0], "Watch Sabre (Worn)");
    EXPECT_NE(std::find(packRows.begin(), packRows.end(), "Wrecker's Baton"), packRows.end());
    ASSERT_GT(packTga.size(), 18u);
    const int height = static_cast<unsigned char>(packTga[14]) | static_cast<unsigned char>(packTga[15]) << 8;
    const auto at = [&](int x, int y) { return TgaPixel(packTga, height - 1 - y, x); };
    // The second row's border right of its icon (the first is selected):
    // the entries' blue (0, 168, 250), or for a new item the new colour at
    // half alpha over the list's black.
    const std::array<int, 3> row = at(secondRowPoint[0], secondRowPoint[1]);
    EXPECT_NEAR(row[0], secondRowNew ? 108 : 250, 16) << "the second row's border, new " << secondRowNew;
    EXPECT_NEAR(row[1], secondRowNew ? 0 : 168, 16);
    EXPECT_NEAR(row[2], secondRowNew ? 121 : 0, 16);
    const std::array<int, 3> page = at(500, 700);
    EXPECT_NEAR(page[0], 34, 8) << "the page's background";
    EXPECT_NEAR(page[1], 20, 8);
    EXPECT_NEAR(page[2], 10, 8);
    EXPECT_TRUE(hoveredBox) << "the pointer on the strongbox hovered it";
    EXPECT_EQ(boxTitle, "Inside you find:");
    EXPECT_EQ(stimsCount, "5");
    EXPECT_EQ(stimsFrame, "lbl_hex_6");
    EXPECT_EQ(tip.rfind("Pack : ", 0), 0u) << tip;
}

// The equipment page by the player's mouse: the pack's key opens the menu,
// the bar's equipment tab shows the page on the traveller's sabre, a click
// on the right-hand slot lists what fits it and a double click on the baton
// he carries puts it in his hand: the right hand's damage changes and the
// slot shows the baton's icon.
TEST_F(WinMainTest, TheEquipmentPagePutsTheBatonInTheTravellersHandByThePlayersClicks)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\equipshot";
    enum class Stage { WaitForQuay, OpenMenu, ClickTab, ClickSlot, DoubleClickBaton, WaitForBaton, ReadShot, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    CQVGuiDirector* director = nullptr;
    CQVGuiInGameDirector* inGame = nullptr;
    std::string damageBefore;
    std::string damageAfter;
    bool selected = false;
    CQVGuiExtent slot;
    std::string tga;
    const auto push = [](Uint32 type, int x, int y, Uint8 clicks) {
        SDL_Event event = MouseEvent(type, x, y);
        if (type != SDL_MOUSEMOTION)
            event.button.clicks = clicks;
        SDL_PushEvent(&event);
    };
    const auto click = [&](const CQVGuiExtent& place, Uint8 clicks) {
        const int x = place.left + place.width / 2;
        const int y = place.top + place.height / 2;
        push(SDL_MOUSEMOTION, x, y, 0);
        push(SDL_MOUSEBUTTONDOWN, x, y, clicks);
        push(SDL_MOUSEBUTTONUP, x, y, clicks);
    };
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        auto* const page = inGame != nullptr ? dynamic_cast<CQVGuiInGameEquip*>(inGame->GetMenuPage(0)) : nullptr;
        switch (script.stage) {
        case Stage::WaitForQuay:
            director = DirectorOverTheQuay(client);
            if (director == nullptr)
                return;
            inGame = client->GetInGameGuiDirector();
            script.Next(Stage::OpenMenu);
            return;
        case Stage::OpenMenu:
            PushKey(SDLK_i, "i");
            script.Next(Stage::ClickTab);
            return;
        case Stage::ClickTab: {
            CQVGuiInGameMenu* bar = nullptr;
            for (CQVGuiPanel* const panel : director->GetPanels()) {
                if (auto* const menu = dynamic_cast<CQVGuiInGameMenu*>(panel))
                    bar = menu;
            }
            if (bar == nullptr || script.FramesInStage() < 3)
                return;
            click(ControlOnScreen(*bar, bar->GetPageButton(0)), 1);
            script.Next(Stage::ClickSlot);
            return;
        }
        case Stage::ClickSlot:
            // The page's first frames place its focus.
            if (page == nullptr || director->HasPanel(page) == 0 || script.FramesInStage() < 6)
                return;
            damageBefore = page->GetFigure(CQVGuiInGameEquip::kAttackRight).GetText().GetStyle().GetText().GetChars();
            slot = ControlOnScreen(*page, page->GetSlotButton(CQVGuiInGameEquip::kRightHandIndex));
            click(slot, 1);
            script.Next(Stage::DoubleClickBaton);
            return;
        case Stage::DoubleClickBaton:
            if (script.FramesInStage() < 3)
                return;
            selected = page->IsSelecting();
            for (std::int32_t index = 0; index < page->GetItemList().GetItemCount(); ++index) {
                auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(page->GetItemList().GetItem(index));
                if (entry == nullptr || entry->GetCaption().GetStyle().GetText() != CExoText("Wrecker's Baton"))
                    continue;
                // A row lies in the list's inner rectangle.
                const CQVGuiExtent list = page->GetItemList().GetInnerExtent();
                const CQVGuiExtent row = ControlOnScreen(*page, *entry);
                const CQVGuiExtent place{row.left + list.left, row.top + list.top, row.width, row.height};
                click(place, 1);
                click(place, 2);
                script.Next(Stage::WaitForBaton);
                return;
            }
            ADD_FAILURE() << "no baton row";
            script.Next(Stage::Done);
            return;
        case Stage::WaitForBaton: {
            const CQVSCreature* const traveller = server != nullptr ? PlacedPlayerCreature(*server) : nullptr;
            const CQVSItem* const held =
                traveller != nullptr ? traveller->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) : nullptr;
            if (held == nullptr || held->tag != CExoText("tw_baton") || page->IsSelecting() ||
                page->GetPendingSlot() != 0 || script.FramesInStage() < 3)
                return;
            damageAfter = page->GetFigure(CQVGuiInGameEquip::kAttackRight).GetText().GetStyle().GetText().GetChars();
            script.ShootAfter(3, *client, shotName, Stage::ReadShot);
            return;
        }
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage);
    EXPECT_TRUE(selected) << "the slot's click selects among its items";
    EXPECT_FALSE(damageBefore.empty());
    EXPECT_FALSE(damageAfter.empty());
    EXPECT_NE(damageAfter, damageBefore) << "the baton's damage in place of the sabre's";
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The right-hand slot shows the baton's pine icon (190, 160, 80).
    const std::array<int, 3> icon = TgaPixel(tga, height - 1 - (slot.top + slot.height / 2), slot.left + slot.width / 2);
    EXPECT_NEAR(icon[2], 190, 16) << "the baton's icon in the right-hand slot";
    EXPECT_NEAR(icon[1], 160, 16);
    EXPECT_NEAR(icon[0], 80, 16);
}

void ScheduleFatalDamage(CServerExoApp& server, const CQVSCreature& creature);

// The way to the character sheet after a fight, for the program tests that
// go on from the sheet: once the quay is up the wrecker is struck down (the
// test strikes him, as a fight ends); then the kill's experience and the
// server's word that a level-up waits, the menu's key and its character
// tab. Each frame's Step takes the next step; true once the tab is clicked.
class SheetAfterTheFight {
public:
    bool Step(CClientExoApp* client, CServerExoApp* server, ControlClick& click)
    {
        const CQVSCreature* const traveller = server != nullptr ? PlacedPlayerCreature(*server) : nullptr;
        switch (m_stage) {
        case Stage::WaitForQuay: {
            if (DirectorOverTheQuay(client) == nullptr || traveller == nullptr)
                return false;
            m_inGame = client->GetInGameGuiDirector();
            const CQVSCreature* const wrecker =
                server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_wrecker"), 0));
            EXPECT_NE(wrecker, nullptr);
            if (wrecker != nullptr)
                ScheduleFatalDamage(*server, *wrecker);
            Next(Stage::Fight);
            return false;
        }
        case Stage::Fight:
            if (traveller->GetStatistics().Experience == 0 || !m_inGame->IsLevelUpAvailable())
                return false;
            m_levelBefore = traveller->GetStatistics().GetTotalLevel(0);
            Next(Stage::OpenMenu);
            return false;
        case Stage::OpenMenu:
            PushKey(SDLK_i, "i");
            Next(Stage::ClickTab);
            return false;
        case Stage::ClickTab: {
            CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
            if (bar == nullptr || Zel::GetFramesDrawn() - m_stageFrame < 3 || !click.Step(*bar, bar->GetPageButton(2)))
                return false;
            Next(Stage::Clicked);
            return true;
        }
        case Stage::Clicked:
            return true;
        }
        return false;
    }

    CQVGuiInGameDirector* GetInGame() const { return m_inGame; }
    // The traveller's level once the fight's experience came.
    std::int32_t GetLevelBefore() const { return m_levelBefore; }

private:
    enum class Stage { WaitForQuay, Fight, OpenMenu, ClickTab, Clicked };
    void Next(Stage to)
    {
        m_stage = to;
        m_stageFrame = Zel::GetFramesDrawn();
    }

    Stage m_stage = Stage::WaitForQuay;
    std::uint64_t m_stageFrame = 0;
    CQVGuiInGameDirector* m_inGame = nullptr;
    std::int32_t m_levelBefore = 0;
};

// The character sheet by the player's clicks: after the wrecker falls (the
// test strikes him down, as a fight ends) the menu bar's character tab shows
// the sheet with the traveller's name in the shared blue and his ochre coat
// in the preview; the behaviour button, the second row and Accept change his
// AI behaviour; the automatic level-up's button and the question's OK raise
// his level with the fight's experience; the bar's abilities page lists his
// feats on its feats tab.
TEST_F(WinMainTest, TheCharacterSheetShowsTheTravellerAndItsClicksChooseHisBehaviourAndLevelHimUp)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\sheetshot";
    enum class Stage { Sheet, Shoot, ReadShot, Scripts, Row, Accept, Auto, Ok, Level, AbilitiesTab, FeatsTab, Feats, Done };
    StageScript<Stage> script(Stage::Sheet);
    SheetAfterTheFight toTheSheet;
    ControlClick click;
    std::vector<std::int32_t> listedFeats;
    CQVGuiExtent nameLabel;
    CQVGuiExtent preview;
    std::string tga;
    std::int32_t aiStateBefore = -1;
    std::int32_t aiStateAfter = -1;
    std::int32_t levelBefore = 0;
    std::int32_t levelAfter = 0;
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        const CQVSCreature* const traveller = server != nullptr ? PlacedPlayerCreature(*server) : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        CQVGuiInGameDirector* const inGame = toTheSheet.GetInGame();
        auto* const sheet = inGame != nullptr ? dynamic_cast<CQVGuiInGameCharacter*>(inGame->GetMenuPage(2)) : nullptr;
        // Each click waits for its panel to stand on top for a few frames.
        const auto clickOn = [&](const CQVGuiPanel& panel, const CQVGuiControl& control, Stage to) {
            if (director->GetTopModalPanel() != &panel || script.FramesInStage() < 4 || !click.Step(panel, control))
                return;
            script.Next(to);
        };
        switch (script.stage) {
        case Stage::Sheet:
            if (toTheSheet.Step(client, server, click))
                script.Next(Stage::Shoot);
            return;
        case Stage::Shoot:
            if (sheet == nullptr || director->HasPanel(sheet) == 0)
                return;
            nameLabel = ControlOnScreen(*sheet, sheet->GetNameLabel());
            preview = ControlOnScreen(*sheet, sheet->GetModelView());
            script.ShootAfter(6, *client, shotName, Stage::ReadShot);
            return;
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Scripts);
            return;
        case Stage::Scripts:
            aiStateBefore = traveller->GetStatistics().AIState;
            if (script.FramesInStage() >= 2 && click.Step(*sheet, sheet->GetScriptsButton()))
                script.Next(Stage::Row);
            return;
        case Stage::Row: {
            CQVGuiScriptSelect& select = sheet->GetScriptSelect();
            CQVGuiListBox& rows = select.GetRowList();
            if (director->GetTopModalPanel() != &select || rows.GetItemCount() < 2 || script.FramesInStage() < 4)
                return;
            // A row lies in the list's inner rectangle.
            const CQVGuiExtent list = ControlOnScreen(select, rows);
            const CQVGuiExtent inner = rows.GetInnerExtent();
            const CQVGuiExtent row = rows.GetItem(1)->GetExtent();
            if (click.Step(list.left - rows.GetExtent().left + inner.left + row.left + row.width / 2,
                           list.top - rows.GetExtent().top + inner.top + row.top + row.height / 2))
                script.Next(Stage::Accept);
            return;
        }
        case Stage::Accept:
            clickOn(sheet->GetScriptSelect(), sheet->GetScriptSelect().GetAcceptButton(), Stage::Auto);
            return;
        case Stage::Auto:
            aiStateAfter = traveller->GetStatistics().AIState;
            levelBefore = traveller->GetStatistics().GetTotalLevel(0);
            if (director->GetTopModalPanel() != &director->GetMessageBox() && sheet->GetAutoButton().IsVisible() &&
                inGame->IsLevelUpAvailable() && script.FramesInStage() >= 4 && click.Step(*sheet, sheet->GetAutoButton()))
                script.Next(Stage::Ok);
            return;
        case Stage::Ok:
            clickOn(director->GetMessageBox(), director->GetMessageBox().GetOkButton(), Stage::Level);
            return;
        case Stage::Level:
            levelAfter = traveller->GetStatistics().GetTotalLevel(0);
            if (levelAfter > levelBefore || script.FramesInStage() > 20)
                script.Next(Stage::AbilitiesTab);
            return;
        case Stage::AbilitiesTab: {
            // The bar's next page: the abilities, then its feats tab.
            CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
            if (bar != nullptr && director->GetTopModalPanel() != &director->GetMessageBox() &&
                script.FramesInStage() >= 4 && click.Step(*bar, bar->GetPageButton(CQVGuiInGameDirector::kAbilitiesPage)))
                script.Next(Stage::FeatsTab);
            return;
        }
        case Stage::FeatsTab: {
            auto* const abilities =
                dynamic_cast<CQVGuiInGameAbilities*>(inGame->GetMenuPage(CQVGuiInGameDirector::kAbilitiesPage));
            if (abilities != nullptr && director->HasPanel(abilities) != 0 && script.FramesInStage() >= 4 &&
                click.Step(*abilities, abilities->GetTab(CQVGuiInGameAbilities::kFeats)))
                script.Next(Stage::Feats);
            return;
        }
        case Stage::Feats: {
            auto* const abilities =
                dynamic_cast<CQVGuiInGameAbilities*>(inGame->GetMenuPage(CQVGuiInGameDirector::kAbilitiesPage));
            if (abilities->GetMode() != CQVGuiInGameAbilities::kFeats || script.FramesInStage() < 3)
                return;
            const CQVGuiSkillFlowList& rows = abilities->GetFeatRows();
            for (std::size_t row = 0; row < rows.GetRowCount(); ++row)
                listedFeats.push_back(rows.GetRow(row)->GetNodeId(0));
            script.Next(Stage::Done);
            return;
        }
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage);
    // Feat 1, the traveller's steady aim, heads a row of the feats tab.
    EXPECT_NE(std::find(listedFeats.begin(), listedFeats.end(), 1), listedFeats.end());
    // The sheet's labels in the shared blue (0, 168, 250) where its name
    // stands.
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    const std::array<int, 3> name = TgaPixel(tga, height - 1 - (nameLabel.top + nameLabel.height / 2), nameLabel.left + 4);
    EXPECT_NEAR(name[0], 250, 16) << "the traveller's name in the sheet's blue";
    EXPECT_NEAR(name[1], 168, 16);
    EXPECT_NEAR(name[2], 0, 16);
    // The preview: the traveller stands in the middle of his view, his
    // ochre coat there, the room's dark floor under him.
    ExpectCoatAt(tga, {preview.left + preview.width / 2, preview.top + preview.height * 5 / 8}, "the sheet's preview");
    EXPECT_NE(aiStateAfter, aiStateBefore);
    EXPECT_EQ(aiStateAfter, DataTools::kAiScriptStates[1]) << "the second row's behaviour";
    EXPECT_GT(levelAfter, levelBefore) << "the automatic level-up";
}

// A level-up by the player's clicks: after the wrecker falls, the sheet's
// level-up button opens the summary with its steps; each step's button,
// its screen's recommended choice and accept, and at last the finish step,
// whose request the server answers with the level applied. The summary's
// title shows over the quay before the finish, and the input goes back to
// the sheet's GUI.
TEST_F(WinMainTest, TheSheetsLevelUpButtonLeadsThroughEachStepAndTheServerAddsTheLevel)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\levelupshot";
    enum class Stage { Sheet, LevelUp, Steps, Screen, ReadShot, Finish, Level, Done };
    StageScript<Stage> script(Stage::Sheet);
    // Every step's screen takes its clicks.
    script.frameLimit = 320;
    SheetAfterTheFight toTheSheet;
    ControlClick click;
    CQVGuiExtent title;
    std::string tga;
    std::int32_t levelAfter = 0;
    std::int32_t inputAfter = -1;
    std::vector<std::int32_t> stepsTaken;
    bool screenRecommended = false;
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        const CQVSCreature* const traveller = server != nullptr ? PlacedPlayerCreature(*server) : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        CQVGuiInGameDirector* const inGame = toTheSheet.GetInGame();
        auto* const sheet = inGame != nullptr ? dynamic_cast<CQVGuiInGameCharacter*>(inGame->GetMenuPage(2)) : nullptr;
        CQVGuiLevelUpCharGen* const summary = sheet != nullptr ? sheet->GetLevelUpPanel() : nullptr;
        CQVGuiLevelUpPanel* const steps = summary != nullptr ? summary->GetStepPanel() : nullptr;
        const auto onTop = [&](const CQVGuiPanel* panel) {
            return panel != nullptr && director->GetTopModalPanel() == panel && script.FramesInStage() >= 4;
        };
        switch (script.stage) {
        case Stage::Sheet:
            if (toTheSheet.Step(client, server, click))
                script.Next(Stage::LevelUp);
            return;
        case Stage::LevelUp:
            if (sheet == nullptr || director->HasPanel(sheet) == 0 || !sheet->GetLevelUpButton().IsVisible() ||
                script.FramesInStage() < 6 || !click.Step(*sheet, sheet->GetLevelUpButton()))
                return;
            script.Next(Stage::Steps);
            return;
        case Stage::Steps: {
            if (!onTop(steps))
                return;
            const std::int32_t current = steps->GetCurrentStep();
            if (current == CQVGuiLevelUpPanel::kFinish) {
                title = ControlOnScreen(*summary, summary->GetLabel(CQVGuiMainCharGen::kTitle));
                client->RequestScreenshot(CExoText(shotName.c_str()));
                script.Next(Stage::ReadShot);
                return;
            }
            if (!click.Step(*steps, steps->GetStep(current).button))
                return;
            stepsTaken.push_back(current);
            screenRecommended = false;
            script.Next(Stage::Screen);
            return;
        }
        case Stage::Screen: {
            // The step's screen: its recommended choice, then accept, and
            // OK to a question it asks; until the steps are back on top.
            CQVGuiPanel* const top = director->GetTopModalPanel();
            const auto [recommended, accept] = FindStepScreenButtons(top);
            if (accept != nullptr) {
                // The step's own screen: clicked below.
            } else if (top == &director->GetMessageBox() || dynamic_cast<CQVGuiSkillInfoBox*>(top) != nullptr) {
                // A question, or the list of what the recommended choice
                // took: OK, and the screen's next click is the same.
                CQVGuiButton& ok = top == &director->GetMessageBox() ? director->GetMessageBox().GetOkButton()
                                                                     : static_cast<CQVGuiSkillInfoBox*>(top)->GetOkButton();
                if (onTop(top) && click.Step(*top, ok))
                    script.stageFrame = Zel::GetFramesDrawn();
                return;
            } else if (onTop(steps)) {
                script.Next(Stage::Steps);
                return;
            }
            if (accept == nullptr || !onTop(top) || !click.Step(*top, screenRecommended ? *accept : *recommended))
                return;
            screenRecommended = !screenRecommended;
            script.stageFrame = Zel::GetFramesDrawn();
            return;
        }
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Finish);
            return;
        case Stage::Finish:
            if (!onTop(steps) || !click.Step(*steps, steps->GetStep(CQVGuiLevelUpPanel::kFinish).button))
                return;
            script.Next(Stage::Level);
            return;
        case Stage::Level:
            levelAfter = traveller->GetStatistics().GetTotalLevel(0);
            if ((levelAfter > toTheSheet.GetLevelBefore() && !inGame->IsLevelUpAvailable()) ||
                script.FramesInStage() > 30) {
                inputAfter = client->GetInputMode();
                script.Next(Stage::Done);
            }
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage);
    EXPECT_FALSE(stepsTaken.empty());
    EXPECT_EQ(levelAfter, toTheSheet.GetLevelBefore() + 1) << "the server applied the level";
    EXPECT_EQ(inputAfter, CQVGuiLevelUpCharGen::kReturnToSheet) << "back to the sheet's GUI";
    // The summary's title (string 1071) in the labels' blue over the quay:
    // the blue of its letters in the title's box.
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    int blue = 0;
    for (int y = title.top; y < title.top + title.height; ++y) {
        for (int x = title.left; x < title.left + title.width; ++x) {
            const std::array<int, 3> pixel = TgaPixel(tga, height - 1 - y, x);
            if (pixel[0] > 200 && pixel[1] > 120 && pixel[2] < 60)
                ++blue;
        }
    }
    EXPECT_GT(blue, 20) << "the summary's title";
}

// A shot on the quay: the wrecker's carbine fires at the traveller through
// the server's broadcast of a weapon's shot, as its ranged attack does; the
// client launches the ammunition row's bolt from the wrecker, and a frame
// in mid-flight shows the bolt's magenta where the bolt is.
TEST_F(WinMainTest, AShotsBoltIsSeenInMidFlight)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\boltshot";
    enum class Stage { WaitForQuay, Fly, ReadShot, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    std::string tga;
    std::array<int, 2> boltAt{};
    bool boltInFlight = false;
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        const CQVSCreature* const traveller = server != nullptr ? PlacedPlayerCreature(*server) : nullptr;
        switch (script.stage) {
        case Stage::WaitForQuay: {
            if (DirectorOverTheQuay(client) == nullptr || traveller == nullptr)
                return;
            CQVSModule* const module = server->GetModule();
            CQVSCreature* const wrecker = server->FindCreature(module->GetObjectByTag(CExoText("tw_wrecker"), 0));
            const CQVSItem* const carbine = server->FindItem(module->GetObjectByTag(CExoText("tw_carbine"), 0));
            ASSERT_NE(wrecker, nullptr);
            ASSERT_NE(carbine, nullptr);
            // A slow bolt, chest high at both ends.
            ProjectileShot shot = wrecker->ShotOf(*carbine, traveller->GetId(),
                                                  traveller->GetPosition() + Vector{0.0f, 0.0f, 1.0f}, 6000, true);
            shot.origin.z += 1.0f;
            wrecker->BroadcastProjectileVolley(shot);
            script.Next(Stage::Fly);
            return;
        }
        case Stage::Fly: {
            CQVCArea* const area = client->GetModule()->GetArea();
            CQVCProjectile* bolt = nullptr;
            for (const ObjectId id : area->GetObjectIds()) {
                if (auto* const projectile = dynamic_cast<CQVCProjectile*>(client->GetGameObject(id)))
                    bolt = projectile;
            }
            // A few frames into its flight.
            if (bolt == nullptr || !bolt->IsFlying() || script.FramesInStage() < 6)
                return;
            boltInFlight = true;
            boltAt = WindowPointOf(*client, bolt->GetPosition());
            client->RequestScreenshot(CExoText(shotName.c_str()));
            script.Next(Stage::ReadShot);
            return;
        }
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage);
    EXPECT_TRUE(boltInFlight);
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The bolt's magenta (255, 40, 220) at the bolt, lit by the quay; the
    // pixel is read as blue, green, red.
    const std::array<int, 3> bolt = TgaPixel(tga, height - 1 - boltAt[1], boltAt[0]);
    EXPECT_GT(bolt[2], 120) << "red of the bolt at " << boltAt[0] << ", " << boltAt[1];
    EXPECT_LT(bolt[1], bolt[2] / 2) << "little green";
    EXPECT_GT(bolt[0], 100) << "blue of the bolt";
}

// What the player's mouse over the quay shows.
struct PointerOverTheQuay {
    std::int32_t soundCount = 0;
    bool hasDrawnCursor = false;
    int platformCursorShown = -1;
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    std::string tga;

    std::array<int, 3> At(int x, int y) const
    {
        const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
        return TgaPixel(tga, height - 1 - y, x);
    }
    // "gui_mp_defaultu" is magenta.
    bool IsCursorPicture(int x, int y) const
    {
        const std::array<int, 3> pixel = At(x, y);
        return pixel[2] > 235 && pixel[1] < 20 && pixel[0] > 235;
    }
};

class WinMainPointerTest : public WinMainTest {
protected:
    // Moves the mouse over the quay and takes a screenshot there.
    PointerOverTheQuay MoveThePointerOverTheQuay()
    {
        Zel::SetBundleResourceFolder("");
        m_hooks.pumpMicroseconds = 100000;
        const GuiDisplay display;
        const std::string shotName = "{kApplicationSupportFolderType}\\cursorshot";
        enum class Stage { WaitForQuay, Move, Shoot, ReadShot, Done };
        StageScript<Stage> script(Stage::WaitForQuay);
        PointerOverTheQuay seen;
        const auto next = [&](Stage to) { script.Next(to); };
        const auto framesInStage = [&] { return script.FramesInStage(); };
        m_hooks.step = [&] {
            if (script.EndsProgram(Stage::Done, m_hooks))
                return;
            CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
            CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
            switch (script.stage) {
            case Stage::WaitForQuay: {
                if (DirectorOverTheQuay(client) == nullptr)
                    return;
                seen.soundCount = director->GetGuiSoundCount();
                seen.hasDrawnCursor = director->GetCursorModel() != nullptr;
                next(Stage::Move);
                return;
            }
            case Stage::Move: {
                // Frames for the pictures to be read.
                if (framesInStage() < 10)
                    return;
                SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, 300, 200);
                SDL_PushEvent(&motion);
                next(Stage::Shoot);
                return;
            }
            case Stage::Shoot:
                if (framesInStage() < 10)
                    return;
                director->GetPointerPosition(seen.pointerX, seen.pointerY);
                seen.platformCursorShown = SDL_ShowCursor(SDL_QUERY);
                client->RequestScreenshot(CExoText(shotName.c_str()));
                next(Stage::ReadShot);
                return;
            case Stage::ReadShot:
                script.ReadShot(shotName, seen.tga, Stage::Done);
                return;
            case Stage::Done:
                return;
            }
        };
        RunEntry(ScriptedHooks::Action::None);
        EXPECT_EQ(script.stage, Stage::Done);
        return seen;
    }
};

// The program's start-up gives the GUI its sounds and, with a mouse and the
// drawn pointer chosen (the fixture's settings), the pointer cursor: moving
// the player's mouse over the quay puts the cursor's picture at the
// pointer, its tip there, and the platform's pointer stays hidden.
TEST_F(WinMainPointerTest, TheMouseMovesThePointerCursorOverTheQuay)
{
    const PointerOverTheQuay seen = MoveThePointerOverTheQuay();
    EXPECT_EQ(seen.soundCount, 15);
    EXPECT_TRUE(seen.hasDrawnCursor);
    EXPECT_EQ(seen.platformCursorShown, SDL_DISABLE);
    // The drawing area's pointer, as the platform's mapping rounds it.
    EXPECT_NEAR(seen.pointerX, 300, 1);
    EXPECT_NEAR(seen.pointerY, 200, 1);
    ASSERT_GT(seen.tga.size(), 18u);
    // The picture lies 12 pixels right of and below the tip.
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{10, 10}})
        EXPECT_TRUE(seen.IsCursorPicture(seen.pointerX + dx, seen.pointerY + dy)) << dx << ", " << dy;
    for (const auto& [dx, dy] : {std::pair{-3, 5}, std::pair{5, 15}})
        EXPECT_FALSE(seen.IsCursorPicture(seen.pointerX + dx, seen.pointerY + dy)) << dx << ", " << dy;
}

// The settings' hardware mouse (the default) uses the platform's pointer:
// no drawn pointer is made and the platform's shows over the window.
TEST_F(WinMainPointerTest, TheHardwareMouseShowsThePlatformPointerAndDrawsNone)
{
    WriteSettings("[Graphics Options]\nEnableHardwareMouse=1\n");
    const PointerOverTheQuay seen = MoveThePointerOverTheQuay();
    EXPECT_FALSE(seen.hasDrawnCursor);
    EXPECT_EQ(seen.platformCursorShown, SDL_ENABLE);
    ASSERT_GT(seen.tga.size(), 18u);
    EXPECT_FALSE(seen.IsCursorPicture(seen.pointerX + 10, seen.pointerY + 10));
}

// A panel the typing test adds over the quay: one edit box, the panel's
// accepts counted.
class EntryPanel : public CQVGuiPanel {
public:
    explicit EntryPanel(CQVGuiDirector* director) : CQVGuiPanel(director)
    {
        LoadLayout("wmt_entrypanel");
        BindControl(&m_box, "EDT_NAME", true);
        ReleaseLayout();
    }
    void HandleInputEvent(std::int32_t event, bool pressed) override
    {
        if (event == GuiEvent::kAccept && pressed)
            ++accepts;
        CQVGuiPanel::HandleInputEvent(event, pressed);
    }
    CQVGuiExtent BoxOnScreen() const { return ControlOnScreen(*this, m_box); }
    const CQVGuiEditbox& Box() const { return m_box; }
    int accepts = 0;

private:
    CQVGuiEditbox m_box;
};

void WriteEntryPanelFiles(const fs::path& folder)
{
    std::string error;
    DataTools::GuiPanelLayout layout{
        DataTools::GuiExtent{312, 234, 400, 300},
        {},
        {DataTools::GuiControlLayout{"EDT_NAME",
                                     DataTools::GuiExtent{50, 100, 300, 40},
                                     0,
                                     {},
                                     {},
                                     {DataTools::GuiBorderField("BORDER", {"", "", "wmt_red", 2}),
                                      DataTools::GuiTextField("TEXT", {"dialogfont16x16"})}}}};
    ASSERT_TRUE(DataTools::WriteDataFile(folder / "wmt_entrypanel.gui", DataTools::BuildGuiLayout(layout), &error))
        << error;
    ASSERT_TRUE(DataTools::WriteDataFile(folder / "wmt_red.tga", DataTools::BuildFlatTga(16, 16, 255, 0, 0), &error))
        << error;
}

// The player clicks an edit box over the quay and types on the keyboard as
// SDL reports it: the box takes the keyboard from the key bindings, the
// typed text fills it but for the slash and the underscore, and Return
// accepts the panel once.
TEST_F(WinMainTest, TextTypedAfterAClickOnAnEditBoxFillsIt)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const fs::path guiFolder = fs::path(std::getenv("HOME")) / "wmtentry";
    fs::create_directories(guiFolder);
    WriteEntryPanelFiles(guiFolder);
    enum class Stage { WaitForQuay, Click, Type, Accept, Check, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    std::unique_ptr<EntryPanel> panel;
    CQVGuiDirector* director = nullptr;
    CQVGuiExtent box;
    bool keyboardTaken = false;
    std::string typed;
    std::string shown;
    int acceptsBeforeReturn = -1;
    int accepts = -1;
    const auto next = [&](Stage to) { script.Next(to); };
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        switch (script.stage) {
        case Stage::WaitForQuay: {
            director = DirectorOverTheQuay(client);
            if (director == nullptr)
                return;
            GetExoSystem()->GetPathAliases().AddAlias("WMTENTRY", guiFolder.string().c_str());
            ASSERT_TRUE(GetExoResourceManager()->AddDirectorySource("WMTENTRY:"));
            panel = std::make_unique<EntryPanel>(director);
            director->AddPanel(panel.get(), 0, false);
            box = panel->BoxOnScreen();
            next(Stage::Click);
            return;
        }
        case Stage::Click: {
            for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event event = MouseEvent(type, box.left + 20, box.top + 20);
                SDL_PushEvent(&event);
            }
            next(Stage::Type);
            return;
        }
        case Stage::Type:
            if (script.FramesInStage() < 2)
                return;
            keyboardTaken = GetExoInput() != nullptr && GetExoInput()->IsInTextEntry();
            TypeText("a/b_c");
            next(Stage::Accept);
            return;
        case Stage::Accept:
            if (script.FramesInStage() < 2)
                return;
            typed = panel->Box().GetText().GetBuffer().GetChars();
            shown = panel->Box().GetText().GetStyle().GetText().GetChars();
            acceptsBeforeReturn = panel->accepts;
            PushKey(SDLK_RETURN);
            next(Stage::Check);
            return;
        case Stage::Check:
            if (script.FramesInStage() < 2)
                return;
            accepts = panel->accepts;
            director->RemovePanel(panel.get());
            panel.reset();
            next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    fs::remove_all(guiFolder);
    ASSERT_EQ(script.stage, Stage::Done);
    EXPECT_TRUE(keyboardTaken) << "the click started text entry";
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(shown, "abc_");
    EXPECT_EQ(acceptsBeforeReturn, 0);
    EXPECT_EQ(accepts, 1);
}

// The key mapping the session loads, on the input object the program's
// display made: once the GUI has the input, the player's Caps Lock reaches
// the GUI director as the free-look key, event 188.
TEST_F(WinMainTest, CapsLockReachesTheGuiAsTheFreeLookKey)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    enum class Stage { WaitForGui, Press, Done };
    StageScript<Stage> script(Stage::WaitForGui);
    CQVGuiDirector* director = nullptr;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        switch (script.stage) {
        case Stage::WaitForGui:
            director = client != nullptr ? client->GetGuiDirector() : nullptr;
            // The first frame makes the display and, with it, the input object.
            if (director == nullptr || client->GetInputMode() != 2 || GetExoInput() == nullptr ||
                Zel::GetFramesDrawn() < 2)
                return;
            before = director->GetLastInputEvent();
            PushKey(SDLK_CAPSLOCK);
            script.Next(Stage::Press);
            return;
        case Stage::Press:
            // The frames of the quay's load behind the menu read no input;
            // the first frame after it does.
            after = director->GetLastInputEvent();
            if (after != 188u && script.FramesInStage() < 120)
                return;
            script.Next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "the GUI had the input";
    EXPECT_NE(before, 188u);
    EXPECT_EQ(after, 188u);
}

// The player's sound device stops mixing while it lives, so that a sound
// started in a frame is still playing when the test looks after it.
class HeldSoundDevice {
public:
    HeldSoundDevice()
    {
        ALCcontext* const context = alcGetCurrentContext();
        m_device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
        if (m_device != nullptr && alcIsExtensionPresent(m_device, "ALC_SOFT_pause_device")) {
            m_pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(m_device, "alcDevicePauseSOFT"));
            m_resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(m_device, "alcDeviceResumeSOFT"));
        }
        if (m_pause != nullptr && m_resume != nullptr)
            m_pause(m_device);
    }
    ~HeldSoundDevice()
    {
        if (m_pause != nullptr && m_resume != nullptr)
            m_resume(m_device);
    }
    HeldSoundDevice(const HeldSoundDevice&) = delete;
    HeldSoundDevice& operator=(const HeldSoundDevice&) = delete;
    bool IsHeld() const { return m_pause != nullptr && m_resume != nullptr; }

private:
    ALCdevice* m_device = nullptr;
    LPALCDEVICEPAUSESOFT m_pause = nullptr;
    LPALCDEVICERESUMESOFT m_resume = nullptr;
};

// More damage than the creature has, untyped and from no one, through the
// server's event queue.
void ScheduleFatalDamage(CServerExoApp& server, const CQVSCreature& creature)
{
    auto damage = std::make_unique<CGameEffectData>(1);
    damage->type = CombatEffects::kTypeDamage;
    damage->SetDurationType(CombatEffects::kInstant);
    damage->SetIntCount(22);
    for (std::int32_t bucket = 0; bucket <= 14; ++bucket)
        damage->SetInt(bucket, -1);
    const std::int32_t amount = creature.GetHitPointsLeft(1) + 50;
    damage->SetInt(0, amount);
    damage->SetInt(14, amount);
    ASSERT_NE(server.GetAIMaster()->ScheduleEventAfter(0, 0, kInvalidObjectId, creature.GetId(), kEventApplyEffect,
                                                        damage.release()),
              0);
}

// The traveller struck down on the quay by a damage effect through the
// server's event queue, once the deckhand beside him is down: the party all
// down, the client shows the game-over notice with its text over the quay,
// the camera circling the traveller; the player's click on its OK plays the
// GUI's click and brings the main menu back: the server stops, the quay goes
// and the menu takes the input.
TEST_F(WinMainTest, TheTravellerStruckDownBringsTheGameOverNoticeAndItsOkTheMainMenu)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\gameovershot";
    enum class Stage { WaitForQuay, ShootQuay, ReadQuayShot, StrikeDeckhand, StrikeTraveller, WaitForNotice, Shoot,
                       ReadShot, Point, Press, Release, Check, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    std::string quayTga;
    std::string tga;
    CQVGuiExtent line;
    CQVGuiExtent ok;
    CExoText shownText;
    std::int32_t hitPointsAfter = 1;
    ObjectId travellerId = kInvalidObjectId;
    const CQVSCreature* deckhand = nullptr;
    bool deathCameraOnTraveller = false;
    bool clickPlayingBefore = true;
    bool clickPlayingAfter = false;
    bool deviceHeld = false;
    std::int32_t returnBefore = -1;
    CClientAppCore::MainMenuReturn returnAfter;
    bool confirmed = false;
    bool menuShown = false;
    bool serverStopped = false;
    bool quayGone = false;
    std::int32_t inputModeAfter = -1;
    std::unique_ptr<HeldSoundDevice> held;
    const auto next = [&](Stage to) { script.Next(to); };
    const auto framesInStage = [&] { return script.FramesInStage(); };
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks)) {
            held.reset();
            return;
        }
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        CServerExoApp* const server = GetServerExoApp();
        switch (script.stage) {
        case Stage::WaitForQuay:
            if (DirectorOverTheQuay(client) != nullptr && server != nullptr && PlacedPlayerCreature(*server) != nullptr)
                next(Stage::ShootQuay);
            return;
        case Stage::ShootQuay:
            // Frames for the pictures to be read.
            script.ShootAfter(10, *client, shotName, Stage::ReadQuayShot);
            return;
        case Stage::ReadQuayShot:
            script.ReadShot(shotName, quayTga, Stage::StrikeDeckhand);
            return;
        case Stage::StrikeDeckhand:
            // More than each has, untyped, from no one: first the deckhand,
            // who goes down beside him, then the traveller, the last of the
            // party standing.
            travellerId = PlacedPlayerCreature(*server)->GetId();
            deckhand = server->FindCreature(server->GetModule()->GetObjectByTag(CExoText("tw_deckhand"), 0));
            ASSERT_NE(deckhand, nullptr);
            ScheduleFatalDamage(*server, *deckhand);
            next(Stage::StrikeTraveller);
            return;
        case Stage::StrikeTraveller:
            if (CQVSCreature::IsDownedPartyMember(deckhand) == 0 && deckhand->IsDead() == 0) {
                if (framesInStage() > 60)
                    next(Stage::Done);
                return;
            }
            ScheduleFatalDamage(*server, *server->FindCreature(travellerId));
            next(Stage::WaitForNotice);
            return;
        case Stage::WaitForNotice: {
            CQVGuiMessageBox& box = director->GetMessageBox();
            if (director->GetTopModalPanel() != &box) {
                if (framesInStage() > 60)
                    next(Stage::Done);
                return;
            }
            if (const CQVSCreature* const traveller = server->FindCreature(travellerId)) {
                hitPointsAfter = traveller->GetHitPointsLeft(1);
                // The camera circles over the fallen traveller.
                const CQVCCreature* const copy =
                    client->GetCreatureById(CClientExoApp::ServerToClientObjectId(traveller->GetId()));
                const CQVCameraDeath* const death =
                    client->GetModule() != nullptr ? client->GetModule()->GetCameraBehavior<CQVCameraDeath>() : nullptr;
                deathCameraOnTraveller = copy != nullptr && death != nullptr &&
                                         death->GetCreatureModel() == copy->GetModelPart(CQVCAnimBase::kPartModel);
            }
            shownText = box.GetMessageLabel().GetText().GetStyle().GetText();
            // The message's first line and the OK button on the screen.
            const CQVGuiExtent panel = box.GetScreenRect();
            const CQVGuiExtent inner = box.GetMessageList().GetInnerExtent();
            const CQVGuiExtent label = box.GetMessageLabel().GetExtent();
            const std::int32_t lineHeight = box.GetMessageLabel().GetText().GetLineHeight();
            line = {panel.left + inner.left + label.left, panel.top + inner.top + label.top, label.width, lineHeight};
            const CQVGuiExtent button = box.GetOkButton().GetExtent();
            ok = {panel.left + button.left, panel.top + button.top, button.width, button.height};
            next(Stage::Shoot);
            return;
        }
        case Stage::Shoot:
            script.ShootAfter(10, *client, shotName, Stage::ReadShot);
            return;
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Point);
            return;
        case Stage::Point: {
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&motion);
            next(Stage::Press);
            return;
        }
        case Stage::Press: {
            held = std::make_unique<HeldSoundDevice>();
            deviceHeld = held->IsHeld();
            const CExoSoundSource* const click = director->GetGuiSound(0);
            clickPlayingBefore = click == nullptr || click->IsPlaying();
            returnBefore = client->GetCore()->mainMenuReturn.pending;
            SDL_Event press = MouseEvent(SDL_MOUSEBUTTONDOWN, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&press);
            next(Stage::Release);
            return;
        }
        case Stage::Release: {
            SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&release);
            next(Stage::Check);
            return;
        }
        case Stage::Check: {
            if (held) {
                const CExoSoundSource* const click = director->GetGuiSound(0);
                clickPlayingAfter = click != nullptr && click->IsPlaying();
                held.reset();
                confirmed = director->GetMessageBox().IsConfirmed();
            }
            CQVGuiPanel* const menu = client->GetCore()->mainMenu;
            menuShown = menu != nullptr && director->HasPanel(menu) != 0;
            if (!menuShown && framesInStage() < 10)
                return;
            returnAfter = client->GetCore()->mainMenuReturn;
            serverStopped = GetServerExoApp() == nullptr;
            quayGone = client->GetModule() == nullptr;
            inputModeAfter = client->GetInputMode();
            next(Stage::Done);
            return;
        }
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done);
    EXPECT_LE(hitPointsAfter, 0);
    ASSERT_EQ(shownText, CExoText("The tide has taken you. Your voyage ends here."));
    ASSERT_GT(quayTga.size(), 18u);
    ASSERT_EQ(tga.size(), quayTga.size());
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The notice's letters change pixels of its first line over the quay
    // (the camera circling the fallen traveller moves the quay behind it).
    const auto changed = [&](int top) {
        int count = 0;
        for (int y = top; y < top + line.height; ++y) {
            for (int x = line.left; x < line.left + line.width; ++x) {
                const std::array<int, 3> now = TgaPixel(tga, height - 1 - y, x);
                const std::array<int, 3> before = TgaPixel(quayTga, height - 1 - y, x);
                if (std::abs(now[0] - before[0]) + std::abs(now[1] - before[1]) + std::abs(now[2] - before[2]) > 60)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GT(changed(line.top), line.width / 4) << "the text's first line";
    EXPECT_TRUE(deathCameraOnTraveller);
    EXPECT_TRUE(deviceHeld);
    EXPECT_FALSE(clickPlayingBefore);
    EXPECT_TRUE(clickPlayingAfter) << "the OK click";
    EXPECT_EQ(returnBefore, 0);
    EXPECT_TRUE(confirmed) << "answered by OK";
    EXPECT_TRUE(menuShown) << "the main menu is back";
    EXPECT_EQ(inputModeAfter, 2) << "the menu takes the input";
    EXPECT_TRUE(serverStopped);
    EXPECT_TRUE(quayGone);
    EXPECT_EQ(returnAfter.pending, 0) << "the return is done";
    EXPECT_EQ(returnAfter.showClosing, 1);
}

// The quit question's button the player clicks, in the box on the screen.
std::array<int, 2> QuitBoxButtonPoint(CQVGuiMessageBox& box, bool ok)
{
    const CQVGuiExtent panel = box.GetScreenRect();
    const CQVGuiExtent button = (ok ? box.GetOkButton() : box.GetCancelButton()).GetExtent();
    return {panel.left + button.left + button.width / 2, panel.top + button.top + button.height / 2};
}

// A close of the window over the running quay asks first: the quit question
// (string 42348) comes up over the game, paused, and the close alone quits
// nothing. Its Cancel, clicked, plays on; a second close asks again, and
// its OK sets both quit flags, so that the frame answers the quit and the
// loop shuts the client down and exits with 0.
TEST_F(WinMainTest, AWindowCloseAsksOverThePausedQuayCancelPlaysOnAndOkEndsThroughShutdown)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Stage { WaitForQuay, WaitForQuestion, Press, Release, Answered, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    struct Asked {
        std::string question;
        bool paused = false;
        std::int32_t endReached = -1;
    };
    std::vector<Asked> asked;
    bool boxGoneAfterCancel = false;
    bool pausedAfterCancel = false;
    std::int32_t endReachedAfterCancel = -1;
    std::uint64_t framesAfterCancel = 0;
    std::uint64_t releaseFrame = 0;
    std::array<int, 2> button{};
    m_hooks.step = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        if (script.stage != Stage::Done && Zel::GetFramesDrawn() >= 400) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        switch (script.stage) {
        case Stage::WaitForQuay:
            if (DirectorOverTheQuay(client) == nullptr)
                return;
            m_hooks.action = ScriptedHooks::Action::WindowClose;
            script.Next(Stage::WaitForQuestion);
            return;
        case Stage::WaitForQuestion: {
            CQVGuiMessageBox& box = director->GetMessageBox();
            if (director->GetTopModalPanel() != &box)
                return;
            asked.push_back({box.GetMessageLabel().GetText().GetStyle().GetText().GetChars(),
                             client->IsPlayerPaused(), client->GetCore()->endReached});
            // The first question is cancelled, the second confirmed.
            button = QuitBoxButtonPoint(box, asked.size() == 2);
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, button[0], button[1]);
            SDL_PushEvent(&motion);
            script.Next(Stage::Press);
            return;
        }
        case Stage::Press: {
            SDL_Event press = MouseEvent(SDL_MOUSEBUTTONDOWN, button[0], button[1]);
            SDL_PushEvent(&press);
            script.Next(Stage::Release);
            return;
        }
        case Stage::Release: {
            SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, button[0], button[1]);
            SDL_PushEvent(&release);
            releaseFrame = Zel::GetFramesDrawn();
            script.Next(asked.size() == 2 ? Stage::Done : Stage::Answered);
            return;
        }
        case Stage::Answered:
            // The game plays on for some frames after Cancel.
            if (script.FramesInStage() < 10)
                return;
            boxGoneAfterCancel = !director->IsMessageBoxShown();
            pausedAfterCancel = client->IsPlayerPaused();
            endReachedAfterCancel = client->GetCore()->endReached;
            framesAfterCancel = script.FramesInStage();
            m_hooks.action = ScriptedHooks::Action::WindowClose;
            script.Next(Stage::WaitForQuestion);
            return;
        case Stage::Done:
            return;
        }
    };
    EXPECT_EQ(RunEntry(ScriptedHooks::Action::None), 0);
    ASSERT_EQ(script.stage, Stage::Done);
    ASSERT_EQ(asked.size(), 2u);
    for (const Asked& question : asked) {
        EXPECT_EQ(question.question, "Leave the harbour and end the game?");
        EXPECT_TRUE(question.paused) << "over the paused game";
        EXPECT_EQ(question.endReached, 0) << "the close alone does not quit";
    }
    EXPECT_TRUE(boxGoneAfterCancel);
    EXPECT_EQ(endReachedAfterCancel, 0) << "Cancel plays on";
    EXPECT_TRUE(pausedAfterCancel) << "still paused, for the player to resume";
    EXPECT_GE(framesAfterCancel, 10u);
    // The frames that take the OK click end the loop, which shuts down.
    EXPECT_LE(Zel::GetFramesDrawn(), releaseFrame + 2);
    EXPECT_EQ(GetAppHost(), nullptr);
}

// Wenna the deckhand is in the traveller's party on the quay: the next
// leader key (G) hands her the lead, which the server follows (its player
// controls her), with the key's GUI sound (6).
TEST_F(WinMainTest, TheNextLeaderKeyHandsTheLeadToTheDeckhandWithItsSound)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const GuiDisplay display;
    enum class Stage { WaitForParty, Key, Done };
    StageScript<Stage> script(Stage::WaitForParty);
    std::unique_ptr<HeldSoundDevice> held;
    bool deviceHeld = false;
    bool soundPlayingBefore = true;
    bool soundPlayingAfter = false;
    ObjectId travellerCopy = kInvalidObjectId;
    ObjectId leaderBefore = kInvalidObjectId;
    ObjectId leaderAfter = kInvalidObjectId;
    ObjectId deckhandCopy = kInvalidObjectId;
    ObjectId controlledAfter = kInvalidObjectId;
    ObjectId deckhand = kInvalidObjectId;
    CResName deckhandPortrait;
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVGuiDirector* const director = DirectorOverTheQuay(client);
        if (director == nullptr)
            return;
        const CQVParty& party = client->GetCore()->party;
        switch (script.stage) {
        case Stage::WaitForParty: {
            const CQVCObject* const copy = FindCopyByTag(*client, "tw_deckhand");
            if (copy == nullptr || party.IndexOfMember(copy->GetId()) < 0 || script.FramesInStage() < 5)
                return;
            deckhandCopy = copy->GetId();
            if (const CQVCCreature* const creature = client->GetCreatureById(deckhandCopy))
                deckhandPortrait = creature->GetStats().GetPortraitResName(1);
            travellerCopy = CClientExoApp::ServerToClientObjectId(GetAppHost()->GetServer()->GetPlayerCreatureId());
            leaderBefore = party.GetMemberId(0);
            held = std::make_unique<HeldSoundDevice>();
            deviceHeld = held->IsHeld();
            const CExoSoundSource* const sound = director->GetGuiSound(6);
            soundPlayingBefore = sound == nullptr || sound->IsPlaying();
            PushKey(SDLK_g, "g");
            script.Next(Stage::Key);
            return;
        }
        case Stage::Key: {
            if (party.GetMemberId(0) == leaderBefore && script.FramesInStage() < 20)
                return;
            leaderAfter = party.GetMemberId(0);
            const CExoSoundSource* const sound = director->GetGuiSound(6);
            soundPlayingAfter = sound != nullptr && sound->IsPlaying();
            held.reset();
            CServerExoApp* const server = GetAppHost()->GetServer();
            CQVSClient* const local = server->FindClientByPlayerId(0, 1);
            const CQVSPlayer* const player = local != nullptr ? local->AsPlayer() : nullptr;
            controlledAfter = player != nullptr ? player->GetControlledObject() : kInvalidObjectId;
            deckhand = server->GetModule()->GetObjectByTag(CExoText("tw_deckhand"), 0);
            script.Next(Stage::Done);
            return;
        }
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done);
    EXPECT_EQ(leaderBefore, travellerCopy) << "the traveller leads at first";
    EXPECT_EQ(deckhandPortrait, CResName("po_f9")) << "her face for the party's portrait buttons";
    EXPECT_EQ(leaderAfter, deckhandCopy) << "the key hands her the lead";
    EXPECT_EQ(controlledAfter, deckhand) << "the server's player controls her";
    EXPECT_TRUE(deviceHeld);
    EXPECT_FALSE(soundPlayingBefore);
    EXPECT_TRUE(soundPlayingAfter) << "the key's GUI sound";
}

// A gamepad that goes while the quay runs: its notice asks for the game's
// pause, which the client's frame carries out on the server, so that the
// quay's time stands still; the notice's OK resumes the game.
TEST_F(WinMainTest, AGamepadThatGoesPausesTheQuayUntilItsNoticeIsConfirmed)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Stage { WaitForQuay, Attach, Detach, WaitForNotice, Hold, Press, Release, Check, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    int pad = -1;
    CQVGuiExtent ok;
    bool pausedWithNotice = false;
    std::int32_t directorPauseState = -1;
    std::uint32_t timeAtPause = 0;
    std::uint32_t timeHeld = 1;
    bool pausedAfterOk = true;
    bool timeRunsAgain = false;
    const auto worldTime = [] {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        GetServerExoApp()->GetMainClock()->CurrentDayAndTime(day, time);
        return time;
    };
    m_hooks.step = [&] {
        if (script.EndsProgram(Stage::Done, m_hooks))
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        CServerExoApp* const server = GetServerExoApp();
        const auto paused = [&] { return server->IsPaused(CClientExoApp::kPlayerPauseBit); };
        switch (script.stage) {
        case Stage::WaitForQuay:
            if (DirectorOverTheQuay(client) != nullptr && server != nullptr && PlacedPlayerCreature(*server) != nullptr &&
                !client->IsLoadingModule())
                script.Next(Stage::Attach);
            return;
        case Stage::Attach:
            pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
            ASSERT_GE(pad, 0) << SDL_GetError();
            script.Next(Stage::Detach);
            return;
        case Stage::Detach:
            // The frames see the gamepad before it goes.
            if (!Zel::IsGameControllerConnected()) {
                if (script.FramesInStage() > 30) {
                    SDL_JoystickDetachVirtual(pad);
                    script.Next(Stage::Done);
                }
                return;
            }
            if (script.FramesInStage() < 3)
                return;
            SDL_JoystickDetachVirtual(pad);
            script.Next(Stage::WaitForNotice);
            return;
        case Stage::WaitForNotice: {
            CQVGuiMessageBox& box = director->GetControllerLossBox();
            if (director->GetTopModalPanel() != &box || !paused()) {
                if (script.FramesInStage() > 30)
                    script.Next(Stage::Done);
                return;
            }
            pausedWithNotice = true;
            directorPauseState = client->GetInGameGuiDirector()->GetPauseState();
            timeAtPause = worldTime();
            script.Next(Stage::Hold);
            return;
        }
        case Stage::Hold: {
            // The quay's time stands still while the notice is up.
            if (script.FramesInStage() < 10)
                return;
            timeHeld = worldTime();
            CQVGuiMessageBox& box = director->GetControllerLossBox();
            const CQVGuiExtent panel = box.GetScreenRect();
            const CQVGuiExtent button = box.GetOkButton().GetExtent();
            ok = {panel.left + button.left, panel.top + button.top, button.width, button.height};
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&motion);
            script.Next(Stage::Press);
            return;
        }
        case Stage::Press: {
            SDL_Event press = MouseEvent(SDL_MOUSEBUTTONDOWN, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&press);
            script.Next(Stage::Release);
            return;
        }
        case Stage::Release: {
            SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, ok.left + ok.width / 2, ok.top + ok.height / 2);
            SDL_PushEvent(&release);
            script.Next(Stage::Check);
            return;
        }
        case Stage::Check:
            pausedAfterOk = paused();
            timeRunsAgain = worldTime() != timeHeld;
            if ((pausedAfterOk || !timeRunsAgain) && script.FramesInStage() < 20)
                return;
            script.Next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done);
    ASSERT_TRUE(pausedWithNotice) << "the notice and the server's pause";
    EXPECT_EQ(directorPauseState, 1) << "the in-game interface was told";
    EXPECT_EQ(timeHeld, timeAtPause) << "the quay's time stood still";
    EXPECT_FALSE(pausedAfterOk);
    EXPECT_TRUE(timeRunsAgain);
}

// The client's copy of the quay's object of the tag; null until its add
// record came.

// The wrecker's heartbeat script speaks: the server's talk line reaches the
// program's client, which shows it over him, centred 32 pixels above his
// head in the frame's screenshot.
TEST_F(WinMainTest, TheWreckersHeartbeatLineFloatsOverHim)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\wreckershot";
    const char* const line = "Keep off the north quay, stranger.";
    enum class Stage { WaitForLine, ReadShot, Done };
    StageScript<Stage> script(Stage::WaitForLine);
    std::string tga;
    float headX = 0.0f;
    float headY = 0.0f;
    m_hooks.step = [&] {
        if (script.stage == Stage::Done || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CQVCObject* const wrecker = client != nullptr ? FindCopyByTag(*client, "tw_wrecker") : nullptr;
        if (wrecker == nullptr)
            return;
        switch (script.stage) {
        case Stage::WaitForLine: {
            const auto& lines = wrecker->GetFloatingTexts();
            // A fresh line, with time to be drawn and shot.
            if (lines.empty() || lines.back().text != CExoText(line) ||
                lines.back().secondsLeft < lines.back().duration - 0.5f)
                return;
            client->GetModule()->GetCamera()->WorldToScreen(
                false, wrecker->GetPosition() + Vector{0.0f, 0.0f, 2.0f}, headX, headY);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            script.Next(Stage::ReadShot);
            return;
        }
        case Stage::ReadShot:
            script.ReadShot(shotName, tga, Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "the wrecker's line never came";
    ASSERT_GT(tga.size(), 18u);
    const int width = static_cast<unsigned char>(tga[12]) | static_cast<unsigned char>(tga[13]) << 8;
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The white letters in the band above his head, and where they stand.
    const auto whiteIn = [&](int left, int right, int bottom, int top, long& columns) {
        int count = 0;
        columns = 0;
        for (int row = std::max(bottom, 0); row < std::min(top, height); ++row)
            for (int column = std::max(left, 0); column < std::min(right, width); ++column) {
                const std::array<int, 3> pixel = TgaPixel(tga, row, column);
                if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) {
                    ++count;
                    columns += column;
                }
            }
        return count;
    };
    const int x = static_cast<int>(headX);
    const int y = static_cast<int>(headY);
    long columns = 0;
    const int letters = whiteIn(x - 100, x + 100, y + 32, y + 32 + 24, columns);
    ASSERT_GT(letters, 40) << "the line above his head at " << x << ", " << y;
    EXPECT_NEAR(static_cast<float>(columns) / static_cast<float>(letters), headX, 30.0f) << "centred over him";
    long below = 0;
    EXPECT_LT(whiteIn(x - 100, x + 100, y - 56, y - 32, below), letters / 4) << "nothing like it under his head";
}

// On the quay a click on the wrecker selects him: the heads-up display's
// target box comes up over his head where the camera shows him, with his name
// and his attack in its first column (the icon drawn in the attack's
// picture); a click on that icon starts the traveller's attack on him
// through the server.
TEST_F(WinMainTest, AClickOnTheWreckerShowsHisBoxAndAClickOnItsAttackStartsTheFight)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\targetshot";
    enum class Stage { WaitForQuay, ClickWrecker, WaitForBox, ReadBox, ClickAttack, WaitForAttack, Done };
    StageScript<Stage> script(Stage::WaitForQuay);
    TimedMouse mouse;
    const auto click = [&mouse](int x, int y) { mouse.MoveAndPress(x, y); };
    std::string tga;
    std::string name;
    CQVGuiExtent box{};
    CQVGuiExtent bounds{};
    CQVGuiExtent icon{};
    Vector seen{};
    Vector feet{};
    ObjectId wreckerId = kInvalidObjectId;
    std::int32_t combatMode = 0;
    m_hooks.step = [&] {
        if (script.stage == Stage::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (mouse.PushDue())
            return;
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CQVGuiDirector* const director = DirectorOverTheQuay(client);
        CQVGuiMainInterface* const hud =
            director != nullptr ? client->GetInGameGuiDirector()->GetMainInterfacePanel() : nullptr;
        CQVCObject* const wrecker = client != nullptr ? FindCopyByTag(*client, "tw_wrecker") : nullptr;
        if (hud == nullptr || wrecker == nullptr || server == nullptr)
            return;
        const CQVGuiTargetInfo& target = hud->GetTargetInfo();
        switch (script.stage) {
        case Stage::WaitForQuay:
            if (script.FramesInStage() >= 10)
                script.Next(Stage::ClickWrecker);
            return;
        case Stage::ClickWrecker: {
            wreckerId = wrecker->GetId();
            const std::array<int, 2> at = WindowPointOf(*client, wrecker->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            click(at[0], at[1]);
            script.Next(Stage::WaitForBox);
            return;
        }
        case Stage::WaitForBox: {
            if (!target.IsShown() || hud->GetSelectedTarget() != wreckerId || script.FramesInStage() < 5)
                return;
            name = target.GetNameLabel().GetText().GetStyle().GetText().GetChars();
            box = target.GetBox();
            bounds = target.GetBounds();
            icon = target.GetColumn(0).GetIcon().GetExtent();
            const CQVCScreenProjection projection(*client->GetModule()->GetCamera(), director->GetScreenHeight());
            wrecker->GetScreenTopPosition(projection, seen);
            wrecker->GetScreenPosition(projection, feet);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            script.Next(Stage::ReadBox);
            return;
        }
        case Stage::ReadBox:
            script.ReadShot(shotName, tga, Stage::ClickAttack);
            return;
        case Stage::ClickAttack:
            click(box.left + icon.left + icon.width / 2, box.top + icon.top + icon.height / 2);
            script.Next(Stage::WaitForAttack);
            return;
        case Stage::WaitForAttack: {
            const CQVSCreature* const traveller = PlacedPlayerCreature(*server);
            const CGameObject* const wreckerServer = wrecker->GetServerObject();
            if (traveller == nullptr || wreckerServer == nullptr || traveller->attackTarget != wreckerServer->GetId())
                return;
            combatMode = hud->GetPartyLeader() != nullptr ? hud->GetPartyLeader()->GetCombatMode() : -1;
            script.Next(Stage::Done);
            return;
        }
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(script.stage, Stage::Done) << "the box came up and the traveller's attack went at the wrecker";
    EXPECT_EQ(name, "Corran Slake");
    // The box stands centred 32 above his head, held inside its bounds, and
    // leaves him to the pointer.
    const int half = box.width / 2;
    const int sx = static_cast<int>(seen.x);
    const int sy = static_cast<int>(seen.y);
    const int right = bounds.left + bounds.width;
    const int bottom = bounds.top + bounds.height;
    const int left = sx - half < bounds.left ? bounds.left : sx + half > right ? right - box.width : sx - half;
    const int top = sy < bounds.top + 32 ? bounds.top : sy > bottom - 32 ? bottom - 32 - box.height : sy - 32 - box.height;
    EXPECT_NEAR(box.left, std::clamp(left, bounds.left, right - box.width), 1) << "his point " << sx << ", " << sy;
    EXPECT_NEAR(box.top, std::clamp(top, bounds.top, bottom - box.height), 1) << "his point " << sx << ", " << sy;
    EXPECT_LT(box.top + box.height, feet.y);
    // The attack's icon in its picture, "i_attack".
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    const std::array<int, 3> drawn =
        TgaPixel(tga, height - 1 - (box.top + icon.top + icon.height / 2), box.left + icon.left + icon.width / 2);
    EXPECT_NEAR(drawn[2], 250, 12);
    EXPECT_NEAR(drawn[1], 90, 12);
    EXPECT_NEAR(drawn[0], 20, 12);
    // The attack began outside a fight: the traveller's combat mode is on.
    EXPECT_EQ(combatMode, 1);
}

// The player's commands reach the traveller through the client's own
// transport, from the program's first frames on: two walks (6/1), north of
// the cellar grating and on along the quay, after which the screenshot shows
// his ochre coat where the camera shows his new place; then the ferry gate
// opened (6/3), whose next update record opens the client's copy of it too.
// Until the pointer's clicks send them, the test calls the client's
// senders.

TEST_F(WinMainTest, ThePlayersCommandsWalkTheTravellerAndOpenTheFerryGate)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 250000;
    const std::string shotName = "{kApplicationSupportFolderType}\\commandshot";
    QuayWalk walk;
    enum class Step { Enter, Walking, Shot, Gate, Done };
    Step step = Step::Enter;
    std::uint64_t requestFrame = 0;
    ShownPoint coatPoint{"traveller", {}};
    std::string tga;
    std::int32_t gateBefore = -1;
    std::int32_t gateAfter = -1;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game)
            return;
        CServerExoApp* const server = game->server;
        CClientExoApp* const client = game->client;
        const CQVSCreature* const traveller = game->traveller;
        const CQVCCreature* const shown = game->shown;
        CQVSDoor* const gate =
            server->FindDoor(server->GetModule()->GetObjectByTag(CExoText("tw_ferry_gate"), 0));
        const auto clientId = [](ObjectId id) { return CClientExoApp::ServerToClientObjectId(id); };
        switch (step) {
        case Step::Enter: {
            if (shown == nullptr || shown->GetModelPart(CQVCAnimBase::kPartModel) == nullptr || gate == nullptr ||
                client->GetGameObject(clientId(gate->GetId())) == nullptr)
                return;
            step = Step::Walking;
            [[fallthrough]];
        }
        case Step::Walking: {
            if (!walk.Go(*client, *traveller, *shown))
                return;
            const Vector at = shown->GetPosition();
            CQVCModule* const module = client->GetModule();
            ASSERT_NE(module->GetCamera(), nullptr);
            coatPoint.world = at + Vector{0.0f, 0.0f, 0.9f};
            module->GetCamera()->WorldToScreen(false, coatPoint.world, coatPoint.x, coatPoint.y);
            client->RequestScreenshot(CExoText(shotName.c_str()));
            requestFrame = Zel::GetFramesDrawn();
            step = Step::Shot;
            return;
        }
        case Step::Shot: {
            if (Zel::GetFramesDrawn() < requestFrame + 2)
                return;
            tga = TakeScreenshotFile(shotName);
            CGameObject* const copy = client->GetGameObject(clientId(gate->GetId()));
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy->AsClientDoor(), nullptr);
            gateBefore = copy->AsClientDoor()->GetState();
            // The code of a door that shows itself closed: open it.
            ASSERT_TRUE(client->GetMessage()->SendInputDoor(clientId(gate->GetId()), 10021));
            step = Step::Gate;
            return;
        }
        case Step::Gate: {
            CGameObject* const copy = client->GetGameObject(clientId(gate->GetId()));
            if (copy == nullptr || copy->AsClientDoor() == nullptr || copy->AsClientDoor()->GetState() == 0)
                return;
            gateAfter = copy->AsClientDoor()->GetState();
            step = Step::Done;
            return;
        }
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done) << "the commands' effects all showed";
    EXPECT_EQ(gateBefore, 0) << "the gate's copy was closed";
    EXPECT_TRUE(gateAfter == 1 || gateAfter == 2) << gateAfter;
    ASSERT_GT(tga.size(), 18u);
    const int width = static_cast<unsigned char>(tga[12]) | static_cast<unsigned char>(tga[13]) << 8;
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    ASSERT_TRUE(coatPoint.x >= 0 && coatPoint.x < width && coatPoint.y >= 0 && coatPoint.y < height)
        << coatPoint.x << ", " << coatPoint.y;
    // The traveller's ochre coat (200, 120, 40).
    const std::array<int, 3> coat = TgaPixel(tga, static_cast<int>(coatPoint.y), static_cast<int>(coatPoint.x));
    EXPECT_GT(coat[2], coat[0] + 60) << "the traveller's ochre coat at his new place";
    EXPECT_GT(coat[2], coat[1] + 20);
}

// The player's talk command: from the quay north of the harbourmaster (the
// walks clear of the cellar grating and the venom needle between him and
// the start), the client's talk sender asks for him; the traveller walks up,
// the harbourmaster's dialogue script (the default one, as he names none)
// begins his talk, and its first line reaches the in-game director.
TEST_F(WinMainTest, ThePlayersTalkCommandStartsTheHarbourmastersTalk)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 250000;
    QuayWalk walk;
    enum class Step { Enter, Walking, Talking, Done };
    Step step = Step::Enter;
    ObjectId harbourmasterId = kInvalidObjectId;
    ObjectId owner = kInvalidObjectId;
    std::string line;
    float distance = -1.0f;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game)
            return;
        const CQVSCreature* const harbourmaster = game->server->FindCreature(
            game->server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        CClientExoApp* const client = game->client;
        const CQVSCreature* const traveller = game->traveller;
        ASSERT_NE(harbourmaster, nullptr);
        harbourmasterId = harbourmaster->GetId();
        switch (step) {
        case Step::Enter:
            if (game->shown == nullptr ||
                client->GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmasterId)) == nullptr)
                return;
            step = Step::Walking;
            [[fallthrough]];
        case Step::Walking:
            if (!walk.Go(*client, *traveller, *game->shown))
                return;
            ASSERT_TRUE(client->GetMessage()->SendInputTalkTo(CClientExoApp::ServerToClientObjectId(harbourmasterId)));
            step = Step::Talking;
            return;
        case Step::Talking: {
            CQVGuiInGameDirector* const director = client->GetInGameGuiDirector();
            ASSERT_NE(director, nullptr);
            if (director->GetConversationEntriesShown() < 1)
                return;
            owner = director->GetConversationOwner();
            line = director->GetConversationEntry().text.GetChars();
            distance = std::hypot(traveller->GetPosition().x - harbourmaster->GetPosition().x,
                                  traveller->GetPosition().y - harbourmaster->GetPosition().y);
            step = Step::Done;
            return;
        }
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done) << "the talk reached the director";
    EXPECT_EQ(owner, harbourmasterId);
    EXPECT_EQ(line, "Evening, traveller. The lamps above Orrin Bay have gone dark again.");
    // His walk ends a metre short of the midpoint between them.
    EXPECT_LT(distance, 2.5f) << "the traveller walked up to him";
}

// The colour of a flat picture the demo's data makes: the display's own
// fills and the portraits; black for another name.
std::array<int, 3> DemoPictureColour(const std::string& name)
{
    const std::array<std::uint8_t, 3> hud = DataTools::HudPictureColour(name);
    if (hud != std::array<std::uint8_t, 3>{0, 0, 0})
        return {hud[0], hud[1], hud[2]};
    for (const auto& [file, bytes] : DataTools::CharGenFiles()) {
        if (file == name + ".tga") {
            const std::array<int, 3> bgr = TgaPixel(bytes, 0, 0);
            return {bgr[2], bgr[1], bgr[0]};
        }
    }
    return {0, 0, 0};
}

// The heads-up display over the demo's quay, as a tablet and a 667-point
// phone show it: the leader's portrait on its back plate, the equipment,
// character and quick-save buttons read back their pictures at their
// fitted places, and a tap on the inventory's button (a point at the
// left edge) opens the menu on the pack.
TEST_F(WinMainTest, TheHeadsUpDisplayShowsItsButtonsWhereTheScreenPutsThemAndATapOpensThePack)
{
    struct Screen {
        const char* name;
        Zel::DeviceProfile profile;
        std::int32_t width;
        std::int32_t height;
        const char* layout;
        const char* quickSaveFill;
    };
    const Screen screens[] = {
        {"tablet", {Zel::DeviceKind::Tablet, 4, 1024, 768, 1.0}, 1024, 768, "mipc210x7", "ios_quicksave"},
        {"phone", {Zel::DeviceKind::Phone, 8, 667, 375, 2.0}, 1334, 750, "xmipc28x6", "ipho_quicksave"},
    };
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const Zel::EntryState saved = Zel::GetEntryState();
        Zel::GetEntryState().screenWidth = screen.width;
        Zel::GetEntryState().screenHeight = screen.height;
        Zel::SetDeviceProfile(screen.profile);
        const std::string shotName = "{kApplicationSupportFolderType}\\hudshot";
        enum class Stage { WaitForQuay, Shoot, ReadShot, TapPack, LiftFinger, WaitForPack, Done };
        StageScript<Stage> script(Stage::WaitForQuay);
        CQVGuiMainInterface* hud = nullptr;
        std::string layout;
        std::string tga;
        struct Probe {
            std::string what;
            CQVGuiExtent place;
            std::array<int, 3> colour;
        };
        std::vector<Probe> probes;
        std::array<int, 2> pack{};
        int pageShown = -1;
        m_hooks.step = [&] {
            if (script.EndsProgram(Stage::Done, m_hooks))
                return;
            CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
            switch (script.stage) {
            case Stage::WaitForQuay: {
                if (DirectorOverTheQuay(client) == nullptr)
                    return;
                hud = client->GetInGameGuiDirector()->GetMainInterfacePanel();
                ASSERT_NE(hud, nullptr);
                layout = hud->GetLayoutName();
                const auto probe = [&](const char* what, const CQVGuiControl& control, const CResName& fill) {
                    probes.push_back({what, ControlOnScreen(*hud, control), DemoPictureColour(fill.GetCString())});
                };
                probe("equipment", hud->GetMenuButton(0), hud->GetMenuButton(0).GetBorder().GetStyle().GetFill());
                probe("character", hud->GetMenuButton(2), hud->GetMenuButton(2).GetBorder().GetStyle().GetFill());
                probe("pack", hud->GetMenuButton(1), hud->GetMenuButton(1).GetBorder().GetStyle().GetFill());
                probe("quick save", hud->GetQuickSaveButton(),
                      hud->GetQuickSaveButton().GetBorder().GetStyle().GetFill());
                script.Next(Stage::Shoot);
                return;
            }
            case Stage::Shoot: {
                // The portrait takes the leader's picture on the first
                // frames the display draws.
                CQVGuiPartySlot& slot = hud->GetPartySlot(1);
                if (!slot.portrait.IsVisible())
                    return;
                const CQVGuiExtent plate = ControlOnScreen(*hud, slot.back);
                const CQVGuiExtent portrait = ControlOnScreen(*hud, slot.portrait);
                if (probes.size() == 4) {
                    // A traveller without a portrait picture shows the plate
                    // behind it.
                    const CResName face = slot.portrait.GetBorder().GetStyle().GetFill();
                    const CResName& shown = !face.IsSet() ? slot.back.GetBorder().GetStyle().GetFill() : face;
                    probes.push_back({"portrait " + std::string(face.GetCString()), portrait,
                                      DemoPictureColour(shown.GetCString())});
                    // The plate's strip left of the portrait.
                    probes.push_back({"back plate", {plate.left, portrait.top, portrait.left - plate.left, portrait.height},
                                      DemoPictureColour(slot.back.GetBorder().GetStyle().GetFill().GetCString())});
                }
                script.ShootAfter(5, *client, shotName, Stage::ReadShot);
                return;
            }
            case Stage::ReadShot:
                script.ReadShot(shotName, tga, Stage::TapPack);
                return;
            case Stage::TapPack: {
                const CQVGuiExtent place = ControlOnScreen(*hud, hud->GetMenuButton(1));
                pack = {place.left + place.width / 2, place.top + place.height / 2};
                PushTouch(SDL_FINGERDOWN, pack[0], pack[1]);
                script.Next(Stage::LiftFinger);
                return;
            }
            case Stage::LiftFinger:
                if (script.FramesInStage() < 2)
                    return;
                PushTouch(SDL_FINGERUP, pack[0], pack[1]);
                script.Next(Stage::WaitForPack);
                return;
            case Stage::WaitForPack: {
                CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
                if (!inGame->IsInGameMenuOpen())
                    return;
                pageShown = inGame->GetCurrentMenuPage();
                script.Next(Stage::Done);
                return;
            }
            case Stage::Done:
                return;
            }
        };
        RunEntry(ScriptedHooks::Action::None);
        Zel::ResetDeviceProfile();
        Zel::GetEntryState().screenWidth = saved.screenWidth;
        Zel::GetEntryState().screenHeight = saved.screenHeight;
        EXPECT_EQ(script.stage, Stage::Done) << "reached stage " << static_cast<int>(script.stage);
        EXPECT_EQ(layout, screen.layout);
        EXPECT_EQ(pageShown, 1) << "the tap at " << pack[0] << ", " << pack[1] << " opened the pack";
        ASSERT_GT(tga.size(), 18u);
        const int width = static_cast<unsigned char>(tga[12]) | static_cast<unsigned char>(tga[13]) << 8;
        const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
        ASSERT_EQ(probes.size(), 6u);
        for (const Probe& probe : probes) {
            const int x = probe.place.left + probe.place.width / 2;
            const int y = probe.place.top + probe.place.height / 2;
            ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << probe.what << " at " << x << ", " << y;
            const std::array<int, 3> bgr = TgaPixel(tga, height - 1 - y, x);
            EXPECT_NEAR(bgr[2], probe.colour[0], 12) << probe.what << " at " << x << ", " << y;
            EXPECT_NEAR(bgr[1], probe.colour[1], 12) << probe.what;
            EXPECT_NEAR(bgr[0], probe.colour[2], 12) << probe.what;
        }
        if (screen.width == 1024) {
            EXPECT_EQ(probes[0].place, (CQVGuiExtent{927, 0, 96, 96})) << "1024 wide: as laid out";
            EXPECT_EQ(probes[3].place, (CQVGuiExtent{807, 5, 69, 46}));
        } else {
            EXPECT_EQ(probes[0].place, (CQVGuiExtent{1237, 18, 96, 96})) << "to the phone's right edge";
            EXPECT_EQ(probes[3].place, (CQVGuiExtent{1102, 25, 90, 70}));
        }
    }
}

} // namespace
