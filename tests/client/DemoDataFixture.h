// The fixture of the tests that start the client on the built demo data: the
// platform started, the current folder the resource folder (the engine's
// standard aliases name folders below it, as when the entry runs there) and
// a base system object with those aliases, all undone after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "exobase/CExoSystem.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformCore.h"

class DemoDataFixture : public testing::Test {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        m_previousFolder = std::filesystem::current_path();
        ASSERT_TRUE(Zel::ChangeToResourceFolder()) << Zel::GetBundleResourceFolder();
        m_system = std::make_unique<CExoSystem>();
        m_system->SetUpAliases("");
        SetExoSystem(m_system.get());
    }

    void TearDown() override
    {
        SetExoSystem(nullptr);
        m_system.reset();
        std::filesystem::current_path(m_previousFolder);
    }

    std::filesystem::path m_previousFolder;
    std::unique_ptr<CExoSystem> m_system;
};
