/*
 * Turns the news gathered in m_record into rows, sounds and notices, along one of two paths. When
 * the panel comes up, OnActivate stacks the rows that have news, sizes the panel around them and
 * raises their notices; when it stays hidden, RaiseHudNotices does the sounds and notices alone.
 * IsRowShown and HasRowNotice decide per row what the record calls for, and both paths end by
 * clearing the record, so anything that depends on it has to be read before that. Closing the
 * panel undoes what came with showing it: the pointer goes back and the game resumes if it was
 * running before.
 */
#include "gui/ingame/CQVGuiStatusSummary.h"

#include <string>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/CursorPreference.h"
#include "resources/CTlkTable.h"

namespace {

constexpr const char* kLayoutName = "statussummary";
// The labels of each row: caption, then description.
constexpr const char* kRowTags[CQVGuiStatusSummary::kRows][2] = {
    {"LBL_JOURNAL", "LBL_JOURNAL_DESC"},   {"LBL_CREDITS", "LBL_CREDITS_DESC"},
    {"LBL_XP", "LBL_XP_DESC"},             {"LBL_STEALTH", "LBL_STEALTH_DESC"},
    {"LBL_EVILSIDE", "LBL_EVILSIDE_DESC"}, {"LBL_GOODSIDE", "LBL_GOODSIDE_DESC"},
    {"LBL_NETSHIFT", "LBL_NETSHIFT_DESC"}, {"LBL_RECEIVED", "LBL_RECEIVED_DESC"},
    {"LBL_LOST", "LBL_LOST_DESC"},
};
// The sounds the record asks for, by flag.
constexpr std::pair<std::uint16_t, std::int32_t> kRecordSounds[] = {
    {CQVStatusSummary::kLevelUpSound, 12},
    {CQVStatusSummary::kNewQuestSound, 13},
    {CQVStatusSummary::kCompleteSound, 14},
};
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kFirstRowTop = 10;
constexpr std::int32_t kRightMargin = 10;
constexpr std::int32_t kBottomMargin = 55;
constexpr std::int32_t kButtonRise = 7;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

CQVGuiStatusSummary::CQVGuiStatusSummary(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    // Noted before ReleaseLayout, and used at the end to decide whether the panel may come up.
    const bool layoutRead = GetLayout() != nullptr;
    for (std::int32_t row = 0; row < kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        BindControl(&m_captions[index], kRowTags[index][0], true);
        BindControl(&m_descriptions[index], kRowTags[index][1], true);
        // The layout's own extents are kept because OnActivate overwrites those of the labels;
        // each activation starts again from these copies.
        m_captionExtents[index] = m_captions[index].GetExtent();
        m_descriptionExtents[index] = m_descriptions[index].GetExtent();
    }
    BindControl(&m_ok, "BTN_OK", true);
    m_okExtent = m_ok.GetExtent();
    ReleaseLayout();
    m_ok.SetFocusable(false);
    m_ok.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlAccept);
    m_record = CQVStatusSummary{};
    // The extent the panel computes is in screen pixels; a panel without its
    // layout stays unpositioned, which keeps it down (CanShow).
    if (layoutRead)
        AddFlags(CQVGuiPanelFlags::kPositioned);
    else
        ClearFlags(CQVGuiPanelFlags::kPositioned);
}

CQVGuiStatusSummary::~CQVGuiStatusSummary() = default;

bool CQVGuiStatusSummary::IsRowShown(std::int32_t row) const
{
    const std::uint16_t flags = m_record.flags;
    switch (row) {
    case kJournalRow:
        return (flags & CQVStatusSummary::kJournal) != 0;
    case kCreditsRow:
        // Gains and losses can cancel out, so a sum of zero still gets its row when kCreditsNet is
        // set.
        return m_record.credits != 0 || (flags & CQVStatusSummary::kCreditsNet) != 0;
    case kExperienceRow:
        return m_record.experience != 0;
    case kStealthRow:
        return m_record.stealthExperience != 0;
    case kDarkRow:
        return m_record.darkShift != 0;
    case kLightRow:
        return m_record.lightShift != 0;
    case kNetShiftRow:
        // A net shift needs movement both ways and a winner: light 5 and dark 3 show the row,
        // while 5 and 5 or 5 and 0 do not.
        return m_record.lightShift != 0 && m_record.darkShift != 0 && m_record.lightShift != m_record.darkShift;
    case kReceivedRow:
        return (flags & CQVStatusSummary::kItemReceived) != 0;
    case kLostRow:
        return (flags & CQVStatusSummary::kItemLost) != 0;
    default:
        return false;
    }
}

