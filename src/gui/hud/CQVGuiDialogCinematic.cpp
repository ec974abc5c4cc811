/*
 * Spreads a conversation over several panels: the dialog panel itself measures each text,
 * m_entryPanel shows it, m_linePanel holds the two thin lines and m_top carries the touch replies.
 * ShowEntryText grows the panel to fit the text and stretches the bottom letterbox bar to match,
 * and ClearDisplay undoes that growth. SetReplies puts m_top on the screen and SelectReply takes
 * it off once a valid row is chosen. The director holds the extra panels separately from this one,
 * so OnDeactivate has to remove them one by one.
 */
#include "gui/hud/CQVGuiDialogCinematic.h"

#include <cctype>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiDialogTop.h"

namespace {

const Vector kCinematicReplyColour{0.0f, 0.66f, 0.98f};
const Vector kNoFill{-1.0f, -1.0f, -1.0f};
constexpr const char* kLineFill = "ipho_letterline";
constexpr std::uint8_t kLineFillStyle = 2;
constexpr std::int32_t kTopLineY = 160;
constexpr std::int32_t kBottomLineY = 600;
constexpr std::int32_t kReferenceWidth = 1024;
constexpr std::int32_t kReferenceHeight = 768;

// An empty string counts as blank, since the loop never runs. A carriage return does not count as
// blank.
bool IsBlank(const CExoText& text)
{
    for (const char* at = text.GetChars(); *at != '\0'; ++at) {
        if (*at != ' ' && *at != '\t' && *at != '\n')
            return false;
    }
    return true;
}

} // namespace

