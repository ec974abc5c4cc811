// What every option screen shares: how an opener puts it up, its
// description area (a list box whose only item is a label outside the
// layout, showing the help text of the control last highlighted), its Back
// and defaults buttons, the way it closes (the closing sound, off the modal
// stack, deleted by the director), the scrolling of its description and the
// second accept that toggles its focused check box.
#pragma once

#include <cstdint>

#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"

class CQVClientOptions;
class CQVGuiButton;
class CQVGuiLabel;
class CQVGuiListBox;

namespace OptionPanel {

// The option screens' GUI sounds: opening, closing, a value stepped, the
// list's scrolling, a check box toggled.
inline constexpr std::int8_t kOpenSound = 1;
inline constexpr std::int32_t kCloseSound = 0;
inline constexpr std::int32_t kStepSound = 1;
inline constexpr std::int8_t kDescriptionScrollSound = 1;
inline constexpr std::int32_t kToggleSound = 3;
// The description scrolls up and down.
inline constexpr std::int32_t kScrollDescriptionUp = 57;
inline constexpr std::int32_t kScrollDescriptionDown = 58;

// The director takes the new panel over (it deletes it as it closes) and
// adds it with open sound 1; flags are AddPanel's. Nothing without a
// director: the panel is deleted.
void Open(CQVGuiDirector* director, CQVGuiPanel* panel, std::uint32_t flags);
// The panel made on the director and opened modal and full-screen; null
// without a director.
template <typename Panel>
Panel* Open(CQVGuiDirector* director)
{
    if (director == nullptr)
        return nullptr;
    auto* const panel = new Panel(director);
    Open(director, panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen);
    return panel;
}
// The same from a handler, when the control's last event was a press.
template <typename Panel>
void OpenOnPress(CQVGuiDirector* director, CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        Open<Panel>(director);
}

// The client's options through the panel's director; null without them.
CQVClientOptions* GetOptions(const CQVGuiPanel& panel);

// The label takes the style of the list's prototype item at scale 1.0; the
// list scrolls with GUI sound 1.
void StyleDescription(CQVGuiListBox& list, CQVGuiLabel& label);
// The talk table's text of the reference becomes the list's only item.
void ShowDescription(CQVGuiListBox& list, CQVGuiLabel& label, std::uint32_t stringRef);
// Back is never focused and sends the panel its cancel (event 40).
void BindBack(CQVGuiPanel& panel, CQVGuiButton& back);
// The defaults button is never focused and carries the gamepad's "y".
void PrepareDefaultButton(CQVGuiButton& button);
// Events 40 and 46 close an option screen.
bool IsCloseEvent(std::int32_t event);
// The closing sound, the panel off the top of the modal stack, and its
// deletion at the director's next safe point.
void Close(CQVGuiPanel& panel);
// Close on a pressed close event; true when the panel closed.
bool CloseOnCancel(CQVGuiPanel& panel, std::int32_t event, bool pressed);
// Pressed 57 and 58 scroll the description list up and down.
void ScrollDescription(CQVGuiListBox& list, std::int32_t event, bool pressed);
// A pressed second accept on a focused toggle plays the toggle sound and
// inverts it; its bound handler then sees the new state.
void ToggleFocused(CQVGuiPanel& panel, std::int32_t event, bool pressed);
// The value as a share of the maximum, into fraction; false for a maximum
// of 0 (a layout without MAXVALUE), whose share is none.
bool ShareOfMaximum(std::int32_t value, std::int32_t maximum, float& fraction);

} // namespace OptionPanel