// Stricter than IsRowShown for some rows. With light 5 and dark 3 both alignment rows are shown,
// but only the light one raises a notice; with equal shifts neither does. The net row never raises
// one, and credits that cancel out to zero raise none either.
bool CQVGuiStatusSummary::HasRowNotice(std::int32_t row) const
{
    switch (row) {
    case kCreditsRow:
        return m_record.credits != 0;
    case kDarkRow:
        return m_record.darkShift > m_record.lightShift;
    case kLightRow:
        return m_record.lightShift > m_record.darkShift;
    case kNetShiftRow:
        return false;
    default:
        return IsRowShown(row);
    }
}

bool CQVGuiStatusSummary::ComputeDescription(std::int32_t row, CExoText& text) const
{
    CClientExoApp* const client = ClientOf(*this);
    CTlkTable* const talk = GetTlkTable();
    // The number goes into custom token 0 before the string is fetched, so the token already holds
    // this row's value at that point. A missing client gives an empty text.
    const auto withNumber = [&](std::int64_t number, std::uint32_t stringRef) {
        if (talk != nullptr)
            talk->StoreCustomToken(0, CExoText(std::to_string(number).c_str()));
        return client != nullptr ? client->GetTlkString(stringRef) : CExoText();
    };
    switch (row) {
    case kCreditsRow: {
        // The sign picks the string and the number is given without it: -250 becomes 250 with the
        // lost text. In 64 bits, negating the lowest 32-bit value cannot overflow.
        const std::int64_t credits = m_record.credits;
        text = credits < 0 ? withNumber(-credits, kCreditsLostStrRef) : withNumber(credits, kCreditsGainedStrRef);
        if ((m_record.flags & CQVStatusSummary::kCreditsNet) != 0 && client != nullptr)
            text = client->GetTlkString(kCreditsMixedStrRef) + text;
        return true;
    }
    case kExperienceRow:
        text = withNumber(m_record.experience, kExperienceStrRef);
        return true;
    case kStealthRow:
        text = withNumber(m_record.stealthExperience, kStealthStrRef);
        return true;
    case kNetShiftRow:
        // Equal shifts would fall to the dark text here, but IsRowShown hides the row in that case
        // and OnActivate then does not ask for it.
        text = client != nullptr
                   ? client->GetTlkString(m_record.lightShift > m_record.darkShift ? kNetLightStrRef : kNetDarkStrRef)
                   : CExoText();
        return true;
    default:
        return false;
    }
}

void CQVGuiStatusSummary::RaiseHudNotice(std::int32_t row)
{
    CClientExoApp* const client = ClientOf(*this);
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->RaiseHudNotice(row);
}

void CQVGuiStatusSummary::PlayRecordSounds()
{
    CQVGuiDirector* const director = GetDirector();
    if (director == nullptr)
        return;
    // The flags are independent, so a record with two of them set plays two sounds.
    for (const auto& [flag, sound] : kRecordSounds) {
        if ((m_record.flags & flag) != 0)
            director->PlayGuiSound(sound);
    }
}

void CQVGuiStatusSummary::ClearRecord()
{
    // The suppress count outlives the news: it is carried over the reset.
    const std::int32_t suppressed = m_record.suppressed;
    m_record = CQVStatusSummary{};
    m_record.suppressed = suppressed;
}

void CQVGuiStatusSummary::RaiseHudNotices()
{
    PlayRecordSounds();
    for (std::int32_t row = 0; row < kRows; ++row) {
        if (HasRowNotice(row))
            RaiseHudNotice(row);
    }
    // Last, because the sounds and the notices above are both read from the record.
    ClearRecord();
}

