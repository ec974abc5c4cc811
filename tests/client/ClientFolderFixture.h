// What the client's start-up tests share: a resource folder below the
// application's folder named by "HD0" with the sub-folder aliases the start-up
// reads, emptied before each test and removed after it, and the platform
// started so that the client can run.
#pragma once

#include <cctype>
#include <string>

#include "datatools/DataFolder.h"
#include "platform/PlatformCore.h"
#include "support/AliasedFolderFixture.h"

namespace Zel::Test {

class ClientFolderFixture : public AliasedFolderFixture {
protected:
    // folder is the resource folder, a Windows-style name.
    explicit ClientFolderFixture(const char* folder) : AliasedFolderFixture("HD0", folder), m_name(folder) {}

    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        AliasedFolderFixture::SetUp();
        for (const char* alias : {"OVERRIDE", "RIMS", "MOVIES"}) {
            std::string folder = m_name + "\\" + alias;
            for (char& c : folder)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m_system.GetPathAliases().AddAlias(alias, folder.c_str());
        }
    }

    // fileName is relative to the resource folder.
    void Write(const std::string& fileName, const std::string& bytes) const
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / fileName, bytes, &error)) << error;
    }

private:
    const std::string m_name;
};

} // namespace Zel::Test
