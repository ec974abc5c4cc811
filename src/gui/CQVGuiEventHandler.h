// One entry of a control's event table: the GUI event number, the object
// that bound it and the operation called with the control when the event
// reaches it. Panels bind their member functions (SetEventHandler).
#pragma once

#include <cstdint>
#include <functional>

class CQVGuiControl;

struct CQVGuiEventHandler {
    // The object whose member the function calls; kept to tell bindings apart.
    const void* target = nullptr;
    std::function<void(CQVGuiControl*)> function;
    std::int32_t event = 0;
};
