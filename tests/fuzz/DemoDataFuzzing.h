// What the fuzz targets that run on the built demo data share: the platform
// in the resource folder, the system object with its aliases, a resource
// manager over the override folder and the demo module's archive, and the
// rules and the talk table, all for the life of the program.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "exobase/CExoSystem.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformCore.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVRules.h"

namespace DemoDataFuzzing {

inline constexpr std::int64_t kBudget = 64 * 1024 * 1024;

inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

inline void ServeDemoData()
{
    Zel::StartPlatform(nullptr);
    Require(Zel::ChangeToResourceFolder());
    static CExoSystem system;
    system.SetUpAliases("");
    SetExoSystem(&system);
    static CExoResourceManager manager(kBudget);
    SetExoResourceManager(&manager);
    Require(manager.AddDirectorySource("OVERRIDE:"));
    Require(manager.AddArchiveSource("MODULES:zel_tidewater", 1));
    static CQVRules rules;
    SetRules(&rules);
    static CTlkTable table;
    SetTlkTable(&table);
}

} // namespace DemoDataFuzzing
