/*
 * Carries one row of the key table from listing to storing. CreateForRow decides whether the row
 * gets an entry, LoadRow fills in its texts, class bits and key, and AssignKey, ResetToDefault and
 * Unbind set a pending key in m_newKey, with m_changed telling whether it counts. The live event
 * stays untouched until ApplyAndStore. Capture and conflicts are the panel's business: accepting
 * an entry starts a capture there, highlighting one ends it.
 */
#include "gui/frontend/CQVGuiKeyMapButton.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiInGameOptKeyMappings.h"
#include "resources/C2DA.h"

namespace {

constexpr std::int32_t kUnlistedAction = 208;
constexpr std::int32_t kFixedDefaultAction = 219;
constexpr std::int32_t kFixedDefaultKey = 26;
constexpr const char* kDefaultColumn = "Language0";
constexpr const char* kKeymappingSection = "Keymapping";

// The input-class columns, bit 0 first.
constexpr const char* kClassColumns[] = {"ICPC", "ICMiniGame", "ICPCGUI", "ICDialog", "ICFreeLook", "ICMovie"};

void SetNormalBorderColour(CQVGuiButton& button, const Vector& colour)
{
    button.GetBorder().GetStyle().SetColour(colour);
}

void SetBorderPulsing(CQVGuiButton& button, bool pulsing)
{
    button.GetBorder().GetStyle().SetPulsing(pulsing, pulsing, pulsing);
}

} // namespace

CQVGuiKeyMapButton::CQVGuiKeyMapButton(CQVGuiInGameOptKeyMappings& panel, std::int32_t action, std::int32_t rowKind)
    : m_panel(&panel), m_action(action), m_rowKind(rowKind)
{
    SetOwner(&panel);
    m_keyPart.SetOwner(&panel);
    // The child is a member, and CreateForRow binds handlers to the entry's address, so an entry
    // must stay where it was built; that is why it is handed out by pointer.
    AddChild(&m_keyPart);
}

CQVGuiKeyMapButton::~CQVGuiKeyMapButton() = default;

// The label finds the table row and also names the stored setting, so a new format would lose the
// keys already saved. Action 12 gives "Action12", "Action12A" for kRowA and "Action12B" for any
// other kind.
CExoText CQVGuiKeyMapButton::GetRowLabel(std::int32_t action, std::int32_t rowKind)
{
    CExoText label;
    if (rowKind == kSingleRow)
        label.Format("Action%d", static_cast<int>(action));
    else
        label.Format("%s%d%s", "Action", static_cast<int>(action), rowKind == kRowA ? "A" : "B");
    return label;
}

std::unique_ptr<CQVGuiKeyMapButton> CQVGuiKeyMapButton::CreateForRow(CQVGuiInGameOptKeyMappings& panel,
                                                                     std::int32_t action, std::int32_t rowKind)
{
    std::unique_ptr<CQVGuiKeyMapButton> entry(new CQVGuiKeyMapButton(panel, action, rowKind));
    const CQVGuiControl* const prototypeControl = panel.GetEventList().GetPrototype();
    CQVGuiControl* const prototypeItem = const_cast<CQVGuiControl*>(prototypeControl);
    const CQVGuiButton* const prototype = prototypeItem != nullptr ? prototypeItem->AsButton() : nullptr;
    if (prototype != nullptr) {
        entry->CopyStyleFrom(prototype->GetExtent(), *prototype);
        entry->m_keyPart.CopyStyleFrom(prototype->GetExtent(), *prototype);
    }

    const std::int32_t remappable = entry->RowInt("ReMappable");
    const std::int32_t forceDisplay = entry->RowInt("ForceDisplay");
    // A key pair is enabled or not by its A row.
    const std::int32_t disabled = RowInt(GetRowLabel(action, rowKind == kSingleRow ? kSingleRow : kRowA), "Disabled");
    // Disabled wins over ForceDisplay, and only the value 1 disables. Returning null destroys the
    // entry built above.
    if ((remappable == 0 && forceDisplay == 0) || disabled == 1 || action == kUnlistedAction)
        return nullptr;
    entry->m_sortPos = entry->RowInt("SortPos");
    entry->LoadRow();

    const std::int32_t borders =
        std::max(entry->m_border.GetStyle().GetDimension(), entry->m_hilight.GetStyle().GetDimension());
    // Two caption lines, each with the thicker of the two borders: a line height of 16 with
    // borders of 4 and 6 gives 2 * (16 + 6) = 44.
    const std::int32_t height = 2 * (entry->m_caption.GetLineHeight() + borders);
    CQVGuiExtent extent = prototype != nullptr ? prototype->GetExtent() : entry->GetExtent();
    extent.height = height;
    entry->SetExtent(extent);

    entry->SetEventHandler(GuiEvent::kAccept, entry.get(), &CQVGuiKeyMapButton::OnActivate);
    entry->SetEventHandler(GuiEvent::kHighlight, entry.get(), &CQVGuiKeyMapButton::OnHighlight);
    // A locked entry keeps its handlers; OnActivate turns it away by m_locked. The grey is set
    // only here, so a later SetPartColours would paint over it.
    if (forceDisplay != 0) {
        entry->m_locked = 1;
        entry->m_border.GetStyle().SetColour(kLockedBorderColour);
        entry->m_hilight.GetStyle().SetColour(kLockedBorderColour);
        CQVGuiTextInfo& caption = entry->m_caption.GetStyle();
        caption.SetBaseColor(kLockedCaptionColour);
        caption.SetColor(kLockedCaptionColour);
    }
    return entry;
}

