// The selected target.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"

void CClientAppCore::UpdateTargetSelection(CClientExoApp&, float) {}

void CClientAppCore::SetCurrentTarget(CClientExoApp&, ObjectId id, std::int32_t)
{
    selectedTarget = id;
}

void CClientAppCore::ClearHudTarget(CClientExoApp&)
{
    selectedTarget = kInvalidObjectId;
}

void CClientAppCore::CycleTarget(CClientExoApp&, std::int32_t, std::int32_t) {}
