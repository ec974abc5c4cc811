// The program tests' shared ground: hooks that drive the running program
// from its pumps, the fixture that runs the Windows-style entry on a settings
// file of its own, and what the tests read of the running game (its two
// halves, the traveller, client copies, screenshot pixels) or send it as
// SDL events.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiClassSelection.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiMainMenu.h"
#include "gui/frontend/CQVGuiNameChargen.h"
#include "gui/frontend/CQVGuiPortraitCharGen.h"
#include "gui/frontend/CQVGuiQuickOrCustomPanel.h"
#include "gui/frontend/CQVGuiQuickPanel.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVTrackFollower.h"
#include "game/CGameObject.h"
#include "net/CNetLayer.h"
#include "net/MessageMajor.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "platform/PlatformCore.h"
#include "platform/WinRuntime.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/GameMain.h"
#include "platform/entry/Runner.h"
#include "platform/entry/WinMain.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Windows.h"
#include "resources/ReplacingDiskFile.h"
#include "render/scene/Camera.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ServerFixture.h"

namespace Zel::EntryTest {

inline const char* const kSettingsFile = "{kApplicationSupportFolderType}\\vovizaz.ini";

// A mouse motion, or a left button press or release, at a window point.
inline SDL_Event MouseEvent(Uint32 type, int x, int y)
{
    SDL_Window* const window = Zel::GetMainWindow()->sdlWindow;
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Mouse events at window points, each pushed on the frame it is due (call
// PushDue once a frame): Press puts the left button down on the next frame
// and up on the one after; MoveAndPress first moves the pointer there and
// presses two frames later, for a hover the point needs first.
class TimedMouse {
public:
    void Press(int x, int y)
    {
        const std::uint64_t now = Zel::GetFramesDrawn();
        m_pending.emplace_back(now + 1, MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
        m_pending.emplace_back(now + 2, MouseEvent(SDL_MOUSEBUTTONUP, x, y));
    }
    void MoveAndPress(int x, int y)
    {
        const std::uint64_t now = Zel::GetFramesDrawn();
        m_pending.emplace_back(now, MouseEvent(SDL_MOUSEMOTION, x, y));
        m_pending.emplace_back(now + 2, MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
        m_pending.emplace_back(now + 3, MouseEvent(SDL_MOUSEBUTTONUP, x, y));
    }
    // True while an event is still to come.
    bool PushDue()
    {
        while (!m_pending.empty() && m_pending.front().first <= Zel::GetFramesDrawn()) {
            SDL_PushEvent(&m_pending.front().second);
            m_pending.erase(m_pending.begin());
        }
        return !m_pending.empty();
    }
    // Forgets what is still to come.
    void Clear() { m_pending.clear(); }

private:
    std::vector<std::pair<std::uint64_t, SDL_Event>> m_pending;
};

// A left click of the player's mouse on a control of a panel on the screen,
// over three frames: the pointer moves onto the control's middle, the
// button goes down, the button comes up. The frame is drawn from the
// window's top-left corner, so a window point is the GUI's point.
class ControlClick {
public:
    // Pushes the next event; true with the release pushed.
    bool Step(const CQVGuiPanel& panel, const CQVGuiControl& control)
    {
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        return Step(screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2);
    }
    // The same at a window point.
    bool Step(int x, int y)
    {
        static constexpr Uint32 kEvents[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP};
        SDL_Event event = MouseEvent(kEvents[m_phase], x, y);
        SDL_PushEvent(&event);
        m_phase = (m_phase + 1) % 3;
        return m_phase == 0;
    }

private:
    int m_phase = 0;
};

// The player's drag of a slider's thumb, an event a frame: the pointer onto
// the thumb, the button down, three moves to the end point, the button up
// there, then the pointer away to a point off the slider (so its thumb
// stops pulsing).
class ThumbDrag {
public:
    ThumbDrag(int fromX, int toX, int y, int awayX, int awayY)
        : m_fromX(fromX), m_toX(toX), m_y(y), m_awayX(awayX), m_awayY(awayY)
    {
    }
    // Pushes the next event; true with the last one pushed.
    bool Step()
    {
        SDL_Event event{};
        if (m_phase == 0)
            event = MouseEvent(SDL_MOUSEMOTION, m_fromX, m_y);
        else if (m_phase == 1)
            event = MouseEvent(SDL_MOUSEBUTTONDOWN, m_fromX, m_y);
        else if (m_phase <= 4)
            event = MouseEvent(SDL_MOUSEMOTION, m_fromX + (m_toX - m_fromX) * (m_phase - 1) / 3, m_y);
        else if (m_phase == 5)
            event = MouseEvent(SDL_MOUSEBUTTONUP, m_toX, m_y);
        else
            event = MouseEvent(SDL_MOUSEMOTION, m_awayX, m_awayY);
        SDL_PushEvent(&event);
        return ++m_phase > 6;
    }

private:
    int m_fromX;
    int m_toX;
    int m_y;
    int m_awayX;
    int m_awayY;
    int m_phase = 0;
};

// The program's top modal panel when it is of the kind and not closing;
// null otherwise.
template <typename Panel>
Panel* TopModalPanel()
{
    CClientExoApp* const client = GetHostClient();
    CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
    auto* const panel = director != nullptr ? dynamic_cast<Panel*>(director->GetTopModalPanel()) : nullptr;
    return panel != nullptr && !panel->HasFlags(CQVGuiPanelFlags::kDeletePending) ? panel : nullptr;
}

// A player's way through the program as a list of steps, acted on once a
// frame: a step answers true when its part is done, and the next one starts
// on the next frame.
class PlayerSteps {
public:
    using Step = std::function<bool(CClientExoApp&)>;

    explicit PlayerSteps(std::vector<Step> steps) : m_steps(std::move(steps)) {}
    // Acts on the current step; true once every step is done.
    bool Run(CClientExoApp& client)
    {
        if (m_done < m_steps.size() && m_steps[m_done](client))
            ++m_done;
        return m_done >= m_steps.size();
    }
    std::size_t GetDone() const { return m_done; }

private:
    std::vector<Step> m_steps;
    std::size_t m_done = 0;
};

// A step: a click on the control of the top modal panel of the kind, once
// that panel is up.
template <typename Panel, typename Control>
PlayerSteps::Step ClickOnTop(Control& (Panel::*control)())
{
    return [control, click = ControlClick()](CClientExoApp&) mutable {
        Panel* const panel = TopModalPanel<Panel>();
        return panel != nullptr && click.Step(*panel, (panel->*control)());
    };
}

// The first panel of the kind the GUI director lists; null without one.
template <typename Panel>
Panel* FindListedPanel(const CClientExoApp& client)
{
    const CQVGuiDirector* const director = client.GetGuiDirector();
    if (director == nullptr)
        return nullptr;
    for (CQVGuiPanel* panel : director->GetPanels()) {
        auto* const found = dynamic_cast<Panel*>(panel);
        if (found != nullptr && !found->HasFlags(CQVGuiPanelFlags::kDeletePending))
            return found;
    }
    return nullptr;
}

// The player's way from the title into a new game by the mouse, a click
// at a time: New Game once the menu takes presses, the first ready
// character tapped twice, then character generation's quick path: the quick
// choice, the portrait step and its accept, the name step and its accept
// (the generated name), and play. Each click waits until its panel is on
// top and has stood still for a frame.
class NewGameClicks {
public:
    // True once the way is clicked through.
    bool Step(CClientExoApp& client)
    {
        if (m_stage >= kStages)
            return true;
        CQVGuiPanel* panel = nullptr;
        const CQVGuiControl* const control = Target(client, panel);
        if (control == nullptr || panel == nullptr || panel->HasFlags(CQVGuiPanelFlags::kDeletePending)) {
            m_still = 0;
            return false;
        }
        const CQVGuiExtent place = panel->GetScreenRect();
        m_still = place == m_lastPlace && control->GetExtent() == m_lastControl ? m_still + 1 : 0;
        m_lastPlace = place;
        m_lastControl = control->GetExtent();
        if ((m_still < 1 && !m_clicking) || !m_click.Step(*panel, *control)) {
            m_clicking = m_still >= 1 || m_clicking;
            return false;
        }
        m_clicking = false;
        m_still = 0;
        ++m_stage;
        return m_stage >= kStages;
    }
    int GetStage() const { return m_stage; }
    bool IsDone() const { return m_stage >= kStages; }

private:
    static constexpr int kStages = 9;

    template <typename Panel>
    static Panel* TopModal(CClientExoApp& client)
    {
        CQVGuiDirector* const director = client.GetGuiDirector();
        return director != nullptr ? dynamic_cast<Panel*>(director->GetTopModalPanel()) : nullptr;
    }

    // The control the stage clicks and its panel; null until they are up.
    const CQVGuiControl* Target(CClientExoApp& client, CQVGuiPanel*& panel) const
    {
        switch (m_stage) {
        case 0: {
            auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client.GetCore()->mainMenu);
            panel = menu;
            return menu != nullptr && menu->IsInputEnabled() ? &menu->GetNewGameButton() : nullptr;
        }
        case 1:
        case 2: {
            CQVGuiClassSelection* const selection = FindListedPanel<CQVGuiClassSelection>(client);
            panel = selection;
            return selection != nullptr ? &selection->GetClassButton(0) : nullptr;
        }
        case 3: {
            auto* const choice = TopModal<CQVGuiQuickOrCustomPanel>(client);
            panel = choice;
            return choice != nullptr ? &choice->GetQuickButton() : nullptr;
        }
        case 4:
        case 6:
        case 8: {
            auto* const quick = TopModal<CQVGuiQuickPanel>(client);
            const std::int32_t step = (m_stage - 4) / 2;
            panel = quick;
            return quick != nullptr && quick->GetStep() == step ? &quick->GetSteps().GetStep(step).button : nullptr;
        }
        case 5: {
            auto* const portrait = TopModal<CQVGuiPortraitCharGen>(client);
            panel = portrait;
            return portrait != nullptr ? &portrait->GetAcceptButton() : nullptr;
        }
        case 7: {
            auto* const name = TopModal<CQVGuiNameChargen>(client);
            panel = name;
            return name != nullptr ? &name->GetAcceptButton() : nullptr;
        }
        default:
            return nullptr;
        }
    }

    int m_stage = 0;
    int m_still = 0;
    bool m_clicking = false;
    CQVGuiExtent m_lastPlace{};
    CQVGuiExtent m_lastControl{};
    ControlClick m_click;
};

// The demo's traveller as a new game's character: his creature template is a
// character file but for its file type, written where a finished character
// generation writes its character ("TEMP:temp"). False when it could not be
// read or written.
inline bool WriteTravellerAsNewCharacter()
{
    constexpr std::uint16_t kTypeCreatureTemplate = 2027;
    constexpr std::uint16_t kTypeCharacter = 2015;
    constexpr std::size_t kFileTypeLength = 4;
    constexpr std::int64_t kMaxCharacterBytes = 1 << 20;
    CExoDiskFile source(CExoText("OVERRIDE:tw_traveller"), kTypeCreatureTemplate, "rb");
    const std::int64_t size = source.IsOpen() ? source.GetSize() : 0;
    if (size < static_cast<std::int64_t>(kFileTypeLength) || size > kMaxCharacterBytes)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (source.Read(bytes.data(), 1, bytes.size()) != bytes.size())
        return false;
    std::copy_n("BIC ", kFileTypeLength, bytes.begin());
    ReplacingDiskFile target(CExoText("TEMP:temp"), kTypeCharacter);
    const bool written = target.IsOpen() && target.GetFile().Write(bytes.data(), 1, bytes.size()) == bytes.size();
    return target.Commit(written);
}

// The demo's game started as the class selection starts it once character
// generation is done (a new server, the character written, the client's new
// game in the first module), with the traveller as the character: the quay
// for the tests that play on it rather than through the title.
inline void StartTravellersGame(CClientExoApp& client)
{
    client.StartServer();
    // A test of the start-up alone runs without the demo data, and so
    // without a traveller to write; its game starts all the same.
    WriteTravellerAsNewCharacter();
    client.StartNewGame(CExoText("zel_tidewater"), CExoText("temp"));
}

// Hooks that act once the render window exists: ask SDL to quit (as SIGINT
// would), close the render window (its close box) or post a quit message. A test
// may also drive the program's clock: from the first pump on, it reads a
// time that moves on by a fixed step each frame and at nothing else.
class ScriptedHooks : public Zel::AppHooks {
public:
    enum class Action { None, PlatformQuit, WindowClose, QuitMessage };

    Action action = Action::None;
    // Called at each pump once the render window exists, before the action;
    // it may set the action.
    std::function<void()> step;
    // Called at every pump, also those within a frame, before anything else.
    std::function<void()> observe;
    // Non-zero: the program's clock moves on this many microseconds a pump.
    std::uint64_t pumpMicroseconds = 0;
    // While set, the player's clicks take the program from its title into
    // a new game, a click a frame before the step sees the frame.
    bool playNewGame = false;
    // Unless the player's clicks start the game or this is cleared (a test
    // of the title itself), the first pump with the title up starts the
    // traveller's game in the first module.
    bool startTravellersGame = true;
    NewGameClicks newGame;
    // How long the program may run before the test is failed and the
    // program ended.
    std::chrono::seconds runCap{150};
    Zel::Test::MicrosecondTimeSource time;

    void GetExtraCommandLine(std::string&) override {}
    void OnShutdown() override {}
    int FilterExitCode(int code, bool) override { return code; }
    void Reserved() override {}
    // The program's own hooks see every SDL event first, as they do when
    // the game runs them (touch fingers become the touch axes, focus changes
    // pause and resume); a test that leaves this off sees none of that.
    bool passToGameHooks = false;
    int HandleEvent(const SDL_Event& event) override
    {
        return passToGameHooks ? GetGameHooks().HandleEvent(event) : 1;
    }
    // The program also pumps inside a frame (while the scene draws, while
    // the server works); the test's clock and step act once a frame, at
    // the first pump after the frame was presented, which is the loop's own
    // pump between frames.
    void OnPump() override
    {
        if (observe)
            observe();
        if (!Zel::GetMainWindow() || (m_acted && m_actedFrame == Zel::GetFramesDrawn()))
            return;
        m_acted = true;
        m_actedFrame = Zel::GetFramesDrawn();
        if (RanTooLong())
            return;
        DriveTime();
        if (CClientExoApp* const client = GetHostClient()) {
            if (playNewGame) {
                newGame.Step(*client);
            } else if (startTravellersGame && !m_gameStarted && client->GetCore()->mainMenu != nullptr) {
                m_gameStarted = true;
                StartTravellersGame(*client);
            }
        }
        if (step)
            step();
        if (action == Action::None)
            return;
        if (action == Action::PlatformQuit) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else if (action == Action::WindowClose) {
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow);
            SDL_PushEvent(&close);
        } else {
            PostQuitMessage(7);
        }
        action = Action::None;
    }

    // A new run starts its own game.
    void ResetGameStart() { m_gameStarted = false; }

private:
    // A test whose step never ends the program (the area it waits for never
    // shows, say) fails after its cap, two and a half minutes unless it sets
    // another, instead of running on.
    bool RanTooLong()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_firstPump == std::chrono::steady_clock::time_point{})
            m_firstPump = now;
        if (m_stopped || now - m_firstPump < runCap)
            return m_stopped;
        m_stopped = true;
        ADD_FAILURE() << "the program ran " << Zel::GetFramesDrawn() << " frames without the test ending it";
        PostQuitMessage(7);
        return true;
    }

    void DriveTime()
    {
        CExoSystem* const system = GetExoSystem();
        if (pumpMicroseconds == 0 || system == nullptr)
            return;
        if (m_drivenSystem != system) {
            // Carries on from the time the program has read so far: its
            // clocks never see time go back.
            time.microseconds = system->GetClock().GetMicroseconds();
            system->GetClock().SetTimeSource(time);
            m_drivenSystem = system;
        }
        time.microseconds += pumpMicroseconds;
    }

    CExoSystem* m_drivenSystem = nullptr;
    bool m_gameStarted = false;
    bool m_acted = false;
    std::uint64_t m_actedFrame = 0;
    std::chrono::steady_clock::time_point m_firstPump{};
    bool m_stopped = false;
};

class WinMainTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the runner does: the main thread owns the render window's queue.
        Zel::RegisterMainThread();
        Zel::InitPlatform();
        Zel::InstallPlatformServices();
    }

    void SetUp() override
    {
        m_resources = std::filesystem::path(std::getenv("HOME")) / "resources";
        std::filesystem::create_directories(m_resources);
        std::ofstream(m_resources / "config.txt").put('\n');
        std::ofstream(m_resources / "startup.txt").put('\n');
        Zel::SetBundleResourceFolder(m_resources.string());
        Zel::SetAppHooks(&m_hooks);
        Zel::ClearMessageQueue();
        SetSoundDisabled(false);
        WriteSettings("");
    }

    void TearDown() override
    {
        m_hooks.step = nullptr;
        m_hooks.observe = nullptr;
        Zel::SetAppHooks(nullptr);
        // A run whose settings silenced the sound must not silence the next
        // test's sound systems.
        SetSoundDisabled(false);
        std::error_code ignored;
        std::filesystem::remove(SettingsPath(), ignored);
    }

    static std::filesystem::path SettingsPath()
    {
        return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Zerun" / "vovizaz.ini";
    }

    // The settings file's text as the program left it.
    static std::string ReadSettingsFile()
    {
        std::ifstream file(SettingsPath());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The settings file holds the text and the display the program starts
    // in: 800 x 600, a size the offscreen driver does not list, so the
    // start-up leaves the display to the entry's 800 x 600 window. The
    // sightings' pauses are off unless the text has their section, and the
    // GUI draws its pointer (the screenshots show it) unless the text asks
    // for the platform's.
    // A first run (no "Disable Sound" yet) plays the start-up clip before
    // the title; the tests' runs are the player's later ones unless they
    // ask for a first run or set the key themselves.
    static void WriteSettings(const std::string& text, bool firstRun = false)
    {
        const std::string graphics = "[Graphics Options]\n";
        std::string display = "Width=800\nHeight=600\n";
        if (text.find("EnableHardwareMouse") == std::string::npos)
            display += "EnableHardwareMouse=0\n";
        std::string settings = text;
        const std::size_t section = settings.find(graphics);
        if (section == std::string::npos)
            settings += graphics + display;
        else
            settings.insert(section + graphics.size(), display);
        if (!firstRun && settings.find("Disable Sound") == std::string::npos) {
            const std::string sound = "[Sound Options]\n";
            const std::size_t at = settings.find(sound);
            if (at == std::string::npos)
                settings += sound + "Disable Sound=0\n";
            else
                settings.insert(at + sound.size(), "Disable Sound=0\n");
        }
        // The quay's wrecker is in sight from the start: unless the text says
        // otherwise, no sighting pauses the game under a test.
        if (settings.find("[Autopause Options]") == std::string::npos)
            settings += "[Autopause Options]\nEnemy Sighted=0\nMine Sighted=0\n";
        std::filesystem::create_directories(SettingsPath().parent_path());
        std::ofstream(SettingsPath()) << settings;
    }

    int RunEntry(ScriptedHooks::Action action)
    {
        m_hooks.action = action;
        m_hooks.newGame = NewGameClicks();
        m_hooks.ResetGameStart();
        char commandLine[] = "";
        return WinMain(nullptr, nullptr, commandLine, 5);
    }

    std::filesystem::path m_resources;
    ScriptedHooks m_hooks;
};

