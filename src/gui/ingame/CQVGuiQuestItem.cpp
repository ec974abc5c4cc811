/*
 * Lists the plot items carried by the party leader and shows the description of the highlighted
 * one. Each activation refills the list from the leader's server creature, and an entry's
 * highlight event leads to ShowDescription. The panel owns the entries in m_entries and reuses
 * them between showings, while the list box merely points at them. Closing takes the panel off the
 * director's modal panels and marks it for removal.
 */
#include "gui/ingame/CQVGuiQuestItem.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/DescriptionList.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr const char* kLayoutName = "QuestItem";
constexpr std::int32_t kCloseSound = 0;

} // namespace

CQVGuiQuestItem::CQVGuiQuestItem(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_descriptionList, "LB_ITEM_DESCRIPTION", true);
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_back, "BTN_BACK", true);
    ReleaseLayout();
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{&m_items, &m_descriptionList, &m_title, &m_back})
        AddControl(control);
    m_items.SetListFlag(CQVGuiListBox::kDrawScrollBar, true);
    // The entries belong to m_entries; a list box that owned them too would free them a second
    // time.
    m_items.SetListFlag(CQVGuiListBox::kOwnsItems, false);
    m_back.SetFocusable(false);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    StyleDescriptionLabel(m_description, m_descriptionList);
    m_description.GetText().GetStyle().SetText(CExoText());
    SetFocusedControl(&m_items, false);
}

// Empties both lists while the entries and the description label still exist, so neither list is
// left pointing at destroyed controls.
CQVGuiQuestItem::~CQVGuiQuestItem()
{
    m_items.ClearItems();
    m_descriptionList.ClearItems();
}

// Any missing link, be it client, leader or server, gives an empty list rather than an error.
void CQVGuiQuestItem::FillList()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCCreature* const leader =
        client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0)) : nullptr;
    CQVSCreature* const creature = leader != nullptr ? leader->GetServerCreature() : nullptr;
    CServerExoApp* const server = GetServerExoApp();
    std::vector<CQVGuiControl*> rows;
    if (creature != nullptr && server != nullptr) {
        for (const ObjectId id : creature->GetItemRepository(1).GetIds()) {
            const CQVSItem* const item = server->FindItem(id);
            if (item == nullptr || item->plot == 0)
                continue;
            // The entries of earlier showings serve again.
            if (rows.size() == m_entries.size()) {
                // A new entry is made only when the earlier ones are used up. With five entries
                // from before and three plot items now, three are refilled and two wait unused.
                auto entry = std::make_unique<CQVGuiInGameItemEntry>();
                entry->SetEntryStyleFromList(m_items, false);
                entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiQuestItem::ShowDescription);
                m_entries.push_back(std::move(entry));
            }
            // The vector holds pointers to the entries, so its growth doesn't move them and the
            // addresses collected in rows stay valid.
            CQVGuiInGameItemEntry& entry = *m_entries[rows.size()];
            entry.SetItem(id, false, false);
            entry.SetHighlighted(false);
            rows.push_back(&entry);
        }
    }
    m_items.SetItems(rows, false, true, false);
    // The entry highlighted last may no longer be among the rows, so the loop above needn't have
    // reset it.
    if (m_highlighted != nullptr)
        m_highlighted->SetHighlighted(false);
    // The text is cleared before the call, because ShowDescription without an entry shows the
    // label's present text again.
    if (rows.empty()) {
        m_items.SetSelectedIndex(-1, false);
        m_description.GetText().GetStyle().SetText(CExoText());
        ShowDescription(nullptr);
        return;
    }
    m_items.SetSelectedIndex(0, false);
}

// Takes new text only from an entry whose last input was a press; otherwise the current
// description is laid out again. An entry whose item can't be found any more shows
// kInvalidItemText.
void CQVGuiQuestItem::ShowDescription(CQVGuiControl* control)
{
    CExoText text = m_description.GetText().GetStyle().GetText();
    auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(control);
    if (entry != nullptr && entry->GetLastPressed()) {
        m_highlighted = entry;
        CQVSItem* const item = FindEntryItem(entry->GetItemId());
        text = item != nullptr ? item->GetDescriptionText() : CExoText(kInvalidItemText);
    }
    ShowInDescriptionList(m_descriptionList, m_description, text);
}

void CQVGuiQuestItem::OnActivate()
{
    FillList();
    CQVGuiPanel::OnActivate();
}

void CQVGuiQuestItem::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && m_director != nullptr) {
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            m_director->PlayGuiSound(kCloseSound);
            m_director->PopModalPanel();
            // Removal is put off because the base handler below still runs on this object.
            RemoveLater();
            break;
        // The text events go straight to the description list, so it scrolls while the focus stays
        // on the items.
        case GuiEvent::kTextUp:
            m_descriptionList.HandleInputEvent(GuiEvent::kUp, true);
            break;
        case GuiEvent::kTextDown:
            m_descriptionList.HandleInputEvent(GuiEvent::kDown, true);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