// Lays the panel out afresh from the record. Hidden rows take no space, so the rows below them
// move up. With three rows shown the tops are 10, 57 and 104, and top ends at 151, which gives a
// panel 206 high with the OK button at 144.
void CQVGuiStatusSummary::OnActivate()
{
    PlayRecordSounds();
    std::int32_t top = kFirstRowTop;
    // Shared by the rows and never reduced: once one description has widened it, later rows start
    // from that width, and the panel is sized by the final value.
    std::int32_t width = kDescriptionWidth;
    for (std::int32_t row = 0; row < kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        CQVGuiLabel& caption = m_captions[index];
        CQVGuiLabel& description = m_descriptions[index];
        const bool shown = IsRowShown(row);
        caption.SetVisible(shown);
        description.SetVisible(shown);
        if (!shown)
            continue;
        CExoText text;
        // Rows without a computed text keep the one from the layout.
        if (ComputeDescription(row, text)) {
            description.GetText().GetStyle().SetText(text);
            description.GetText().GetStyle().RefreshFont();
        }
        CQVGuiExtent captionExtent = m_captionExtents[index];
        captionExtent.top = top;
        caption.SetExtent(captionExtent);
        CQVGuiExtent descriptionExtent = m_descriptionExtents[index];
        descriptionExtent.top = top - 1;
        descriptionExtent.width = width;
        description.SetExtent(descriptionExtent);
        if (!description.GetText().GetStyle().GetText().IsEmpty()) {
            // The test stands before the step, so the last widening goes from 430 to 450. A text
            // still over two lines at that width is left as it is.
            while (width < kWidestBelow &&
                   description.GetText().GetHeight() > 2 * description.GetText().GetLineHeight()) {
                width += kWidthStep;
                descriptionExtent.width = width;
                description.SetExtent(descriptionExtent);
            }
        }
        if (HasRowNotice(row))
            RaiseHudNotice(row);
        top += kRowStep;
    }
    CQVGuiDirector* const director = GetDirector();
    // The journal row's left edge stands for the whole description column, even when that row is
    // hidden. With a left of 60 and a width of 150 the panel is 220 wide.
    const std::int32_t panelWidth = width + m_descriptionExtents[kJournalRow].left + kRightMargin;
    const std::int32_t panelHeight = top + kBottomMargin;
    // Without a director the panel's own size stands in for the screen, which puts it at 0, 0.
    const std::int32_t screenWidth = director != nullptr ? director->GetScreenWidth() : panelWidth;
    const std::int32_t screenHeight = director != nullptr ? director->GetScreenHeight() : panelHeight;
    SetExtent(CQVGuiExtent{(screenWidth - panelWidth) / 2, (screenHeight - panelHeight) / 2, panelWidth, panelHeight});
    CQVGuiExtent ok = m_okExtent;
    ok.top = top - kButtonRise;
    ok.left = (panelWidth - ok.width) / 2;
    m_ok.SetExtent(ok);
    // Read now because ClearRecord wipes the flag, while the tutorial has to wait until the panel
    // is active.
    const bool journalShown = IsRowShown(kJournalRow);
    ClearRecord();
    CQVGuiPanel::OnActivate();
    if (journalShown) {
        if (CClientExoApp* const client = ClientOf(*this))
            client->ShowTutorialPopup(kJournalTutorial);
    }
    // Set only when a position was really saved, so that OnDeactivate does not restore one that
    // this activation never stored.
    m_pointerSaved = false;
    if (!DontMoveCursor && director != nullptr) {
        director->SavePointerPosition();
        m_pointerSaved = true;
        // Taken after SetExtent, so the button's offset is added to the panel's new place.
        const CQVGuiExtent panel = GetScreenRect();
        director->WarpPointer(panel.left + ok.left + ok.width / 2, panel.top + ok.top + ok.height / 2);
    }
}

void CQVGuiStatusSummary::OnDeactivate()
{
    if (m_pointerSaved && GetDirector() != nullptr)
        GetDirector()->RestorePointerPosition();
    m_pointerSaved = false;
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiStatusSummary::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kAccept || event == GuiEvent::kCancel || event == kEventSecondAccept ||
                    event == kEventClose)) {
        RemoveLater();
        CClientExoApp* const client = ClientOf(*this);
        if (client != nullptr)
            client->SetInputMode(0, 1);
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kSoundAccept);
        // A game that was already paused when the panel came up stays paused after it closes.
        if (client != nullptr && !m_wasPaused)
            client->SetGamePaused(0, CQVGuiInGameDirector::kStatusSummaryPauseReason, 0);
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