// A key pressed and released on the render window as SDL reports it: the
// key down, its text when it makes one, the key up.
inline void PushKey(SDL_Keycode key, const char* text = nullptr)
{
    const Uint32 windowId = SDL_GetWindowID(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
    if (text != nullptr) {
        SDL_Event input{};
        input.type = SDL_TEXTINPUT;
        input.text.windowID = windowId;
        std::snprintf(input.text.text, sizeof input.text.text, "%s", text);
        SDL_PushEvent(&input);
    }
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A line typed key by key, then Return (as into the open console).
inline void TypeLine(const std::string& text)
{
    for (const char character : text) {
        const char one[2] = {character, '\0'};
        PushKey(static_cast<SDL_Keycode>(character), one);
    }
    PushKey(SDLK_RETURN);
}

// The player's creature of the program's own client once the server has set
// it down in an area; null before.
inline const CQVSCreature* PlacedPlayerCreature(CServerExoApp& server)
{
    CQVSClient* const local = server.FindClientByPlayerId(0, 1);
    const CQVSPlayer* const player = local != nullptr ? local->AsPlayer() : nullptr;
    const CQVSCreature* const creature = player != nullptr ? server.FindCreature(player->GetControlledObject()) : nullptr;
    return creature != nullptr && creature->GetAreaId() != kInvalidObjectId ? creature : nullptr;
}

// The Recommended and Accept buttons of a character-building step's screen
// (abilities, skills or feats); both null for any other panel.
struct StepScreenButtons {
    CQVGuiButton* recommended = nullptr;
    CQVGuiButton* accept = nullptr;
};

inline StepScreenButtons FindStepScreenButtons(CQVGuiPanel* panel)
{
    if (auto* const skills = dynamic_cast<CQVGuiSkillsCharGen*>(panel))
        return {&skills->GetPage().GetRecommended(), &skills->GetPage().GetAccept()};
    if (auto* const feats = dynamic_cast<CQVGuiFeatsCharGen*>(panel))
        return {&feats->GetPage().GetRecommended(), &feats->GetPage().GetAccept()};
    if (auto* const abilities = dynamic_cast<CQVGuiAbilitiesCharGen*>(panel))
        return {&abilities->GetPage().GetRecommended(), &abilities->GetPage().GetAccept()};
    return {};
}

// Blue, green, red of the pixel of a 24-bit TGA's row (bottom row first) and
// column.
inline std::array<int, 3> TgaPixel(const std::string& tga, int row, int column)
{
    const int width = static_cast<unsigned char>(tga[12]) | static_cast<unsigned char>(tga[13]) << 8;
    const std::size_t at = 18 + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(column)) * 3;
    return {static_cast<unsigned char>(tga[at]), static_cast<unsigned char>(tga[at + 1]),
            static_cast<unsigned char>(tga[at + 2])};
}

// The pixel of a screenshot at a window point (the top row first), as
// blue, green, red.
inline std::array<int, 3> ShotPixel(const std::string& tga, int x, int y)
{
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    return TgaPixel(tga, height - 1 - y, x);
}

// The text a GUI label shows.
inline std::string LabelText(const CQVGuiLabel& label)
{
    return label.GetText().GetStyle().GetText().GetChars();
}

// The bytes of the screenshot the client wrote under the name, which then
// goes; empty when there is none.
inline std::string TakeScreenshotFile(const std::string& shotName)
{
    char path[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked((shotName + ".tga").c_str(), path, sizeof path))
        return {};
    std::ifstream file(path, std::ios::binary);
    std::string tga(std::istreambuf_iterator<char>(file), {});
    file.close();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return tga;
}

// A step: the screenshot under the name, read into tga two frames later.
inline PlayerSteps::Step TakeScreenshot(const std::string& shotName, std::string& tga)
{
    return [&tga, shotName, requested = std::uint64_t{0}](CClientExoApp& client) mutable {
        if (requested == 0) {
            client.RequestScreenshot(CExoText(shotName.c_str()));
            requested = Zel::GetFramesDrawn();
            return false;
        }
        if (Zel::GetFramesDrawn() < requested + 2)
            return false;
        tga = TakeScreenshotFile(shotName);
        return true;
    };
}

// A window point of a world point the module camera shows: the camera's
// screen point counts its rows from the bottom, the window from the top.
inline std::array<int, 2> WindowPointOf(CClientExoApp& client, const Vector& world)
{
    float x = 0.0f;
    float y = 0.0f;
    client.GetModule()->GetCamera()->WorldToScreen(false, world, x, y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &width, &height);
    return {static_cast<int>(x), height - 1 - static_cast<int>(y)};
}

// The traveller's ochre coat (200, 120, 40) at a window point of a 24-bit
// screenshot of the window.
inline void ExpectCoatAt(const std::string& tga, const std::array<int, 2>& at, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    const std::array<int, 3> coat = TgaPixel(tga, height - 1 - at[1], at[0]);
    EXPECT_GT(coat[2], coat[0] + 60) << "the traveller's ochre coat";
    EXPECT_GT(coat[2], coat[1] + 20);
}

inline Uint32 MainWindowId()
{
    return SDL_GetWindowID(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow);
}

// A key going down or coming up on the render window, as SDL reports it.
inline void PushKeyState(SDL_Keycode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = MainWindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// A finger going down, moving or lifting at a window point, as a touch
// screen reports it: the finger's own event (the window's share of the
// point) and the mouse events SDL makes of the touch, which tell the touch
// apart by their mouse id: a finger going down moves the pointer there
// first.
inline void PushTouch(Uint32 fingerType, int x, int y)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &width, &height);
    SDL_Event finger{};
    finger.type = fingerType;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 1;
    finger.tfinger.x = static_cast<float>(x) / static_cast<float>(width);
    finger.tfinger.y = static_cast<float>(y) / static_cast<float>(height);
    finger.tfinger.pressure = fingerType == SDL_FINGERUP ? 0.0f : 1.0f;
    SDL_PushEvent(&finger);
    SDL_Event mouse{};
    if (fingerType != SDL_FINGERUP) {
        mouse = MouseEvent(SDL_MOUSEMOTION, x, y);
        mouse.motion.which = SDL_TOUCH_MOUSEID;
        mouse.motion.state = fingerType == SDL_FINGERMOTION ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&mouse);
    }
    if (fingerType != SDL_FINGERMOTION) {
        mouse = MouseEvent(fingerType == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y);
        mouse.button.which = SDL_TOUCH_MOUSEID;
        mouse.button.state = fingerType == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&mouse);
    }
}

