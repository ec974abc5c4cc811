/*
 * Runs a bench on which upgrades are fitted to one item or taken out of it. SetItem names the
 * item, OnActivate snapshots it and matches upgrade table rows to slots, and slot input then
 * changes the item's upgrades mask, the slot's item and the party inventory together. Blades pass
 * through a choice list; other categories toggle the slot directly. m_fitted and m_returned record
 * what moved, so Cancel can undo it, while OnAssemble closes with the changes kept. Items are held
 * by server id and looked up at each use, because a blade can be replaced by a new object midway.
 */
#include "gui/ingame/CQVGuiUpgrade.h"

#include <algorithm>
#include <cstdio>

#include "client/CClientExoApp.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "gui/ingame/CQVUpgradeItemEntry.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/C2DA.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

constexpr const char* kLayoutName = "upgrade";
constexpr std::int32_t kCloseSound = 0;
constexpr std::int8_t kOpenSound = 1;
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kPageRows = 10;
constexpr std::int32_t kDescriptionNarrowing = 30;
const Vector kNormalColour{0.0f, 0.66f, 0.98f};
const Vector kHighlightColour{0.98f, 1.0f, 0.0f};
constexpr float kDimmedAlpha = 0.25f;

// By category 1-4 and slot 0-3.
constexpr CQVGuiUpgrade::SlotKind kSlotKinds[4][4] = {
    {{0, "i_powerc", 36977}, {-1, "i_colorc", 36978}, {0, "i_powerc", 36977}, {-1, "", 0}},
    {{4, "i_scope", 32487}, {5, "i_energy", 32488}, {6, "i_beam", 32489}, {7, "i_hair", 32490}},
    {{1, "i_vcell", 32493}, {2, "i_ferrumax", 32494}, {3, "i_imp_eng", 32495}, {-1, "", 0}},
    {{-1, "", 0}, {8, "i_armorrein", 32491}, {9, "i_armorrein", 32492}, {-1, "", 0}},
};
// Returned by reference for a category or slot outside the table, with the same values as the
// table's unused cells.
constexpr CQVGuiUpgrade::SlotKind kNoSlot{-1, "", 0};

// The blade's column of "upcrystals" by its base item's ItemType.
const char* BladeVariantColumn(const CQVSItem& blade)
{
    const CQVBaseItemEntry* const row = blade.GetBaseItemRow();
    // A missing base item row counts as type 0 and gives null, for which OnActivate refuses the
    // item.
    switch (row != nullptr ? row->ItemType : 0) {
    case 39:
        return "DoubleMdlVar";
    case 40:
        return "ShortMdlVar";
    case 41:
        return "LongMdlVar";
    default:
        return nullptr;
    }
}

CQVItemRepository* PartyInventory()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? &server->GetPartyState().GetPartyInventory() : nullptr;
}

CQVSItem* FindItem(ObjectId id)
{
    return CQVGuiUpgradeSelection::FindServerItem(id);
}

CQVSItem* FindInventoryItemByTag(const CExoText& tag)
{
    CQVItemRepository* const inventory = PartyInventory();
    // A slot that matched no table row has an empty template name, and it must find nothing here
    // instead of some item without a tag.
    return inventory != nullptr && !tag.IsEmpty() ? FindItem(inventory->FindItemIdByTag(tag)) : nullptr;
}

CExoText LowerCase(const CExoText& text)
{
    return text.ToLower();
}

// A new server item read from the template; null when it cannot be read.
CQVSItem* ItemFromTemplate(const CExoText& templateName)
{
    // The pointer deletes the item again if the template cannot be read. After success the item is
    // the caller's: it has to end in DeleteServerItem, in the inventory or with the owner.
    auto item = std::make_unique<CQVSItem>(kInvalidObjectId);
    if (templateName.IsEmpty() || item->ReadTemplate(CResName(templateName)) == 0)
        return nullptr;
    return item.release();
}

bool Contains(const std::vector<ObjectId>& ids, ObjectId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Erase(std::vector<ObjectId>& ids, ObjectId id)
{
    // Only the first match goes, so an id listed twice keeps its other entry.
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end())
        ids.erase(found);
}

} // namespace

const CQVGuiUpgrade::SlotKind& CQVGuiUpgrade::GetSlotKind(std::uint8_t category, std::int32_t slot)
{
    if (category < 1 || category > 4 || slot < 0 || slot >= kSlotCount)
        return kNoSlot;
    // Categories count from 1 and table rows from 0: category 2, slot 1 reads kSlotKinds[1][1],
    // which has upgrade type 5.
    return kSlotKinds[category - 1][slot];
}

