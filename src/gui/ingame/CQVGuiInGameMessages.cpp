/*
 * Shows two message logs, feedback and conversation, one at a time in two lists that share the
 * panel. The panel owns a fixed pool of line labels for each list; the fill methods write log
 * entries into the pool, size the lines and hand the list pointers to them. Activation has the
 * in-game director refresh the panel and then opens the log named by the director's messages flag.
 * ShowLog is the single place that switches logs, and it writes that flag back, so the choice is
 * kept outside the panel. Input events either switch logs or close the menu.
 */
#include "gui/ingame/CQVGuiInGameMessages.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"

namespace {

constexpr const char* kLayoutName = "messages";
const Vector kYellow{0.98f, 1.0f, 0.0f};
const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kRed{0.74f, 0.11f, 0.0f};
// Feedback lines of this colour kind are drawn red.
constexpr std::uint8_t kRedColourKind = 1;
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kEventMenuBack = 223;
// The first line's height before the text is wrapped.
constexpr std::int32_t kUnwrappedHeight = 10;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

// Gives an empty text when there is no client, so callers can join the result without a test.
CExoText TlkText(const CQVGuiPanel& panel, std::uint32_t stringRef)
{
    CClientExoApp* const client = ClientOf(panel);
    return client != nullptr ? client->GetTlkString(stringRef) : CExoText();
}

CQVGuiInGameDirector* InGameOf(const CQVGuiPanel& panel)
{
    CClientExoApp* const client = ClientOf(panel);
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

} // namespace

CQVGuiInGameMessages::CQVGuiInGameMessages(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    BindControl(&m_feedbackList, "LB_MESSAGES", true);
    BindControl(&m_title, "LBL_MESSAGES", true);
    BindControl(&m_conversationList, "LB_DIALOG", true);
    BindControl(&m_show, "BTN_SHOW", true);
    BindControl(&m_exit, "BTN_EXIT", true);
    ReleaseLayout();
    // Styling has to wait until the lists are bound, because it reads each list's prototype row.
    StylePool(m_feedbackList, m_feedbackPool);
    StylePool(m_conversationList, m_conversationPool);
    m_feedbackList.SetListFlag(CQVGuiListBox::kWholeRowsOnly, true);
    // Both buttons use handlers of the base panel; the switch and the close themselves sit in
    // HandleInputEvent under kEvent41 and kCancel.
    m_show.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlEvent41);
    m_exit.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_show.SetFocusable(false);
    m_exit.SetFocusable(false);
    m_feedbackList.SetSelectOnly(1);
    m_conversationList.SetSelectOnly(1);
    SelectChild(&m_feedbackList, false);
}

// This body runs before the members are destroyed, so the lists let go of the lines while these
// still exist.
CQVGuiInGameMessages::~CQVGuiInGameMessages()
{
    // The lists only borrow the pools' lines.
    m_feedbackList.ClearItems();
    m_conversationList.ClearItems();
}

void CQVGuiInGameMessages::StylePool(CQVGuiListBox& list, LinePool& pool)
{
    CQVGuiControl* const prototype = list.GetPrototype();
    CQVGuiLabelHilight* const style = prototype != nullptr ? prototype->AsLabelHilight() : nullptr;
    if (style == nullptr)
        return;
    // The prototype is changed before the copying, so each line in the pool inherits the yellow
    // pulsing highlight. The copied extent is zero because FillList sets the real size once a line
    // has text.
    style->GetHilightBorder().GetStyle().SetColour(kYellow);
    style->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    for (CQVGuiLabelHilight& line : pool)
        line.CopyStyleFrom(CQVGuiExtent{0, 0, 0, 0}, *style);
}

// Needs a count from 1 to the pool's size: the pool is indexed directly, and items.back() is
// undefined on an empty vector. The lines' texts must already be set, as their heights are
// measured here.
void CQVGuiInGameMessages::FillList(CQVGuiListBox& list, LinePool& pool, std::size_t count)
{
    const std::int32_t width = list.GetInnerExtent().width - 2 * list.GetPadding();
    for (std::size_t index = 0; index < count; ++index) {
        CQVGuiLabelHilight& line = pool[index];
        // The width has to be in place before the height is asked for, since wrapping depends on
        // it. With an inner width of 400 and padding of 5 a line is 390 wide; if its text then
        // measures 48 and the border is 2 thick, the line becomes 52 high.
        line.SetExtent(CQVGuiExtent{0, 0, width, kUnwrappedHeight});
        CQVGuiExtent extent = line.GetExtent();
        extent.height = line.GetText().GetHeight() + 2 * line.GetHilightBorder().GetStyle().GetDimension();
        line.SetExtent(extent);
        // Pool lines are reused between fills, so a highlight from an earlier one is cleared.
        line.SetHighlighted(false);
    }
    std::vector<CQVGuiControl*> items;
    items.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(&pool[index]);
    list.SetItems(items, false, false, true);
    list.SelectItem(items.back(), false);
}