// The direction the module camera looks along the ground: from the camera
// to the point it follows, flattened.
inline Vector GroundForward(Camera& camera, const Vector& followed)
{
    Vector forward = followed - camera.GetPosition();
    forward.z = 0.0f;
    const float length = std::hypot(forward.x, forward.y);
    return length > 0.0f ? Vector{forward.x / length, forward.y / length, 0.0f} : Vector{};
}

// The signed turn, in degrees, from the ground direction to the heading's
// (0 east, 90 north).
inline float TurnTo(const Vector& from, float heading)
{
    const float radians = heading * 3.14159265f / 180.0f;
    const float cross = from.x * std::sin(radians) - from.y * std::cos(radians);
    const float dot = from.x * std::cos(radians) + from.y * std::sin(radians);
    return std::atan2(cross, dot) * 180.0f / 3.14159265f;
}

// The heading, in degrees (0 east, 90 north), from one ground point to
// another.
inline float HeadingTo(const Vector& from, const Vector& to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
}

// A finger dragged sideways on the world turns the camera, a frame at a
// time, to a heading: a drag of 50 turns it at 60 degrees a second, one
// of 10 at 12 for the last degrees. Which side turns which way is learnt
// from the turn the drag makes.
class FingerTurn {
public:
    static constexpr int kFingerX = 512;
    static constexpr int kFingerY = 330;

