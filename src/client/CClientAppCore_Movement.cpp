// The continuous inputs: sticks, two-button axes and touch drags.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"

void CClientAppCore::UpdateContinuousInputs(CClientExoApp&, float) {}
