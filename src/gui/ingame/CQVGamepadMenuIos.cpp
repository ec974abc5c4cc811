/*
 * Runs a menu of rows from input events. HandleInputEvent changes SelectedRow and PartyIndex, and
 * Layout turns those two into highlights. Layout(true) has to come once before the menu is used,
 * since it adds the controls and their fixed fills; Open then resets the selection and fills in
 * what depends on the party. Open also notes in PausedBefore whether the game was already paused,
 * and leaving the menu goes by that flag to decide what happens to the pause.
 */
#include "gui/ingame/CQVGamepadMenuIos.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiHelpPanel.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr CQVGuiExtent kBackground{285, 85, 600, 597};
constexpr std::int32_t kRowX = 500;
constexpr std::int32_t kRowTop = 87;
constexpr std::int32_t kRowPitch = 98;
constexpr std::int32_t kRowWidth = 86;
constexpr std::int32_t kRowHeight = 98;
// The three frames stand in for the party row's button, which is never added to the panel. They
// take its slot: left edge 500, and top 185 = 87 + 98 x 1.
constexpr std::int32_t kFrameXs[] = {500, 601, 702};
constexpr std::int32_t kFrameY = 185;
constexpr std::int32_t kPortraitInsetX = 11;
constexpr std::int32_t kPortraitInsetY = 20;
constexpr std::int32_t kPortraitSize = 66;
// From a row at x 500 the caption runs from 243 to 493, ending 7 pixels short of the icon.
constexpr std::int32_t kCaptionOffsetX = -257;
constexpr std::int32_t kCaptionOffsetY = 13;
constexpr std::int32_t kCaptionWidth = 250;
constexpr std::int32_t kCaptionHeight = 40;
constexpr std::uint8_t kCaptionAlignment = 36;
constexpr const char* kCaptionFont = "dialogfont16x16";
constexpr Vector kCaptionColour{0.0f, 0.66f, 0.98f};
constexpr std::int32_t kPauseReason = 0;

// Each row's fills, normal then highlighted; the party row's are its
// frames'.
constexpr const char* kRowFills[CQVGuiMainInterface::CQVGamepadMenuIos::kRows][2] = {
    {"ios_gpad_map", "ios_gpad_map2"},   {"ios_gpad_gen", "ios_gpad_gen2"},   {"ios_gpad_solo", "ios_gpad_solo2"},
    {"ios_gpad_ste", "ios_gpad_ste2"},   {"ios_gpad_save", "ios_gpad_save2"}, {"ios_gpad_help", "ios_gpad_help2"}};
constexpr const char* kSoloOnFills[2] = {"ios_gpad_solox", "ios_gpad_solox2"};
constexpr const char* kStealthBarred = "ios_gpad_ste3";

void SetFills(CQVGuiButton& button, const CResName& normal, const CResName& highlight)
{
    button.GetBorder().GetStyle().SetFill(normal, false);
    button.GetHilightBorder().GetStyle().SetFill(highlight, false);
    button.GetBorder().GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
    button.GetHilightBorder().GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
}

void SetFills(CQVGuiButton& button, const char* normal, const char* highlight)
{
    SetFills(button, CResName(normal), CResName(highlight));
}

} // namespace

using GamepadMenu = CQVGuiMainInterface::CQVGamepadMenuIos;

// The selection lives in SelectedRow and is shown by Layout, so none of the buttons takes focus.
GamepadMenu::CQVGamepadMenuIos(CQVGuiDirector* director, CQVGuiMainInterface& hud)
    : CQVGuiPanel(director), m_hud(hud)
{
    m_background.SetFocusable(false);
    for (std::int32_t row = 0; row < kRows; ++row) {
        GetRowButton(row).SetFocusable(false);
        GetCaptionButton(row).SetFocusable(false);
    }
    for (std::int32_t index = 0; index < kPortraits; ++index) {
        GetPortrait(index).SetFocusable(false);
        GetFrame(index).SetFocusable(false);
    }
}

// Close and the help row may have removed the panel already, hence the check. The director must
// not keep a pointer to a destroyed panel.
GamepadMenu::~CQVGamepadMenuIos()
{
    if (m_director != nullptr && m_director->HasPanel(this) != 0)
        m_director->RemovePanel(this);
}

CExoText GamepadMenu::CaptionOf(const TextTable& table, std::int32_t row)
{
    const std::string line = GetTextTableLine(table, row, kRows);
    return CExoText(line.c_str(), static_cast<int>(line.size()));
}

CExoText GamepadMenu::GetCaption(std::int32_t row)
{
    static const TextTable table = LoadTextTable(kCaptionFile, true);
    return CaptionOf(table, row);
}