// A missing table, row or column reads as 0, so a row the table lacks has neither display flag and
// is not listed.
std::int32_t CQVGuiKeyMapButton::RowInt(const CExoText& rowLabel, const char* column)
{
    const C2DA* const table = CQVGuiInGameOptKeyMappings::GetKeymapTable();
    std::int32_t value = 0;
    if (table == nullptr || !table->GetIntByLabels(rowLabel, CExoText(column), value))
        return 0;
    return value;
}

void CQVGuiKeyMapButton::SetExtent(const CQVGuiExtent& extent)
{
    // With left 10 and width 500 the action part is 303 wide and ends at 313, and the key part
    // starts at 315.
    const CQVGuiExtent actionPart{extent.left, extent.top, extent.width - (kKeyPartWidth + kKeyPartGap),
                                  extent.height};
    CQVGuiButton::SetExtent(actionPart);
    // The control keeps the whole row: the list places the entries by it.
    CQVGuiObject::SetExtent(extent);
    m_keyPart.SetExtent(
        CQVGuiExtent{extent.left + extent.width - kKeyPartWidth, extent.top, kKeyPartWidth, extent.height});
}

void CQVGuiKeyMapButton::Draw(float timeStep)
{
    CQVGuiButton::Draw(timeStep);
    m_keyPart.Draw(timeStep);
}

CQVGuiControl* CQVGuiKeyMapButton::HitTest(std::int32_t x, std::int32_t y)
{
    if (!IsVisible() || IsPointerTransparent())
        return nullptr;
    // The border covers the action part alone, while the control's own extent spans the row and
    // would take the key part's hits. Both edges count as inside, and the 64-bit differences
    // cannot overflow.
    const CQVGuiExtent& action = m_border.GetExtent();
    const std::int64_t dx = static_cast<std::int64_t>(x) - action.left;
    const std::int64_t dy = static_cast<std::int64_t>(y) - action.top;
    if (dx >= 0 && dx <= action.width && dy >= 0 && dy <= action.height)
        return this;
    return m_keyPart.HitTest(x, y);
}

CExoInputEventDesc* CQVGuiKeyMapButton::FindDescriptor() const
{
    CExoInput* const input = GetExoInput();
    return input != nullptr ? input->GetEventDesc(m_action, -1) : nullptr;
}

// Returns a reference so that LoadRow reads and ApplyAndStore writes the same control. An A row
// whose event is not a two-button axis uses the first control.
std::int32_t& CQVGuiKeyMapButton::KeyOf(CExoInputEventDesc& desc) const
{
    if (m_rowKind == kRowA && desc.IsTwoButtonAxis())
        return static_cast<CExoInputeventDesc2ButtonAxis&>(desc).secondControl;
    return desc.control;
}

