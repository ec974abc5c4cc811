/*
 * Forwards window-side input calls to whatever input object exists at that moment, looked up
 * afresh each time. Without one, queries answer zero or false and commands do nothing, so a call
 * arriving between its deletion and the next registration is harmless.
 */
#include "platform/entry/ExoInputWindowAdapter.h"

#include "exobase/CExoInput.h"

namespace Zel {

std::uint32_t ExoInputWindowAdapter::GetDeviceFlags() const
{
    const CExoInput* input = GetExoInput();
    return input ? static_cast<std::uint32_t>(input->GetDeviceFlags()) : 0;
}

bool ExoInputWindowAdapter::IsAcquired() const
{
    const CExoInput* input = GetExoInput();
    return input && input->IsAcquired();
}

void ExoInputWindowAdapter::Acquire()
{
    if (CExoInput* input = GetExoInput())
        input->Acquire();
}

void ExoInputWindowAdapter::Unacquire()
{
    if (CExoInput* input = GetExoInput())
        input->Unacquire();
}

void ExoInputWindowAdapter::ClearState()
{
    if (CExoInput* input = GetExoInput())
        input->ClearState();
}

void ExoInputWindowAdapter::ShowCursor(bool shown)
{
    if (CExoInput* input = GetExoInput())
        input->ShowCursor(shown);
}

int ExoInputWindowAdapter::PostWindowEvent(UINT type, WPARAM wParam, std::uint32_t position)
{
    CExoInput* input = GetExoInput();
    return input ? input->PostWindowEvent(type, wParam, position) : 0;
}

void RegisterExoInputWithWindow()
{
    // One adapter serves every registration, since it holds no pointer to the input object;
    // replacing that object needs no new adapter.
    static ExoInputWindowAdapter adapter;
    SetWindowInput(GetExoInput() ? &adapter : nullptr);
}

} // namespace Zel
