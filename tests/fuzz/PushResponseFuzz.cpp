// Fuzzes the reading of the push service's answer to a registration: the
// input is the body of a 200 answer, searched for a non-empty "errors" list.
// Log lines go nowhere.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/PushNotifications.h"

namespace {

void DropLogLine(void*, int, SDL_LogPriority, const char*)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDL_LogSetOutputFunction(&DropLogLine, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    Zel::HandlePushRegistrationResponse(std::nullopt, 200, body);
    return 0;
}
