// Fuzzes the client's load of the server's module block: the input is the
// block as the module message carries it, read into a fresh client module of
// a client with its options, with no renderer. A refused block leaves the
// module without its camera and area; an accepted one read exactly its body
// and has the stick camera, and a name that is no plain resource name is
// never accepted.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSystem.h"
#include "net/CQVMessage.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerAppCore.h"

namespace {

constexpr std::int64_t kBudget = 64 * 1024 * 1024;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::unique_ptr<CClientExoApp> g_client;

void EndClient()
{
    g_client.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static CExoSystem system;
    system.SetUpAliases("");
    SetExoSystem(&system);
    static CExoResourceManager manager(kBudget);
    SetExoResourceManager(&manager);
    // Localised names look their references up in the engine's talk table.
    static CTlkTable table;
    SetTlkTable(&table);
    g_client = std::make_unique<CClientExoApp>();
    g_client->GetCore()->options = std::make_unique<CQVClientOptions>();
    std::atexit(EndClient);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    CClientAppCore& core = *g_client->GetCore();
    CQVCModule& module = core.CreateModule();
    CQVMessage message;
    message.BeginRead(data, static_cast<std::uint32_t>(size), CQVMessage::kNoPlayer, 1);
    const std::int32_t loaded = module.LoadModule(message, g_client.get());
    Require(loaded == 0 || loaded == 1);
    if (loaded == 0) {
        Require(module.GetCamera() == nullptr && module.GetArea() == nullptr);
    } else {
        Require(!message.IsReadPastEnd() && !message.HasUnreadData());
        Require(module.GetCamera() != nullptr && module.GetStickCamera() != nullptr);
        Require(core.options->cameraMode == CQVCModule::kCameraModeStick);
        const CExoText& hak = module.GetHakName().GetText();
        Require(hak.IsEmpty() || CServerAppCore::IsPlainModuleName(hak));
    }
    // The module and its camera go with the input: a camera kept to the
    // program's exit would outlive the scene's registry of its objects.
    core.DeleteModule();
    return 0;
}
