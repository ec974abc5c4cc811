/*
 * Helpers without state of their own: everything is reached through the panel passed in and its
 * director, so most of them quietly do less when there is no director. A screen's life runs from
 * Open, which gives the panel away, to Close, which sounds, unstacks and schedules deletion.
 * Back's accept handler feeds the panel a cancel, which a panel passing its events to
 * CloseOnCancel turns into that Close.
 */
#include "gui/frontend/OptionPanel.h"

#include <cmath>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/CTlkTable.h"

namespace OptionPanel {

void Open(CQVGuiDirector* director, CQVGuiPanel* panel, std::uint32_t flags)
{
    // The panel is gone on return here, so a caller must not use its pointer afterwards unless it
    // checked the director first, as the template Open does.
    if (director == nullptr) {
        delete panel;
        return;
    }
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    panel->SetOpenSound(kOpenSound);
    director->AddPanel(panel, flags, true);
}

CQVClientOptions* GetOptions(const CQVGuiPanel& panel)
{
    const CQVGuiDirector* const director = panel.GetDirector();
    const CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetOptions() : nullptr;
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
        // Popping takes whatever is on top, so a panel that is not the top one must leave the
        // stack alone.
        if (director->GetTopModalPanel() == &panel)
            director->PopModalPanel();
    }
    // Deferred because Close is reached from the panel's own event handling, which still has to
    // return through the object.
    panel.DeleteLater();
}

bool CloseOnCancel(CQVGuiPanel& panel, std::int32_t event, bool pressed)
{
    // False leaves the event to the caller; after true the panel is only waiting for its deletion.
    if (!pressed || !IsCloseEvent(event))
        return false;
    Close(panel);
    return true;
}

void ScrollDescription(CQVGuiListBox& list, std::int32_t event, bool pressed)
{
    if (!pressed)
        return;
    if (event == kScrollDescriptionUp)
        list.HandleInputEvent(GuiEvent::kUp, true);
    else if (event == kScrollDescriptionDown)
        list.HandleInputEvent(GuiEvent::kDown, true);
}

void ToggleFocused(CQVGuiPanel& panel, std::int32_t event, bool pressed)
{
    if (!pressed || event != GuiEvent::kSecondAccept)
        return;
    CQVGuiControl* const focused = panel.GetFocusedControl();
    CQVGuiButtonToggle* const toggle = focused != nullptr ? focused->AsButtonToggle() : nullptr;
    if (toggle == nullptr)
        return;
    if (CQVGuiDirector* const director = panel.GetDirector())
        director->PlayGuiSound(kToggleSound);
    toggle->SetSelected(!toggle->IsSelected());
}

bool ShareOfMaximum(std::int32_t value, std::int32_t maximum, float& fraction)
{
    // On this path fraction keeps its former value. The share is not clamped: 5 of 20 gives 0.25,
    // 30 of 20 gives 1.5.
    if (maximum <= 0)
        return false;
    fraction = static_cast<float>(value) / static_cast<float>(maximum);
    return std::isfinite(fraction);
}

} // namespace OptionPanel
