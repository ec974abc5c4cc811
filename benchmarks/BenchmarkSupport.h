// What the benchmark programs share: a scratch folder for the files a run
// makes, reached by the engine through the "BENCH" alias.
#pragma once

#include <filesystem>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"

namespace Bench {

inline constexpr const char* kAlias = "BENCH";

// Installs a system object whose "BENCH" alias names the folder (a path in
// the engine's Windows form) and starts the folder empty; the folder and the
// system object go when this does. Declare it before the objects that use
// the folder, so that they are destroyed first.
class BenchFolder {
public:
    explicit BenchFolder(const char* windowsPath)
    {
        SetExoSystem(&m_system);
        m_system.GetPathAliases().AddAlias(kAlias, windowsPath);
        char path[Zel::kMaxPathBuffer];
        Zel::TranslateWindowsPathChecked(windowsPath, path, sizeof path);
        m_path = path;
        std::filesystem::remove_all(m_path);
    }

    ~BenchFolder()
    {
        std::filesystem::remove_all(m_path);
        SetExoSystem(nullptr);
    }

    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    CExoSystem m_system;
    std::filesystem::path m_path;
};

} // namespace Bench
