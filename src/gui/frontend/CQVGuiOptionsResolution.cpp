/*
 * Lists the Windows display modes that pass the filter and switches to the one chosen. BuildList
 * enumerates the modes and stores each one's Windows index in its list entry; Apply reads that
 * index back, looks the mode up again and hands it to the client. The refresh rate travels through
 * the shared entry state, which Apply sets before the switch and SaveDisplayKeys reads after it.
 * Apply ends by closing the panel, and the removal flags then stop a second run.
 */
#include "gui/frontend/CQVGuiOptionsResolution.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/OptionPanel.h"
#include "platform/EntryState.h"
#include "platform/win32/DisplaySettings.h"

namespace {

constexpr const char* kLayoutName = "optresolution";
constexpr const char* kGraphicsSection = "Graphics Options";
constexpr std::int32_t kAcceptSound = 0;
// SetDisplayMode's type: keep the renderer's present window mode.
constexpr std::int32_t kPresentWindowMode = 0;

CExoText IntText(std::int32_t value)
{
    CExoText text;
    text.Format("%d", value);
    return text;
}

// Returns false for an index past the last mode, which is what ends the loop in BuildList.
// Negative indices are refused because, cast to DWORD, -1 and -2 are the Windows codes for the
// current and the registry settings instead of list positions.
bool ReadMode(std::int64_t index, DEVMODEA& mode)
{
    mode = DEVMODEA{};
    // EnumDisplaySettings requires dmSize to be set before the call.
    mode.dmSize = sizeof(DEVMODEA);
    return index >= 0 && index <= 0x7FFFFFFF && EnumDisplaySettingsA(nullptr, static_cast<DWORD>(index), &mode);
}

} // namespace

CQVGuiOptionsResolution::CQVGuiOptionsResolution(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // 1.-2.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, CExoText("LBL_RESOLUTION"), true);
    BindControl(&m_list, CExoText("LB_RESOLUTIONS"), true);
    BindControl(&m_okButton, CExoText("BTN_OK"), true);
    BindControl(&m_cancelButton, CExoText("BTN_CANCEL"), true);
    ReleaseLayout();
    // OK shares its handler with the list entries, so both paths apply whatever entry is selected.
    m_okButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsResolution::Apply);
    m_okButton.SetFocusable(false);
    OptionPanel::BindBack(*this, m_cancelButton);
    // 3. A tap on the selected entry only selects it.
    m_list.SetListFlag(CQVGuiListBox::kSelectOnly, true);
    SetFocusedControl(&m_list, false);
    // 4.-5.
    BuildList();
}

CQVGuiOptionsResolution::~CQVGuiOptionsResolution() = default;

// Null without a director; callers have to check the result.
CClientExoApp* CQVGuiOptionsResolution::GetClient() const
{
    return m_director != nullptr ? m_director->GetClient() : nullptr;
}

bool CQVGuiOptionsResolution::DescribeMode(std::int32_t width, std::int32_t height, std::int32_t depth,
                                           std::int32_t rate, bool highRatesAllowed, CExoText& caption)
{
    // The caption is left untouched when a mode is refused, so callers may use it only after true.
    if (depth != kColourDepth || !CClientAppCore::IsStandardResolution(width, height))
        return false;
    // Tested before the minimum, or modes with rate 0 or 1 would be refused as too slow. They get
    // a caption with the size alone.
    if (rate <= kNoRate) {
        caption.Format("%d x %d", width, height);
        return true;
    }
    // 59 is refused, 60 and 85 pass, and 120 passes only with high rates allowed.
    if (rate < kMinimumRate || (!highRatesAllowed && rate > kMaximumNormalRate))
        return false;
    caption.Format("%d x %d @ %d Hz", width, height, rate);
    return true;
}