CQVGuiUpgrade::CQVGuiUpgrade(CQVGuiDirector* director, CQVGuiUpgradeItemSelect* owner)
    : CQVGuiPanel(director), m_owner(owner)
{
    m_slotItems.fill(kInvalidObjectId);
    m_slotRows.fill(kNoRow);
    SetOpenSound(kOpenSound);
    LoadLayout(CExoText(kLayoutName));
    char tag[32];
    for (std::int32_t index = 0; index < 4; ++index) {
        std::snprintf(tag, sizeof tag, "BTN_UPGRADE4%d", index + 1);
        BindControl(&m_fourButtons[static_cast<std::size_t>(index)], tag, true);
        std::snprintf(tag, sizeof tag, "LBL_UPGRADE4%d", index + 1);
        BindControl(&m_fourLabels[static_cast<std::size_t>(index)], tag, true);
    }
    for (std::int32_t index = 0; index < 3; ++index) {
        std::snprintf(tag, sizeof tag, "BTN_UPGRADE3%d", index + 1);
        BindControl(&m_threeButtons[static_cast<std::size_t>(index)], tag, true);
        std::snprintf(tag, sizeof tag, "LBL_UPGRADE3%d", index + 1);
        BindControl(&m_threeLabels[static_cast<std::size_t>(index)], tag, true);
    }
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_description, "LB_DESC", true);
    BindControl(&m_descriptionGb, "LB_DESC_GB", true);
    BindControl(&m_descriptionBg, "LBL_DESCBG", true);
    BindControl(&m_descriptionBgGb, "LBL_DESCBG_GB", true);
    BindControl(&m_model, "3D_MODEL", true);
    BindControl(&m_modelGb, "3D_MODEL_GB", true);
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_slotName, "LBL_SLOTNAME", true);
    BindControl(&m_gbSlotName, "LBL_GBSLOTNAME", true);
    BindControl(&m_upgrades, "LBL_UPGRADES", true);
    BindControl(&m_upgradeCount, "LBL_UPGRADE_COUNT", true);
    BindControl(&m_property, "LBL_PROPERTY", true);
    BindControl(&m_assemble, "BTN_ASSEMBLE", true);
    BindControl(&m_back, "BTN_BACK", true);
    ReleaseLayout();
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_descriptionBg, &m_descriptionBgGb, &m_model, &m_modelGb, &m_title, &m_items, &m_description,
             &m_descriptionGb, &m_slotName, &m_gbSlotName, &m_upgrades, &m_upgradeCount, &m_property, &m_assemble,
             &m_back})
        AddControl(control);
    // Both button sets share these handlers. The user value is how a handler learns its slot, so
    // it has to equal the index that GetSlotButton and m_slotItems use.
    const auto setUpSlot = [this](CQVGuiButton& button, CQVGuiLabel& label, std::int32_t slot) {
        AddControl(&button);
        AddControl(&label);
        // The icon lies on its button: a tap on it is the button's.
        label.SetPointerTransparent(true);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgrade::OnSlotActivated);
        button.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiUpgrade::OnSlotActivated);
        button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiUpgrade::OnSlotHighlighted);
        button.SetEventHandler(GuiEvent::kEvent41, this, &CQVGuiUpgrade::OnAssemble);
        button.SetUserValue(slot);
        button.GetHilightBorder().GetStyle().SetPulsing(true, false, true);
    };
    for (std::int32_t index = 0; index < 4; ++index)
        setUpSlot(m_fourButtons[static_cast<std::size_t>(index)], m_fourLabels[static_cast<std::size_t>(index)], index);
    for (std::int32_t index = 0; index < 3; ++index)
        setUpSlot(m_threeButtons[static_cast<std::size_t>(index)], m_threeLabels[static_cast<std::size_t>(index)],
                  index);
    for (CQVGuiListBox* list : {&m_description, &m_descriptionGb}) {
        CQVGuiExtent extent = list->GetExtent();
        extent.width -= kDescriptionNarrowing;
        list->SetExtent(extent);
        list->SetListSound(kListSound);
    }
    m_assemble.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgrade::OnAssemble);
    m_assemble.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiUpgrade::OnAssemble);
    m_assemble.SetClickSound(kAssembleClickSound);
    AddGamepadGlyphToCaption(m_assemble, 'x');
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_assemble.SetFocusable(false);
    m_back.SetFocusable(false);
    for (CQVGuiLabel* label : {&m_slotName, &m_gbSlotName, &m_upgradeCount, &m_upgrades, &m_property})
        label->GetBorder().GetStyle().SetColour(kNormalColour);
    m_items.GetFrame().GetStyle().SetColour(kNormalColour);
    if (CQVGuiControl* const prototype = m_items.GetPrototype()) {
        if (CQVGuiButton* const row = prototype->AsButton()) {
            row->GetBorder().GetStyle().SetColour(kNormalColour);
            row->GetHilightBorder().GetStyle().SetColour(kHighlightColour);
            row->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
        }
    }
    StyleDescriptionLabel(m_descriptionLabel, m_descriptionGb);
    PrepareItemView(m_model);
    PrepareItemView(m_modelGb);
    // Both tables are created here and kept for the panel's life, so the other methods use them
    // without a null check.
    m_upgradeTable = std::make_unique<C2DA>(CResName(CQVGuiUpgradeSelection::kUpgradeTable), false);
    m_upgradeTable->LoadTable();
    m_crystalTable = std::make_unique<C2DA>(CResName(kCrystalTable), false);
    m_crystalTable->LoadTable();
}

CQVGuiUpgrade::~CQVGuiUpgrade()
{
    m_items.ClearItems();
    m_description.ClearItems();
    m_descriptionGb.ClearItems();
    // The snapshot and the slot items belong to the bench and are deleted with it. The item itself
    // is the owner's and is left alone.
    DeleteServerItem(m_snapshot);
    for (const ObjectId id : m_slotItems)
        DeleteServerItem(id);
}

void CQVGuiUpgrade::DeleteServerItem(ObjectId id)
{
    // Deleting null does nothing, so an id whose item is already gone can be passed.
    delete FindItem(id);
}

CQVSItem* CQVGuiUpgrade::GetItem() const
{
    return FindItem(m_item);
}

CQVSItem* CQVGuiUpgrade::GetSnapshot() const
{
    return FindItem(m_snapshot);
}

CQVSItem* CQVGuiUpgrade::GetSlotItem(std::int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? FindItem(m_slotItems[static_cast<std::size_t>(slot)]) : nullptr;
}

// Only records the choice. The slots are worked out in OnActivate, so this has to be called before
// the panel is activated.
void CQVGuiUpgrade::SetItem(std::uint8_t category, CQVSItem* item)
{
    m_category = category;
    m_item = item != nullptr ? item->GetId() : kInvalidObjectId;
}

