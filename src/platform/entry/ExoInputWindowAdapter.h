// The render window's way to the engine's input object: a WindowInput that
// passes each call to the program's CExoInput. Whoever makes or replaces the
// input object registers it again, so that the window sees an input object
// exactly while one exists.
#pragma once

#include "platform/entry/RenderWindowProc.h"

namespace Zel {

class ExoInputWindowAdapter final : public WindowInput {
public:
    std::uint32_t GetDeviceFlags() const override;
    bool IsAcquired() const override;
    void Acquire() override;
    void Unacquire() override;
    void ClearState() override;
    void ShowCursor(bool shown) override;
    int PostWindowEvent(UINT type, WPARAM wParam, std::uint32_t position) override;
};

// Registers the adapter with the render window while the program has an
// input object; clears the registration when it has none.
void RegisterExoInputWithWindow();

} // namespace Zel
