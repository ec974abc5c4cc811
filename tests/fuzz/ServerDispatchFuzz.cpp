// Fuzzes the server's dispatch of the client's game messages: the input is
// a whole 'p' record, header included, from the one connected player, as
// the server tick hands each record. Reads stay in the record, records of
// another kind or shorter than the header are refused, and the server's
// answers go to the player's side of the transport, which drops them. A
// record that ends the player's connection (a shutdown) makes the next
// input start a fresh server.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ArchiveFuzzing.h"
#include "DroppingClient.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int64_t kBudget = 256 * 1024 * 1024;

std::unique_ptr<CServerExoApp> g_server;
std::unique_ptr<DroppingClient> g_client;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void StartServer()
{
    if (g_server) {
        g_server->TearDown();
    }
    g_client.reset();
    g_server = std::make_unique<CServerExoApp>();
    g_server->StartUp();
    g_client = std::make_unique<DroppingClient>();
    g_client->Join(*g_server);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(kBudget);
    SetExoResourceManager(&manager);
    static CTlkTable table;
    SetTlkTable(&table);
    StartServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    if (g_server->GetCore()->FindPlayer(0) == nullptr) {
        StartServer();
    }
    CQVSMessage& message = *g_server->GetCore()->GetMessageObject();
    const bool handled = message.HandleClientMessage(0, data, static_cast<std::uint32_t>(size));
    Require(!handled || (size >= CQVSMessage::kHeaderSize && data[0] == 'p'));
    g_client->net.DrainIncoming(true);
    return 0;
}
