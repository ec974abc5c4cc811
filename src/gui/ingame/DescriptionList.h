// The description lists of the in-game pages: a long text shown as the only
// item of a list box, in a label outside the layout that takes the style of
// the list's prototype item, keeps its width and takes the height of its
// wrapped text (one line's height when empty).
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CQVGuiLabel;
class CQVGuiListBox;

// The label copies the list's prototype label at scale 1.0; nothing when
// the list has no label prototype.
void StyleDescriptionLabel(CQVGuiLabel& label, const CQVGuiListBox& list);
// The text goes into the label, which becomes the list's only (borrowed)
// item, selected without a sound.
void ShowInDescriptionList(CQVGuiListBox& list, CQVGuiLabel& label, const CExoText& text);
// The list takes the event, pressed, the number of times: ten of 49 or 50
// scroll a description by a page.
void RepeatListEvent(CQVGuiListBox& list, std::int32_t event, std::int32_t times);