// Together with GetFirstSlot this gives the range of slots that OnActivate and RefreshSlots walk.
// Category 4 has two, the middle pair of the four-button set; categories 1 and 3 have three.
std::int32_t CQVGuiUpgrade::GetUsedSlotCount() const
{
    switch (m_category) {
    case 2:
        return 4;
    case 4:
        return 2;
    default:
        return 3;
    }
}

CQVGuiButton* CQVGuiUpgrade::GetSlotButton(std::int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    // Categories 2 and 4 use the four-button set and the rest the three-button set, where slot 3
    // has no button. GetSlotLabel has to make the same choice, or an icon would be drawn on a
    // hidden button.
    if (m_category == 2 || m_category == 4)
        return &m_fourButtons[static_cast<std::size_t>(slot)];
    return slot < 3 ? &m_threeButtons[static_cast<std::size_t>(slot)] : nullptr;
}

CQVGuiLabel* CQVGuiUpgrade::GetSlotLabel(std::int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    if (m_category == 2 || m_category == 4)
        return &m_fourLabels[static_cast<std::size_t>(slot)];
    return slot < 3 ? &m_threeLabels[static_cast<std::size_t>(slot)] : nullptr;
}

std::int32_t CQVGuiUpgrade::SlotOfControl(const CQVGuiControl* control) const
{
    if (control == nullptr)
        return -1;
    // The value is range-checked before it is narrowed, so a control that is not a slot gives -1
    // and cannot index the slot arrays.
    const std::int64_t slot = control->GetUserValue();
    return slot >= 0 && slot < kSlotCount ? static_cast<std::int32_t>(slot) : -1;
}

// Bit n of the mask stands for row n of the upgrade table, not for a slot: a fitted upgrade from
// row 5 sets bit 5, value 32, whichever slot holds it.
bool CQVGuiUpgrade::HasMaskBit(std::int32_t row) const
{
    const CQVSItem* const item = GetItem();
    return item != nullptr && row >= 0 && row < kMaskBits && ((item->upgrades >> row) & 1u) != 0;
}

// An out-of-range row is ignored, which also keeps the shift below within the width of the mask.
void CQVGuiUpgrade::SetMaskBit(std::int32_t row, bool on)
{
    CQVSItem* const item = GetItem();
    if (item == nullptr || row < 0 || row >= kMaskBits)
        return;
    const std::uint32_t bit = 1u << row;
    item->upgrades = on ? (item->upgrades | bit) : (item->upgrades & ~bit);
}

// Sets up the bench for the item given to SetItem. Without an item, or with one that has no usable
// slots, it leaves early and the base panel is not activated.
void CQVGuiUpgrade::OnActivate()
{
    CQVSItem* const item = GetItem();
    if (item == nullptr) {
        RemoveLater();
        return;
    }
    // The copy is taken before anything on the item changes, since UndoChanges restores the item
    // from it.
    auto snapshot = std::make_unique<CQVSItem>(kInvalidObjectId);
    snapshot->CopyFrom(item);
    m_snapshot = snapshot.release()->GetId();
    m_slotRows.fill(kNoRow);
    for (CExoText& text : m_slotTemplates)
        text = CExoText();
    m_listMode = false;
    switch (m_category) {
    case 1: {
        const char* const column = BladeVariantColumn(*item);
        if (column == nullptr) {
            RefuseItem();
            return;
        }
        CExoText variant;
        CExoText crystal;
        bool found = false;
        // The blade's tag tells its present colour: the row whose variant column holds that tag,
        // ignoring case, names the crystal in its Template column. The search stops at the first
        // row that has both.
        for (std::int32_t row = 0; row < m_crystalTable->GetRowCount() && !found; ++row) {
            found = m_crystalTable->GetString(row, CExoText(column), variant) &&
                    variant.EqualsNoCaseAscii(item->tag) &&
                    m_crystalTable->GetString(row, CExoText("Template"), crystal);
        }
        if (!found) {
            RefuseItem();
            return;
        }
        // Slot 1 is filled from the crystal table because its slot kind has type -1, and a colour
        // crystal has no bit in the mask.
        m_slotItems[1] = [&crystal] {
            CQVSItem* const made = ItemFromTemplate(crystal);
            return made != nullptr ? made->GetId() : kInvalidObjectId;
        }();
        break;
    }
    case 2:
        // Categories 2 and 4 share these buttons, so the neighbours are set again at each
        // activation; those left by the other category would lead to the wrong button.
        m_fourButtons[1].SetNeighbor(CQVGuiNavigable::kLeft, &m_fourButtons[0]);
        m_fourButtons[2].SetNeighbor(CQVGuiNavigable::kRight, &m_fourButtons[3]);
        break;
    case 3:
        break;
    case 4:
        // Only the two middle buttons are shown in this category, so left and right lead from one
        // to the other and not to a hidden button.
        m_fourButtons[1].SetNeighbor(CQVGuiNavigable::kLeft, &m_fourButtons[2]);
        m_fourButtons[2].SetNeighbor(CQVGuiNavigable::kRight, &m_fourButtons[1]);
        break;
    default:
        RefuseItem();
        return;
    }
    ShowControls(false);
    const CExoText typeColumn("UpgradeType");
    const CExoText templateColumn("Template");
    const std::int32_t first = GetFirstSlot();
    const std::int32_t last = first + GetUsedSlotCount();
    // Each row goes to the first slot of its type that is still empty. A blade's slots 0 and 2
    // both have type 0: with bits 3 and 7 set and all these rows of type 0, row 3 fills slot 0,
    // rows 4 to 6 only pass through slot 2, and row 7 fills it. An empty blade slot therefore ends
    // up with the last row tried, and its row number means something only while the slot holds an
    // item.
    for (std::int32_t row = 0; row < m_upgradeTable->GetRowCount(); ++row) {
        std::int32_t type = -1;
        if (!m_upgradeTable->GetInt(row, typeColumn, type))
            continue;
        std::int32_t slot = first;
        while (slot < last && (GetSlotItem(slot) != nullptr || GetSlotKind(m_category, slot).upgradeType != type))
            ++slot;
        if (slot == last)
            continue;
        // Tested after the slot match, so the warning appears just for rows that this item could
        // have used.
        if (row >= kMaskBits) {
            CExoText message;
            message.Format("CQVGuiUpgrade: row %d of \"upgrade\" fits no slot (the Upgrades mask has 32 bits)", row);
            ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
            continue;
        }
        CExoText templateName;
        m_upgradeTable->GetString(row, templateColumn, templateName);
        const auto index = static_cast<std::size_t>(slot);
        CQVGuiLabel* const label = GetSlotLabel(slot);
        if (m_category != 1) {
            // The template name in lower case doubles as the tag by which the inventory is
            // searched.
            m_slotTemplates[index] = LowerCase(templateName);
            if (label != nullptr)
                label->GetBorder().GetStyle().SetAlpha(1.0f);
        }
        m_slotRows[index] = static_cast<std::uint8_t>(row);
        if (HasMaskBit(row)) {
            // The mask keeps no object for a fitted upgrade, so one is made from the template to
            // give the slot an icon and to be handed back if the player removes it.
            CQVSItem* const fitted = ItemFromTemplate(templateName);
            m_slotItems[index] = fitted != nullptr ? fitted->GetId() : kInvalidObjectId;
        } else if (m_category != 1 && FindInventoryItemByTag(m_slotTemplates[index]) == nullptr && label != nullptr) {
            // Dimmed when the upgrade is neither fitted nor held in the party inventory. Full
            // alpha is set above first, as the label may still be dimmed from an earlier item.
            label->GetBorder().GetStyle().SetAlpha(kDimmedAlpha);
        }
    }
    SetUpItemView();
    RefreshSlots();
    CQVGuiPanel::OnActivate();
}

