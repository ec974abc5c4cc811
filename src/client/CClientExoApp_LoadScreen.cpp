// The client's load screen: its picture, hints, caption and bar while a
// module loads or a game saves.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientGuiLink.h"
#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/PauseButton.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/LoadScreenTable.h"

namespace {

constexpr const char* kHintTable = "loadscreenhints";
constexpr std::int32_t kGameplayHint = 1;
constexpr std::int32_t kStoryHint = 2;
// The captions over the bar.
constexpr std::uint32_t kSavingCaption = 42528;
constexpr std::uint32_t kLoadingCaption = 42493;
// Input stays locked for this reason while the screen is up.
constexpr std::uint32_t kLoadScreenLock = 2;
// The hint turns while the bar is below this, every so many milliseconds.
constexpr std::int32_t kHintTurnsBelow = 80;
constexpr std::uint32_t kHintTurnMs = 10000;
constexpr std::int32_t kBarFull = 100;
// The sounds held while a game saves, and while the load music plays.
constexpr std::int32_t kSoundModeHoldForSave = 3;
constexpr std::int32_t kSoundModeLoadMusic = 4;
constexpr std::int32_t kFadeOut = 0;
// The pause icon's hidden state while the screen is up.
constexpr std::int32_t kPauseIconHidden = 60;

std::uint32_t NowMs()
{
    const CExoSystem* const system = GetExoSystem();
    return system != nullptr ? system->GetClock().GetMilliseconds() : 0;
}

} // namespace

void CClientExoApp::SetLoadScreenImage(const CExoText& module)
{
    ClientLoadScreen& screen = m_core->loadScreen;
    const CExoText image = module.IsEmpty() ? CExoText() : GetLoadScreenImageName(module);
    if (module.IsEmpty() || !image.EqualsNoCaseAscii(screen.image)) {
        screen.image = image;
        screen.imageChosen = true;
    }
}

void CClientExoApp::SetLoadScreenMusic(const CExoText& music)
{
    m_core->loadMusicName = music;
}

CExoText CClientExoApp::GetLoadScreenMusic(const CExoText& module) const
{
    return GetLoadScreenMusicName(module);
}

std::uint32_t CClientExoApp::GetNextLoadScreenHint(const CExoText& module, std::int32_t kind)
{
    C2DA table(CResName(kHintTable), false);
    if (!table.LoadTable()) {
        return 0;
    }
    ClientLoadScreen& screen = m_core->loadScreen;
    // Any other kind: a gameplay hint for a module the server cannot find,
    // else a story hint.
    bool story = kind == kStoryHint;
    if (kind != kStoryHint && kind != kGameplayHint) {
        const CServerExoApp* const server = GetServerExoApp();
        story = server == nullptr || server->GetCore() == nullptr || server->LookUpModuleFile(module) != 0;
    }
    std::uint8_t& row = story ? screen.storyHintIndex : screen.gameplayHintIndex;
    const CExoText column(story ? "StoryHint" : "GamePlayHint");
    std::int32_t hint = 0;
    if (table.GetInt(row, column, hint)) {
        ++row;
    } else if (table.GetInt(0, column, hint)) {
        // Past the last row the hints start over.
        row = 1;
    } else {
        hint = 0;
        row = 0;
    }
    return static_cast<std::uint32_t>(hint);
}

void CClientExoApp::SetLoadScreenHint(std::uint32_t stringRef)
{
    m_core->loadScreen.hint = stringRef;
    if (CClientGuiLink* const gui = m_core->guiDirector) {
        gui->SetLoadScreenHint(stringRef);
    }
}

void CClientExoApp::SetLoadScreenHintRows(std::uint8_t gameplay, std::uint8_t story)
{
    m_core->loadScreen.gameplayHintIndex = gameplay;
    m_core->loadScreen.storyHintIndex = story;
}

void CClientExoApp::ResetLoadScreenHintTime()
{
    m_core->loadScreen.hintElapsed = 0;
    m_core->loadScreen.hintClock = NowMs();
}

void CClientExoApp::ShowLoadScreen(std::int32_t fade, std::int32_t music, std::int32_t saving)
{
    ClientLoadScreen& screen = m_core->loadScreen;
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        if (saving != 0) {
            sound->SetSoundMode(kSoundModeHoldForSave);
        } else if (!m_core->loadMusicName.IsEmpty()) {
            sound->SetSoundMode(kSoundModeLoadMusic);
        }
    }
    if (!screen.imageChosen || screen.image.IsEmpty()) {
        return;
    }
    screen.caption = saving != 0 ? kSavingCaption : kLoadingCaption;
    if (!screen.shown) {
        // The screen comes up over black at once when asked, not over the
        // game's last picture.
        screen.hintClock = NowMs();
        CQVGuiInGameDirector* const director = GetInGameGuiDirector();
        if (fade != 0 && director != nullptr) {
            director->StartFade(kFadeOut, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
        }
    }
    if (CClientGuiLink* const gui = m_core->guiDirector) {
        gui->ShowLoadScreen(screen.image, screen.caption);
        gui->SetLoadScreenHint(screen.hint);
    }
    screen.shown = true;
    SetInputActive(0, 0);
    LockInput(kLoadScreenLock);
    SetPauseButtonHidden(kPauseIconHidden);
    if (music != 0) {
        m_core->PlayLoadMusic();
    }
}

void CClientExoApp::SetLoadBarPosition(std::int32_t position, std::int32_t turnHints)
{
    ClientLoadScreen& screen = m_core->loadScreen;
    if (position < kHintTurnsBelow && turnHints != 0 && screen.shown && screen.hint != 0 &&
        GetServerExoApp() != nullptr) {
        const std::uint32_t now = NowMs();
        screen.hintElapsed += now - screen.hintClock;
        screen.hintClock = now;
        if (screen.hintElapsed >= kHintTurnMs) {
            screen.hintElapsed = 0;
            SetLoadScreenHint(GetNextLoadScreenHint(CExoText(), kStoryHint));
        }
    }
    screen.barPosition = std::clamp(position, 0, kBarFull);
    if (CClientGuiLink* const gui = m_core->guiDirector) {
        gui->SetLoadScreenProgress(screen.barPosition);
    }
}

const ClientLoadScreen& CClientExoApp::GetLoadScreen() const
{
    return m_core->loadScreen;
}

bool CClientExoApp::IsLoadScreenShown() const
{
    return m_core->loadScreen.shown;
}
