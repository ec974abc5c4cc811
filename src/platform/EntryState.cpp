/*
 * Keeps one shared state, built on the first call.
 */
#include "platform/EntryState.h"

namespace Zel {

EntryState& GetEntryState()
{
    static EntryState state;
    return state;
}

} // namespace Zel
