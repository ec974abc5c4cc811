/*
 * Plays the credits as a small state machine driven by Draw. The constructor reads the string
 * references into m_rows and picks the starting mode; while m_pageMode holds, Draw runs
 * AdvanceFade, which swaps in the next row whenever a page has faded out and clears the flag at
 * the last one. From then on StepScroll moves the list until it reaches its end. OnActivate takes
 * the input lock, the input mode and the music, and the destructor gives them back, so the values
 * saved on the way in must stay untouched in between.
 */
#include "gui/ingame/CQVGuiInGameCredits.h"

#include <cmath>

#include "audio/CExoSoundStream.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/EntryState.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr const char* kLayoutName = "credits";
constexpr const char* kTableName = "credits";
constexpr const char* kFontName = "fnt_credits";
constexpr std::int32_t kListMargin = 40;
constexpr std::int32_t kTextMargin = 44;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kGuiInputMode = 2;
// The music: an MP3 stream of the music folder, in priority group 4.
constexpr std::uint16_t kMp3Type = 8;
constexpr std::int32_t kMusicPriorityGroup = 4;
// The list's touch hint waits this long, so that it never shows.
constexpr float kNoTouchHint = 100.0f;

// Gives null when the panel has no director, so each caller has to test the result.
CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

CQVGuiInGameCredits::CQVGuiInGameCredits(CQVGuiDirector* director, const CExoText& music) : CQVGuiPanel(director)
{
    AddFlags(CQVGuiPanelFlags::kPositioned);
    LoadLayout(kLayoutName);
    BindControl(&m_list, "LB_CREDITS", true);
    ReleaseLayout();
    m_list.SetListSound(-1);

    const std::int32_t width = director != nullptr ? director->GetScreenWidth() : 0;
    const std::int32_t height = director != nullptr ? director->GetScreenHeight() : 0;
    const CClientExoApp* const client = ClientOf(*this);
    m_endOfGame = client != nullptr && client->GetCore()->endMovieMusic != 0;
    // For credits at the end of the game the global screen size is set to the director's for as
    // long as the panel lives. Both sizes are saved first, as the destructor restores them.
    if (m_endOfGame) {
        m_savedDirectorWidth = width;
        m_savedDirectorHeight = height;
        m_savedScreenWidth = Zel::GetEntryState().screenWidth;
        m_savedScreenHeight = Zel::GetEntryState().screenHeight;
        Zel::GetEntryState().screenWidth = width;
        Zel::GetEntryState().screenHeight = height;
    }
    SetExtent(CQVGuiExtent{0, 0, width, height});
    // The margin is taken off on both sides, hence twice from each dimension: a 640 by 480 screen
    // gives a list of 560 by 400 at 40, 40.
    m_list.SetExtent(CQVGuiExtent{kListMargin, kListMargin, width - 2 * kListMargin, height - 2 * kListMargin});

    CQVGuiControl* const prototype = m_list.GetPrototype();
    if (const CQVGuiLabel* const style = prototype != nullptr ? prototype->AsLabel() : nullptr) {
        // The label takes its style from the list's prototype, scaled by the screen height against
        // the layout's 480: a height of 960 gives a factor of 2. Without a label as prototype only
        // the extents are set.
        m_text.CopyStyleFrom(
            CQVGuiExtent{kTextMargin, kTextMargin, width - 2 * kTextMargin, height - 2 * kTextMargin}, *style,
            static_cast<float>(height) / kLayoutHeight);
        m_tapCatcher.CopyStyleFrom(CQVGuiExtent{0, 0, width, height}, *style, 1.0f);
    } else {
        m_text.SetExtent(CQVGuiExtent{kTextMargin, kTextMargin, width - 2 * kTextMargin, height - 2 * kTextMargin});
        m_tapCatcher.SetExtent(CQVGuiExtent{0, 0, width, height});
    }
    // This control spans the whole screen, so a tap in the margin around the list counts as well.
    AddControl(&m_tapCatcher);
    m_tapCatcher.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this),
                                 &CQVGuiPanel::HandleControlAccept);
    m_text.GetText().GetStyle().SetFontName(kFontName);

    C2DA table{CResName(kTableName), false};
    if (table.LoadTable()) {
        // Every row counts: the row count is not cut to a byte.
        const std::int32_t rows = table.GetRowCount();
        for (std::int32_t row = 0; row < rows; ++row) {
            std::int32_t stringRef = 0;
            // A row whose name can't be read is kept with reference 0, so it still takes its turn
            // among the pages.
            if (!table.GetInt(row, CExoText("Name"), stringRef))
                stringRef = 0;
            m_rows.push_back(static_cast<std::uint32_t>(stringRef));
        }
    }
    m_musicName = music;
    if (m_rows.empty()) {
        // Nothing to show: the panel waits for the music to end.
        m_pageMode = false;
    } else if (m_rows.size() == 1) {
        // Must be cleared before ShowRow, which reads the flag to choose between plain page text
        // and padded scrolling text.
        m_pageMode = false;
        m_text.GetText().GetStyle().SetAlignment(kScrollAlignment);
        m_text.GetText().GetStyle().SetAlpha(1.0f);
        ShowRow(m_rows[0], true);
        SetScrollPeriod();
    } else {
        ShowRow(m_rows[0], false);
        m_text.GetText().GetStyle().SetAlignment(kPageAlignment);
        // The first page starts invisible, as AdvanceFade raises the alpha from 0.
        m_text.GetText().GetStyle().SetAlpha(0.0f);
    }
    // Holds the next row to show, not the one on screen; row 0 is already on the label.
    m_currentRow = 1;
}