// Pass first as true only once, since each such call adds the controls again. Later calls work out
// the same positions and refresh the highlights, so a change to SelectedRow or PartyIndex shows
// only after Layout(false).
void GamepadMenu::Layout(bool first)
{
    if (first) {
        SetFills(m_background, "ios_gpad_bg", "ios_gpad_bg");
        AddControl(&m_background);
        for (std::int32_t row = 0; row < kRows; ++row) {
            if (row != kPartyRow)
                SetFills(GetRowButton(row), kRowFills[row][0], kRowFills[row][1]);
            IosLabel& label = m_captionLabels[static_cast<std::size_t>(row)];
            label.SetVisible(true);
            const CExoText caption = GetCaption(row);
            label.SetText(caption);
            // A caption made here has no drawn string until it is styled.
            CQVGuiTextInfo text;
            text.SetFontName(kCaptionFont);
            text.SetBaseColor(kCaptionColour);
            text.SetColor(kCaptionColour);
            text.SetAlignment(kCaptionAlignment);
            text.SetText(caption);
            GetCaptionButton(row).GetCaption().SetStyle(CQVGuiExtent{}, text, 1.0f);
            AddControl(&GetCaptionButton(row));
            AddControl(&label);
        }
        for (std::int32_t index = 0; index < kPortraits; ++index)
            SetFills(GetFrame(index), kRowFills[kPartyRow][0], kRowFills[kPartyRow][1]);
    }
    m_background.SetExtent(kBackground);
    for (std::int32_t row = 0; row < kRows; ++row) {
        CQVGuiButton& button = GetRowButton(row);
        const CQVGuiExtent rect{kRowX, kRowTop + kRowPitch * row, kRowWidth, kRowHeight};
        button.SetExtent(rect);
        button.SetHighlighted(row == SelectedRow);
        if (first && row != kPartyRow)
            AddControl(&button);
        // The party caption hangs from the first frame. With the present constants that is the
        // same point as the row's own rectangle, 500 and 185, but it would follow the frames if
        // they moved.
        const CQVGuiExtent anchor = row == kPartyRow ? CQVGuiExtent{kFrameXs[0], kFrameY, 0, 0} : rect;
        const CQVGuiExtent caption{anchor.left + kCaptionOffsetX, anchor.top + kCaptionOffsetY, kCaptionWidth,
                                   kCaptionHeight};
        GetCaptionButton(row).SetExtent(caption);
        IosLabel& label = m_captionLabels[static_cast<std::size_t>(row)];
        label.SetExtent(caption);
        // Hides the label on every pass, undoing the SetVisible(true) of the first one; the
        // caption button at the same place carries the same text.
        label.SetVisible(false);
    }
    for (std::int32_t index = 0; index < kPortraits; ++index) {
        CQVGuiButton& frame = GetFrame(index);
        const std::int32_t x = kFrameXs[index];
        frame.SetExtent({x, kFrameY, kRowWidth, kRowHeight});
        // A frame lights up only while the party row is selected, so PartyIndex can keep its value
        // unseen on the other rows.
        frame.SetHighlighted(SelectedRow == kPartyRow && PartyIndex == index);
        GetPortrait(index).SetExtent({x + kPortraitInsetX, kFrameY + kPortraitInsetY, kPortraitSize, kPortraitSize});
        if (first) {
            AddControl(&frame);
            AddControl(&GetPortrait(index));
            SendControlToBack(&frame);
        }
    }
    // Must follow the loop above, which sends the frames to the back: sent earlier, the background
    // would end up in front of them.
    if (first)
        SendControlToBack(&m_background);
}

void GamepadMenu::SetSoloFills(bool solo)
{
    const char* const* fills = solo ? kSoloOnFills : kRowFills[kSoloRow];
    SetFills(GetRowButton(kSoloRow), fills[0], fills[1]);
}

// StealthAllowed also steers MoveRow and the accept case, so picture and behaviour change
// together. Without a leader stealth counts as barred. The barred row has one picture for both
// states, so it shows no highlight if stealth becomes barred while the row is selected.
void GamepadMenu::RefreshStealthRow()
{
    const CQVCCreature* const leader = m_hud.GetPartyLeader();
    StealthAllowed = leader != nullptr && leader->CanUseStealthMode() ? 1 : 0;
    if (StealthAllowed != 0)
        SetFills(GetRowButton(kStealthRow), kRowFills[kStealthRow][0], kRowFills[kStealthRow][1]);
    else
        SetFills(GetRowButton(kStealthRow), kStealthBarred, kStealthBarred);
}

void GamepadMenu::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    RefreshStealthRow();
}

