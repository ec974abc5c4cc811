#include "gui/frontend/OptionPanel.h"

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/CTlkTable.h"

namespace OptionPanel {

void Open(CQVGuiDirector* director, CQVGuiPanel* panel, std::uint32_t flags)
{
    if (director == nullptr) {
        delete panel;
        return;
    }
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    panel->SetOpenSound(kOpenSound);
    director->AddPanel(panel, flags, true);
}

void StyleDescription(CQVGuiListBox& list, CQVGuiLabel& label)
{
    StyleDescriptionLabel(label, list);
    list.SetListSound(kDescriptionScrollSound);
}

void ShowDescription(CQVGuiListBox& list, CQVGuiLabel& label, std::uint32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    ShowInDescriptionList(list, label, table != nullptr ? table->GetText(stringRef) : CExoText());
}

void BindBack(CQVGuiPanel& panel, CQVGuiButton& back)
{
    back.SetFocusable(false);
    back.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlCancel);
}

void PrepareDefaultButton(CQVGuiButton& button)
{
    button.SetFocusable(false);
    AddGamepadGlyphToCaption(button, 'y');
}

bool IsCloseEvent(std::int32_t event)
{
    return event == GuiEvent::kCancel || event == GuiEvent::kBack;
}

void Close(CQVGuiPanel& panel)
{
    if (CQVGuiDirector* const director = panel.GetDirector()) {
        director->PlayGuiSound(kCloseSound);
        if (director->GetTopModalPanel() == &panel)
            director->PopModalPanel();
    }
    panel.DeleteLater();
}

} // namespace OptionPanel
