// The render window's way to the client application: the talk table's
// language (which picks the console key), the mouse-look mark, and the key
// recording with the client's world timer that stamps it. Each answer is
// read from the host's client at the time of the call, so the services stay
// valid while the client comes and goes.
#pragma once

#include "platform/entry/RenderWindowProc.h"

namespace Zel {

class ClientWindowServices final : public WindowClientServices {
public:
    std::int32_t GetLanguage() const override;
    void ClearMouseLook() override;
    bool IsKeyRecording() const override;
    std::FILE* GetConsoleKeyRecorder() const override;
    std::uint64_t GetWorldClockMicroseconds() const override;
};

// Registers the services with the render window (the client's start-up),
// with the console's cheat commands, and removes them (its shutdown).
void InstallClientWindowServices();
void RemoveClientWindowServices();

} // namespace Zel
