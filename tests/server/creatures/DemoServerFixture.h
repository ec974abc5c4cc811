// A server on the built demo data: its resources (the override folder and
// the demo module's archive), its rules and an empty module the test gives
// its areas.
#pragma once

#include <gtest/gtest.h>

#include "client/DemoDataFixture.h"

#include <memory>

#include "resources/CExoResourceManager.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "support/ScopedRules.h"

class DemoServerFixture : public DemoDataFixture {
protected:
    static constexpr std::int64_t kBudget = 8 * 1024 * 1024;

    void SetUp() override
    {
        DemoDataFixture::SetUp();
        m_resources = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_resources.get());
        ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
        ASSERT_TRUE(m_resources->AddArchiveSource("MODULES:zel_tidewater", 1));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        m_server = std::make_unique<CServerExoApp>();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
    }

    void TearDown() override
    {
        m_server.reset();
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
};