void CQVGuiInGameMessages::FillFeedbackList(const std::deque<CQVGuiInGameDirector::FeedbackLogEntry>& entries,
                                            std::size_t count)
{
    // Takes entries from the front of the log, as many as the request, the log and the pool all
    // allow: a request for 50 from a log of 12 gives at most 12. At zero it returns before
    // FillList, which needs at least one line, and the list keeps its rows.
    count = std::min({count, entries.size(), kPoolSize});
    if (count == 0)
        return;
    for (std::size_t index = 0; index < count; ++index) {
        const CQVGuiInGameDirector::FeedbackLogEntry& entry = entries[index];
        CQVGuiTextInfo& text = m_feedbackPool[index].GetText().GetStyle();
        text.SetText(entry.text);
        text.RefreshFont();
        text.SetColor(entry.flag == kRedColourKind ? kRed : kNormal);
    }
    FillList(m_feedbackList, m_feedbackPool, count);
}

void CQVGuiInGameMessages::FillConversationList(
    const std::deque<CQVGuiInGameDirector::ConversationLogEntry>& entries, std::size_t count)
{
    count = std::min({count, entries.size(), kPoolSize});
    if (count == 0)
        return;
    for (std::size_t index = 0; index < count; ++index) {
        const CQVGuiInGameDirector::ConversationLogEntry& entry = entries[index];
        CQVGuiTextInfo& text = m_conversationPool[index].GetText().GetStyle();
        // An entry with a speaker reads like "Guard: Halt"; one without shows its text alone, with
        // no stray colon.
        text.SetText(entry.speaker.IsEmpty() ? entry.text : entry.speaker + CExoText(": ") + entry.text);
        text.RefreshFont();
    }
    FillList(m_conversationList, m_conversationPool, count);
}

void CQVGuiInGameMessages::SetTitle(std::uint32_t logName)
{
    m_title.GetText().GetStyle().SetText(TlkText(*this, kTitleStrRef) + CExoText(" - ") + TlkText(*this, logName));
}

void CQVGuiInGameMessages::ShowConversationList()
{
    ShowLog(false);
}

void CQVGuiInGameMessages::ShowFeedbackList()
{
    ShowLog(true);
}

// Keeps exactly one list visible, which HandleInputEvent relies on to tell which log is open. The
// button's caption names the other log, the one a press would lead to, while the title names the
// log now shown.
void CQVGuiInGameMessages::ShowLog(bool feedback)
{
    m_feedbackList.SetVisible(feedback);
    m_conversationList.SetVisible(!feedback);
    m_show.GetCaption().GetStyle().SetStrRef(
        static_cast<std::int32_t>(feedback ? kShowConversationStrRef : kShowFeedbackStrRef));
    SelectChild(feedback ? &m_feedbackList : &m_conversationList, false);
    // 1 stands for feedback and 0 for conversation, the values OnActivate reads when the panel
    // next opens.
    if (CQVGuiInGameDirector* const inGame = InGameOf(*this))
        inGame->SetMessagesFlag(feedback ? 1 : 0);
    SetTitle(feedback ? kFeedbackNameStrRef : kConversationNameStrRef);
    // Comes after SetStrRef, so the glyph joins the caption's new text.
    AddGamepadGlyphToCaption(m_show, 'x');
}

void CQVGuiInGameMessages::OnActivate()
{
    CQVGuiPanel::OnActivate();
    CQVGuiInGameDirector* const inGame = InGameOf(*this);
    // The refresh comes before a log is chosen and shown. Without an in-game director the feedback
    // log opens.
    if (inGame != nullptr)
        inGame->RefreshMessagesPanel();
    if (inGame == nullptr || inGame->GetMessagesFlag() != 0)
        ShowFeedbackList();
    else
        ShowConversationList();
    if (CClientExoApp* const client = ClientOf(*this))
        client->ShowTutorialPopup(kTutorial);
}

void CQVGuiInGameMessages::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kCancel:
        case kEventSecondAccept:
        case kEventClose:
        case kEventMenuBack:
            // The event still goes to the base panel after this call, so closing must leave the
            // panel alive until the method returns.
            if (CClientExoApp* const client = ClientOf(*this))
                client->CloseInGameMenuToGame();
            break;
        case GuiEvent::kEvent41:
            if (CQVGuiDirector* const director = GetDirector())
                director->PlayGuiSound(kSoundAccept);
            if (m_feedbackList.IsVisible())
                ShowConversationList();
            else
                ShowFeedbackList();
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
