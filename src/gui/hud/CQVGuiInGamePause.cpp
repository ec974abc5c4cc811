/*
 * Builds a box of up to two text lines with one button laid over them. SetReason picks the text
 * from a table, stacks the lines by their measured heights and fits the panel and the button to
 * the result. OnActivate then positions the box, and SetReason leaves that position alone, so the
 * reason belongs before activation if the place is to suit the box's size. OnUnpause answers the
 * button and changes the pause through the client.
 */
#include "gui/hud/CQVGuiInGamePause.h"

#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DisplayMetrics.h"
#include "resources/CTlkTable.h"

namespace {

struct ReasonLine {
    std::int32_t reason;
    std::uint32_t stringRef;
    bool pressLine;
};

// Searched by the reason value and not by position, so the order of the rows is free; a reason not
// listed gets kPausedStrRef with the press line.
constexpr ReasonLine kReasonLines[] = {
    {1, 48212, false}, {2, 1508, true},  {3, 1508, true},  {4, 1508, true},  {5, 42432, true},  {6, 1508, true},
    {7, 42482, true},  {8, 42481, true}, {9, 42397, true}, {10, 48423, true}, {11, 49118, false},
};

bool IsPhone()
{
    int width = 0;
    int height = 0;
    return Zel::GetGameScreenSize(&width, &height) == 1;
}

} // namespace

CQVGuiInGamePause::CQVGuiInGamePause(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_reason, CExoText("LBL_PAUSEREASON"), false);
    BindControl(&m_press, CExoText("LBL_PRESS"), false);
    BindControl(&m_unpause, CExoText("BTN_UNPAUSE"), false);
    AddFlags(CQVGuiPanelFlags::kPositioned);
    ReleaseLayout();
    AddControl(&m_reason);
    AddControl(&m_press);
    AddControl(&m_unpause);
    // The press line may name a key or a button by its token.
    CExoText press = m_press.GetText().GetStyle().GetText();
    if (CTlkTable* const table = GetTlkTable())
        table->ExpandTokens(press);
    m_press.GetText().GetStyle().SetText(press);
    m_reason.GetText().GetStyle().SetPulsing(true);
    m_press.GetText().GetStyle().SetPulsing(true);
    m_unpause.SetFocusable(false);
    m_unpause.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGamePause::OnUnpause);
}

CQVGuiInGamePause::~CQVGuiInGamePause() = default;

std::uint32_t CQVGuiInGamePause::ReasonStrRef(std::int32_t reason)
{
    for (const ReasonLine& line : kReasonLines) {
        if (line.reason == reason)
            return line.stringRef;
    }
    return kPausedStrRef;
}

bool CQVGuiInGamePause::ShowsPressLine(std::int32_t reason)
{
    for (const ReasonLine& line : kReasonLines) {
        if (line.reason == reason)
            return line.pressLine;
    }
    return true;
}

void CQVGuiInGamePause::SetReason(std::int32_t reason)
{
    const std::int32_t padding = IsPhone() ? kPhoneLinePadding : 0;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const std::uint32_t stringRef = ReasonStrRef(reason);
    // The client's lookup comes first, then the director's, and with neither the line is empty.
    // The text must be set before the heights below are measured.
    m_reason.GetText().GetStyle().SetText(client != nullptr ? client->GetTlkString(stringRef)
                                                            : m_director != nullptr
                                                                  ? m_director->GetTalkTableText(stringRef)
                                                                  : CExoText());
    const CQVGuiExtent reasonBox = m_reason.GetExtent();
    m_reason.SetExtent({reasonBox.left, reasonBox.top, reasonBox.width, m_reason.GetText().GetHeight() + padding});
    const CQVGuiExtent& placed = m_reason.GetExtent();
    // Running lower edge of the lines shown. With a top of 10, text heights of 20 and no padding
    // it is 30; the press line starts at 32 and moves it to 52, and the panel becomes 57 high, or
    // 35 without that line.
    std::int32_t bottom = placed.top + placed.height;
    const bool press = ShowsPressLine(reason);
    m_press.SetVisible(press);
    if (press) {
        const CQVGuiExtent& pressBox = m_press.GetExtent();
        m_press.SetExtent({pressBox.left, bottom + kLineGap, pressBox.width, m_press.GetText().GetHeight() + padding});
        bottom = m_press.GetExtent().top + m_press.GetExtent().height;
    }
    const CQVGuiExtent panel = GetExtent();
    // The panel's height is set before the button's, which is read back from it.
    SetExtent({panel.left, panel.top, panel.width, bottom + kBottomMargin});
    // A tap anywhere on the box lifts the pause.
    m_unpause.SetExtent({placed.left, placed.top, placed.width, GetExtent().height});
}

void CQVGuiInGamePause::OnActivate()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    // Over a mini-game the box is centred; otherwise the in-game director is given its present
    // position and size to place it. With no client it stays where it is.
    if (module != nullptr && module->GetMiniGame() != nullptr) {
        CenterOnScreen();
    } else if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr) {
        CQVGuiExtent extent = GetExtent();
        inGame->PlacePausePanel(extent.left, extent.top, extent.width, extent.height);
        SetExtent(extent);
    }
    CQVGuiPanel::OnActivate();
}

void CQVGuiInGamePause::OnUnpause(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    client->SetGamePaused(client->IsGamePaused() ? 0 : 1, kUnpauseReason, 0);
    // The player pause is held apart from the game pause and needs its own call to clear.
    if (client->IsPlayerPaused())
        client->SetPlayerPaused(0, 0);
}
