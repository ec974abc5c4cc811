/*
 * Supplies the layout, rows and key handling that several menus use, and keeps no state of its
 * own: the panel, list and label come from the caller. A menu loads the layout before it makes
 * rows, since MakeRow reads the list's prototype.
 */
#include "gui/frontend/DebugMenuParts.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "exobase/VersionInfo.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace DebugMenuParts {

namespace {

constexpr std::int32_t kScrollSound = 1;

} // namespace

void LoadDebugLayout(CQVGuiPanel& panel, CQVGuiListBox& list, CQVGuiLabel& buildLabel)
{
    panel.LoadLayout(CExoText("debug"));
    panel.BindControl(&list, CExoText("LB_OPTIONS"), true);
    panel.BindControl(&buildLabel, CExoText("LBL_BUILD"), true);
    panel.ReleaseLayout();
    buildLabel.GetText().GetStyle().SetText(CExoText("Build: ") + GetVersionInfo().buildNumber);
}

CQVGuiButton* MakeRow(const CQVGuiListBox& list, const CExoText& caption)
{
    auto* const row = new CQVGuiButton();
    const CQVGuiControl* const prototype = list.GetPrototype();
    // The cast serves only to call AsButton; the prototype is read and not changed. Without a
    // button as prototype the row keeps a new button's style.
    const CQVGuiButton* const style =
        prototype != nullptr ? const_cast<CQVGuiControl*>(prototype)->AsButton() : nullptr;
    if (style != nullptr)
        row->CopyStyleFrom(CQVGuiExtent{}, *style);
    row->GetCaption().GetStyle().SetText(caption);
    // Measured after the style and caption are set, as both sizes depend on the style. A line
    // height of 20 with borders of 3 and 5 gives 20 + 2 * 5 = 30.
    const std::int32_t borders = std::max(row->GetBorder().GetStyle().GetDimension(),
                                          row->GetHilightBorder().GetStyle().GetDimension());
    row->SetExtent(CQVGuiExtent{0, 0, 0, row->GetCaption().GetLineHeight() + 2 * borders});
    return row;
}

CQVGuiInGameDirector* InGameDirectorOf(const CQVGuiPanel& panel)
{
    const CQVGuiDirector* const director = panel.GetDirector();
    const CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

// Closes nothing and plays no sound for cancel: true merely tells the caller to close the menu.
// Releases give false, so one key stroke is not counted twice.
bool TakeMenuKey(const CQVGuiPanel& panel, std::int32_t event, bool pressed)
{
    if (!pressed)
        return false;
    if (event == GuiEvent::kCancel || event == GuiEvent::kBack)
        return true;
    if (event == GuiEvent::kUp || event == GuiEvent::kStickUp || event == GuiEvent::kDown ||
        event == GuiEvent::kStickDown) {
        if (CQVGuiDirector* const director = panel.GetDirector())
            director->PlayGuiSound(kScrollSound);
    }
    return false;
}

} // namespace DebugMenuParts
