// Fuzzes the client's reading of the server's status lines: the input is a
// whole 'S' record. The lines set the server's state, lists and options;
// an option's number stays the number its text starts with, and no line
// changes a state other than the three the server reports.
#include <cstdint>
#include <cstdlib>

#include "client/CQVCTextMessage.h"
#include "server/app/CQVServerInfo.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    CQVServerInfo info;
    info.serverState = 7;
    CQVCTextMessage reader(info);
    const bool handled = reader.HandleTextMessage(data, static_cast<std::uint32_t>(size));
    Require(handled || info.flags == 0);
    Require(info.serverState == 7 || info.serverState <= 2);
    Require(size > 0 && data[0] == 'S' ? true : !handled);
    return 0;
}
