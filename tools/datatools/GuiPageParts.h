// The controls the in-game pages' layouts are made of, in the demo's look:
// captions and value labels in the dialog font, pictures shown as a label's
// border fill, and buttons with a thin edge that pulses yellow when
// highlighted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

inline constexpr const char* kPageFont = "dialogfont16x16";
inline constexpr GuiColour kPageBlue{0.0f, 0.66f, 0.98f};
inline constexpr GuiColour kPageYellow{0.98f, 1.0f, 0.0f};

// A label of text, centred left (alignment 17).
GuiControlLayout PageLabel(const char* tag, std::int32_t id, GuiExtent extent, std::string text = {},
                           std::optional<std::uint32_t> stringRef = {});
// A label that shows a picture as its border's stretched fill.
GuiControlLayout PagePicture(const char* tag, std::int32_t id, GuiExtent extent, const char* fill = "");
// A button with a centred caption.
GuiControlLayout PageButton(const char* tag, std::int32_t id, GuiExtent extent, std::string text = {},
                            std::optional<std::uint32_t> caption = {});

// A list box of description text: its prototype item a label in the page
// font, 20 pixels narrower than the list.
GuiControlLayout PageTextList(const char* tag, std::int32_t id, GuiExtent extent);
// An options check box: an edged square at rest, filled when selected, its
// caption beside it.
GuiControlLayout PageCheckbox(const char* tag, std::int32_t id, GuiExtent extent, std::string text);
// A slider of 0..maximum along a row, its thumb a filled block.
GuiControlLayout PageSlider(const char* tag, std::int32_t id, GuiExtent extent, std::int32_t maximum);

} // namespace DataTools