    // True once the camera, facing along the ground direction, faces the
    // heading within a degree, the finger lifted.
    bool Step(const Vector& facing, float heading)
    {
        const float gap = TurnTo(facing, heading);
        if (std::abs(gap) <= 1.0f) {
            if (m_drag != 0)
                PushTouch(SDL_FINGERUP, kFingerX + m_drag, kFingerY);
            m_drag = 0;
            return true;
        }
        // A turn that widens the gap is the wrong side (the cameras differ in
        // which way a drag turns them); a new side is given two frames to
        // show its turn.
        if (m_settling > 0) {
            --m_settling;
        } else if (m_drag != 0 && std::abs(gap) > std::abs(m_lastGap) + 0.5f) {
            m_side = -m_side;
            m_settling = 2;
        }
        m_lastGap = gap;
        const int wanted = m_side * (gap > 0.0f ? 1 : -1) * (std::abs(gap) > 15.0f ? 50 : 10);
        if (m_drag == 0)
            PushTouch(SDL_FINGERDOWN, kFingerX, kFingerY);
        if (wanted != m_drag) {
            PushTouch(SDL_FINGERMOTION, kFingerX + wanted, kFingerY);
            m_drag = wanted;
        }
        return false;
    }

private:
    int m_drag = 0;
    int m_side = 1;
    int m_settling = 0;
    float m_lastGap = 0.0f;
};

