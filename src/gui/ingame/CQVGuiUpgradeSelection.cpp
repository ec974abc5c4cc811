/*
 * Finds out which categories the party has items for and passes the chosen one to the item choice.
 * Each activation scans worn and carried items afresh into m_offered, which decides which buttons
 * are enabled and is checked again before a choice is accepted. Highlighting a button stores it in
 * m_highlighted for the separate upgrade button to act on. With a preset item that still exists,
 * the scan is skipped and the item choice is opened with that item and its category. The static
 * helpers here also serve the item choice, so both screens look at the same creatures and items.
 */
#include "gui/ingame/CQVGuiUpgradeSelection.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/C2DA.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVInventory.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr const char* kLayoutName = "upgradesel";
constexpr std::int32_t kCloseSound = 0;
constexpr std::int8_t kOpenSound = 1;
// Position plus one is the category, so both tag arrays must keep the order of the category
// constants: BTN_RANGED at index 1 is category 2.
const char* const kButtonTags[] = {"BTN_GLOWBLADE", "BTN_RANGED", "BTN_MELEE", "BTN_ARMOR"};
const char* const kLabelTags[] = {"LBL_GBLADE", "LBL_RANGED", "LBL_MELEE", "LBL_ARMOR"};
const Vector kOfferedColour{0.0f, 0.66f, 0.98f};
const Vector kDisabledColour{0.0f, 0.33f, 0.49f};
const Vector kHighlightColour{0.98f, 1.0f, 0.0f};
const Vector kWhite{1.0f, 1.0f, 1.0f};
const Vector kDisabledBorderColour{0.35f, 0.35f, 0.35f};

} // namespace

CQVGuiUpgradeSelection::CQVGuiUpgradeSelection(CQVGuiDirector* director, ObjectId presetItem)
    : CQVGuiPanel(director), m_presetItem(presetItem)
{
    SetOpenSound(kOpenSound);
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "LBL_TITLE", true);
    for (std::int32_t index = 0; index < kCategoryCount; ++index) {
        BindControl(&m_buttons[static_cast<std::size_t>(index)], kButtonTags[index], true);
        BindControl(&m_labels[static_cast<std::size_t>(index)], kLabelTags[index], true);
    }
    BindControl(&m_back, "BTN_BACK", true);
    BindControl(&m_upgradeItems, "BTN_UPGRADEITEMS", true);
    ReleaseLayout();
    AddControl(&m_title);
    for (std::int32_t index = 0; index < kCategoryCount; ++index) {
        CQVGuiRadioButton& button = m_buttons[static_cast<std::size_t>(index)];
        AddControl(&button);
        AddControl(&m_labels[static_cast<std::size_t>(index)]);
        // Labels stay hidden until OnActivate has found an item of their category.
        m_labels[static_cast<std::size_t>(index)].SetVisible(false);
        // Holds the index from 0; the handlers add one to get the category.
        button.SetUserValue(index);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgradeSelection::OnCategoryChosen);
        button.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiUpgradeSelection::OnCategoryChosen);
        button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiUpgradeSelection::OnCategoryHighlighted);
        button.GetBorder().GetStyle().SetColour(kOfferedColour);
        button.GetHilightBorder().GetStyle().SetColour(kHighlightColour);
        button.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    }
    AddControl(&m_back);
    AddControl(&m_upgradeItems);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_upgradeItems.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgradeSelection::OnCategoryChosen);
    m_back.SetFocusable(false);
    m_upgradeItems.SetFocusable(false);
    // Made once and shown again for each choice, so ShowItemSelect has to reset its category and
    // preset every time.
    m_itemSelect = std::make_unique<CQVGuiUpgradeItemSelect>(director, this);
}

CQVGuiUpgradeSelection::~CQVGuiUpgradeSelection()
{
    // The item choice gives the bench's item back first (a game that ends
    // with the workbench open), then goes with the workbench.
    m_itemSelect.reset();
}

// The screens keep ids and look items up when needed, so one that has gone, an invalid id and a
// missing server all end in null rather than a stale pointer.
CQVSItem* CQVGuiUpgradeSelection::FindServerItem(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindItem(id) : nullptr;
}

std::vector<CQVSCreature*> CQVGuiUpgradeSelection::GetWearers()
{
    std::vector<CQVSCreature*> wearers;
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr)
        return wearers;
    // Drops null creatures and repeats. A creature reached both as the player's and through a
    // companion slot would otherwise have its items listed twice.
    const auto add = [&wearers](CQVSCreature* creature) {
        if (creature != nullptr && std::find(wearers.begin(), wearers.end(), creature) == wearers.end())
            wearers.push_back(creature);
    };
    // Goes in first, and the item list follows this order, so the player's own items head it.
    add(server->FindCreature(server->GetPlayerCreatureId()));
    CQVSPartyState& party = server->GetPartyState();
    for (std::int32_t slot = 0; slot < CQVSPartyState::kNpcSlotCount; ++slot) {
        const std::uint8_t selectable = party.GetNPCSelectable(slot);
        // A companion must pass both tests, and the selectable value has two refusals: 0 and
        // kNotSelectable. The creature is fetched only after that.
        if (party.GetNPCAvailability(slot) == 0 || selectable == 0 || selectable == CQVSPartyState::kNotSelectable)
            continue;
        add(server->FindCreature(party.FetchNPCCreature(slot, 0, 0)));
    }
    return wearers;
}

