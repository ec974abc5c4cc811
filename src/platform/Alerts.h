// The platform's alert (DeviceServices.cpp).
#pragma once

namespace Zel {

// An alert with the title, the message and one "OK" button.
void ShowAlert(const char* title, const char* message);

} // namespace Zel