// The running race: the client's controller with its player; null before.
inline CQVMiniGame* RunningRace(CClientExoApp& client)
{
    CQVCModule* const module = client.GetModule();
    CQVMiniGame* const race = module != nullptr ? module->GetMiniGame() : nullptr;
    return race != nullptr && race->GetCamera() != nullptr && race->GetPlayer() != nullptr &&
                   race->GetPlayer()->IsStarted()
               ? race
               : nullptr;
}

// The client's copy of the object of the tag in its area; null without one.
inline CQVCObject* FindCopyByTag(CClientExoApp& client, const char* tag)
{
    CQVCModule* const module = client.GetModule();
    if (module == nullptr || module->GetArea() == nullptr)
        return nullptr;
    for (const ObjectId id : module->GetArea()->GetObjectIds()) {
        CGameObject* const object = client.GetGameObject(id);
        CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr;
        if (copy != nullptr && copy->GetTag() == CExoText(tag))
            return copy;
    }
    return nullptr;
}

// The running game's two halves, and the player's traveller in both.
struct RunningGame {
    CServerExoApp* server = nullptr;
    CClientExoApp* client = nullptr;
    // Null until he is placed on the quay.
    const CQVSCreature* traveller = nullptr;
    // The client's copy of him; null until its add record came.
    const CQVCCreature* shown = nullptr;
};