CQVGuiDialogCinematic::CQVGuiDialogCinematic(CQVGuiDirector* director)
    : CQVGuiDialog(director), m_entryPanel(director), m_linePanel(director)
{
    m_replyColour = kCinematicReplyColour;
    const DialogScreen screen = DialogScreen::Of(director);
    // Only a phone wider than 1024 gets panels of its own game width and the "ydialog" layout. A
    // phone at 1024 or below, or any other screen, keeps the width of 1024 and "dialog".
    const bool widePhone = screen.phone && screen.gameWidth > kReferenceWidth;
    const CQVGuiExtent whole{0, 0, widePhone ? screen.gameWidth : kReferenceWidth, kReferenceHeight};
    for (CQVGuiPanel* const panel : {&m_entryPanel, &m_linePanel}) {
        panel->SetExtent(whole);
        panel->AddFlags(CQVGuiPanelFlags::kPositioned);
        panel->SetColour(kNoFill);
    }
    StyleLine(m_bottomLine, kBottomLineY, whole.width);
    StyleLine(m_topLine, kTopLineY, whole.width);

    m_layoutName = widePhone ? "ydialog" : "dialog";
    LoadLayout(CExoText(m_layoutName));
    BindControl(&m_replies, CExoText("LB_REPLIES"), false);
    BindControl(&m_message, CExoText("LBL_MESSAGE"), false);
    ReleaseLayout();
    if (screen.phone && screen.gameWidth < kReferenceWidth) {
        const CQVGuiExtent& list = m_replies.GetExtent();
        m_replies.SetExtent({list.left, list.top, list.width, kPhoneRepliesHeight});
    }
    // The top sits at the lower edge of a vertically centred picture: a picture 438 high on a
    // screen 768 high gives (768 + 438) / 2 = 603. This call also sets the width of m_replies, so
    // it must come before the reply labels are styled from that list's inner width.
    SetExtent({screen.marginX, (screen.height + screen.pictureHeight) / 2, screen.width - 2 * screen.marginX,
               kPanelHeight});
    const std::int32_t border = m_replies.GetFrame().GetStyle().GetDimension();
    StyleReplyLabels(m_replies.GetInnerExtent().width - 2 * border);
    m_message.GetText().GetStyle().SetColor(m_replyColour);
    // Made only after the message label is bound, because it takes that label's font along with
    // the reply colour.
    m_top = std::make_unique<CQVGuiDialogTop>(director, CResName(m_message.GetText().GetStyle().GetFontName().c_str()),
                                              m_replyColour, this);
    // Only the controls show: the bottom bar is the panel's background.
    SetColour(kNoFill);
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

// Defined here and not in the header because destroying m_top needs the complete CQVGuiDialogTop,
// which the header only forward-declares.
CQVGuiDialogCinematic::~CQVGuiDialogCinematic() = default;

void CQVGuiDialogCinematic::StyleLine(CQVGuiLabel& line, std::int32_t y, std::int32_t width)
{
    const CQVGuiBorderInfo border(CResName(), CResName(), CResName(kLineFill), kLineFillStyle, 0,
                                  Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
    line.SetStyle({0, y, width, kLineHeight}, CQVGuiTextInfo(), border, 1.0f);
    m_linePanel.AddControl(&line);
}

CQVGuiDialogLetterbox* CQVGuiDialogCinematic::Bar(std::size_t index) const
{
    const CQVGuiInGameDirector* const inGame = InGameDirector();
    return inGame != nullptr ? inGame->GetLetterbox(index) : nullptr;
}

void CQVGuiDialogCinematic::TakeOffScreen(CQVGuiPanel& panel)
{
    if (m_director != nullptr && m_director->HasPanel(&panel) != 0)
        m_director->RemovePanel(&panel);
}

// Passes on the width alone. Both controls keep their own height, so code that changes the panel's
// height must adjust the message label itself, as ShowEntryText and ClearDisplay do.
void CQVGuiDialogCinematic::SetExtent(const CQVGuiExtent& extent)
{
    for (CQVGuiControl* const control : {static_cast<CQVGuiControl*>(&m_replies), static_cast<CQVGuiControl*>(&m_message)}) {
        const CQVGuiExtent& own = control->GetExtent();
        control->SetExtent({own.left, own.top, extent.width, own.height});
    }
    CQVGuiDialog::SetExtent(extent);
}

void CQVGuiDialogCinematic::Update(float timeStep)
{
    (void)timeStep;
    // The positions are taken again on every update because the bars slide in and the bottom one
    // can grow with the text. The top bar starts at y 0, so its height is also its lower edge: at
    // height 165 the line fills rows 165 to 167.
    if (const CQVGuiDialogLetterbox* const top = Bar(0)) {
        const CQVGuiExtent& line = m_topLine.GetExtent();
        m_topLine.SetExtent({line.left, top->GetExtent().height, line.width, line.height});
    }
    if (const CQVGuiDialogLetterbox* const bottom = Bar(1)) {
        const CQVGuiExtent& line = m_bottomLine.GetExtent();
        m_bottomLine.SetExtent({line.left, bottom->GetExtent().top, line.width, line.height});
    }
}

void CQVGuiDialogCinematic::OnDeactivate()
{
    TakeOffScreen(m_entryPanel);
    TakeOffScreen(m_linePanel);
    // Emptied before removal, so that the panel holds no replies or text of this conversation when
    // it is next put up.
    m_top->SetTouchReplies(0, nullptr);
    m_top->ShowEntry(CExoText());
    TakeOffScreen(*m_top);
    CQVGuiDialog::OnDeactivate();
}

std::int32_t CQVGuiDialogCinematic::SelectReply(std::int32_t row)
{
    if (row >= 0 && row < m_replyCount) {
        CQVGuiDialog::SelectReply(row);
        m_top->ShowEntry(CExoText());
        TakeOffScreen(*m_top);
    }
    return 1;
}

void CQVGuiDialogCinematic::ClearDisplay()
{
    const DialogScreen screen = DialogScreen::Of(m_director);
    // Read before SetExtent returns the panel to kPanelHeight, as the difference is the growth to
    // take off the message label.
    const std::int32_t heightBefore = GetExtent().height;
    SetExtent({screen.marginX, screen.height - screen.barHeight, screen.width - 2 * screen.marginX, kPanelHeight});
    if (CQVGuiDialogLetterbox* const bottom = Bar(1))
        bottom->SetExtent({0, screen.height - screen.barHeight, screen.width, screen.barHeight});
    const CQVGuiExtent& message = m_message.GetExtent();
    // For example, a label grown from 60 to 90 inside a panel grown from 160 to 190 goes back to
    // 90 + 160 - 190 = 60.
    m_message.SetExtent({message.left, message.top, message.width, message.height + kPanelHeight - heightBefore});
    m_message.GetText().GetStyle().SetText(CExoText());
    CQVGuiDialog::ClearDisplay();
    m_entryLabel.SetVisible(false);
    // m_linePanel stays up here; within this class only a blank entry or OnDeactivate removes it.
    TakeOffScreen(m_entryPanel);
}

void CQVGuiDialogCinematic::SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices,
                                       std::int32_t secondCount, std::int32_t show)
{
    if (show != 0)
        m_top->ShowEntry(m_entryText);
    CQVGuiDialog::SetReplies(count, texts, indices, secondCount, show);
    // The touch list gets between 0 and kMaxReplies rows, while the base class is handed the count
    // as it came.
    m_top->SetTouchReplies(std::clamp(count, 0, kMaxReplies), texts);
    m_replies.SetEnabled(false);
    if (show != 0 && m_director != nullptr && m_director->HasPanel(m_top.get()) == 0)
        m_director->AddPanel(m_top.get(), 0, false);
}

void CQVGuiDialogCinematic::ShowEntryText()
{
    CQVGuiDialog::ShowEntryText();
    // m_message serves only as a ruler: its text height decides the growth, then it is hidden and
    // m_entryLabel shows the text in its place.
    const std::int32_t textHeight = m_message.GetText().GetHeight();
    const CQVGuiExtent& label = m_message.GetExtent();
    if (textHeight > label.height) {
        // The panel grows upwards and its bottom edge stays put: a text 90 high in a label of 60
        // moves the top up by 30 and turns a height of 160 into 190.
        const std::int32_t growth = textHeight - label.height;
        const CQVGuiExtent& panel = GetExtent();
        SetExtent({panel.left, panel.top - growth, panel.width, panel.height + growth});
        m_message.SetExtent({label.left, label.top, label.width, textHeight});
    }
    const DialogScreen screen = DialogScreen::Of(m_director);
    if (CQVGuiDialogLetterbox* const bottom = Bar(1)) {
        const CQVGuiExtent cover{0, GetExtent().top, screen.width, screen.height - GetExtent().top};
        // A bar that has finished its slide no longer moves by itself, so it is set to the new
        // cover at once. One still sliding only gets a higher target, and only if the text needs
        // more room than the old target gives; the running slide then ends at the new top.
        if (bottom->IsDone()) {
            bottom->SetTarget(cover);
            bottom->SetExtent(cover);
        } else if (cover.top < bottom->GetTarget().top) {
            CQVGuiExtent target = bottom->GetTarget();
            target.top = cover.top;
            bottom->SetTarget(target);
        }
    }
    m_message.SetVisible(false);
    // With nothing to read, the thin lines go as well as the text. The return comes after the bar
    // is sized, so the bar still covers the panel.
    if (IsBlank(m_entryText)) {
        m_entryLabel.SetVisible(false);
        TakeOffScreen(m_linePanel);
        TakeOffScreen(m_entryPanel);
        return;
    }
    m_entryLabel.SetText(m_entryText);
    m_entryLabel.SetExtent({(screen.width - kEntryWidth) / 2, kEntryTop, kEntryWidth, kEntryHeight});
    m_entryLabel.SetVisible(true);
    m_entryPanel.AddControl(&m_entryLabel);
    if (m_director != nullptr) {
        for (CQVGuiPanel* const panel : {&m_linePanel, &m_entryPanel}) {
            if (m_director->HasPanel(panel) == 0)
                m_director->AddPanel(panel, 0, false);
        }
    }
}