void CQVGuiUpgradeSelection::OnActivate()
{
    C2DA table(CResName(kUpgradeTable), false);
    table.LoadTable();
    // A preset that can't be found falls through to the normal choice of category.
    if (CQVSItem* const preset = FindServerItem(m_presetItem)) {
        ShowItemSelect(preset->GetUpgradeCategory(table), preset, false);
        CQVGuiPanel::OnActivate();
        return;
    }
    // Cleared on every activation, because the last item of a kind may have gone since the screen
    // was last shown.
    m_offered = {};
    const auto offer = [this, &table](const CQVSItem* item) {
        // A missing item counts as category 0, which fails the range test. Category 3 sets
        // m_offered[2].
        const std::uint8_t category = item != nullptr ? item->GetUpgradeCategory(table) : 0;
        if (category >= 1 && category <= kCategoryCount)
            m_offered[category - 1] = 1;
    };
    for (CQVSCreature* const wearer : GetWearers()) {
        // The index becomes a slot bit, from 1 << 0 up to 1 << 17; empty slots give null, which
        // the lambda ignores.
        for (std::int32_t slot = 0; slot < kSlotCount; ++slot)
            offer(wearer->GetInventory().GetEquippedItem(1u << slot));
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        const CQVItemRepository& inventory = server->GetPartyState().GetPartyInventory();
        for (std::int32_t position = 0; position < inventory.GetCount(); ++position)
            offer(inventory.GetItemAt(position));
    }
    // Label, caption colour and enabled state all come from the same flag, so they can't disagree
    // after a new scan.
    for (std::int32_t index = 0; index < kCategoryCount; ++index) {
        const bool offered = m_offered[static_cast<std::size_t>(index)] != 0;
        CQVGuiRadioButton& button = m_buttons[static_cast<std::size_t>(index)];
        m_labels[static_cast<std::size_t>(index)].SetVisible(offered);
        button.GetCaption().GetStyle().SetColor(offered ? kOfferedColour : kDisabledColour);
        button.SetEnabled(offered);
    }
    SetFocusedControl(&m_buttons[0], false);
    CQVGuiPanel::OnActivate();
}

void CQVGuiUpgradeSelection::OnCategoryHighlighted(CQVGuiControl* control)
{
    // Only presses of the category radio buttons matter; another control would have no category in
    // its user value.
    if (!control->GetLastPressed() || control->AsRadioButton() == nullptr)
        return;
    const auto category = static_cast<std::uint8_t>(control->GetUserValue() + 1);
    const bool offered = IsOffered(category);
    m_upgradeItems.GetCaption().GetStyle().SetColor(offered ? kOfferedColour : kDisabledColour);
    m_upgradeItems.GetBorder().GetStyle().SetColour(offered ? kWhite : kDisabledBorderColour);
    // Null for a category that is not offered, so that the upgrade button does nothing instead of
    // acting on the button highlighted before.
    m_highlighted = offered ? control : nullptr;
}

void CQVGuiUpgradeSelection::OnCategoryChosen(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept && m_director != nullptr)
        m_director->PlayGuiSound(kCloseSound);
    // The upgrade button has no category of its own and uses the highlighted one; a category
    // button stands for itself.
    CQVGuiControl* const button = control == &m_upgradeItems ? m_highlighted : control;
    if (button == nullptr)
        return;
    const auto category = static_cast<std::uint8_t>(button->GetUserValue() + 1);
    // Tested again here, so a category without items can't open an empty list however the event
    // arrived.
    if (IsOffered(category))
        ShowItemSelect(category, nullptr, true);
}

void CQVGuiUpgradeSelection::ShowItemSelect(std::uint8_t category, CQVSItem* preset, bool playSound)
{
    // Category and preset are set before the panel is added, because its OnActivate reads both.
    // Passing null for the preset clears one left from an earlier showing.
    m_itemSelect->SetCategory(category);
    m_itemSelect->SetPresetItem(preset);
    if (m_director != nullptr)
        m_director->AddPanel(m_itemSelect.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen,
                             playSound);
}

void CQVGuiUpgradeSelection::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        if (m_director != nullptr) {
            m_director->PlayGuiSound(kCloseSound);
            CClientExoApp* const client = m_director->GetClient();
            if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr) {
                // Closing deletes this screen, so the method returns at once and touches no member
                // afterwards. Without an in-game director, the event goes on to the base class
                // instead.
                inGame->CloseUpgradeSelection();
                return;
            }
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
