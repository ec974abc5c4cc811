// Per-thread variables of the Win32 emulation (thread index, current thread
// handle, last error), kept in one block per thread behind a single TLS
// index. Variables are registered into a template during static
// initialisation; each thread that runs engine code gets its own copy of the
// template: the main thread when it registers, created threads when they
// start.
#pragma once

#include <cstddef>

namespace Zel {

// Adds a variable of size bytes with the given initial bytes to the
// template and returns its offset; variables start on 16-byte boundaries.
std::size_t RegisterThreadLocal(std::size_t size, const void* initialBytes);
// Allocates the TLS index behind the blocks, once, when any variable is
// registered.
void AllocThreadLocalSlot();
bool HasThreadLocalSlot();
// Gives the calling thread a fresh copy of the template (replacing any block
// it had).
void InitThreadLocalBlock();
// Frees the calling thread's block; called when a thread ends.
void FreeThreadLocalBlock();
// The address of the variable at offset in the calling thread's block; null
// when the thread has no block or the variable was registered after its
// block was made.
void* GetThreadLocal(std::size_t offset);

} // namespace Zel