// The client's GUI director once the game on the quay has been entered:
// the module's camera shows it, the traveller stands in it, the heads-up
// display is up and the module's fade-in has run; null before. A panel a
// test adds earlier could be covered (the fade takes the taps until it
// clears) or lose the keyboard to a step of the entry that a slow machine
// reaches later.
inline CQVGuiDirector* DirectorOverTheQuay(CClientExoApp* client)
{
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    if (module == nullptr || module->GetCamera() == nullptr ||
        client->GetCreatureById(client->GetPlayerCreatureId()) == nullptr ||
        client->GetInGameGuiDirector() == nullptr || client->GetInGameGuiDirector()->GetMode() != 1 ||
        client->GetInGameGuiDirector()->GetFade().duration <= 0.0f || client->GetInGameGuiDirector()->IsFading())
        return nullptr;
    return client->GetGuiDirector();
}

// Empty until the server runs the module and the client has its messages.
inline std::optional<RunningGame> FindRunningGame()
{
    RunningGame game;
    game.server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
    game.client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
    if (game.server == nullptr || game.client == nullptr || game.server->GetSessionState() != 2 ||
        game.client->GetMessage() == nullptr)
        return std::nullopt;
    game.traveller = PlacedPlayerCreature(*game.server);
    if (game.traveller != nullptr)
        game.shown = game.client->GetCreatureById(game.client->GetPlayerCreatureId());
    return game;
}