// Clears the bench without undoing anything; a cancel has run UndoChanges by now. Upgrades still
// in slots are deleted as objects and live on as bits in the item's mask. The item is only
// forgotten, as it went back to the owner.
void CQVGuiUpgrade::OnDeactivate()
{
    m_category = 0;
    m_item = kInvalidObjectId;
    DeleteServerItem(m_snapshot);
    m_snapshot = kInvalidObjectId;
    for (ObjectId& id : m_slotItems) {
        DeleteServerItem(id);
        id = kInvalidObjectId;
    }
    m_returned.clear();
    m_fitted.clear();
    m_items.ClearItems();
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiUpgrade::ShowControls(bool list)
{
    const auto showSlots = [](auto& buttons, auto& labels, bool shown) {
        for (auto& button : buttons)
            button.SetVisible(shown);
        for (auto& label : labels)
            label.SetVisible(shown);
    };
    // The description list is not touched here: it stays up beside the choices, and
    // OnChoiceHighlighted writes into it.
    if (list) {
        for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
                 &m_model, &m_modelGb, &m_slotName, &m_gbSlotName, &m_upgradeCount, &m_upgrades, &m_property,
                 &m_assemble})
            control->SetVisible(false);
        showSlots(m_fourButtons, m_fourLabels, false);
        showSlots(m_threeButtons, m_threeLabels, false);
        m_items.SetVisible(true);
        return;
    }
    // Blades have their own model view, slot name and description controls. The count, the
    // upgrades caption and the property text have no blade counterpart and are hidden.
    const bool blade = m_category == 1;
    for (CQVGuiControl* control :
         std::initializer_list<CQVGuiControl*>{&m_model, &m_slotName, &m_upgradeCount, &m_upgrades, &m_property,
                                               &m_descriptionBg, &m_description})
        control->SetVisible(!blade);
    for (CQVGuiControl* control :
         std::initializer_list<CQVGuiControl*>{&m_modelGb, &m_gbSlotName, &m_descriptionBgGb, &m_descriptionGb})
        control->SetVisible(blade);
    m_assemble.SetVisible(true);
    switch (m_category) {
    case 1:
        showSlots(m_fourButtons, m_fourLabels, false);
        showSlots(m_threeButtons, m_threeLabels, true);
        SetFocusedControl(&m_threeButtons[0], false);
        break;
    case 2:
        showSlots(m_fourButtons, m_fourLabels, true);
        showSlots(m_threeButtons, m_threeLabels, false);
        SetFocusedControl(&m_fourButtons[0], false);
        break;
    case 3:
        showSlots(m_fourButtons, m_fourLabels, false);
        showSlots(m_threeButtons, m_threeLabels, true);
        SetFocusedControl(&m_fourButtons[0], false);
        SetFocusedControl(&m_threeButtons[0], false);
        m_threeButtons[0].HandleInputEvent(GuiEvent::kHighlight, true);
        break;
    case 4:
        // All four are hidden first and then the two used ones shown, which clears whatever
        // another category left visible.
        showSlots(m_fourButtons, m_fourLabels, false);
        for (const std::size_t index : {1u, 2u}) {
            m_fourButtons[index].SetVisible(true);
            m_fourLabels[index].SetVisible(true);
        }
        showSlots(m_threeButtons, m_threeLabels, false);
        SetFocusedControl(&m_fourButtons[1], false);
        break;
    default:
        break;
    }
    m_items.SetVisible(false);
}