void GamepadMenu::Open()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // Read before the menu sets its own pause, which would otherwise be taken for the player's.
    PausedBefore = client != nullptr && client->IsGamePaused() ? 1 : 0;
    if (client != nullptr && PausedBefore == 0)
        client->SetGamePaused(1, kPauseReason, 0);
    SelectedRow = kMapRow;
    PartyIndex = 0;
    const CServerExoApp* const server = GetServerExoApp();
    SetSoloFills(server != nullptr && server->GetPartyState().GetSoloMode() != 0);
    RefreshStealthRow();
    LastPartyIndex = 0;
    for (std::int32_t index = 0; index < kPortraits; ++index) {
        CQVCCreature* const member =
            client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(index)) : nullptr;
        GetFrame(index).SetVisible(member != nullptr);
        GetPortrait(index).SetVisible(member != nullptr);
        if (member == nullptr)
            continue;
        // Ends as the highest occupied place, and MovePartyIndex stops there: members at 0 and 1
        // leave 1.
        LastPartyIndex = index;
        const CResName portrait = member->GetStats().GetPortraitResName(1);
        SetFills(GetPortrait(index), portrait, portrait);
    }
    Layout(false);
}

// Lifts the pause only if Open set it, so a pause the player made beforehand survives the menu.
void GamepadMenu::Close()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client != nullptr && PausedBefore == 0)
        client->SetGamePaused(0, kPauseReason, 0);
    if (m_director != nullptr)
        m_director->RemovePanel(this);
}

void GamepadMenu::MoveRow(std::int32_t direction)
{
    std::int32_t row = SelectedRow + direction;
    // Steps over a barred stealth row in the direction of travel: down from 2 gives 4, up from 4
    // gives 2.
    if (row == kStealthRow && StealthAllowed == 0)
        row += direction;
    // Wraps at both ends. Down from 5 gives 6, which becomes 0; up from 0 gives -1, whose
    // remainder is still -1, and adding 6 makes it 5.
    row = ((row % kRows) + kRows) % kRows;
    if (row == SelectedRow)
        return;
    SelectedRow = row;
    Layout(false);
}

void GamepadMenu::MovePartyIndex(std::int32_t direction)
{
    const std::int32_t index = PartyIndex + direction;
    // Returns before the lead is touched, so left at index 0 and right at the last member change
    // nothing. A party of one cannot move at all.
    if (index < 0 || index > LastPartyIndex)
        return;
    PartyIndex = index;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client != nullptr) {
        // Left hands the lead to place 2 of a party of three, else to
        // place 1; right to place 1.
        const std::int32_t member = direction < 0 && LastPartyIndex == 2 ? 2 : 1;
        client->GetCore()->ChangePartyLeader(member, 1);
    }
    // The new leader may differ in stealth, and the row has to be right before the next key is
    // handled.
    RefreshStealthRow();
    Layout(false);
}

void GamepadMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!pressed)
        return;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // Shared by the map row and kEvent42, which leads to the map whatever row is selected.
    const auto openMap = [this] {
        MapPageCountdown = kMapPageDelay;
        Close();
    };
    switch (event) {
    case GuiEvent::kAccept:
        // A break goes on to the Close below, while a return skips it. The map row has closed by
        // then, and the help row takes the panel down itself.
        switch (SelectedRow) {
        case kMapRow:
            openMap();
            return;
        case kSoloRow:
            if (client != nullptr)
                client->ToggleSoloMode();
            break;
        case kStealthRow:
            // Lifts the menu's pause ahead of Close, so that the stealth request is made without
            // it. Close then repeats the call.
            if (client != nullptr && PausedBefore == 0)
                client->SetGamePaused(0, kPauseReason, 0);
            if (StealthAllowed != 0) {
                if (CQVCCreature* const leader = m_hud.GetPartyLeader(); leader != nullptr && client != nullptr)
                    leader->RequestStealthToggle(*client);
            }
            break;
        case kQuickSaveRow:
            if (client != nullptr)
                client->GetCore()->QuickSave();
            break;
        case kHelpRow:
            // The help panel holds the pause from here and gives it back
            // as the player found it.
            m_hud.OpenHelp(0);
            // Close is not used here because it would lift the pause whenever PausedBefore is 0.
            HelpPausedBefore = PausedBefore;
            if (m_director != nullptr)
                m_director->RemovePanel(this);
            return;
        // The party row ends here: accept changes nothing in the party and just closes the menu.
        default:
            break;
        }
        Close();
        return;
    case GuiEvent::kCancel:
        Close();
        return;
    case GuiEvent::kEvent42:
        openMap();
        return;
    case GuiEvent::kLeft:
        if (SelectedRow == kPartyRow)
            MovePartyIndex(-1);
        return;
    case GuiEvent::kRight:
        if (SelectedRow == kPartyRow)
            MovePartyIndex(1);
        return;
    case GuiEvent::kUp:
        MoveRow(-1);
        return;
    case GuiEvent::kDown:
        MoveRow(1);
        return;
    default:
        return;
    }
}
