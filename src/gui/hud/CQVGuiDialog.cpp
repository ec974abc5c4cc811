/*
 * Switches between two states kept in the flags byte: a line alone, where accepting skips it, and
 * replies on offer, where accepting chooses one. ShowEntry enters the first and SetReplies the
 * second, and HandleInputEvent reads the flags to decide what a press means. A first line may be
 * held back while the cinematic conversation is up; ShowEntryText then releases it, and until it
 * does a press cannot skip it. DialogScreen works out the measurements for laying the panels out.
 */
#include "gui/hud/CQVGuiDialog.h"

#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int32_t kChooseSound = 0;
constexpr std::int32_t kReplyLabelHeight = 20;
// A 21:9 picture's width over its height.
constexpr double kPictureAspect = 2.333333;
constexpr std::int32_t kReferenceWidth = 1024;
constexpr std::int32_t kLargePhoneHeight = 640;
constexpr float kPhoneWidthShare = 0.8f;
const Vector kLitReplyColour{0.98f, 1.0f, 0.0f};

} // namespace

DialogScreen DialogScreen::Of(const CQVGuiDirector* director)
{
    DialogScreen screen;
    if (director != nullptr) {
        screen.width = director->GetScreenWidth();
        screen.height = director->GetScreenHeight();
    }
    screen.phone = Zel::GetGameScreenSize(&screen.gameWidth, &screen.gameHeight) == 1;
    CQVGuiDirector::GetScreenMargins(screen.marginX, screen.marginY);
    // A phone narrower than the reference is centred within it: a width of 800 adds 112 to the
    // margin.
    if (screen.phone && screen.gameWidth < kReferenceWidth)
        screen.marginX += (kReferenceWidth - screen.gameWidth) / 2;
    // The tests are strict, so a phone exactly 1024 wide gets neither the wider margin nor the
    // scaled picture.
    const bool widePhone = screen.gameHeight > kLargePhoneHeight && screen.phone && screen.gameWidth > kReferenceWidth;
    const float pictureWidth = widePhone ? kPhoneWidthShare * static_cast<float>(screen.width)
                                         : static_cast<float>(kReferenceWidth);
    // Fractions are cut off: 1024 gives 438, so a screen 768 high has bars of 165. On a wide phone
    // 1920 across, the picture is 1536 wide and 658 high. A screen lower than the picture gives a
    // negative bar.
    screen.pictureHeight = static_cast<std::int32_t>(pictureWidth / kPictureAspect);
    screen.barHeight = (screen.height - screen.pictureHeight) / 2;
    return screen;
}

CQVGuiDialog::CQVGuiDialog(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // Named with its class because a derived panel's override cannot run while the base is being
    // constructed.
    CQVGuiDialog::ClearDisplay();
}

CQVGuiDialog::~CQVGuiDialog() = default;

CQVGuiInGameDirector* CQVGuiDialog::InGameDirector() const
{
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

std::int32_t CQVGuiDialog::GetReplyIndex(std::int32_t row) const
{
    return row >= 0 && row < m_replyCount ? m_replyIndices[static_cast<std::size_t>(row)] : -1;
}

void CQVGuiDialog::ClearDisplay()
{
    m_replies.SetVisible(false);
    m_message.SetVisible(false);
    // The stored indices are left as they are; with a count of 0, GetReplyIndex gives -1 for each
    // row.
    m_replyCount = 0;
    m_entryText = CExoText();
    for (CQVGuiLabel& label : m_replyLabels) {
        // A row lit when its conversation moved on would otherwise keep the lit colour for the
        // next replies.
        label.GetText().GetStyle().SetColor(m_replyColour);
        label.GetText().GetStyle().SetText(CExoText());
    }
}

void CQVGuiDialog::SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices,
                              std::int32_t secondCount, std::int32_t show)
{
    (void)secondCount;
    // Must come first: it empties the labels, so a row skipped below does not keep an earlier
    // reply's text.
    ClearDisplay();
    count = std::clamp(count, 0, kMaxReplies);
    std::vector<CQVGuiControl*> rows;
    for (std::int32_t row = 0; row < count; ++row) {
        const auto slot = static_cast<std::size_t>(row);
        // Stored before the empty text is passed over, so that row can still be looked up. Without
        // indices a row stands for itself.
        m_replyIndices[slot] = indices != nullptr ? indices[row] : row;
        if (texts == nullptr || texts[row].IsEmpty())
            continue;
        CQVGuiLabel& label = m_replyLabels[slot];
        CExoText number;
        number.Format("%d. ", row + 1);
        // Numbers start at 1 to match the digit keys: event 254 picks row 0, shown as "1. ". Rows
        // from 9 on have a number but no digit event.
        label.GetText().GetStyle().SetText(number + texts[row]);
        const CQVGuiExtent& extent = label.GetExtent();
        // Measured after the text is set, so a reply that needs more lines gets a taller row.
        label.SetExtent({extent.left, extent.top, extent.width, label.GetText().GetHeight()});
        label.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiDialog::OnReplyLabelAccept);
        rows.push_back(&label);
    }
    // Counts the rows with empty texts too, so SelectReply accepts them.
    m_replyCount = count;
    if (show != 0) {
        m_replies.SetItems(rows, false, false, false);
        // Filling the list does not show it; nothing in this class makes it visible.
        m_replies.SetVisible(false);
        SetFocusedControl(&m_replies, false);
        m_replies.SetSelectedIndex(0, false);
    }
    // From here accept means choosing a reply, even when show is 0.
    m_dialogFlags &= static_cast<std::uint8_t>(~kEntryOnly);
    if (m_director != nullptr) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        m_director->GetPointerPosition(x, y);
        // Repeating the pointer's present place lets the new rows notice a mouse that is resting
        // over them.
        m_director->HandleMouseMove(x, y);
    }
}