void CQVGuiKeyMapButton::LoadRow()
{
    m_caption.GetStyle().SetStrRef(RowInt("ActionStrRef"));
    const auto help = static_cast<std::uint32_t>(RowInt("DescStrRef"));
    SetHelpStrRef(help);
    m_keyPart.SetHelpStrRef(help);
    m_page = RowInt("Page");
    // Rebuilt from zero because LoadRow runs again after every change. A row with 1 under ICPC and
    // ICDialog gets 1 + 8 = 9.
    m_classBits = 0;
    for (std::size_t bit = 0; bit < std::size(kClassColumns); ++bit) {
        if (RowInt(kClassColumns[bit]) == 1)
            m_classBits |= 1u << bit;
    }

    CQVGuiDirector* const director = m_panel->GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CExoText keyName = client != nullptr ? client->GetTlkString(kNoKeyStrRef) : CExoText();
    if (CExoInputEventDesc* const desc = FindDescriptor()) {
        std::int32_t key = m_newKey;
        // Only an unchanged entry takes the event's key as its current one. A changed entry keeps
        // the old value, against which the next choice is compared.
        if (m_changed == 0) {
            key = KeyOf(*desc);
            m_currentKey = key;
        }
        if (key != 0 && client != nullptr)
            keyName = client->GetKeyName(key);
    } else if (m_changed != 0 && m_newKey != 0 && client != nullptr) {
        // An action unbound at start shows the key chosen for it.
        keyName = client->GetKeyName(m_newKey);
    }
    m_keyPart.GetCaption().GetStyle().SetText(keyName);
}

std::int32_t CQVGuiKeyMapButton::AssignKey(std::int32_t key)
{
    // CheckKey comes first because it also unbinds the conflicting entries; after a refusal this
    // entry is as it was.
    if (m_panel->CheckKey(m_action, m_rowKind, key, m_classBits) != 0)
        return 2;
    // With current key 30, choosing 45 marks a change, and choosing 30 again clears it.
    m_changed = key != m_currentKey ? 1 : 0;
    m_newKey = key;
    LoadRow();
    ShowChangeColour();
    return 0;
}

// Takes the default without asking CheckKey, so no other entry is unbound by it.
void CQVGuiKeyMapButton::ResetToDefault()
{
    const C2DA* const table = CQVGuiInGameOptKeyMappings::GetKeymapTable();
    std::int32_t key = 0;
    if (table == nullptr || !table->GetIntByLabels(GetRowLabel(), CExoText(kDefaultColumn), key))
        return;
    if (m_action == kFixedDefaultAction)
        key = kFixedDefaultKey;
    m_changed = key != m_currentKey ? 1 : 0;
    m_newKey = key;
    LoadRow();
    ShowChangeColour();
}

// Counts as a change even when the entry had no key before.
void CQVGuiKeyMapButton::Unbind()
{
    m_changed = 1;
    m_newKey = 0;
    LoadRow();
    SetPartColours(kChangedColour);
}

// Stores m_newKey as it stands, which is 0 on an entry that was never given a key, so call it only
// for changed entries. The setting is written even when the action has no event descriptor.
void CQVGuiKeyMapButton::ApplyAndStore(std::vector<CExoSettingsEntry>& entries)
{
    if (CExoInputEventDesc* const desc = FindDescriptor())
        KeyOf(*desc) = m_newKey;
    CExoText value;
    value.Format("%d", static_cast<int>(m_newKey));
    entries.push_back({CExoText(kKeymappingSection), GetRowLabel(), value});
}

void CQVGuiKeyMapButton::SetPartColours(const Vector& colour)
{
    SetNormalBorderColour(*this, colour);
    SetNormalBorderColour(m_keyPart, colour);
}

void CQVGuiKeyMapButton::ShowChangeColour()
{
    SetBorderPulsing(m_keyPart, false);
    SetPartColours(m_changed != 0 ? kChangedColour : kUnchangedColour);
}

void CQVGuiKeyMapButton::ShowAwaitingKey()
{
    SetNormalBorderColour(m_keyPart, kAwaitingColour);
    SetBorderPulsing(m_keyPart, true);
}

void CQVGuiKeyMapButton::OnActivate(CQVGuiControl*)
{
    if (GetLastPressed() && m_locked == 0)
        m_panel->StartCapture(this);
}

void CQVGuiKeyMapButton::OnHighlight(CQVGuiControl*)
{
    m_panel->EndCapture();
}
