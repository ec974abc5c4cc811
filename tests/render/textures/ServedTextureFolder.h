// A folder of texture files that a test writes and the resource manager
// serves through the providers the client's start-up installs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "datatools/DataFolder.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CExoResourceManager.h"
#include "TextureTestSupport.h"

namespace TextureTest {

// Points the process-wide system and resource manager at its own members for as long as it lives.
// The destructor sets both to null instead of putting earlier values back, so two of these must
// not overlap.
class ServedTextureFolder {
public:
    explicit ServedTextureFolder(const char* folder)
    {
        SetExoSystem(&m_system);
        m_system.GetPathAliases().AddAlias("SERVEDTEX", folder);
        char path[Zel::kMaxPathBuffer];
        EXPECT_TRUE(Zel::TranslateWindowsPathChecked(folder, path, sizeof(path)));
        m_folder = path;
        // Files left by an earlier run that ended early would otherwise be served too.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_manager = std::make_unique<CExoResourceManager>(4 * 1024 * 1024);
        SetExoResourceManager(m_manager.get());
        // Taken before the providers go in, so that what it holds is the state to go back to.
        m_savedHooks = std::make_unique<SavedTextureHooks>();
        InstallResourceProviders();
    }
    ~ServedTextureFolder()
    {
        // The hooks go back while the manager still exists, and the global pointer is cleared
        // before the manager is destroyed, so neither is left pointing at a dead object.
        m_savedHooks.reset();
        SetExoResourceManager(nullptr);
        m_manager.reset();
        std::filesystem::remove_all(m_folder);
        SetExoSystem(nullptr);
    }
    ServedTextureFolder(const ServedTextureFolder&) = delete;
    ServedTextureFolder& operator=(const ServedTextureFolder&) = delete;

    // A failed assertion leaves only this function; the calling test runs on.
    void Write(const std::string& fileName, const std::string& bytes)
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "tex" / fileName, bytes, &error)) << error;
    }
    // Serves what was written so far.
    void Publish() { ASSERT_TRUE(m_manager->AddDirectorySource("SERVEDTEX:tex")); }

private:
    CExoSystem m_system;
    std::filesystem::path m_folder;
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<SavedTextureHooks> m_savedHooks;
};

} // namespace TextureTest
