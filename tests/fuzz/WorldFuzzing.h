// What the fuzz targets of a saved world share: the shared rule tables and
// the fixed files a target reads beside its input (a room walkmesh, an
// area's files, templates) in a folder of their own (alias "FUZZFIXED"),
// apart from the input folder that each input empties; a server with a
// module that stays for the run; and the AI master run for a few ticks over
// what was loaded, the world's clock stepping as a game's frames do.
// The fixed rooms' walkmeshes are served in the binary form the engine
// writes, which an area attaches in place: the text reader has a target of
// its own (walkmesh_reader), and reading the same text at every area load
// took a quarter of an input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FormatReaderFuzzing.h"
#include "WorldFuzzFiles.h"
#include "datatools/RuleTableSet.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVRoomSurfaceMesh.h"

namespace WorldFuzzing {

inline constexpr const char* kFixedAlias = "FUZZFIXED";
inline constexpr const char* kFixedFolder = "{kApplicationSupportFolderType}\\fuzzfixed";
// A game's frame rate: each AI tick is one frame of the main clock.
inline constexpr std::int32_t kFramesPerSecond = 20;

using Files = WorldFuzzFiles::Files;

inline CServerExoApp*& Server()
{
    static CServerExoApp* server = nullptr;
    return server;
}

// Writes the fixed files, with the rule tables when asked, and serves them.
inline void ServeFixed(const Files& fixed, bool withRuleTables)
{
    GetExoSystem()->GetPathAliases().AddAlias(kFixedAlias, kFixedFolder);
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath(kFixedFolder);
    std::filesystem::create_directories(folder);
    if (withRuleTables) {
        std::string error;
        DataTools::WriteRuleTableSet(DataTools::BuildRuleTableSet(), folder, &error);
    }
    for (const auto& [name, bytes] : fixed) {
        std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    GetExoResourceManager()->AddDirectorySource(CExoText(kFixedAlias) + CExoText(":"));
}

// Replaces each fixed text walkmesh (".wok") by the binary form of the room
// it reads as, with the rules' surface materials; a text the reader refuses
// stays as it is. Needs the rules.
inline void MakeRoomsBinary(const Files& fixed)
{
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath(kFixedFolder);
    bool changed = false;
    for (const auto& [name, bytes] : fixed) {
        if (!name.ends_with(".wok") || bytes.empty() || bytes.front() == '\0') {
            continue;
        }
        CQVRoomSurfaceMesh room;
        room.ParseAsciiWalkmesh(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        const std::string binary = name + ".binary";
        std::filesystem::remove(folder / binary);
        if (room.GetFaceCount() > 0 &&
            room.WriteBinaryWalkmesh((std::string(kFixedFolder) + "\\" + binary).c_str()) ==
                CQVCollisionMesh::kWriteDone) {
            std::filesystem::rename(folder / binary, folder / name);
            changed = true;
        }
    }
    if (changed) {
        GetExoResourceManager()->RebuildDirectorySource(CExoText(kFixedAlias) + CExoText(":"));
    }
}

// Call from LLVMFuzzerInitialize: the format readers' set-up, the rule
// tables and the fixed files served, the rules and the server made and
// started.
inline void SetUp(const Files& fixed = {})
{
    FormatReaderFuzzing::SetUp();
    ServeFixed(fixed, true);
    static CQVRules rules;
    SetRules(&rules);
    MakeRoomsBinary(fixed);
    // Objects live in the server's object table; the server, started as the
    // game starts it (its script machine with the engine's commands), stays
    // for the run.
    Server() = new CServerExoApp();
    Server()->StartUp();
    Server()->GetCore()->module = std::make_unique<CQVSModule>();
    Server()->GetMainClock()->SetFixedStep(1, kFramesPerSecond);
}

// Replaces the input folder's files by these and serves them afresh.
inline void ServeInput(const Files& files)
{
    ArchiveFuzzing::WriteOnly(files.front().first, reinterpret_cast<const std::uint8_t*>(files.front().second.data()),
                              files.front().second.size());
    for (std::size_t index = 1; index < files.size(); ++index) {
        ArchiveFuzzing::Write(files[index].first, reinterpret_cast<const std::uint8_t*>(files[index].second.data()),
                              files[index].second.size());
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    static const bool added = manager->AddDirectorySource("FUZZ:");
    (void)added;
    manager->RebuildDirectorySource("FUZZ:");
}

// A fresh module, so that what one input set (the explored map's grid, tags)
// does not carry over to the next.
inline CQVSModule* FreshModule()
{
    Server()->GetCore()->module = std::make_unique<CQVSModule>();
    return Server()->GetModule();
}

// Returns the server to its state before the input: the module unloaded as
// a game unloads it, every object the input made deleted with the object
// table, and a fresh module in its place.
inline void EndInput()
{
    CServerAppCore* const core = Server()->GetCore();
    core->UnloadModule();
    core->module = std::make_unique<CQVSModule>();
}

// Declared first in a target's per-input function, so that what the input
// made locally goes before the server is returned to its state.
struct InputReset {
    InputReset() = default;
    InputReset(const InputReset&) = delete;
    InputReset& operator=(const InputReset&) = delete;
    ~InputReset() { EndInput(); }
};

// Runs the AI master for the frames over the area made the module's
// current one for the while, then empties its event queue.
inline void RunAi(CQVSArea* area, int frames)
{
    CQVSModule* const module = Server()->GetModule();
    CQVSArea* const previous = module->GetCurrentArea();
    module->SetCurrentArea(area);
    for (int frame = 0; frame < frames; ++frame) {
        Server()->GetMainClock()->Advance();
        Server()->GetAIMaster()->Update();
    }
    module->SetCurrentArea(previous);
    Server()->GetAIMaster()->ClearEventQueue();
}

} // namespace WorldFuzzing
