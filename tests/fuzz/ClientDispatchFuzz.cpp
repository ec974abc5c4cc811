// Fuzzes the client's dispatch of the server's game messages: the input is
// a whole 'P' record, header included, handed to the client's message
// object as the client frame hands each record. Reads stay in the record;
// whatever the family, the client's state stays one it can be in.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "resources/CTlkTable.h"

namespace {

CClientExoApp* g_app = nullptr;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Localised names look their references up in the engine's talk table.
    static CTlkTable table;
    SetTlkTable(&table);
    static CClientExoApp app;
    g_app = &app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    CQVCMessage message(*g_app);
    CClientAppCore& core = *g_app->GetCore();
    // The login is accepted for one record in two, so that the module's
    // description is built as well as skipped.
    core.loginAccepted = size % 2 == 0;
    message.HandleServerMessage(data, static_cast<std::uint32_t>(size));
    Require(core.serverState >= 0 && core.serverState <= 2);
    // A whole list holds at most the 255 records its count names.
    Require(data == nullptr || size < 3 || data[1] != 10 || data[2] != 1 || core.players.size() <= 0xFF);
    Require(message.GetReadPosition() <= message.GetReadSize() || message.IsReadPastEnd());
    g_app->UnloadModule();
    core.players.clear();
    return 0;
}
