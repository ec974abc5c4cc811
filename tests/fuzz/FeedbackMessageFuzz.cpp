// Fuzzes the general feedback reports: a feedback number 0-255 and a record
// made from the bytes, shown through the client over a talk table whose
// every text shows its reference and custom tokens, with a named creature
// and a door the records can name. The feedback log keeps its 64 non-empty
// lines; a text in the record never acts as a format.
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "DemoDataFuzzing.h"
#include "FuzzInput.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/commands/CQVMessageData.h"

namespace {

using DemoDataFuzzing::Require;

constexpr std::uint32_t kTexts = 42600;
// The objects a record's byte picks: the creature, the door, one the client
// does not know, and the invalid id.
constexpr std::array<ObjectId, 4> kObjects = {0x80000010u, 0x80000020u, 0x80000099u, kInvalidObjectId};
constexpr std::uint8_t kMaxFields = 8;

// The talk table's folder, gone with the program.
struct TalkTableFolder {
    TalkTableFolder()
        : path(std::filesystem::temp_directory_path() / ("zel-feedback-fuzz-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~TalkTableFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

CClientExoApp* g_app = nullptr;
CQVGuiInGameDirector* g_director = nullptr;

std::int32_t TakeInt(FuzzInput& input)
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        value |= std::uint32_t{input.TakeByte()} << shift;
    }
    return static_cast<std::int32_t>(value);
}

std::unique_ptr<CQVMessageData> TakeRecord(FuzzInput& input)
{
    auto record = std::make_unique<CQVMessageData>();
    for (std::int32_t k = 0, count = input.TakeByte() % kMaxFields; k < count; ++k) {
        record->SetInt(k, TakeInt(input));
    }
    for (std::int32_t k = 0, count = input.TakeByte() % kMaxFields; k < count; ++k) {
        const std::uint32_t bits = static_cast<std::uint32_t>(TakeInt(input));
        float value = 0.0f;
        static_assert(sizeof(value) == sizeof(bits));
        std::memcpy(&value, &bits, sizeof(value));
        record->SetFloat(k, value);
    }
    for (std::int32_t k = 0, count = input.TakeByte() % kMaxFields; k < count; ++k) {
        record->SetObjectId(k, kObjects[input.TakeByte() % kObjects.size()]);
    }
    for (std::int32_t k = 0, count = input.TakeByte() % kMaxFields; k < count; ++k) {
        const std::string text = input.TakePart();
        record->SetText(k, CExoText(text.c_str(), static_cast<int>(text.size())));
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    static const TalkTableFolder folder;
    {
        std::ofstream file(folder.path / "feedback.tlk", std::ios::binary);
        const std::string bytes = DataTools::BuildTlk(DataTools::TokenPrintingTlk(kTexts));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(file.good());
    }
    GetExoSystem()->GetPathAliases().AddAlias("FEEDBACKFUZZ", CExoText(folder.path.c_str()));
    Require(GetTlkTable()->OpenFile(CExoText("FEEDBACKFUZZ:feedback"), 0));
    static CClientExoApp app;
    static CQVGuiInGameDirector director;
    app.GetCore()->inGameGuiDirector = &director;
    static CQVCCreature creature;
    creature.SetObjectId(kObjects[0]);
    creature.GetStats().SetFirstName(CExoText("Ness"));
    Require(creature.AddToObjectTable(*app.GetObjectTable()));
    static CQVCDoor door;
    door.SetObjectId(kObjects[1]);
    door.SetName(CExoText("Gate"));
    Require(door.AddToObjectTable(*app.GetObjectTable()));
    g_app = &app;
    g_director = &director;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    FuzzInput input(data, size);
    const std::int32_t number = input.TakeByte();
    const std::string prefix = input.TakePart();
    g_app->ShowFeedbackMessage(number, TakeRecord(input), CExoText(prefix.c_str(), static_cast<int>(prefix.size())));
    const auto& log = g_director->GetFeedbackLog();
    Require(log.size() <= CQVGuiInGameDirector::kFeedbackLogSize);
    for (const auto& line : log) {
        Require(!line.text.IsEmpty() && line.category == 128);
    }
    return 0;
}