// Has to run after a change to the slots or the mask, since neither the icons nor the item's
// description follow by themselves. An empty slot shows the icon of its kind.
void CQVGuiUpgrade::RefreshSlots()
{
    const std::int32_t first = GetFirstSlot();
    for (std::int32_t slot = first; slot < first + GetUsedSlotCount(); ++slot) {
        CQVGuiLabel* const label = GetSlotLabel(slot);
        if (label == nullptr)
            continue;
        const CQVSItem* const upgrade = GetSlotItem(slot);
        label->GetBorder().GetStyle().SetFill(
            upgrade != nullptr ? upgrade->GetIconResName() : CResName(GetSlotKind(m_category, slot).emptyIcon),
            false);
    }
    CQVSItem* const item = GetItem();
    ShowDescription(item != nullptr ? item->GetDescriptionText() : CExoText());
}

void CQVGuiUpgrade::ShowDescription(const CExoText& text)
{
    ShowInDescriptionList(GetDescriptionList(), m_descriptionLabel, text);
}

void CQVGuiUpgrade::OnSlotHighlighted(CQVGuiControl* control)
{
    const std::int32_t slot = SlotOfControl(control);
    // A release is ignored, as is a control whose user value is no slot.
    if (!control->GetLastPressed() || slot < 0 || m_director == nullptr)
        return;
    const CExoText name = m_director->GetTalkTableText(GetSlotKind(m_category, slot).nameStrRef);
    // A blade slot is labelled with the crystal in it, or with the slot's general name while it is
    // empty.
    if (m_category == 1) {
        CQVSItem* const crystal = GetSlotItem(slot);
        m_gbSlotName.GetText().GetStyle().SetText(crystal != nullptr ? GetItemDisplayName(*crystal) : name);
        return;
    }
    m_slotName.GetText().GetStyle().SetText(name);
    const CQVSItem* const held = FindInventoryItemByTag(m_slotTemplates[static_cast<std::size_t>(slot)]);
    CExoText count;
    // This is the stack left in the inventory; a unit fitted in the slot is not counted. With none
    // held it reads 0.
    count.Format("%d", held != nullptr ? static_cast<int>(held->stackSize) : 0);
    m_upgradeCount.GetText().GetStyle().SetText(count);
    m_upgrades.GetText().GetStyle().SetText(m_director->GetTalkTableText(kUpgradesStrRef));
    const std::uint8_t row = m_slotRows[static_cast<std::size_t>(slot)];
    const CQVSItem* const item = GetItem();
    m_property.GetText().GetStyle().SetText(item != nullptr && row != kNoRow ? item->GetUpgradeDescription(row)
                                                                             : CExoText());
}

// Moves the slot's upgrade into the party inventory and notes it for UndoChanges. The mask is not
// touched, so a caller whose slot has a bit clears it first.
void CQVGuiUpgrade::ReturnSlotUpgrade(std::int32_t slot)
{
    const auto index = static_cast<std::size_t>(slot);
    CQVSItem* upgrade = GetSlotItem(slot);
    // Emptied before the store, so the slot no longer names an item that now belongs to the
    // inventory and OnDeactivate does not delete it there.
    m_slotItems[index] = kInvalidObjectId;
    if (upgrade == nullptr)
        return;
    // Read before the store, because the item can disappear into a stack there and m_fitted knows
    // it by its own id.
    const ObjectId id = upgrade->GetId();
    if (CServerExoApp* const server = GetServerExoApp())
        upgrade->possessor = server->GetPlayerCreatureId();
    if (CQVItemRepository* const inventory = PartyInventory())
        inventory->StoreItem(upgrade, 1, 0, 0);
    // An upgrade fitted during this visit is simply back where it came from, so its record is
    // dropped. One that came with the item is new to the inventory, and undoing has to take it out
    // again.
    if (Contains(m_fitted, id))
        Erase(m_fitted, id);
    else if (upgrade != nullptr)
        m_returned.push_back(upgrade->GetId());

}

// Gives back a single unit that no longer belongs to the inventory. The last unit is extracted and
// keeps its id; from a stack of 3 one is split off as a separate item and the stack stays.
CQVSItem* CQVGuiUpgrade::TakeOneFromInventory(CQVSItem* upgrade)
{
    if (upgrade->stackSize < 2) {
        if (CQVItemRepository* const inventory = PartyInventory())
            inventory->ExtractItem(upgrade);
        return upgrade;
    }
    std::unique_ptr<CQVSItem> one = upgrade->SplitStack(1);
    return one != nullptr ? one.release() : nullptr;
}

// Moves one unit from the inventory into the slot, the reverse of ReturnSlotUpgrade. The mask bit
// is again the caller's business, and a null upgrade or a failed split changes nothing.
void CQVGuiUpgrade::InstallUpgrade(CQVSItem* upgrade, std::int32_t slot)
{
    if (upgrade == nullptr || slot < 0 || slot >= kSlotCount)
        return;
    // Splitting yields a different item, so the id of the stack is kept to compare with
    // m_returned.
    const ObjectId source = upgrade->GetId();
    CQVSItem* const taken = TakeOneFromInventory(upgrade);
    if (taken == nullptr)
        return;
    // Refitting something given back earlier cancels that record instead of adding a new one.
    // Otherwise UndoChanges would put the unit into the inventory and also remove one.
    if (Contains(m_returned, source))
        Erase(m_returned, source);
    else
        m_fitted.push_back(taken->GetId());
    m_slotItems[static_cast<std::size_t>(slot)] = taken->GetId();
}