CQVGuiInGameCredits::~CQVGuiInGameCredits()
{
    if (m_music != nullptr) {
        m_music->Stop();
        m_music.reset();
    }
    // The list holds a pointer to m_text. Members are destroyed in reverse order, so m_text goes
    // before m_list, and the list has to let go of it here.
    m_list.ClearItems();
    CClientExoApp* const client = ClientOf(*this);
    if (client != nullptr) {
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector()) {
            inGame->FadeOutConversationMusic();
            inGame->LowerBusyCount();
        }
        client->ClearCreditsShown();
        client->SetInputMode(m_savedInputMode, 1);
    }
    if (m_endOfGame) {
        Zel::GetEntryState().screenWidth = m_savedScreenWidth;
        Zel::GetEntryState().screenHeight = m_savedScreenHeight;
        if (CQVGuiDirector* const director = GetDirector())
            director->SetScreenSize(m_savedDirectorWidth, m_savedDirectorHeight);
        if (client != nullptr)
            client->GetCore()->SetEndingMusic(0);
    }
    if (client != nullptr)
        client->UnlockInput(kInputLock);
}

// Gives the seconds between two steps: a text 1525 high yields 305 / 1525 = 0.2. It must run after
// ShowRow has resized the label, since the period follows the full text's height. StepScroll takes
// a period of 0 as no scrolling.
void CQVGuiInGameCredits::SetScrollPeriod()
{
    const std::int32_t height = m_text.GetExtent().height;
    // A label of no height has no steps to take.
    m_stepPeriod = height > 0 ? kScrollPace / static_cast<float>(height) : 0.0f;
}

void CQVGuiInGameCredits::ShowRow(std::uint32_t stringRef, bool resize)
{
    CQVGuiTextInfo& style = m_text.GetText().GetStyle();
    if (m_pageMode) {
        style.SetStrRef(static_cast<std::int32_t>(stringRef));
    } else {
        CTlkTable* const talk = GetTlkTable();
        const CExoText text = talk != nullptr ? talk->GetText(stringRef) : CExoText();
        const float panelHeight = static_cast<float>(GetExtent().height);
        // The line height is scaled like the text. With a panel 960 high and a line height of 20 a
        // line takes 40; a label 872 high then holds 21 whole lines, and 22 breaks are put before
        // the text.
        const float lineHeight = static_cast<float>(m_text.GetText().GetLineHeight()) * panelHeight / kLayoutHeight;
        // The text starts one label height below the label's top; a line of
        // no height pads nothing.
        std::int64_t lines = 0;
        if (lineHeight > 0.0f && std::isfinite(lineHeight))
            lines = static_cast<std::int64_t>(std::trunc(static_cast<float>(m_text.GetExtent().height) / lineHeight));
        std::string padded;
        if (lines >= 0)
            padded.assign(static_cast<std::size_t>(lines + 1), '\n');
        style.SetText(CExoText(padded.c_str()) + text);
    }
    m_list.ClearItems();
    // Comes after the padding was worked out from the label's old height and after the text was
    // set, because the new height is that of the padded text.
    if (resize) {
        CQVGuiExtent extent = m_text.GetExtent();
        extent.height = m_text.GetText().GetHeight();
        m_text.SetExtent(extent);
    }
    m_list.SetItems({&m_text}, false, false, false);
    m_list.SelectItem(&m_text, false);
    m_list.SetLineFactor(static_cast<float>(m_list.GetExtent().height));
    m_list.SetTouchHintTime(kNoTouchHint);
}

