// What every option screen shares: its description area (a list box whose
// only item is a label outside the layout, showing the help text of the
// control last highlighted), its Back and defaults buttons, and the way it
// closes: the closing sound, off the modal stack, deleted by the director.
#pragma once

#include <cstdint>

class CQVGuiButton;
class CQVGuiDirector;
class CQVGuiLabel;
class CQVGuiListBox;
class CQVGuiPanel;

namespace OptionPanel {

// The option screens' GUI sounds: opening, closing, a value stepped, the
// list's scrolling.
inline constexpr std::int8_t kOpenSound = 1;
inline constexpr std::int32_t kCloseSound = 0;
inline constexpr std::int32_t kStepSound = 1;
inline constexpr std::int8_t kDescriptionScrollSound = 1;

// The director takes the new panel over (it deletes it as it closes) and
// adds it with open sound 1; flags are AddPanel's. Nothing without a
// director: the panel is deleted.
void Open(CQVGuiDirector* director, CQVGuiPanel* panel, std::uint32_t flags);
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

} // namespace OptionPanel