// The display the GUI tests run on, of the size the GUI lays out for, as a
// player's settings give it: a window pixel is a GUI pixel. The sizes come
// back when the test ends.
class GuiDisplay {
public:
    explicit GuiDisplay(std::int32_t width = 1024, std::int32_t height = 768) : m_saved(Zel::GetEntryState())
    {
        Zel::GetEntryState().screenWidth = width;
        Zel::GetEntryState().screenHeight = height;
    }
    ~GuiDisplay()
    {
        Zel::GetEntryState().screenWidth = m_saved.screenWidth;
        Zel::GetEntryState().screenHeight = m_saved.screenHeight;
    }
    GuiDisplay(const GuiDisplay&) = delete;
    GuiDisplay& operator=(const GuiDisplay&) = delete;

private:
    Zel::EntryState m_saved;
};

// No sender writes a walk yet: the player's walk to the point (input 6/1)
// as the client writes it, through the client's transport.
inline bool SendWalkRecord(CClientExoApp& client, ObjectId clientAreaId, const Vector& point)
{
    std::vector<std::uint8_t> walk{'p', 6, 1};
    const auto put32 = [&walk](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            walk.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto putFloat = [&put32](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put32(bits);
    };
    put32(clientAreaId);
    put32(0);
    putFloat(point.x);
    putFloat(point.y);
    putFloat(point.z);
    walk.push_back(0);
    put32(1);
    put32(0);
    walk.push_back(0);
    put32(kInvalidObjectId);
    put32(0);
    return client.GetNetLayer()->SendMessageToPlayer(PLAYERID_SERVER, walk.data(),
                                                    static_cast<std::uint32_t>(walk.size())) == 1;
}

// The traveller's two walks from the start: north of the cellar grating,
// then east along the quay above the venom needle, no trap on the way.
class QuayWalk {
public:
    // Sends the first walk, then each next one once the traveller and the
    // client's copy of him stand at the end of the last; true once they
    // stand at the end of the second.
    bool Go(CClientExoApp& client, const CQVSCreature& traveller, const CQVCCreature& shown)
    {
        if (m_sent > 0) {
            const Vector& end = m_points[m_sent - 1];
            const Vector at = shown.GetPosition();
            if (traveller.GetQueuedActionCount() != 0 || std::hypot(at.x - end.x, at.y - end.y) > 0.5f)
                return false;
            if (m_sent == m_points.size())
                return true;
        }
        EXPECT_TRUE(SendWalkRecord(client, CClientExoApp::ServerToClientObjectId(traveller.GetAreaId()),
                                   m_points[m_sent]));
        ++m_sent;
        return false;
    }

private:
    const std::array<Vector, 2> m_points{Vector{4.5f, 9.0f, 0.0f}, Vector{10.0f, 8.5f, 0.0f}};
    std::size_t m_sent = 0;
};

} // namespace Zel::EntryTest