// For a blade this opens the choice list. For other categories it is a toggle: a filled slot gives
// its upgrade back, an empty one takes the matching upgrade from the inventory, and nothing
// happens if none is held.
void CQVGuiUpgrade::OnSlotActivated(CQVGuiControl* control)
{
    const std::int32_t slot = SlotOfControl(control);
    if (!control->GetLastPressed() || slot < 0)
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept && m_director != nullptr)
        m_director->PlayGuiSound(kCloseSound);
    if (m_category == 1) {
        BuildChoiceList(control, slot);
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    if (GetSlotItem(slot) != nullptr) {
        // The bit goes together with the slot's item; left set, the item would keep an upgrade
        // that is also back in the inventory.
        SetMaskBit(m_slotRows[index], false);
        ReturnSlotUpgrade(slot);
    } else {
        CQVSItem* const upgrade = FindInventoryItemByTag(m_slotTemplates[index]);
        if (upgrade == nullptr)
            return;
        const CQVUpgradeItemEntry* const chosen = m_owner != nullptr ? m_owner->GetChosenEntry() : nullptr;
        CServerExoApp* const server = GetServerExoApp();
        CQVSCreature* const wearer = chosen != nullptr && chosen->IsWorn() && server != nullptr
                                         ? server->FindCreature(chosen->GetWearer())
                                         : nullptr;
        // Set before the check below, so that CanEquipItem judges the item as it would be with the
        // upgrade.
        SetMaskBit(m_slotRows[index], true);
        std::uint32_t wornSlot = chosen != nullptr ? chosen->GetSlot() : 0;
        if (wearer != nullptr && wearer->CanEquipItem(GetItem(), wornSlot, 1, 0, 0) == 0 && m_director != nullptr) {
            CQVGuiMessageBox& box = m_director->GetMessageBox();
            box.SetAllowCancel(true);
            // The upgrade is not installed yet, but its mask bit stays set while the box is open.
            // OnConfirmInstall either completes the installation or clears the bit.
            box.SetCallback(this, &CQVGuiUpgrade::OnConfirmInstall, upgrade);
            box.SetMessageStrRef(kNoLongerUsableStrRef);
            m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
            return;
        }
        InstallUpgrade(upgrade, slot);
    }
    RefreshSlots();
    // Sends the highlight again so that the count and the property text reflect the change.
    control->HandleInputEvent(GuiEvent::kHighlight, true);
}

void CQVGuiUpgrade::OnConfirmInstall(CQVGuiMessageBox& box, void* user)
{
    // The callback carries the upgrade but not the slot, which is taken from the control that
    // still has the focus.
    const std::int32_t slot = SlotOfControl(GetFocusedControl());
    if (slot < 0)
        return;
    if (!box.IsConfirmed()) {
        // Takes back the bit that OnSlotActivated set ahead of the question.
        SetMaskBit(m_slotRows[static_cast<std::size_t>(slot)], false);
        return;
    }
    // The upgrade item may have gone from the inventory while the box was
    // up; only one still there is fitted.
    auto* const upgrade = static_cast<CQVSItem*>(user);
    CQVItemRepository* const inventory = PartyInventory();
    if (inventory == nullptr || !Contains(inventory->GetIds(), upgrade->GetId())) {
        SetMaskBit(m_slotRows[static_cast<std::size_t>(slot)], false);
        return;
    }
    InstallUpgrade(upgrade, slot);
    RefreshSlots();
    GetFocusedControl()->HandleInputEvent(GuiEvent::kHighlight, true);
}

// Closes the bench and keeps the changes: UndoChanges is not called, and the snapshot goes unused
// when the panel is deactivated.
void CQVGuiUpgrade::OnAssemble(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept && m_director != nullptr)
        m_director->PlayGuiSound(control->GetClickSound());
    CloseBench();
}

// Used by OnActivate for an item the bench has no slots for. Nothing has been changed yet, so no
// undo is needed, but the snapshot and a crystal already made must be deleted.
void CQVGuiUpgrade::RefuseItem()
{
    // The owner took the item from its place for the bench: it goes back
    // as it came.
    DeleteServerItem(m_snapshot);
    m_snapshot = kInvalidObjectId;
    for (ObjectId& id : m_slotItems) {
        DeleteServerItem(id);
        id = kInvalidObjectId;
    }
    CloseBench();
}

void CQVGuiUpgrade::CloseBench()
{
    // The item is the owner's again: nothing of the bench gives it back a
    // second time.
    CQVSItem* const item = GetItem();
    m_item = kInvalidObjectId;
    RemoveLater();
    if (m_director != nullptr)
        m_director->PopModalPanel();
    if (m_owner != nullptr)
        m_owner->ReturnItem(item);
}

// Restores the item from the snapshot and reverses the net moves recorded in m_fitted and
// m_returned. After a colour change the item is the rebuilt blade, and the old contents are copied
// into that one. The lists and the snapshot are cleared, so a second call changes nothing.
void CQVGuiUpgrade::UndoChanges()
{
    CQVSItem* const item = GetItem();
    CQVSItem* const snapshot = GetSnapshot();
    // The item keeps its id: quick slots and scripts that name it still
    // find it.
    if (item != nullptr && snapshot != nullptr)
        item->CopyFrom(snapshot);
    DeleteServerItem(m_snapshot);
    m_snapshot = kInvalidObjectId;
    CQVItemRepository* const inventory = PartyInventory();
    for (const ObjectId id : m_fitted) {
        CQVSItem* upgrade = FindItem(id);
        if (upgrade == nullptr)
            continue;
        // The slot lets go of the upgrade before the store; otherwise the bench would later delete
        // an item that is in the inventory.
        for (ObjectId& slotItem : m_slotItems) {
            if (slotItem == id)
                slotItem = kInvalidObjectId;
        }
        if (inventory != nullptr)
            inventory->StoreItem(upgrade, 1, 0, 0);
    }
    m_fitted.clear();
    for (const ObjectId id : m_returned) {
        CQVSItem* const upgrade = FindItem(id);
        if (upgrade == nullptr)
            continue;
        // Each entry stands for one unit that came with the item and is a mask bit or blade
        // crystal again after the restore. A stack of 3 drops to 2, while a single item leaves the
        // inventory and is deleted.
        if (upgrade->stackSize >= 2) {
            --upgrade->stackSize;
            continue;
        }
        if (inventory != nullptr)
            inventory->ExtractItem(upgrade);
        delete upgrade;
    }
    m_returned.clear();
}

