/*
 * Fills a looping list once, in the constructor, and later turns a chosen row's id back into a
 * base item type. Rows must therefore be added in table order after Back. Opening and closing go
 * through the in-game director, and without one a choice has no effect.
 */
#include "gui/frontend/CQVGuiCreateItemMenu.h"

#include <memory>
#include <vector>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/DebugMenuParts.h"
#include "resources/C2DA.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"

namespace {

// "No StrRef: " and the type's "Label" in "BASEITEMS", the table loaded on
// the first type that needs it.
CExoText UnnamedCaption(std::unique_ptr<C2DA>& table, std::int32_t row)
{
    // The caller keeps the table between calls. A failed load is not tried again, because the
    // pointer is then set; the label just stays empty.
    if (table == nullptr) {
        table = std::make_unique<C2DA>(CResName("BASEITEMS"), false);
        table->LoadTable();
    }
    CExoText label;
    if (table->IsLoaded())
        table->GetString(row, CExoText("Label"), label);
    return CExoText("No StrRef: ") + label;
}

} // namespace

CQVGuiCreateItemMenu::CQVGuiCreateItemMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    DebugMenuParts::LoadDebugLayout(*this, m_optionsList, m_buildLabel);

    std::vector<CQVGuiControl*> rows;
    DebugMenuParts::AddRow(rows, m_optionsList, CExoText("Back"), this, &CQVGuiCreateItemMenu::OnBack);
    const CQVRules* const rules = GetRules();
    const CQVBaseItemTable* const baseItems = rules != nullptr ? rules->GetBaseItemTable() : nullptr;
    std::unique_ptr<C2DA> labels;
    // Each type needs its row, even an unnamed one: leaving one out would shift the ids that
    // OnBaseItemChosen counts by. Without rules only Back is listed.
    for (std::int32_t type = 0; baseItems != nullptr && type < baseItems->GetCount(); ++type) {
        const CQVBaseItemEntry* const entry = baseItems->GetEntry(type);
        DebugMenuParts::AddRow(rows, m_optionsList,
                               entry->Name != 0 ? entry->GetNameText() : UnnamedCaption(labels, type), this,
                               &CQVGuiCreateItemMenu::OnBaseItemChosen);
    }
    m_optionsList.SetItems(rows, true, false, false);
    m_optionsList.SetListFlag(CQVGuiListBox::kLooping, true);
    SetFocusedControl(&m_optionsList, false);
    CenterOnScreen();
}

CQVGuiCreateItemMenu::~CQVGuiCreateItemMenu()
{
    m_optionsList.ClearItems();
}

void CQVGuiCreateItemMenu::OnBack(CQVGuiControl* row)
{
    if (!row->GetLastPressed())
        return;
    if (CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this))
        director->CloseCreateItemMenu();
}

void CQVGuiCreateItemMenu::OnBaseItemChosen(CQVGuiControl* row)
{
    if (!row->GetLastPressed())
        return;
    CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this);
    if (director == nullptr)
        return;
    // Row 0 is Back, so row 5 stands for type 4. The id is read before the menu closes.
    const std::int32_t type = row->GetId() - 1;
    director->CloseCreateItemMenu();
    director->ShowCreateItemSubMenu(type);
}

void CQVGuiCreateItemMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Closing does not end the handling: the event still goes to the base panel.
    if (DebugMenuParts::TakeMenuKey(*this, event, pressed)) {
        if (CQVGuiInGameDirector* const director = DebugMenuParts::InGameDirectorOf(*this))
            director->CloseCreateItemMenu();
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
