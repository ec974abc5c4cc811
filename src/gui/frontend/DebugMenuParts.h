// What the developer's debug menus share: the "debug" layout, whose list
// (LB_OPTIONS) holds the menu's rows above the build label (LBL_BUILD,
// "Build: " and the program's build text), and the rows themselves,
// buttons in the style of the list's prototype item.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"

class CQVGuiInGameDirector;
class CQVGuiLabel;
class CQVGuiListBox;
class CQVGuiPanel;

namespace DebugMenuParts {

// Loads "debug" into the panel, binds the list and the label, releases the
// layout and writes the build text.
void LoadDebugLayout(CQVGuiPanel& panel, CQVGuiListBox& list, CQVGuiLabel& buildLabel);

// A new row captioned with the text: the prototype's style, as tall as a
// line of its caption and the wider of its two borders above and below it.
// The list gives it its width as the rows are handed over; the caller binds
// its handlers.
CQVGuiButton* MakeRow(const CQVGuiListBox& list, const CExoText& caption);

// A row as MakeRow makes it, its accepts (39, 45) bound to the panel's
// handler, appended to the rows.
template <typename Panel>
void AddRow(std::vector<CQVGuiControl*>& rows, const CQVGuiListBox& list, const CExoText& caption, Panel* panel,
            void (Panel::*handler)(CQVGuiControl*))
{
    CQVGuiButton* const row = MakeRow(list, caption);
    row->SetEventHandler(GuiEvent::kAccept, panel, handler);
    row->SetEventHandler(GuiEvent::kSecondAccept, panel, handler);
    rows.push_back(row);
}

// The in-game director of the panel's client, which shows and closes the
// menus; null without one.
CQVGuiInGameDirector* InGameDirectorOf(const CQVGuiPanel& panel);

// The menus' own keys: a pressed up or down (49, 61, 50, 62) plays GUI sound
// 1; true for a pressed cancel (40, 46), which closes the menu. The event
// goes on to the panel base either way.
bool TakeMenuKey(const CQVGuiPanel& panel, std::int32_t event, bool pressed);

} // namespace DebugMenuParts