// The undo must come first, because CloseBench clears m_item and hands the item to the owner.
void CQVGuiUpgrade::Cancel()
{
    UndoChanges();
    CloseBench();
}

// Does the work of Cancel without removing the panel or popping a modal one, and therefore deletes
// the remaining slot items itself instead of leaving them to OnDeactivate.
void CQVGuiUpgrade::GiveBackOnTeardown()
{
    UndoChanges();
    if (m_owner != nullptr)
        m_owner->ReturnItem(GetItem());
    m_item = kInvalidObjectId;
    for (ObjectId& id : m_slotItems) {
        DeleteServerItem(id);
        id = kInvalidObjectId;
    }
}

void CQVGuiUpgrade::LeaveListMode()
{
    ShowControls(false);
    m_listMode = false;
    SetFocusedControl(nullptr, false);
    // ShowControls has just focused the category's first slot; this returns the focus to the slot
    // whose list was open.
    SetFocusedControl(m_currentSlotButton, false);
    RefreshSlots();
    if (CQVGuiControl* const focused = GetFocusedControl())
        focused->HandleInputEvent(GuiEvent::kHighlight, true);
}

// The entry carries all that OnChoiceActivated needs: the item's id and the table row. An invalid
// id with kNoRow is the choice that empties the slot.
CQVUpgradeItemEntry* CQVGuiUpgrade::MakeChoiceEntry(ObjectId item, std::uint8_t row)
{
    auto* const entry = new CQVUpgradeItemEntry();
    entry->SetEntryStyleFromList(m_items);
    entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiUpgrade::OnChoiceHighlighted);
    entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgrade::OnChoiceActivated);
    entry->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiUpgrade::OnChoiceActivated);
    entry->SetItem(item, false, kInvalidObjectId, 0);
    entry->SetUpgradeRow(row);
    return entry;
}

// Offers what can go into one blade slot. Slot 1 lists colour crystals from the crystal table,
// slots 0 and 2 list power crystals of type 0 from the upgrade table, and beyond the fitted one
// only crystals in the party inventory appear.
void CQVGuiUpgrade::BuildChoiceList(CQVGuiControl* button, std::int32_t slot)
{
    std::vector<CQVGuiControl*> entries;
    const CExoText templateColumn("Template");
    CQVSItem* const fitted = GetSlotItem(slot);
    if (slot == 1) {
        // The crystal already fitted comes first. An item paired with kNoRow tells
        // OnChoiceActivated to leave things as they are. There is no empty choice for this slot.
        if (fitted != nullptr)
            entries.push_back(MakeChoiceEntry(fitted->GetId(), kNoRow));
        // The row is stored in a byte and kNoRow is reserved, so the loop stops before it.
        for (std::int32_t row = 0; row < m_crystalTable->GetRowCount() && row < kNoRow; ++row) {
            CExoText name;
            if (!m_crystalTable->GetString(row, templateColumn, name))
                continue;
            name = LowerCase(name);
            // The fitted crystal is listed above, so a second one in the inventory does not appear
            // again.
            if (fitted != nullptr && name == fitted->tag)
                continue;
            if (CQVSItem* const held = FindInventoryItemByTag(name))
                entries.push_back(MakeChoiceEntry(held->GetId(), static_cast<std::uint8_t>(row)));
        }
    } else {
        entries.push_back(MakeChoiceEntry(kInvalidObjectId, kNoRow));
        const std::uint8_t own = m_slotRows[static_cast<std::size_t>(slot)];
        if (fitted != nullptr)
            entries.push_back(MakeChoiceEntry(fitted->GetId(), own));
        // Slots 0 and 2 are the two power crystal slots, so each one's counterpart is the other.
        const std::int32_t otherSlot = slot == 0 ? 2 : 0;
        const bool otherFitted = GetSlotItem(otherSlot) != nullptr;
        const std::uint8_t otherRow = m_slotRows[static_cast<std::size_t>(otherSlot)];
        for (std::int32_t row = 0; row < m_upgradeTable->GetRowCount() && row < kMaskBits; ++row) {
            std::int32_t type = -1;
            CExoText name;
            if (!m_upgradeTable->GetInt(row, CExoText("UpgradeType"), type) || type != 0 ||
                !m_upgradeTable->GetString(row, templateColumn, name))
                continue;
            CQVSItem* const held = FindInventoryItemByTag(LowerCase(name));
            // One mask bit serves a whole row, so the same crystal cannot count twice: with row 3
            // in slot 0, slot 2 does not offer row 3 even if another is held. The row numbers are
            // compared only for filled slots, as an empty one holds a leftover row.
            if (held == nullptr || (otherFitted && row == otherRow) || (fitted != nullptr && row == own))
                continue;
            entries.push_back(MakeChoiceEntry(held->GetId(), static_cast<std::uint8_t>(row)));
        }
    }
    // The focus moves to the list below, so the button is remembered for OnChoiceActivated and
    // LeaveListMode.
    m_currentSlotButton = button;
    m_items.SetItems(entries, true, false, false);
    ShowControls(true);
    SetFocusedControl(&m_items, false);
    m_listMode = true;
}

