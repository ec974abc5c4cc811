/*
 * Shows a spoken line over the top letterbox bar and a list of replies below it. The constructor
 * sizes the panel before it places the empty list, since the list is centred from the panel's
 * width. SetTouchReplies fills the list, the list records a tapped row, and Update collects that
 * row, empties the list and passes the row to the cinematic panel. ShowEntry waits until the bar
 * has arrived, measures the text with a hidden label and sizes the panel and the bar from the same
 * height.
 */
#include "gui/hud/CQVGuiDialogTop.h"

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "client/CClientExoApp.h"

namespace {

const Vector kNoFill{-1.0f, -1.0f, -1.0f};
// Centred both ways.
constexpr std::uint8_t kMeasureAlignment = 0x22;
constexpr std::int32_t kBelowBar = 5;
constexpr std::int32_t kEntryTop = 80;
constexpr std::int32_t kPhoneListTop = 150;
constexpr std::int32_t kPhoneListHeight = 478;
constexpr std::int32_t kListTop = 450;
constexpr std::int32_t kListHeight = 300;

// Null when the director, the client, the in-game director or the bar itself is missing, so a
// caller has one pointer to check.
CQVGuiDialogLetterbox* TopBar(const CQVGuiDirector* director)
{
    const CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr ? inGame->GetLetterbox(0) : nullptr;
}

} // namespace

CQVGuiDialogTop::CQVGuiDialogTop(CQVGuiDirector* director, const CResName& font, const Vector& colour,
                                 CQVGuiDialogCinematic* cinematic)
    : CQVGuiPanel(director), m_cinematic(cinematic)
{
    const DialogScreen screen = DialogScreen::Of(director);
    SetExtent({screen.marginX, screen.marginY, screen.width - 2 * screen.marginX, StandardHeight()});
    const CQVGuiBorderInfo plain(CResName(), CResName(), CResName(), 0, 0, Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
    const std::string fontName = font.GetText().GetChars();
    m_measure.SetStyle({0, 0, GetExtent().width, 0},
                       CQVGuiTextInfo(CExoText(), fontName.c_str(), colour, kMeasureAlignment, 1.0f), plain, 1.0f);
    m_measure.SetVisible(false);
    AddControl(&m_measure);
    SetColour(kNoFill);
    SetTouchReplies(0, nullptr);
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

std::int32_t CQVGuiDialogTop::StandardHeight() const
{
    const DialogScreen screen = DialogScreen::Of(m_director);
    // The panel starts marginY down, so this height puts its lower edge 5 above barHeight: a bar
    // of 100 with a margin of 10 gives 85, and 10 + 85 = 95.
    return screen.barHeight - screen.marginY - kBelowBar;
}

void CQVGuiDialogTop::Draw(float timeStep)
{
    const CQVGuiExtent& extent = GetExtent();
    CQVGuiPanel::SetExtent({extent.left, extent.top, extent.width, kDrawHeight});
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiDialogTop::Update(float timeStep)
{
    (void)timeStep;
    const std::int32_t row = m_touchList.TakeChosenReply();
    if (row < 0)
        return;
    // The list is emptied before the row is handed on, so replies that SelectReply may set are not
    // wiped out afterwards.
    SetTouchReplies(0, nullptr);
    if (m_cinematic != nullptr)
        m_cinematic->SelectReply(row);
}

void CQVGuiDialogTop::HandleInputEvent(std::int32_t event, bool pressed)
{
    m_touchList.HandleInputEvent(event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiDialogTop::ShowEntry(const CExoText& text)
{
    CQVGuiDialogLetterbox* const bar = TopBar(m_director);
    if (bar == nullptr || !bar->IsDone())
        return;
    const DialogScreen screen = DialogScreen::Of(m_director);
    m_measure.GetText().GetStyle().SetText(text);
    const std::int32_t textHeight = m_measure.GetText().GetHeight();
    const std::int32_t height = GetExtent().height < textHeight ? textHeight : StandardHeight();
    const CQVGuiExtent& extent = GetExtent();
    SetExtent({extent.left, extent.top, extent.width, height});
    const CQVGuiExtent& measure = m_measure.GetExtent();
    m_measure.SetExtent({measure.left, measure.top, measure.width, height});
    // The bar starts at the screen's top edge and the panel marginY below it, so the margin is
    // added: a height of 100 and a margin of 10 give a bar of 110.
    const CQVGuiExtent barExtent{0, 0, screen.width, height + screen.marginY};
    bar->SetTarget(barExtent);
    bar->SetExtent(barExtent);
    m_measure.SetVisible(false);
    if (text.IsEmpty()) {
        m_entryLabel.SetVisible(false);
        return;
    }
    m_entryLabel.SetText(text);
    m_entryLabel.SetExtent({(GetExtent().width - CQVGuiDialogCinematic::kEntryWidth) / 2, kEntryTop,
                            CQVGuiDialogCinematic::kEntryWidth, CQVGuiDialogCinematic::kEntryHeight});
    m_entryLabel.SetVisible(true);
    AddControl(&m_entryLabel);
}

void CQVGuiDialogTop::SetTouchReplies(std::int32_t count, const CExoText* texts)
{
    CExoArray<CExoText> rows;
    // A null array gives an empty list whatever the count, which is how the constructor and Update
    // clear it.
    for (std::int32_t row = 0; texts != nullptr && row < count; ++row)
        rows.Add(texts[row]);
    m_touchList.SetReplies(rows);
    const DialogScreen screen = DialogScreen::Of(m_director);
    const std::int32_t left = (GetExtent().width - kListWidth) / 2;
    // A phone gets a taller list that starts higher up, and keeps the images the list loaded when
    // it was made.
    if (screen.phone) {
        m_touchList.SetExtent({left, kPhoneListTop, kListWidth, kPhoneListHeight});
    } else {
        m_touchList.SetExtent({left, kListTop, kListWidth, kListHeight});
        m_touchList.SetImages("ipho_respbgipad", "ipho_scrollbar", "ipho_resup", "ipho_resdown");
    }
    AddControl(&m_touchList);
}
