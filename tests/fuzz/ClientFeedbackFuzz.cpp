// Fuzzes the client's reports of rules events and the talk beside them: the
// client-side message family (major 18), chat (9) and voice chat (26) on the
// demo data, whose talk table holds the report texts. The first byte picks
// the family, the second is the minor, the rest the body, handed to the
// client's message entry as one 'P' record. Reads stay in the record; the
// feedback log keeps its 64 lines of category 128.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "DemoDataFuzzing.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"

namespace {

using DemoDataFuzzing::Require;

constexpr std::array<std::uint8_t, 3> kMajors = {18, 9, 26};
// The client creatures the seeds name: the reports' objects have names and
// can carry an overhead text.
constexpr std::array<ObjectId, 2> kCreatures = {0x80000010u, 0x80000011u};

CClientExoApp* g_app = nullptr;
CQVGuiInGameDirector* g_director = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    Require(GetTlkTable()->OpenFile(CExoText("HD0:dialog"), 0));
    static CClientExoApp app;
    static CQVGuiInGameDirector director;
    app.GetCore()->inGameGuiDirector = &director;
    static std::array<CQVCCreature, kCreatures.size()> creatures;
    const char* const names[] = {"Ness", "Vell"};
    for (std::size_t k = 0; k < kCreatures.size(); ++k) {
        creatures[k].SetObjectId(kCreatures[k]);
        creatures[k].GetStats().SetFirstName(CExoText(names[k]));
        Require(creatures[k].AddToObjectTable(*app.GetObjectTable()));
    }
    g_app = &app;
    g_director = &director;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 0xFFFF) {
        return 0;
    }
    std::string record = {'P', static_cast<char>(kMajors[data[0] % kMajors.size()]), static_cast<char>(data[1])};
    record.append(reinterpret_cast<const char*>(data + 2), size - 2);
    CQVCMessage message(*g_app);
    message.HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                static_cast<std::uint32_t>(record.size()));
    Require(message.GetReadPosition() <= message.GetReadSize() || message.IsReadPastEnd());
    const auto& log = g_director->GetFeedbackLog();
    Require(log.size() <= CQVGuiInGameDirector::kFeedbackLogSize);
    for (const auto& line : log) {
        Require(!line.text.IsEmpty());
    }
    return 0;
}