// One timer serves both phases: three seconds for fading in and staying, then two for fading out
// and the empty gap, so a page takes five seconds. As the fade lasts one second, the timer is
// itself the alpha: 0.4 seconds in gives 0.4.
void CQVGuiInGameCredits::AdvanceFade(float timeStep)
{
    m_fadeTimer += timeStep;
    CQVGuiTextInfo& style = m_text.GetText().GetStyle();
    if (m_fadingIn) {
        style.SetAlpha(m_fadeTimer < kFadeSeconds ? m_fadeTimer : 1.0f);
        if (m_fadeTimer >= kPageShownSeconds) {
            // The overshoot is carried into the next phase, so 3.05 leaves 0.05. After a long
            // frame the remainder is still shorter than the phase just left, and a single call
            // changes phase at most once.
            m_fadeTimer = std::fmod(m_fadeTimer, kPageShownSeconds);
            m_fadingIn = false;
        }
        return;
    }
    style.SetAlpha(m_fadeTimer < kFadeSeconds ? 1.0f - m_fadeTimer : 0.0f);
    if (m_fadeTimer < kPageGoneSeconds)
        return;
    m_fadeTimer = std::fmod(m_fadeTimer, kPageGoneSeconds);
    m_fadingIn = true;
    if (m_currentRow >= m_rows.size())
        return;
    // With three rows, row 1 is still a page and row 2 is the last; with two rows, row 1 already
    // scrolls.
    const bool last = m_currentRow + 1 >= m_rows.size();
    if (last) {
        m_pageMode = false;
        style.SetAlignment(kScrollAlignment);
        // The fade-out left the alpha at 0, and no fade runs while scrolling, so the text would
        // stay invisible without this.
        style.SetAlpha(1.0f);
    }
    ShowRow(m_rows[m_currentRow], last);
    if (!m_pageMode)
        SetScrollPeriod();
    ++m_currentRow;
}

// An empty list counts as finished, which lets credits without rows close as soon as the music is
// over.
bool CQVGuiInGameCredits::HasScrolledToEnd() const
{
    if (m_list.GetItemCount() == 0)
        return true;
    // A list still to measure its text has not begun to scroll.
    return !m_list.IsMeasurePending() && m_list.GetLinePosition() >= m_list.GetLinePositionCount();
}

void CQVGuiInGameCredits::StepScroll(float timeStep)
{
    if (HasScrolledToEnd()) {
        // Tested on each draw once the end is reached, so the panel stays until the music stops
        // too.
        if (m_music == nullptr || !m_music->IsPlaying())
            DeleteLater();
        return;
    }
    if (m_stepPeriod <= 0.0f)
        return;
    m_scrollTimer += timeStep;
    // Catches up after a slow frame: with a period of 0.2 and 0.5 seconds gathered, two steps are
    // taken and 0.1 is kept. The end is tested before each step so that the list is not pushed
    // past it.
    while (m_scrollTimer >= m_stepPeriod && !HasScrolledToEnd()) {
        m_list.HandleInputEvent(GuiEvent::kDown, true);
        m_scrollTimer -= m_stepPeriod;
    }
}

void CQVGuiInGameCredits::Draw(float timeStep)
{
    const CServerExoApp* const server = GetServerExoApp();
    // The player's pause holds the fade, the scrolling and the closing at the end, while the panel
    // is still drawn. Drawing goes on after StepScroll may have asked for deletion, so that
    // deletion must not happen at once.
    if (server == nullptr || !server->IsPaused(CClientExoApp::kPlayerPauseBit)) {
        if (m_pageMode)
            AdvanceFade(timeStep);
        else
            StepScroll(timeStep);
    }
    CQVGuiPanel::Draw(timeStep);
}

// Other events are dropped rather than passed to the base class, so the player's keys do not move
// the list; StepScroll sends its steps to the list directly.
void CQVGuiInGameCredits::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kAccept || event == GuiEvent::kCancel || event == kEventSecondAccept ||
                    event == kEventClose))
        DeleteLater();
}

void CQVGuiInGameCredits::OnActivate()
{
    CClientExoApp* const client = ClientOf(*this);
    if (client != nullptr) {
        client->LockInput(kInputLock);
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
            inGame->AdjustBusyCount(1);
        // Read before the mode is changed below; otherwise the destructor would put back the
        // credits' own mode.
        m_savedInputMode = client->GetInputMode();
    }
    CQVGuiPanel::OnActivate();
    if (client != nullptr)
        client->SetInputMode(kGuiInputMode, 1);
    // The stream is made only once, so a further activation does not start the music again.
    if (m_music == nullptr) {
        m_music = std::make_unique<CExoSoundStream>();
        m_music->SetPriorityGroup(kMusicPriorityGroup);
        m_music->Play(m_musicName, kMp3Type, 0, 1);
    }
}
