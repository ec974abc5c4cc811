// What the base library's file tests share: a base system object published
// for each test and an alias naming a folder below the application's folder,
// made empty before the test and removed after it, with helpers that write
// and read the folder's files behind the engine's back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"

namespace Zel::Test {

// The device path of a Windows-style name.
inline std::filesystem::path DevicePath(const std::string& name)
{
    char path[kMaxPathBuffer];
    EXPECT_TRUE(TranslateWindowsPathChecked(name.c_str(), path, sizeof(path)));
    return path;
}

class AliasedFolderFixture : public testing::Test {
protected:
    // folder is the alias's directory, a Windows-style name.
    AliasedFolderFixture(const char* alias, const char* folder)
        : m_folder(DevicePath(folder)), m_alias(alias), m_folderName(folder)
    {
    }

    void SetUp() override
    {
        SetExoSystem(&m_system);
        m_system.GetPathAliases().AddAlias(m_alias, m_folderName);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        SetExoSystem(nullptr);
    }

    // name is relative to the folder; missing folders on the way are made.
    void WriteFile(const std::string& name, const std::string& contents) const
    {
        std::filesystem::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << contents;
    }

    std::string ReadFile(const std::string& name) const
    {
        std::ifstream file(m_folder / name, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }

    CExoSystem m_system;
    const std::filesystem::path m_folder;

private:
    const char* m_alias;
    const char* m_folderName;
};

} // namespace Zel::Test