void CQVGuiDialog::ShowEntry(const CExoText& text)
{
    m_replies.SetVisible(false);
    m_message.SetVisible(false);
    m_entryText = text;
    const CQVGuiInGameDirector* const inGame = InGameDirector();
    // The wait is used up only by a line that is really held back; without the cinematic
    // conversation the flag stays for a later one. From the starting flags 0x05 a held line leads
    // to 0x03, and ShowEntryText brings that to 0x01.
    if ((m_dialogFlags & kDeferFirstLine) != 0 && inGame != nullptr && inGame->IsCinematicConversationShown() != 0) {
        m_dialogFlags = static_cast<std::uint8_t>((m_dialogFlags & ~kDeferFirstLine) | kTextDeferred);
    } else {
        ShowEntryText();
    }
    m_dialogFlags |= kEntryOnly;
}

void CQVGuiDialog::ShowEntryText()
{
    m_dialogFlags &= static_cast<std::uint8_t>(~kTextDeferred);
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    CQVGuiInGameDirector* const inGame = InGameDirector();
    const bool subtitles = options != nullptr && options->IsGameFlagOn(CQVClientOptions::kSubtitlesBit);
    // Forcing lasts for one line: it is cleared once a text is put in, even if the option alone
    // would have shown it.
    if (subtitles || (inGame != nullptr && inGame->IsSubtitleForced())) {
        m_message.GetText().GetStyle().SetText(m_entryText);
        if (inGame != nullptr)
            inGame->SetSubtitleForced(false);
    }
    m_message.SetVisible(true);
}

std::int32_t CQVGuiDialog::SelectReply(std::int32_t row)
{
    if (row < 0 || row >= m_replyCount)
        return 0;
    if (CQVGuiInGameDirector* const inGame = InGameDirector()) {
        // The choice is recorded first, because the processing that follows works on the selected
        // reply.
        inGame->SelectReply(row, 1, 1);
        inGame->ProcessSelectedReply();
    }
    return 1;
}

void CQVGuiDialog::SkipLine()
{
    // The panel knows its owner by the client's id, and the server needs its own.
    if (CServerExoApp* const server = GetServerExoApp())
        server->RequestConversationSkip(CServerExoApp::ServerIdFromClientId(m_owner));
}

void CQVGuiDialog::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!pressed)
        return;
    // The last test bounds the digits by the rows there are: with 3 replies, events 254 to 256
    // choose and 257 does not.
    if (event >= kFirstDigitEvent && event <= kLastDigitEvent && event - kFirstDigitEvent < m_replyCount) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kChooseSound);
        SelectReply(event - kFirstDigitEvent);
    }
    if (event == GuiEvent::kAccept || event == GuiEvent::kSecondAccept) {
        if ((m_dialogFlags & kEntryOnly) == 0) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kChooseSound);
            SelectReply(m_replies.GetSelectedIndex());
        } else if ((m_dialogFlags & kTextDeferred) == 0) {
            SkipLine();
        }
        // Accepting ends here in each case, so the base panel does not act on the same press
        // again.
        return;
    }
    // The masked comparison asks for a line alone that is not held back: 0x01 and 0x05 pass, 0x03
    // does not.
    if (event == GuiEvent::kDoublePress && (m_dialogFlags & (kEntryOnly | kTextDeferred)) == kEntryOnly)
        SkipLine();
    const bool highlight = event == GuiEvent::kHighlight || event == GuiEvent::kUnhighlight;
    // While a line stands alone, only highlight changes go on to the base panel; the rest wait
    // until replies are offered.
    if (highlight || (m_dialogFlags & kEntryOnly) == 0)
        CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiDialog::StyleReplyLabels(std::int32_t width)
{
    CQVGuiControl* const prototype = m_replies.GetPrototype();
    const CQVGuiLabel* const style = prototype != nullptr ? prototype->AsLabel() : nullptr;
    for (CQVGuiLabel& label : m_replyLabels) {
        // The height is only a start, which SetReplies replaces with the measured one. Without a
        // prototype the labels keep their style but still get their handlers.
        if (style != nullptr)
            label.CopyStyleFrom({0, 0, width, kReplyLabelHeight}, *style, 1.0f);
        label.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiDialog::OnReplyLabelHighlight);
        label.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiDialog::OnReplyLabelUnhighlight);
    }
}

void CQVGuiDialog::OnReplyLabelHighlight(CQVGuiControl* control)
{
    CQVGuiLabel* const label = control != nullptr ? control->AsLabel() : nullptr;
    if (label != nullptr && Zel::IsGameControllerConnected())
        label->GetText().GetStyle().SetColor(kLitReplyColour);
}

void CQVGuiDialog::OnReplyLabelUnhighlight(CQVGuiControl* control)
{
    // No controller is asked for here, so a row lit before the controller was disconnected still
    // loses its light.
    if (CQVGuiLabel* const label = control != nullptr ? control->AsLabel() : nullptr)
        label->GetText().GetStyle().SetColor(m_replyColour);
}