void CQVGuiUpgrade::OnChoiceHighlighted(CQVGuiControl* control)
{
    auto* const entry = dynamic_cast<CQVUpgradeItemEntry*>(control);
    if (!control->GetLastPressed() || entry == nullptr || m_director == nullptr)
        return;
    CQVSItem* const item = FindItem(entry->GetItemId());
    // This is the choice that empties the slot, or an item that is gone; the old description must
    // not stay up for it.
    if (item == nullptr) {
        ShowDescription(CExoText());
        return;
    }
    CClientExoApp* const client = m_director->GetClient();
    CExoText text;
    item->identifiedDescription.GetString(client != nullptr ? static_cast<int>(client->GetLanguage()) : 0, text, 0);
    if (text.IsEmpty())
        text = m_director->GetTalkTableText(kNoDescriptionStrRef);
    // A power crystal's choice says first what it does to the blade.
    const CQVSItem* const blade = GetItem();
    if (m_category == 1 && SlotOfControl(m_currentSlotButton) != 1 && blade != nullptr &&
        entry->GetUpgradeRow() != kNoRow)
        text = blade->GetUpgradeDescription(entry->GetUpgradeRow()) + text;
    ShowDescription(text);
}

// Swaps the crystal in the slot that opened the list: the old one goes back to the inventory
// first, then the new one is taken and its row recorded. For the empty choice only the first half
// happens.
void CQVGuiUpgrade::OnChoiceActivated(CQVGuiControl* control)
{
    auto* const entry = dynamic_cast<CQVUpgradeItemEntry*>(control);
    const std::int32_t slot = SlotOfControl(m_currentSlotButton);
    if (!control->GetLastPressed() || entry == nullptr || slot < 0)
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept && m_director != nullptr)
        m_director->PlayGuiSound(kCloseSound);
    const std::uint8_t row = entry->GetUpgradeRow();
    CQVSItem* const chosen = FindItem(entry->GetItemId());
    const auto index = static_cast<std::size_t>(slot);
    // The upgrade fitted already, chosen again, stays as it is.
    const bool fittedAlready = chosen != nullptr && chosen == GetSlotItem(slot);
    // Skips the swap for the fitted colour crystal, which is listed with kNoRow, and for a power
    // crystal that is already in this slot. The empty choice also has kNoRow but no item, so it
    // goes on.
    if (!(row == kNoRow && chosen != nullptr) && !fittedAlready) {
        CServerExoApp* const server = GetServerExoApp();
        if (slot == 1) {
            CQVSItem* const blade = GetItem();
            const char* const column = blade != nullptr ? BladeVariantColumn(*blade) : nullptr;
            CExoText templateName;
            // Each blade colour is an item template of its own: the chosen crystal's row, read in
            // the column for this blade type, names the one to build.
            CQVSItem* const rebuilt = column != nullptr && m_crystalTable->GetString(row, CExoText(column), templateName)
                                          ? ItemFromTemplate(templateName)
                                          : nullptr;
            if (rebuilt != nullptr) {
                rebuilt->ChangePossessor(server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId, 0, 0);
                rebuilt->MarkIdentified(1);
                // The new object knows nothing of the old blade, so the fitted power crystals,
                // held as mask bits, and the stolen flag are carried over before the old one is
                // deleted.
                rebuilt->upgrades = blade->upgrades;
                rebuilt->SetFlag(CQVSItem::kFlagStolen, blade->HasFlag(CQVSItem::kFlagStolen));
                delete blade;
                // The bench must follow the new id at once; SetUpItemView, SetMaskBit and the
                // return to the owner all look the item up through m_item.
                m_item = rebuilt->GetId();
                SetUpItemView();
            }
        }
        if (CQVSItem* const old = GetSlotItem(slot)) {
            if (server != nullptr)
                old->possessor = server->GetPlayerCreatureId();
            // Done while m_slotRows still names the old crystal's row, which is overwritten
            // further down. Slot 1 has no bit to clear.
            if (slot != 1)
                SetMaskBit(m_slotRows[index], false);
            ReturnSlotUpgrade(slot);
        }
        // The upgrade given back may have gone into the chosen one's stack,
        // or the chosen one into its own: the choice is looked up again.
        CQVSItem* const stillChosen = chosen != nullptr ? FindItem(entry->GetItemId()) : nullptr;
        if (stillChosen != nullptr) {
            InstallUpgrade(stillChosen, slot);
            if (slot != 1) {
                // Row and bit are recorded after the installation, so a crystal that could not be
                // found again leaves neither behind.
                m_slotRows[index] = row;
                SetMaskBit(row, true);
            }
        }
    }
    // Reached for an unchanged choice too, so accepting an entry closes the list in either case.
    LeaveListMode();
}

void CQVGuiUpgrade::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            // Back has two levels: from the choice list it returns to the slots with nothing
            // changed, and from the slots it undoes the whole visit and closes the bench. The
            // event is used up in both cases.
            if (m_listMode)
                LeaveListMode();
            else
                Cancel();
            return;
        case GuiEvent::kUp:
        case GuiEvent::kDown:
            // Up and down move the description by 10 rows and the text events by 1. After either,
            // the event still goes on to the base panel.
            RepeatListEvent(GetDescriptionList(), event, kPageRows);
            break;
        case GuiEvent::kTextUp:
            RepeatListEvent(GetDescriptionList(), GuiEvent::kUp, 1);
            break;
        case GuiEvent::kTextDown:
            RepeatListEvent(GetDescriptionList(), GuiEvent::kDown, 1);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
