// The fixture of the archive tests: a base system object whose alias "ARC"
// names an empty folder, into which a test writes the files the shared
// builders make, and the warnings those files earn.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datatools/DataFolder.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "support/WarningsLog.h"

class ArchiveTestFolder : public testing::Test {
protected:
    void SetUp() override
    {
        SetExoSystem(&m_system);
        m_system.GetPathAliases().AddAlias("ARC", kFolder);
        char path[Zel::kMaxPathBuffer];
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kFolder, path, sizeof(path)));
        m_folder = path;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Zel::remove(kWarningsLogFileName);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        Zel::remove(kWarningsLogFileName);
        SetExoSystem(nullptr);
    }

    // fileName is relative to the folder, lower case, with its extension.
    void Write(const std::string& fileName, const std::string& bytes) const
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / fileName, bytes, &error)) << error;
    }

    static std::string Warnings() { return Zel::Test::ReadWarningsLog(); }

    static constexpr const char* kFolder = "{kApplicationSupportFolderType}\\archivetest";
    CExoSystem m_system;
    std::filesystem::path m_folder;
};