void CQVGuiOptionsResolution::BuildList()
{
    CQVGuiControl* const prototypeControl = m_list.GetPrototype();
    const CQVGuiButton* const prototype = prototypeControl != nullptr ? prototypeControl->AsButton() : nullptr;
    // New entries copy the style of the list's prototype button; without one the list stays empty.
    if (prototype == nullptr)
        return;
    CClientExoApp* const client = GetClient();
    const CClientAppCore* const core = client != nullptr ? client->GetCore() : nullptr;
    // Without a client core, high rates are left out and no entry is preselected.
    const bool highRatesAllowed = core != nullptr && core->highRefreshAllowed != 0;
    // The mode in use: its size, and the rate the entry keeps.
    DEVMODEA current{};
    const bool haveCurrent = core != nullptr && ReadMode(core->displayMode, current);
    const std::int32_t currentRate = Zel::GetEntryState().refreshRate;

    std::vector<CQVGuiControl*> entries;
    entries.reserve(16);
    CQVGuiControl* selected = nullptr;
    DEVMODEA mode{};
    // Refused modes are skipped and do not end the loop; only a failed read does.
    for (std::int64_t index = 0; ReadMode(index, mode); ++index) {
        const auto width = static_cast<std::int32_t>(mode.dmPelsWidth);
        const auto height = static_cast<std::int32_t>(mode.dmPelsHeight);
        const auto rate = static_cast<std::int32_t>(mode.dmDisplayFrequency);
        CExoText caption;
        if (!DescribeMode(width, height, static_cast<std::int32_t>(mode.dmBitsPerPel), rate, highRatesAllowed,
                          caption))
            continue;
        auto* const entry = new CQVGuiButton();
        entry->CopyStyleFrom(prototype->GetExtent(), *prototype);
        entry->GetCaption().GetStyle().SetText(caption);
        // Keeps the Windows index, not the row. If modes 0 and 1 are refused, the first row holds
        // 2, and Apply needs that 2 to find the mode.
        entry->SetUserValue(index);
        entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsResolution::Apply);
        entries.push_back(entry);
        // The size must match, and the rate too unless the mode reports none. With several matches
        // the last one is selected.
        if (haveCurrent && width == static_cast<std::int32_t>(current.dmPelsWidth) &&
            height == static_cast<std::int32_t>(current.dmPelsHeight) && (rate <= kNoRate || rate == currentRate))
            selected = entry;
    }
    m_list.SetItems(entries, true, false, false);
    if (selected != nullptr)
        m_list.SelectItem(selected, false);
}

void CQVGuiOptionsResolution::Apply(CQVGuiControl* control)
{
    // A null control comes from the accept key and passes; a control has to have its last-pressed
    // flag set.
    if (control != nullptr && !control->GetLastPressed())
        return;
    // A key's accept reaches the panel and, through the list, the entry.
    if ((GetFlags() & CQVGuiPanelFlags::kRemovalBits) != 0)
        return;
    const CQVGuiControl* const entry = m_list.GetSelectedItem();
    if (entry == nullptr)
        return;
    // 1.-2. The mode's rate becomes the current one, then the display
    // switches; only a switch is kept in the settings file.
    DEVMODEA mode{};
    // Reads the mode again from its index, since the entry holds no size or rate. If the read
    // fails, the panel closes without a switch.
    if (ReadMode(entry->GetUserValue(), mode)) {
        // Set before the switch because SaveDisplayKeys takes the rate from this state, not from a
        // parameter.
        Zel::GetEntryState().refreshRate = static_cast<std::int32_t>(mode.dmDisplayFrequency);
        CClientExoApp* const client = GetClient();
        if (client != nullptr && client->SetDisplayMode(static_cast<std::int32_t>(entry->GetUserValue()),
                                                        kPresentWindowMode) != 0)
            SaveDisplayKeys(static_cast<std::int32_t>(mode.dmPelsWidth), static_cast<std::int32_t>(mode.dmPelsHeight));
    }
    // 3. The panel goes either way; the tooltip is made for the new size.
    OptionPanel::Close(*this);
    if (m_director != nullptr)
        m_director->RecreateTooltipPanel();
}

bool CQVGuiOptionsResolution::SaveDisplayKeys(std::int32_t width, std::int32_t height) const
{
    // The mode's own size: the start-up finds the mode again by it (the
    // game lays itself out at its own size, 768 high).
    const Zel::EntryState& entry = Zel::GetEntryState();
    // Size comes from the parameters, rate and stretching from the entry state. All four keys go
    // into one WriteEntries call with one result.
    const CExoText section(kGraphicsSection);
    const std::vector<CExoSettingsEntry> keys = {
        {section, CExoText("Width"), IntText(width)},
        {section, CExoText("Height"), IntText(height)},
        {section, CExoText("RefreshRate"), IntText(entry.refreshRate)},
        {section, CExoText("Stretched"), IntText(entry.stretched)},
    };
    CExoSettingsFile settings;
    if (settings.WriteEntries(CExoText(kSettingsFileName), keys))
        return true;
    ReportExoWarning(__LINE__, __FILE_NAME__, "The display mode is in use but could not be kept in the settings file");
    return false;
}

void CQVGuiOptionsResolution::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Releases skip this block and go only to the base class.
    if (pressed) {
        if (event == GuiEvent::kAccept) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kAcceptSound);
            // Closes the panel when an entry is selected. The base class then still gets the same
            // accept, and the removal check in Apply keeps it from being applied twice.
            Apply(nullptr);
        } else if (OptionPanel::IsCloseEvent(event) && (GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0) {
            OptionPanel::Close(*this);
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
