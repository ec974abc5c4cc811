/*
 * Styles a free-standing label after a list's prototype, then shows text by making that label the
 * list's one item; repeated input events move the list.
 */
#include "gui/ingame/DescriptionList.h"

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"

void StyleDescriptionLabel(CQVGuiLabel& label, const CQVGuiListBox& list)
{
    CQVGuiControl* const prototype = list.GetPrototype();
    if (const CQVGuiLabel* const style = prototype != nullptr ? prototype->AsLabel() : nullptr)
        label.CopyStyleFrom(style->GetExtent(), *style, 1.0f);
}

void ShowInDescriptionList(CQVGuiListBox& list, CQVGuiLabel& label, const CExoText& text)
{
    label.GetText().GetStyle().SetText(text);
    list.ClearItems();
    CQVGuiExtent extent = label.GetExtent();
    const std::int32_t height = label.GetText().GetHeight();
    // The height is measured with the new text already set and the width unchanged; empty text, or
    // a measured height of 0, still gets one line.
    extent.height = text.IsEmpty() || height <= 0 ? label.GetText().GetLineHeight() : height;
    label.SetExtent(extent);
    list.SetItems({&label}, false, false, false);
    list.SelectItem(&label, false);
}

void RepeatListEvent(CQVGuiListBox& list, std::int32_t event, std::int32_t times)
{
    for (std::int32_t step = 0; step < times; ++step)
        list.HandleInputEvent(event, true);
}
